/*
 * Angle and rotation helpers on integer chart points. AngleOf measures a direction in either
 * orientation and sense, AddAngle wraps a sum once into a full turn, and RotatePoint turns a point
 * about a centre and rounds the result.
 */
#include "chart/Geometry.h"

namespace sylvoran {

double AngleOf(ChartPoint a, ChartPoint b, bool radiansWanted, bool mathOrientation,
               bool clockwise) {
  const double dx = static_cast<double>(a.X) - b.X;
  const double dy = static_cast<double>(a.Y) - b.Y;
  double angle = 0;
  // Axis-parallel vectors are handled exactly so that no rounding creeps in.
  if (dx == 0 && dy == 0) {
    angle = 0;
  } else if (dx == 0) {
    angle = dy > 0 ? kTwoPi / 4 : 3 * kTwoPi / 4;
  } else if (dy == 0) {
    angle = dx > 0 ? 0 : kTwoPi / 2;
  } else {
    angle = std::atan2(dy, dx);
    if (angle < 0) {
      angle += kTwoPi;
    }
  }
  if (!mathOrientation) {
    // From the upward axis towards +x: up (0,-1) is 0, right is pi/2.
    angle += kTwoPi / 4;
    if (angle >= kTwoPi) {
      angle -= kTwoPi;
    }
  }
  // A zero angle stays zero, so it never becomes a full turn.
  if (!clockwise && angle != 0) {
    angle = kTwoPi - angle;
  }
  if (!radiansWanted) {
    // 57.296 is close to 180/pi, so pi/2 gives about 90.0 degrees.
    angle *= 57.296;
  }
  return angle;
}

double AddAngle(bool radians, double a, double b) {
  const double full = radians ? kTwoPi : 360.0;
  double r = a + b;
  if (r >= full) {
    r -= full;
  } else if (r < 0) {
    r += full;
  }
  return r;
}

void RotatePoint(ChartPoint centre, ChartPoint& p, double angle) {
  if (angle == 0) {
    return;
  }
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double x = static_cast<double>(p.X) - centre.X;
  const double y = static_cast<double>(p.Y) - centre.Y;
  p.X = Round32(c * x - s * y + centre.X);
  p.Y = Round32(s * x + c * y + centre.Y);
}

} // namespace sylvoran
