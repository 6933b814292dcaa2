#include "editor/TreeApply.h"

#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/EditorHost.h"
#include "chart/ViewTransform.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/ViewTools.h"
#include "messages/Catalogue.h"
#include "messages/Clock.h"
#include "settings/Preferences.h"
#include "treeimport/TreeGeometry.h"
#include "treeimport/TreeImport.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>

namespace sylvoran {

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

// The entry a family file gets in the linked databases: its own when there, else the next.
int32_t LinkIndexOf(const ChartDocument& document, const QString& path) {
  const std::vector<TDBLink>& links = document.DatabaseList();
  for (size_t i = 0; i < links.size(); ++i) {
    if (links[i].FileName == path)
      return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(links.size());
}

// Turns the import's own element ids (1 and up) into the chart's, from `first` on; elements
// without an id keep none.
void NumberFrom(TChartElement& e, int32_t first) {
  if (e.Id > 0)
    e.Id = ClampToInt32(int64_t{first} + e.Id - 1);
  if (e.Kind == ekGroup) {
    for (const auto& m : static_cast<TChartGroup&>(e).Children)
      NumberFrom(*m, first);
  }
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

// Moves a tree just drawn onto a chart that held elements already into the free space below
// them, a generation's height apart (a box of the usual height and the lines above and below
// it), so that the two never lie over each other. False when there was nothing to avoid.
bool PlaceBelowExisting(const std::vector<TChartElement*>& added, const ChartRect& existing,
                        const Preferences& prefs, const EditContext& ctx) {
  const std::optional<ChartRect> tree = BoundsOf(added);
  if (!tree) {
    return false;
  }
  const TTreeGeometry geo = ComputeTreeGeometry(TreeImportSettings::FromPreferences(prefs),
                                                ImportLineHeight(prefs.Import));
  std::vector<int64_t> heights;
  for (const TChartElement* e : added) {
    if (e->Kind == ekBox) {
      heights.push_back(int64_t{e->GetBottom()} - e->GetTop());
    }
  }
  int64_t box = int64_t{geo.LineHeight} * 3;
  if (!heights.empty()) {
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    box = heights[heights.size() / 2];
  }
  const int64_t gap = box + 2 * int64_t{geo.GenGap};
  int64_t top = int64_t{existing.Bottom} + gap;
  if (geo.GridOn && geo.GridY > 0) {
    top = (top + geo.GridY - 1) / geo.GridY * geo.GridY; // stays on the grid it was laid on
  }
  const int64_t dy = std::min<int64_t>(top - tree->Top, ViewTransform::MaxCoord - tree->Bottom);
  if (dy <= 0) {
    return true; // below already
  }
  for (TChartElement* e : added) {
    MoveElementBy(*e, {0, static_cast<int32_t>(dy)}, ctx);
    e->SyncOutline();
  }
  return true;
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

  const std::optional<ChartRect> existing =
      options.BelowExisting ? BoundsOf(document.Elements()) : std::nullopt;

  // The layout: linked texts refer to the entry the source will have.
  const int32_t databaseIndex = LinkIndexOf(document, source.FileName());
  const SystemClock systemClock;
  const Clock& clock = options.TimeSource ? *options.TimeSource : systemClock;
  TreeLayoutOptions layoutOptions;
  layoutOptions.Today = clock.Now().date();
  layoutOptions.Pictures = options.Pictures;
  layoutOptions.DepthLimit = options.DepthLimit;
  layoutOptions.OwnProgress = options.OwnProgress;
  TreeLayoutResult laid = LayOutTree(kind, source, root, TreeImportSettings::FromPreferences(prefs),
                                     lineHeight, databaseIndex, progress, messages, layoutOptions);

  // The undo step, then the document changes.
  QString description = options.Description;
  if (description.isEmpty())
    description = FillPlaceholders(
        Catalogue::Current().Str(Str::XFromY),
        {FamilyFileSession::KindWord(kind), QFileInfo(source.FileName()).fileName()});
  document.CopyElementList(uaImport, description);
  // The new elements number on from the chart's counter.
  int32_t& nextId = document.NextElementId();
  for (const auto& e : laid.Elements)
    NumberFrom(*e, nextId);
  nextId = ClampToInt32(int64_t{nextId} + laid.IdsUsed);
  result.DatabaseIndex = AddNewLinkDB(document, source.FileName());
  if (options.Edit.selection) {
    for (const auto& e : document.Elements())
      e->Deselect(options.Edit, true);
  }
  result.Elements = AddToChart(document, std::move(laid.Elements));
  SelectAdded(options.Edit, result.Elements);
  result.PlacedBelow =
      existing && PlaceBelowExisting(result.Elements, *existing, prefs, options.Edit);

  result.Result = TreeChartResult::Status::Built;
  result.Aborted = laid.Aborted;
  result.People = laid.People;
  result.Families = laid.Families;
  result.Generations = laid.Generations;
  result.Incomplete = laid.Incomplete;
  document.Modified = true;
  if (options.Edit.host) {
    options.Edit.host->InvalidateDrawingArea();
    options.Edit.host->UpdateCommands();
  }
  return result;
}

} // namespace sylvoran
