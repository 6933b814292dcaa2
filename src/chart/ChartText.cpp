/*
 * Lays out, draws, edits, hit-tests and serializes text elements, including text turned by any
 * angle in tenths of a degree. CalcLayout is the hub: it wraps the text into Lines, sizes the box,
 * and places the four named corners and the text origin relative to Left/Top. Drawing, handles,
 * hit tests and rectangle tests all read those corners, so the font, alignment, wrap and rotation
 * setters, a rescaling read, ScaleAbout and UpdateLinkedText call CalcLayout after changing its
 * inputs. Text too small to read is drawn as grey bars. WriteToStream and ReadFromStream must keep
 * the same field order.
 */
#include "chart/ChartText.h"

#include "chart/ChartStream.h"
#include "chart/EditorHost.h"
#include "chart/LevelOfDetail.h"
#include "chart/RenderContext.h"
#include "chart/TextMetrics.h"
#include "chart/ViewTransform.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace sylvoran {

namespace {

constexpr double kRotationDivisor = 572.96; // tenths of a degree per radian, as laid out

// The turn that rotates the text counter-clockwise on screen by r tenths of a degree.
double TurnAngle(int r) {
  // For example, r = 900 gives 2700 / 572.96 ≈ 4.71 radians, three quarters of a turn. With y
  // growing downwards on screen, that turns the text a quarter turn counter-clockwise.
  return (3600 - r) / kRotationDivisor;
}

// Rotates (x, y) about the origin by `angle` radians, without rounding.
QPointF Rotated(double x, double y, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {c * x - s * y, s * x + c * y};
}

void WriteFont(ChartWriter& out, const TFontInfo& f) {
  out.WriteByte(f.Charset);
  out.WriteUInt32(f.Colour);
  // Only the low four style bits are kept, and ReadFont masks the same way.
  out.WriteByte(f.Style & 0x0F);
  out.WriteInt32(f.Height);
  out.WriteInt32(f.Size);
  out.WriteByte(f.Pitch);
  out.WriteString(f.Name);
}

TFontInfo ReadFont(ChartReader& in) {
  TFontInfo f;
  f.Charset = in.ReadByte();
  f.Colour = in.ReadUInt32();
  f.Style = in.ReadByte() & 0x0F;
  f.Height = in.ReadInt32();
  f.Size = in.ReadInt32();
  f.Pitch = in.ReadByte();
  f.Name = in.ReadString();
  // The size is applied after the height and wins.
  if (f.Size != 0) {
    // The size is clamped to ±32767, and the height is then derived from it, overriding the stored
    // height.
    f.Size = std::clamp<int32_t>(f.Size, -32767, 32767);
    f.Height = HeightFromSize(f.Size);
  }
  // A height with no positive counterpart in 32 bits becomes -1.
  if (f.Height == std::numeric_limits<int32_t>::min()) {
    f.Height = -1;
  }
  return f;
}

bool SegmentsCross(QPointF a1, QPointF a2, QPointF b1, QPointF b2) {
  // d is the cross product of the two directions. It is zero when the segments are parallel or one
  // of them has no length.
  const double d = (a2.x() - a1.x()) * (b2.y() - b1.y()) - (a2.y() - a1.y()) * (b2.x() - b1.x());
  if (d == 0) {
    return false; // parallel segments never cross
  }
  // t is the position of the crossing along a1→a2. The crossing point is rounded to whole units
  // and must lie inside the bounding boxes of both segments, ends included.
  const double t =
      ((b1.x() - a1.x()) * (b2.y() - b1.y()) - (b1.y() - a1.y()) * (b2.x() - b1.x())) / d;
  const double x = static_cast<double>(RoundHalfAway(a1.x() + t * (a2.x() - a1.x())));
  const double y = static_cast<double>(RoundHalfAway(a1.y() + t * (a2.y() - a1.y())));
  auto within = [](double v, double p, double q) {
    return v >= std::min(p, q) && v <= std::max(p, q);
  };
  return within(x, a1.x(), a2.x()) && within(y, a1.y(), a2.y()) && within(x, b1.x(), b2.x()) &&
         within(y, b1.y(), b2.y());
}

} // namespace

int16_t NormalizeRotation(int tenthsOfDegree) {
  // The result always lies in 0..3599. For example, -900 gives 2700 and 3700 gives 100.
  int r = tenthsOfDegree % 3600;
  if (r < 0) {
    r += 3600;
  }
  return static_cast<int16_t>(r);
}

