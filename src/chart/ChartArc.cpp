/*
 * Implements the arc element: its bounds, drawing, hit tests, handles, scaling, stream form and
 * copies. The curve is taken from the circle centred in the Box rectangle, and ScreenAngle and
 * Sweep turn the start and end points into a counter-clockwise span. CalcArcBounds and Draw both
 * use that span, so the bounds cover the part that is drawn. UpdateBounds runs CalcArcBounds and
 * then SyncOutline. ScaleAbout and ReadFromStream finish with UpdateBounds, so Left, Top, Width
 * and Height follow every change to the points. ReadFromStream reads the fields in the same order
 * that WriteToStream writes them.
 */
#include "chart/ChartArc.h"

#include "chart/ChartLine.h"
#include "chart/ChartStream.h"
#include "chart/EditorHost.h"
#include "chart/RenderContext.h"
#include "chart/ViewTransform.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace sylvoran {

namespace {

// Half of the shared full-turn constant, used for the quarter-turn extremes and the degree
// conversion.
constexpr double kPi = kTwoPi / 2;

// Left, top, right and bottom of the held bounds; the sums are done in 64 bits and clamped, so
// bounds near the int32 limit do not wrap.
ChartRect FieldRect(const TChartElement& e) {
  return {e.Left, e.Top, ClampToInt32(int64_t{e.Left} + e.Width),
          ClampToInt32(int64_t{e.Top} + e.Height)};
}

// Direction of a point from a centre in radians, counter-clockwise on screen from +x.
double ScreenAngle(double x, double y, double cx, double cy) {
  // The y difference is negated because screen y grows downward, so a point straight above the
  // centre gives pi/2; atan2's negative results are moved into [0, 2pi).
  double a = std::atan2(-(y - cy), x - cx);
  if (a < 0) {
    a += kTwoPi;
  }
  return a;
}

// The counter-clockwise sweep from a to b in (0, 2pi]; equal directions are a full circle,
// as the platform's arc draws them.
double Sweep(double a, double b) {
  // Example: from a = 3pi/2 to b = pi/2 the difference -pi becomes pi; with a == b the difference
  // 0 becomes 2pi.
  double s = b - a;
  while (s <= 0) {
    s += kTwoPi;
  }
  while (s > kTwoPi) {
    s -= kTwoPi;
  }
  return s;
}

} // namespace

TChartArc::TChartArc(int32_t id, int32_t* nextElementId) : TChartElement(ekArc, id, nextElementId) {
  Pen.Style = lsSolid;
}

// The chord's midpoint is the answer for a straight arc and the starting point otherwise; it is
// averaged in 64 bits so that large coordinates do not overflow.
ChartPoint TChartArc::MiddlePoint() const {
  const ChartPoint m{ClampToInt32((int64_t{StartX} + EndX) / 2),
                     ClampToInt32((int64_t{StartY} + EndY) / 2)};
  if (Straight) {
    return m;
  }
  // The radius is half the box width, and the same radius places both the centre's x and its y.
  const double r = std::abs(static_cast<double>(BoxRight) - BoxLeft) / 2;
  const double cx = static_cast<double>(Round32(BoxLeft + r));
  const double cy = static_cast<double>(Round32(BoxTop + r));
  // A vertical chord takes the circle's right extreme when the end lies above the start and its
  // left extreme otherwise, keeping the chord midpoint's y.
  if (StartX == EndX) {
    return {Round32(EndY < StartY ? cx + r : cx - r), m.Y};
  }
  // theta is the chord's direction turned a quarter turn. The midpoint is pushed along it by r -
  // d, the gap from the chord to the circle: with r = 10 and the chord midpoint 6 from the centre,
  // it moves 4.
  const double theta = AngleOf({StartX, StartY}, {EndX, EndY}, true, true, true) - kPi / 2;
  const double d = std::hypot(cx - m.X, cy - m.Y);
  return {Round32(m.X + (r - d) * std::cos(theta)), Round32(m.Y + (r - d) * std::sin(theta))};
}

