/*
 * Shows the chart's linked databases in a dialog and lets the user point one entry at another
 * file. Refresh fills the list from the document. Changes to the selection or the name edit call
 * UpdateButtons, which allows replacing only for family-file entries whose new name passes
 * CanReplaceDatabase. Replace hands the change to ReplaceDatabase, refills the list and calls
 * OnReplaced.
 */
#include "linkedtext/ui/LinksForm.h"

#include "document/ChartDocument.h"
#include "linkedtext/LinkedDatabases.h"
#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace sylvoran {

LinksForm::LinksForm(ChartDocument& document, QWidget* parent)
    : QDialog(parent), document_(document) {
  setObjectName("LinksForm");
  setWindowTitle(tr("Linked Olbran databases"));
  setSizeGripEnabled(true);
  auto* top = new QVBoxLayout(this);
  auto* label = new QLabel(
      tr("&Databases linked to the current chart  (and number of linked elements)"), this);
  top->addWidget(label);
  list_ = new QListWidget(this);
  list_->setObjectName("DBListBox");
  label->setBuddy(list_);
  top->addWidget(list_, 1);
  withLabel_ = new QLabel(tr("Replace selected database &with..."), this);
  top->addWidget(withLabel_);
  auto* row = new QHBoxLayout;
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName("NameEdit");
  withLabel_->setBuddy(nameEdit_);
  browseBtn_ = new QPushButton(tr("&Browse"), this);
  browseBtn_->setObjectName("BrowseBtn");
  row->addWidget(nameEdit_, 1);
  row->addWidget(browseBtn_);
  top->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  replaceBtn_ = new QPushButton(tr("&Replace"), this);
  replaceBtn_->setObjectName("ReplaceBtn");
  auto* closeBtn = new QPushButton(tr("&Close"), this);
  closeBtn->setObjectName("CloseBtn");
  buttons->addWidget(replaceBtn_);
  buttons->addWidget(closeBtn);
  top->addLayout(buttons);

  // The minimum size is given at 96 dpi and scaled by the screen's logical dpi: at 144 dpi it
  // becomes 660 by 405.
  const double scale = logicalDpiX() / 96.0;
  setMinimumSize(int(440 * scale), int(270 * scale));
  connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(nameEdit_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(replaceBtn_, &QPushButton::clicked, this, [this] { Replace(); });
  // Browse does nothing without a selected row or an AskFamilyFile callback. It starts from the
  // selected entry's current file name, and a cancelled choice leaves the edit as it was.
  connect(browseBtn_, &QPushButton::clicked, this, [this] {
    const int row = list_->currentRow();
    if (row < 0 || !AskFamilyFile)
      return;
    const QString file = AskFamilyFile(document_.DatabaseList()[size_t(row)].FileName);
    if (!file.isEmpty())
      nameEdit_->setText(file);
  });
  Refresh();
  SetHelpTopic(this, 7); // F1: "Linked databases"
  KeepTranslated(this);
}

void LinksForm::Refresh() {
  // The current row is restored after refilling when it still exists, so a replacement keeps the
  // same entry selected.
  const int row = list_->currentRow();
  list_->clear();
  for (const TDBLink& d : document_.DatabaseList())
    list_->addItem(LinkedDatabaseLine(d));
  if (row >= 0 && row < list_->count())
    list_->setCurrentRow(row);
  UpdateButtons();
}

void LinksForm::UpdateButtons() {
  const int row = list_->currentRow();
  const auto& dbs = document_.DatabaseList();
  // The new-name controls are enabled only for a selected entry whose name is a family file. While
  // disabled, the edit takes the button colour instead of white.
  const bool entry = row >= 0 && size_t(row) < dbs.size();
  const bool family = entry && IsFamilyFileName(dbs[size_t(row)].FileName);
  withLabel_->setEnabled(family);
  nameEdit_->setEnabled(family);
  browseBtn_->setEnabled(family);
  QPalette p = nameEdit_->palette();
  p.setColor(QPalette::Base, family ? QColor(Qt::white) : palette().color(QPalette::Button));
  nameEdit_->setPalette(p);
  replaceBtn_->setEnabled(family && CanReplaceDatabase(dbs[size_t(row)], nameEdit_->text()));
}

void LinksForm::ChooseEntry(int row) {
  list_->setCurrentRow(row);
}

void LinksForm::SetNewName(const QString& name) {
  nameEdit_->setText(name);
}

bool LinksForm::Replace() {
  // Checking the button first makes calls from code obey the same conditions as a click.
  if (!replaceBtn_->isEnabled())
    return false;
  if (!ReplaceDatabase(document_, list_->currentRow(), nameEdit_->text()))
    return false;
  Refresh();
  if (OnReplaced)
    OnReplaced();
  return true;
}

} // namespace sylvoran
