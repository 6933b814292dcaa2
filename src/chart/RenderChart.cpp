/*
 * Draws a list of chart elements in list order through the single loop Loop. The three RenderChart
 * overloads feed Loop from a span, from an owning vector, or from the indices a ChartIndex query
 * returns. At sketch scale, LookAsDot turns tiny unselected elements into coloured dots, which a
 * DotBatch collects by colour. The batch is flushed before any element that draws itself, so
 * overlaps keep list order. ChartAreaOf maps a device rectangle back to chart units for the area
 * test.
 */
#include "chart/RenderChart.h"

#include "chart/ChartElement.h"
#include "chart/ChartIndex.h"
#include "chart/ChartText.h"
#include "chart/Colour.h"
#include "chart/LevelOfDetail.h"
#include "chart/LineStyle.h"

#include <QPainter>
#include <cmath>
#include <optional>

namespace sylvoran {

namespace {

// On the screen an element smaller than a dot both ways is drawn as the dot it covers, in the
// colour it shows most at that size, without going through its own drawing: a zoomed-out view
// of a large chart costs a rectangle fill per box instead of a whole figure or text sketch.
enum class DotKind { Draw, Nothing, Dot };

struct DotLook {
  DotKind Kind = DotKind::Draw;
  QRgb Colour = 0;
};

DotLook LookAsDot(const TChartElement& e, const RenderContext& rc) {
  if (e.Outline) {
    return {}; // selected: its marks show at any size
  }
  // The extent in pixels is chart units divided by units per pixel. For example, 30 units at
  // OutputScaleX 10 is 3 pixels, which becomes a dot only if 3 < kDotPixels and the height is
  // small as well.
  const double w = (double(e.GetRight()) - e.GetLeft()) / rc.OutputScaleX;
  const double h = (double(e.GetBottom()) - e.GetTop()) / rc.OutputScaleY;
  if (!(std::abs(w) < kDotPixels && std::abs(h) < kDotPixels)) {
    return {};
  }
  if (!e.Visible) {
    return {DotKind::Nothing};
  }
  switch (e.Kind) {
  case ekText: {
    if (static_cast<const TChartText&>(e).Text.isEmpty()) {
      return {DotKind::Nothing};
    }
    return {DotKind::Dot, qRgb(kSketchGrey, kSketchGrey, kSketchGrey)};
  }
  case ekBox:
  case ekLine:
  case ekArc:
    // The pen colour wins. A box with a clear pen shows its fill colour, or nothing when the fill
    // is also clear. A line or arc with a clear pen still draws itself.
    if (PenStyleFromCode(e.Pen.Style) != PenStyle::Clear) {
      return {DotKind::Dot, ToQColor(e.Pen.Colour).rgb()};
    }
    if (e.Kind == ekBox && e.Fill.Style != fpClear) {
      return {DotKind::Dot, ToQColor(e.FillColour).rgb()};
    }
    return {e.Kind == ekBox ? DotKind::Nothing : DotKind::Draw};
  default:
    return {}; // pictures and groups draw themselves
  }
}

// Dots wait, grouped by colour, until an element that draws itself comes, so that the order of
// the drawing stays the list's wherever it can be seen.
class DotBatch {
public:
  DotBatch(QPainter& painter, const RenderContext& rc) : painter_(painter), rc_(rc) {}
  ~DotBatch() { Flush(); }

  void Add(const TChartElement& e, QRgb colour) {
    const int x0 = rc_.DeviceX(e.GetLeft());
    const int x1 = rc_.DeviceX(e.GetRight());
    const int y0 = rc_.DeviceY(e.GetTop());
    const int y1 = rc_.DeviceY(e.GetBottom());
    // Every dot covers at least one device pixel, even when both corners map to the same pixel.
    const QRect dot(std::min(x0, x1), std::min(y0, y1), std::max(1, std::abs(x1 - x0)),
                    std::max(1, std::abs(y1 - y0)));
    for (auto& [c, rects] : batches_) {
      if (c == colour) {
        // Each batch starts with one rectangle, so back() always exists. Only a repeat of the most
        // recent rectangle of that colour is skipped.
        if (rects.back() != dot) { // far out, neighbours share their dot
          rects.push_back(dot);
        }
        return;
      }
    }
    batches_.push_back({colour, {dot}});
  }