int TChartArc::Quadrant(int32_t x, int32_t y) const {
  // The box centre is worked out in 64 bits before clamping.
  const ChartPoint c{ClampToInt32(int64_t{BoxLeft} + (int64_t{BoxRight} - BoxLeft) / 2),
                     ClampToInt32(int64_t{BoxTop} + (int64_t{BoxBottom} - BoxTop) / 2)};
  // Clockwise from straight up.
  const double a = AngleOf({x, y}, c, true, false, true);
  // The boundaries are half-open, so a point exactly a quarter turn round (straight right) gives
  // 2, not 1.
  if (a < kTwoPi / 4) {
    return 1;
  }
  if (a < kTwoPi / 2) {
    return 2;
  }
  if (a < 3 * kTwoPi / 4) {
    return 4;
  }
  return 8;
}

void TChartArc::CalcArcBounds(float zoom) {
  // A zero or negative zoom is taken as 1; the stored zoom later scales the hit tolerance in
  // HitTest.
  BoundsZoom = zoom > 0 ? zoom : 1.0f;
  const double z = BoundsZoom;
  // The start comes from the rectangle spanned by the two end points; a bent arc can only grow it.
  int64_t left = std::min(StartX, EndX);
  int64_t right = std::max(StartX, EndX);
  int64_t top = std::min(StartY, EndY);
  int64_t bottom = std::max(StartY, EndY);
  if (!Straight) {
    // Walk the arc counter-clockwise from the start's direction to the end's and take in
    // every extreme of the circle it passes, so that an arc running the long way round is
    // covered too.
    const double cx = BoxLeft + (static_cast<double>(BoxRight) - BoxLeft) / 2;
    const double cy = BoxTop + (static_cast<double>(BoxBottom) - BoxTop) / 2;
    const double a0 = ScreenAngle(StartX, StartY, cx, cy);
    const double a1 = ScreenAngle(EndX, EndY, cx, cy);
    const double sweep = Sweep(a0, a1);
    {
      const int64_t boxL = std::min(BoxLeft, BoxRight);
      const int64_t boxR = std::max(BoxLeft, BoxRight);
      const int64_t boxT = std::min(BoxTop, BoxBottom);
      const int64_t boxB = std::max(BoxTop, BoxBottom);
      for (int k = 0; k < 4; ++k) {
        const double extreme = k * kPi / 2; // right, top, left, bottom
        const double along = Sweep(a0, extreme);
        // along reaches 2pi only when the extreme lies exactly at the start direction, and sweep
        // reaches 2pi only for a full circle; together they let a full circle take in that extreme
        // too. Example: start at the top (pi/2), end at the right (0) gives sweep 3pi/2; left
        // (along pi/2) and bottom (along pi) are passed and grow to the box, while right (along
        // 3pi/2) is not.
        if (along < sweep || (along >= kTwoPi && sweep >= kTwoPi)) {
          switch (k) {
          case 0:
            right = std::max(right, boxR);
            break;
          case 1:
            top = std::min(top, boxT);
            break;
          case 2:
            left = std::min(left, boxL);
            break;
          default:
            bottom = std::max(bottom, boxB);
            break;
          }
        }
      }
    }
  }
  // The margin is half the pen width plus 3 pixels at the bounds zoom. Example: chord x 100..200,
  // pen 4, zoom 1 gives left 100 - 2 - 3 = 95 and width 200 - 95 + 2 + 3 = 110, so the right edge
  // is 205.
  const int64_t a = Pen.Width / 2;
  left -= a + RoundHalfAway(3 * z);
  top -= a + RoundHalfAway(3 * z);
  // The pen reaches as far out on the right and bottom as on the left and top.
  int64_t width = right - left + a + RoundHalfAway(3 * z);
  int64_t height = bottom - top + a + RoundHalfAway(3 * z);
  // Each side is at least 6 pixels at this zoom. Example: at zoom 2 a width of 10 is 5 pixels, so
  // it becomes 12.
  if (width / z < 6) {
    width = RoundHalfAway(6 * z);
  }
  if (height / z < 6) {
    height = RoundHalfAway(6 * z);
  }
  Left = ClampToInt32(left);
  Top = ClampToInt32(top);
  Width = ClampToInt32(width);
  Height = ClampToInt32(height);
}

