#pragma once

#include "document/ChartState.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QListWidget;
class QRadioButton;

namespace sylvoran {

// "Update text": which text elements to update, from which linked databases.
class UpdTxtForm final : public QDialog {
  Q_OBJECT
public:
  explicit UpdTxtForm(QWidget* parent = nullptr);

  // Lists the databases that have linked elements; "&Selection" only with a selection.
  void Prepare(const std::vector<TDBLink>& databases, bool haveSelection);

  bool SelectionOnly() const;
  bool AllDatabases() const;
  // The database indexes chosen in the list.
  std::vector<int> ChosenDatabases() const;

  QRadioButton* AllRB() const { return allRB_; }
  QRadioButton* SelectionRB() const { return selectionRB_; }
  QCheckBox* AllDBCB() const { return allDBCB_; }
  QListWidget* DBList() const { return dbList_; }

private:
  QRadioButton* allRB_;
  QRadioButton* selectionRB_;
  QCheckBox* allDBCB_;
  QListWidget* dbList_;
};

} // namespace sylvoran
