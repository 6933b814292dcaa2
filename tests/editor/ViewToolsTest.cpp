/*
 * Checks the helpers behind the view tools as plain functions, without widgets, by comparing each
 * result with values worked out by hand. The ruler's scale and ticks, palette cells and caption
 * contrast, joystick motion, the magnifier's zoom, size and chart rectangle, scroll ranges,
 * whole-chart zoom and scale-to-fit factors are all covered. Edge inputs run through each group:
 * bad zoom factors, empty charts, zero pages or percent, and coordinates near the int32 limits.
 * EveryZoomStep collects every zoom reachable through ZoomInStep, so the ruler can be checked at
 * each of them.
 */
#include "editor/ViewTools.h"
#include "chart/ViewTransform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Every zoom the program can reach through the steps, from 0.001 % to 400 %.
std::vector<double> EveryZoomStep() {
  // Starts at the smallest zoom and follows ZoomInStep until it returns no further step, so the
  // list holds every reachable zoom in rising order.
  std::vector<double> percents{ViewTransform::MinPercent};
  while (const auto next = ZoomInStep(percents.back())) {
    percents.push_back(*next);
  }
  return percents;
}

TEST(Ruler, ScaleAndLabelsInInchesAndMillimetres) {
  struct Case {
    double Percent;
    bool Inches;
    double Spacing;
    int64_t Multiplier;
    int64_t TenthLabel; // the label of the tenth tick right of the origin
  };
  const Case cases[] = {
      {100, true, 9.6, 1, 1},            // a tenth of an inch, labels 1, 2, 3 inches
      {10, true, 9.6, 10, 10},           // at 10 % every tick is an inch: labels 10, 20, 30
      {400, true, 38.4, 1, 1},           //
      {100, false, 96 / 25.4, 1, 10},    // millimetres, labelled every centimetre
      {10, false, 96 / 25.4, 10, 100},   // 0.38 pixels a millimetre: every tick a centimetre
      {50, false, 96 / 25.4 / 2, 1, 10}, // 1.89 pixels: too close, ten times wider
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Percent << (c.Inches ? " in" : " mm"));
    // The zoom argument is 100 divided by the percent, so 100 % passes 1.0 and 10 % passes 10. The
    // 96 is pixels per inch, which makes a tenth of an inch 9.6 pixels and a millimetre 3.78
    // pixels at 100 %.
    const RulerScale s = RulerScaleFor(96, 100.0 / c.Percent, c.Inches);
    // At 50 % a millimetre is 1.89 pixels, below the 2-pixel least spacing, so the scale widens
    // tenfold to 18.9 pixels. The labels are not checked for this case.
    if (c.Percent == 50 && !c.Inches) {
      EXPECT_EQ(s.Multiplier, 10);
      EXPECT_NEAR(s.Spacing, 96 / 25.4 / 2 * 10, 1e-9);
      continue;
    }
    EXPECT_NEAR(s.Spacing, c.Spacing, 1e-9);
    EXPECT_EQ(s.Multiplier, c.Multiplier);
    // Ticks are asked for with the origin at pixel 50, up to pixel 1000.
    const std::vector<RulerTick> ticks = RulerTicks(50, 1000, s);
    const auto tenth = std::find_if(ticks.begin(), ticks.end(), [&](const RulerTick& t) {
      // The tenth tick lies ten spacings right of the origin, rounded half away from zero to match
      // the tick positions. For inches at 100 % that is 50 + 96 = 146.
      return t.Pos == static_cast<int>(RoundHalfAway(50 + 10 * s.Spacing));
    });
    ASSERT_NE(tenth, ticks.end());
    EXPECT_TRUE(tenth->Labelled);
    EXPECT_EQ(tenth->Label, c.TenthLabel);
  }
}

