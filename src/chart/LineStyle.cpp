/*
 * Turns a chart line style into drawing steps for Qt. PlanStyledLine builds a StrokePlan of plain
 * strokes, dots or squares from the style code, width, scale and an optional clip rectangle.
 * PaintStrokePlan draws that plan with a QPainter, and DrawStyledLine chains the two. The lookup
 * functions map style codes to Qt pen styles, pattern kinds to segment lengths, and fill pattern
 * tags to brush styles and back.
 */
#include "chart/LineStyle.h"

#include "chart/Geometry.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

namespace sylvoran {

namespace {

// Each row holds three segment kinds (SegmentLength inputs) and a gap multiplier. Rows are indexed
// directly by the style code.
constexpr std::array<PatternRow, 9> kPatternRows = {{
    {{0, 0, 0}, 0},  // solid
    {{1, 1, 1}, 10}, // dash
    {{0, 0, 0}, 6},  // dot
    {{2, 0, 2}, 9},  // dash-dot
    {{2, 0, 0}, 7},  // dash-dot-dot
    {{0, 0, 0}, 0},  // none
    {{0, 0, 0}, 0},  // double
    {{3, 3, 3}, 2},  // bullet
    {{4, 4, 4}, 2},  // square
}};

} // namespace

PenStyle PenStyleFromCode(uint8_t code) {
  switch (code) {
  case lsSolid:
  case lsDouble:
    return PenStyle::Solid;
  case lsDash:
    return PenStyle::Dash;
  case lsDashDot:
    return PenStyle::DashDot;
  case lsDashDotDot:
    return PenStyle::DashDotDot;
  case lsNone:
    return PenStyle::Clear;
  default: // dot, bullet, square and anything unknown
    return PenStyle::Dot;
  }
}

// Segment length in pattern units, where one unit is the line width divided by 1.3 (see
// PlanPattern). Kinds 3 and 4 are the one-unit bullet and square marks.
int SegmentLength(int kind) {
  switch (kind) {
  case 0:
    return 7;
  case 1:
    return 25;
  case 2:
    return 15;
  case 3:
  case 4:
    return 1;
  default:
    return 0;
  }
}

const PatternRow& PatternRowFromCode(uint8_t code) {
  return code < kPatternRows.size() ? kPatternRows[code] : kPatternRows[lsDot];
}

uint8_t PatternFromTag(int tag) {
  switch (tag) {
  case 1:
    return fpBDiagonal;
  case 2:
    return fpCross;
  case 3:
    return fpDiagCross;
  case 4:
    return fpFDiagonal;
  case 5:
    return fpHorizontal;
  case 6:
    return fpVertical;
  case 7:
    return fpClear;
  default:
    return fpSolid;
  }
}

// Inverts PatternFromTag by search. A pattern that none of tags 1..7 yields gives 8.
int TagFromPattern(uint8_t pattern) {
  for (int tag = 1; tag <= 7; ++tag) {
    if (PatternFromTag(tag) == pattern) {
      return tag;
    }
  }
  return 8;
}

namespace {

// The chart width divided by the scale, rounded and clamped to 0 .. 2^20. A scale that is zero,
// negative or NaN gives 0. For example, width 3 at scale 2 gives RoundHalfAway(1.5) = 2.
int PenWidthFor(const TLineStyle& style, double scale) {
  if (!(scale > 0)) {
    return 0;
  }
  return static_cast<int>(std::clamp<int64_t>(RoundHalfAway(style.Width / scale), 0, 1 << 20));
}

// The parameter range [t0, t1] (0..length along the line) that can touch the clip rectangle,
// widened by `margin` pixels; false when the line misses it.
bool ClipRange(double x1, double y1, double dx, double dy, double length, const QRect& clip,
               double margin, double& t0, double& t1) {
  t0 = 0;
  t1 = length;
  const double ux = dx / length;
  const double uy = dy / length;
  const double lo[2] = {clip.left() - margin, clip.top() - margin};
  // Adding 1 to right() and bottom() turns the last pixel row and column into outer edges.
  const double hi[2] = {clip.right() + 1 + margin, clip.bottom() + 1 + margin};
  const double p[2] = {x1, y1};
  const double u[2] = {ux, uy};
  // Each axis narrows [t0, t1] to the stretch where the line lies between lo and hi. An axis the
  // line does not move along keeps the range as it is, or rejects the line at once.
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(u[axis]) < 1e-12) {
      if (p[axis] < lo[axis] || p[axis] > hi[axis]) {
        return false;
      }
      continue;
    }
    double a = (lo[axis] - p[axis]) / u[axis];
    double b = (hi[axis] - p[axis]) / u[axis];
    if (a > b) {
      std::swap(a, b);
    }
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t0 <= t1;
}

void PlanPattern(StrokePlan& plan, double x1, double y1, double x2, double y2,
                 const TLineStyle& style, double scale, int penWidth,
                 const std::optional<QRect>& clip) {
  // Start at the end with the smaller coordinate along the major axis.
  const bool xMajor = std::abs(x2 - x1) > std::abs(y2 - y1);
  // Starting from the lower end gives the same pattern phase whichever way round the ends were
  // passed.
  if ((xMajor && x2 < x1) || (!xMajor && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = std::hypot(dx, dy);
  const PatternRow& row = PatternRowFromCode(style.Style);
  // For example, width 13, scale 1 and a dash kind of 25 with gap 10 give u = 10, dash 250 and
  // period 350. Each length is at least 2 pixels.
  const double u = style.Width / 1.3;
  int dash[3];
  int period[3];
  for (int i = 0; i < 3; ++i) {
    dash[i] = static_cast<int>(
        std::max<int64_t>(2, RoundHalfAway(SegmentLength(row.Kinds[i]) * u / scale)));
    period[i] =
        static_cast<int>(std::max<int64_t>(2, RoundHalfAway(row.Gap * u / scale + dash[i])));
  }
  // Checked before the divisions by length below.
  if (length == 0) {
    return;
  }
  double tStart = 0;
  double tEnd = length;
  // The clip is widened by the pen width plus 2, so strokes that straddle the edge are kept.
  if (clip && !ClipRange(x1, y1, dx, dy, length, *clip, penWidth + 2.0, tStart, tEnd)) {
    return;
  }
  const double ux = dx / length;
  const double uy = dy / length;
  // Skip whole pattern cycles before the visible part, so the phase stays as drawn unclipped.
  const double cycle = static_cast<double>(period[0]) + period[1] + period[2];
  // Starts at a cycle boundary at least one cycle before the visible part, so slot 0 stays
  // aligned. For example, cycle 100 and tStart 350 give floor(250/100)*100 = 200.
  double t = std::floor(std::max(0.0, tStart - cycle) / cycle) * cycle;
  int i = 0;
  while (t < length && t <= tEnd) {
    const double segEnd = std::min(t + dash[i], length);
    // Segments that end before the visible part advance the phase but add no item.
    if (segEnd >= tStart) {
      const int kind = row.Kinds[i];
      StrokePrimitive p;
      p.PenWidth = penWidth;
      // A bullet or square becomes one mark at the middle of its segment.
      if (kind == 3 || kind == 4) {
        const double mid = (t + segEnd) / 2;
        p.Kind = kind == 3 ? StrokePrimitive::Shape::Dot : StrokePrimitive::Shape::Square;
        p.X1 = p.X2 = x1 + ux * mid;
        p.Y1 = p.Y2 = y1 + uy * mid;
      } else {
        p.Kind = StrokePrimitive::Shape::Stroke;
        p.X1 = x1 + ux * t;
        p.Y1 = y1 + uy * t;
        p.X2 = x1 + ux * segEnd;
        p.Y2 = y1 + uy * segEnd;
      }
      plan.Items.push_back(p);
    }
    t += period[i];
    i = (i + 1) % 3;
  }
}

} // namespace

StrokePlan PlanStyledLine(double x1, double y1, double x2, double y2, const TLineStyle& style,
                          double scale, bool thickLines, std::optional<QRect> clip) {
  StrokePlan plan;
  plan.Colour = style.Colour;
  const PenStyle penStyle = PenStyleFromCode(style.Style);
  if (penStyle == PenStyle::Clear) {
    return plan; // "none" draws nothing
  }
  int penWidth = PenWidthFor(style, scale);
  if (!thickLines) {
    // The platform draws dashed pens one pixel wide only.
    if (penStyle != PenStyle::Solid) {
      penWidth = 0;
    }
    plan.Items.push_back({StrokePrimitive::Shape::Stroke, x1, y1, x2, y2, penWidth, penStyle});
    return plan;
  }
  const uint8_t code = style.Style;
  // Bullets and squares are always patterned. Other broken styles are patterned only when the pen
  // width is above zero; otherwise they fall to the single Qt-styled stroke at the end.
  const bool patterned = code == lsBullet || code == lsSquare ||
                         (code != lsSolid && code != lsDouble && penWidth != 0);
  // A scale that is not above 0 skips the pattern and is handled by the cases below.
  if (patterned && scale > 0) {
    PlanPattern(plan, x1, y1, x2, y2, style, scale, penWidth, clip);
    return plan;
  }
  // A double line becomes two solid strokes, each a third of the width, set off perpendicular to
  // the line on each side. For example, width 9 on a horizontal line gives w = 3 and strokes at y
  // - 3 and y + 3.
  if (code == lsDouble && penWidth != 0) {
    const int w = penWidth / 3;
    double ox = 0;
    double oy = 0;
    if (y1 == y2) {
      oy = w;
    } else if (x1 == x2) {
      ox = w;
    } else {
      const double theta = std::atan2(y2 - y1, x2 - x1);
      ox = static_cast<double>(RoundHalfAway(w * std::sin(theta)));
      oy = -static_cast<double>(RoundHalfAway(w * std::cos(theta)));
    }
    plan.Items.push_back(
        {StrokePrimitive::Shape::Stroke, x1 - ox, y1 - oy, x2 - ox, y2 - oy, w, PenStyle::Solid});
    plan.Items.push_back(
        {StrokePrimitive::Shape::Stroke, x1 + ox, y1 + oy, x2 + ox, y2 + oy, w, PenStyle::Solid});
    return plan;
  }
  plan.Items.push_back({StrokePrimitive::Shape::Stroke, x1, y1, x2, y2, penWidth, penStyle});
  return plan;
}

Qt::PenStyle ToQtPenStyle(PenStyle s) {
  switch (s) {
  case PenStyle::Solid:
    return Qt::SolidLine;
  case PenStyle::Dash:
    return Qt::DashLine;
  case PenStyle::Dot:
    return Qt::DotLine;
  case PenStyle::DashDot:
    return Qt::DashDotLine;
  case PenStyle::DashDotDot:
    return Qt::DashDotDotLine;
  case PenStyle::Clear:
    return Qt::NoPen;
  }
  return Qt::SolidLine;
}

Qt::BrushStyle ToQtBrushStyle(uint8_t pattern) {
  switch (pattern) {
  case fpSolid:
    return Qt::SolidPattern;
  case fpClear:
    return Qt::NoBrush;
  case fpHorizontal:
    return Qt::HorPattern;
  case fpVertical:
    return Qt::VerPattern;
  case fpFDiagonal:
    return Qt::FDiagPattern;
  case fpBDiagonal:
    return Qt::BDiagPattern;
  case fpCross:
    return Qt::CrossPattern;
  case fpDiagCross:
    return Qt::DiagCrossPattern;
  default:
    return Qt::SolidPattern;
  }
}

// Builds a pen straight from the style, without the patterning that PlanStyledLine does.
QPen ApplyPen(const TLineStyle& style, double scale) {
  QPen pen(ToQColor(style.Colour));
  pen.setStyle(ToQtPenStyle(PenStyleFromCode(style.Style)));
  pen.setWidth(PenWidthFor(style, scale));
  return pen;
}

void PaintStrokePlan(QPainter& painter, const StrokePlan& plan) {
  // save and restore leave the caller's pen, brush and composition mode unchanged.
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QColor colour = ToQColor(plan.Colour);
  for (const StrokePrimitive& p : plan.Items) {
    if (p.Kind == StrokePrimitive::Shape::Stroke) {
      QPen pen(colour);
      pen.setStyle(ToQtPenStyle(p.Style));
      pen.setWidth(p.PenWidth);
      // Flat caps keep each dash at exactly its planned length.
      pen.setCapStyle(Qt::FlatCap);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawLine(QPointF(p.X1, p.Y1), QPointF(p.X2, p.Y2));
      continue;
    }
    // Marks of one pixel or less are drawn as a single cosmetic point.
    if (p.PenWidth <= 1) {
      painter.setPen(QPen(colour, 0));
      painter.drawPoint(QPointF(p.X1, p.Y1));
      continue;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double half = p.PenWidth / 2.0;
    // The mark is a square of the pen width, centred on the point.
    const QRectF r(p.X1 - half, p.Y1 - half, p.PenWidth, p.PenWidth);
    if (p.Kind == StrokePrimitive::Shape::Dot) {
      painter.drawEllipse(r);
    } else {
      painter.drawRect(r);
    }
  }
  painter.restore();
}

void DrawStyledLine(QPainter& painter, double x1, double y1, double x2, double y2,
                    const TLineStyle& style, double scale, bool thickLines,
                    std::optional<QRect> clip) {
  PaintStrokePlan(painter, PlanStyledLine(x1, y1, x2, y2, style, scale, thickLines, clip));
}

} // namespace sylvoran
