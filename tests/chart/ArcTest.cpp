/*
 * Tests for the arc chart element, each built by the Arc helper on the box from 50 to 150, so the
 * circle has radius 50 about (100, 100). The tests cover quadrant numbering, the bounds margins,
 * the middle point, hit tests, drawn pixels, selection handles, scaling, the stream round trip and
 * cloning. Expected values are worked out by hand from that circle.
 */
#include "chart/ChartArc.h"
#include "chart/ChartStream.h"
#include "chart/ElementFactory.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"

#include "../support/TestServices.h"
#include "ChartTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Canvas;

// A circle of radius 50 about (100, 100) and a point in each quadrant, numbered clockwise from
// straight up: 1 upper right, 2 lower right, 4 lower left, 8 upper left.
constexpr ChartPoint kQ1{135, 65}, kQ2{135, 135}, kQ4{65, 135}, kQ8{65, 65};

// Bounds are computed from the given start, end and fixed box. An empty EditContext gives the
// default margin of 3 units that the bounds tests expect.
std::unique_ptr<TChartArc> Arc(ChartPoint s, ChartPoint e, bool straight = false) {
  auto a = std::make_unique<TChartArc>(1);
  a->StartX = s.X;
  a->StartY = s.Y;
  a->EndX = e.X;
  a->EndY = e.Y;
  a->BoxLeft = 50;
  a->BoxTop = 50;
  a->BoxRight = 150;
  a->BoxBottom = 150;
  a->Straight = straight ? 1 : 0;
  // Tests read Left, Top, Width and Height straight after construction, so the bounds must be
  // computed here.
  a->UpdateBounds({});
  return a;
}

TEST(Arc, QuadrantsClockwiseFromUp) {
  auto a = Arc(kQ1, kQ2);
  EXPECT_EQ(a->Quadrant(kQ1.X, kQ1.Y), 1);
  EXPECT_EQ(a->Quadrant(kQ2.X, kQ2.Y), 2);
  EXPECT_EQ(a->Quadrant(kQ4.X, kQ4.Y), 4);
  EXPECT_EQ(a->Quadrant(kQ8.X, kQ8.Y), 8);
  // A point on an axis belongs to the quadrant that starts there going clockwise: up gives 1,
  // right gives 2, down gives 4, left gives 8.
  EXPECT_EQ(a->Quadrant(100, 40), 1) << "straight up";
  EXPECT_EQ(a->Quadrant(160, 100), 2) << "straight right";
  EXPECT_EQ(a->Quadrant(100, 160), 4) << "straight down";
  EXPECT_EQ(a->Quadrant(40, 100), 8) << "straight left";
}

// Every pair of quadrants, with the arc running counter-clockwise the short way: the extremes
// of the circle it passes widen the bounds.
TEST(Arc, BoundsForEveryQuadrantPair) {
  struct Case {
    ChartPoint Start, End;
    // Each letter is a circle extreme the arc passes: r sets x to 150, b sets y to 150, l sets x
    // to 50, t sets y to 50.
    const char* Extremes; // r, b, l, t
  } const cases[] =
      {
          {kQ2, kQ1, "r"},      {kQ4, kQ1, "rb"}, {kQ1, kQ4, "lt"}, {kQ4, kQ2, "b"},
          {kQ1, kQ8, "t"},      {kQ2, kQ8, "tr"}, {kQ8, kQ2, "lb"}, {kQ8, kQ4, "l"},
          {{143, 75}, kQ1, ""}, // one quadrant, no extreme between
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("extremes ") + c.Extremes);
    auto arc = Arc(c.Start, c.End);
    // The expected bounds start as the box of the two end points and widen to the circle's edge
    // for each extreme passed.
    int32_t l = std::min(c.Start.X, c.End.X), r = std::max(c.Start.X, c.End.X);
    int32_t t = std::min(c.Start.Y, c.End.Y), b = std::max(c.Start.Y, c.End.Y);
    for (const char* x = c.Extremes; *x; ++x) {
      switch (*x) {
      case 'r':
        r = 150;
        break;
      case 'b':
        b = 150;
        break;
      case 'l':
        l = 50;
        break;
      case 't':
        t = 50;
        break;
      }
    }
    // A margin of 3 is added on every side, so the size grows by 6. For kQ2 to kQ1 ("r"), l=135
    // and r=150, giving Left 132 and Width 21.
    EXPECT_EQ(arc->Left, l - 3);
    EXPECT_EQ(arc->Top, t - 3);
    EXPECT_EQ(arc->Width, r - l + 6);
    EXPECT_EQ(arc->Height, b - t + 6);
  }
}

