#include "chart/RenderChart.h"

#include "chart/ChartElement.h"
#include "chart/ChartIndex.h"

#include <QPainter>
#include <cmath>

namespace sylvoran {

namespace {

template <typename Get>
RenderResult Loop(QPainter& painter, size_t count, Get get, const RenderContext& context,
                  const ChartRect& area, const RenderOptions& options) {
  RenderResult result;
  RenderContext rc = context;
  rc.OutputCanvas = &painter;
  for (size_t i = 0; i < count; ++i) {
    if (options.Step && !options.Step()) {
      result.Stopped = true;
      return result;
    }
    const TChartElement* e = get(i);
    if (e && e->IntersectsRect(area, options.ExactTest)) {
      e->Draw(rc);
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
  if (!index.InStepWith(elements, near)) {
    return RenderChart(painter, elements, rc, area, options);
  }
  return Loop(
      painter, near.size(), [&](size_t i) { return elements[near[i]].get(); }, rc, area, options);
}

ChartRect ChartAreaOf(const RenderContext& rc, const QRect& device) {
  auto chartX = [&](double px) {
    return std::floor((px - rc.OutputOffset.x()) * rc.OutputScaleX) + rc.OutputOrigin.X;
  };
  auto chartY = [&](double py) {
    return std::floor((py - rc.OutputOffset.y()) * rc.OutputScaleY) + rc.OutputOrigin.Y;
  };
  const double l = chartX(device.left());
  const double r = chartX(double(device.left()) + device.width());
  const double t = chartY(device.top());
  const double b = chartY(double(device.top()) + device.height());
  return {Round32(std::min(l, r) - 1), Round32(std::min(t, b) - 1), Round32(std::max(l, r) + 1),
          Round32(std::max(t, b) + 1)};
}

} // namespace sylvoran
