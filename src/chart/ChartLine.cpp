/*
 * Geometry, drawing, hit testing and storage for straight lines between two chart points. TChart1D
 * covers what every two-ended element shares: its padded bounds, the outline and selection
 * bookkeeping, the end marks and handles, and the culling and hit tests. TChartLine adds the
 * styled stroke, joins to other elements at either end, the stream record and scaling. Any change
 * to the end points must be followed by UpdateBounds, which recomputes the padded rectangle
 * through CalcLineBounds and then copies the ends into the outline. Drawing converts the ends to
 * wide device coordinates and clips them to the output's clip rectangle before stroking.
 */
#include "chart/ChartLine.h"

#include "chart/ChartStream.h"
#include "chart/EditorHost.h"
#include "chart/RenderContext.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace sylvoran {

namespace {

// Device coordinate of a chart coordinate, kept wide so that far-off points keep their
// direction until they are clipped.
int64_t DeviceWide(int64_t c, int32_t origin, double scale, int offset) {
  // The 64-bit result avoids int overflow for points far off the output, so that ClipSegment still
  // sees the true direction of the line.
  return RoundHalfAway(static_cast<double>(c - origin) / scale) + offset;
}

// The rectangle held in the fields (for lines: padded by pen and handle margin).
ChartRect FieldRect(const TChartElement& e) {
  // Right and bottom are clamped into int32, so a rectangle near the coordinate limit does not
  // wrap round.
  return {e.Left, e.Top, ClampToInt32(int64_t{e.Left} + e.Width),
          ClampToInt32(int64_t{e.Top} + e.Height)};
}

bool InFieldRect(const TChartElement& e, ChartPoint p) {
  const ChartRect r = FieldRect(e);
  // The rectangle is half-open: points on the right or bottom edge are outside.
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

} // namespace

// Distance of a point from the infinite line through two points.
double DistanceToLine(ChartPoint p, ChartPoint a, ChartPoint b) {
  if (a.X == b.X) {
    // Vertical and horizontal lines are handled directly. A zero-length line (a == b) takes the
    // vertical branch and gives the horizontal distance.
    return std::abs(static_cast<double>(p.X) - a.X);
  }
  if (a.Y == b.Y) {
    return std::abs(static_cast<double>(p.Y) - a.Y);
  }
  const double dx = static_cast<double>(b.X) - a.X;
  const double dy = static_cast<double>(b.Y) - a.Y;
  // The cross product divided by the segment length is the perpendicular distance. For example, a
  // = (0,0), b = (4,3), p = (0,5) gives cross = 20, length 5, distance 4.
  const double cross =
      dx * (static_cast<double>(p.Y) - a.Y) - dy * (static_cast<double>(p.X) - a.X);
  return std::abs(cross) / std::hypot(dx, dy);
}

std::optional<ClippedSegment> ClipSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                          const QRect& clip) {
  // Window-style rectangle: the far edges are the left edge plus the width; all inclusive.
  const int64_t left = clip.left();
  const int64_t top = clip.top();
  // Right and bottom are one past QRect's right() and bottom(), because they are left + width and
  // top + height.
  const int64_t right = left + clip.width();
  const int64_t bottom = top + clip.height();
  // Cohen–Sutherland outcodes: bit 1 is left, 2 is right, 8 is above the top and 4 is below the
  // bottom.
  auto code = [&](int64_t x, int64_t y) {
    int c = 0;
    if (x < left) {
      c |= 1;
    } else if (x > right) {
      c |= 2;
    }
    if (y < top) {
      c |= 8;
    } else if (y > bottom) {
      c |= 4;
    }
    return c;
  };
  int c1 = code(x1, y1);
  int c2 = code(x2, y2);
  // Every move puts one coordinate on an edge, so a few rounds always settle it.
  for (int round = 0; round < 8 && (c1 | c2) != 0; ++round) {
    // Both ends lie beyond the same edge, so the segment misses the rectangle.
    if (c1 & c2) {
      return std::nullopt;
    }
    const bool first = c1 != 0;
    const int c = first ? c1 : c2;
    int64_t x = 0;
    int64_t y = 0;
    if (c & 3) {
      const int64_t edge = (c & 1) ? left : right;
      x = edge;
      // Each round moves one outside end onto the edge it crosses. For example, with left = 0,
      // (-50,0)-(50,100) moves the first end to (0,50).
      y = y1 + RoundHalfAway(static_cast<double>(edge - x1) / static_cast<double>(x2 - x1) *
                             static_cast<double>(y2 - y1));
    } else {
      const int64_t edge = (c & 8) ? top : bottom;
      y = edge;
      x = x1 + RoundHalfAway(static_cast<double>(x2 - x1) * static_cast<double>(edge - y1) /
                             static_cast<double>(y2 - y1));
    }
    if (first) {
      x1 = x;
      y1 = y;
      c1 = code(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      c2 = code(x2, y2);
    }
  }
  // If ends are still outside after eight rounds, the segment is treated as not visible.
  if ((c1 | c2) != 0) {
    return std::nullopt;
  }
  return ClippedSegment{x1, y1, x2, y2};
}

void MergeLineFormat(const TLineStyle& pen, TFormatSummary& s) {
  // The first line merged sets the summary. Later lines only mark the pen as mixed, or the colour
  // as kMixedColour, where they differ.
  if (!s.HasLines) {
    s.HasLines = true;
    s.LineStyle = pen.Style;
    s.LineWidth = pen.Width;
    s.LineColour = pen.Colour;
    s.LinePenMixed = false;
    return;
  }
  if (s.LineStyle != pen.Style || s.LineWidth != pen.Width) {
    s.LinePenMixed = true;
  }
  if (s.LineColour != pen.Colour) {
    s.LineColour = kMixedColour;
  }
}

// TChart1D

void TChart1D::SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  StartX = x1;
  StartY = y1;
  EndX = x2;
  EndY = y2;
  // A default edit context is used, so the bounds take its zoom and handle width.
  UpdateBounds(EditContext{});
}

