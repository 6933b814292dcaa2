#pragma once

// Picture files read through the image library: the format is found from the file's content
// (from its name only when the content says nothing), the size is checked from the header
// before any pixels are read, and every kind of picture (palette, 16 bits per channel, CMYK,
// grey, with transparency) arrives as an ordinary 32-bit image laid over white.

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace sylvoran {

class TChartImage;

// The largest picture read: 50 million pixels (a page scanned at 600 dots per inch is about 35
// million), and no side longer than this.
inline constexpr int64_t kMaxPicturePixels = 50'000'000;
inline constexpr int32_t kMaxPictureSide = 60'000;

struct PictureReadResult {
  QImage Image;  // RGB32; null when the read failed
  QString Error; // why, for the log; the user sees the import message
  bool Ok() const { return !Image.isNull(); }
};

// Reads a picture file.
PictureReadResult ReadPictureFile(const QString& path);

// The picture's size from its header alone, without reading pixels; an empty size when the
// file is not a picture the library reads or its header cannot be read.
QSize PictureFileSize(const QString& path);

// Whether the file's content (or, failing that, its name) names a format the library reads.
bool IsReadablePictureFile(const QString& path);

// A bitmap as the library holds it (its first argument is an FIBITMAP*) converted to RGB32;
// null for a bitmap it cannot convert. Exposed for the scanner, which hands its pixels over
// the same way.
QImage ConvertLibraryBitmap(void* fibitmap);

// Reads a file for printing at full size (the loader the chart's pictures use).
QImage LoadFullSizePicture(const QString& path);

// A new picture element of the image's size in chart units (one unit a pixel) at 0,0, with a
// fresh id. Null for a null image.
std::unique_ptr<TChartImage> MakePictureElement(const QImage& image, int32_t* nextElementId);

// The size a preview of `picture` takes in an area: the picture's own size when it fits, else
// scaled down by the smaller of the two ratios so that it keeps its proportions.
QSize PreviewSize(QSize picture, QSize area);

} // namespace sylvoran
