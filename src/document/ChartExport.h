#pragma once

#include "document/ChartState.h"

#include <QImage>
#include <QString>

namespace sylvoran {

// Where the bitmap export puts a chart: the bounding box of the elements, the margin b around
// it (2, raised to half the widest pen of an element that is not a group, then one more) and
// the image size, one chart unit per pixel.
struct BitmapGeometry {
  ChartRect Box;
  int32_t Margin = 3;
  int64_t Width = 0;
  int64_t Height = 0;
};
BitmapGeometry ComputeBitmapGeometry(const std::vector<const TChartElement*>& elements);

// Draws the elements (top-level ones; groups draw their members) onto a white image with the
// bitmap export's geometry. A null image with the reason in `errorText` when it cannot be made
// (too large for memory).
QImage RenderElementsImage(const std::vector<const TChartElement*>& elements,
                           QString* errorText = nullptr);

} // namespace sylvoran