void TChart1D::CalcLineBounds(float zoom, int handleWidth) {
  // A zoom of zero or below counts as 1, so the divisions by z further down never divide by zero.
  BoundsZoom = zoom > 0 ? zoom : 1.0f;
  const double z = BoundsZoom;
  const int64_t a = Pen.Width / 2;
  const int h = handleWidth / 2;
  // The span is widened by half the pen width on each side, in 64 bits so that extreme coordinates
  // do not overflow before the final clamp.
  int64_t left = int64_t{std::min(StartX, EndX)} - a;
  int64_t top = int64_t{std::min(StartY, EndY)} - a;
  int64_t width = int64_t{std::max(StartX, EndX)} + a - left;
  int64_t height = int64_t{std::max(StartY, EndY)} + a - top;
  // The handle margin is half the handle width in screen pixels, turned into chart units by the
  // zoom. For example, handle 7, zoom 2 gives margin 6 and margin2 12.
  const int64_t margin = RoundHalfAway(h * z);
  const int64_t margin2 = RoundHalfAway(2.0 * h * z);
  left -= margin;
  top -= margin;
  width += margin2;
  height += margin2;
  // A span that comes out narrower than the handle area in screen pixels is set to exactly
  // margin2.
  if (width / z < 2 * h) {
    width = margin2;
  }
  if (height / z < 2 * h) {
    height = margin2;
  }
  Left = ClampToInt32(left);
  Top = ClampToInt32(top);
  Width = ClampToInt32(width);
  Height = ClampToInt32(height);
}

void TChart1D::UpdateBounds(const EditContext& ctx) {
  CalcLineBounds(ctx.Zoom(), ctx.HandleWidth());
  SyncOutline();
}

