/*
 * Draws page-break overlays in view pixels. The visible area's chart coordinates go to PageGrid
 * for the break lines, and each line is mapped back through the view's ScreenX/ScreenY. The
 * painter state is saved and restored around the drawing, so the caller's pen and hints survive.
 */
#include "output/PageBreaks.h"

#include <QPainter>

namespace sylvoran {

void PaintPageBreaks(QPainter& p, const PageGrid& grid, const PageRange& selected,
                     const PageBreakView& view) {
  if (view.Zoom > kMaxPageBreakZoom || view.Zoom <= 0 || view.Area.isEmpty()) {
    return;
  }
  const int32_t left = view.Origin.X;
  const int32_t top = view.Origin.Y;
  // The chart coordinate of the view's far edge: left 1000, width 500 pixels and zoom 2 give right
  // 2000.
  const int32_t right = ClampToInt32(RoundHalfAway(left + view.Area.width() * view.Zoom));
  const int32_t bottom = ClampToInt32(RoundHalfAway(top + view.Area.height() * view.Zoom));
  const std::vector<int64_t> xs = grid.ColumnLines(left, right);
  const std::vector<int64_t> ys = grid.RowLines(top, bottom);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::red, 0, Qt::DotLine));
  for (int64_t x : xs) {
    const int sx = view.ScreenX(x);
    p.drawLine(sx, 0, sx, view.Area.height());
  }
  for (int64_t y : ys) {
    const int sy = view.ScreenY(y);
    p.drawLine(0, sy, view.Area.width(), sy);
  }
  if (!selected.Empty()) {
    const ChartRect r = grid.RangeRect(selected);
    const ChartRect shown{left, top, right, bottom};
    if (RectsMeet(r, shown)) {
      p.setPen(QPen(Qt::red, 0, Qt::SolidLine));
      // A range edge is drawn only when it falls between the first and last grid line found for
      // the view, so edges outside the visible chart span are left out.
      auto lineShown = [](const std::vector<int64_t>& lines, int64_t v) {
        return !lines.empty() && v >= lines.front() && v <= lines.back();
      };
      const int l = view.ScreenX(r.Left), t = view.ScreenY(r.Top);
      const int rr = view.ScreenX(r.Right), b = view.ScreenY(r.Bottom);
      // Edge lines are cut to the view's pixel area, so a range larger than the view draws only
      // its visible part.
      const int clampT = std::max(t, 0), clampB = std::min(b, view.Area.height());
      const int clampL = std::max(l, 0), clampR = std::min(rr, view.Area.width());
      if (lineShown(xs, r.Left)) {
        p.drawLine(l, clampT, l, clampB);
      }
      if (lineShown(xs, r.Right)) {
        p.drawLine(rr, clampT, rr, clampB);
      }
      if (lineShown(ys, r.Top)) {
        p.drawLine(clampL, t, clampR, t);
      }
      if (lineShown(ys, r.Bottom)) {
        p.drawLine(clampL, b, clampR, b);
      }
    }
  }
  p.restore();
}

QRect PageOutlineRect(const PageGrid& grid, const PageRange& range, const PageBreakView& view) {
  const ChartRect r = grid.RangeRect(range);
  // Both corners go through the same rounding as the grid lines, so the outline sits on the drawn
  // breaks.
  return QRect(QPoint(view.ScreenX(r.Left), view.ScreenY(r.Top)),
               QPoint(view.ScreenX(r.Right), view.ScreenY(r.Bottom)));
}

void PaintPageOutline(QPainter& p, const PageGrid& grid, const PageRange& range,
                      const PageBreakView& view) {
  if (range.Empty()) {
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::red, 2, Qt::SolidLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(PageOutlineRect(grid, range, view));
  p.restore();
}

} // namespace sylvoran
