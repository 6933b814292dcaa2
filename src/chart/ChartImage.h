#pragma once

#include "chart/ChartElement.h"

#include <QByteArray>
#include <QImage>
#include <memory>

namespace sylvoran {

// A picture as the chart stores it: the complete bitmap file image it came with, and the
// decoded image for drawing. Immutable once made, so clones and undo states share it.
class TPicture {
public:
  // Takes a complete bitmap file image; the decoded image is null when it cannot be read.
  static std::shared_ptr<const TPicture> FromBmp(QByteArray bmp);
  // Encodes an image as a bitmap file image (24 bits, or 8 bits for grey pictures).
  static std::shared_ptr<const TPicture> FromImage(const QImage& image);

  const QByteArray& Bmp() const { return bmp_; }
  const QImage& Image() const { return image_; }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool IsNull() const { return image_.isNull(); }

private:
  QByteArray bmp_;
  QImage image_;
};

// The length of a bitmap file image that starts at `data` (from its own headers), or -1 when
// the headers are not those of a bitmap file.
int64_t BmpImageLength(const QByteArray& data, int64_t offset);

// The longest side of a picture drawn into a PDF file or a printout: the PDF writer fails on
// larger ones. A picture is never shown that large on a page anyway.
inline constexpr int kMaxOutputPictureSide = 65500;
// The picture scaled down, keeping its proportions, so that neither side is longer than
// kMaxOutputPictureSide; the picture itself when it fits.
QImage FitOutputPictureSide(const QImage& image);

// Loads a picture file for printing at full size; a null image when it cannot be read.
// Set by the program (the image library lives outside the chart module); by default Qt's
// image readers are used.
using FullPictureLoader = QImage (*)(const QString& path);
void SetFullPictureLoader(FullPictureLoader loader);

// A picture stored inside the chart, with the name of the full-sized file it came from.
class TChartImage : public TChart2D {
public:
  explicit TChartImage(int32_t id = 0, int32_t* nextElementId = nullptr);

  std::shared_ptr<const TPicture> Picture; // may be none
  QString SourceFile;                      // full path of the full-sized file; may be empty

  void Draw(const RenderContext& rc) const override;
  bool WriteToStream(ChartWriter& out) const override;
  bool ReadFromStream(ChartReader& in) override;
  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override;

  // The full-sized file used for printing: ImageFolder + the file name of SourceFile when the
  // folder is set, else SourceFile; empty when that file does not exist.
  QString FullSizePath(const QString& imageFolder) const;

  // The largest bitmap file image read from a chart.
  static constexpr int64_t MaxBmpBytes = int64_t{1} << 30;
};

} // namespace sylvoran
