/*
 * Builds the "File settings" page, which shows explanations of the options each chart keeps and
 * the controls that act on the open chart through ctx_.File and the host callbacks. The Clear
 * button resets the page selection and tells the host about it. The auto-update box and the image
 * folder box are tied to file-setting rows through bind_. The Save button asks the host to store
 * the current file settings as the defaults for new charts. Each host callback is a function
 * object that may be empty, so it is tested before every call.
 */
#include "settings/ui/FileSettingsPage.h"

#include "settings/ui/PrefsWidgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sylvoran {

using namespace prefsui;

TFileSettingsPage::TFileSettingsPage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "FileSettingsSheet", parent) {
  auto* v = new QVBoxLayout(this);
  v->addWidget(Explanation(
      "FileSettingsInfo",
      tr("The following options are saved as part of each Sylvoran chart. This means that when "
         "you re-open a chart file, these options will change to match those of the file."),
      this));
  v->addWidget(Explanation(
      "GridInfo", tr("Snap to grid spacing. Click on the \"Appearance\" tab to change these."),
      this));
  v->addWidget(Explanation("PageInfo",
                           tr("Page size, margins, orientation and page footer settings. See the "
                              "\"Page setup\" form."),
                           this));
  auto* pagesRow = new QHBoxLayout;
  pagesRow->addWidget(
      Explanation("PagesInfo",
                  tr("Selected pages. Use the \"Select pages\" tool to choose the pages to print."),
                  this),
      1);
  auto* clear = new QPushButton(tr("C&lear"), this);
  clear->setObjectName(QStringLiteral("ClearPagesBtn"));
  clear->setToolTip(tr("Make no pages selected"));
  // Clearing stores SelPageLeft as -1, which this button uses to mean that no pages are selected.
  connect(clear, &QPushButton::clicked, this, [this] {
    ctx_.File.SelPageLeft = -1;
    // The chart is then marked modified so the cleared selection is saved with it, and the drawing
    // area is invalidated so it is redrawn without the selection.
    if (ctx_.Host.SetModified) {
      ctx_.Host.SetModified();
    }
    if (ctx_.Host.InvalidateDrawingArea) {
      ctx_.Host.InvalidateDrawingArea();
    }
  });
  pagesRow->addWidget(clear);
  v->addLayout(pagesRow);
  auto* autoRow = new QHBoxLayout;
  QCheckBox* autoCB =
      bind_.Check("AutoCB", tr("&Auto-update text"), FileSettingRow("Prefs", "AutoUpdate"), [this] {
        // This is skipped while ctx_.Loading is set, so filling the box from a chart's stored
        // value does not mark that chart as modified.
        if (!ctx_.Loading && ctx_.Host.SetModified) {
          ctx_.Host.SetModified();
        }
      });
  autoRow->addWidget(autoCB);
  autoRow->addWidget(Explanation("AutoInfo",
                                 tr("Sylvoran will automatically update all the linked Olbran "
                                    "text in this file each time it is opened if this option is "
                                    "selected."),
                                 this),
                     1);
  v->addLayout(autoRow);
  v->addWidget(Explanation(
      "ImageFolderInfo",
      tr("Full-sized image folder. Sylvoran knows where the original image files are but enter a "
         "folder path here if you want the program to get images from here instead."),
      this));
  auto* folderRow = new QHBoxLayout;
  QLineEdit* folder = bind_.Text("ImageFolderEdit", FileSettingRow("Prefs", "ImgFolder"));
  auto* browse = Named(new QPushButton(tr("&Browse"), this), "ImageFolderBtn");
  browse->setToolTip(tr("Find image folder"));
  // The folder box is captured by pointer, and the dialog opens at the folder it names. A
  // cancelled dialog returns an empty string, which leaves both the box and ctx_.File.ImageFolder
  // unchanged.
  connect(browse, &QPushButton::clicked, this, [this, folder] {
    const QString chosen =
        QFileDialog::getExistingDirectory(ctx_.Window, QString(), folder->text());
    if (!chosen.isEmpty()) {
      folder->setText(chosen);
      // A chosen folder is written to both the box and ctx_.File.ImageFolder.
      ctx_.File.ImageFolder = chosen;
    }
  });
  folderRow->addWidget(folder, 1);
  folderRow->addWidget(browse);
  v->addLayout(folderRow);
  v->addWidget(Explanation("SaveInfo",
                           tr("If you want to use the current options settings for all new "
                              "Sylvoran charts, click on this button."),
                           this));
  auto* save = new QPushButton(tr("&Save settings"), this);
  save->setObjectName(QStringLiteral("SaveSettingsBtn"));
  save->setToolTip(tr("Save file settings"));
  connect(save, &QPushButton::clicked, this, [this] {
    // The confirmation appears only when the host supplies SaveFileSettings and it returns true.
    // If it returns false, this page shows nothing.
    if (ctx_.Host.SaveFileSettings && ctx_.Host.SaveFileSettings()) {
      ctx_.Messages.ShowErrorHelp(FormText("SavedText", tr("New default file settings saved.")), {},
                                  {}, MessageKind::Information, ButtonOK, 0);
    }
  });
  v->addWidget(save, 0, Qt::AlignLeft);
  v->addStretch();
}

} // namespace sylvoran
