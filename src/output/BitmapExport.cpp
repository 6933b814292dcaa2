/*
 * Turns chart elements into raster pictures: an in-memory QImage for single use, and PNG or BMP
 * files written band by band. Both paths take their box, margin and pixel size from
 * ComputeBitmapGeometry, so they agree. WriteBitmapInBands first asks BitmapSizeRefusal whether
 * the format can hold the size. It then paints each horizontal band into one reused QImage and
 * streams its rows out, either through PngStream's deflated chunks or as padded BMP rows after
 * WriteBmpHeader. BitmapExporter wraps this for the export registry: it opens a TSaveFile, commits
 * it on success or cancels it otherwise, and reports progress and an error message around the
 * call.
 */
#include "output/BitmapExport.h"

#include "chart/ChartElement.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "output/PictureExporter.h"
#include "settings/SaveFile.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <new>
#include <zlib.h>

namespace sylvoran {

// Null elements add nothing to the margin. Example: a box 100 units wide whose widest pen is 10
// gives margin max(2, 5) + 1 = 6 and Width 100 + 2 * 6 = 112.
BitmapGeometry ComputeBitmapGeometry(const std::vector<const TChartElement*>& elements) {
  BitmapGeometry g;
  // When BoundsOf gives no box, a default ChartRect is used and the picture's size comes only from
  // its margins.
  g.Box = BoundsOf(elements).value_or(ChartRect{});
  int32_t margin = 2;
  for (const TChartElement* e : elements) {
    if (e && e->Kind != ekGroup) {
      margin = std::max(margin, e->Pen.Width / 2);
    }
  }
  g.Margin = margin + 1;
  // Sides are computed in 64 bits so that box coordinates near the int32 limits cannot overflow;
  // an inverted box counts as zero wide.
  g.Width = std::max<int64_t>(0, int64_t{g.Box.Right} - g.Box.Left) + 2 * int64_t{g.Margin};
  g.Height = std::max<int64_t>(0, int64_t{g.Box.Bottom} - g.Box.Top) + 2 * int64_t{g.Margin};
  return g;
}

QImage RenderElementsImage(const std::vector<const TChartElement*>& elements, QString* errorText) {
  const BitmapGeometry g = ComputeBitmapGeometry(elements);
  auto tooLarge = [&]() {
    if (errorText) {
      *errorText =
          QStringLiteral("A picture of %1 x %2 pixels is too large.").arg(g.Width).arg(g.Height);
    }
    return QImage();
  };
  // Qt's images address their bytes with int; the painter's coordinates with int as well.
  constexpr int64_t kMaxSide = std::numeric_limits<int32_t>::max() / 4;
  // A quarter of the int32 range keeps a row of Format_RGB32, at 4 bytes per pixel, within int.
  if (g.Width > kMaxSide || g.Height > kMaxSide) {
    return tooLarge();
  }
  QImage image;
  // A huge allocation may throw or may yield a null image; both cases are reported as too large.
  try {
    image = QImage(static_cast<int>(g.Width), static_cast<int>(g.Height), QImage::Format_RGB32);
  } catch (const std::bad_alloc&) {
    return tooLarge();
  }
  if (image.isNull()) {
    return tooLarge();
  }
  image.fill(Qt::white);
  QPainter painter(&image);
  // Antialiasing is off here as in every band of WriteBitmapInBands, so both paths give the same
  // pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Chart point (Box.Left, Box.Top) lands at pixel (Margin, Margin), and the clip covers the whole
  // image.
  const RenderContext rc =
      RenderContext::ForPicture(&painter, {g.Box.Left, g.Box.Top}, QPoint(g.Margin, g.Margin),
                                QRect(0, 0, image.width(), image.height()));
  RenderChart(painter, elements, rc, g.Box);
  painter.end();
  return image;
}

// The checks run in order (empty, then the side limits, then the BMP file size), so the first
// reason that applies is returned.
QString BitmapSizeRefusal(int64_t width, int64_t height, BitmapFormat format) {
  const QString size = QStringLiteral("%1 x %2 pixels").arg(width).arg(height);
  if (width <= 0 || height <= 0) {
    return QStringLiteral("A picture of %1 is empty.").arg(size);
  }
  if (width > kMaxBitmapSide || height > std::numeric_limits<int32_t>::max()) {
    return QStringLiteral("A picture of %1 is larger than the program can draw.").arg(size);
  }
  if (format == BitmapFormat::Bmp) {
    // BMP rows hold 3 bytes per pixel padded to a multiple of 4, so width 5 gives 15 bytes,
    // rounded up to 16. The 54 is the 14-byte file header plus the 40-byte info header, and the
    // total must fit the header's 32-bit size field.
    const int64_t row = (width * 3 + 3) / 4 * 4;
    if (row * height + 54 > int64_t{0xFFFFFFFF}) {
      return QStringLiteral("A bitmap file of %1 would pass the 4 GB a bitmap file can hold.")
          .arg(size);
    }
  }
  return {};
}

namespace {

// Writes a PNG incrementally. Begin emits the signature and IHDR and starts zlib, Row deflates one
// scanline, and End finishes the stream and adds IEND. The calls must come in that order, with one
// Row per picture row from top to bottom; compressed output leaves as IDAT chunks whenever the 1
// MiB buffer fills.
class PngStream {
public:
  explicit PngStream(QIODevice& out) : out_(out) {}
  // deflateEnd runs only after deflateInit has succeeded, so a stream is never ended without
  // having been initialised.
  ~PngStream() {
    if (started_) {
      deflateEnd(&z_);
    }
  }

