// The page grid, the page sequence with copies and collation, page numbers and the page
// settings check: plain geometry, no printer.

#include "output/PageGrid.h"
#include "output/PageSetup.h"
#include "settings/FileSettings.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Lengths are in tenths of a millimetre, so 254 is one inch: 50810 / 254 = 200.039 prints as
// "200.04\"" and 178 as "0.70". Metric shows one decimal of millimetres up to 9999. At 10000, one
// metre, the unit form turns to metres with three decimals, but without the unit it stays "1000".
TEST(PageUnits, ToUnitsStr) {
  struct Case {
    int64_t Length;
    bool Inches;
    bool Unit;
    const char* Text;
  } const cases[] = {
      {254, true, false, "1.00"},      {254, true, true, "1.00\""},
      {50810, true, true, "200.04\""}, {50810, false, true, "5.081m"},
      {254, false, false, "25.4"},     {254, false, true, "25.4mm"},
      {9999, false, true, "999.9mm"},  {10000, false, true, "1.000m"},
      {10000, false, false, "1000"},   {0, true, false, "0.00"},
      {2101, false, false, "210.1"},   {178, true, false, "0.70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ToUnitsStr(c.Length, c.Inches, c.Unit), QString::fromUtf8(c.Text));
  }
}

// Switching the measure reads a field in the old unit and writes it in the new one.
TEST(PageUnits, TextToLengthAndBack) {
  // One inch read in inches is 254 tenths, which prints as 25.4 in millimetres and reads back as
  // 254 again.
  const auto inch = UnitsToLength(QStringLiteral("1"), true);
  ASSERT_TRUE(inch);
  EXPECT_EQ(*inch, 254);
  EXPECT_EQ(ToUnitsStr(*inch, false, false), QStringLiteral("25.4"));
  const auto back = UnitsToLength(QStringLiteral("25.4"), false);
  ASSERT_TRUE(back);
  EXPECT_EQ(ToUnitsStr(*back, true, false), QStringLiteral("1.00"));
  // Millimetre text keeps one decimal: 5080 gives 50800, the custom paper limit, and 5080.1 gives
  // 50801, one past it.
  EXPECT_EQ(UnitsToLength(QStringLiteral("5080"), false), 50800);
  EXPECT_EQ(UnitsToLength(QStringLiteral("5080.1"), false), 50801);
  // Text that does not parse, and empty text, give no value rather than zero.
  EXPECT_FALSE(UnitsToLength(QStringLiteral("abc"), true));
  EXPECT_FALSE(UnitsToLength(QString(), false));
}

// Builds page lengths in tenths of a millimetre; custom marks a typed paper size, which the table
// below holds to 50800 while a listed paper of 60000 passes.
PageLengths Lengths(int64_t w, int64_t h, int64_t l, int64_t t, int64_t r, int64_t b,
                    bool custom = false) {
  PageLengths p;
  p.PaperWidth = w;
  p.PaperHeight = h;
  p.LeftMargin = l;
  p.TopMargin = t;
  p.RightMargin = r;
  p.BottomMargin = b;
  p.CustomPaper = custom;
  return p;
}

// Each margins-too-wide case here blames Left, even when the right margin is the larger. The
// sliver leaves 2000 - 999 - 1000 = 1 tenth, under the 254 / 96 ≈ 2.65 tenths of one chart unit.
// Margins of 998 each leave 4 tenths, enough for a page one unit wide.
TEST(PageCheck, ValidationTable) {
  struct Case {
    const char* Name;
    PageLengths L;
    PageCheck::Status Status;
    PageField Field;
  } const cases[] = {
      {"A4 defaults", Lengths(2101, 2969, 254, 254, 254, 254), PageCheck::Ok, PageField::None},
      {"negative top", Lengths(2101, 2969, 254, -1, 254, 254), PageCheck::NotPositive,
       PageField::Top},
      {"negative right", Lengths(2101, 2969, 254, 254, -5, 254), PageCheck::NotPositive,
       PageField::Right},
      // Half the paper each: the page would be 0 wide, and the grid would never step.
      {"half each across", Lengths(2000, 2000, 1000, 0, 1000, 0), PageCheck::MarginsTooWide,
       PageField::Left},
      {"more than the paper", Lengths(2000, 2000, 1000, 0, 1001, 0), PageCheck::MarginsTooWide,
       PageField::Left},
      {"half each down", Lengths(2000, 2000, 0, 1000, 0, 1000), PageCheck::MarginsTooHigh,
       PageField::Top},
      // Less than one chart unit (254 / 96 tenths) left.
      {"sliver", Lengths(2000, 2000, 999, 0, 1000, 0), PageCheck::MarginsTooWide, PageField::Left},
      {"one unit", Lengths(2000, 2000, 998, 0, 998, 0), PageCheck::Ok, PageField::None},
      {"custom 5080 mm", Lengths(50800, 2000, 0, 0, 0, 0, true), PageCheck::Ok, PageField::None},
      {"custom 5080.1 mm", Lengths(50801, 2000, 0, 0, 0, 0, true), PageCheck::WidthTooLarge,
       PageField::Width},
      {"custom tall", Lengths(2000, 50801, 0, 0, 0, 0, true), PageCheck::HeightTooLarge,
       PageField::Height},
      {"listed papers are not limited", Lengths(60000, 2000, 0, 0, 0, 0), PageCheck::Ok,
       PageField::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const PageCheck check = CheckPageSettings(c.L);
    EXPECT_EQ(check.Result, c.Status);
    EXPECT_EQ(check.Field, c.Field);
  }
}

// With the other fields left as they are, a negative footer distance fails on the FooterDistance
// field, and it passes once FooterUsed is cleared.
TEST(PageCheck, FooterDistanceCountsOnlyWithAFooter) {
  PageLengths l = Lengths(2101, 2969, 254, 254, 254, 254);
  l.FooterDistance = -1;
  EXPECT_EQ(CheckPageSettings(l).Result, PageCheck::NotPositive);
  EXPECT_EQ(CheckPageSettings(l).Field, PageField::FooterDistance);
  l.FooterUsed = false;
  EXPECT_TRUE(CheckPageSettings(l).ok());
}

TEST(PageCheck, PageSizeInChartUnits) {
  // A4 with one-inch margins: (2101 - 508) / 254 * 96 = 602.08 -> 602; (2969 - 508) -> 930.
  const PageCheck a4 = CheckPageSettings(Lengths(2101, 2969, 254, 254, 254, 254));
  EXPECT_EQ(a4.Grid.PageWidth(), 602);
  EXPECT_EQ(a4.Grid.PageHeight(), 930);
  // Default file settings give the same A4 page, so landscape only swaps the two sizes.
  FileSettings s;
  s.Portrait = false;
  const PageGrid landscape = GridOf(s);
  EXPECT_EQ(landscape.PageWidth(), 930);
  EXPECT_EQ(landscape.PageHeight(), 602);
  // A 500 mm left margin fails the check, and the grid then keeps PageGrid::kInitialPageSize
  // instead of a page of zero or negative width.
  s.LeftMargin = 5000;
  EXPECT_EQ(GridOf(s).PageWidth(), PageGrid::kInitialPageSize);
}

// The width limit is written in the unit asked for, the same text ToUnitsStr gives for 50810.
TEST(PageCheck, Messages) {
  PageCheck c;
  c.Result = PageCheck::WidthTooLarge;
  EXPECT_EQ(PageCheckMessage(c, true).Message,
            QStringLiteral("Page width must be less than 200.04\""));
  EXPECT_EQ(PageCheckMessage(c, false).Message,
            QStringLiteral("Page width must be less than 5.081m"));
  c.Result = PageCheck::MarginsTooWide;
  EXPECT_EQ(PageCheckMessage(c, true).Message,
            QStringLiteral("Left plus right margins are greater than the width of the page."));
  c.Result = PageCheck::NotPositive;
  EXPECT_EQ(PageCheckMessage(c, true).Message,
            QStringLiteral("This field must contain a positive number."));
}

// Cells come from floor division, so -1 lies in cell -1 rather than 0. With 100 x 50 pages, y -120
// gives -2.4, which rounds down to row -3.
TEST(PageGrid, CellsUseFloorDivision) {
  const PageGrid g(100, 50);
  struct Case {
    int32_t X, Y, Col, Row;
  } const cases[] = {
      {0, 0, 0, 0},        {99, 49, 0, 0},      {100, 50, 1, 1},    {-1, -1, -1, -1},
      {-100, -50, -1, -1}, {-101, -51, -2, -2}, {250, -120, 2, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    EXPECT_EQ(g.ColumnOf(c.X), c.Col);
    EXPECT_EQ(g.RowOf(c.Y), c.Row);
  }
}

TEST(PageGrid, SelectedRectangle) {
  const PageGrid g(600, 900);
  // Ranges include both ends: columns 2..3 span 2 * 600 = 1200 to (3 + 1) * 600 = 2400, and rows
  // 0..1 span 0 to 2 * 900 = 1800.
  EXPECT_EQ(g.RangeRect({2, 0, 3, 1}), (ChartRect{1200, 0, 2400, 1800}));
  EXPECT_EQ(g.RangeRect({-2, -1, -1, -1}), (ChartRect{-1200, -900, 0, 0}));
  // Column 10000000 would start at 6e9, past INT32_MAX.
  EXPECT_EQ(g.CellRect(-1, 2), (ChartRect{-600, 1800, 0, 2700}));
  // Far cells clamp instead of wrapping.
  EXPECT_EQ(g.CellRect(10000000, 0).Left, INT32_MAX);
}

TEST(PageGrid, RangeMarkers) {
  // A default range is empty, and a one-cell range is not. Left past right is empty, and Between
  // sorts two corners into left, top, right and bottom.
  EXPECT_TRUE(PageRange{}.Empty());
  EXPECT_FALSE((PageRange{-1, -1, 0, 0}.Empty()));
  EXPECT_FALSE((PageRange{-3, -2, -2, -1}.Empty()));
  EXPECT_TRUE((PageRange{2, 0, 1, 0}.Empty()));
  EXPECT_EQ(PageRange::Between(3, -1, -2, 4), (PageRange{-2, -1, 3, 4}));
}

TEST(PageGrid, BreakLinesAndCoveringCells) {
  const PageGrid g(100, 100);
  // Lines fall on page multiples from the floor of the start through the end: -150 rounds down to
  // -200, and 120 stops at 100. A single point on a break yields that one line; a reversed span
  // yields none.
  EXPECT_EQ(g.ColumnLines(-150, 120), (std::vector<int64_t>{-200, -100, 0, 100}));
  EXPECT_EQ(g.RowLines(0, 0), (std::vector<int64_t>{0}));
  EXPECT_TRUE(g.ColumnLines(10, 5).empty());
  // A box ending exactly on a break does not reach the next page.
  EXPECT_EQ(g.CellsCovering({{-50, 10, 100, 90}, {120, 150, 130, 160}}), (PageRange{-1, 0, 1, 1}));
  // The first box above covers columns -1..0 and row 0, and the second adds column 1 and row 1.
  // With no boxes at all, the range is empty.
  EXPECT_TRUE(g.CellsCovering({}).Empty());
}

// Keeps only each step's column and row, in order, so sequences compare as plain lists.
std::vector<std::pair<int32_t, int32_t>> Cells(const std::vector<PageStep>& steps) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const PageStep& s : steps) {
    out.emplace_back(s.Column, s.Row);
  }
  return out;
}

using Cells_t = std::vector<std::pair<int32_t, int32_t>>;

TEST(PageSequence, OrderAndNumbers) {
  const PageRange r{1, 0, 2, 1};
  // After the order come the copy count, collation and whether the target makes copies; one copy
  // gives each cell once.
  const auto across = PageSequence(r, PageOrder::AcrossThenDown, 1, false, true);
  EXPECT_EQ(Cells(across), (Cells_t{{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
  QStringList numbers;
  for (const PageStep& s : across) {
    // Numbers are column-row counted from 1 at the range's first cell, so cell (1, 0) is "1-1".
    numbers << PageNumberText(QString(), r, s);
  }
  EXPECT_EQ(numbers, (QStringList{"1-1", "2-1", "1-2", "2-2"}));
  const auto down = PageSequence(r, PageOrder::DownThenAcross, 1, false, true);
  EXPECT_EQ(Cells(down), (Cells_t{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));
  // New page after every page but the last.
  for (size_t i = 0; i < down.size(); ++i) {
    EXPECT_EQ(down[i].NewPageAfter, i + 1 < down.size());
  }
}

// A range of one row or one column gets a single count along it, after the prefix and a space, or
// bare when the prefix is empty.
TEST(PageSequence, NumbersOfOneRowOrColumn) {
  struct Case {
    PageRange Range;
    QString Prefix;
    QStringList Numbers;
  } const cases[] = {
      {{0, 0, 2, 0}, "Page", {"Page 1", "Page 2", "Page 3"}},
      {{-3, 5, -3, 6}, "", {"1", "2"}},
      {{4, 4, 4, 4}, "P.", {"P. 1"}},
  };
  for (const Case& c : cases) {
    QStringList got;
    for (const PageStep& s : PageSequence(c.Range, PageOrder::AcrossThenDown, 1, false, false)) {
      got << PageNumberText(c.Prefix, c.Range, s);
    }
    EXPECT_EQ(got, c.Numbers);
  }
}

// With three copies of two pages, collation repeats the whole set whether or not the target
// copies. A copying target without collation gets each page once. Otherwise each page is sent
// three times running.
TEST(PageSequence, CopiesAndCollation) {
  const PageRange r{0, 0, 1, 0};
  struct Case {
    const char* Name;
    bool Collate;
    bool DriverCopies;
    Cells_t Expected;
  } const cases[] = {
      {"collated by the program", true, false, {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}}},
      {"collated on a copying printer",
       true,
       true,
       {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}}},
      {"the printer makes the copies", false, true, {{0, 0}, {1, 0}}},
      {"each page three times", false, false, {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto steps = PageSequence(r, PageOrder::AcrossThenDown, 3, c.Collate, c.DriverCopies);
    EXPECT_EQ(Cells(steps), c.Expected);
    EXPECT_FALSE(steps.back().NewPageAfter);
  }
  // Copies of one page carry the same number.
  const auto repeated = PageSequence(r, PageOrder::AcrossThenDown, 2, false, false);
  EXPECT_EQ(PageNumberText("", r, repeated[0]), PageNumberText("", r, repeated[1]));
  EXPECT_TRUE(PageSequence(PageRange{}, PageOrder::AcrossThenDown, 3, true, true).empty());
}

} // namespace
} // namespace sylvoran