void TChartArc::UpdateBounds(const EditContext& ctx) {
  // Without a view the zoom is 1 (see EditContext::Zoom), which is what ReadFromStream relies on.
  CalcArcBounds(ctx.Zoom());
  SyncOutline();
}

void TChartArc::SyncOutline() {
  // The base copies the held bounds first; for an arc the outline's rectangle is then replaced by
  // the chord, with the end point as origin and start minus end as the extent (it can be
  // negative), plus the box and the straight flag.
  TChartElement::SyncOutline();
  if (Outline) {
    Outline->Left = EndX;
    Outline->Top = EndY;
    Outline->Width = ClampToInt32(int64_t{StartX} - EndX);
    Outline->Height = ClampToInt32(int64_t{StartY} - EndY);
    Outline->Box = {BoxLeft, BoxTop, BoxRight, BoxBottom};
    Outline->Straight = Straight;
  }
}

void TChartArc::Select(const EditContext& ctx, bool, bool withJoinedLines) {
  // asAttached is always passed on as false. The base syncs only when it creates the outline, so
  // syncing here also refreshes an outline that already existed.
  TChartElement::Select(ctx, false, withJoinedLines);
  SyncOutline();
}

void TChartArc::Draw(const RenderContext& rc) const {
  // Nothing is drawn when the element is hidden or there is no output canvas.
  if (!Visible || !rc.OutputCanvas) {
    return;
  }
  QPainter& p = *rc.OutputCanvas;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // No brush, so the arc's area is never filled.
  p.setBrush(Qt::NoBrush);
  p.setPen(ApplyPen(Pen, rc.OutputScaleX));
  const QPointF s(rc.DeviceX(StartX), rc.DeviceY(StartY));
  const QPointF e(rc.DeviceX(EndX), rc.DeviceY(EndY));
  if (Straight) {
    p.drawLine(s, e);
  } else {
    const double l = rc.DeviceX(BoxLeft);
    const double t = rc.DeviceY(BoxTop);
    const double r = rc.DeviceX(BoxRight);
    const double b = rc.DeviceY(BoxBottom);
    // The device box is rebuilt from min and max, so a box whose corners are stored reversed still
    // gives a positive rectangle for drawArc.
    const QRectF box(QPointF(std::min(l, r), std::min(t, b)),
                     QPointF(std::max(l, r), std::max(t, b)));
    const QPointF c = box.center();
    // The angles are taken in device space about the device box's centre, so they agree with the
    // y-down screen that ScreenAngle assumes.
    const double a0 = ScreenAngle(s.x(), s.y(), c.x(), c.y());
    const double a1 = ScreenAngle(e.x(), e.y(), c.x(), c.y());
    const double sweep = Sweep(a0, a1);
    // Qt's arc angles are sixteenths of a degree, counter-clockwise from three o'clock.
    p.drawArc(box, static_cast<int>(std::lround(a0 * 180 / kPi * 16)),
              static_cast<int>(std::lround(sweep * 180 / kPi * 16)));
  }
  p.restore();
  // Selection marks are drawn only on screen, only while selected, and only with more than one
  // element selected: a square of 2*hs+1 pixels at the start, the end and the middle point.
  if (rc.OnScreen && Outline && rc.SelectedCount > 1) {
    const int hs = rc.HandleSize / 2;
    // Grey is used on a silver fill so that the marks stay visible; otherwise they are silver,
    // filled for top-level elements and hollow inside a parent.
    const bool silverFill = Fill.Style != fpClear && (Fill.Colour & 0xFFFFFF) == kSilver;
    const QColor colour = ToQColor(silverFill ? kGrey : kSilver);
    const ChartPoint mid = MiddlePoint();
    const ChartPoint marks[3] = {{StartX, StartY}, {EndX, EndY}, mid};
    p.save();
    p.setPen(QPen(colour, 0));
    p.setBrush(Parent ? QBrush(Qt::NoBrush) : QBrush(colour));
    for (const ChartPoint& m : marks) {
      const int x = rc.DeviceX(m.X);
      const int y = rc.DeviceY(m.Y);
      p.drawRect(QRect(QPoint(x - hs, y - hs), QPoint(x + hs, y + hs)));
    }
    p.restore();
  }
}

