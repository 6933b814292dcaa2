#include "treeimport/TreeChart.h"

#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/EditorHost.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/Clock.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "settings/Preferences.h"
#include "treeimport/AncestralBuilder.h"
#include "treeimport/DescendantBuilder.h"
#include "treeimport/TreeFlattener.h"
#include "treeimport/WheelBuilder.h"

#include <QFileInfo>

#include <functional>
#include <type_traits>

namespace sylvoran {

namespace {

// Ends the progress display on every way out.
class ProgressScope {
public:
  ProgressScope(ProgressService& progress, bool own, int maximum, const QString& caption)
      : progress_(progress), own_(own) {
    if (own_)
      progress_.BeginProgress(maximum, caption, true);
  }
  ~ProgressScope() {
    if (own_)
      progress_.EndProgress();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

private:
  ProgressService& progress_;
  bool own_;
};

} // namespace

RootSelectionSettings ToRootSelectionSettings(const RootSelectionOptions& o) {
  RootSelectionSettings s;
  s.Vertical = o.Vertical;
  s.Centred = o.Centre;
  s.ExtraWidth = o.ExtraWidth;
  s.Generations = o.Generations;
  s.AllGenerations = o.AllGenerations;
  s.PersonDetails = o.PersonDetails;
  s.MarriageDetails = o.MarriageDetails;
  s.IncludePictures = o.Pictures;
  s.PictureMax = o.PictureMax;
  s.PicturesNeedPrintFlag = o.PicturePrintFlag;
  s.FullResolution = o.FullSize;
  s.ConnectMarriages = o.ConnectMarriages;
  s.GroupElements = o.Group;
  s.AddStatistics = o.Statistics;
  s.FlagDuplicates = o.FlagDuplicates;
  s.Boxed = o.Boxed;
  s.JoinLines = o.JoinLines;
  s.KeepBirthsPrivate = o.KeepBirthsPrivate;
  s.ProbableLinks = o.ShowProbable;
  s.PrivacyLevel = o.PrivacyLevel;
  s.Events = o.Events;
  s.PrivateRecords = o.PrivateRecords;
  return s;
}

RootSelectionOptions ToRootSelectionOptions(const RootSelectionSettings& s) {
  RootSelectionOptions o;
  o.Vertical = s.Vertical;
  o.Centre = s.Centred;
  o.ExtraWidth = s.ExtraWidth;
  o.Generations = s.Generations;
  o.AllGenerations = s.AllGenerations;
  o.PersonDetails = s.PersonDetails;
  o.MarriageDetails = s.MarriageDetails;
  o.Pictures = s.IncludePictures;
  o.PictureMax = s.PictureMax;
  o.PicturePrintFlag = s.PicturesNeedPrintFlag;
  o.FullSize = s.FullResolution;
  o.ConnectMarriages = s.ConnectMarriages;
  o.Group = s.GroupElements;
  o.Statistics = s.AddStatistics;
  o.FlagDuplicates = s.FlagDuplicates;
  o.Boxed = s.Boxed;
  o.JoinLines = s.JoinLines;
  o.KeepBirthsPrivate = s.KeepBirthsPrivate;
  o.ShowProbable = s.ProbableLinks;
  o.PrivacyLevel = s.PrivacyLevel;
  o.Events = s.Events;
  o.PrivateRecords = s.PrivateRecords;
  return o;
}

int32_t AddNewLinkDB(ChartDocument& document, const QString& path) {
  std::vector<TDBLink>& links = document.DatabaseList();
  for (size_t i = 0; i < links.size(); ++i) {
    if (links[i].FileName == path)
      return static_cast<int32_t>(i);
  }
  TDBLink link;
  link.FileName = path;
  links.push_back(link);
  return static_cast<int32_t>(links.size() - 1);
}

namespace {

// The chart elements of a layout: the background first, behind everything, then the statistics
// box and the tree.
std::vector<std::unique_ptr<TChartElement>> Emit(TLaidOutTree laid, int32_t& nextId,
                                                 const TTreeGeometry& geo,
                                                 const TreeImportSettings& settings,
                                                 bool descendant) {
  TFlattenOptions flat;
  flat.Descendant = descendant;
  flat.JoinLines = settings.Root.JoinLines;
  flat.GroupElements = settings.Root.GroupElements;
  flat.NormalLine = settings.Import.NormalLine;
  flat.MarriageLine = settings.Import.MarriageLine;
  TTreeFlattener flattener(nextId, geo, flat);
  flattener.PlaceElement(std::move(laid.Background));
  flattener.PlaceBox(std::move(laid.Statistics));
  flattener.Flatten(std::move(laid.Tree));
  return flattener.TakeElements();
}

// Puts new elements on top of the chart; each linked text counts as a use of its linked
// database.
std::vector<TChartElement*> AddToChart(ChartDocument& document,
                                       std::vector<std::unique_ptr<TChartElement>> elements) {
  std::vector<TDBLink>& links = document.DatabaseList();
  std::vector<TChartElement*> added;
  added.reserve(elements.size());
  const std::function<void(const TChartElement&)> count = [&](const TChartElement& e) {
    if (e.Kind == ekText) {
      const int32_t i = static_cast<const TChartText&>(e).Link.DatabaseIndex;
      if (i >= 0 && static_cast<size_t>(i) < links.size())
        ++links[static_cast<size_t>(i)].UseCount;
    } else if (e.Kind == ekGroup) {
      for (const auto& m : static_cast<const TChartGroup&>(e).Children)
        count(*m);
    }
  };
  for (auto& element : elements) {
    count(*element);
    added.push_back(document.AddElement(std::move(element)));
  }
  return added;
}

// Selects new elements: lines first, then the rest with their joined lines.
void SelectAdded(const EditContext& ctx, const std::vector<TChartElement*>& added) {
  if (!ctx.selection)
    return;
  for (TChartElement* e : added) {
    if (IsLineElement(*e))
      e->Select(ctx, false, false);
  }
  for (TChartElement* e : added) {
    if (!IsLineElement(*e))
      e->Select(ctx, false, true);
  }
}

std::unique_ptr<TTreeLayout> MakeLayout(ImportKind kind, const FamilySource& source,
                                        const TreeImportSettings& settings,
                                        const TTreeGeometry& geo, int32_t databaseIndex,
                                        int32_t& nextId, ProgressService& progress,
                                        MessageService& messages, const TreeChartOptions& o,
                                        TTreeImport*& walk) {
  auto make = [&](auto* tag) -> std::unique_ptr<TTreeLayout> {
    using Layout = std::remove_pointer_t<decltype(tag)>;
    auto layout = std::make_unique<Layout>(source, settings, geo, databaseIndex, nextId, progress,
                                           messages, o.Pictures);
    layout->Walk().DepthLimit = o.DepthLimit;
    walk = layout.get();
    return layout;
  };
  switch (kind) {
  case ImportKind::Ancestral:
    return make(static_cast<TAncestralBuilder*>(nullptr));
  case ImportKind::Wheel:
    return make(static_cast<TWheelBuilder*>(nullptr));
  case ImportKind::Descendant:
    break;
  }
  return make(static_cast<TDescendantBuilder*>(nullptr));
}

} // namespace

TreeChartResult BuildTreeChart(ImportKind kind, const FamilySource& source, RecordId root,
                               Preferences& prefs, ChartDocument& document,
                               ProgressService& progress, MessageService& messages,
                               const TreeChartOptions& options) {
  TreeChartResult result;
  if (source.Person(root).IsNull()) {
    result.Result = TreeChartResult::Status::NoRoot;
    return result;
  }
  const bool wheel = kind == ImportKind::Wheel;

  // The grid's vertical spacing and the line height of the import fonts. A wheel's texts turn
  // round its centre: it asks nothing about the grid and switches snapping off for good.
  int32_t lineHeight = ImportLineHeight(prefs.Import);
  if (wheel) {
    prefs.GridOn = false;
  } else if (prefs.GridOn && prefs.GridY != lineHeight) {
    bool change = true;
    if (prefs.QueryGridOnImport) {
      GridQuestionAnswer answer;
      if (options.AskGridSpacing)
        answer = options.AskGridSpacing(lineHeight);
      if (answer.Answer == ModalResult::Cancel) {
        result.Result = TreeChartResult::Status::Cancelled;
        return result;
      }
      if (answer.DontAskAgain)
        prefs.QueryGridOnImport = false;
      change = answer.Answer == ModalResult::Yes;
    }
    if (change) {
      prefs.GridY = lineHeight;
      document.Settings.GridY = lineHeight;
    }
    lineHeight = prefs.GridY;
  }

  const Catalogue& cat = Catalogue::Current();
  const QString kindWord = FamilyFileSession::KindWord(kind);
  QString description = options.Description;
  if (description.isEmpty())
    description =
        FillPlaceholders(cat.Str(Str::XFromY), {kindWord, QFileInfo(source.FileName()).fileName()});
  document.CopyElementList(uaImport, description);
  const int32_t databaseIndex = AddNewLinkDB(document, source.FileName());
  result.DatabaseIndex = databaseIndex;

  const TreeImportSettings settings = TreeImportSettings::FromPreferences(prefs);
  const TTreeGeometry geo = wheel ? ComputeWheelGeometry(settings, lineHeight)
                                  : ComputeTreeGeometry(settings, lineHeight);
  if (options.Edit.selection) {
    for (const auto& e : document.Elements())
      e->Deselect(options.Edit, true);
  }

  ProgressScope scope(progress, options.OwnProgress,
                      std::max(1, source.RowCount(QString::fromLatin1(kPersonTable)) / 4),
                      FillPlaceholders(cat.Str(Str::Arranging), {kindWord}));

  TTreeImport* walk = nullptr;
  const std::unique_ptr<TTreeLayout> layout =
      MakeLayout(kind, source, settings, geo, databaseIndex, document.NextElementId(), progress,
                 messages, options, walk);
  const SystemClock systemClock;
  const Clock& clock = options.TimeSource ? *options.TimeSource : systemClock;
  TLaidOutTree laid = layout->Lay(root, clock.Now().date());
  result.Aborted = progress.AbortRequested();

  std::vector<std::unique_ptr<TChartElement>> made =
      Emit(std::move(laid), document.NextElementId(), geo, settings, layout->Descendant());
  result.Elements = AddToChart(document, std::move(made));
  SelectAdded(options.Edit, result.Elements);

  result.Result = TreeChartResult::Status::Built;
  result.People = walk->Run().People;
  result.Families = walk->Run().Families;
  result.Generations = walk->Run().Deepest + 1;
  result.Incomplete = walk->Run().TooBigShown || walk->Run().ProblemShown;
  document.Modified = true;
  if (options.Edit.host) {
    options.Edit.host->InvalidateDrawingArea();
    options.Edit.host->UpdateCommands();
  }
  return result;
}

} // namespace sylvoran