TChartText::TChartText(int32_t id, int32_t* nextElementId) : TChart2D(ekText, id, nextElementId) {}

TChartText::TChartText(int32_t id, int32_t* nextElementId, const TTextDefaults& defaults)
    : TChart2D(ekText, id, nextElementId) {
  // A text built from defaults takes their font, alignment and wrap.
  Font = defaults.Font;
  Alignment = defaults.Alignment;
  WordWrap = defaults.WordWrap ? 1 : 0;
}

QStringList TChartText::HardLines() const {
  return SplitHardLines(Text);
}

void TChartText::CalcLayout() {
  const QFont font = ToQFont(Font);
  const TextMetrics m = MeasureFont(font);
  // The text wraps at its text width; a new text of no width wraps at one character.
  Lines = LayoutLines(font, HardLines(), TextWidth, WordWrap != 0);
  int widest = 0;
  for (const QString& line : Lines) {
    widest = std::max(widest, LineWidth(font, line));
  }
  // The box width becomes the widest laid-out line, not the wrap width passed in.
  TextWidth = widest;
  // The height is the descent plus one line height per line. Three lines of height 16 with a
  // descent of 4 give 52. It is computed in 64 bits and clamped.
  const int64_t height = int64_t{m.Descent} + int64_t{Lines.size()} * m.LineHeight();
  Height = ClampToInt32(height);
  const int r = NormalizeRotation(Rotation);
  if (r == 0) {
    // Unrotated, the box is two units wider than the text. The corners are the box's own corners.
    Width = ClampToInt32(int64_t{TextWidth} + 2);
    TextOffsetX = 0;
    TextOffsetY = 0;
    TopCorner = {0, 0};
    RightCorner = {Width, 0};
    LeftCorner = {0, Height};
    BottomCorner = {Width, Height};
    SyncOutline();
    return;
  }
  // The unrotated box with its top-left at the text origin, turned about the origin.
  const ChartPoint origin{0, 0};
  // The unrotated box corners in order: origin, top-right, bottom-right, bottom-left.
  ChartPoint box[4] = {{0, 0}, {TextWidth, 0}, {TextWidth, Height}, {0, Height}};
  const double angle = TurnAngle(r);
  for (ChartPoint& p : box) {
    RotatePoint(origin, p, angle);
  }
  // Name the corners by position: the origin is the leftmost corner for 0 to 89.9 degrees,
  // the bottommost up to 179.9, the rightmost up to 269.9, else the topmost; the others
  // follow round the box.
  const int quarter = r / 900;
  ChartPoint* names[4] = {&LeftCorner, &TopCorner, &RightCorner, &BottomCorner};
  // Corner names rotate with the quarter. At r = 1350, quarter 1 puts the origin into
  // BottomCorner, the top-right into LeftCorner, and so on round the box.
  for (int i = 0; i < 4; ++i) {
    *names[(i + 4 - quarter) % 4] = box[i];
  }
  // The corners are shifted so the box's leftmost and topmost extents sit at 0. TextOffsetX/Y keep
  // where the text origin ended up inside the box.
  int64_t minX = box[0].X;
  int64_t minY = box[0].Y;
  for (const ChartPoint& p : box) {
    minX = std::min<int64_t>(minX, p.X);
    minY = std::min<int64_t>(minY, p.Y);
  }
  for (ChartPoint* p : {&TopCorner, &RightCorner, &LeftCorner, &BottomCorner}) {
    p->X = ClampToInt32(p->X - minX);
    p->Y = ClampToInt32(p->Y - minY);
  }
  // The width and height are the horizontal and vertical extents between opposite corners.
  Width = ClampToInt32(int64_t{RightCorner.X} - LeftCorner.X);
  Height = ClampToInt32(int64_t{BottomCorner.Y} - TopCorner.Y);
  TextOffsetX = ClampToInt32(box[0].X - minX);
  TextOffsetY = ClampToInt32(box[0].Y - minY);
  SyncOutline();
}