TEST(Ruler, TicksRunBothWaysFromTheOriginWithLongerFifthsAndLabelledTenths) {
  // Inches at zoom 1 give one tick every tenth of an inch, 9.6 pixels apart.
  const RulerScale s = RulerScaleFor(96, 1.0, true); // 9.6 pixels
  const std::vector<RulerTick> ticks = RulerTicks(100, 300, s);
  ASSERT_FALSE(ticks.empty());
  // Ticks also run left of the origin. The tenth one to the left, at 100 − 96 = 4, is labelled −1;
  // the next would fall at −5.6, below 0, so it is not produced.
  EXPECT_EQ(ticks.front().Pos, 4) << "tick -10 at 100 - 96";
  EXPECT_TRUE(ticks.front().Labelled);
  EXPECT_EQ(ticks.front().Label, -1);
  // Positions rise strictly, so rounding never yields two ticks at one pixel or out of order.
  for (size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GT(ticks[i].Pos, ticks[i - 1].Pos);
  }
  const auto at = [&](int pos) {
    return *std::find_if(ticks.begin(), ticks.end(),
                         [&](const RulerTick& t) { return t.Pos == pos; });
  };
  // Labelled tenths and unlabelled fifths are 6 long, and every other tick is 3.
  EXPECT_EQ(at(100).Length, 6);
  EXPECT_TRUE(at(100).Labelled);
  EXPECT_EQ(at(100).Label, 0);
  EXPECT_EQ(at(110).Length, 3); // 100 + 9.6 rounded
  EXPECT_FALSE(at(110).Labelled);
  EXPECT_EQ(at(148).Length, 6); // fifth tick: 100 + 48
  EXPECT_FALSE(at(148).Labelled);
  EXPECT_LE(ticks.back().Pos, 300);
  EXPECT_GE(ticks.front().Pos, 0);
}

TEST(Ruler, EveryZoomStepGivesReadableTicksWithoutEndlessLoops) {
  for (bool inches : {true, false}) {
    // The least spacing is 1.6 pixels for inches and 2.0 for millimetres.
    const double least = inches ? 1.6 : 2.0;
    for (double percent : EveryZoomStep()) {
      SCOPED_TRACE(testing::Message() << percent << "% " << (inches ? "in" : "mm"));
      const RulerScale s = RulerScaleFor(96, 100.0 / percent, inches);
      EXPECT_GE(s.Spacing, least);
      // A multiplier above 1 means the spacing was widened tenfold, so it must stay under ten
      // times the least. At multiplier 1 only the loose bound of 1e9 applies.
      EXPECT_LT(s.Spacing, s.Multiplier == 1 ? 1e9 : least * 10);
      const std::vector<RulerTick> ticks = RulerTicks(37, 1600, s);
      EXPECT_FALSE(ticks.empty());
      // With ticks at least that far apart, 1600 pixels hold at most 1600 / least ticks plus two,
      // for example 802 for millimetres. More would mean the tick loop ran away.
      EXPECT_LE(ticks.size(), static_cast<size_t>(1600 / least) + 2);
    }
  }
  // A zoom that is not a positive number never divides by zero.
  for (double zoom : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
    const RulerScale s = RulerScaleFor(96, zoom, false);
    EXPECT_TRUE(std::isfinite(s.Spacing));
    // Even a bad zoom gives at least the 2-pixel millimetre spacing.
    EXPECT_GE(s.Spacing, 2.0);
  }
  // A spacing of zero yields no ticks instead of looping forever.
  EXPECT_TRUE(RulerTicks(0, 100, RulerScale{0.0, 1, 1}).empty());
}

TEST(Ruler, StatusDistancesInTenthsOfAMillimetre) {
  // Pixel 146 is 96 pixels right of the origin at 50. At zoom 1 that is an inch, 25.4 mm, reported
  // as 254 tenths.
  EXPECT_EQ(RulerDistanceTenths(146, 50, 1.0, 96), 254) << "96 pixels at 100 % are an inch";
  EXPECT_EQ(RulerDistanceTenths(98, 50, 2.0, 96), 254) << "48 pixels at 50 %";
  // Pixel 2 is 48 pixels left of the origin, half an inch, so the distance is negative: −127.
  EXPECT_EQ(RulerDistanceTenths(2, 50, 1.0, 96), -127);
}

TEST(Palette, CellsMapToTheirColoursAndBack) {
  const TColour expected[kPaletteFixedCells] = {
      MakeColour(255, 255, 255), MakeColour(0, 0, 0),     MakeColour(192, 192, 192),
      MakeColour(128, 128, 128), MakeColour(255, 0, 0),   MakeColour(128, 0, 0),
      MakeColour(255, 255, 0),   MakeColour(128, 128, 0), MakeColour(0, 255, 0),
      MakeColour(0, 128, 0),     MakeColour(0, 255, 255), MakeColour(0, 128, 128),
      MakeColour(0, 0, 255),     MakeColour(0, 0, 128),   MakeColour(255, 0, 255),
      MakeColour(128, 0, 128)};
  for (int cell = 0; cell < kPaletteFixedCells; ++cell) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(PaletteColour(cell), expected[cell]);
    // The mapping runs both ways, so each fixed colour is found at its own cell.
    EXPECT_EQ(PaletteCellOf(expected[cell]), cell);
  }
  // A colour outside the fixed cells, and the mixed-colour value, map to no cell.
  EXPECT_EQ(PaletteCellOf(MakeColour(1, 2, 3)), std::nullopt);
  EXPECT_EQ(PaletteCellOf(kMixedColour), std::nullopt);
}

