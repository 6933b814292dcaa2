#pragma once

#include "document/ChartState.h"

#include <QDateTime>
#include <QString>

namespace sylvoran {

// What the undo history window shows and does, without the window. The grid has a header row
// and one row per state after the first: state i (1 to the last) is in row
// stateCount - i, so the newest state is at the top and the first state has no row.

// The "Time elapsed" column: minutes and seconds ("07:05") up to an hour, else "> 1 hr".
QString HistoryElapsedText(const QDateTime& then, const QDateTime& now);

// The "Operation" column: the caption with its first letter upper-cased, then a blank and the
// description when there is one; cut to 42 characters and "..." when longer than 45.
QString HistoryOperationText(const TChartState& state);

// The rows selected in the grid and what OK does with them.
struct THistorySelection {
  int FirstRow = 0; // top selected row
  int LastRow = -1; // bottom selected row
  bool Redo = false;
  int TargetIndex = 0; // the state OK makes current
  int Count() const { return LastRow >= FirstRow ? LastRow - FirstRow + 1 : 0; }
};

// The row of the current state: stateCount - undoIndex; stateCount (below the last row) when
// every step is undone.
inline int HistoryCurrentRow(int stateCount, int undoIndex) {
  return stateCount - undoIndex;
}

// The selection when the window opens: the current state's row in undo mode, or, when every
// step is undone, the bottom row in redo mode.
THistorySelection HistoryInitialSelection(int stateCount, int undoIndex);

// A click on `row`: a newer (undone) row selects it down to the row above the current one in
// redo mode; the current row or an older one selects from the current row down to it in undo
// mode.
THistorySelection HistoryClick(int stateCount, int undoIndex, int row);

// The OK button's caption: "Undo (1)" when the window opens, "Undo  (3)" after a click.
QString HistoryButtonCaption(const THistorySelection& selection, bool afterClick);

} // namespace sylvoran