namespace {

// Text too small to read on the screen, as grey bars.
void DrawTextSketch(const TChartText& t, const RenderContext& rc, double ox, double oy,
                    double step) {
  QPainter& p = *rc.OutputCanvas;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  const QColor grey(kSketchGrey, kSketchGrey, kSketchGrey);
  // Rotated text is sketched as one grey quadrilateral over its whole box rather than one bar per
  // line.
  if (NormalizeRotation(t.Rotation) != 0) {
    QPolygonF poly;
    for (const ChartPoint& c : {t.TopCorner, t.RightCorner, t.BottomCorner, t.LeftCorner}) {
      poly << QPointF(rc.DeviceX(int64_t{t.Left} + c.X), rc.DeviceY(int64_t{t.Top} + c.Y));
    }
    p.setBrush(grey);
    p.drawPolygon(poly);
    p.restore();
    return;
  }
  // One bar a line, half a line high, as wide as the text; at least a pixel of each, so that
  // even the smallest text leaves a mark.
  const double width = std::max(1.0, t.TextWidth / rc.OutputScaleX);
  const double bar = std::max(1.0, step / 2);
  double lastBottom = -1e300;
  for (qsizetype i = 0; i < t.Lines.size(); ++i) {
    // Blank lines leave no bar.
    if (TrimRight(t.Lines.at(i)).isEmpty()) {
      continue;
    }
    // Each bar starts a quarter of a line below its line's top. With step 3 a bar is ceil(1.5) = 2
    // pixels high.
    const double top = std::floor(oy + static_cast<double>(i) * step + step / 4);
    if (top < lastBottom) {
      continue; // lines closer than a pixel share their bar
    }
    p.fillRect(QRectF(std::floor(ox), top, std::ceil(width), std::ceil(bar)), grey);
    lastBottom = top + std::ceil(bar);
  }
  p.restore();
}

} // namespace

void TChartText::Draw(const RenderContext& rc) const {
  if (!Visible || !rc.OutputCanvas) {
    return;
  }
  QPainter& p = *rc.OutputCanvas;
  // ox and oy are the device position of the text origin, which for rotated text is inside the box
  // at TextOffsetX/Y.
  const double ox = static_cast<double>(rc.DeviceX(int64_t{Left} + TextOffsetX));
  const double oy = static_cast<double>(rc.DeviceY(int64_t{Top} + TextOffsetY));
  if (DrawsSketch(rc) && !Lines.isEmpty()) {
    // Lines too small to read on the screen are grey bars: the tree keeps its shape, and a
    // frame of the whole chart lays out no text.
    // The text box's own height (its left side, whatever its rotation) over its lines.
    const double boxHeight =
        std::hypot(double(LeftCorner.X) - TopCorner.X, double(LeftCorner.Y) - TopCorner.Y);
    const double step = boxHeight / static_cast<double>(Lines.size()) / rc.OutputScaleY;
    // The sketch is drawn only when each line would take fewer than kReadableLinePixels device
    // pixels.
    if (step < kReadableLinePixels) {
      DrawTextSketch(*this, rc, ox, oy, step);
      DrawSelectionMarks(rc);
      return;
    }
  }
  const TextMetrics full = MeasureFont(ToQFont(Font));
  QFont font;
  double lineStep = 0;
  if (rc.PrintMode) {
    // The printer maps the size in points; the line step comes from the screen.
    font = ToQFont(Font);
    // A text with no size takes its point size from its character height, and at least 1 point is
    // used.
    const int points =
        Font.Size != 0 ? std::abs(Font.Size) : SizeFromHeight(-CharHeightPixels(Font));
    font.setPointSize(std::max(1, points));
    lineStep = full.LineHeight() / rc.OutputScaleY;
  } else {
    font = ToQFont(Font, rc.OutputScaleY);
    // On screen the line step is rounded to whole pixels, so lines keep even gaps. A line height
    // of 16 at scale 1.5 gives 10.67, drawn as 11, whereas printing keeps 10.67.
    lineStep = static_cast<double>(RoundHalfAway(full.LineHeight() / rc.OutputScaleY));
  }
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  p.setPen(ToQColor(Font.Colour));
  const int r = NormalizeRotation(Rotation);
  // On screen, drawing is clipped to the rotated box, so glyphs cannot spill past the outline the
  // editor shows.
  if (rc.OnScreen) {
    QPolygonF poly;
    for (const ChartPoint& c : {TopCorner, RightCorner, BottomCorner, LeftCorner}) {
      poly << QPointF(rc.DeviceX(int64_t{Left} + c.X), rc.DeviceY(int64_t{Top} + c.Y));
    }
    QPainterPath clip;
    clip.addPolygon(poly);
    clip.closeSubpath();
    p.setClipPath(clip, Qt::IntersectClip);
  }
  // The metrics are measured on the output device, so advances match what the painter draws.
  const QFontMetricsF fm(font, p.device());
  const double boxWidth = TextWidth / rc.OutputScaleX;
  const double angle = TurnAngle(r);
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    const QString line = TrimRight(Lines.at(i));
    if (line.isEmpty()) {
      continue;
    }
    const double lw = fm.horizontalAdvance(line);
    double dx = 0;
    if (Alignment == taRight) {
      // The alignment offset is measured against the unscaled TextWidth in device pixels and
      // rounded to a whole pixel. For example, a box of 100 and a line of 61 gives a centre offset
      // of 20.
      dx = static_cast<double>(RoundHalfAway(boxWidth - lw));
    } else if (Alignment == taCentre) {
      dx = static_cast<double>(RoundHalfAway((boxWidth - lw) / 2));
    }
    const double dy = static_cast<double>(i) * lineStep;
    if (r == 0) {
      p.drawText(QPointF(ox + dx, oy + dy + fm.ascent()), line);
      continue;
    }
    // The line's offset within the unrotated box is turned by the same angle, so rotated lines
    // stay in one column. The painter then rotates counter-clockwise by r / 10 degrees about that
    // start.
    const QPointF start = Rotated(dx, dy, angle);
    p.save();
    p.translate(ox + std::round(start.x()), oy + std::round(start.y()));
    p.rotate(-r / 10.0);
    p.drawText(QPointF(0, fm.ascent()), line);
    p.restore();
  }
  p.restore();
  DrawSelectionMarks(rc);
}