  bool Begin(int64_t width, int64_t height) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (out_.write(signature, 8) != 8) {
      return false;
    }
    QByteArray ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    // Bit depth 8 and colour type 2 (RGB without alpha), then compression, filter and interlace
    // methods 0.
    ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    if (!Chunk("IHDR", ihdr)) {
      return false;
    }
    z_ = {};
    // Level 6 is zlib's usual balance between speed and size.
    if (deflateInit(&z_, 6) != Z_OK) {
      return false;
    }
    started_ = true;
    return true;
  }

  // One row: the filter byte, then red, green and blue of every pixel.
  bool Row(const QRgb* pixels, int width) {
    // Filter type 0 (none) precedes each row, so a row is 1 + 3 * width bytes.
    row_.resize(1 + 3 * static_cast<qsizetype>(width));
    char* p = row_.data();
    *p++ = 0;
    for (int x = 0; x < width; ++x) {
      *p++ = static_cast<char>(qRed(pixels[x]));
      *p++ = static_cast<char>(qGreen(pixels[x]));
      *p++ = static_cast<char>(qBlue(pixels[x]));
    }
    return Deflate(row_, Z_NO_FLUSH);
  }

  // Z_FINISH drains whatever deflate still holds before the closing IEND chunk is written.
  bool End() { return Deflate({}, Z_FINISH) && Chunk("IEND", {}); }

private:
  static void Put32(QByteArray& b, uint32_t v) {
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
  }

  // Each chunk is its length, its type, its data and then a CRC-32 over type and data, with all
  // integers big-endian as PNG requires.
  bool Chunk(const char* type, const QByteArray& data) {
    QByteArray head;
    Put32(head, static_cast<uint32_t>(data.size()));
    head.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()),
                static_cast<uInt>(data.size()));
    QByteArray tail;
    Put32(tail, static_cast<uint32_t>(crc));
    return out_.write(head) == head.size() && out_.write(data) == data.size() &&
           out_.write(tail) == tail.size();
  }

  // Loops while deflate fills the whole buffer, since more output may be pending; under Z_FINISH
  // it repeats until Z_STREAM_END. Each non-empty piece of output becomes its own IDAT chunk.
  bool Deflate(const QByteArray& in, int flush) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z_.avail_in = static_cast<uInt>(in.size());
    do {
      buffer_.resize(1 << 20);
      z_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
      z_.avail_out = static_cast<uInt>(buffer_.size());
      const int r = deflate(&z_, flush);
      if (r == Z_STREAM_ERROR) {
        return false;
      }
      const qsizetype produced = buffer_.size() - static_cast<qsizetype>(z_.avail_out);
      if (produced > 0 && !Chunk("IDAT", buffer_.left(produced))) {
        return false;
      }
      if (flush == Z_FINISH && r == Z_STREAM_END) {
        return true;
      }
    } while (z_.avail_out == 0 || (flush == Z_FINISH));
    return true;
  }

  QIODevice& out_;
  z_stream z_{};
  bool started_ = false;
  QByteArray row_;
  QByteArray buffer_;
};

