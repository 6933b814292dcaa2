/*
 * Tests the line-style tables and the stroke planner. The tables map style codes to pen styles,
 * kinds to segment lengths, and fill-pattern tags to patterns and back. PlanStyledLine turns a
 * line, a style, a scale, a thick-lines flag and an optional clip rectangle into a colour and a
 * list of strokes, dots or squares with their positions, pen widths and styles. DrawStyledLine
 * paints such a line with a QPainter.
 */
#include "chart/LineStyle.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using Shape = StrokePrimitive::Shape;

TEST(LineStyle, PenStylesAndSegmentLengths) {
  const PenStyle expected[] = {PenStyle::Solid,   PenStyle::Dash,       PenStyle::Dot,
                               PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Clear,
                               PenStyle::Solid,   PenStyle::Dot,        PenStyle::Dot};
  // Codes 0 to 8 map by table, and any code past the table, here 9 and 255, maps to Dot.
  for (uint8_t code = 0; code < 9; ++code) {
    EXPECT_EQ(PenStyleFromCode(code), expected[code]) << int(code);
  }
  EXPECT_EQ(PenStyleFromCode(9), PenStyle::Dot);
  EXPECT_EQ(PenStyleFromCode(255), PenStyle::Dot);
  // Kinds 0 to 6 have lengths 7, 25, 15, 1, 1, 0, 0, and a negative kind gives 0.
  const int lengths[] = {7, 25, 15, 1, 1, 0, 0};
  for (int kind = 0; kind < 7; ++kind) {
    EXPECT_EQ(SegmentLength(kind), lengths[kind]) << kind;
  }
  EXPECT_EQ(SegmentLength(-1), 0);
}

TEST(LineStyle, FillPatternTags) {
  const uint8_t patterns[] = {fpSolid,      fpBDiagonal, fpCross, fpDiagCross, fpFDiagonal,
                              fpHorizontal, fpVertical,  fpClear, fpSolid,     fpSolid};
  // Tags 0, 8 and 9 all give solid. Only 1 to 8 round trip, which means solid maps back to tag 8.
  for (int tag = 0; tag <= 9; ++tag) {
    EXPECT_EQ(PatternFromTag(tag), patterns[tag]) << tag;
  }
  for (int tag = 1; tag <= 8; ++tag) {
    EXPECT_EQ(TagFromPattern(PatternFromTag(tag)), tag) << tag;
  }
}

// A horizontal line 0..200 at y 10, 1:1 scale, in every style code and both modes.
struct PlanCase {
  uint8_t Code;
  int32_t Width;
  bool Thick;
  // The First fields describe Items[0] and are checked only when Items is not zero.
  size_t Items; // 0 = nothing drawn
  Shape FirstKind;
  int FirstPenWidth;
  PenStyle FirstStyle;
};

TEST(StrokePlan, EveryStyleCode) {
  // Without thick lines a dashed or dotted style gets pen width 0, which Qt draws as a one-pixel
  // pen. With thick lines, a double line of width 6 becomes two strokes of width 2, and a double
  // line of width 0 stays one stroke.
  const PlanCase cases[] = {
      // Without thick lines: one stroke; dashed pens are one pixel wide.
      {lsSolid, 3, false, 1, Shape::Stroke, 3, PenStyle::Solid},
      {lsDash, 3, false, 1, Shape::Stroke, 0, PenStyle::Dash},
      {lsDot, 3, false, 1, Shape::Stroke, 0, PenStyle::Dot},
      {lsNone, 3, false, 0, Shape::Stroke, 0, PenStyle::Clear},
      {lsDouble, 3, false, 1, Shape::Stroke, 3, PenStyle::Solid},
      {lsBullet, 3, false, 1, Shape::Stroke, 0, PenStyle::Dot},
      {9, 3, false, 1, Shape::Stroke, 0, PenStyle::Dot},
      // Thick lines: patterns drawn by us.
      {lsSolid, 3, true, 1, Shape::Stroke, 3, PenStyle::Solid},
      {lsDash, 0, true, 1, Shape::Stroke, 0, PenStyle::Dash}, // width 0: the system dash pen
      {lsNone, 3, true, 0, Shape::Stroke, 0, PenStyle::Clear},
      {lsDouble, 6, true, 2, Shape::Stroke, 2, PenStyle::Solid},
      {lsDouble, 0, true, 1, Shape::Stroke, 0, PenStyle::Solid},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "code " << int(c.Code) << " width " << c.Width << (c.Thick ? " thick" : ""));
    // The colour passes through unchanged in every case.
    const StrokePlan plan =
        PlanStyledLine(0, 10, 200, 10, {c.Code, c.Width, 0x123456}, 1.0, c.Thick);
    EXPECT_EQ(plan.Colour, 0x123456u);
    ASSERT_EQ(plan.Items.size(), c.Items);
    if (c.Items) {
      EXPECT_EQ(plan.Items[0].Kind, c.FirstKind);
      EXPECT_EQ(plan.Items[0].PenWidth, c.FirstPenWidth);
      EXPECT_EQ(plan.Items[0].Style, c.FirstStyle);
    }
  }
}