void TChartArc::PlaceHandles(const EditContext& ctx) {
  // The base hides every handle of a child element; only a top-level arc gets its three handles.
  TChartElement::PlaceHandles(ctx);
  if (!Parent && ctx.host && ctx.view) {
    const QSize hs = ctx.host->HandleSize();
    const ChartPoint mid = MiddlePoint();
    const struct {
      int Tag;
      ChartPoint P;
    } handles[3] = {{HandleLnE, {StartX, StartY}}, {HandleLnS, {EndX, EndY}}, {HandleTL, mid}};
    for (const auto& h : handles) {
      // Each handle is centred on its point by subtracting half the handle size.
      const QPoint topLeft(ctx.view->ChartToScreenX(h.P.X) - hs.width() / 2,
                           ctx.view->ChartToScreenY(h.P.Y) - hs.height() / 2);
      if (h.Tag != HandleTL) {
        ctx.host->SetHandleRound(h.Tag, false);
      }
      // A handle outside the visible area is hidden rather than left at an old place.
      if (ctx.host->IsHandleVisible(QRect(topLeft, hs))) {
        ctx.host->ShowHandle(h.Tag, topLeft);
      } else {
        ctx.host->HideHandle(h.Tag);
      }
    }
  }
  // The area is repainted even when no handles were placed.
  Invalidate(ctx);
}

void TChartArc::MergeFormat(TFormatSummary& summary) const {
  // Only the pen is reported, because an arc has no fill.
  MergeLineFormat(Pen, summary);
}

ChartRect TChartArc::CullRect() const {
  return FieldRect(*this);
}

bool TChartArc::IntersectsRect(const ChartRect& r, bool exact) const {
  if (!RectsMeet(CullRect(), r)) {
    return false;
  }
  if (!exact) {
    return true;
  }
  // The exact test uses the full circle centred in the box, with the radius taken from the box
  // width.
  const double rad = (static_cast<double>(BoxRight) - BoxLeft) / 2;
  const double cx = BoxLeft + rad;
  const double cy = BoxTop + rad;
  auto inside = [&](double x, double y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad;
  };
  // When the two ends of a diagonal fall on different sides of the circle, its edge crosses the
  // rectangle.
  if (inside(r.Left, r.Top) != inside(r.Right, r.Bottom) ||
      inside(r.Left, r.Bottom) != inside(r.Right, r.Top)) {
    return true;
  }
  auto inRect = [&](int32_t x, int32_t y) {
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
  };
  // Otherwise the result is true only if an end point lies in the rectangle (edges included).
  return inRect(StartX, StartY) || inRect(EndX, EndY);
}

bool TChartArc::HitTest(ChartPoint p, TChartElement** textHit) const {
  if (textHit) {
    *textHit = nullptr;
  }
  const ChartRect b = FieldRect(*this);
  // The bounds test is half-open: the right and bottom edges are excluded.
  if (!(p.X >= b.Left && p.X < b.Right && p.Y >= b.Top && p.Y < b.Bottom)) {
    return false;
  }
  // kLineHitPixels is converted to chart units at the zoom of the last bounds.
  const double tolerance = kLineHitPixels * static_cast<double>(BoundsZoom);
  if (Straight) {
    return DistanceToLine(p, {StartX, StartY}, {EndX, EndY}) < tolerance;
  }
  const double r = (static_cast<double>(BoxRight) - BoxLeft) / 2;
  const double cx = BoxLeft + r;
  const double cy = BoxTop + r;
  // The hit distance is the gap to the circle: with r = 50, a point 52 from the centre is 2 away.
  return std::abs(std::hypot(p.X - cx, p.Y - cy) - r) < tolerance;
}

