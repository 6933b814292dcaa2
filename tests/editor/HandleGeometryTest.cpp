// Geometry of handle drags: bending curves, moving their ends, resizing rotated text boxes.

#include "editor/HandleGeometry.h"
#include "chart/ChartArc.h"
#include "chart/ChartText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace sylvoran {
namespace {

// Builds a chart arc from a computed ArcGeometry so that the tests can measure the result with the
// arc's own MiddlePoint and BulgeHeight; Straight is stored as 1 or 0.
std::unique_ptr<TChartArc> ArcOf(const ArcGeometry& g) {
  auto owned = std::make_unique<TChartArc>(1);
  TChartArc& arc = *owned;
  arc.StartX = g.Start.X;
  arc.StartY = g.Start.Y;
  arc.EndX = g.End.X;
  arc.EndY = g.End.Y;
  arc.BoxLeft = g.Box.Left;
  arc.BoxTop = g.Box.Top;
  arc.BoxRight = g.Box.Right;
  arc.BoxBottom = g.Box.Bottom;
  arc.Straight = g.Straight ? 1 : 0;
  return owned;
}

// One bend case: the two chord ends and the point where the dragged handle is released.
struct BendCase {
  ChartPoint Start, End, Handle;
};

// Names each instance after its handle so that failures in the parameterised suite can be told
// apart.
void PrintTo(const BendCase& c, std::ostream* os) {
  *os << "handle_" << c.Handle.X << "_" << c.Handle.Y;
}

class Bend : public ::testing::TestWithParam<BendCase> {};

TEST_P(Bend, TheCurvePassesThroughTheHandleOnEitherSide) {
  const BendCase c = GetParam();
  const ArcGeometry g = BendByHandle(c.Start, c.End, c.Handle);
  ASSERT_FALSE(g.Straight);
  // The ends are the same two points, possibly swapped so that the arc bulges the right way.
  EXPECT_TRUE((g.Start == c.Start && g.End == c.End) || (g.Start == c.End && g.End == c.Start));
  const ChartPoint middle = ArcOf(g)->MiddlePoint();
  EXPECT_NEAR(middle.X, c.Handle.X, 2);
  EXPECT_NEAR(middle.Y, c.Handle.Y, 2);
}

// Each chord is tried with the handle on both sides (horizontal, vertical and diagonal), so the
// swap of ends that sets the bulge direction is exercised in every orientation.
INSTANTIATE_TEST_SUITE_P(HandleGeometry, Bend,
                         ::testing::Values(BendCase{{0, 0}, {200, 0}, {100, -40}},
                                           BendCase{{0, 0}, {200, 0}, {100, 40}},
                                           BendCase{{0, 0}, {0, 200}, {30, 100}},
                                           BendCase{{0, 0}, {0, 200}, {-30, 100}},
                                           BendCase{{0, 0}, {200, 200}, {130, 70}},
                                           BendCase{{0, 0}, {200, 200}, {70, 130}}));

TEST(HandleGeometry, AHandleOffTheBisectorIsProjectedOntoIt) {
  // The bisector of the chord from (0, 0) to (200, 0) is x = 100, so the handle at (160, −40) acts
  // as (100, −40): only its distance from the chord counts.
  const ArcGeometry g = BendByHandle({0, 0}, {200, 0}, {160, -40});
  const ChartPoint middle = ArcOf(g)->MiddlePoint();
  EXPECT_NEAR(middle.X, 100, 2);
  EXPECT_NEAR(middle.Y, -40, 2);
}

TEST(HandleGeometry, ALowBulgeOnALongChordStaysWithinTheRadiusLimit) {
  // A 3-unit bulge on a 4000-unit chord would need a radius of about (2000² + 3²) / (2 × 3) ≈
  // 666,668; the box's half-width must still stay within kMaxCurveRadius, plus one unit for
  // rounding.
  const ArcGeometry g = BendByHandle({0, 0}, {4000, 0}, {2000, 3});
  ASSERT_FALSE(g.Straight);
  EXPECT_LE((g.Box.Right - g.Box.Left) / 2.0, kMaxCurveRadius + 1);
  // A chord longer than twice the limit keeps the handle's radius; a hair's bulge on a very
  // long chord is straight.
  const ArcGeometry wide = BendByHandle({0, 0}, {30000, 0}, {15000, 300});
  ASSERT_FALSE(wide.Straight);
  const ChartPoint middle = ArcOf(wide)->MiddlePoint();
  EXPECT_NEAR(middle.Y, 300, 2);
  // A 1-unit bulge on a 2,000,000-unit chord is reported as straight.
  EXPECT_TRUE(BendByHandle({0, 0}, {2000000, 0}, {1000000, 1}).Straight);
}

TEST(HandleGeometry, DraggingAnEndKeepsTheBulgeHeight) {
  const ArcGeometry bent = BendByHandle({0, 0}, {200, 0}, {100, -40});
  const double height = BulgeHeight(*ArcOf(bent));
  EXPECT_NEAR(height, 40, 1);
  // BendByHandle may have swapped the ends, so movingStart picks whichever end lies at (200, 0).
  const bool movingStart = bent.Start == ChartPoint{200, 0};
  // Moving that end to (300, 0) lengthens the chord from 200 to 300, and the bulge must stay 40
  // high within rounding.
  const ArcGeometry moved = DragArcEnd(bent.Start, bent.End, movingStart, {300, 0}, height);
  ASSERT_FALSE(moved.Straight);
  EXPECT_NEAR(BulgeHeight(*ArcOf(moved)), height, 1.5);
  // Closer than twice the height: a semicircle of that radius towards the pointer.
  const ArcGeometry close = DragArcEnd(bent.Start, bent.End, movingStart, {50, 0}, height);
  const ChartPoint moving = movingStart ? close.Start : close.End;
  EXPECT_EQ(moving, (ChartPoint{80, 0}));
  EXPECT_NEAR((close.Box.Right - close.Box.Left) / 2.0, 40, 1);
}

// The text is rotated 30 degrees, and one corner is dragged to the pointer. That corner must land
// exactly, the opposite corner must stay, and the other two must be placed so that the sides still
// meet at a right angle.
TEST(HandleGeometry, ResizingARotatedTextBoxKeepsItsRightAngles) {
  TChartText text(1);
  text.Text = "A rotated text";
  text.Left = 100;
  text.Top = 100;
  text.Rotation = 300; // 30 degrees
  text.CalcLayout();
  const TextCorners before = CornersOf(text);
  const ChartPoint pointer{before.Bottom.X + 40, before.Bottom.Y + 10};
  const TextCorners after = ResizeTextBox(before, 4, pointer, text.Rotation);
  EXPECT_EQ(after.Bottom, pointer);
  EXPECT_EQ(after.Top, before.Top) << "the opposite corner stays";
  auto dot = [](ChartPoint o, ChartPoint a, ChartPoint b) {
    return (a.X - o.X) * static_cast<double>(b.X - o.X) +
           (a.Y - o.Y) * static_cast<double>(b.Y - o.Y);
  };
  const double len1 = std::hypot(after.Left.X - after.Top.X, after.Left.Y - after.Top.Y);
  const double len2 = std::hypot(after.Right.X - after.Top.X, after.Right.Y - after.Top.Y);
  // The dot product of the two sides at Top must stay below 2% of the product of their lengths
  // plus 2 units, which allows for corners rounded to whole chart units.
  EXPECT_LT(std::abs(dot(after.Top, after.Left, after.Right)), 0.02 * len1 * len2 + 2);
  // The wrap width is the length of the text's top edge.
  const double top = std::hypot(after.Top.X - after.Left.X, after.Top.Y - after.Left.Y);
  EXPECT_NEAR(WrapWidthFromBox(after, text.Rotation), top, 1);
}

TEST(HandleGeometry, UnrotatedTextWrapsAtItsBoxLessTheMargin) {
  // A 102-unit wide unrotated box wraps at 100, two units less.
  const TextCorners box{{0, 0}, {102, 0}, {0, 40}, {102, 40}};
  EXPECT_EQ(WrapWidthFromBox(box, 0), 100);
}

TEST(HandleGeometry, RotationFromATurnOfTheCorner) {
  // Turning the pointer a quarter clockwise on screen rotates the text 270 degrees
  // counter-clockwise.
  EXPECT_EQ(RotationAfterTurn(0, 10.0, 100.0), 2700);
  EXPECT_EQ(RotationAfterTurn(2700, 100.0, 10.0), 0);
  // The status text shows whole degrees clockwise, like the rotation dialog, so 2700 reads as 90.
  EXPECT_EQ(RotationStatusText(2700), QString(" Rotation:90") + QChar(0x00B0));
  EXPECT_EQ(RotationStatusText(0), QString(" Rotation:0") + QChar(0x00B0));
}

} // namespace
} // namespace sylvoran
