/*
 * Writes charts as Enhanced Metafiles. EmfPaintEngine is a QPaintEngine that turns each QPainter
 * call into EMF records in device pixels, and EmfDevice is the paint device that hands the painter
 * this engine. Records are built with Record and buffered. With a sink they are streamed out in
 * blocks of about 1 MiB, behind a placeholder header that is rewritten complete at the end;
 * without one they are kept and joined to the header in memory. Pens, brushes and fonts each live
 * in one fixed object slot with a cached key, so objects are recreated only when the painter's
 * state changes. ComputeMetafileGeometry sizes the picture, WriteElementsEmf paints the top-level
 * elements, and RenderElementsEmf does the same into a byte array.
 */
#include "output/EmfExport.h"

#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "document/ChartState.h"
#include "messages/ProgressService.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <tuple>

namespace sylvoran {

namespace {

// Record types.
enum : uint32_t {
  // Record type numbers of the EMF format; every record starts with one of these, followed by its
  // size in bytes.
  EMR_HEADER = 1,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_EOF = 14,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_MOVETOEX = 27,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_LINETO = 54,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_POLYBEZIERTO = 5,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
};

// Stock object identifiers are selected before the engine's own objects are deleted. kPenHandle,
// kBrushHandle and kFontHandle are the only table slots in which the engine creates objects.
constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kNullBrush = 0x80000005;
constexpr uint32_t kDefaultFont = 0x8000000E;
constexpr uint32_t kPenHandle = 1;
constexpr uint32_t kBrushHandle = 2;
constexpr uint32_t kFontHandle = 3;

// A GDI COLORREF holds red in the low byte, then green and blue; alpha is dropped.
uint32_t ColorRef(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// NaN, the only value unequal to itself, maps to 0. Other values are rounded and held within ±1e9,
// well inside int32, so infinities and huge coordinates cannot overflow.
int32_t Clamp32(double v) {
  if (!(v == v)) {
    return 0;
  }
  return static_cast<int32_t>(std::clamp(std::round(v), -1e9, 1e9));
}

// One record being built: type, size (filled in at the end), then the fields.
class Record {
public:
  // The size field is written as 0 here and patched by finish once the padding is known.
  explicit Record(uint32_t type) {
    u32(type);
    u32(0);
  }
  Record& u32(uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    data_.append(b, 4);
    return *this;
  }
  Record& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  Record& u16(uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    data_.append(b, 2);
    return *this;
  }
  Record& u8(uint8_t v) {
    data_.append(static_cast<char>(v));
    return *this;
  }
  // Stores the float's IEEE bits unchanged, in little-endian order.
  Record& f32(float v) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  // Writes left, top, right and bottom; QRect's right and bottom are inclusive, one less than left
  // + width.
  Record& rect(const QRect& r) { return i32(r.left()).i32(r.top()).i32(r.right()).i32(r.bottom()); }
  Record& raw(const QByteArray& b) {
    data_.append(b);
    return *this;
  }
  Record& pad() {
    while (data_.size() % 4) {
      data_.append('\0');
    }
    return *this;
  }
  int size() const { return static_cast<int>(data_.size()); }
  // Pads the record to a multiple of 4, as every EMF record length must be, then writes the final
  // length at byte offset 4.
  QByteArray finish() {
    pad();
    qToLittleEndian(static_cast<uint32_t>(data_.size()), data_.data() + 4);
    return data_;
  }

private:
  QByteArray data_;
};

QRect PolygonBounds(const QPolygonF& points) {
  return points.boundingRect().toAlignedRect();
}

} // namespace

class EmfPaintEngine final : public QPaintEngine {
public:
  EmfPaintEngine(QSize pixels, QSize physical, QIODevice* sink)
      : QPaintEngine(QPaintEngine::AllFeatures), pixels_(pixels), physical_(physical), sink_(sink) {
  }