void TChartText::Select(const EditContext& ctx, bool, bool withJoinedLines) {
  // Text ignores the attached flag and always selects as a free element. The outline is then
  // resynced so it carries the rotated corners.
  TChartElement::Select(ctx, false, withJoinedLines);
  SyncOutline();
}

void TChartText::SyncOutline() {
  TChartElement::SyncOutline();
  if (Outline) {
    // The outline gets the rotation and corners, so the outline dragged or shown for a rotated
    // text has the same shape as the text.
    Outline->Rotation = Rotation;
    Outline->TopCorner = TopCorner;
    Outline->RightCorner = RightCorner;
    Outline->LeftCorner = LeftCorner;
    Outline->BottomCorner = BottomCorner;
  }
}

void TChartText::PlaceHandles(const EditContext& ctx) {
  // Inside a group, a text gets the ordinary box handles from the base element.
  if (Parent) {
    TChartElement::PlaceHandles(ctx);
    return;
  }
  if (ctx.host && ctx.view) {
    const QSize hs = ctx.host->HandleSize();
    const struct {
      int Tag;
      ChartPoint C;
    } handles[4] = {{HandleTL, TopCorner},
                    {HandleTR, RightCorner},
                    {HandleBL, LeftCorner},
                    {HandleBR, BottomCorner}};
    for (const auto& h : handles) {
      const int x = ctx.view->ChartToScreenX(int64_t{Left} + h.C.X);
      const int y = ctx.view->ChartToScreenY(int64_t{Top} + h.C.Y);
      const bool right = h.Tag == HandleTR || h.Tag == HandleBR;
      const bool bottom = h.Tag == HandleBL || h.Tag == HandleBR;
      // The same one-pixel offsets as the corner handles of boxes.
      const QPoint topLeft(right ? x + 1 - hs.width() + 1 : x - 1,
                           bottom ? y + 1 - hs.height() + 1 : y - 1);
      if (ctx.host->IsHandleVisible(QRect(topLeft, hs))) {
        ctx.host->ShowHandle(h.Tag, topLeft);
      } else {
        ctx.host->HideHandle(h.Tag);
      }
    }
  }
  Invalidate(ctx);
}

bool TChartText::GetFontInfo(TFontSummary& s) const {
  s.Name = Font.Name;
  // Exactly one of Regular, Bold, Italic and BoldItalic is set to 1, which lets the merge tell a
  // uniform selection from a mixed one.
  s.Size = Font.Size != 0 ? Font.Size : SizeFromHeight(-CharHeightPixels(Font));
  s.Colour = Font.Colour;
  const bool bold = Font.Style & fsBold;
  const bool italic = Font.Style & fsItalic;
  s.Regular = (!bold && !italic) ? 1 : 0;
  s.Bold = (bold && !italic) ? 1 : 0;
  s.Italic = (!bold && italic) ? 1 : 0;
  s.BoldItalic = (bold && italic) ? 1 : 0;
  s.Underline = (Font.Style & fsUnderline) ? 1 : 0;
  s.StrikeOut = (Font.Style & fsStrikeOut) ? 1 : 0;
  s.Charset = Font.Charset;
  s.LineHeight = MeasureFont(ToQFont(Font)).LineHeight();
  return true;
}