TEST(StrokePlan, DashPatternLengthsAndPeriods) {
  // Width 13 -> u = 10 units; dash kind 1 = 25 * 10 = 250 px, period = 10 * 10 + 250 = 350.
  const StrokePlan plan = PlanStyledLine(0, 0, 1000, 0, {lsDash, 13, 0}, 1.0, true);
  // The dashes span 0-250, 350-600 and 700-950; the next would start at 1050, past the end at
  // 1000, so there are three.
  ASSERT_EQ(plan.Items.size(), 3u);
  EXPECT_DOUBLE_EQ(plan.Items[0].X1, 0);
  EXPECT_DOUBLE_EQ(plan.Items[0].X2, 250);
  EXPECT_DOUBLE_EQ(plan.Items[1].X1, 350);
  EXPECT_DOUBLE_EQ(plan.Items[1].X2, 600);
  EXPECT_DOUBLE_EQ(plan.Items[2].X1, 700);
  EXPECT_DOUBLE_EQ(plan.Items[2].X2, 950);
  for (const StrokePrimitive& p : plan.Items) {
    EXPECT_EQ(p.PenWidth, 13);
    EXPECT_EQ(p.Kind, Shape::Stroke);
  }
}

TEST(StrokePlan, DashDotAlternatesAndStopsAtTheFarEnd) {
  // Width 13 at scale 2: u = 10, pen 7 px; kinds 2, 0, 2 -> dashes 75, 35, 75 px,
  // periods round(9 * 10 / 2 + dash) = 120, 80, 120.
  const StrokePlan plan = PlanStyledLine(350, 0, 0, 0, {lsDashDot, 13, 0}, 2.0, true);
  // The line runs from x 350 back to 0, yet the pieces run from the smaller x. The fourth dash, 35
  // long from 320, is cut to the end at 350. The pen of 7 is 13 / 2 = 6.5 rounded.
  ASSERT_EQ(plan.Items.size(), 4u);
  const double starts[] = {0, 120, 200, 320};
  const double ends[] = {75, 155, 275, 350};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(plan.Items[i].X1, starts[i]) << "starts at the smaller x";
    EXPECT_DOUBLE_EQ(plan.Items[i].X2, ends[i]);
    EXPECT_EQ(plan.Items[i].PenWidth, 7);
  }
}

TEST(StrokePlan, BulletsAndSquaresAreCentredDots) {
  for (uint8_t code : {lsBullet, lsSquare}) {
    SCOPED_TRACE(int(code));
    // Width 13: dot 10 px long, period round(2 * 10 + 10) = 30, centred at 5, 35, 65, 95.
    const StrokePlan plan = PlanStyledLine(0, 0, 0, 100, {code, 13, 0}, 1.0, true);
    ASSERT_EQ(plan.Items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(plan.Items[i].Kind, code == lsBullet ? Shape::Dot : Shape::Square);
      EXPECT_DOUBLE_EQ(plan.Items[i].X1, 0);
      EXPECT_DOUBLE_EQ(plan.Items[i].Y1, 5 + 30 * i) << "vertical lines run along y";
    }
  }
  // Bullets of width 0 still draw: single pixels every 2 pixels at least.
  const StrokePlan thin = PlanStyledLine(0, 0, 10, 0, {lsBullet, 0, 0}, 1.0, true);
  EXPECT_EQ(thin.Items.size(), 5u);
}

