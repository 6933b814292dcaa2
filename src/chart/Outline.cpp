/*
 * Builds, measures and paints the editing outlines of selected elements. CurrentFigure turns an
 * outline's current geometry into an OutlineFigure. Redraw stores that figure as the shown one and
 * asks the host to repaint the window rectangles of the old and new figures, which
 * FigureWindowRect computes. The view's paint then calls PaintOutlineOverlay, which paints each
 * drawn outline of the selection's lists once through PaintOutlineFigure. Highlight walks into
 * groups, so a group's members are redrawn instead of the group.
 */
#include "chart/Outline.h"

#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/EditorHost.h"
#include "chart/Selection.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace sylvoran {

namespace {

// An element counts as selected when it has an outline that is not only the outline of an attached
// line; a null element counts as not selected.
bool IsSelected(const TChartElement* e) {
  return e && e->Outline && !e->Outline->Attached;
}

// The sum is formed in 64 bits before ClampToInt32, so the addition itself never overflows int32
// when a corner lies near the coordinate limits.
int32_t Add(int32_t a, int32_t b) {
  return ClampToInt32(int64_t{a} + b);
}

} // namespace

OutlineFigure TOutline::CurrentFigure(bool highlight, uint8_t outlineStyle) const {
  OutlineFigure f;
  f.Style = (highlight || Attached) ? uint8_t{lsDashDotDot} : outlineStyle;
  f.Origin = {Left, Top};
  f.Width = Width;
  f.Height = Height;
  // Without an element the figure stays Shape::None, so it paints nothing and FigureWindowRect
  // gives an empty rectangle.
  if (!Element) {
    return f;
  }
  const ChartPoint end{Add(Left, Width), Add(Top, Height)};
  // An attached line with exactly one selected end shows only the segment between its two stored
  // ends. For example, with its start element selected the figure runs from (LineEndX, LineEndY)
  // to (Left, Top). With neither or both ends selected it falls through to the plain line segment
  // below.
  if (Attached && Element->Kind == ekLine) {
    const auto* line = static_cast<const TChart1D*>(Element);
    const bool startSelected = IsSelected(line->StartElement);
    const bool endSelected = IsSelected(line->EndElement);
    if (startSelected != endSelected) {
      f.Kind = OutlineFigure::Shape::Segment;
      if (startSelected) {
        f.From = {LineEndX, LineEndY};
        f.To = {Left, Top};
      } else {
        f.From = {LineStartX, LineStartY};
        f.To = end;
      }
      return f;
    }
  }
  switch (Element->Kind) {
  case ekText:
    f.Kind = OutlineFigure::Shape::Polygon;
    f.Corners[0] = TopCorner;
    f.Corners[1] = RightCorner;
    f.Corners[2] = BottomCorner;
    f.Corners[3] = LeftCorner;
    break;
  case ekBox:
    // A box of any other shape kind keeps Shape::None and shows no outline.
    switch (static_cast<const TChartShape*>(Element)->ShapeKind) {
    case skRectangle:
      f.Kind = OutlineFigure::Shape::Rect;
      break;
    case skRoundRect:
      f.Kind = OutlineFigure::Shape::RoundRect;
      break;
    case skEllipse:
      f.Kind = OutlineFigure::Shape::Ellipse;
      break;
    default:
      break;
    }
    break;
  case ekLine:
    f.Kind = OutlineFigure::Shape::Segment;
    f.From = {Left, Top};
    f.To = end;
    break;
  case ekArc:
    if (Straight) {
      f.Kind = OutlineFigure::Shape::Segment;
      f.From = end; // the start point
      f.To = {Left, Top};
    } else {
      f.Kind = OutlineFigure::Shape::Arc;
      // A curved line keeps its start at (Left + Width, Top + Height), so the counter-clockwise
      // arc runs from there to (Left, Top) inside Box.
      f.From = end;
      f.To = {Left, Top};
      f.Box = Box;
    }
    break;
  case ekImage:
    f.Kind = OutlineFigure::Shape::Rect;
    break;
  default:
    break; // a group shows its members' outlines
  }
  return f;
}