// Writes the 14-byte file header and the 40-byte info header for 24-bit uncompressed pixels. The
// sizes use the same padded row as BitmapSizeRefusal, which has already checked that they fit 32
// bits.
bool WriteBmpHeader(QIODevice& out, int64_t width, int64_t height) {
  const int64_t row = (width * 3 + 3) / 4 * 4;
  const uint32_t image = static_cast<uint32_t>(row * height);
  QByteArray h;
  auto p16 = [&h](uint16_t v) {
    char c[2];
    qToLittleEndian(v, c);
    h.append(c, 2);
  };
  auto p32 = [&h](uint32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    h.append(c, 4);
  };
  h.append("BM", 2);
  p32(54 + image);
  p32(0);
  // Pixel data starts right after the 54 header bytes.
  p32(54);
  p32(40);
  p32(static_cast<uint32_t>(width));
  p32(static_cast<uint32_t>(height)); // bottom-up rows
  p16(1);
  p16(24);
  p32(0);
  p32(image);
  p32(3780); // 96 dots per inch
  p32(3780);
  p32(0);
  p32(0);
  return out.write(h) == h.size();
}

} // namespace

bool WriteBitmapInBands(const std::vector<const TChartElement*>& elements, BitmapFormat format,
                        QIODevice& out, QString* error, ProgressService* progress, int bandRows) {
  const BitmapGeometry g = ComputeBitmapGeometry(elements);
  const QString refusal = BitmapSizeRefusal(g.Width, g.Height, format);
  auto fail = [&](const QString& why) {
    if (error) {
      *error = why;
    }
    return false;
  };
  if (!refusal.isEmpty()) {
    return fail(refusal);
  }
  const int width = static_cast<int>(g.Width);
  const int64_t height = g.Height;
  // Without a requested band height, a band fills kBitmapBandBytes at 4 bytes per pixel. Width
  // 1000 gives 32 MiB / 4000 = 8388 rows, which is clamped to 1 .. 2^20 and then to the picture's
  // height.
  int rows = bandRows > 0 ? bandRows
                          : static_cast<int>(std::clamp<int64_t>(
                                kBitmapBandBytes / (int64_t{width} * 4), 1, 1 << 20));
  rows = static_cast<int>(std::min<int64_t>(rows, height));
  QImage band;
  try {
    band = QImage(width, rows, QImage::Format_RGB32);
  } catch (const std::bad_alloc&) {
  }
  if (band.isNull()) {
    return fail(QStringLiteral("There is not enough memory for a strip of %1 x %2 pixels.")
                    .arg(width)
                    .arg(rows));
  }
  // Ceiling division: height 10000 with 8388 rows gives 2 bands, the last one 1612 rows tall.
  const int64_t bands = (height + rows - 1) / rows;
  if (progress) {
    // The progress maximum is an int, so the band count is capped at 2^30.
    progress->SetProgressMax(static_cast<int>(std::min<int64_t>(bands, 1 << 30)));
  }
  // Bitmap files hold their rows bottom first: the bands are drawn from the bottom up.
  const bool bottomUp = format == BitmapFormat::Bmp;
  // png exists for both formats but is begun only for PNG, so its destructor calls deflateEnd only
  // in that case.
  PngStream png(out);
  if (format == BitmapFormat::Png ? !png.Begin(width, height)
                                  : !WriteBmpHeader(out, width, height)) {
    return fail(out.errorString());
  }
  const int64_t rowBytes = (int64_t{width} * 3 + 3) / 4 * 4;
  QByteArray bmpRow(static_cast<qsizetype>(rowBytes), '\0');
  for (int64_t i = 0; i < bands; ++i) {
    // For BMP, i = 0 draws the last band: with 2 bands of 8388 rows and height 10000, top is 8388
    // and count is 1612.
    const int64_t index = bottomUp ? bands - 1 - i : i;
    const int64_t top = index * rows;
    const int count = static_cast<int>(std::min<int64_t>(rows, height - top));
    // The band image is reused, so it is cleared to white before each band.
    band.fill(Qt::white);
    {
      QPainter painter(&band);
      painter.setRenderHint(QPainter::Antialiasing, false);
      // The band shows the rows from `top` down.
      const RenderContext rc = RenderContext::ForPicture(
          &painter, {g.Box.Left, g.Box.Top}, QPoint(g.Margin, static_cast<int>(g.Margin - top)),
          QRect(0, 0, width, count));
      // Drawing is limited to the chart area under this band's clip rectangle, as ChartAreaOf
      // gives it.
      RenderChart(painter, elements, rc, ChartAreaOf(rc, rc.ClipRect));
    }
    for (int r = 0; r < count; ++r) {
      // In BMP, the rows inside a band are also emitted bottom first.
      const int y = bottomUp ? count - 1 - r : r;
      const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
      if (format == BitmapFormat::Png) {
        if (!png.Row(pixels, width)) {
          return fail(out.errorString());
        }
      } else {
        // Pixels are stored blue, green, red; the padding bytes at the end of bmpRow stay zero
        // from its construction.
        char* p = bmpRow.data();
        for (int x = 0; x < width; ++x) {
          *p++ = static_cast<char>(qBlue(pixels[x]));
          *p++ = static_cast<char>(qGreen(pixels[x]));
          *p++ = static_cast<char>(qRed(pixels[x]));
        }
        if (out.write(bmpRow) != bmpRow.size()) {
          return fail(out.errorString());
        }
      }
    }
    if (progress) {
      progress->StepProgress(static_cast<int>(std::min<int64_t>(i + 1, 1 << 30)));
    }
  }
  if (format == BitmapFormat::Png && !png.End()) {
    return fail(out.errorString());
  }
  return true;
}

