/*
 * Tests for the chart view's coordinate mapping and zoom helpers. ViewTransform converts between
 * chart units and window pixels through Zoom, which holds chart units per pixel (so 50 % is 2.0),
 * and WindowOrigin, the chart point at the window's top-left. SetAreaSize and UpdateViewExtent fix
 * the visible span, which in turn limits how far the origin may move. Free functions cover the
 * zoom step table, the mouse wheel factor, locale-aware zoom texts and parsing, and the grid used
 * for drawing and snapping.
 */
#include "chart/ViewTransform.h"
#include "chart/Grid.h"

#include <cmath>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// One row of the chart-to-screen table: a zoom in percent, a chart coordinate and the pixel it
// must map to.
struct ConversionCase {
  double Percent;
  int64_t Chart;
  int32_t Screen;
};

// At 50 % Zoom is 2, so chart 5 is 2.5 pixels and rounds to 3, chart -5 to -3, chart 7 (3.5) to 4
// and chart 1 (0.5) to 1; a half always rounds away from zero.
TEST(ViewTransform, ChartToScreenRoundsHalvesAwayFromZero) {
  const ConversionCase cases[] = {
      {100, 7, 7},    {100, -7, -7}, {200, 10, 20}, {200, -10, -20}, {50, 5, 3},
      {50, -5, -3},   {50, 4, 2},    {50, 7, 4},    {50, -7, -4},    {400, 3, 12},
      {400, -3, -12}, {50, 1, 1},    {50, -1, -1},  {200, 0, 0},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Percent << "% chart " << c.Chart);
    ViewTransform v;
    // Zoom is the inverse of the percentage, so 400 % becomes 0.25 and 50 % becomes 2.
    v.Zoom = static_cast<float>(100.0 / c.Percent);
    EXPECT_EQ(v.ChartToScreenX(c.Chart), c.Screen);
    // The same row is checked on Y because both axes are expected to use the same mapping, with no
    // flip.
    EXPECT_EQ(v.ChartToScreenY(c.Chart), c.Screen);
  }
}

// The pixel is multiplied by Zoom, rounded with halves away from zero, and the origin is added. At
// 400 % pixel 2 gives 0.5, so 1, and pixel -6 gives -1.5, so -2; at 50 % with origin 100, pixel -1
// gives -2 + 100 = 98.
TEST(ViewTransform, ScreenToChartRoundsHalvesAwayFromZeroAndAddsOrigin) {
  struct Case {
    double Percent;
    int32_t Origin;
    int64_t Pixel;
    int32_t Chart;
  } const cases[] = {
      {100, 0, 15, 15}, {50, 0, 3, 6},    {400, 0, 1, 0},   {400, 0, 2, 1},    {400, 0, -2, -1},
      {400, 0, -6, -2}, {200, 10, 3, 12}, {200, 10, -3, 8}, {50, 100, -1, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Percent << "% pixel " << c.Pixel);
    ViewTransform v;
    v.Zoom = static_cast<float>(100.0 / c.Percent);
    // Both origin components get the same value so that each row can be checked on X and on Y.
    v.WindowOrigin = {c.Origin, c.Origin};
    EXPECT_EQ(v.ScreenToChartX(c.Pixel), c.Chart);
    EXPECT_EQ(v.ScreenToChartY(c.Pixel), c.Chart);
  }
}

// At 400 % INT32_MAX would become four times larger in pixels; the result must stop at the int32
// range. At Zoom 100000 one million pixels is 1e11 chart units, far past either limit.
TEST(ViewTransform, ExtremeCoordinatesClampInsteadOfOverflowing) {
  ViewTransform v;
  v.Zoom = 0.25f; // 400 %
  EXPECT_EQ(v.ChartToScreenX(INT32_MAX), INT32_MAX);
  EXPECT_EQ(v.ChartToScreenX(INT32_MIN), INT32_MIN);
  v.Zoom = 100000.0f; // 0.001 %
  // Y keeps origin 0, so the Y check shows that clamping does not depend on a large origin.
  v.WindowOrigin = {ViewTransform::MaxCoord, 0};
  EXPECT_EQ(v.ScreenToChartX(1'000'000), INT32_MAX);
  EXPECT_EQ(v.ScreenToChartY(-1'000'000), INT32_MIN);
}