TEST(Palette, CaptionColourFollowsTheWeightedBrightness) {
  struct Case {
    TColour Colour;
    bool Black;
  };
  const Case cases[] = {
      {MakeColour(255, 255, 0), true},   // yellow
      {MakeColour(0, 0, 255), false},    // blue
      {MakeColour(255, 255, 255), true}, //
      {MakeColour(0, 0, 0), false},      //
      {MakeColour(0, 230, 0), false},    // 299 exactly is not over the limit
      {MakeColour(0, 231, 0), true},     // 300
      {MakeColour(255, 0, 45), true},    // 300 without green
  };
  // The caption is black only when the weighted sum is above 299: 230 green gives 299 and stays
  // white, while 231 green gives 300.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Colour);
    EXPECT_EQ(CaptionIsBlack(c.Colour), c.Black);
  }
}

TEST(Joystick, SpeedGrowsWithTheOffsetAndStopsAtTheRim) {
  const QPoint centre(45, 45);
  const int radius = 44;
  struct Case {
    QPoint Pointer;
    QPoint Offset;
  };
  // The pointer at (145,145) is 100 right and 100 below the centre. Pulled back along the diagonal
  // to radius 44, each axis is 44/√2 ≈ 31.1, which becomes 31.
  const Case cases[] = {
      {{75, 45}, {30, 0}},    // 30 pixels right
      {{45, 15}, {0, -30}},   //
      {{200, 45}, {44, 0}},   // beyond the rim: pulled back onto it
      {{145, 145}, {31, 31}}, // diagonally, onto the circle
      {{45, 45}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Pointer.x() << "," << c.Pointer.y());
    EXPECT_EQ(JoystickOffset(c.Pointer, centre, radius), c.Offset);
  }
  // The step is twice the offset times the zoom. So (30,−10) at zoom 10 gives 600 and −200, and 44
  // at zoom 0.25 gives 88 × 0.25 = 22.
  EXPECT_EQ(JoystickStep({30, 0}, 1.0), QPoint(60, 0)) << "twice the offset every tick";
  EXPECT_EQ(JoystickStep({30, -10}, 10.0), QPoint(600, -200)) << "in chart units";
  EXPECT_EQ(JoystickStep({44, 0}, 0.25), QPoint(22, 0));
  // (89,45) is 44 right of the centre, exactly on the rim, so it hits. (90,90) is about 63.6 away,
  // inside the square but outside the circle.
  EXPECT_TRUE(JoystickHit({89, 45}, centre, radius));
  EXPECT_FALSE(JoystickHit({90, 90}, centre, radius)) << "the corners are not the picture";
}

TEST(Magnifier, ZoomStepsWheelAndSizeStayWithinTheirLimits) {
  // The magnifier factor is 100 divided by the percent, so 0.5 is 200 %, 0.25 is 400 % and 1.0 is
  // 100 %.
  EXPECT_DOUBLE_EQ(MagnifierZoomIn(0.5), 0.25);
  EXPECT_DOUBLE_EQ(MagnifierZoomIn(0.25), 0.25) << "no step beyond 400 %";
  // From 100 % the next step in is 150 %, which is factor 100/150.
  EXPECT_DOUBLE_EQ(MagnifierZoomIn(1.0), 100.0 / 150);
  EXPECT_DOUBLE_EQ(MagnifierZoomOut(0.25), 0.5);
  EXPECT_DOUBLE_EQ(MagnifierZoomOut(1.0), 1.0) << "never below 100 %";
  // A wheel turn of 120 takes 0.5 to 0.44. Turns ten times as large stop at the limits, 0.25 and
  // 1.0.
  EXPECT_DOUBLE_EQ(MagnifierWheel(0.5, 120), 0.44);
  EXPECT_DOUBLE_EQ(MagnifierWheel(0.3, 1200), 0.25);
  EXPECT_DOUBLE_EQ(MagnifierWheel(0.9, -1200), 1.0);

  // The first step bigger from the default size gives 270. Ten steps end at 290, so growth stops
  // there.
  int side = kMagnifierDefaultSize;
  std::vector<int> grown;
  for (int i = 0; i < 10; ++i) {
    side = MagnifierBigger(side);
    grown.push_back(side);
  }
  EXPECT_EQ(grown.front(), 270);
  EXPECT_EQ(side, 290);
  for (int i = 0; i < 40; ++i) {
    side = MagnifierSmaller(side);
  }
  // Forty steps smaller stop at 30, the lower bound.
  EXPECT_EQ(side, 30);
  EXPECT_LE(kMagnifierMaxSize, kMagnifierBitmap) << "the bitmap always covers the window";
}

