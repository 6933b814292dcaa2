#pragma once

#include "document/UndoHistoryRows.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace sylvoran {

class ChartDocument;

// "Undo history": the states of the chart, newest at the top, with their age and operation.
// Clicking a row selects the steps to undo or redo; "Undo"/"Redo" jumps there at once.
class THistoryForm : public QDialog {
  Q_OBJECT
public:
  explicit THistoryForm(QWidget* parent = nullptr);

  // Fills the grid from the document's history as it is `now`, then runs the dialog. On OK the
  // chosen state becomes current (the document announces the change first). True when it did.
  bool Execute(ChartDocument& document, const QDateTime& now);

  // For tests: fills the grid without running the dialog, clicks a row, applies OK.
  void Fill(const ChartDocument& document, const QDateTime& now);
  void ClickRow(int row);
  bool Apply(ChartDocument& document) const;

  QTableWidget* Grid() const { return HistoryGrid; }
  QPushButton* OkButton() const { return OKBtn; }

private:
  void ShowSelection(bool afterClick);

  QLabel* Label = nullptr;
  QTableWidget* HistoryGrid = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  int stateCount_ = 0;
  int undoIndex_ = 0;
  THistorySelection selection_;
};

} // namespace sylvoran