QRect FigureWindowRect(const OutlineFigure& f, const ViewTransform& view) {
  auto sx = [&](int64_t x) { return view.ChartToScreenX(x); };
  auto sy = [&](int64_t y) { return view.ChartToScreenY(y); };
  QRect r;
  switch (f.Kind) {
  case OutlineFigure::Shape::None:
    // The null rectangle tells Redraw that there is nothing to invalidate.
    return {};
  case OutlineFigure::Shape::Segment:
    r = QRect(QPoint(sx(f.From.X), sy(f.From.Y)), QPoint(sx(f.To.X), sy(f.To.Y))).normalized();
    break;
  case OutlineFigure::Shape::Arc:
    r = QRect(QPoint(sx(f.Box.Left), sy(f.Box.Top)), QPoint(sx(f.Box.Right), sy(f.Box.Bottom)))
            .normalized()
            .united(QRect(QPoint(sx(f.From.X), sy(f.From.Y)), QPoint(sx(f.To.X), sy(f.To.Y)))
                        .normalized());
    break;
  case OutlineFigure::Shape::Polygon: {
    const int x = sx(f.Origin.X);
    const int y = sy(f.Origin.Y);
    const double z = view.Zoom;
    int l = x, t = y, rr = x, b = y;
    // Corners are chart offsets from the origin, scaled by 1 / Zoom. For example, at Zoom 4 a
    // corner at (40, -8) lies 10 pixels right of and 2 pixels above the origin.
    for (const ChartPoint& c : f.Corners) {
      const int px = x + Round32(c.X / z);
      const int py = y + Round32(c.Y / z);
      l = std::min(l, px);
      t = std::min(t, py);
      rr = std::max(rr, px);
      b = std::max(b, py);
    }
    r = QRect(QPoint(l, t), QPoint(rr, b));
    break;
  }
  default: {
    const int x = sx(f.Origin.X);
    const int y = sy(f.Origin.Y);
    r = QRect(QPoint(x, y),
              QPoint(x + Round32(f.Width / view.Zoom), y + Round32(f.Height / view.Zoom)))
            .normalized();
    break;
  }
  }
  return r.adjusted(-1, -1, 1, 1);
}

