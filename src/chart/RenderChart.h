#pragma once

#include "chart/Geometry.h"
#include "chart/RenderContext.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QPainter;

namespace sylvoran {

class ChartIndex;
class TChartElement;

// How the drawing loop tests and reports elements.
struct RenderOptions {
  // The exact intersection test (printing and PDF pages) instead of the bounding boxes (screen).
  bool ExactTest = false;
  // Called once for every element looked at, before its test; returning false stops the loop
  // (an abort during printing).
  std::function<bool()> Step;
};

struct RenderResult {
  int Drawn = 0;        // elements that met the area and drew themselves
  bool Stopped = false; // Step asked to stop
};

// The one drawing loop of the program: every element of `elements` that meets `area` (chart
// units) draws itself, in list order, onto `painter` through `rc` (whose canvas becomes
// `painter`). The chart view, the bitmap export, the page loop of printing and PDF and every
// other output supply only the paint device and the context.
RenderResult RenderChart(QPainter& painter, std::span<const TChartElement* const> elements,
                         const RenderContext& rc, const ChartRect& area,
                         const RenderOptions& options = {});
RenderResult RenderChart(QPainter& painter,
                         const std::vector<std::unique_ptr<TChartElement>>& elements,
                         const RenderContext& rc, const ChartRect& area,
                         const RenderOptions& options = {});
// The same drawing, looking only at the elements `index` (synced with `elements`) finds near
// `area`: what is drawn and in which order is exactly what the loop over every element draws.
// An index that is not in step with the list is not trusted: the plain loop draws then.
RenderResult RenderChart(QPainter& painter,
                         const std::vector<std::unique_ptr<TChartElement>>& elements,
                         const ChartIndex& index, const RenderContext& rc, const ChartRect& area,
                         const RenderOptions& options = {});

// The chart rectangle a device rectangle of `rc` shows (its inverse mapping), widened by one
// unit so that rounding never culls an element on the border.
ChartRect ChartAreaOf(const RenderContext& rc, const QRect& device);

} // namespace sylvoran