TEST(ViewTransform, OriginStaysWithinLimits) {
  // The origin may go one visible span before 0 (so that the chart's top-left corner can come
  // to the middle of the window) and up to MaxCoord less that span.
  ViewTransform v;
  // At 100 % an 800-pixel-wide area spans 800 chart units, so the X origin is limited to -800 and
  // MaxCoord - 800.
  v.SetAreaSize(800, 600);
  int32_t x = -800;
  // ChangeWindowOrigin takes a delta, the origin by reference and the span, and returns whether
  // the origin actually moved.
  EXPECT_FALSE(v.ChangeWindowOrigin(-10, x, 800)) << "scrolling left at the limit does nothing";
  EXPECT_EQ(x, -800);
  // From -800 a delta of 825 lands at 25, well inside the limits.
  EXPECT_TRUE(v.ChangeWindowOrigin(825, x, 800));
  EXPECT_EQ(x, 25);
  // A delta far past the limit is clamped and still counts as a change, because the origin moved
  // from 25.
  EXPECT_TRUE(v.ChangeWindowOrigin(-10000, x, 800));
  EXPECT_EQ(x, -800);
  x = ViewTransform::MaxCoord - 900;
  // A delta of INT32_MAX must not overflow when added; the result is clamped to the upper limit.
  EXPECT_TRUE(v.ChangeWindowOrigin(INT32_MAX, x, 800));
  EXPECT_EQ(x, ViewTransform::MaxCoord - 800);
  EXPECT_FALSE(v.ChangeWindowOrigin(0, x, 800));

  v.WindowOrigin = {-5000, INT32_MAX};
  // UpdateViewExtent clamps each axis against its own span (800 wide, 600 high) and sets
  // VisibleRight and VisibleBottom to origin plus span: -800 + 800 = 0 and MaxCoord - 600 + 600 =
  // MaxCoord.
  v.UpdateViewExtent();
  EXPECT_EQ(v.WindowOrigin.X, -800);
  EXPECT_EQ(v.WindowOrigin.Y, ViewTransform::MaxCoord - 600);
  EXPECT_EQ(v.VisibleRight, 0);
  EXPECT_EQ(v.VisibleBottom, ViewTransform::MaxCoord);
  // At 50 % the span, and so the limit, doubles.
  v.Zoom = 2.0f;
  v.WindowOrigin = {INT32_MIN, 0};
  v.UpdateViewExtent();
  // With Zoom 2 the span is 800 × 2 = 1600 chart units, so the lower limit becomes -1600.
  EXPECT_EQ(v.WindowOrigin.X, -1600);
}

TEST(ViewTransform, ZoomKeepsTheCentre) {
  ViewTransform v;
  v.SetAreaSize(800, 600);
  v.WindowOrigin = {1000000, 2000000};
  v.UpdateViewExtent();
  const ChartPoint centre = v.VisibleCentre();
  // The centre is the origin plus half the span: 1000000 + 400 and 2000000 + 300.
  EXPECT_EQ(centre, (ChartPoint{1000400, 2000300}));
  for (double percent : {200.0, 50.0, 400.0, 0.5, 100.0}) {
    SCOPED_TRACE(percent);
    // SetZoomPercent puts the given chart point at the middle of the window; rounding the origin
    // to whole units allows one unit of error.
    v.SetZoomPercent(percent, centre);
    const ChartPoint now = v.VisibleCentre();
    EXPECT_NEAR(now.X, centre.X, 1);
    EXPECT_NEAR(now.Y, centre.Y, 1);
  }
  // A point near the chart's top-left corner comes to the middle as well.
  v.SetZoomPercent(1, {100, 100});
  EXPECT_EQ(v.VisibleCentre(), (ChartPoint{100, 100}));
  // At 1 % Zoom is 100, so the span is 80000 by 60000 and half of it is 40000 by 30000; the origin
  // 100 - 40000 lies above the lower limit of -80000, so it is not clamped.
  EXPECT_EQ(v.WindowOrigin, (ChartPoint{100 - 40000, 100 - 30000}));
}

TEST(ViewTransform, ZoomAboutAPointKeepsItUnderThePixel) {
  ViewTransform v;
  v.SetAreaSize(800, 600);
  v.WindowOrigin = {1000, 2000};
  v.UpdateViewExtent();
  for (double percent : {5.0, 37.5, 100.0, 200.0}) {
    SCOPED_TRACE(percent);
    // ZoomAbout takes the new percentage, a chart point (given with a half to test rounding) and
    // the pixel that point must stay under.
    v.ZoomAbout(percent, 1234.5, 2345.5, 300, 200);
    // The origin is a whole chart unit, so the point can be off by up to half a unit, which is 0.5
    // / Zoom pixels; 1e-9 absorbs floating-point error.
    EXPECT_NEAR((1234.5 - v.WindowOrigin.X) / v.Zoom, 300, 0.5 / v.Zoom + 1e-9);
    EXPECT_NEAR((2345.5 - v.WindowOrigin.Y) / v.Zoom, 200, 0.5 / v.Zoom + 1e-9);
  }
}

