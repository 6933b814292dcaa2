/*
 * Stores, draws, writes and reads pictures held inside a chart. TPicture keeps a bitmap file image
 * together with its decoded QImage, and TChartImage holds one shared TPicture plus the path of the
 * full-sized file it came from. When drawing, the full-sized file is read through the replaceable
 * loader if the render context asks for it, and the stored picture is used otherwise. Oversized
 * images are scaled down before they reach the painter. The stream format is the common element
 * record, the source path, then one complete bitmap file image whose length the reader takes from
 * that bitmap's own headers.
 */
#include "chart/ChartImage.h"

#include "chart/ChartStream.h"
#include "chart/LevelOfDetail.h"
#include "chart/RenderContext.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace sylvoran {

namespace {

QImage DefaultLoader(const QString& path) {
  return QImage(path);
}

// The loader used by Draw for full-sized pictures; SetFullPictureLoader replaces it.
FullPictureLoader g_loader = &DefaultLoader;

// A stored picture that is missing is written as one white pixel, so that the record stays
// readable.
QByteArray BlankBmp() {
  QImage blank(1, 1, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  blank.save(&buffer, "BMP");
  return bytes;
}

// The file name part of a path written on any system.
QString FileNamePart(const QString& path) {
  // lastIndexOf gives -1 when a separator is absent, so the later of '/' and '\\' wins, and a path
  // with neither is returned whole: "C:\\pics/a.png" gives "a.png".
  const qsizetype slash =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

void SetFullPictureLoader(FullPictureLoader loader) {
  // Passing null puts the Qt-based default back, so g_loader is never null.
  g_loader = loader ? loader : &DefaultLoader;
}

std::shared_ptr<const TPicture> TPicture::FromBmp(QByteArray bmp) {
  auto picture = std::make_shared<TPicture>();
  // The bytes are kept as given even when decoding fails, in which case the picture's image is
  // null.
  picture->image_ = QImage::fromData(bmp, "BMP");
  picture->bmp_ = std::move(bmp);
  return picture;
}

std::shared_ptr<const TPicture> TPicture::FromImage(const QImage& image) {
  QImage source = image;
  // The alpha channel is dropped before encoding, so the stored bytes and the kept image show the
  // same pixels.
  if (source.hasAlphaChannel()) {
    source = source.convertToFormat(QImage::Format_RGB32);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  source.save(&buffer, "BMP");
  auto picture = std::make_shared<TPicture>();
  picture->bmp_ = bytes;
  picture->image_ = source;
  return picture;
}

int64_t BmpImageLength(const QByteArray& data, int64_t offset) {
  // Needs at least the 14-byte file header plus the smallest (12-byte) info header. The file size
  // is read at byte 2 and the info header size at byte 14, both little-endian.
  if (offset < 0 || data.size() - offset < 14 + 12) {
    return -1;
  }
  const char* p = data.constData() + offset;
  if (p[0] != 'B' || p[1] != 'M') {
    return -1;
  }
  const uint32_t size = qFromLittleEndian<uint32_t>(p + 2);
  const uint32_t infoSize = qFromLittleEndian<uint32_t>(p + 14);
  // The declared size must at least cover both headers. It is not compared with the bytes present;
  // callers do that.
  if (infoSize < 12 || size < 14 + infoSize) {
    return -1;
  }
  return size;
}

QImage FitOutputPictureSide(const QImage& image) {
  const int longest = std::max(image.width(), image.height());
  if (longest <= kMaxOutputPictureSide) {
    return image;
  }
  // Both sides are scaled by the same factor. For example, 131000 x 1000 gives f = 0.5 and 65500 x
  // 500.
  const double f = double(kMaxOutputPictureSide) / longest;
  const int w = std::clamp(int(std::lround(image.width() * f)), 1, kMaxOutputPictureSide);
  const int h = std::clamp(int(std::lround(image.height() * f)), 1, kMaxOutputPictureSide);
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

TChartImage::TChartImage(int32_t id, int32_t* nextElementId)
    : TChart2D(ekImage, id, nextElementId) {}

QString TChartImage::FullSizePath(const QString& imageFolder) const {
  if (SourceFile.isEmpty()) {
    return {};
  }
  QString path = SourceFile;
  if (!imageFolder.isEmpty()) {
    // A set image folder replaces the directory part and keeps only the file name of SourceFile.
    path = imageFolder + QLatin1Char('/') + FileNamePart(SourceFile);
  }
  const QFileInfo info(path);
  // Only an existing regular file counts; a folder or a missing file gives an empty path.
  return info.exists() && info.isFile() ? path : QString();
}

void TChartImage::Draw(const RenderContext& rc) const {
  if (!Visible || !rc.OutputCanvas) {
    return;
  }
  QPainter& p = *rc.OutputCanvas;
  const double x = rc.DeviceX(Left);
  const double y = rc.DeviceY(Top);
  // The device width and height are the chart size divided by the output scale, rounded half away
  // from zero.
  const double w = static_cast<double>(RoundHalfAway(Width / rc.OutputScaleX));
  const double h = static_cast<double>(RoundHalfAway(Height / rc.OutputScaleY));
  const QRectF target(x, y, w, h);
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (DrawsSketch(rc) && (w < kSketchPicturePixels || h < kSketchPicturePixels)) {
    // Too small to show anything on the screen: the picture's frame.
    p.setPen(QPen(QColor(kSketchGrey, kSketchGrey, kSketchGrey), 0));
    p.setBrush(Qt::NoBrush);
    if (w >= 1 && h >= 1) { // an empty rectangle shows nothing, as in full detail
      p.drawRect(QRectF(x, y, w - 1, h - 1));
    }
    p.restore();
    DrawSelectionMarks(rc);
    return;
  }
  // Smooth scaling is only used off screen, for print or PDF output.
  p.setRenderHint(QPainter::SmoothPixmapTransform, !rc.OnScreen);
  auto stretch = [&](const QImage& image) {
    // Nothing to draw for an empty picture or an empty rectangle.
    if (image.isNull() || image.width() < 1 || image.height() < 1 || w < 1 || h < 1) {
      return;
    }
    // Pictures whose side is too long for the PDF writer are shrunk first; any other picture is
    // drawn as is.
    if (image.width() > kMaxOutputPictureSide || image.height() > kMaxOutputPictureSide) {
      p.drawImage(target, FitOutputPictureSide(image));
      return;
    }
    p.drawImage(target, image);
  };
  // The full-sized file: always when printing, in a PDF with "Full sized images" (the page
  // loop says which through FullSizePictures).
  if (rc.FullSizePictures) {
    const QString path = FullSizePath(rc.ImageFolder);
    QImage full;
    if (!path.isEmpty()) {
      // If the full-sized file is missing or unreadable, the stored picture is drawn instead.
      full = g_loader(path);
    }
    if (!full.isNull()) {
      stretch(full);
    } else if (Picture) {
      stretch(Picture->Image());
    }
  } else if (!rc.OnScreen || rc.ShowPictures) {
    if (Picture) {
      stretch(Picture->Image());
    }
  } else {
    // The placeholder: a blue dash-dot frame labelled "(Image)".
    QPen pen(QColor(0, 0, 255));
    pen.setStyle(Qt::DashDotLine);
    pen.setWidth(0);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (w >= 1 && h >= 1) {
      p.drawRect(QRectF(x, y, w - 1, h - 1));
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11); // 8 points at 96 dpi
    p.setFont(font);
    // Clipping keeps the label inside the picture's rectangle when the picture is small.
    p.setClipRect(target, Qt::IntersectClip);
    const QFontMetricsF fm(font, p.device());
    p.drawText(QPointF(x + 3, y + 3 + fm.ascent()), QStringLiteral("(Image)"));
  }
  p.restore();
  DrawSelectionMarks(rc);
}

bool TChartImage::WriteToStream(ChartWriter& out) const {
  if (!WriteCommon(out)) {
    return false;
  }
  out.WriteString(SourceFile);
  // The stored bytes are written unchanged only when their own header length equals their byte
  // count, so the reader can find where they end. Anything else is re-encoded from the decoded
  // image, or written as a blank one-pixel bitmap.
  if (Picture && BmpImageLength(Picture->Bmp(), 0) == Picture->Bmp().size()) {
    out.WriteBytes(Picture->Bmp());
  } else if (Picture && !Picture->IsNull()) {
    out.WriteBytes(TPicture::FromImage(Picture->Image())->Bmp());
  } else {
    out.WriteBytes(BlankBmp());
  }
  return true;
}

bool TChartImage::ReadFromStream(ChartReader& in) {
  if (!TChart2D::ReadFromStream(in)) {
    return false;
  }
  SourceFile = in.ReadString();
  if (!in.Ok()) {
    return false;
  }
  // The length comes from the bitmap headers at the reader's position. Bad headers, more than
  // MaxBmpBytes, or more than the bytes left all fail the whole read.
  const int64_t length = BmpImageLength(in.Data(), in.Position());
  if (length < 0 || length > MaxBmpBytes || length > in.Remaining()) {
    in.Fail();
    return false;
  }
  QByteArray bytes = in.ReadBytes(length);
  if (!in.Ok()) {
    return false;
  }
  Picture = TPicture::FromBmp(std::move(bytes));
  return true;
}

std::unique_ptr<TChartElement> TChartImage::Clone(CopyXRefList* xref) const {
  auto copy = std::make_unique<TChartImage>(Id);
  CopyCommonTo(*copy);
  copy->SourceFile = SourceFile;
  copy->Picture = Picture; // shared: pictures never change once made
  RecordCopy(xref, *copy);
  return copy;
}

} // namespace sylvoran
