/*
 * A dialog that shows a chart document's undo states in a grid and makes the chosen one current.
 * Fill reads the states and the undo index, writes the header row and one row per state after the
 * first, and sets the opening selection. Clicks replace the selection through HistoryClick, and
 * ShowSelection repaints the rows and the OK button. Execute runs Fill, the modal loop and Apply
 * in that order.
 */
#include "document/ui/HistoryForm.h"

#include "document/ChartDocument.h"
#include "messages/Catalogue.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace sylvoran {

THistoryForm::THistoryForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HistoryForm"));
  setWindowTitle(QStringLiteral("Undo history"));
  Label = new QLabel(QStringLiteral("Select the operation(s) to undo/redo"), this);
  HistoryGrid = new QTableWidget(this);
  HistoryGrid->setObjectName(QStringLiteral("HistoryGrid"));
  HistoryGrid->setColumnCount(3);
  HistoryGrid->verticalHeader()->hide();
  HistoryGrid->horizontalHeader()->hide();
  HistoryGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The view's own selection is off, because the selected range comes from HistoryClick and
  // ShowSelection paints it through item colours.
  HistoryGrid->setSelectionMode(QAbstractItemView::NoSelection);
  HistoryGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const QFontMetrics fm(HistoryGrid->font());
  // Rows are 1.2 times the font height, and the first two columns are as wide as their sample
  // texts.
  HistoryGrid->verticalHeader()->setDefaultSectionSize(
      static_cast<int>(std::lround(fm.height() * 1.2)));
  HistoryGrid->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("9999")));
  HistoryGrid->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Time elapsed99")));
  HistoryGrid->horizontalHeader()->setStretchLastSection(true);
  connect(HistoryGrid, &QTableWidget::cellClicked, this, [this](int row, int) { ClickRow(row); });

  // The caption is set by ShowSelection when the grid is filled.
  OKBtn = new QPushButton(this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label);
  layout->addWidget(HistoryGrid);
  layout->addLayout(buttons);
  resize(420, 320);
}

void THistoryForm::Fill(const ChartDocument& document, const QDateTime& now) {
  const auto& states = document.UndoStates();
  stateCount_ = static_cast<int>(states.size());
  undoIndex_ = document.UndoIndex();
  HistoryGrid->clearContents();
  // At least one row, so the header row exists even for an empty history.
  HistoryGrid->setRowCount(std::max(stateCount_, 1));
  const Catalogue& cat = Catalogue::Current();
  HistoryGrid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("#")));
  HistoryGrid->setItem(0, 1, new QTableWidgetItem(cat.Str(Str::TimeElapsed)));
  HistoryGrid->setItem(0, 2, new QTableWidgetItem(cat.Str(Str::Operation)));
  for (int i = 1; i < stateCount_; ++i) {
    // State i goes to row stateCount - i, so state 0 gets no row.
    const int row = stateCount_ - i;
    HistoryGrid->setItem(row, 0, new QTableWidgetItem(QString::number(i)));
    HistoryGrid->setItem(row, 1, new QTableWidgetItem(HistoryElapsedText(states[i]->Time, now)));
    HistoryGrid->setItem(row, 2, new QTableWidgetItem(HistoryOperationText(*states[i])));
  }
  selection_ = HistoryInitialSelection(stateCount_, undoIndex_);
  ShowSelection(false);
  if (selection_.Count() > 0) {
    HistoryGrid->scrollToItem(HistoryGrid->item(selection_.FirstRow, 0),
                              QAbstractItemView::PositionAtCenter);
  }
}

void THistoryForm::ClickRow(int row) {
  // Clicks on the header row or below the state rows are ignored here, before HistoryClick would
  // clamp them.
  if (row < 1 || row >= stateCount_) {
    return;
  }
  selection_ = HistoryClick(stateCount_, undoIndex_, row);
  ShowSelection(true);
}

void THistoryForm::ShowSelection(bool afterClick) {
  // Row 0, the header, is never painted, and cells without items are skipped.
  for (int row = 1; row < HistoryGrid->rowCount(); ++row) {
    const bool selected = row >= selection_.FirstRow && row <= selection_.LastRow;
    for (int column = 0; column < 3; ++column) {
      if (QTableWidgetItem* item = HistoryGrid->item(row, column)) {
        item->setBackground(selected ? palette().highlight() : palette().base());
        item->setForeground(selected ? palette().highlightedText() : palette().text());
      }
    }
  }
  OKBtn->setText(HistoryButtonCaption(selection_, afterClick));
  OKBtn->setIcon(
      style()->standardIcon(selection_.Redo ? QStyle::SP_ArrowForward : QStyle::SP_ArrowBack));
  // With fewer than two states nothing is selected, so OK is disabled.
  OKBtn->setEnabled(selection_.Count() > 0);
}

bool THistoryForm::Apply(ChartDocument& document) const {
  // An empty selection leaves the document untouched; otherwise the result is JumpToState's.
  if (selection_.Count() == 0) {
    return false;
  }
  return document.JumpToState(selection_.TargetIndex);
}

bool THistoryForm::Execute(ChartDocument& document, const QDateTime& now) {
  // Fill must run before exec so that the grid, stateCount_, undoIndex_ and the selection belong
  // to this document. Cancel returns false without calling Apply.
  Fill(document, now);
  if (exec() != QDialog::Accepted) {
    return false;
  }
  return Apply(document);
}

} // namespace sylvoran