  // Resets all state so that one engine can be begun again. With a sink, the 108-byte header is
  // written first with the counts it has so far, to reserve its place.
  bool begin(QPaintDevice*) override {
    records_.clear();
    flushed_ = 0;
    failed_ = false;
    count_ = 0;
    havePen_ = haveBrush_ = haveFont_ = false;
    if (sink_) {
      // The header's place; it is written again, complete, at the end.
      Write(Header());
    }
    Add(Record(EMR_SETMAPMODE).u32(1));        // MM_TEXT: one unit is one device pixel
    Add(Record(EMR_SETBKMODE).u32(1));         // TRANSPARENT
    Add(Record(EMR_SETTEXTALIGN).u32(24 | 0)); // TA_BASELINE | TA_LEFT
    setActive(true);
    return true;
  }

  // Selects stock objects so that the engine's own objects can be deleted, then ends with EMR_EOF:
  // no palette entries, offset 16, and the record's own size of 20. With a sink, the remaining
  // records are flushed, the header is rewritten at offset 0 with the final counts, and the
  // position returns to the file's end; any seek or write failure sets failed_. Without a sink,
  // the whole file is kept in file_.
  bool end() override {
    Add(Record(EMR_SELECTOBJECT).u32(kNullPen));
    Add(Record(EMR_SELECTOBJECT).u32(kNullBrush));
    Add(Record(EMR_SELECTOBJECT).u32(kDefaultFont));
    if (havePen_) {
      Add(Record(EMR_DELETEOBJECT).u32(kPenHandle));
    }
    if (haveBrush_) {
      Add(Record(EMR_DELETEOBJECT).u32(kBrushHandle));
    }
    if (haveFont_) {
      Add(Record(EMR_DELETEOBJECT).u32(kFontHandle));
    }
    Add(Record(EMR_EOF).u32(0).u32(16).u32(20));
    if (sink_) {
      Flush();
      const qint64 end = sink_->pos();
      if (!failed_ && !sink_->seek(0)) {
        failed_ = true;
      }
      Write(Header());
      if (!failed_ && !sink_->seek(end)) {
        failed_ = true;
      }
    } else {
      file_ = Header() + records_;
    }
    records_.clear();
    setActive(false);
    return !failed_;
  }

  bool Failed() const { return failed_; }

  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }

  // The path is mapped into device pixels first, so every coordinate written is already
  // transformed. The pen and brush are selected before the fill mode and BEGINPATH because both
  // may emit records of their own.
  void drawPath(const QPainterPath& path) override {
    const QTransform t = painter()->combinedTransform();
    const QPainterPath p = t.map(path);
    if (p.isEmpty()) {
      return;
    }
    const bool stroke = SelectPen(t);
    const bool fill = SelectBrush();
    if (!stroke && !fill) {
      return;
    }
    // Fill mode 2 is winding and 1 is alternate (odd-even).
    Add(Record(EMR_SETPOLYFILLMODE).u32(p.fillRule() == Qt::WindingFill ? 2 : 1));
    Add(Record(EMR_BEGINPATH));
    for (int i = 0; i < p.elementCount(); ++i) {
      const QPainterPath::Element e = p.elementAt(i);
      switch (e.type) {
      case QPainterPath::MoveToElement:
        // Before a new sub-path starts, the previous one is closed when its last point meets its
        // first; consecutive MoveTos produce no close.
        if (i > 0 && p.elementAt(i - 1).type != QPainterPath::MoveToElement && ClosedBefore(p, i)) {
          Add(Record(EMR_CLOSEFIGURE));
        }
        Add(Record(EMR_MOVETOEX).i32(Clamp32(e.x)).i32(Clamp32(e.y)));
        break;
      case QPainterPath::LineToElement:
        Add(Record(EMR_LINETO).i32(Clamp32(e.x)).i32(Clamp32(e.y)));
        break;
      case QPainterPath::CurveToElement: {
        // A CurveTo is followed by two CurveToData elements, which hold the second control point
        // and the end point; a truncated curve is dropped.
        if (i + 2 >= p.elementCount()) {
          break;
        }
        // PolyBezierTo starts at the current position, so three points (control, control, end)
        // make one cubic segment.
        QPolygonF pts{QPointF(e.x, e.y), QPointF(p.elementAt(i + 1)), QPointF(p.elementAt(i + 2))};
        Record r(EMR_POLYBEZIERTO);
        r.rect(PolygonBounds(pts)).u32(3);
        for (const QPointF& q : pts) {
          r.i32(Clamp32(q.x())).i32(Clamp32(q.y()));
        }
        Add(std::move(r));
        // The two data elements are consumed here; the CurveToData case itself does nothing.
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement:
        break;
      }
    }
    // The last sub-path has no MoveTo after it, so its closure is checked here.
    if (ClosedBefore(p, p.elementCount())) {
      Add(Record(EMR_CLOSEFIGURE));
    }
    Add(Record(EMR_ENDPATH));
    const QRect bounds = p.boundingRect().toAlignedRect();
    // The early return above guarantees at least one of stroke and fill, so the operation is
    // stroke and fill, stroke only or fill only.
    const uint32_t op = stroke && fill ? EMR_STROKEANDFILLPATH
                        : stroke       ? EMR_STROKEPATH
                                       : EMR_FILLPATH;
    Add(Record(op).rect(bounds));
  }

  // Points are mapped to device pixels as paths are. In PolylineMode the brush is never selected
  // and nothing is filled; a polygon is drawn when it strokes, fills or both.
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count <= 0) {
      return;
    }
    const QTransform t = painter()->combinedTransform();
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) {
      poly << t.map(points[i]);
    }
    const bool stroke = SelectPen(t);
    const bool polyline = mode == PolylineMode;
    const bool fill = !polyline && SelectBrush();
    if (polyline) {
      if (!stroke) {
        return;
      }
    } else if (!stroke && !fill) {
      return;
    }
    if (!polyline) {
      Add(Record(EMR_SETPOLYFILLMODE).u32(mode == WindingMode ? 2 : 1));
    }
    Record r(polyline ? EMR_POLYLINE : EMR_POLYGON);
    r.rect(PolygonBounds(poly)).u32(static_cast<uint32_t>(count));
    for (const QPointF& q : poly) {
      r.i32(Clamp32(q.x())).i32(Clamp32(q.y()));
    }
    Add(std::move(r));
  }

  // Integer points are widened to floating point and passed to the floating-point overload.
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    QPolygonF f;
    for (int i = 0; i < count; ++i) {
      f << QPointF(points[i]);
    }
    drawPolygon(f.constData(), count, mode);
  }

  // Text becomes one EXTTEXTOUTW record with a font chosen for the transformed size and rotation.
  // Angle and scale come from the transform's x axis: a 90° clockwise rotation has m11 = 0 and m12
  // = 1, which gives angle 90, and scale is that axis's length.
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QString text = item.text();
    if (text.isEmpty()) {
      return;
    }
    const QTransform t = painter()->combinedTransform();
    const QPointF at = t.map(p);
    const double angle = std::atan2(t.m12(), t.m11()) * 180.0 / M_PI; // clockwise on screen
    const double scale = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    const QFont font = item.font();
    QFontMetricsF metrics(font);
    // Without a pixel size, the height used is the font's line height minus its leading.
    const double pixelHeight =
        font.pixelSize() > 0 ? font.pixelSize() : metrics.height() - metrics.leading();

    SelectFont(font, pixelHeight * scale, angle);
    Add(Record(EMR_SETTEXTCOLOR).u32(ColorRef(painter()->pen().color())));

    // Advances of every UTF-16 unit (a surrogate pair's second unit gets 0).
    std::vector<int32_t> dx;
    dx.reserve(static_cast<size_t>(text.size()));
    // Advances are rounded against the running total rather than one by one, so rounding errors do
    // not pile up. Three advances of 7.4 give exact values 7.4, 14.8 and 22.2 and dx 7, 8, 7,
    // which ends at 22 rather than 21.
    double placed = 0;
    double exact = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // A surrogate pair is measured as one character: its advance goes to the first unit and 0 to
      // the second, which keeps one dx per UTF-16 unit.
      if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
        exact += metrics.horizontalAdvance(text.mid(i, 2)) * scale;
        dx.push_back(Clamp32(exact - placed));
        placed += dx.back();
        dx.push_back(0);
        ++i;
        continue;
      }
      exact += metrics.horizontalAdvance(text.at(i)) * scale;
      dx.push_back(Clamp32(exact - placed));
      placed += dx.back();
    }
    const double width = item.width() * scale;
    // The text box starts at the baseline origin, with the ascent above and the descent below;
    // rotating it about that point gives the record's bounds.
    const QRectF box(0, -metrics.ascent() * scale, width,
                     (metrics.ascent() + metrics.descent()) * scale);
    QTransform rotate;
    rotate.translate(at.x(), at.y());
    rotate.rotate(angle);
    const QRect bounds = rotate.mapRect(box).toAlignedRect();

    Record r(EMR_EXTTEXTOUTW);
    r.rect(bounds).u32(1 /* GM_COMPATIBLE */).f32(0).f32(0);
    const uint32_t chars = static_cast<uint32_t>(text.size());
    // The string begins 76 bytes into the record: 36 bytes for type, size, bounds, graphics mode
    // and two scales, then 40 for the reference point, count, offset, options, clipping rectangle
    // and dx offset. The dx array follows the string padded to 4 bytes, so 5 characters take 12
    // bytes and dx starts at 88.
    const uint32_t offString = 76;
    const uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
    r.i32(Clamp32(at.x())).i32(Clamp32(at.y())).u32(chars).u32(offString).u32(0 /* options */);
    r.i32(0).i32(0).i32(0).i32(0).u32(offString + stringBytes); // no clipping rectangle
    for (QChar c : text) {
      r.u16(c.unicode());
    }
    // Padding puts the dx array on the 4-byte boundary that its offset points to.
    r.pad();
    for (int32_t d : dx) {
      r.i32(d);
    }
    Add(std::move(r));
  }

  // Pixmaps are converted to images and go through the image path.
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }

  // Images become one STRETCHDIBITS record with 32-bit pixels in bottom-up rows; the source
  // rectangle sr is copied out first.
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                 Qt::ImageConversionFlags) override {
    if (image.isNull()) {
      return;
    }
    const QTransform t = painter()->combinedTransform();
    // Rotated or sheared pictures are drawn into their upright bounds first.
    QImage source = image.copy(sr.toAlignedRect());
    QRectF target = r;
    // With a rotating or shearing transform, the picture is painted through the full transform
    // into an image of its device bounds, shifted so those bounds start at 0,0, and that image is
    // then placed upright. Otherwise the target is just the mapped rectangle.
    if (t.isRotating()) {
      const QRect device = t.mapRect(r).toAlignedRect();
      QImage upright(device.size(), QImage::Format_ARGB32_Premultiplied);
      upright.fill(Qt::transparent);
      QPainter p(&upright);
      p.setTransform(t * QTransform::fromTranslate(-device.left(), -device.top()));
      p.drawImage(r, image, sr);
      p.end();
      source = upright;
      target = device;
    } else {
      target = t.mapRect(r);
    }
    // Readers ignore alpha in plain bitmaps: the picture is laid on white.
    QImage opaque(source.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
      QPainter p(&opaque);
      p.drawImage(0, 0, source);
    }
    const int w = opaque.width();
    const int h = opaque.height();
    const QRect dest = target.toAlignedRect();
    Record rec(EMR_STRETCHDIBITS);
    // Four bytes per pixel need no row padding: a 10 × 3 image has 120 bytes of bits.
    const uint32_t bitsBytes = static_cast<uint32_t>(w) * 4u * static_cast<uint32_t>(h);
    // Destination x and y, then source x and y (0, 0), then the source width and height.
    rec.rect(dest).i32(dest.left()).i32(dest.top()).i32(0).i32(0).i32(w).i32(h);
    // The record's fixed fields take 80 bytes, so the 40-byte bitmap info sits at offset 80 and
    // the bits start at 120; the usage and the raster operation follow.
    rec.u32(80).u32(40).u32(120).u32(bitsBytes).u32(0 /* DIB_RGB_COLORS */).u32(0x00CC0020);
    rec.i32(dest.width()).i32(dest.height());
    // BITMAPINFOHEADER, bottom-up rows of 32 bits.
    rec.u32(40).i32(w).i32(h).u16(1).u16(32).u32(0).u32(bitsBytes).i32(3780).i32(3780).u32(0).u32(
        0);
    QByteArray bits;
    bits.reserve(static_cast<qsizetype>(bitsBytes));
    // Rows are copied from last to first because the positive height in the info header means
    // bottom-up order.
    for (int y = h - 1; y >= 0; --y) {
      bits.append(reinterpret_cast<const char*>(opaque.constScanLine(y)), w * 4);
    }
    rec.raw(bits);
    Add(std::move(rec));
  }

  QByteArray File() const { return file_; }

