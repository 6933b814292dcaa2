/*
 * Computes the geometry of handle drags with no window involved: bending a curved line by its
 * curvature handle, dragging one of its ends, resizing and rotating text boxes, and the angles and
 * status text of a rotation drag. Arcs are built from their chord, its midpoint and a bulge
 * height, and come out as the box of their circle. Text corners are mapped between their names and
 * their place in the unrotated box through the rotation's quarter turn. The small vector helpers
 * work in doubles and round back to chart points only when a result is stored.
 */
#include "editor/HandleGeometry.h"

#include "chart/ChartArc.h"
#include "chart/ChartText.h"
#include "messages/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sylvoran {

namespace {

constexpr double kPi = kTwoPi / 2;

struct Vec {
  double X = 0;
  double Y = 0;
};

Vec operator-(Vec a, Vec b) {
  return {a.X - b.X, a.Y - b.Y};
}
Vec operator+(Vec a, Vec b) {
  return {a.X + b.X, a.Y + b.Y};
}
Vec operator*(double k, Vec a) {
  return {k * a.X, k * a.Y};
}
double Dot(Vec a, Vec b) {
  return a.X * b.X + a.Y * b.Y;
}
double Cross(Vec a, Vec b) {
  return a.X * b.Y - a.Y * b.X;
}
double Length(Vec a) {
  return std::hypot(a.X, a.Y);
}
Vec V(ChartPoint p) {
  return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}
ChartPoint P(Vec v) {
  return {Round32(v.X), Round32(v.Y)};
}

ChartRect CircleBox(Vec c, double r) {
  return {Round32(c.X - r), Round32(c.Y - r), Round32(c.X + r), Round32(c.Y + r)};
}

// Position of a named corner in the unrotated text box: (0,0) the text origin, (1,0) the end of
// the top edge, (1,1), (0,1). The names follow the layout of the text element.
enum CornerName { cnLeft = 0, cnTop = 1, cnRight = 2, cnBottom = 3 };

// At rotation 0 the top corner is the box origin. Any other rotation counts quarter turns from the
// left corner: for example, the top corner at 1800 tenths gives (1 + 2) % 4 = 3. Callers pass
// normalized rotations.
int BoxIndex(CornerName name, int rotation) {
  if (rotation == 0) {
    switch (name) {
    case cnTop:
      return 0;
    case cnRight:
      return 1;
    case cnBottom:
      return 2;
    default:
      return 3;
    }
  }
  return (static_cast<int>(name) + rotation / 900) % 4;
}

// For each box position, 1 when it lies at the end of the baseline. Corners that differ here from
// the fixed corner are reached along the baseline.
constexpr int kBoxU[4] = {0, 1, 1, 0};

CornerName NameOfTag(int tag) {
  switch (tag) {
  case 1:
    return cnTop;
  case 2:
    return cnRight;
  case 3:
    return cnLeft;
  default:
    return cnBottom;
  }
}

CornerName Opposite(CornerName n) {
  switch (n) {
  case cnTop:
    return cnBottom;
  case cnBottom:
    return cnTop;
  case cnLeft:
    return cnRight;
  default:
    return cnLeft;
  }
}

ChartPoint& Named(TextCorners& c, CornerName n) {
  switch (n) {
  case cnTop:
    return c.Top;
  case cnRight:
    return c.Right;
  case cnLeft:
    return c.Left;
  default:
    return c.Bottom;
  }
}

// Named hands out a reference, so it is given a copy here.
ChartPoint NamedConst(const TextCorners& c, CornerName n) {
  TextCorners copy = c;
  return Named(copy, n);
}

} // namespace

