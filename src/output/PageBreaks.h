#pragma once

#include "chart/Geometry.h"
#include "output/PageGrid.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

namespace sylvoran {

// The largest zoom value (chart units per pixel) at which page breaks are drawn.
inline constexpr double kMaxPageBreakZoom = 200;

// Where a view shows the chart: the chart point at its top-left pixel, chart units per pixel,
// and its size in pixels.
struct PageBreakView {
  ChartPoint Origin;
  double Zoom = 1;
  QSize Area;
  int ScreenX(int64_t chartX) const {
    return static_cast<int>(RoundHalfAway(static_cast<double>(chartX - Origin.X) / Zoom));
  }
  int ScreenY(int64_t chartY) const {
    return static_cast<int>(RoundHalfAway(static_cast<double>(chartY - Origin.Y) / Zoom));
  }
};

// Draws the page grid over a view with red, one-pixel, dotted lines, and the selected range's
// edges that lie within the view with a solid red pen. Nothing above kMaxPageBreakZoom. The
// chart view and the magnifier both call it.
void PaintPageBreaks(QPainter& painter, const PageGrid& grid, const PageRange& selected,
                     const PageBreakView& view);

// The outline of the page range being dragged with the "Select pages" tool, in view pixels.
QRect PageOutlineRect(const PageGrid& grid, const PageRange& range, const PageBreakView& view);
// Draws it: red, two pixels, solid, no fill.
void PaintPageOutline(QPainter& painter, const PageGrid& grid, const PageRange& range,
                      const PageBreakView& view);

} // namespace sylvoran
