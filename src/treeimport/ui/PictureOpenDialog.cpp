/*
 * A file dialog for choosing one existing picture, with a preview panel beside the file list. Qt's
 * own dialog is used so the panel can join its grid layout. When the current file changes and
 * Preview is on, PreviewFile reads it, shows its pixel size in the label and hands the picture,
 * scaled when needed, to PicturePaintBox, which centres it. Turning Preview off clears the panel,
 * and turning it on previews the selected file again.
 */
#include "treeimport/ui/PictureOpenDialog.h"

#include "messages/ui/WindowLanguage.h"

#include "treeimport/PictureFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace sylvoran {

PicturePaintBox::PicturePaintBox(QWidget* parent) : QWidget(parent) {
  setObjectName("PaintBox");
  setMinimumSize(188, 130);
}

void PicturePaintBox::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PicturePaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) {
    // An empty picture, as ShowNone sets, shows the "(None)" text instead.
    p.drawText(rect(), Qt::AlignCenter, LanguageText("OpenPicDialog", "NoneText", tr("(None)")));
    return;
  }
  // A picture larger than the box gets a negative offset and is clipped equally on opposite sides.
  p.drawImage((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
}

QString PictureOpenDialog::PictureFilter() {
  // The names of the file types are the makers'; the two general ones are translated.
  return LanguageText("OpenPicDialog", "AllPicturesText", tr("All supported types")) +
         QStringLiteral(
             " (*.bmp *.gif *.jpg *.jif *.jpeg *.jpe *.pcd *.pcx *.png *.psd *.tga *.targa *.tif "
             "*.tiff *.webp *.ppm *.pgm *.pbm *.ico *.j2k *.jp2);;"
             "Windows Bitmap (*.bmp);;Graphics Interchange Format (*.gif);;"
             "JPEG (*.jpg *.jif *.jpeg *.jpe);;Kodak Photo CD (*.pcd);;Paintbrush (*.pcx);;"
             "Portable Network Graphics (*.png);;Photoshop (*.psd);;"
             "Truevision Targa (*.tga *.targa);;Tagged Image File (*.tif *.tiff);;") +
         LanguageText("OpenPicDialog", "AllFilesText", tr("All files")) + QStringLiteral(" (*)");
}

PictureOpenDialog::PictureOpenDialog(QWidget* parent) : QFileDialog(parent) {
  setObjectName("OpenPicDialog");
  // A native dialog has no Qt layout, so the preview panel could not be added.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setNameFilter(PictureFilter());

  auto* panel = new QWidget(this);
  panel->setObjectName("PicturePanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* head = new QHBoxLayout;
  label_ = new QLabel(tr("Picture:"), panel);
  label_->setObjectName("PictureLabel");
  previewBtn_ = new QToolButton(panel);
  previewBtn_->setObjectName("PreviewButton");
  previewBtn_->setToolTip(tr("Preview"));
  previewBtn_->setText(tr("Preview"));
  previewBtn_->setCheckable(true);
  previewBtn_->setChecked(true);
  head->addWidget(label_, 1);
  head->addWidget(previewBtn_);
  layout->addLayout(head);
  auto* frame = new QFrame(panel);
  frame->setObjectName("PaintPanel");
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(1, 1, 1, 1);
  paintBox_ = new PicturePaintBox(frame);
  frameLayout->addWidget(paintBox_);
  layout->addWidget(frame, 1);
  panel->setFixedWidth(200);

  if (auto* grid = qobject_cast<QGridLayout*>(this->layout()))
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);

  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
    if (previewBtn_->isChecked())
      PreviewFile(path);
  });
  connect(previewBtn_, &QToolButton::toggled, this, [this](bool on) {
    if (!on) {
      ShowNone();
      return;
    }
    // Cleared so PreviewFile does not skip a file it previewed before Preview was turned off.
    lastPreviewed_.clear();
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty())
      PreviewFile(chosen.front());
  });
  // A tooltip still up would otherwise outlast the dialog.
  connect(this, &QDialog::finished, this, [] { QToolTip::hideText(); });
  ShowNone();
  // The file dialog's own parts take Qt's translations; the caller sets the caption.
  MarkUntranslated(this);
  for (QObject* child : children()) {
    if (child != panel) {
      MarkUntranslated(child);
    }
  }
  KeepTranslated(this);
}

QString PictureOpenDialog::PictureCaption() const {
  return LanguageText("OpenPicDialog", "PictureLabel", tr("Picture:"));
}

void PictureOpenDialog::ShowNone() {
  label_->setText(PictureCaption());
  paintBox_->SetPicture({});
}

void PictureOpenDialog::PreviewFile(const QString& path) {
  // Choosing the same path again does not read the file again.
  if (path == lastPreviewed_)
    return;
  lastPreviewed_ = path;
  // Folders and missing paths clear the preview.
  if (!QFileInfo(path).isFile()) {
    ShowNone();
    return;
  }
  // Reading may take a while; the cursor is restored before the result is checked, so no return
  // leaves the wait cursor up.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PictureReadResult r = ReadPictureFile(path);
  QApplication::restoreOverrideCursor();
  if (!r.Ok()) {
    ShowNone();
    return;
  }
  label_->setText(PictureCaption() +
                  QStringLiteral(" (%1x%2)").arg(r.Image.width()).arg(r.Image.height()));
  const QSize shown = PreviewSize(r.Image.size(), paintBox_->size());
  // The image is shown as read when it already has the preview size or when the size given back is
  // empty; otherwise it is scaled to that size.
  paintBox_->SetPicture(
      shown == r.Image.size() || shown.isEmpty()
          ? r.Image
          : r.Image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace sylvoran