void TChart1D::SyncOutline() {
  TChartElement::SyncOutline();
  if (Outline) {
    Outline->Left = StartX;
    Outline->Top = StartY;
    // The outline holds the signed vector from start to end, not a normalised rectangle, so it
    // keeps the line's direction.
    Outline->Width = ClampToInt32(int64_t{EndX} - StartX);
    Outline->Height = ClampToInt32(int64_t{EndY} - StartY);
  }
}

void TChart1D::Select(const EditContext& ctx, bool asAttached, bool withJoinedLines) {
  const bool had = Outline != nullptr;
  TChartElement::Select(ctx, asAttached, withJoinedLines);
  if (!Outline) {
    return;
  }
  // The attached flag is set only on a fresh selection or when already attached. A line selected
  // plainly therefore stays plain when it is selected again as attached.
  if (!had || Outline->Attached) {
    Outline->Attached = asAttached ? 1 : 0;
  }
  if (ctx.selection) {
    Selection& sel = *ctx.selection;
    if (Outline->Attached) {
      // The outline moves between the plain and attached lists. Only top-level lines change
      // SelectedOtherCount, and only when a move actually happened.
      if (Selection::Remove(sel.SelectedOutlines, Outline.get())) {
        sel.AttachedOutlines.push_back(Outline.get());
        if (!Parent) {
          --sel.SelectedOtherCount;
        }
      }
    } else if (Selection::Remove(sel.AttachedOutlines, Outline.get())) {
      sel.SelectedOutlines.push_back(Outline.get());
      if (!Parent) {
        ++sel.SelectedOtherCount;
      }
    }
  }
  Outline->LineStartX = StartX;
  Outline->LineStartY = StartY;
  Outline->LineEndX = EndX;
  Outline->LineEndY = EndY;
  SyncOutline();
}

void TChart1D::DrawLineMarks(const RenderContext& rc) const {
  if (!rc.OnScreen || !Outline || !rc.OutputCanvas) {
    return;
  }
  const bool attached = Outline->Attached != 0;
  // A plainly selected line shows these marks only when more than one element is selected.
  if (!attached && rc.SelectedCount <= 1) {
    return;
  }
  QPainter& p = *rc.OutputCanvas;
  const int s = rc.HandleSize / 2;
  // Marks on a silver fill are drawn grey so that they stay visible.
  const bool silverFill = Fill.Style != fpClear && (Fill.Colour & 0xFFFFFF) == kSilver;
  const QColor colour = ToQColor(silverFill ? kGrey : kSilver);
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(QPen(colour, 0));
  // Members of a group get hollow marks, while top-level lines get filled ones.
  p.setBrush(Parent ? QBrush(Qt::NoBrush) : QBrush(colour));
  const struct {
    int32_t X, Y;
    bool Joined;
  } ends[2] = {{StartX, StartY, StartElement != nullptr}, {EndX, EndY, EndElement != nullptr}};
  for (const auto& e : ends) {
    const int x = rc.DeviceX(e.X);
    const int y = rc.DeviceY(e.Y);
    const QRect square(QPoint(x - s, y - s), QPoint(x + s, y + s));
    // On an attached line, an end joined to an element is drawn as a circle, and other ends as
    // squares.
    if (attached && e.Joined) {
      p.drawEllipse(square);
    } else {
      p.drawRect(square);
    }
  }
  p.restore();
}

void TChart1D::Draw(const RenderContext& rc) const {
  DrawLineMarks(rc);
}