// The steps follow the table 1, 10, 20, 50, 80, 100, 150, 200, 400: zooming in goes to the next
// larger entry, out to the next smaller. Below 1 % the rows show the value doubling in and halving
// out (0.4 gives 0.8 and 0.2), with 0.001 as the floor; 99.6 is treated as 100, and above 400
// neither step exists.
TEST(ZoomSteps, FollowTheStepTable) {
  struct Case {
    double Percent;
    std::optional<double> In;
    std::optional<double> Out;
  } const cases[] = {
      {1, 10, 0.5},
      {2, 10, 1},
      {9, 10, 1},
      {10, 20, 1},
      {11, 20, 10},
      {19, 20, 10},
      {20, 50, 10},
      {21, 50, 20},
      {49, 50, 20},
      {50, 80, 20},
      {51, 80, 50},
      {80, 100, 50},
      {81, 100, 80},
      {99, 100, 80},
      {100, 150, 80},
      {101, 150, 100},
      {150, 200, 100},
      {151, 200, 150},
      {200, 400, 150},
      {201, 400, 200},
      {399, 400, 200},
      {400, std::nullopt, 200},
      {0.4, 0.8, 0.2},
      {0.001, 0.002, 0.001},
      {1.4, 10, 0.7},
      {99.6, 150, 80},
      {450, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Percent);
    EXPECT_EQ(ZoomInStep(c.Percent), c.In);
    EXPECT_EQ(ZoomOutStep(c.Percent), c.Out);
  }
}

TEST(ZoomSteps, EnabledStatesAndWheel) {
  // These take the Zoom value, not the percentage: 0.25 is 400 %, and zoom out stops at 99999.
  EXPECT_FALSE(ZoomInEnabled(0.25f)) << "zoom in is off at 400 %";
  EXPECT_TRUE(ZoomInEnabled(0.5f));
  EXPECT_TRUE(ZoomOutEnabled(99998.0f));
  EXPECT_FALSE(ZoomOutEnabled(99999.0f));
  // A delta of 120 is one notch and multiplies Zoom by 0.94; a negative delta divides by it.
  EXPECT_DOUBLE_EQ(WheelZoomFactor(1.0f, 120), 0.94);
  EXPECT_DOUBLE_EQ(WheelZoomFactor(1.0f, -120), 1.0 / 0.94);
  // 0.3 × 0.94^10 is about 0.16, past 400 %, so the result stops at 0.25; likewise 90000 / 0.94^10
  // stops at 100000.
  EXPECT_DOUBLE_EQ(WheelZoomFactor(0.3f, 1200), 0.25) << "the wheel never passes 400 %";
  EXPECT_DOUBLE_EQ(WheelZoomFactor(90000.0f, -1200), 100000.0) << "nor 0.001 %";
  // Ten notches are the same step at every zoom, and back again returns to the start.
  for (float zoom : {0.5f, 1.0f, 5.0f, 500.0f}) {
    SCOPED_TRACE(zoom);
    const double in = WheelZoomFactor(zoom, 1200);
    // The factor per ten notches is the same whatever the starting zoom, so it is applied
    // multiplicatively.
    EXPECT_NEAR(in / zoom, std::pow(0.94, 10), 1e-6);
    EXPECT_NEAR(WheelZoomFactor(static_cast<float>(in), -1200), zoom, zoom * 1e-6);
  }
}

