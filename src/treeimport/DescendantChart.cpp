/*
 * Turns the descendants of one person in a family source into chart elements added to a document.
 * BuildDescendantChart checks the root, may reset the grid's vertical spacing to the import line
 * height, calls CopyElementList with the import action and a description, and registers the source
 * file as a database link. It then has a TDescendantBuilder walk the tree under a progress
 * display. The built branches are compacted, shifted to the start point, optionally followed by a
 * statistics box, and handed to a TTreeFlattener that places them in the document; counts from the
 * builder's run fill the result.
 */
#include "treeimport/DescendantChart.h"

#include "chart/EditorHost.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/Clock.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "settings/Preferences.h"
#include "treeimport/BranchPacker.h"
#include "treeimport/DescendantBuilder.h"
#include "treeimport/TreeFlattener.h"

#include <QFileInfo>

namespace sylvoran {

namespace {

// Unlike %, whose result keeps the sign of v, this stays in [0, m) for positive m: PositiveMod(-7,
// 10) gives -7 + 10 = 3.
int64_t PositiveMod(int64_t v, int64_t m) {
  const int64_t r = v % m;
  return r < 0 ? r + m : r;
}

// Ends the progress display on every way out.
class ProgressScope {
public:
  // Only when own is set does the scope begin and end the display; otherwise the service is not
  // touched by it.
  ProgressScope(ProgressService& progress, bool own, int maximum, const QString& caption)
      : progress_(progress), own_(own) {
    if (own_)
      progress_.BeginProgress(maximum, caption, true);
  }
  ~ProgressScope() {
    if (own_)
      progress_.EndProgress();
  }
  // Copying is barred so that EndProgress runs at most once for each BeginProgress.
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

private:
  ProgressService& progress_;
  bool own_;
};

} // namespace

// A field-for-field copy, inverted by FromRootSelectionSettings; a field added to both structs
// must be added to both functions or it is lost on the round trip.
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

RootSelectionOptions FromRootSelectionSettings(const RootSelectionSettings& s) {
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

// Matches on exact, case-sensitive file name equality, so a second import from the same file
// reuses its index instead of adding a link.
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

DescendantChartResult BuildDescendantChart(const FamilySource& source, RecordId root,
                                           Preferences& prefs, ChartDocument& document,
                                           ProgressService& progress, MessageService& messages,
                                           const DescendantChartOptions& options) {
  DescendantChartResult result;
  // An unknown root ends the call before the preferences or the document are touched.
  if (source.Person(root).IsNull()) {
    result.Result = DescendantChartResult::Status::NoRoot;
    return result;
  }

  // The grid's vertical spacing and the line height of the import fonts.
  int32_t lineHeight = ImportLineHeight(prefs.Import);
  // Without the query preference the spacing changes silently. With it, Cancel ends the import, No
  // keeps the old spacing, and Yes changes both the preferences and the document. lineHeight
  // always ends as the spacing in force: grid 12, line height 14, answered No, leaves 12.
  if (prefs.GridOn && prefs.GridY != lineHeight) {
    bool change = true;
    if (prefs.QueryGridOnImport) {
      GridQuestionAnswer answer;
      if (options.AskGridSpacing)
        answer = options.AskGridSpacing(lineHeight);
      if (answer.Answer == ModalResult::Cancel) {
        result.Result = DescendantChartResult::Status::Cancelled;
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
  const QString kindWord = cat.Str(Str::DescendantTree);
  QString description = options.Description;
  // With no description from the caller, one is made from the kind word and the source's file name
  // without its folder.
  if (description.isEmpty())
    description =
        FillPlaceholders(cat.Str(Str::XFromY), {kindWord, QFileInfo(source.FileName()).fileName()});
  document.CopyElementList(uaImport, description);
  const int32_t databaseIndex = AddNewLinkDB(document, source.FileName());
  result.DatabaseIndex = databaseIndex;

  const TreeImportSettings settings = TreeImportSettings::FromPreferences(prefs);
  const TTreeGeometry geo = ComputeTreeGeometry(settings, lineHeight);
  // Existing elements are deselected first, so after SelectAdded the selection holds only the
  // imported elements.
  if (options.Edit.selection) {
    for (const auto& e : document.Elements())
      e->Deselect(options.Edit, true);
  }

  // A quarter of the person rows, at least 1 so an empty table still gives a valid range; the
  // scope ends the display on every return below.
  ProgressScope scope(progress, options.OwnProgress,
                      std::max(1, source.RowCount(QString::fromLatin1(kPersonTable)) / 4),
                      FillPlaceholders(cat.Str(Str::Arranging), {kindWord}));

  TDescendantBuilder builder(source, settings, geo, databaseIndex, document.NextElementId(),
                             progress, messages, options.Pictures);
  builder.DepthLimit = options.DepthLimit;
  std::unique_ptr<TBranchGroup> tree = builder.Build(root);
  // Read right after the walk: a tree partly built before the abort is still placed below.
  result.Aborted = progress.AbortRequested();

  TFlattenOptions flat;
  flat.Descendant = true;
  flat.JoinLines = settings.Root.JoinLines;
  flat.GroupElements = settings.Root.GroupElements;
  flat.NormalLine = settings.Import.NormalLine;
  flat.MarriageLine = settings.Import.MarriageLine;
  TTreeFlattener flattener(document, geo, flat);

  if (tree) {
    CompactBranches(*tree, geo);
    // The tree moves right and down (never left or up) to the start point.
    tree->CalcGroupBounds();
    int64_t x0 = geo.X0;
    // The tree's offset from the grid is kept: a left edge of -25 on a grid of 10 adds 5, so the
    // shifted left edge lands at x0 + 5.
    if (settings.Import.Alignment != TextAlign::Left && geo.GridOn)
      x0 += PositiveMod(tree->GetLeft(), geo.GridX);
    // The difference is taken in 64 bits before clamping, so large coordinates cannot overflow it.
    const int32_t dx = ClampToInt32(std::max<int64_t>(0, x0 - tree->GetLeft()));
    const int32_t dy = ClampToInt32(std::max<int64_t>(0, int64_t{geo.Y0} - tree->GetTop()));
    if (dx != 0 || dy != 0)
      tree->MoveChildren(dx, dy);
    if (settings.Root.AddStatistics) {
      const SystemClock systemClock;
      // A caller's clock, when given, fixes the date the statistics use; otherwise the system
      // clock does.
      const Clock& clock = options.TimeSource ? *options.TimeSource : systemClock;
      const TTreeStatistics stats = builder.RunStatistics(clock.Now().date());
      flattener.PlaceBox(builder.MakeStatisticsBox(
          ClampToInt32(x0), ClampToInt32(int64_t{tree->GetBottom()} + geo.Y0), stats));
    }
    // Ownership of the tree passes to the flattener here.
    flattener.Flatten(std::move(tree));
  }

  flattener.SelectAdded(options.Edit);
  // Built is reported even when the walk was aborted or built nothing; Aborted and the counts tell
  // those cases apart.
  result.Result = DescendantChartResult::Status::Built;
  result.People = builder.Run().People;
  result.Families = builder.Run().Families;
  // Deepest counts from 0 at the root, so a root with no descendants gives 1 generation.
  result.Generations = builder.Run().Deepest + 1;
  result.Incomplete = builder.Run().TooBigShown || builder.Run().ProblemShown;
  result.Elements = flattener.Added();
  document.Modified = true;
  if (options.Edit.host) {
    options.Edit.host->InvalidateDrawingArea();
    options.Edit.host->UpdateCommands();
  }
  return result;
}

} // namespace sylvoran