private:
  // Every record passes through here: it is padded and sized, counted for the header, and flushed
  // once the buffer reaches kFlushBytes.
  void Add(Record r) {
    records_.append(r.finish());
    ++count_;
    if (sink_ && records_.size() >= kFlushBytes) {
      Flush();
    }
  }

  // Records go to the sink in blocks of about this many bytes.
  static constexpr qsizetype kFlushBytes = 1 << 20;

  // After the first failure nothing more is written, and failed_ stays set.
  void Write(const QByteArray& bytes) {
    if (!failed_ && sink_->write(bytes) != bytes.size()) {
      failed_ = true;
    }
  }

  // flushed_ keeps the count of bytes already sent, so Header can still report the full size after
  // records_ is emptied.
  void Flush() {
    Write(records_);
    flushed_ += records_.size();
    records_.clear();
  }

  // Scans back from end - 1 to the sub-path's first element, and a sub-path needs at least three
  // elements to count as closed. MoveTo (0,0), LineTo (5,0), LineTo (0,0) is closed; a MoveTo with
  // a single LineTo is not.
  static bool ClosedBefore(const QPainterPath& p, int end) {
    // A sub-path that ends where it began is closed.
    int start = end - 1;
    while (start > 0 && p.elementAt(start).type != QPainterPath::MoveToElement) {
      --start;
    }
    if (start < 0 || end - start < 3) {
      return false;
    }
    const QPointF a = p.elementAt(start);
    const QPointF b = p.elementAt(end - 1);
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
  }

  // Makes the painter's pen current; false when it draws nothing.
  bool SelectPen(const QTransform& t) {
    const QPen pen = painter()->pen();
    // A pen counts as none when it has no style or when its brush paints nothing.
    const bool none = pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush;
    // The dash styles map to pen styles 1 to 4; every other style, custom dashes included, becomes
    // solid.
    uint32_t style = 0; // PS_SOLID
    switch (pen.style()) {
    case Qt::DashLine:
      style = 1;
      break;
    case Qt::DotLine:
      style = 2;
      break;
    case Qt::DashDotLine:
      style = 3;
      break;
    case Qt::DashDotDotLine:
      style = 4;
      break;
    default:
      break;
    }
    // Non-cosmetic widths scale with the square root of the transform's area factor: a uniform
    // scale of 2 has determinant 4, so a pen 3 wide becomes 6. Cosmetic pens keep their width in
    // pixels, at least 1.
    const double scale = std::sqrt(std::abs(t.determinant()));
    const int32_t width =
        pen.isCosmetic() ? std::max(1, Clamp32(pen.widthF())) : Clamp32(pen.widthF() * scale);
    // The key holds every value the pen record carries, so an identical pen reuses the current
    // object without new records.
    const auto key = std::make_tuple(none, style, width, ColorRef(pen.color()));
    if (havePen_ && key == pen_) {
      return !none;
    }
    // The previous pen is deselected and deleted before its slot is filled again.
    Replace(kPenHandle, havePen_, kNullPen);
    if (none) {
      Add(Record(EMR_SELECTOBJECT).u32(kNullPen));
    } else {
      Add(Record(EMR_CREATEPEN)
              .u32(kPenHandle)
              .u32(style)
              .i32(width)
              .i32(0)
              .u32(ColorRef(pen.color())));
      Add(Record(EMR_SELECTOBJECT).u32(kPenHandle));
      havePen_ = true;
    }
    pen_ = key;
    return !none;
  }

  bool SelectBrush() {
    const QBrush brush = painter()->brush();
    // Style 0 is solid, 1 null and 2 hatched, with hatch 0 to 5 for horizontal, vertical, forward
    // diagonal, backward diagonal, cross and diagonal cross. Every other Qt style, dense patterns,
    // gradients and textures included, becomes a solid brush of brush.color().
    uint32_t style = 0; // BS_SOLID
    uint32_t hatch = 0;
    switch (brush.style()) {
    case Qt::NoBrush:
      style = 1;
      break;
    case Qt::HorPattern:
      style = 2;
      hatch = 0;
      break;
    case Qt::VerPattern:
      style = 2;
      hatch = 1;
      break;
    case Qt::FDiagPattern:
      style = 2;
      hatch = 2;
      break;
    case Qt::BDiagPattern:
      style = 2;
      hatch = 3;
      break;
    case Qt::CrossPattern:
      style = 2;
      hatch = 4;
      break;
    case Qt::DiagCrossPattern:
      style = 2;
      hatch = 5;
      break;
    default:
      break;
    }
    const bool none = style == 1;
    const auto key = std::make_tuple(style, hatch, ColorRef(brush.color()));
    if (haveBrush_ && key == brush_) {
      return !none;
    }
    Replace(kBrushHandle, haveBrush_, kNullBrush);
    if (none) {
      Add(Record(EMR_SELECTOBJECT).u32(kNullBrush));
    } else {
      Add(Record(EMR_CREATEBRUSHINDIRECT)
              .u32(kBrushHandle)
              .u32(style)
              .u32(ColorRef(brush.color()))
              .u32(hatch));
      Add(Record(EMR_SELECTOBJECT).u32(kBrushHandle));
      haveBrush_ = true;
    }
    brush_ = key;
    return !none;
  }

  void SelectFont(const QFont& font, double height, double angle) {
    // A negative height asks for the character height rather than the cell height, and it is at
    // least 1 pixel.
    const int32_t h = -std::max(1, Clamp32(height));
    // Escapement is in tenths of a degree counter-clockwise, the opposite of the painter's
    // clockwise angle, and is wrapped into 0 .. 3599: 90° clockwise gives -900, which is stored as
    // 2700.
    int32_t escapement = Clamp32(-angle * 10) % 3600;
    if (escapement < 0) {
      escapement += 3600;
    }
    const int32_t weight = font.bold() ? 700 : 400;
    const auto key = std::make_tuple(font.family(), h, escapement, weight, font.italic(),
                                     font.underline(), font.strikeOut());
    if (haveFont_ && key == font_) {
      return;
    }
    Replace(kFontHandle, haveFont_, kDefaultFont);
    Record r(EMR_EXTCREATEFONTINDIRECTW);
    r.u32(kFontHandle);
    r.i32(h).i32(0).i32(escapement).i32(escapement).i32(weight);
    r.u8(font.italic()).u8(font.underline()).u8(font.strikeOut()).u8(1 /* DEFAULT_CHARSET */);
    r.u8(4 /* OUT_TT_PRECIS */).u8(0).u8(4 /* ANTIALIASED */).u8(0);
    // The face name field holds 32 UTF-16 units, and at most 31 are used, so the name always ends
    // with a 0.
    const QString face = font.family().left(31);
    for (int i = 0; i < 32; ++i) {
      r.u16(i < face.size() ? face.at(i).unicode() : 0);
    }
    Add(std::move(r));
    Add(Record(EMR_SELECTOBJECT).u32(kFontHandle));
    haveFont_ = true;
    font_ = key;
  }

  // Deselects and deletes a handle before it is made again.
  void Replace(uint32_t handle, bool& have, uint32_t stock) {
    if (have) {
      Add(Record(EMR_SELECTOBJECT).u32(stock));
      Add(Record(EMR_DELETEOBJECT).u32(handle));
      have = false;
    }
  }

  // Built from the current counts, so it is right both as the first placeholder and when rewritten
  // at the end. It is always 108 bytes long, which lets end() overwrite it in place; width and
  // height are at least 1.
  QByteArray Header() const {
    const int w = std::max(1, pixels_.width());
    const int h = std::max(1, pixels_.height());
    Record r(EMR_HEADER);
    r.rect(QRect(0, 0, w, h));                                      // bounds, inclusive
    r.i32(0).i32(0).i32(physical_.width()).i32(physical_.height()); // frame, .01 mm
    r.u32(0x464D4520).u32(0x10000);
    const int headerSize = 108;
    // Total file size: this header, plus the records already flushed, plus those still buffered.
    r.u32(static_cast<uint32_t>(headerSize + flushed_ + records_.size())); // bytes
    r.u32(static_cast<uint32_t>(count_ + 1)); // records, with the header
    // Three object slots are used, and the handle table's entry 0 is reserved, hence 4.
    r.u16(4).u16(0);                          // handles, reserved
    r.u32(0).u32(0).u32(0);                   // description, palette
    // The reference device: a 96 dpi screen of 1920 x 1080 pixels.
    r.i32(1920).i32(1080).i32(508).i32(286);
    r.u32(0).u32(0).u32(0);    // pixel format, OpenGL
    r.u32(508000).u32(285750); // micrometres
    return r.finish();
  }

  QSize pixels_;
  QSize physical_;
  QIODevice* sink_;
  QByteArray records_;
  qint64 flushed_ = 0; // bytes of records already in the sink
  bool failed_ = false;
  QByteArray file_;
  int count_ = 0;
  bool havePen_ = false;
  bool haveBrush_ = false;
  bool haveFont_ = false;
  // The cache keys of the object in each slot; a key is compared only while the matching have flag
  // is set.
  std::tuple<bool, uint32_t, int32_t, uint32_t> pen_;
  std::tuple<uint32_t, uint32_t, uint32_t> brush_;
  std::tuple<QString, int32_t, int32_t, int32_t, bool, bool, bool> font_;
};

