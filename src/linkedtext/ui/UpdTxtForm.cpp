/*
 * Builds the "Update text" dialog and reads back what the user chose in it. Prepare fills the
 * database list with only the databases whose UseCount is positive, storing each row's index into
 * the passed vector under Qt::UserRole. ChosenDatabases returns those stored indexes, so they stay
 * valid even though the list sorts its rows. The "All databases" check box disables the list while
 * checked, and Prepare resets it to checked on every call.
 */
#include "linkedtext/ui/UpdTxtForm.h"
#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sylvoran {

UpdTxtForm::UpdTxtForm(QWidget* parent) : QDialog(parent) {
  setObjectName("UpdTxtForm");
  setWindowTitle(tr("Update text"));
  auto* top = new QVBoxLayout(this);
  auto* which = new QGroupBox(tr("Which text elements do you want to update?"), this);
  which->setObjectName("WhichGroup");
  auto* whichLayout = new QHBoxLayout(which);
  allRB_ = new QRadioButton(tr("&All"), which);
  allRB_->setObjectName("AllRB");
  selectionRB_ = new QRadioButton(tr("&Selection"), which);
  selectionRB_->setObjectName("SelectionRB");
  whichLayout->addWidget(allRB_);
  whichLayout->addWidget(selectionRB_);
  top->addWidget(which);
  allDBCB_ = new QCheckBox(tr("All &databases"), this);
  allDBCB_->setObjectName("AllDBCB");
  top->addWidget(allDBCB_);
  auto* label =
      new QLabel(tr("Only update text elements which are linked to these Olbran databases"), this);
  label->setWordWrap(true);
  top->addWidget(label);
  dbList_ = new QListWidget(this);
  dbList_->setObjectName("DBList");
  dbList_->setSelectionMode(QAbstractItemView::MultiSelection);
  dbList_->setSortingEnabled(true);
  label->setBuddy(dbList_);
  top->addWidget(dbList_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  top->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The list can only be used while "All databases" is off, so a choice in it counts only when the
  // box is cleared.
  connect(allDBCB_, &QCheckBox::toggled, this, [this](bool on) { dbList_->setEnabled(!on); });
  resize(380, 300);
  SetHelpTopic(this, 20); // F1: "Update text"
  KeepTranslated(this);
}

void UpdTxtForm::Prepare(const std::vector<TDBLink>& databases, bool haveSelection) {
  selectionRB_->setEnabled(haveSelection);
  // A "Selection" choice made earlier survives only while there is a selection; otherwise "All" is
  // checked so that no disabled button stays chosen.
  if (!haveSelection || !selectionRB_->isChecked())
    allRB_->setChecked(true);
  allDBCB_->setChecked(true);
  // setChecked emits toggled only on a change, so the list is disabled here directly for the case
  // where the box was already checked.
  dbList_->setEnabled(false);
  dbList_->clear();
  for (size_t i = 0; i < databases.size(); ++i) {
    if (databases[i].UseCount <= 0)
      continue;
    auto* item = new QListWidgetItem(QFileInfo(databases[i].FileName).fileName());
    // The index into `databases` is kept because sorting reorders rows and skipped entries leave
    // gaps: with UseCounts {0, 3, 1} the two rows carry 1 and 2.
    item->setData(Qt::UserRole, int(i));
    item->setToolTip(databases[i].FileName);
    dbList_->addItem(item);
  }
}

bool UpdTxtForm::SelectionOnly() const {
  // The enabled check makes this false whenever Prepare was told there is no selection.
  return selectionRB_->isEnabled() && selectionRB_->isChecked();
}

bool UpdTxtForm::AllDatabases() const {
  return allDBCB_->isChecked();
}

std::vector<int> UpdTxtForm::ChosenDatabases() const {
  std::vector<int> out;
  for (QListWidgetItem* i : dbList_->selectedItems())
    out.push_back(i->data(Qt::UserRole).toInt());
  return out;
}

} // namespace sylvoran