TEST(StrokePlan, UnknownCodesUseTheDotRowNotPastTheTable) {
  const StrokePlan dot = PlanStyledLine(0, 0, 500, 0, {lsDot, 13, 0}, 1.0, true);
  for (uint8_t code : {uint8_t{9}, uint8_t{200}}) {
    // Codes 9 and 200 must give the Dot plan item for item.
    const StrokePlan plan = PlanStyledLine(0, 0, 500, 0, {code, 13, 0}, 1.0, true);
    ASSERT_EQ(plan.Items.size(), dot.Items.size());
    for (size_t i = 0; i < plan.Items.size(); ++i) {
      EXPECT_EQ(plan.Items[i], dot.Items[i]);
    }
  }
}

TEST(StrokePlan, DoubleLinesAreOffsetPerpendicular) {
  // Width 9 gives two strokes with pens of 3, offset by 3 on each side of y 50, so at 47 and 53;
  // the vertical line is offset in x the same way.
  const StrokePlan h = PlanStyledLine(0, 50, 100, 50, {lsDouble, 9, 0}, 1.0, true);
  ASSERT_EQ(h.Items.size(), 2u);
  EXPECT_DOUBLE_EQ(h.Items[0].Y1, 47);
  EXPECT_DOUBLE_EQ(h.Items[1].Y1, 53);
  EXPECT_EQ(h.Items[0].PenWidth, 3);
  const StrokePlan v = PlanStyledLine(50, 0, 50, 100, {lsDouble, 9, 0}, 1.0, true);
  EXPECT_DOUBLE_EQ(v.Items[0].X1, 47);
  EXPECT_DOUBLE_EQ(v.Items[1].X1, 53);
  const StrokePlan d = PlanStyledLine(0, 0, 100, 100, {lsDouble, 30, 0}, 1.0, true);
  // w = 10 at 45 degrees: offsets of round(7.07) = 7 on both axes.
  EXPECT_DOUBLE_EQ(d.Items[0].X1, -7);
  EXPECT_DOUBLE_EQ(d.Items[0].Y1, 7);
  EXPECT_DOUBLE_EQ(d.Items[1].X1, 7);
  EXPECT_DOUBLE_EQ(d.Items[1].Y1, -7);
}

TEST(StrokePlan, ClippingSkipsInvisiblePiecesButKeepsThePhase) {
  const StrokePlan all = PlanStyledLine(0, 0, 100000, 0, {lsDash, 13, 0}, 1.0, true);
  const StrokePlan clipped =
      PlanStyledLine(0, 0, 100000, 0, {lsDash, 13, 0}, 1.0, true, QRect(50000, -10, 800, 20));
  ASSERT_FALSE(clipped.Items.empty());
  EXPECT_LT(clipped.Items.size(), 10u);
  // Every clipped piece is one of the unclipped pieces.
  for (const StrokePrimitive& p : clipped.Items) {
    EXPECT_NE(std::find(all.Items.begin(), all.Items.end(), p), all.Items.end());
  }
  const StrokePlan away =
      PlanStyledLine(0, 0, 100000, 0, {lsDash, 13, 0}, 1.0, true, QRect(0, 500, 800, 20));
  EXPECT_TRUE(away.Items.empty());
  // A huge line at a large zoom still plans only what is visible.
  const StrokePlan huge =
      PlanStyledLine(-2e9, 5, 2e9, 5, {lsBullet, 1, 0}, 0.25, true, QRect(0, 0, 1000, 1000));
  EXPECT_LT(huge.Items.size(), 1000u);
  EXPECT_GT(huge.Items.size(), 10u);
}

TEST(StrokePlan, PainterDrawsThePlan) {
  QImage image(60, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawStyledLine(painter, 0, 10, 60, 10, {lsSolid, 3, 0x0000FF}, 1.0, true);
  painter.end();
  EXPECT_EQ(image.pixelColor(30, 10), QColor(255, 0, 0)) << "red is the low byte";
  EXPECT_EQ(image.pixelColor(30, 2), QColor(Qt::white));
}

} // namespace
} // namespace sylvoran
