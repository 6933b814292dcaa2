/*
 * Asks for the next part of a split GEDCOM file. Ask puts the wanted file's name into a read-only
 * field and its folder into an editable field, runs the dialog modally, and on OK returns the
 * folder as entered joined with the unchanged file name. Browse goes through the replaceable
 * ChooseFolder function, and every showing of the window beeps.
 */
#include "gedcom/ui/NextGedForm.h"

#include "messages/ui/WindowLanguage.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sylvoran {

TNextGEDForm::TNextGEDForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NextGEDForm"));
  setWindowTitle(tr("Next GEDCOM file required"));
  auto* top = new QVBoxLayout(this);
  NotFoundLabel = new QLabel(tr("Unable to find this file in current drive/folder."), this);
  NotFoundLabel->setObjectName(QStringLiteral("NotFoundLabel"));
  top->addWidget(NotFoundLabel);
  FileNameEdit = new QLineEdit(this);
  FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
  // The name is read-only; the user can change only the folder it is looked for in.
  FileNameEdit->setReadOnly(true);
  top->addWidget(FileNameEdit);
  InsertLabel = new QLabel(tr("Please insert the next disk in the drive or enter the "
                              "drive/folder where this file can be found."),
                           this);
  InsertLabel->setObjectName(QStringLiteral("InsertLabel"));
  InsertLabel->setWordWrap(true);
  top->addWidget(InsertLabel);
  auto* folderRow = new QHBoxLayout;
  FolderEdit = new QLineEdit(this);
  FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
  FolderEdit->setMinimumWidth(320);
  BrowseBtn = new QPushButton(tr("&Browse"), this);
  BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
  folderRow->addWidget(FolderEdit, 1);
  folderRow->addWidget(BrowseBtn);
  top->addLayout(folderRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = new QPushButton(tr("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  top->addLayout(buttons);

  // The default uses a folder picker; tests can replace it.
  ChooseFolder = [this](const QString& start) {
    return QFileDialog::getExistingDirectory(this, windowTitle(), start);
  };
  connect(BrowseBtn, &QPushButton::clicked, this, [this] {
    // The picker starts at the folder currently typed; if it is cancelled or ChooseFolder is
    // empty, the field is left as it was.
    const QString folder = ChooseFolder ? ChooseFolder(FolderEdit->text()) : QString();
    if (!folder.isEmpty())
      FolderEdit->setText(QDir::toNativeSeparators(folder));
  });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  KeepTranslated(this);
}

void TNextGEDForm::SetWantedPath(const QString& path) {
  // For example, "/media/disk/tree.ge2" gives the name "tree.ge2" and the folder "/media/disk".
  const QFileInfo info(path);
  FileNameEdit->setText(info.fileName());
  FolderEdit->setText(QDir::toNativeSeparators(info.absolutePath()));
}

QString TNextGEDForm::ChosenPath() const {
  // Native separators are turned back into '/', so "D:\data" with "tree.ge2" gives
  // "D:/data/tree.ge2".
  QString folder = QDir::fromNativeSeparators(FolderEdit->text().trimmed());
  // An empty folder means the current working directory.
  if (folder.isEmpty())
    folder = QStringLiteral(".");
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder + FileNameEdit->text();
}

QString TNextGEDForm::Ask(const QString& wanted) {
  SetWantedPath(wanted);
  // Cancel gives an empty path, which the caller can tell apart from any chosen path.
  return exec() == QDialog::Accepted ? ChosenPath() : QString();
}

void TNextGEDForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Beeps every time the window is shown, after Qt's own handling of the show event.
  QApplication::beep();
}

} // namespace sylvoran