TEST(Magnifier, ShowsItsOwnSizeTimesTheFactorAroundItsCentre) {
  ViewTransform view;
  view.SetAreaSize(800, 600);
  // At zoom 1, a 200-pixel window with factor 0.5 shows 100 chart units around its centre point
  // 200, from 150 to 250.
  const ChartRect r = MagnifierChartRect(view, QRect(100, 100, 200, 200), 0.5);
  EXPECT_EQ(r, (ChartRect{150, 150, 250, 250}));

  view.SetZoomPercent(50, {1000, 1000}); // Zoom 2: the centre pixel shows a chart point
  const QRect window(300, 200, 100, 100);
  // The span is the window side times the factor, 100 × 0.25 = 25 units, centred on the chart
  // point under pixel 350, so about 12 on either side. The view's zoom of 2 moves that centre but
  // does not widen the span.
  const ChartRect z = MagnifierChartRect(view, window, 0.25);
  const int32_t cx = view.ScreenToChartX(350);
  EXPECT_NEAR(z.Left, cx - 12, 1) << "100 pixels at 400 % are 25 chart units";
  EXPECT_NEAR(z.Right, cx + 12, 1);

  // At the smallest and largest zoom of the view, and with a bad factor, nothing breaks.
  for (double percent : {ViewTransform::MinPercent, ViewTransform::MaxPercent}) {
    view.SetZoomPercent(percent, {5000, 5000});
    // Factors 0 and 7 lie outside the normal range, yet the rectangle still must not turn round.
    for (double factor : {0.0, 0.25, 1.0, 7.0}) {
      const ChartRect s = MagnifierChartRect(view, window, factor);
      EXPECT_LE(s.Left, s.Right);
      EXPECT_LE(s.Top, s.Bottom);
    }
  }
}

TEST(ChartExtent, ScrollRangeCoversTheChartAndTheVisibleSpan) {
  // The limits passed in; the upper one is kept 1000 below the view's largest coordinate.
  constexpr int64_t kLow = -1000;
  constexpr int64_t kHigh = ViewTransform::MaxCoord - 1000;
  // A tree far from the origin: the bar reaches it with a margin on both sides.
  const ScrollRange r = ScrollRangeFor(std::make_pair(15000, 40000), 0, 1000, 500, kLow, kHigh);
  // The arguments are the extent on one axis, the window origin, the page, the margin and the
  // limits. Min is the lesser of the origin 0 and 15000 − 500; Max is 40000 + 500 − 1000 = 39500.
  EXPECT_EQ(r.Min, 0) << "the window's own place stays reachable";
  EXPECT_EQ(r.Max, 40000 + 500 - 1000);
  EXPECT_EQ(r.Page, 1000);

  const ScrollRange there =
      ScrollRangeFor(std::make_pair(15000, 40000), 20000, 1000, 500, kLow, kHigh);
  // With the window origin at 20000, Min becomes the extent's start less the margin, 14500.
  EXPECT_EQ(there.Min, 14500);
  // A chart at the top-left corner: its margin lies before 0, within the view's limit.
  const ScrollRange corner = ScrollRangeFor(std::make_pair(30, 400), 100, 1000, 500, kLow, kHigh);
  // Here 30 − 500 = −470 is below the origin 100, so it becomes Min.
  EXPECT_EQ(corner.Min, 30 - 500);
  // A margin of 5000 would give −4970, so Min is clamped to the lower limit of −1000.
  const ScrollRange wide = ScrollRangeFor(std::make_pair(30, 400), 100, 1000, 5000, kLow, kHigh);
  EXPECT_EQ(wide.Min, kLow);

  // Empty chart: only where the window is.
  const ScrollRange empty = ScrollRangeFor(std::nullopt, 300, 1000, 500, kLow, kHigh);
  // With no extent, both ends sit at the window origin 300.
  EXPECT_EQ(empty.Min, 300);
  EXPECT_EQ(empty.Max, 300);
  // A chart smaller than the window: the range never turns round.
  const ScrollRange small = ScrollRangeFor(std::make_pair(10, 20), 0, 5000, 2500, kLow, kHigh);
  // Max alone would be 20 + 2500 − 5000 = −2480, and Min must still not exceed it.
  EXPECT_LE(small.Min, small.Max);
  // Coordinates near the limits stay within the view's range.
  const ScrollRange far =
      ScrollRangeFor(std::make_pair(-2000000000, 2147000000), 0, 1000, 1000000, kLow, kHigh);
  // A margin of a million added to extents near the int32 limits is clamped to the limits passed
  // in, without overflowing.
  EXPECT_GE(far.Min, kLow);
  EXPECT_LE(far.Max, kHigh);
}