void PaintOutlineFigure(QPainter& p, const OutlineFigure& f, const ViewTransform& view,
                        bool invert) {
  if (f.Kind == OutlineFigure::Shape::None) {
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(invert ? QColor(Qt::white) : QColor(Qt::black));
  pen.setWidth(0);
  pen.setStyle(ToQtPenStyle(PenStyleFromCode(f.Style)));
  // A code whose pen is NoPen would leave the outline invisible, so such outlines are drawn solid.
  if (pen.style() == Qt::NoPen) {
    pen.setStyle(Qt::SolidLine);
  }
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (invert) {
    p.setCompositionMode(QPainter::CompositionMode_Difference);
  }
  const double z = view.Zoom;
  const int x = view.ChartToScreenX(f.Origin.X);
  const int y = view.ChartToScreenY(f.Origin.Y);
  const int w = Round32(f.Width / z);
  const int h = Round32(f.Height / z);
  // A figure spans x .. x + w like the platform's figures: its last pixel is one short.
  const QRect box = QRect(QPoint(x, y), QPoint(x + w, y + h)).normalized();
  // A QRect built from two points includes both, so with w = 10 the box is 11 pixels wide. The
  // figure is then 9 wide, and the width-0 pen covers x to x + 9, one short of x + w.
  const QRectF figure(box.left(), box.top(), std::max(0, box.width() - 2),
                      std::max(0, box.height() - 2));
  switch (f.Kind) {
  case OutlineFigure::Shape::Polygon: {
    QPolygon poly;
    for (const ChartPoint& c : f.Corners) {
      poly << QPoint(x + Round32(c.X / z), y + Round32(c.Y / z));
    }
    p.drawPolygon(poly);
    break;
  }
  case OutlineFigure::Shape::Rect:
    p.drawRect(figure);
    break;
  case OutlineFigure::Shape::RoundRect: {
    // RoundCorner's result for the pixel size is halved and used as both radii, in pixels because
    // of AbsoluteSize.
    const double c = TChartShape::RoundCorner(std::abs(w), std::abs(h)) / 2.0;
    p.drawRoundedRect(figure, c, c, Qt::AbsoluteSize);
    break;
  }
  case OutlineFigure::Shape::Ellipse:
    p.drawEllipse(figure);
    break;
  case OutlineFigure::Shape::Segment:
    p.drawLine(QPoint(view.ChartToScreenX(f.From.X), view.ChartToScreenY(f.From.Y)),
               QPoint(view.ChartToScreenX(f.To.X), view.ChartToScreenY(f.To.Y)));
    break;
  case OutlineFigure::Shape::Arc: {
    const QRectF b =
        QRectF(QPointF(view.ChartToScreenX(f.Box.Left), view.ChartToScreenY(f.Box.Top)),
               QPointF(view.ChartToScreenX(f.Box.Right), view.ChartToScreenY(f.Box.Bottom)))
            .normalized();
    const QPointF c = b.center();
    // The screen y is negated so that angles grow counter-clockwise as seen. The result is moved
    // into 0 to 2π.
    auto angle = [&](ChartPoint pt) {
      const double a =
          std::atan2(-(view.ChartToScreenY(pt.Y) - c.y()), view.ChartToScreenX(pt.X) - c.x());
      return a < 0 ? a + kTwoPi : a;
    };
    const double a0 = angle(f.From);
    double sweep = angle(f.To) - a0;
    // The sweep is forced to be positive, so the arc always runs counter-clockwise. For example,
    // a0 = 3π/2 and a target angle of π/2 give -π, which becomes π. Equal angles give a full
    // circle.
    while (sweep <= 0) {
      sweep += kTwoPi;
    }
    // Qt wants sixteenths of a degree, and kTwoPi / 2 is π. For example, a0 = π/2 becomes 90
    // degrees, which is 1440.
    p.drawArc(b, static_cast<int>(std::lround(a0 * 180 / (kTwoPi / 2) * 16)),
              static_cast<int>(std::lround(sweep * 180 / (kTwoPi / 2) * 16)));
    break;
  }
  default:
    break;
  }
  p.restore();
}

void TOutline::Redraw(const EditContext& ctx, bool eraseOld, bool drawNew, bool highlight) {
  // The old rectangle is taken before ShownFigure changes. It is invalidated whenever a figure was
  // drawn, even without eraseOld, because the overlay is repainted from the stored figure.
  const QRect before =
      (ShownDrawn && ctx.view) ? FigureWindowRect(ShownFigure, *ctx.view) : QRect();
  if (eraseOld) {
    ShownDrawn = false;
  }
  ShownLeft = Left;
  ShownTop = Top;
  ShownWidth = Width;
  ShownHeight = Height;
  ShownRotation = Rotation;
  ShownCorners[0] = TopCorner;
  ShownCorners[1] = RightCorner;
  ShownCorners[2] = BottomCorner;
  ShownCorners[3] = LeftCorner;
  ShownBox = Box;
  ShownStraight = Straight;
  QRect after;
  if (drawNew) {
    ShownFigure =
        CurrentFigure(highlight, ctx.selection ? ctx.selection->OutlineStyle : uint8_t{lsDot});
    ShownDrawn = true;
    if (ctx.view) {
      after = FigureWindowRect(ShownFigure, *ctx.view);
    }
  }
  if (ctx.host) {
    if (!before.isNull()) {
      ctx.host->MyInvalidateRect(before, true);
    }
    if (!after.isNull()) {
      ctx.host->MyInvalidateRect(after, true);
    }
  }
}

void TOutline::Highlight(const EditContext& ctx, bool eraseOld, bool drawNew) {
  // Groups recurse, so nested groups reach their leaf members. The group's own outline is not
  // redrawn.
  if (Element && Element->Kind == ekGroup) {
    for (const auto& child : static_cast<const TChartGroup*>(Element)->Children) {
      if (child->Outline) {
        child->Outline->Highlight(ctx, eraseOld, drawNew);
      }
    }
    return;
  }
  Redraw(ctx, eraseOld, drawNew, true);
}

void PaintOutlineOverlay(QPainter& painter, const Selection& selection, const ViewTransform& view,
                         bool invert) {
  // Only the figures that reach into the drawing area are painted: dragging a large selection
  // costs what is visible. The margin covers the figure's pen beyond its window rectangle.
  const QRect area(0, 0, view.AreaWidth, view.AreaHeight);
  std::unordered_set<const TOutline*> seen;
  for (const auto* list : {&selection.SelectedOutlines, &selection.AttachedOutlines,
                           &selection.FollowerOutlines, &selection.DetachedOutlines}) {
    for (const TOutline* o : *list) {
      if (o && o->ShownDrawn &&
          FigureWindowRect(o->ShownFigure, view).adjusted(-2, -2, 2, 2).intersects(area) &&
          seen.insert(o).second) {
        PaintOutlineFigure(painter, o->ShownFigure, view, invert);
      }
    }
  }
}

} // namespace sylvoran