void TChart1D::PlaceHandles(const EditContext& ctx) {
  TChartElement::PlaceHandles(ctx);
  // End handles are placed only for top-level lines with a host and a view. Each handle is rounded
  // when its end is joined and hidden when it would not be visible.
  if (!Parent && ctx.host && ctx.view) {
    const QSize hs = ctx.host->HandleSize();
    const struct {
      int Tag;
      int32_t X, Y;
      bool Joined;
    } ends[2] = {{HandleLnS, StartX, StartY, StartElement != nullptr},
                 {HandleLnE, EndX, EndY, EndElement != nullptr}};
    for (const auto& e : ends) {
      const QPoint topLeft(ctx.view->ChartToScreenX(e.X) - hs.width() / 2,
                           ctx.view->ChartToScreenY(e.Y) - hs.height() / 2);
      ctx.host->SetHandleRound(e.Tag, e.Joined);
      if (ctx.host->IsHandleVisible(QRect(topLeft, hs))) {
        ctx.host->ShowHandle(e.Tag, topLeft);
      } else {
        ctx.host->HideHandle(e.Tag);
      }
    }
  }
  Invalidate(ctx);
}

void TChart1D::SetLineStyle(const EditContext& ctx, uint8_t style, int32_t width) {
  TChartElement::SetLineStyle(ctx, style, width);
  // The pen width is part of the padded bounds, so they are recomputed after the style changes.
  UpdateBounds(ctx);
}

ChartRect TChart1D::CullRect() const {
  return FieldRect(*this);
}

bool TChart1D::IntersectsRect(const ChartRect& r, bool exact) const {
  if (!RectsMeet(CullRect(), r)) {
    return false;
  }
  if (!exact) {
    return true;
  }
  // Which side of the line a corner lies on.
  auto side = [&](int64_t x, int64_t y) {
    if (StartX == EndX) {
      // A vertical line's side depends only on x; this also avoids dividing by zero.
      return x > StartX;
    }
    const double lineY = StartY + static_cast<double>(x - StartX) *
                                      (static_cast<double>(EndY) - StartY) /
                                      (static_cast<double>(EndX) - StartX);
    return static_cast<double>(y) <= lineY;
  };
  if (side(r.Left, r.Top) != side(r.Right, r.Bottom)) {
    return true;
  }
  return side(r.Left, r.Bottom) != side(r.Right, r.Top);
}

bool TChart1D::HitTest(ChartPoint p, TChartElement** textHit) const {
  if (textHit) {
    *textHit = nullptr;
  }
  if (!InFieldRect(*this, p)) {
    return false;
  }
  // The tolerance of kLineHitPixels screen pixels is turned into chart units with the zoom that
  // the bounds were last computed at.
  return DistanceToLine(p, {StartX, StartY}, {EndX, EndY}) < kLineHitPixels * BoundsZoom;
}

QPoint TChart1D::GetHandleHotSpot(int tag) const {
  if (tag == HandleLnS || tag == HandleLnE) {
    return {7 / 2, 7 / 2};
  }
  return {0, 0};
}

void TChartLine::UntieJoins() {
  if (StartElement) {
    // Each joined element is told to drop this line, with true for the start end and false for the
    // end end, before the pointer is cleared.
    StartElement->RemoveJoin(this, true);
    StartElement = nullptr;
  }
  if (EndElement) {
    EndElement->RemoveJoin(this, false);
    EndElement = nullptr;
  }
  TChartElement::UntieJoins();
}

// TChartLine

TChartLine::TChartLine(int32_t id, int32_t* nextElementId) : TChart1D(ekLine, id, nextElementId) {
  // New lines start with a solid pen.
  Pen.Style = lsSolid;
}

void TChartLine::Draw(const RenderContext& rc) const {
  if (!Visible || !rc.OutputCanvas) {
    return;
  }
  const int64_t x1 = DeviceWide(StartX, rc.OutputOrigin.X, rc.OutputScaleX, rc.OutputOffset.x());
  const int64_t y1 = DeviceWide(StartY, rc.OutputOrigin.Y, rc.OutputScaleY, rc.OutputOffset.y());
  const int64_t x2 = DeviceWide(EndX, rc.OutputOrigin.X, rc.OutputScaleX, rc.OutputOffset.x());
  const int64_t y2 = DeviceWide(EndY, rc.OutputOrigin.Y, rc.OutputScaleY, rc.OutputOffset.y());
  std::optional<ClippedSegment> seg = ClippedSegment{x1, y1, x2, y2};
  // An invalid clip rectangle means no clipping, and the wide coordinates are drawn as they are.
  if (rc.ClipRect.isValid()) {
    seg = ClipSegment(x1, y1, x2, y2, rc.ClipRect);
  }
  if (seg) {
    DrawStyledLine(*rc.OutputCanvas, static_cast<double>(seg->X1), static_cast<double>(seg->Y1),
                   static_cast<double>(seg->X2), static_cast<double>(seg->Y2), Pen, rc.OutputScaleX,
                   rc.ThickLines);
  }
  DrawLineMarks(rc);
}

