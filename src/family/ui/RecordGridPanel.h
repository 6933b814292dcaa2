#pragma once

#include "family/FamilySource.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace sylvoran {

class RecordGridModel;

// The grid of a selection dialog with its "Code" box and search box. Clicking a column
// header makes it the sort column and reruns the query; typing a number in the "Code" box
// moves to that record (anything that is not a number is ignored); moving in the grid writes
// the current record number into the box; typing in the search box moves to the first row
// whose sort column begins with the text, ignoring case (disabled for the sort columns
// without a search field).
class RecordGridPanel final : public QWidget {
  Q_OBJECT
public:
  // The panel does not own the model.
  explicit RecordGridPanel(RecordGridModel* model, QWidget* parent = nullptr);

  // Reads the grid again and moves to `rin`; to the lowest record number when `rin` is not in
  // the grid (-1: none to preselect).
  void Reload(const FamilySource* source, RecordId rin);
  // The record number in the "Code" box when it is a number and a row of the grid.
  std::optional<RecordId> CheckedRin() const;
  // Selects the whole "Code" box and gives it the focus (after a wrong number).
  void FocusCode();

  RecordGridModel* Model() const { return model_; }
  QTableView* Grid() const { return grid_; }
  QLineEdit* CodeBox() const { return code_; }
  QLineEdit* SearchBox() const { return search_; }
  QLabel* SearchLabel() const { return searchLabel_; }

  // Slots of the controls, callable directly.
  void SortBy(int column);
  void CodeEdited(const QString& text);
  void SearchEdited(const QString& text);

signals:
  // A double-click in the grid: the dialog tries to close with OK.
  void Activated();

private:
  void MoveTo(int row);
  void CurrentChanged();
  void UpdateSearchBox();

  RecordGridModel* model_;
  QTableView* grid_;
  QLineEdit* code_;
  QLineEdit* search_;
  QLabel* searchLabel_;
  bool typingCode_ = false;
};

} // namespace sylvoran