ArcGeometry BendByHandle(ChartPoint start, ChartPoint end, ChartPoint pointer) {
  ArcGeometry g;
  g.Start = start;
  g.End = end;
  const Vec s = V(start);
  const Vec e = V(end);
  const Vec d = e - s;
  const double len = Length(d);
  if (len == 0) {
    return g;
  }
  const Vec m = 0.5 * (s + e);
  Vec h;
  // A vertical or horizontal chord takes the handle straight from one pointer coordinate. Any
  // other chord projects the pointer onto the unit normal through the midpoint.
  if (start.X == end.X) {
    h = {static_cast<double>(pointer.X), m.Y};
  } else if (start.Y == end.Y) {
    h = {m.X, static_cast<double>(pointer.Y)};
  } else {
    const Vec n = (1.0 / len) * Vec{-d.Y, d.X};
    h = m + Dot(V(pointer) - m, n) * n;
  }
  const double height = Length(h - m);
  // Less than half a unit of bulge, or a handle that rounds onto the midpoint, leaves the curve
  // straight with its ends in their given order.
  if (P(h) == P(m) || height < 0.5) {
    return g; // on the chord's middle: straight
  }
  const double half = len / 2;
  Vec centre = m;
  double r = half;
  // This radius gives the circle through both ends and the handle. Example: a chord of 200 (half
  // 100) with height 50 gives r = (10000 + 2500) / 100 = 125, so the centre lies 75 from the
  // midpoint, away from the handle. When r is capped, the circle no longer passes through the
  // handle. A handle farther out than half the chord keeps r = half, with the centre on the
  // midpoint, which gives a semicircle.
  if (height <= half) {
    r = (half * half + height * height) / (2 * height);
    if (half < kMaxCurveRadius) {
      r = std::min(r, kMaxCurveRadius);
    } else if (r > kFlatCurveRadius) {
      return g; // too flat to tell from its chord: straight
    }
    // Since r ≥ half, the square root only needs the max to absorb rounding.
    const double fromMiddle = std::sqrt(std::max(0.0, r * r - half * half));
    centre = m - (fromMiddle / height) * (h - m);
  }
  g.Box = CircleBox(centre, r);
  g.Straight = false;
  // The arc runs counter-clockwise on screen from start to end, so its bulge lies on the side
  // where the cross product of the chord and the bulge is positive.
  if (Cross(d, h - m) < 0) {
    std::swap(g.Start, g.End);
  }
  return g;
}

double BulgeHeight(const TChartArc& arc) {
  if (arc.Straight) {
    return 0;
  }
  const double r = (static_cast<double>(arc.BoxRight) - arc.BoxLeft) / 2;
  const Vec c{arc.BoxLeft + r, arc.BoxTop + r};
  const Vec m = 0.5 * (V({arc.StartX, arc.StartY}) + V({arc.EndX, arc.EndY}));
  // This undoes the construction of BendByHandle: in the example there, 125 − 75 = 50.
  return r - Length(c - m);
}

ArcGeometry DragArcEnd(ChartPoint start, ChartPoint end, bool movingStart, ChartPoint pointer,
                       double height) {
  ArcGeometry g;
  const ChartPoint fixed = movingStart ? end : start;
  const Vec f = V(fixed);
  const Vec toPointer = V(pointer) - f;
  const double d = Length(toPointer);
  ChartPoint moving = pointer;
  // When the pointer is no more than twice the height from the fixed end, the moving end is pushed
  // out along the pointer's direction to exactly 2 × height. Example: height 50 with the pointer
  // 60 away puts the end 100 away, so a semicircle of radius 50 results.
  const bool semicircle = height > 0 && d > 0 && d / 2 <= height;
  if (semicircle) {
    moving = P(f + (2 * height / d) * toPointer);
  }
  g.Start = movingStart ? moving : start;
  g.End = movingStart ? end : moving;
  // A zero height or a pointer on the fixed end gives a straight line through the new ends.
  if (!(height > 0) || d == 0) {
    return g;
  }
  const Vec s = V(g.Start);
  const Vec e = V(g.End);
  const Vec chord = e - s;
  const double len = Length(chord);
  if (len == 0) {
    return g;
  }
  const Vec m = 0.5 * (s + e);
  double r = height;
  Vec centre = m;
  if (!semicircle) {
    const double half = len / 2;
    r = (half * half + height * height) / (2 * height);
    // The normal (−dy, dx) has a positive cross product with the chord, so the bulge lands on the
    // counter-clockwise side that BendByHandle produces by swapping. The centre sits r − height
    // behind the midpoint, so the arc's peak is exactly `height` out.
    const Vec bulge = (1.0 / len) * Vec{-chord.Y, chord.X};
    centre = m - (r - height) * bulge;
  }
  g.Box = CircleBox(centre, r);
  g.Straight = false;
  return g;
}

TextCorners CornersOf(const TChartText& t) {
  auto at = [&](ChartPoint c) {
    // Corners are stored relative to the element's top-left. They are summed in 64 bits and
    // clamped, so a far-off element cannot overflow.
    return ChartPoint{ClampToInt32(int64_t{t.Left} + c.X), ClampToInt32(int64_t{t.Top} + c.Y)};
  };
  return {at(t.TopCorner), at(t.RightCorner), at(t.LeftCorner), at(t.BottomCorner)};
}

ChartPoint& CornerOfTag(TextCorners& c, int tag) {
  return Named(c, NameOfTag(tag));
}