namespace {

class BitmapExporter final : public Exporter {
public:
  explicit BitmapExporter(BitmapFormat format)
      : Exporter(ExportFormatRow(format == BitmapFormat::Png ? "png" : "bmp")), format_(format) {}

  // Uses the request's elements when it names any and otherwise lets SelectedOrAll take them from
  // the document.
  bool Write(const ExportRequest& request, MessageService& messages,
             ProgressService& progress) const override {
    const std::vector<const TChartElement*> elements =
        SelectedOrAll(!request.Elements.empty(), request.Elements, request.Document);
    progress.BeginProgress(1, Catalogue::Current().Str(Str::ExportingBitmap), false);
    QString error;
    TSaveFile file(request.FileName);
    bool ok = false;
    // A failed open, a failed write and a failed commit all end in the same error message; a file
    // that was opened is cancelled unless it was both written and committed.
    if (!file.Open()) {
      error = file.ErrorString();
    } else {
      ok = WriteBitmapInBands(elements, format_, file.Device(), &error, &progress);
      if (ok && !file.Commit()) {
        error = file.ErrorString();
        ok = false;
      }
      if (!ok) {
        file.Cancel();
      }
    }
    progress.EndProgress();
    if (!ok) {
      messages.ShowMessage(
          FillMessage(Catalogue::Current().Msg(Msg::BitmapExportFailed), {}, {error}),
          MessageKind::Error, ButtonOK);
    }
    return ok;
  }

private:
  BitmapFormat format_;
};

} // namespace

std::unique_ptr<Exporter> MakeBitmapExporter(BitmapFormat format) {
  return std::make_unique<BitmapExporter>(format);
}

} // namespace sylvoran