// The sink may be null; Bytes then returns the whole file once painting has ended.
EmfDevice::EmfDevice(QSize pixels, QSize physicalSize, QIODevice* sink)
    : pixels_(pixels), physical_(physicalSize),
      engine_(std::make_unique<EmfPaintEngine>(pixels, physicalSize, sink)) {}

EmfDevice::~EmfDevice() = default;

QPaintEngine* EmfDevice::paintEngine() const {
  return engine_.get();
}

QByteArray EmfDevice::Bytes() const {
  return engine_->File();
}

bool EmfDevice::Failed() const {
  return engine_->Failed();
}

// The millimetre sizes divide the frame, kept in hundredths of a millimetre, by 100. Every
// resolution reports kScreenDpiX, and unlisted metrics are 0.
int EmfDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
  case PdmWidth:
    return pixels_.width();
  case PdmHeight:
    return pixels_.height();
  case PdmWidthMM:
    return physical_.width() / 100;
  case PdmHeightMM:
    return physical_.height() / 100;
  case PdmNumColors:
    return std::numeric_limits<int>::max();
  case PdmDepth:
    return 32;
  case PdmDpiX:
  case PdmDpiY:
  case PdmPhysicalDpiX:
  case PdmPhysicalDpiY:
    return kScreenDpiX;
  case PdmDevicePixelRatio:
    return 1;
  case PdmDevicePixelRatioScaled:
    return static_cast<int>(devicePixelRatioFScale());
  default:
    return 0;
  }
}