ChartPoint OppositeCornerOfTag(const TextCorners& c, int tag) {
  return NamedConst(c, Opposite(NameOfTag(tag)));
}

TextCorners ResizeTextBox(const TextCorners& c, int tag, ChartPoint pointer, int rotation) {
  const int r = NormalizeRotation(rotation);
  const double a = r / 10.0 * kPi / 180.0;
  // Screen Y grows downward, so a counter-clockwise rotation negates the sine.
  const Vec u{std::cos(a), -std::sin(a)}; // the text's baseline direction on screen
  const Vec v{std::sin(a), std::cos(a)};  // down the text
  const CornerName grabbed = NameOfTag(tag);
  const CornerName opposite = Opposite(grabbed);
  TextCorners out = c;
  const Vec o = V(NamedConst(c, opposite));
  const Vec g = V(pointer) - o;
  const int oBox = BoxIndex(opposite, r);
  for (CornerName n : {cnLeft, cnTop, cnRight, cnBottom}) {
    if (n == grabbed || n == opposite) {
      continue;
    }
    // Each free corner is the fixed corner plus the pointer offset projected onto one box axis.
    // Example at rotation 0, dragging the right corner with the left fixed: the top corner becomes
    // (fixed X, pointer Y) and the bottom corner becomes (pointer X, fixed Y).
    const bool alongU = kBoxU[BoxIndex(n, r)] != kBoxU[oBox];
    const Vec axis = alongU ? u : v;
    Named(out, n) = P(o + Dot(g, axis) * axis);
  }
  Named(out, grabbed) = pointer;
  return out;
}

TextCorners RotateTextBox(const TextCorners& c, ChartPoint centre, double degrees) {
  const double a = degrees * kPi / 180.0;
  const double cs = std::cos(a);
  const double sn = std::sin(a);
  const Vec o = V(centre);
  auto turn = [&](ChartPoint p) {
    const Vec d = V(p) - o;
    // With Y pointing down, this standard rotation with the sine's signs swapped turns
    // counter-clockwise as seen on screen.
    return P(o + Vec{d.X * cs + d.Y * sn, -d.X * sn + d.Y * cs});
  };
  return {turn(c.Top), turn(c.Right), turn(c.Left), turn(c.Bottom)};
}

int32_t WrapWidthFromBox(const TextCorners& c, int rotation) {
  const int r = NormalizeRotation(rotation);
  ChartPoint origin{};
  ChartPoint topEnd{};
  // The box origin and the end of the top edge are found by box position, whatever the rotation.
  for (CornerName n : {cnLeft, cnTop, cnRight, cnBottom}) {
    const int box = BoxIndex(n, r);
    if (box == 0) {
      origin = NamedConst(c, n);
    } else if (box == 1) {
      topEnd = NamedConst(c, n);
    }
  }
  const int32_t width = Round32(Length(V(topEnd) - V(origin)));
  // Example: an unrotated box whose top edge is 102 long gives 100. The result never goes below 0.
  return std::max(0, r == 0 ? width - 2 : width);
}

double ScreenAngleDegrees(ChartPoint from, ChartPoint to) {
  // Because screen Y points down, the angle grows clockwise. Directly below `from` is 90.
  const double a =
      std::atan2(static_cast<double>(to.Y) - from.Y, static_cast<double>(to.X) - from.X) * 180.0 /
      kPi;
  return a < 0 ? a + 360.0 : a;
}

int TurnDegrees(double startAngle, double currentAngle) {
  // Example: a start of 10 and a current angle of 350 give −340, then 20 after folding into 0 to
  // 359.
  int turn = static_cast<int>(RoundHalfAway(startAngle - currentAngle)) % 360;
  if (turn < 0) {
    turn += 360;
  }
  return turn;
}

int RotationAfterTurn(int stored, double startAngle, double currentAngle) {
  return NormalizeRotation(TurnDegrees(startAngle, currentAngle) * 10 + stored);
}

QString RotationStatusText(int tenths) {
  // Rounding to whole degrees can reach 360 (3595 tenths), and the modulo turns that into 0. The
  // stored counter-clockwise angle is shown clockwise, so 900 tenths displays as 270.
  const int r = static_cast<int>(RoundHalfAway(NormalizeRotation(tenths) / 10.0)) % 360;
  return Catalogue::Current().Str(Str::Rotation) + QString::number(r == 0 ? 0 : 360 - r) +
         QChar(0x00B0);
}

} // namespace sylvoran