void TChartText::MergeFontInfo(TFontSummary& s) const {
  TFontSummary mine;
  GetFontInfo(mine);
  // s is the running summary. Each field that differs from this text's value takes its mixed
  // marker: an empty name, size 0, kMixedColour, 2 for a flag, or -1 for charset and line height.
  if (s.Name != mine.Name) {
    s.Name.clear();
  }
  if (s.Size != mine.Size) {
    s.Size = 0;
  }
  if (s.Colour != mine.Colour) {
    s.Colour = kMixedColour;
  }
  auto merge = [](int& running, int value) {
    if (running != value) {
      running = 2;
    }
  };
  merge(s.Regular, mine.Regular);
  merge(s.Bold, mine.Bold);
  merge(s.Italic, mine.Italic);
  merge(s.BoldItalic, mine.BoldItalic);
  merge(s.Underline, mine.Underline);
  merge(s.StrikeOut, mine.StrikeOut);
  if (s.Charset != mine.Charset) {
    s.Charset = -1;
  }
  if (s.LineHeight != mine.LineHeight) {
    s.LineHeight = -1;
  }
}

bool TChartText::GetWordWrap(bool& flag) const {
  flag = WordWrap != 0;
  return true;
}

bool TChartText::GetRotation(int& angle) const {
  angle = Rotation;
  return true;
}

void TChartText::MergeWordWrap(int& running) const {
  // The running wrap flag uses 0 or 1 for a uniform selection and 2 once texts differ.
  if (running != (WordWrap != 0 ? 1 : 0)) {
    running = 2;
  }
}

bool TChartText::GetAlignment(int& alignment) const {
  alignment = Alignment;
  return true;
}

void TChartText::MergeAlignment(int& running) const {
  if (running != Alignment) {
    running = taMixed;
  }
}

void TChartText::SetFont(const EditContext& ctx, const TFontInfo& font) {
  // Invalidate runs on the old layout and again after CalcLayout, covering the area the text
  // leaves as well as the one it takes.
  Invalidate(ctx);
  Font = font;
  CalcLayout();
  Invalidate(ctx);
}

void TChartText::SetAlignment(const EditContext& ctx, int alignment) {
  Invalidate(ctx);
  Alignment = static_cast<uint8_t>(alignment);
  CalcLayout();
  Invalidate(ctx);
}

void TChartText::SetWordWrap(const EditContext& ctx, bool wrap) {
  Invalidate(ctx);
  WordWrap = wrap ? 1 : 0;
  CalcLayout();
  Invalidate(ctx);
}

void TChartText::SetRotation(const EditContext& ctx, int tenthsOfDegree) {
  Invalidate(ctx);
  Rotation = NormalizeRotation(tenthsOfDegree);
  CalcLayout();
  Invalidate(ctx);
}

void TChartText::SetLineColour(const EditContext& ctx, TColour colour, bool lineOnly) {
  TChartElement::SetLineColour(ctx, colour, lineOnly);
  // Unless only the line colour is asked for, the text colour follows it.
  if (!lineOnly) {
    Font.Colour = colour;
  }
}

void TChartText::MergeFormat(TFormatSummary& s) const {
  // The first text seeds the text colour, and any later text with a different colour turns it to
  // kMixedColour.
  if (!s.HasText) {
    s.HasText = true;
    s.TextColour = Font.Colour;
  } else if (s.TextColour != Font.Colour) {
    s.TextColour = kMixedColour;
  }
}

bool TChartText::WriteToStream(ChartWriter& out) const {
  if (!WriteCommon(out)) {
    return false;
  }
  out.WriteString(Text);
  // The laid-out lines are stored as well as the raw text, as a count followed by each line.
  // ReadFromStream expects this exact order.
  out.WriteInt32(static_cast<int32_t>(Lines.size()));
  for (const QString& line : Lines) {
    out.WriteString(line);
  }
  out.WriteByte(Alignment);
  out.WriteByte(WordWrap);
  out.WriteInt32(TextWidth);
  out.WriteInt16(Rotation);
  out.WriteInt32(TextOffsetX);
  out.WriteInt32(TextOffsetY);
  out.WritePoint(TopCorner);
  out.WritePoint(RightCorner);
  out.WritePoint(LeftCorner);
  out.WritePoint(BottomCorner);
  WriteFont(out, Font);
  out.WriteInt32(Link.DatabaseIndex);
  out.WriteString(Link.TableName);
  out.WriteInt32(Link.RecordId);
  out.WriteString(Link.ImportFormat);
  out.WriteByte(Link.Locked);
  return true;
}

