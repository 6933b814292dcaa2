/*
 * Computes the history grid's column texts and row selections as plain numbers, mapping rows to
 * states and back, so the window only paints and forwards clicks.
 */
#include "document/UndoHistoryRows.h"

#include "messages/Catalogue.h"

#include <algorithm>

namespace sylvoran {

QString HistoryElapsedText(const QDateTime& then, const QDateTime& now) {
  // A negative span counts as zero, and exactly 3600 seconds still shows "60:00".
  const qint64 seconds = std::max<qint64>(0, then.secsTo(now));
  if (seconds > 3600) {
    return QStringLiteral("> 1 hr");
  }
  return QStringLiteral("%1:%2")
      .arg(seconds / 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString HistoryOperationText(const TChartState& state) {
  QString text = state.Caption;
  if (!text.isEmpty()) {
    text[0] = text[0].toUpper();
  }
  if (!state.Description.isEmpty()) {
    text += QLatin1Char(' ') + state.Description;
  }
  // A 46-character text becomes 42 characters plus "...", 45 in all.
  if (text.size() > 45) {
    text = text.left(42) + QStringLiteral("...");
  }
  return text;
}

THistorySelection HistoryInitialSelection(int stateCount, int undoIndex) {
  THistorySelection s;
  if (stateCount < 2) {
    return s;
  }
  if (undoIndex > 0) {
    // The current row shows state undoIndex, so OK steps back to the state before it. When
    // everything is undone, the bottom row, state 1, is the redo target.
    s.FirstRow = s.LastRow = HistoryCurrentRow(stateCount, undoIndex);
    s.Redo = false;
    s.TargetIndex = undoIndex - 1;
  } else {
    s.FirstRow = s.LastRow = stateCount - 1;
    s.Redo = true;
    s.TargetIndex = 1;
  }
  return s;
}

THistorySelection HistoryClick(int stateCount, int undoIndex, int row) {
  THistorySelection s;
  if (stateCount < 2) {
    return s;
  }
  row = std::clamp(row, 1, stateCount - 1);
  const int current = HistoryCurrentRow(stateCount, undoIndex);
  // Example: with 5 states and undoIndex 3, the current row is 2. Clicking row 1 redoes to state
  // 4; clicking row 3 selects rows 2..3 and undoes to state 1.
  if (row < current) {
    s.FirstRow = row;
    s.LastRow = current - 1;
    s.Redo = true;
    s.TargetIndex = stateCount - row;
  } else {
    s.FirstRow = current;
    s.LastRow = row;
    s.Redo = false;
    s.TargetIndex = stateCount - row - 1;
  }
  return s;
}

QString HistoryButtonCaption(const THistorySelection& selection, bool afterClick) {
  const Catalogue& cat = Catalogue::Current();
  const QString word = selection.Redo ? cat.Str(Str::Redo) : cat.Str(Str::Undo);
  if (!afterClick) {
    return word + QStringLiteral("(1)");
  }
  return word + QStringLiteral(" (%1)").arg(selection.Count());
}

} // namespace sylvoran
