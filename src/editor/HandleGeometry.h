#pragma once

#include "chart/Geometry.h"

#include <QString>

namespace sylvoran {

class TChartArc;
class TChartText;

// Geometry of handle drags, free of any window.

// The largest radius a curved line gets from its curvature handle. A chord longer than twice
// that keeps the radius the handle gives, up to kFlatCurveRadius, beyond which it is straight.
inline constexpr double kMaxCurveRadius = 8000.0;
inline constexpr double kFlatCurveRadius = 1.0e8;

// A curved line: its ends, the box of its circle, and whether it is drawn straight. The arc runs
// counter-clockwise on screen from Start to End.
struct ArcGeometry {
  ChartPoint Start, End;
  ChartRect Box;
  bool Straight = true;
  friend bool operator==(const ArcGeometry&, const ArcGeometry&) = default;
};

// The curvature handle of the chord from `start` to `end` dragged to `pointer`: the handle stays
// on the chord's perpendicular bisector. On the chord's middle the curve is straight; otherwise
// the curve passes through the handle (a semicircle when the handle is farther out than half the
// chord; the radius limited as above). The ends are swapped when that puts the bulge on
// the handle's side.
ArcGeometry BendByHandle(ChartPoint start, ChartPoint end, ChartPoint pointer);

// The bulge height of a curved line: its radius minus the distance from its circle's centre to
// the middle of its chord; 0 for a straight one.
double BulgeHeight(const TChartArc& arc);

// One end of a bent curve dragged to `pointer` while the other stays, keeping the bulge height.
// When half the new chord is not more than the height the curve becomes a semicircle of that
// radius pointing at the pointer.
ArcGeometry DragArcEnd(ChartPoint start, ChartPoint end, bool movingStart, ChartPoint pointer,
                       double height);

// The four corners of a text box, in chart coordinates (not relative to the element).
struct TextCorners {
  ChartPoint Top, Right, Left, Bottom;
  friend bool operator==(const TextCorners&, const TextCorners&) = default;
};
TextCorners CornersOf(const TChartText& text);

// Handle tags 1 to 4 map to the top, right, left and bottom corner of a text.
ChartPoint& CornerOfTag(TextCorners& c, int tag);
ChartPoint OppositeCornerOfTag(const TextCorners& c, int tag);

// The corner of `tag` follows `pointer`; the opposite corner stays and the two others are placed
// so that the box keeps its rotation (tenths of a degree, counter-clockwise on screen).
TextCorners ResizeTextBox(const TextCorners& c, int tag, ChartPoint pointer, int rotation);

// The box turned counter-clockwise on screen about `centre` by `degrees`.
TextCorners RotateTextBox(const TextCorners& c, ChartPoint centre, double degrees);

// The wrap width a text gets from its box: the length of its unrotated top edge (the two extra
// units an unrotated text's box is wider than its text are taken off again).
int32_t WrapWidthFromBox(const TextCorners& c, int rotation);

// Clockwise angle on screen of the direction from `from` to `to`, degrees in [0, 360).
double ScreenAngleDegrees(ChartPoint from, ChartPoint to);

// The rotation after dragging a text corner from `startAngle` to `currentAngle` (both clockwise
// screen angles seen from the opposite corner): the turn in whole degrees, added to `stored`,
// in tenths of a degree 0 to 3599.
int RotationAfterTurn(int stored, double startAngle, double currentAngle);
// The turn in whole degrees, counter-clockwise on screen.
int TurnDegrees(double startAngle, double currentAngle);

// " Rotation:" and the rotation as a clockwise angle in whole degrees with the degree sign.
QString RotationStatusText(int tenths);

} // namespace sylvoran