// This margin starts at 6 and also takes the pens inside groups, recursing through their children,
// while the box grows from top-level elements only. Null elements and elements with a Parent are
// skipped.
MetafileGeometry ComputeMetafileGeometry(const std::vector<const TChartElement*>& elements) {
  MetafileGeometry g;
  int32_t margin = 6;
  std::optional<ChartRect> box;
  std::function<void(const TChartElement&)> widen = [&](const TChartElement& e) {
    if (e.Kind == ekGroup) {
      for (const auto& member : static_cast<const TChartGroup&>(e).Children) {
        widen(*member);
      }
    } else {
      margin = std::max(margin, e.Pen.Width / 2);
    }
  };
  for (const TChartElement* e : elements) {
    if (!e || e->Parent) {
      continue;
    }
    GrowBounds(box, e->Bounds()); // top-level elements only: a group spans its members
    widen(*e);
  }
  g.Box = box.value_or(ChartRect{});
  g.Margin = margin;
  g.Width = std::max<int64_t>(0, int64_t{g.Box.Right} - g.Box.Left) + 2 * int64_t{margin};
  g.Height = std::max<int64_t>(0, int64_t{g.Box.Bottom} - g.Box.Top) + 2 * int64_t{margin};
  // The chart's screen: 96 dots per inch across and down.
  const double mmPerPixelX = 25.4 / kScreenDpiX;
  const double mmPerPixelY = 25.4 / kScreenDpiY;
  // The physical size is in hundredths of a millimetre, plus 2: at 96 dpi a width of 96 units is
  // 25.4 mm, which gives 2540 + 2 = 2542.
  g.PhysicalWidth = RoundHalfAway(mmPerPixelX * static_cast<double>(g.Width) * 100) + 2;
  g.PhysicalHeight = RoundHalfAway(mmPerPixelY * static_cast<double>(g.Height) * 100) + 2;
  return g;
}