bool TChartText::ReadFromStream(ChartReader& in) {
  if (!TChart2D::ReadFromStream(in)) {
    return false;
  }
  Text = in.ReadString();
  // Each line needs at least its 4-byte length, so a count larger than the remaining bytes fail
  // before any line is read. The loop also stops as soon as the reader fails.
  const int32_t count = in.ReadCount(1 << 24, 4);
  Lines.clear();
  for (int32_t i = 0; i < count && in.Ok(); ++i) {
    Lines.append(in.ReadString());
  }
  Alignment = in.ReadByte();
  WordWrap = in.ReadByte() ? 1 : 0;
  if (in.Version >= 300) {
    TextWidth = in.ReadInt32();
    Rotation = in.ReadInt16();
    TextOffsetX = in.ReadInt32();
    TextOffsetY = in.ReadInt32();
    TopCorner = in.ReadPoint();
    RightCorner = in.ReadPoint();
    LeftCorner = in.ReadPoint();
    BottomCorner = in.ReadPoint();
  } else {
    // Old records have no width, rotation, offset or corners: the rectangle stands for them.
    TextWidth = Width;
    Rotation = 0;
    TextOffsetX = 0;
    TextOffsetY = 0;
    TopCorner = {0, 0};
    RightCorner = {Width, 0};
    LeftCorner = {0, Height};
    BottomCorner = {Width, Height};
  }
  Font = ReadFont(in);
  Link.DatabaseIndex = in.ReadInt32();
  Link.TableName = in.ReadString();
  Link.RecordId = in.ReadInt32();
  Link.ImportFormat = in.ReadString();
  Link.Locked = in.ReadByte();
  // Every read returns zero or empty after a failure, so one check after the last field covers the
  // whole record.
  if (!in.Ok()) {
    return false;
  }
  // Geometry stored in the writing machine's units is scaled to this machine's. For example, a
  // width of 200 read with ScaleX 1.25 becomes 250.
  if (in.Version >= 300 && (in.ScaleX != 1.0 || in.ScaleY != 1.0)) {
    TextWidth = Round32(TextWidth * in.ScaleX);
    TextOffsetX = Round32(TextOffsetX * in.ScaleX);
    TextOffsetY = Round32(TextOffsetY * in.ScaleY);
    for (ChartPoint* c : {&TopCorner, &RightCorner, &LeftCorner, &BottomCorner}) {
      c->X = Round32(c->X * in.ScaleX);
      c->Y = Round32(c->Y * in.ScaleY);
    }
  }
  // After any rescale the layout is recomputed with the new font metrics, for old records too.
  if (in.ScaleX != 1.0 || in.ScaleY != 1.0) {
    CalcLayout();
  }
  return true;
}

bool TChartText::InsidePolygon(ChartPoint p) const {
  const double x = static_cast<double>(p.X) - Left;
  const double y = static_cast<double>(p.Y) - Top;
  const ChartPoint ring[5] = {TopCorner, RightCorner, BottomCorner, LeftCorner, TopCorner};
  for (int i = 0; i < 4; ++i) {
    const double ex = static_cast<double>(ring[i + 1].X) - ring[i].X;
    const double ey = static_cast<double>(ring[i + 1].Y) - ring[i].Y;
    // The corners run clockwise on screen: the inside lies to the right of each edge.
    if (ex * (y - ring[i].Y) - ey * (x - ring[i].X) < 0) {
      return false;
    }
  }
  return true;
}

bool TChartText::HitTest(ChartPoint p, TChartElement** textHit) const {
  if (textHit) {
    *textHit = nullptr;
  }
  // The cheap rectangle test comes first. Only rotated text needs the polygon test, since
  // unrotated the rectangle is the box.
  if (!TChartElement::HitTest(p, nullptr)) {
    return false;
  }
  if (NormalizeRotation(Rotation) != 0 && !InsidePolygon(p)) {
    return false;
  }
  if (textHit) {
    *textHit = const_cast<TChartText*>(this);
  }
  return true;
}