void TChartArc::ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) {
  // Each coordinate moves about the origin: ox = 0, fx = 2 takes x = 30 to 60.
  auto sx = [&](int32_t x) { return Round32(ox + fx * (x - ox)); };
  auto sy = [&](int32_t y) { return Round32(oy + fy * (y - oy)); };
  StartX = sx(StartX);
  StartY = sy(StartY);
  EndX = sx(EndX);
  EndY = sy(EndY);
  // The box is scaled only for a bent arc.
  if (!Straight) {
    BoxLeft = sx(BoxLeft);
    BoxTop = sy(BoxTop);
    BoxRight = sx(BoxRight);
    BoxBottom = sy(BoxBottom);
  }
  // The pen width follows the x factor alone, without the base's floor of 1.
  Pen.Width = Round32(Pen.Width * fx);
  // Rebuilds the bounds and the outline from the moved points.
  UpdateBounds(ctx);
}

bool TChartArc::WriteToStream(ChartWriter& out) const {
  if (!WriteCommon(out)) {
    return false;
  }
  // After the common header come eight int32 values, in the order start, end and box, then the
  // straight flag as one byte; ReadFromStream relies on this order.
  out.WriteInt32(StartX);
  out.WriteInt32(StartY);
  out.WriteInt32(EndX);
  out.WriteInt32(EndY);
  out.WriteInt32(BoxLeft);
  out.WriteInt32(BoxTop);
  out.WriteInt32(BoxRight);
  out.WriteInt32(BoxBottom);
  out.WriteByte(Straight);
  return true;
}

bool TChartArc::ReadFromStream(ChartReader& in) {
  if (!ReadCommon(in)) {
    return false;
  }
  StartX = in.ReadInt32();
  StartY = in.ReadInt32();
  EndX = in.ReadInt32();
  EndY = in.ReadInt32();
  BoxLeft = in.ReadInt32();
  BoxTop = in.ReadInt32();
  BoxRight = in.ReadInt32();
  BoxBottom = in.ReadInt32();
  // Any non-zero byte is stored as 1.
  Straight = in.ReadByte() ? 1 : 0;
  // A reader with a scale stretches the x coordinates by ScaleX and the y coordinates by ScaleY.
  if (in.ScaleX != 1.0 || in.ScaleY != 1.0) {
    StartX = Round32(StartX * in.ScaleX);
    EndX = Round32(EndX * in.ScaleX);
    BoxLeft = Round32(BoxLeft * in.ScaleX);
    BoxRight = Round32(BoxRight * in.ScaleX);
    StartY = Round32(StartY * in.ScaleY);
    EndY = Round32(EndY * in.ScaleY);
    BoxTop = Round32(BoxTop * in.ScaleY);
    BoxBottom = Round32(BoxBottom * in.ScaleY);
  }
  // An empty context gives zoom 1 and no repaint; the result is the reader's overall status.
  UpdateBounds(EditContext{});
  return in.Ok();
}

std::unique_ptr<TChartElement> TChartArc::Clone(CopyXRefList* xref) const {
  // The copy keeps the same Id, because a non-zero id passed to the constructor is used as it is.
  auto copy = std::make_unique<TChartArc>(Id);
  CopyCommonTo(*copy);
  copy->StartX = StartX;
  copy->StartY = StartY;
  copy->EndX = EndX;
  copy->EndY = EndY;
  copy->BoxLeft = BoxLeft;
  copy->BoxTop = BoxTop;
  copy->BoxRight = BoxRight;
  copy->BoxBottom = BoxBottom;
  copy->Straight = Straight;
  // BoundsZoom is copied so that the copy's hit tolerance matches before its next bounds update.
  copy->BoundsZoom = BoundsZoom;
  RecordCopy(xref, *copy);
  return copy;
}

QPoint TChartArc::GetHandleHotSpot(int tag) const {
  if (tag == HandleTL || tag == HandleLnS || tag == HandleLnE) {
    // The centre of a 7-pixel handle (7 / 2 is 3 in integers), matching the centring done in
    // PlaceHandles.
    return {7 / 2, 7 / 2};
  }
  return {0, 0};
}

} // namespace sylvoran