bool WriteElementsEmf(const std::vector<const TChartElement*>& elements, QIODevice& out,
                      QString* errorText, ProgressService* progress) {
  const MetafileGeometry g = ComputeMetafileGeometry(elements);
  constexpr int64_t kMax = 1'000'000'000; // metafile coordinates are 32-bit; keep far from it
  if (g.Width > kMax || g.Height > kMax) {
    if (errorText) {
      *errorText =
          QStringLiteral("A metafile of %1 x %2 units is too large.").arg(g.Width).arg(g.Height);
    }
    return false;
  }
  // The device streams into out as painting proceeds, so the file is not held whole in memory.
  EmfDevice device(QSize(static_cast<int>(g.Width), static_cast<int>(g.Height)),
                   QSize(static_cast<int>(g.PhysicalWidth), static_cast<int>(g.PhysicalHeight)),
                   &out);
  QPainter painter(&device);
  const RenderContext rc =
      RenderContext::ForPicture(&painter, {g.Box.Left, g.Box.Top}, QPoint(g.Margin, g.Margin),
                                QRect(0, 0, static_cast<int>(g.Width), static_cast<int>(g.Height)));
  // Only top-level elements are drawn, matching the box; their members are drawn through their
  // groups.
  std::vector<const TChartElement*> top;
  for (const TChartElement* e : elements) {
    if (e && !e->Parent) {
      top.push_back(e);
    }
  }
  RenderOptions options;
  int64_t step = 0;
  if (progress) {
    // Each step reports a running count, capped to int, and returns what StepProgress returns.
    options.Step = [&] {
      return progress->StepProgress(static_cast<int>(std::min<int64_t>(step++, INT32_MAX)));
    };
  }
  const RenderResult drawn = RenderChart(painter, top, rc, g.Box, options);
  // The painter is ended before any result is checked, so the trailer and the final header are
  // written even when drawing stopped early.
  const bool ended = painter.end();
  // A stopped drawing returns false without setting an error text.
  if (drawn.Stopped) {
    return false;
  }
  if (!ended || device.Failed()) {
    if (errorText) {
      *errorText = out.errorString().isEmpty()
                       ? QStringLiteral("The file could not be written completely.")
                       : out.errorString();
    }
    return false;
  }
  return true;
}

QByteArray RenderElementsEmf(const std::vector<const TChartElement*>& elements,
                             QString* errorText) {
  // The metafile is streamed into a QBuffer over bytes. A failure gives an empty array, with the
  // reason in errorText when that is given.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!WriteElementsEmf(elements, buffer, errorText)) {
    return {};
  }
  return bytes;
}

} // namespace sylvoran