void TChartLine::MergeFormat(TFormatSummary& summary) const {
  MergeLineFormat(Pen, summary);
}

bool TChartLine::WriteToStream(ChartWriter& out) const {
  if (!WriteCommon(out)) {
    return false;
  }
  out.WriteInt32(StartX);
  out.WriteInt32(StartY);
  out.WriteInt32(EndX);
  out.WriteInt32(EndY);
  // On the clipboard only ends joined to elements that are copied too keep their ids.
  auto endId = [&](const TChartElement* e, int32_t storedId) -> int32_t {
    if (!e) {
      return storedId > 0 ? storedId : 0;
    }
    if (out.SelectedJoinsOnly && !e->Outline) {
      return 0;
    }
    return e->Id;
  };
  out.WriteInt32(endId(StartElement, StartElementId));
  out.WriteInt32(endId(EndElement, EndElementId));
  return true;
}

bool TChartLine::ReadFromStream(ChartReader& in) {
  if (!ReadCommon(in)) {
    return false;
  }
  StartX = in.ReadInt32();
  StartY = in.ReadInt32();
  EndX = in.ReadInt32();
  EndY = in.ReadInt32();
  StartElementId = 0;
  EndElementId = 0;
  // End ids exist only in records from version 400 on; older records leave both ends free.
  if (in.Version >= 400) {
    StartElementId = in.ReadInt32();
    EndElementId = in.ReadInt32();
  }
  // The reader's scale is applied to the end points only, and the padded bounds are rebuilt
  // afterwards.
  if (in.ScaleX != 1.0 || in.ScaleY != 1.0) {
    StartX = Round32(StartX * in.ScaleX);
    EndX = Round32(EndX * in.ScaleX);
    StartY = Round32(StartY * in.ScaleY);
    EndY = Round32(EndY * in.ScaleY);
  }
  UpdateBounds(EditContext{});
  return in.Ok();
}

void TChartLine::ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) {
  StartX = Round32(ox + fx * (StartX - ox));
  StartY = Round32(oy + fy * (StartY - oy));
  EndX = Round32(ox + fx * (EndX - ox));
  EndY = Round32(oy + fy * (EndY - oy));
  // The pen width follows the horizontal factor only.
  Pen.Width = Round32(Pen.Width * fx);
  UpdateBounds(ctx);
}

int32_t TChartLine::GetLeft() const {
  return std::min(StartX, EndX);
}
int32_t TChartLine::GetTop() const {
  return std::min(StartY, EndY);
}
int32_t TChartLine::GetRight() const {
  return std::max(StartX, EndX);
}
int32_t TChartLine::GetBottom() const {
  return std::max(StartY, EndY);
}

std::unique_ptr<TChartElement> TChartLine::Clone(CopyXRefList* xref) const {
  auto copy = std::make_unique<TChartLine>(Id);
  CopyCommonTo(*copy);
  copy->StartX = StartX;
  copy->StartY = StartY;
  copy->EndX = EndX;
  copy->EndY = EndY;
  // BoundsZoom is copied so that hit testing on the copy uses the same tolerance as the original.
  copy->BoundsZoom = BoundsZoom;
  RecordCopy(xref, *copy);
  return copy;
}

} // namespace sylvoran
