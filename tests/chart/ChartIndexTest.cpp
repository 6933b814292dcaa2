#include "chart/ChartIndex.h"
#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/RenderChart.h"
#include "chart/Selection.h"

#include "ChartTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace sylvoran {
namespace {

using List = std::vector<std::unique_ptr<TChartElement>>;

// Where the random elements of a chart lie: around a centre, up to `Range` units away.
struct Spread {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Range = 1000;
};

class RandomChart {
public:
  RandomChart(uint32_t seed, Spread spread) : rng_(seed), spread_(spread) {}

  int32_t Coord(int32_t centre) {
    return ClampToInt32(centre + Between(-spread_.Range, spread_.Range));
  }
  int64_t Between(int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng_);
  }

  std::unique_ptr<TChartShape> Box(int32_t l, int32_t t, int32_t w, int32_t h) {
    auto b = std::make_unique<TChartShape>(++id_);
    b->Left = l;
    b->Top = t;
    b->Width = w;
    b->Height = h;
    b->ShapeKind = static_cast<uint8_t>(Between(0, 2));
    b->Fill.Style = fpSolid;
    b->FillColour = b->Fill.Colour = static_cast<TColour>(Between(0, 0xFFFFFF));
    b->Pen.Width = static_cast<int32_t>(Between(0, 3) == 0 ? Between(8, 60) : 1);
    return b;
  }

  // One element of every kind the chart knows, in random places and sizes: thick pens,
  // rotated text, lines and curves, groups, huge boxes and far-away ones.
  std::unique_ptr<TChartElement> Element() {
    const int32_t x = Coord(spread_.X);
    const int32_t y = Coord(spread_.Y);
    switch (Between(0, 8)) {
    case 0:
    case 1:
      return Box(x, y, static_cast<int32_t>(Between(5, 300)),
                 static_cast<int32_t>(Between(5, 200)));
    case 2: {
      auto t = std::make_unique<TChartText>(++id_);
      t->Font = testing::TestFont(static_cast<int32_t>(Between(6, 30)));
      t->Text = QStringLiteral("Name %1\nBorn 1850").arg(id_);
      t->Left = x;
      t->Top = y;
      t->Rotation = static_cast<int16_t>(Between(0, 3) * 450);
      t->CalcLayout();
      return t;
    }
    case 3: {
      auto l = std::make_unique<TChartLine>(++id_);
      l->Pen.Width = static_cast<int32_t>(Between(1, 80));
      l->SetPoints(x, y, Coord(spread_.X), Coord(spread_.Y));
      l->UpdateBounds({});
      return l;
    }
    case 4: {
      auto a = std::make_unique<TChartArc>(++id_);
      const int32_t size = static_cast<int32_t>(Between(20, 600));
      a->BoxLeft = x;
      a->BoxTop = y;
      a->BoxRight = x + size;
      a->BoxBottom = y + size;
      a->StartX = x + size;
      a->StartY = y + size / 2;
      a->EndX = x;
      a->EndY = y + size / 2;
      a->Straight = 0;
      a->Pen.Width = static_cast<int32_t>(Between(1, 30));
      a->UpdateBounds({});
      return a;
    }
    case 5: {
      auto g = std::make_unique<TChartGroup>(++id_);
      for (int i = 0; i < 3; ++i) {
        g->AddChild(Box(Coord(x), Coord(y), 60, 40));
      }
      g->CalcGroupBounds();
      return g;
    }
    case 6: // spans very many cells
      return Box(ClampToInt32(x - 4 * int64_t{spread_.Range}),
                 ClampToInt32(y - 2 * int64_t{spread_.Range}),
                 ClampToInt32(8 * int64_t{spread_.Range}),
                 ClampToInt32(Between(10, 4 * int64_t{spread_.Range})));
    case 7: // far from everything else
      return Box(ClampToInt32(int64_t{x} + (Between(0, 1) ? 1 : -1) * 1'500'000'000LL), y, 50, 50);
    default:
      return Box(x, y, 2, 2);
    }
  }

  List Chart(int count) {
    List list;
    for (int i = 0; i < count; ++i) {
      list.push_back(Element());
    }
    return list;
  }

  // A rectangle around a point of the chart, from a speck to far more than the chart.
  ChartRect Area() {
    static const int64_t sides[] = {0, 7, 150, 1200};
    const int64_t pick = Between(0, 5);
    const int64_t w = pick < 4 ? sides[pick] : Between(1, 10) * spread_.Range;
    const int64_t h = pick < 4 ? sides[Between(0, 3)] : Between(1, 10) * spread_.Range;
    const int64_t l = Coord(spread_.X);
    const int64_t t = Coord(spread_.Y);
    return {ClampToInt32(l), ClampToInt32(t), ClampToInt32(l + w), ClampToInt32(t + h)};
  }

private:
  std::mt19937 rng_;
  Spread spread_;
  int32_t id_ = 0;
};

// What the drawing loop over every element would draw: positions in list order.
std::vector<uint32_t> Linear(const List& list, const ChartRect& area, bool exact) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i]->IntersectsRect(area, exact)) {
      out.push_back(i);
    }
  }
  return out;
}

