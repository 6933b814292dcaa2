/*
 * Joins a read-only, single-row table over the model with the "Code" and search boxes, and
 * connects header clicks, edits and double-clicks to it. Every move goes through MoveTo, which
 * makes the row current, scrolls to it and writes its record number into the "Code" box through
 * CurrentChanged. While the user's own typing in that box drives the move, typingCode_ holds back
 * the write. UpdateSearchBox brings the search label, box and sort indicator in line with the
 * model after each reload or re-sort.
 */
#include "family/ui/RecordGridPanel.h"

#include "family/FamilyGrid.h"
#include "family/RecordGridModel.h"
#include "messages/Catalogue.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace sylvoran {

RecordGridPanel::RecordGridPanel(RecordGridModel* model, QWidget* parent)
    : QWidget(parent), model_(model) {
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionsClickable(true);
  grid_->horizontalHeader()->setSortIndicatorShown(true);
  grid_->horizontalHeader()->setStretchLastSection(true);

  code_ = new QLineEdit(this);
  code_->setObjectName(QStringLiteral("CodeEdit"));
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("SearchEdit"));
  searchLabel_ = new QLabel(this);
  searchLabel_->setBuddy(search_);
  auto* codeLabel = new QLabel(QStringLiteral("Code"), this);
  codeLabel->setBuddy(code_);

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(codeLabel);
  boxes->addWidget(code_);
  boxes->addSpacing(12);
  boxes->addWidget(searchLabel_);
  boxes->addWidget(search_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(boxes);
  layout->addWidget(grid_, 1);

  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &RecordGridPanel::SortBy);
  connect(code_, &QLineEdit::textEdited, this, &RecordGridPanel::CodeEdited);
  connect(search_, &QLineEdit::textEdited, this, &RecordGridPanel::SearchEdited);
  connect(grid_, &QTableView::doubleClicked, this, [this] { emit Activated(); });
  // After each reset the current-row signal is connected again to whatever selection model the
  // grid then has; UniqueConnection keeps a single connection when it is unchanged.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RecordGridPanel::CurrentChanged, Qt::UniqueConnection);
  });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &RecordGridPanel::CurrentChanged, Qt::UniqueConnection);
  UpdateSearchBox();
}

void RecordGridPanel::Reload(const FamilySource* source, RecordId rin) {
  model_->Refresh(source);
  UpdateSearchBox();
  int row = model_->RowOfRin(rin);
  // Rows whose record number is negative are skipped. For record numbers 12, 3 and 7 the row
  // holding 3 is chosen. An empty grid leaves row at -1, and MoveTo then does nothing.
  if (row < 0) {
    // Nothing to preselect: the grid opens at the file's first record (the lowest number),
    // not at whoever sorts first, which is often a record without a name.
    RecordId lowest = -1;
    for (int r = 0; r < model_->rowCount(); ++r) {
      const RecordId at = model_->RinAt(r);
      if (at >= 0 && (lowest < 0 || at < lowest)) {
        lowest = at;
        row = r;
      }
    }
  }
  MoveTo(row);
}

void RecordGridPanel::MoveTo(int row) {
  if (row < 0 || row >= model_->rowCount())
    return;
  const QModelIndex index = model_->index(row, 0);
  grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
  grid_->scrollTo(index);
  // Called directly because setCurrentIndex signals nothing when the row is already current, and
  // the box must still be filled.
  CurrentChanged();
}

void RecordGridPanel::CurrentChanged() {
  if (typingCode_)
    return; // the box already says what the user typed
  // With no current index the row is -1; any negative record number clears the box.
  const RecordId rin = model_->RinAt(grid_->currentIndex().row());
  code_->setText(rin >= 0 ? QString::number(rin) : QString());
}

void RecordGridPanel::SortBy(int column) {
  const RecordId current = model_->RinAt(grid_->currentIndex().row());
  model_->SetSortColumn(column);
  grid_->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
  UpdateSearchBox();
  const int row = model_->RowOfRin(current);
  // When the old record has no row in the re-sorted grid, the first row becomes current.
  MoveTo(row >= 0 ? row : 0);
}

void RecordGridPanel::UpdateSearchBox() {
  searchLabel_->setText(model_->SortCaption());
  const bool enabled = model_->HasSearch();
  if (!enabled)
    search_->clear();
  search_->setEnabled(enabled);
  grid_->horizontalHeader()->setSortIndicator(model_->SortColumn(), Qt::AscendingOrder);
}

void RecordGridPanel::CodeEdited(const QString& text) {
  const std::optional<RecordId> rin = ParseRin(text);
  // Text that ParseRin rejects, or a number without a row, leaves the grid where it is.
  if (!rin)
    return;
  const int row = model_->RowOfRin(*rin);
  if (row < 0)
    return;
  // Keeps CurrentChanged from rewriting the box under the user's cursor.
  typingCode_ = true;
  MoveTo(row);
  typingCode_ = false;
}

void RecordGridPanel::SearchEdited(const QString& text) {
  // Search returns a negative row when nothing matches, and the grid then stays put.
  const int row = model_->Search(text);
  if (row >= 0)
    MoveTo(row);
}

std::optional<RecordId> RecordGridPanel::CheckedRin() const {
  const std::optional<RecordId> rin = ParseRin(code_->text());
  // Both checks are needed: a valid number may still have no row in the grid.
  if (!rin || model_->RowOfRin(*rin) < 0)
    return std::nullopt;
  return rin;
}

void RecordGridPanel::FocusCode() {
  // Selecting first means the next keystroke replaces the wrong number.
  code_->selectAll();
  code_->setFocus();
}

} // namespace sylvoran