// Arcs running the long way round are contained by their bounds as well.
TEST(Arc, BoundsContainAnArcRunningTheLongWay) {
  const struct {
    ChartPoint Start, End;
  } cases[] = {{kQ1, kQ2}, {kQ8, kQ1}, {kQ2, kQ4}, {kQ1, {143, 75}}, {kQ4, kQ8}};
  for (const auto& c : cases) {
    auto arc = Arc(c.Start, c.End);
    // With y negated, angles grow counter-clockwise on screen.
    const double a0 = std::atan2(-(c.Start.Y - 100.0), c.Start.X - 100.0);
    double a1 = std::atan2(-(c.End.Y - 100.0), c.End.X - 100.0);
    // a1 is raised above a0 so the sweep runs counter-clockwise from start to end, which is the
    // long way round for these cases.
    while (a1 <= a0) {
      a1 += 2 * M_PI;
    }
    // Each of the 101 samples along the sweep, rounded to whole units, must lie within the bounds,
    // edges included.
    for (int i = 0; i <= 100; ++i) {
      const double a = a0 + (a1 - a0) * i / 100;
      const int32_t x = static_cast<int32_t>(std::lround(100 + 50 * std::cos(a)));
      const int32_t y = static_cast<int32_t>(std::lround(100 - 50 * std::sin(a)));
      EXPECT_TRUE(x >= arc->Left && x <= arc->Left + arc->Width && y >= arc->Top &&
                  y <= arc->Top + arc->Height)
          << "(" << x << "," << y << ") from (" << c.Start.X << "," << c.Start.Y << ")";
    }
  }
}

TEST(Arc, BoundsMarginAtTheZoomAndTheMinimum) {
  ViewTransform view;
  view.Zoom = 2;
  // Both points are equal, so the arc has no extent. At zoom 2 the margin is 6 units on each side,
  // giving Left 100-6=94 and Width 12.
  auto arc = Arc({100, 100}, {100, 100}, true);
  arc->UpdateBounds(EditContext{nullptr, &view, nullptr});
  EXPECT_EQ(arc->Left, 94);
  EXPECT_EQ(arc->Width, 12) << "never below 6 pixels";

  // A thick pen reaches out on every side alike.
  auto thick = Arc(kQ8, kQ4);
  // Half the pen width, 5, is added on each side on top of the margin. kQ8 to kQ4 passes only the
  // left extreme, so the left bound is 50.
  thick->Pen.Width = 10;
  thick->UpdateBounds({});
  EXPECT_EQ(thick->Left, 50 - 5 - 3);
  EXPECT_EQ(thick->Top, 65 - 5 - 3);
  EXPECT_EQ(thick->GetRight(), 65 + 5 + 3);
  EXPECT_EQ(thick->GetBottom(), 135 + 5 + 3);
}

// A curve's middle point lies halfway along its counter-clockwise sweep. A straight one uses the
// chord's midpoint: (10,20) to (30,41) gives (20,30), because 30.5 is truncated.
TEST(Arc, MiddlePoint) {
  EXPECT_EQ(Arc({150, 100}, {50, 100})->MiddlePoint(), (ChartPoint{100, 50}))
      << "counter-clockwise from the right over the top";
  EXPECT_EQ(Arc({50, 100}, {150, 100})->MiddlePoint(), (ChartPoint{100, 150}));
  EXPECT_EQ(Arc({100, 150}, {100, 50})->MiddlePoint(), (ChartPoint{150, 100}))
      << "a vertical chord with the end above";
  EXPECT_EQ(Arc({100, 50}, {100, 150})->MiddlePoint(), (ChartPoint{50, 100}));
  EXPECT_EQ(Arc({10, 20}, {30, 41}, true)->MiddlePoint(), (ChartPoint{20, 30}));
}