std::vector<uint32_t> Indexed(const List& list, const ChartIndex& index, const ChartRect& area,
                              bool exact) {
  std::vector<uint32_t> near;
  index.Query(area, near);
  std::vector<uint32_t> out;
  for (uint32_t i : near) {
    if (list[i]->IntersectsRect(area, exact)) {
      out.push_back(i);
    }
  }
  return out;
}

// The area drawn into a small picture, through the index or by the plain loop.
QImage Draw(const List& list, const ChartIndex* index, const ChartRect& area, int* drawn) {
  QImage image(96, 72, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  RenderContext rc;
  rc.OutputOrigin = {area.Left, area.Top};
  rc.OutputScaleX = std::max(1.0, (double(area.Right) - area.Left) / image.width());
  rc.OutputScaleY = std::max(1.0, (double(area.Bottom) - area.Top) / image.height());
  rc.ClipRect = image.rect();
  rc.SelectedCount = 2;
  const RenderResult r =
      index ? RenderChart(p, list, *index, rc, area) : RenderChart(p, list, rc, area);
  *drawn = r.Drawn;
  return image;
}

// The index finds exactly what the plain loop draws, and the pictures are the same to the
// byte, for charts of every kind of element and areas of every size.
struct IndexCase {
  const char* Name;
  uint32_t Seed;
  int Count;
  Spread Where;
};

class ChartIndexDrawing : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ChartIndexDrawing, DrawsExactlyWhatTheLoopDraws) {
  testing::LoadTestFonts();
  const IndexCase& c = GetParam();
  RandomChart gen(c.Seed, c.Where);
  List list = gen.Chart(c.Count);
  // Some elements are selected, so that their corner marks are drawn too.
  Selection sel;
  const EditContext ctx{&sel};
  for (size_t i = 0; i < list.size(); i += 7) {
    list[i]->Select(ctx, false, false);
  }
  ChartIndex index;
  index.Sync(list, 1);
  for (int k = 0; k < 40; ++k) {
    const ChartRect area = gen.Area();
    SCOPED_TRACE(::testing::Message() << "area " << area.Left << "," << area.Top << " - "
                                      << area.Right << "," << area.Bottom);
    for (bool exact : {false, true}) {
      ASSERT_EQ(Indexed(list, index, area, exact), Linear(list, area, exact)) << exact;
    }
    int drawnLinear = 0;
    int drawnIndexed = 0;
    const QImage linear = Draw(list, nullptr, area, &drawnLinear);
    const QImage indexed = Draw(list, &index, area, &drawnIndexed);
    EXPECT_EQ(drawnIndexed, drawnLinear);
    ASSERT_TRUE(indexed == linear);
  }
  for (auto& e : list) {
    e->Deselect(ctx, false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Charts, ChartIndexDrawing,
    ::testing::Values(IndexCase{"Empty", 1, 0, {}}, IndexCase{"OneElement", 2, 1, {}},
                      IndexCase{"Few", 3, 9, {0, 0, 500}},
                      IndexCase{"Clustered", 4, 400, {0, 0, 3000}},
                      IndexCase{"NegativeCoordinates", 5, 400, {-60000, -90000, 4000}},
                      IndexCase{"WideAndSparse", 6, 300, {1000, -1000, 300000}},
                      IndexCase{"NearTheLimits", 7, 200, {2'000'000'000, -2'000'000'000, 20000}}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return info.param.Name; });

// Elements that move, come and go between two looks at the chart: the next Sync patches a few
// moves and rebuilds for anything else, and the index never misses an element.
TEST(ChartIndex, FollowsMovesInsertionsAndReordering) {
  RandomChart gen(11, {0, 0, 5000});
  List list = gen.Chart(500);
  ChartIndex index;
  uint64_t count = 1;
  index.Sync(list, count);
  EXPECT_EQ(index.LastSyncKind(), ChartIndex::LastSync::Rebuilt);
  index.Sync(list, count);
  EXPECT_EQ(index.LastSyncKind(), ChartIndex::LastSync::Unchanged);

  const auto same = [&](const char* step) {
    SCOPED_TRACE(step);
    for (int k = 0; k < 30; ++k) {
      const ChartRect area = gen.Area();
      ASSERT_EQ(Indexed(list, index, area, false), Linear(list, area, false));
    }
    // The place the moved elements went to.
    ASSERT_EQ(Indexed(list, index, {-200, -200, 200, 200}, false),
              Linear(list, {-200, -200, 200, 200}, false));
  };

  // A few far-away elements come to the middle, a few there go far away.
  for (size_t i = 0; i < 10; ++i) {
    list[i * 37]->Left = (i % 2) ? -50 : 9'000'000;
    list[i * 37]->Top = 0;
  }
  index.Sync(list, ++count);
  EXPECT_EQ(index.LastSyncKind(), ChartIndex::LastSync::Patched);
  same("a few moved");

  // A line's pen grows: its culling rectangle grows with it.
  for (auto& e : list) {
    if (e->Kind == ekLine) {
      auto* line = static_cast<TChartLine*>(e.get());
      line->Pen.Width = 4000;
      line->UpdateBounds({});
      break;
    }
  }
  index.Sync(list, ++count);
  same("a thick pen");

  // Everything moves: a new grid.
  for (auto& e : list) {
    e->Left -= 3000;
  }
  index.Sync(list, ++count);
  EXPECT_EQ(index.LastSyncKind(), ChartIndex::LastSync::Rebuilt);
  same("all moved");

  // Brought to the front, inserted, deleted: positions change, so the grid is built again.
  std::rotate(list.begin(), list.begin() + 1, list.end());
  list.insert(list.begin() + 100, gen.Box(0, 0, 40, 40));
  list.erase(list.begin() + 300);
  index.Sync(list, ++count);
  EXPECT_EQ(index.LastSyncKind(), ChartIndex::LastSync::Rebuilt);
  same("reordered");

  list.clear();
  index.Sync(list, ++count);
  EXPECT_EQ(Indexed(list, index, {-100, -100, 100, 100}, false), std::vector<uint32_t>{});
  EXPECT_FALSE(index.Extent());
}

// The extent the scroll bars use is that of the elements' bounds, as the plain loop over the
// elements found it.
TEST(ChartIndex, ExtentIsThatOfTheBounds) {
  List list;
  RandomChart gen(3, {});
  list.push_back(gen.Box(-40, 10, 100, 20));
  auto line = std::make_unique<TChartLine>(9);
  line->Pen.Width = 30;
  line->SetPoints(500, 600, 700, 900);
  line->UpdateBounds({});
  list.push_back(std::move(line));
  ChartIndex index;
  index.Sync(list, 1);
  ASSERT_TRUE(index.Extent());
  EXPECT_EQ(*index.Extent(), (ChartRect{-40, 10, list[1]->GetRight(), list[1]->GetBottom()}));
}

// An index that no longer holds the list's elements is not trusted: the loop over every
// element draws instead, so a forgotten Sync costs time, never a wrong picture.
TEST(ChartIndex, AStaleIndexFallsBackToTheLoop) {
  RandomChart gen(5, {0, 0, 2000});
  List list = gen.Chart(200);
  ChartIndex index;
  index.Sync(list, 1);
  // Every element is replaced by a box in the middle; the index still has the old ones.
  for (auto& e : list) {
    e = gen.Box(0, 0, 30, 30);
  }
  std::vector<uint32_t> near;
  index.Query({0, 0, 96, 72}, near);
  EXPECT_FALSE(index.InStepWith(list, near));
  int drawnLinear = 0;
  int drawnIndexed = 0;
  const QImage linear = Draw(list, nullptr, {0, 0, 96, 72}, &drawnLinear);
  const QImage indexed = Draw(list, &index, {0, 0, 96, 72}, &drawnIndexed);
  EXPECT_EQ(drawnIndexed, 200);
  EXPECT_TRUE(indexed == linear);
  // Another list altogether is not the one the index was made for either.
  List other = gen.Chart(200);
  index.Query({0, 0, 96, 72}, near);
  EXPECT_FALSE(index.InStepWith(other, near));
}

// A grid cell holds the elements of a usual size; a chart spread over the whole coordinate
// range gets coarser cells, never more cells than it has elements (and a minimum).
TEST(ChartIndex, TheGridStaysSmall) {
  RandomChart gen(8, {0, 0, 2'000'000'000});
  List list = gen.Chart(3000);
  ChartIndex index;
  index.Sync(list, 1);
  EXPECT_LE(index.CellCount(), 6000);
  for (int k = 0; k < 20; ++k) {
    const ChartRect area = gen.Area();
    ASSERT_EQ(Indexed(list, index, area, true), Linear(list, area, true));
  }
}

// A window's worth of a large chart is found among a few candidates, also when a few elements
// lie very far from the rest or span the whole chart.
TEST(ChartIndex, AWindowLooksAtAFewElements) {
  RandomChart gen(9, {});
  List list;
  for (int i = 0; i < 5000; ++i) {
    list.push_back(gen.Box((i % 100) * 200, (i / 100) * 120, 160, 80));
  }
  list.push_back(gen.Box(-2'000'000'000, -2'000'000'000, 10, 10));
  list.push_back(gen.Box(2'000'000'000, 2'000'000'000, 10, 10));
  list.push_back(gen.Box(-100, -100, 30000, 10000)); // under everything
  ChartIndex index;
  index.Sync(list, 1);
  for (const ChartRect& window :
       {ChartRect{4000, 2000, 5200, 2800}, ChartRect{-300, -300, 900, 500},
        ChartRect{19000, 5000, 20200, 5800},
        ChartRect{1'999'999'000, 1'999'999'000, 2'000'000'200, 2'000'000'800}}) {
    std::vector<uint32_t> near;
    index.Query(window, near);
    EXPECT_LT(near.size(), 200u);
    EXPECT_EQ(Indexed(list, index, window, false), Linear(list, window, false));
  }
}

} // namespace
} // namespace sylvoran
