#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace sylvoran {

// Rounds to the nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline int64_t RoundHalfAway(double v) {
  if (!std::isfinite(v)) {
    return v > 0 ? std::numeric_limits<int64_t>::max()
                 : (v < 0 ? std::numeric_limits<int64_t>::min() : 0);
  }
  if (v >= 9.2e18) {
    return std::numeric_limits<int64_t>::max();
  }
  if (v <= -9.2e18) {
    return std::numeric_limits<int64_t>::min();
  }
  return std::llround(v);
}

// Clamps a wide value into the 32-bit range that coordinates are kept in.
inline int32_t ClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (v < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(v);
}

// RoundHalfAway, clamped to 32 bits.
inline int32_t Round32(double v) {
  return ClampToInt32(RoundHalfAway(v));
}

inline int32_t Larger(int32_t a, int32_t b) {
  return a > b ? a : b;
}
inline int32_t Smaller(int32_t a, int32_t b) {
  return a < b ? a : b;
}

struct ChartPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A rectangle in chart units given by its edges; Right and Bottom are the far edges.
struct ChartRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

// Two rectangles overlap or touch: no right edge lies left of the other's left edge, and so on.
inline bool RectsMeet(const ChartRect& a, const ChartRect& b) {
  return !(a.Right < b.Left || b.Right < a.Left || a.Bottom < b.Top || b.Bottom < a.Top);
}

constexpr double kTwoPi = 6.283185307179586;

// Angle of the vector from `b` to `a`, in [0, 2pi) (or degrees when radians are not wanted).
// With mathOrientation it is measured from +x towards +y (downwards on screen), otherwise from
// -y (up on screen) towards +x. Without clockwise the angle is replaced by 2pi minus it.
double AngleOf(ChartPoint a, ChartPoint b, bool radiansWanted, bool mathOrientation,
               bool clockwise);

// a + b brought once into [0, 2pi) or [0, 360).
double AddAngle(bool radians, double a, double b);

// Rotates `p` about `centre` by `angle` radians (nothing happens for 0); results rounded.
void RotatePoint(ChartPoint centre, ChartPoint& p, double angle);

} // namespace sylvoran