TEST(Arc, HitTestOnTheCircle) {
  auto arc = Arc({150, 100}, {50, 100});
  EXPECT_TRUE(arc->HitTest({100, 50}, nullptr));
  // A point 3 units off the circle still hits and 4 units does not, which matches the margin.
  EXPECT_TRUE(arc->HitTest({100, 53}, nullptr));
  EXPECT_FALSE(arc->HitTest({100, 54}, nullptr));
  EXPECT_FALSE(arc->HitTest({100, 150}, nullptr)) << "the lower half is outside the bounds";
  // With exact true, only the curve itself counts. The rectangle 90..110 by 70..80 lies wholly
  // inside the circle, so only the inexact, bounds-based test finds it.
  EXPECT_TRUE(arc->IntersectsRect({90, 40, 110, 60}, true)) << "corners inside and outside";
  EXPECT_FALSE(arc->IntersectsRect({90, 70, 110, 80}, true)) << "wholly inside the circle";
  EXPECT_TRUE(arc->IntersectsRect({90, 70, 110, 80}, false));
  auto straight = Arc({0, 0}, {100, 0}, true);
  EXPECT_TRUE(straight->HitTest({50, 2}, nullptr));
}

TEST(Arc, PixelsOnTheUpperHalfOnly) {
  Canvas c;
  auto arc = Arc({150, 100}, {50, 100});
  arc->Pen = {lsSolid, 0, 0};
  arc->Draw(c.Context());
  EXPECT_GT(c.InkIn(QRect(95, 48, 11, 5)), 0) << "the top of the circle";
  EXPECT_EQ(c.InkIn(QRect(0, 103, 200, 97)), 0) << "nothing below the chord";
  // No ink may fall outside the bounds box from 48 to 152 across and 48 to 103 down.
  EXPECT_EQ(c.InkOutside(QRect(48, 48, 105, 56)), 0);
}

TEST(Arc, SelectionAndHandles) {
  Selection sel;
  testing::RecordingEditorHost host;
  ViewTransform view;
  view.SetAreaSize(800, 600);
  const EditContext ctx{&sel, &view, &host};
  auto arc = Arc({150, 100}, {50, 100});
  arc->Select(ctx, true, false);
  ASSERT_NE(arc->Outline, nullptr);
  EXPECT_EQ(arc->Outline->Attached, 0) << "a curve is never attached";
  EXPECT_EQ(arc->Outline->Left, 50) << "the end point first";
  EXPECT_EQ(arc->Outline->Width, 100);
  EXPECT_EQ(arc->Outline->Box, (ChartRect{50, 50, 150, 150}));
  arc->PlaceHandles(ctx);
  // Each handle sits 3 pixels up and left of its point: the start (150,100) gives (147,97), and
  // the middle (100,50) gives (97,47).
  EXPECT_EQ(host.HandlePos[HandleLnE], QPoint(147, 97)) << "on the start point";
  EXPECT_EQ(host.HandlePos[HandleLnS], QPoint(47, 97));
  EXPECT_EQ(host.HandlePos[HandleTL], QPoint(97, 47)) << "on the middle point";
}

TEST(Arc, ScaleRecordAndClone) {
  auto arc = Arc({150, 100}, {50, 100});
  arc->Pen = {lsDash, 3, 0x00FF00};
  // Scaling by 2 about (50,50) moves x 150 to 250, both for the start and the box's right edge,
  // and doubles the pen width from 3 to 6.
  arc->ScaleAbout({}, 50, 50, 2, 2);
  EXPECT_EQ(arc->StartX, 250);
  EXPECT_EQ(arc->BoxRight, 250);
  EXPECT_EQ(arc->Pen.Width, 6);
  auto straight = Arc({10, 10}, {20, 20}, true);
  straight->ScaleAbout({}, 0, 0, 2, 2);
  EXPECT_EQ(straight->BoxRight, 150) << "a straight curve keeps its box";

  ChartWriter out;
  ASSERT_TRUE(arc->WriteToStream(out));
  ChartReader in(out.Data());
  // The reader halves coordinates as it reads: 250 becomes 125, and BoxLeft 50 becomes 25.
  in.ScaleX = 0.5;
  in.ScaleY = 0.5;
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  auto* back = static_cast<TChartArc*>(e.get());
  EXPECT_EQ(back->StartX, 125);
  EXPECT_EQ(back->BoxLeft, 25);
  EXPECT_EQ(back->BoxBottom, 125);
  EXPECT_EQ(back->Straight, 0);
  // The record must be read to its last byte.
  EXPECT_EQ(in.Remaining(), 0);

  auto c = arc->Clone(nullptr);
  ChartWriter a1, a2;
  arc->WriteToStream(a1);
  c->WriteToStream(a2);
  // Identical stream bytes show the clone copied every field that is written.
  EXPECT_EQ(a1.Data(), a2.Data());
}

} // namespace
} // namespace sylvoran
