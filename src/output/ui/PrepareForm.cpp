/*
 * Builds the "Prepare chart for sending" dialog: an explanation, the read-only count of pictures
 * linked to full-sized files, a folder field with a browse button, and two check boxes seeded from
 * the PrepareSettings passed in. Settings reads the controls back, trimming the folder, so the
 * caller reads it after the dialog was accepted. accept asks for confirmation before closing when
 * "Clear folder first" is ticked and warnings are still on. The answer to "Don't warn me about
 * this again." is kept in warnClear_, which the caller can read through WarnClear even after a
 * Cancel.
 */
#include "output/ui/PrepareForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace sylvoran {

TPrepareForm::TPrepareForm(QWidget* parent, int imageCount, const PrepareSettings& settings,
                           bool warnClear)
    : QDialog(parent), warnClear_(warnClear) {
  setObjectName("PrepareForm");
  setWindowTitle(tr("Prepare chart for sending"));
  auto* layout = new QVBoxLayout(this);
  auto* explain = new QLabel(
      tr("Sylvoran stores the location of the full-sized pictures imported from Olbran family "
         "files. This lets Sylvoran print better quality pictures. If you plan to send the chart "
         "to another PC for printing, you should include the full-sized files."),
      this);
  explain->setObjectName("ExplainLabel");
  explain->setWordWrap(true);
  layout->addWidget(explain);

  auto* countRow = new QHBoxLayout;
  auto* has = new QLabel(tr("This chart has"), this);
  has->setObjectName("ChartHasLabel");
  countRow->addWidget(has);
  auto* count = new QLineEdit(QString::number(imageCount), this);
  count->setObjectName("ImageCountEdit");
  count->setReadOnly(true);
  count->setMaximumWidth(60);
  countRow->addWidget(count);
  auto* attached = new QLabel(tr("images attached to full-sized files."), this);
  attached->setObjectName("AttachedLabel");
  countRow->addWidget(attached);
  countRow->addStretch();
  layout->addLayout(countRow);
  auto* notNeeded = new QLabel(tr("You do not need to prepare this chart."), this);
  notNeeded->setObjectName("NotNeededLabel");
  // The hint shows only for a count of zero; the folder and check boxes stay usable either way, so
  // the chart itself can still be copied.
  notNeeded->setVisible(imageCount == 0);
  layout->addWidget(notNeeded);

  auto* dirLabel = new QLabel(tr("&Folder to copy the required image files to"), this);
  layout->addWidget(dirLabel);
  auto* dirRow = new QHBoxLayout;
  dirEdit_ = new QLineEdit(settings.Folder, this);
  dirEdit_->setObjectName("DirEdit");
  dirLabel->setBuddy(dirEdit_);
  dirRow->addWidget(dirEdit_);
  auto* browse = new QPushButton(tr("&Browse"), this);
  browse->setObjectName("BrowseBtn");
  browse->setToolTip(tr("Select folder"));
  connect(browse, &QPushButton::clicked, this, [this] {
    // The chooser starts from whatever folder has been typed so far; a cancelled chooser returns
    // an empty string, which leaves the field untouched.
    const QString chosen =
        QFileDialog::getExistingDirectory(this, tr("Select folder"), dirEdit_->text());
    if (!chosen.isEmpty()) {
      // The chosen path is shown with the platform's separators, e.g. backslashes on Windows.
      dirEdit_->setText(QDir::toNativeSeparators(chosen));
    }
  });
  dirRow->addWidget(browse);
  layout->addLayout(dirRow);
  copyChart_ = new QCheckBox(tr("Make a copy of the &chart (.SYD) file here too"), this);
  copyChart_->setObjectName("CopyChartCB");
  copyChart_->setChecked(settings.CopyChart);
  layout->addWidget(copyChart_);
  clear_ = new QCheckBox(tr("Cl&ear folder first"), this);
  clear_->setObjectName("ClearCB");
  clear_->setChecked(settings.ClearFirst);
  layout->addWidget(clear_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPrepareForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TPrepareForm::reject);
  layout->addWidget(buttons);
  SetHelpTopic(this, 22); // F1: "Prepare to send"
  KeepTranslated(this);
}

PrepareSettings TPrepareForm::Settings() const {
  PrepareSettings s;
  // Surrounding spaces are dropped so that a folder typed with a trailing blank still names the
  // same folder.
  s.Folder = dirEdit_->text().trimmed();
  s.CopyChart = copyChart_->isChecked();
  s.ClearFirst = clear_->isChecked();
  return s;
}

void TPrepareForm::accept() {
  // The question appears only when both hold: with "Clear folder first" unticked, or after an
  // earlier "don't warn", OK closes at once.
  if (clear_->isChecked() && warnClear_) {
    QMessageBox box(
        QMessageBox::Warning, LanguageText("PrepareForm", "ClearCaption", tr("Confirm")),
        LanguageText("PrepareForm", "ClearQuestion",
                     tr("All the files in folder \"%1\" are about to be moved to the trash."))
            .arg(dirEdit_->text().trimmed()),
        QMessageBox::Ok | QMessageBox::Cancel, this);
    // The box is the check box's parent, so the check box is deleted with the box when this block
    // ends.
    auto* dontWarn = new QCheckBox(
        LanguageText("PrepareForm", "ClearDontWarn", tr("Don't warn me about this again.")), &box);
    box.setCheckBox(dontWarn);
    const int answer = box.exec();
    // The check box is read whatever button was pressed, so ticking it and then pressing Cancel
    // still turns the warning off, and WarnClear reports false afterwards.
    if (dontWarn->isChecked()) {
      warnClear_ = false;
    }
    // Cancel, or closing the question, leaves the dialog open so the folder can be changed or
    // clearing unticked.
    if (answer != QMessageBox::Ok) {
      return;
    }
  }
  QDialog::accept();
}

} // namespace sylvoran