  void Flush() {
    if (batches_.empty()) {
      return;
    }
    painter_.save();
    // With no pen the brush fills exactly the batched rectangles.
    painter_.setPen(Qt::NoPen);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [colour, rects] : batches_) {
      painter_.setBrush(QColor::fromRgb(colour));
      painter_.drawRects(rects.data(), static_cast<int>(rects.size()));
    }
    painter_.restore();
    batches_.clear();
  }

private:
  QPainter& painter_;
  const RenderContext& rc_;
  std::vector<std::pair<QRgb, std::vector<QRect>>> batches_;
};

template <typename Get>
RenderResult Loop(QPainter& painter, size_t count, Get get, const RenderContext& context,
                  const ChartRect& area, const RenderOptions& options) {
  RenderResult result;
  RenderContext rc = context;
  rc.OutputCanvas = &painter;
  // Dots need positive scales, since LookAsDot divides by them.
  const bool dots = DrawsSketch(rc) && rc.OutputScaleX > 0 && rc.OutputScaleY > 0;
  DotBatch batch(painter, rc);
  for (size_t i = 0; i < count; ++i) {
    if (options.Step && !options.Step()) {
      result.Stopped = true;
      // The early return still paints the dots gathered so far, through DotBatch's destructor.
      return result;
    }
    const TChartElement* e = get(i);
    if (e && e->IntersectsRect(area, options.ExactTest)) {
      const DotLook look = dots ? LookAsDot(*e, rc) : DotLook{};
      if (look.Kind == DotKind::Dot) {
        batch.Add(*e, look.Colour);
      } else if (look.Kind == DotKind::Draw) {
        // Pending dots are painted first, so that earlier elements in the list stay beneath this
        // one.
        batch.Flush();
        e->Draw(rc);
      }
      // Elements turned into dots, or into nothing, are counted here as well.
      ++result.Drawn;
    }
  }
  return result;
}

} // namespace

RenderResult RenderChart(QPainter& painter, std::span<const TChartElement* const> elements,
                         const RenderContext& rc, const ChartRect& area,
                         const RenderOptions& options) {
  return Loop(
      painter, elements.size(), [&](size_t i) { return elements[i]; }, rc, area, options);
}

RenderResult RenderChart(QPainter& painter,
                         const std::vector<std::unique_ptr<TChartElement>>& elements,
                         const RenderContext& rc, const ChartRect& area,
                         const RenderOptions& options) {
  return Loop(
      painter, elements.size(), [&](size_t i) { return elements[i].get(); }, rc, area, options);
}

RenderResult RenderChart(QPainter& painter,
                         const std::vector<std::unique_ptr<TChartElement>>& elements,
                         const ChartIndex& index, const RenderContext& rc, const ChartRect& area,
                         const RenderOptions& options) {
  std::vector<uint32_t> near;
  index.Query(area, near);
  // If the index does not match the list, the near indices are ignored and every element is looked
  // at.
  if (!index.InStepWith(elements, near)) {
    return RenderChart(painter, elements, rc, area, options);
  }
  return Loop(
      painter, near.size(), [&](size_t i) { return elements[near[i]].get(); }, rc, area, options);
}

ChartRect ChartAreaOf(const RenderContext& rc, const QRect& device) {
  auto chartX = [&](double px) {
    // The right and bottom edges are mapped from left + width and top + height, one past the last
    // pixel. For example, with offset 0, scale 2.5 and origin 100, left 4 and width 10 map to 110
    // and 135, and the result runs from 109 to 136.
    return std::floor((px - rc.OutputOffset.x()) * rc.OutputScaleX) + rc.OutputOrigin.X;
  };
  auto chartY = [&](double py) {
    return std::floor((py - rc.OutputOffset.y()) * rc.OutputScaleY) + rc.OutputOrigin.Y;
  };
  const double l = chartX(device.left());
  const double r = chartX(double(device.left()) + device.width());
  const double t = chartY(device.top());
  const double b = chartY(double(device.top()) + device.height());
  // Taking min and max keeps the rectangle ordered when a scale is negative.
  return {Round32(std::min(l, r) - 1), Round32(std::min(t, b) - 1), Round32(std::max(l, r) + 1),
          Round32(std::max(t, b) + 1)};
}

} // namespace sylvoran
