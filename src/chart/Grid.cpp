/*
 * Snaps points to the grid and works out the pixel positions where grid lines are drawn. Both use
 * SnapOne, which rounds a coordinate to the nearest multiple of its spacing, with halves away from
 * zero.
 */
#include "chart/Grid.h"

namespace sylvoran {

namespace {

int32_t SnapOne(int32_t v, int32_t spacing) {
  if (spacing < 1) {
    return v;
  }
  return ClampToInt32(RoundHalfAway(static_cast<double>(v) / spacing) * spacing);
}

} // namespace

ChartPoint SnapToGrid(ChartPoint p, bool gridOn, int32_t spacingX, int32_t spacingY) {
  if (!gridOn) {
    return p;
  }
  return {SnapOne(p.X, spacingX), SnapOne(p.Y, spacingY)};
}

std::vector<int> GridPositions(int32_t origin, int32_t spacing, float zoom, int extent) {
  std::vector<int> out;
  if (spacing < 1 || !(zoom > 0)) {
    return out;
  }
  const double step = spacing / static_cast<double>(zoom);
  if (!(step >= 1.0) || extent <= 0) {
    return out;
  }
  const int32_t first = SnapOne(origin, spacing);
  // Pixel offset of the first grid point from the origin. For example, origin 25, spacing 10 and
  // zoom 2 snap to 30 (2.5 rounds up), which gives pos 2.5.
  double pos = (static_cast<double>(first) - origin) / zoom;
  out.reserve(static_cast<size_t>(extent / step) + 2);
  for (; pos <= extent; pos += step) {
    out.push_back(static_cast<int>(RoundHalfAway(pos)));
  }
  return out;
}

} // namespace sylvoran