bool TChartText::IntersectsRect(const ChartRect& r, bool exact) const {
  if (!RectsMeet(CullRect(), r)) {
    return false;
  }
  if (!exact) {
    return true;
  }
  const ChartPoint corners[4] = {TopCorner, RightCorner, BottomCorner, LeftCorner};
  QPointF poly[4];
  for (int i = 0; i < 4; ++i) {
    const int64_t x = int64_t{Left} + corners[i].X;
    const int64_t y = int64_t{Top} + corners[i].Y;
    // A text corner inside the rectangle is enough.
    if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) {
      return true;
    }
    poly[i] = QPointF(static_cast<double>(x), static_cast<double>(y));
  }
  const ChartPoint rc[4] = {
      {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  for (const ChartPoint& c : rc) {
    // A rectangle corner inside the text covers a rectangle that lies within the text.
    if (HitTest(c, nullptr)) {
      return true;
    }
  }
  // Otherwise the shapes meet only if an edge of the rectangle crosses an edge of the text box.
  for (int i = 0; i < 4; ++i) {
    const QPointF a1(rc[i].X, rc[i].Y);
    const QPointF a2(rc[(i + 1) % 4].X, rc[(i + 1) % 4].Y);
    for (int j = 0; j < 4; ++j) {
      if (SegmentsCross(a1, a2, poly[j], poly[(j + 1) % 4])) {
        return true;
      }
    }
  }
  return false;
}

bool TChartText::FindText(const QString& text, bool matchCase, ChartRect* hit) {
  // Without matchCase, the text is uppercased before the search.
  const QString haystack = matchCase ? Text : Text.toUpper();
  if (!haystack.contains(text)) {
    return false;
  }
  if (hit) {
    *hit = {Left, Top, GetRight(), GetBottom()};
  }
  return true;
}

bool TChartText::UpdateLinkedText(LinkedTextSource* source) {
  bool changed = false;
  // Text is rebuilt only with a source, a link index of 0 or more, an unlocked link, and the
  // source's consent for that database.
  if (source && Link.DatabaseIndex >= 0 && !Link.Locked &&
      source->ShouldUpdate(Link.DatabaseIndex)) {
    QString fresh;
    if (source->BuildText(Link, fresh) && fresh != Text) {
      Text = fresh;
      changed = true;
    }
  }
  // The layout is recomputed even when the text is unchanged.
  CalcLayout();
  return changed;
}

void TChartText::ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) {
  // The position is scaled about (ox, oy). Left 100 about ox 50 with fx 2 gives 150.
  Left = Round32((Left - ox) * fx + ox);
  Top = Round32((Top - oy) * fy + oy);
  // The character height, truncated, never below one pixel; the size follows it.
  const double h = std::trunc(-static_cast<double>(CharHeightPixels(Font)) * fy);
  Font.Height = ClampToInt32(static_cast<int64_t>(std::min(-1.0, std::max(h, -32767.0))));
  Font.Size = SizeFromHeight(Font.Height);
  // A wrapped text keeps its words on the same lines: its wrap width scales too.
  if (WordWrap) {
    // The wrap width scales with the text, and is never below one.
    TextWidth = std::max(1, Round32(TextWidth * fx));
  }
  SyncOutline();
  // Width and height are not scaled directly. CalcLayout rebuilds them from the new font and wrap
  // width.
  CalcLayout();
  (void)ctx;
}

std::unique_ptr<TChartElement> TChartText::Clone(CopyXRefList* xref) const {
  // Every text field is copied, including the laid-out lines and corners, so the copy draws
  // without a new layout. RecordCopy then records the copy in xref.
  auto copy = std::make_unique<TChartText>(Id);
  CopyCommonTo(*copy);
  copy->Font = Font;
  copy->Text = Text;
  copy->Lines = Lines;
  copy->Alignment = Alignment;
  copy->WordWrap = WordWrap;
  copy->Link = Link;
  copy->TextWidth = TextWidth;
  copy->TextOffsetX = TextOffsetX;
  copy->TextOffsetY = TextOffsetY;
  copy->Rotation = Rotation;
  copy->TopCorner = TopCorner;
  copy->RightCorner = RightCorner;
  copy->LeftCorner = LeftCorner;
  copy->BottomCorner = BottomCorner;
  RecordCopy(xref, *copy);
  return copy;
}

} // namespace sylvoran
