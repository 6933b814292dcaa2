#pragma once

#include "chart/Geometry.h"

#include <vector>

namespace sylvoran {

// Each coordinate rounded to the nearest multiple of its grid spacing when snapping is on.
// A spacing below 1 leaves that coordinate as it is.
ChartPoint SnapToGrid(ChartPoint p, bool gridOn, int32_t spacingX, int32_t spacingY);

// Pixel positions of the grid along one axis of the drawing area: the first grid point at or
// before the origin, then every spacing / zoom pixels while not past `extent`. Empty when the
// spacing is not positive or a step would be under one pixel.
std::vector<int> GridPositions(int32_t origin, int32_t spacing, float zoom, int extent);

} // namespace sylvoran