// ZoomPercentText shows whole numbers from 1 % up (33.4 gives 33, 399.5 rounds to 400) and three
// decimals below 1 %, with the locale's decimal separator. ZoomBoxText always shows three decimals
// and no group separator. ZoomDisplayText drops trailing zeros, as 5.785 gives 5.8 and 5.0 gives
// 5, and keeps three significant places below 1 %.
TEST(ZoomText, StatusAndBoxTextsFollowTheLocale) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  struct Case {
    double Percent;
    const char* English;
    const char* German;
  } const cases[] = {
      {100, "100", "100"},     {33.4, "33", "33"},         {1, "1", "1"},
      {0.5, "0.500", "0,500"}, {0.0125, "0.013", "0,013"}, {399.5, "400", "400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Percent);
    EXPECT_EQ(ZoomPercentText(c.Percent, english), QString::fromLatin1(c.English));
    EXPECT_EQ(ZoomPercentText(c.Percent, german), QString::fromLatin1(c.German));
  }
  EXPECT_EQ(ZoomBoxText(106.383, english), "106.383");
  EXPECT_EQ(ZoomBoxText(106.383, german), "106,383");
  EXPECT_EQ(ZoomBoxText(1234.5, german), "1234,500") << "no group separator in the box";

  const Case shown[] = {
      {400, "400", "400"},        {106.383, "106", "106"},   {10, "10", "10"}, {9.96, "10", "10"},
      {5.785, "5.8", "5,8"},      {5.0, "5", "5"},           {1, "1", "1"},    {0.5, "0.5", "0,5"},
      {0.0125, "0.013", "0,013"}, {0.001, "0.001", "0,001"},
  };
  for (const Case& c : shown) {
    SCOPED_TRACE(c.Percent);
    EXPECT_EQ(ZoomDisplayText(c.Percent, english), c.English);
    EXPECT_EQ(ZoomDisplayText(c.Percent, german), c.German);
  }
}

// ParseZoomText trims blanks and accepts only values from 0.001 to 400; out-of-range, negative,
// empty, non-numeric, nan and inf texts give nullopt.
TEST(ZoomText, ParsingAcceptsTheRangeOnly) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  EXPECT_EQ(ParseZoomText("400", english), 400.0);
  EXPECT_EQ(ParseZoomText(" 50 ", english), 50.0);
  EXPECT_EQ(ParseZoomText("0.001", english), 0.001);
  EXPECT_EQ(ParseZoomText("12,5", german), 12.5);
  // Under the German locale a point is accepted as well as the comma.
  EXPECT_EQ(ParseZoomText("12.5", german), 12.5) << "a point is read as a decimal point too";
  for (const char* bad : {"400.1", "0.0005", "abc", "", "-5", "nan", "inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseZoomText(bad, english), std::nullopt);
  }
}

TEST(Grid, PositionsNeverHangOrDivideByZero) {
  // GridPositions takes the origin, the spacing, Zoom and the width in pixels; a spacing of zero
  // or less, a zero Zoom, or a step under one pixel (10 / 100000) gives no positions instead of
  // looping or dividing by zero.
  EXPECT_TRUE(GridPositions(0, 0, 1.0f, 800).empty()) << "spacing 0";
  EXPECT_TRUE(GridPositions(0, -5, 1.0f, 800).empty());
  EXPECT_TRUE(GridPositions(0, 10, 100000.0f, 800).empty()) << "a step under one pixel";
  EXPECT_TRUE(GridPositions(0, 10, 0.0f, 800).empty());
  const std::vector<int> xs = GridPositions(0, 10, 1.0f, 30);
  // The last position may equal the width: 30 is included for a width of 30.
  EXPECT_EQ(xs, (std::vector<int>{0, 10, 20, 30}));
  // The first grid point is the origin snapped to the grid: 20 lies 3 chart units before 23,
  // which is -1.5 pixels at 50 %, drawn at -2.
  const std::vector<int> shifted = GridPositions(23, 10, 2.0f, 12);
  // Later points step by 10 chart units: 30 is 3.5 pixels, drawn at 4, and 40 is 8.5, drawn at 9;
  // 50 would be 13.5, past the width of 12.
  EXPECT_EQ(shifted, (std::vector<int>{-2, 4, 9}));
}

TEST(Grid, SnapToGridRoundsToTheNearestMultiple) {
  // Each coordinate rounds to the nearest multiple with halves away from zero: 14 gives 10, 15
  // gives 20 and -15 gives -20.
  EXPECT_EQ(SnapToGrid({14, 15}, true, 10, 10), (ChartPoint{10, 20}));
  EXPECT_EQ(SnapToGrid({-14, -15}, true, 10, 10), (ChartPoint{-10, -20}));
  EXPECT_EQ(SnapToGrid({14, 15}, false, 10, 10), (ChartPoint{14, 15}));
  // When snapping is off the point is returned as is; a spacing of 0 leaves that axis alone, while
  // Y 15 with spacing 7 goes to 14.
  EXPECT_EQ(SnapToGrid({14, 15}, true, 0, 7), (ChartPoint{14, 14}));
}

} // namespace
} // namespace sylvoran