TEST(ChartExtent, WholeChartZoomFitsTheChartAndStaysInRange) {
  struct Case {
    ChartRect Extent;
    int Width;
    int Height;
    double Percent;
  };
  const Case cases[] = {
      {{0, 0, 1000, 500}, 520, 520, 50},                 // width decides: 500 / 1000
      {{15000, 0, 17000, 10000}, 1020, 1020, 10},        // height decides
      {{0, 0, 10, 10}, 1000, 1000, 400},                 // small: never beyond 400 %
      {{0, 0, 2000000000, 2000000000}, 100, 100, 0.001}, // huge: never below 0.001 %
      {{5, 5, 5, 5}, 300, 300, 400},                     // a single point
  };
  // The 10-pixel margin comes off each side, so 520 leaves 500 and 500/1000 gives 50 %. In the
  // tall case 1000/10000 gives 10 %, though the width alone would allow 50 %.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Extent.Right);
    EXPECT_DOUBLE_EQ(WholeChartPercent(c.Extent, c.Width, c.Height, 10), c.Percent);
  }
  // A window of zero size still gives a positive zoom.
  EXPECT_GT(WholeChartPercent({0, 0, 100, 100}, 0, 0, 10), 0) << "a collapsed window";
}

TEST(ScaleToFit, FactorsForEveryChoice) {
  struct Case {
    const char* Name;
    ScaleRequest Request;
    std::optional<ScaleFactors> Expected;
  };
  // Every request uses a page of 1000 by 1500; only the mode, extent, page count, aspect flag and
  // percent vary.
  const auto req = [](ScaleMode mode, ChartRect extent, int64_t wide, int64_t tall, bool keep,
                      double percent = 100) {
    ScaleRequest r;
    r.Mode = mode;
    r.Extent = extent;
    r.PageWidth = 1000;
    r.PageHeight = 1500;
    r.PagesWide = wide;
    r.PagesTall = tall;
    r.KeepAspect = keep;
    r.Percent = percent;
    return r;
  };
  const Case cases[] = {
      // 2 by 1 pages on a chart twice as high as wide: the vertical factor for both axes.
      {"fit keep", req(ScaleMode::FitInto, {0, 0, 1000, 2000}, 2, 1, true),
       ScaleFactors{0.75, 0.75}},
      {"fit free", req(ScaleMode::FitInto, {0, 0, 1000, 2000}, 2, 1, false), ScaleFactors{2, 0.75}},
      {"pages", req(ScaleMode::PageSelection, {100, 100, 600, 850}, 1, 1, true),
       ScaleFactors{2, 2}},
      {"percent", req(ScaleMode::Percent, {0, 0, 0, 0}, 1, 1, true, 50), ScaleFactors{0.5, 0.5}},
      // A selection without width (a vertical line) is fitted by its height only.
      {"no width keep", req(ScaleMode::FitInto, {10, 0, 10, 3000}, 1, 1, true),
       ScaleFactors{0.5, 0.5}},
      {"no width free", req(ScaleMode::FitInto, {10, 0, 10, 3000}, 1, 1, false),
       ScaleFactors{1, 0.5}},
      {"no height", req(ScaleMode::FitInto, {0, 7, 500, 7}, 1, 1, true), ScaleFactors{2, 2}},
      {"a point", req(ScaleMode::FitInto, {5, 5, 5, 5}, 1, 1, true), std::nullopt},
      {"no pages", req(ScaleMode::FitInto, {0, 0, 10, 10}, 0, 1, true), std::nullopt},
      {"zero percent", req(ScaleMode::Percent, {0, 0, 10, 10}, 1, 1, true, 0), std::nullopt},
  };
  // A single point, zero pages or zero percent have no factor, so the result is empty and only the
  // emptiness is compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto f = ScaleToFitFactors(c.Request);
    ASSERT_EQ(f.has_value(), c.Expected.has_value());
    if (f) {
      EXPECT_DOUBLE_EQ(f->X, c.Expected->X);
      EXPECT_DOUBLE_EQ(f->Y, c.Expected->Y);
    }
  }
}

} // namespace
} // namespace sylvoran
