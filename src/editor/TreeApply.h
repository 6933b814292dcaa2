#pragma once

// A tree import as one call, where the chart document is known: from a root person of a family
// data source to new, selected elements on top of the chart, recorded as one undo step.
// Descendant trees, ancestral trees and wheel charts go the same way: the grid question, the
// layout with its emitter (treeimport/TreeChart.h), and once the layout is done the undo step,
// the ids, the linked database, the new elements on the chart and their selection. Used by the
// window's import commands and by the command line.

#include "chart/ChartElement.h"
#include "family/FamilySource.h"
#include "messages/MessageService.h"
#include "treeimport/TreeChart.h"

#include <QString>

#include <functional>
#include <vector>

namespace sylvoran {

class ChartDocument;
class Clock;
class ProgressService;
struct Preferences;

// The question "Do you want to change the grid's vertical spacing to match the import fonts?"
// with "&Yes", "&No", "Cancel" and the check box "Don't ask me this question again. Always
// match the grid spacing.".
struct GridQuestionAnswer {
  ModalResult Answer = ModalResult::No; // Yes, No or Cancel
  bool DontAskAgain = false;
};
using GridSpacingQuestion = std::function<GridQuestionAnswer(int32_t lineHeight)>;

struct TreeChartOptions {
  // The undo step's description; empty: the kind ("descendant tree", "ancestral tree", "wheel
  // chart"), " from " and the source's file name.
  QString Description;
  // Today's date for the statistics; the system clock when none.
  const Clock* TimeSource = nullptr;
  // Selection, view and window of the chart; all may be null (no window).
  EditContext Edit;
  // Asks the grid question; with none the spacing is kept (as "&No").
  GridSpacingQuestion AskGridSpacing;
  TPictureHooks Pictures;
  // Generations below the root that are built at most before "This chart is too big to
  // import." (never more than TTreeImport::kMaxDepth).
  int DepthLimit = TTreeImport::kMaxDepth;
  // Runs its own progress display ("Arranging " and the kind, the rows of "tblIR" / 4,
  // abortable); off when the caller has begun one already.
  bool OwnProgress = true;
  // Into a chart that holds elements already the new tree goes into the free space below
  // them, within the same undo step.
  bool BelowExisting = false;
};

struct TreeChartResult {
  enum class Status {
    Built,     // the tree is on the chart (possibly cut short by Abort)
    Cancelled, // the grid question was cancelled: nothing changed
    NoRoot,    // the root person is not in the source: nothing changed
  };
  Status Result = Status::NoRoot;
  bool Aborted = false; // the user pressed Abort; what was built is on the chart
  // Part of the tree was left out ("This chart is too big to import.", or a problem in the
  // family file was shown); what was built is on the chart.
  bool Incomplete = false;
  int People = 0;
  int Families = 0;
  int Generations = 0;
  bool PlacedBelow = false;             // the tree was moved below what the chart held
  int32_t DatabaseIndex = -1;           // the source's entry in the chart's linked databases
  std::vector<TChartElement*> Elements; // the new top-level elements, in order

  bool Built() const { return Result == Status::Built; }
};

// Builds the chart of the kind for `root` ("IDIR" of the family file, or the person code of the
// temporary database) with the current preferences (import options, root-selection options,
// replacement rules, date style, grid) and puts it on top of `document`:
//   descendant and ancestral trees: the grid question (Yes changes the vertical grid spacing in
//   `prefs` and the document's file settings; the check box turns "Query grid spacing on
//   import" off in `prefs`); wheel charts switch "&Snap to grid" off in `prefs` instead;
//   the layout under the progress protocol; then one undo step "import" with the description;
//   the source joins the linked databases; the elements made by the emitter go on top of the
//   chart, selected (when a selection is given), with BelowExisting below what the chart held,
//   and the document is marked modified.
TreeChartResult BuildTreeChart(ImportKind kind, const FamilySource& source, RecordId root,
                               Preferences& prefs, ChartDocument& document,
                               ProgressService& progress, MessageService& messages,
                               const TreeChartOptions& options = {});

// The same for a descendant tree.
using DescendantChartOptions = TreeChartOptions;
using DescendantChartResult = TreeChartResult;
inline TreeChartResult BuildDescendantChart(const FamilySource& source, RecordId root,
                                            Preferences& prefs, ChartDocument& document,
                                            ProgressService& progress, MessageService& messages,
                                            const TreeChartOptions& options = {}) {
  return BuildTreeChart(ImportKind::Descendant, source, root, prefs, document, progress, messages,
                        options);
}

// The linked-database index of a family file: its entry in the list (exact, case-sensitive
// comparison of the path), appended when absent.
int32_t AddNewLinkDB(ChartDocument& document, const QString& path);

} // namespace sylvoran
