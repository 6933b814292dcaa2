#pragma once

#include <QFileDialog>
#include <QImage>
#include <QWidget>

class QLabel;
class QToolButton;

namespace sylvoran {

// The area a picture preview is drawn in: the picture centred, or "(None)".
class PicturePaintBox final : public QWidget {
public:
  explicit PicturePaintBox(QWidget* parent);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage picture_;
};

// The picture-open dialog: the file dialog with a preview pane to the right of the files.
class PictureOpenDialog final : public QFileDialog {
  Q_OBJECT
public:
  explicit PictureOpenDialog(QWidget* parent = nullptr);

  // The file filter of picture files.
  static QString PictureFilter();

  // Previews a file as if it had been selected (also for tests).
  void PreviewFile(const QString& path);

  QLabel* PictureLabel() const { return label_; }
  QToolButton* PreviewButton() const { return previewBtn_; }
  PicturePaintBox* PaintBox() const { return paintBox_; }

private:
  void ShowNone();
  QString PictureCaption() const;

  QLabel* label_;
  QToolButton* previewBtn_;
  PicturePaintBox* paintBox_;
  QString lastPreviewed_;
};

} // namespace sylvoran
