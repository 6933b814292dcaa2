// Packing of synthetic branches: sibling distances, grid rounding, centring, horizontal layout,
// single-level profiles and coordinates near the end of the 32-bit range.

#include "chart/ChartShape.h"
#include "treeimport/BranchGroup.h"
#include "treeimport/BranchPacker.h"
#include "treeimport/TreeLayout.h"

#include <gtest/gtest.h>

#include <climits>

namespace sylvoran {
namespace {

// A branch whose box is one rectangle; sib/gen give the rectangle along the two axes.
struct BoxSpan {
  int32_t Sib0, Sib1, Gen0, Gen1;
  bool Bar = false;
};

std::unique_ptr<TBranchGroup> MakeBranch(const TTreeGeometry& geo, const BoxSpan& s) {
  auto branch = std::make_unique<TBranchGroup>(geo.Vertical);
  auto box = std::make_unique<TChartGroup>();
  auto shape = std::make_unique<TChartShape>();
  const ChartPoint a = geo.At(s.Sib0, s.Gen0);
  const ChartPoint b = geo.At(s.Sib1, s.Gen1);
  shape->Left = a.X;
  shape->Top = a.Y;
  shape->Width = b.X - a.X;
  shape->Height = b.Y - a.Y;
  box->AddChild(std::move(shape));
  box->CalcGroupBounds();
  branch->SetBox(std::move(box));
  branch->Connector = s.Sib0 + geo.Step;
  branch->HasBar = s.Bar;
  return branch;
}

// Bounds bottom-up, as the builder leaves them.
void Finish(TBranchGroup& b) {
  for (TBranchGroup* sub : b.Branches())
    Finish(*sub);
  b.CalcGroupBounds();
}

int32_t SibLow(const TTreeGeometry& g, const TChartElement& e) {
  return g.Vertical ? e.GetLeft() : e.GetTop();
}
int32_t SibHigh(const TTreeGeometry& g, const TChartElement& e) {
  return g.Vertical ? e.GetRight() : e.GetBottom();
}

struct Tree {
  std::unique_ptr<TBranchGroup> P;
  TBranchGroup *A, *A1, *A2, *B, *B1;
};

// P over a wide A (two children) and a narrow B (one child) far to the right.
Tree MakeTree(const TTreeGeometry& geo) {
  Tree t;
  t.P = MakeBranch(geo, {0, 50, 0, 40, true});
  t.A = t.P->AddBranch(MakeBranch(geo, {0, 100, 100, 140, true}));
  t.A1 = t.A->AddBranch(MakeBranch(geo, {0, 100, 200, 240}));
  t.A2 = t.A->AddBranch(MakeBranch(geo, {300, 400, 200, 240}));
  t.B = t.P->AddBranch(MakeBranch(geo, {600, 640, 100, 140}));
  t.B1 = t.B->AddBranch(MakeBranch(geo, {600, 640, 200, 240}));
  Finish(*t.P);
  return t;
}

TTreeGeometry Geometry(bool vertical, bool centre, bool grid) {
  TTreeGeometry g;
  g.Vertical = vertical;
  g.Centre = centre;
  g.Step = 20;
  g.BaseGap = 10;
  g.GridOn = grid;
  g.GridX = 50;
  g.GridY = 50;
  return g;
}

TEST(Packing, NarrowBranchEndsExactlyTheGapBeyondTheWideOne) {
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    const TTreeGeometry geo = Geometry(vertical, true, false);
    Tree t = MakeTree(geo);
    CompactBranches(*t.P, geo);
    const int32_t gap = (vertical ? 3 : 2) * geo.Step;
    // Inside A the second child moved back to the gap.
    EXPECT_EQ(SibLow(geo, *t.A2->Box), SibHigh(geo, *t.A1->Box) + gap);
    // B moved left until its child is exactly the gap beyond A's widest level.
    EXPECT_EQ(SibLow(geo, *t.B1->Box), SibHigh(geo, *t.A2->Box) + gap);
    EXPECT_GE(SibLow(geo, *t.B->Box), SibHigh(geo, *t.A->Box) + gap);
    // The bars run between the first and last connectors and the boxes sit in their middle.
    EXPECT_EQ(t.A->BarStart, t.A1->Connector);
    EXPECT_EQ(t.A->BarEnd, t.A2->Connector);
    EXPECT_EQ(t.A->Connector, t.A1->Connector + (t.A2->Connector - t.A1->Connector) / 2);
    EXPECT_EQ(t.P->Connector, t.A->Connector + (t.B->Connector - t.A->Connector) / 2);
    // A box without a bar stands over its one child.
    EXPECT_EQ(t.B->Connector, t.B1->Connector);
  }
}

TEST(Packing, LeftPutsParentsOverTheFirstChild) {
  const TTreeGeometry geo = Geometry(true, false, false);
  Tree t = MakeTree(geo);
  CompactBranches(*t.P, geo);
  EXPECT_EQ(t.A->Connector, t.A1->Connector);
  EXPECT_EQ(t.P->Connector, t.A->Connector);
  EXPECT_EQ(t.P->BarStart, t.A->Connector);
  EXPECT_EQ(t.P->BarEnd, t.B->Connector);
  EXPECT_EQ(t.P->Box->GetLeft() + geo.Step, t.P->Connector);
}

TEST(Packing, GridOnRoundsTheLeadingEdgeUp) {
  TTreeGeometry geo = Geometry(true, true, true);
  geo.Step = 50; // with the grid on, Step is the grid spacing
  auto p = MakeBranch(geo, {0, 100, 0, 40, true});
  TBranchGroup* a = p->AddBranch(MakeBranch(geo, {0, 100, 100, 140, true}));
  TBranchGroup* a1 = a->AddBranch(MakeBranch(geo, {0, 130, 200, 240}));
  TBranchGroup* a2 = a->AddBranch(MakeBranch(geo, {400, 470, 200, 240}));
  TBranchGroup* b = p->AddBranch(MakeBranch(geo, {800, 830, 100, 140}));
  TBranchGroup* b1 = b->AddBranch(MakeBranch(geo, {800, 830, 200, 240}));
  Finish(*p);
  CompactBranches(*p, geo);
  // 130 + 150 = 280 rounds up to 300; 370 + 150 = 520 rounds up to 550.
  EXPECT_EQ(a2->Box->GetLeft(), 300);
  EXPECT_EQ(b1->Box->GetLeft(), 550);
  EXPECT_EQ(a->Connector, a1->Connector + (a2->Connector - a1->Connector) / 2);
  EXPECT_EQ(b->Connector, b1->Connector);
  EXPECT_EQ(p->Connector, 400);
}

TEST(Packing, BranchesWithoutCommonLevelsStayPut) {
  const TTreeGeometry geo = Geometry(true, true, false);
  auto p = MakeBranch(geo, {0, 50, 0, 40});
  TBranchGroup* a = p->AddBranch(MakeBranch(geo, {0, 100, 100, 140}));
  TBranchGroup* b = p->AddBranch(MakeBranch(geo, {500, 540, 300, 340}));
  Finish(*p);
  CompactBranches(*p, geo);
  EXPECT_EQ(a->Box->GetLeft(), 0);
  EXPECT_EQ(b->Box->GetLeft(), 500);
}

TEST(Packing, SingleLevelAndEmptyBoxes) {
  const TTreeGeometry geo = Geometry(true, true, false);
  auto p = MakeBranch(geo, {0, 50, 0, 40, true});
  TBranchGroup* a = p->AddBranch(MakeBranch(geo, {0, 100, 100, 140}));
  // A box of no height covers one level only.
  TBranchGroup* flat = p->AddBranch(MakeBranch(geo, {700, 760, 120, 120}));
  TBranchGroup* empty = p->AddBranch(std::make_unique<TBranchGroup>(true));
  empty->SetBox(std::make_unique<TChartGroup>());
  empty->Connector = 900;
  Finish(*p);
  CompactBranches(*p, geo);
  EXPECT_EQ(flat->Box->GetLeft(), a->Box->GetRight() + 3 * geo.Step);
  EXPECT_EQ(p->BarEnd, empty->Connector);
}

TEST(Packing, SumsNearTheEndOfTheRangeDoNotWrap) {
  const TTreeGeometry geo = Geometry(true, true, false);
  auto p = MakeBranch(geo, {INT_MAX - 3000, INT_MAX - 2900, 0, 40});
  TBranchGroup* a = p->AddBranch(MakeBranch(geo, {INT_MAX - 1000, INT_MAX - 40, 100, 140}));
  TBranchGroup* b = p->AddBranch(MakeBranch(geo, {INT_MAX - 30, INT_MAX - 10, 100, 140}));
  Finish(*p);
  CompactBranches(*p, geo);
  // The second box would have to start past the end of the range: it stops there instead of
  // wrapping round to the far left.
  EXPECT_GT(b->Box->GetLeft(), a->Box->GetRight());
  EXPECT_GT(p->Connector, 0);
}

// The packing layout on a tree built by hand: a parent over a wide first child with two
// children of its own and a narrow second one. However the branches are packed, the tree ends at
// the start point when it lay before it and stays where it was otherwise; with the grid on and
// the texts not left-aligned it moves by whole grid steps, so that connectors on grid lines stay
// there.
TEST(PackingLayout, TreeGoesToTheStartPointNeverBackAndKeepsItsGrid) {
  struct Case {
    const char* Name;
    TextAlign Align;
    bool Grid;
    int32_t Offset; // the hand-built tree is moved this far along both axes first
    int32_t Left;   // the packed tree's left edge relative to the start point, or -1: unmoved
    int32_t Top;
  };
  const Case cases[] = {
      {"before the start, left-aligned on the grid", TextAlign::Left, true, -35, 0, 0},
      {"before the start, centred on the grid", TextAlign::Centre, true, -35, 15, 0},
      {"before the start, right-aligned on the grid", TextAlign::Right, true, -35, 15, 0},
      {"before the start, centred without grid", TextAlign::Centre, false, -35, 0, 0},
      {"beyond the start", TextAlign::Centre, true, 1015, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTreeGeometry geo = Geometry(true, true, c.Grid);
    geo.X0 = 100; // on the grid
    geo.Y0 = 150;
    Tree packed = MakeTree(geo);
    packed.P->MoveChildren(c.Offset, c.Offset);
    Finish(*packed.P);
    CompactBranches(*packed.P, geo);
    Finish(*packed.P);
    Tree t = MakeTree(geo);
    t.P->MoveChildren(c.Offset, c.Offset);
    Finish(*t.P);

    const int32_t x0 = PackBranches(*t.P, geo, c.Align);
    Finish(*t.P);
    const int32_t dx = t.P->GetLeft() - packed.P->GetLeft();
    const int32_t dy = t.P->GetTop() - packed.P->GetTop();
    if (c.Left < 0) {
      EXPECT_EQ(dx, 0);
      EXPECT_EQ(dy, 0);
    } else {
      EXPECT_EQ(t.P->GetLeft(), geo.X0 + c.Left);
      EXPECT_EQ(t.P->GetTop(), geo.Y0 + c.Top);
      EXPECT_EQ(x0, t.P->GetLeft());
    }
    // The packed shape is kept: every box and connector moved by the same distance.
    EXPECT_EQ(t.A2->Box->GetLeft() - t.A1->Box->GetLeft(),
              packed.A2->Box->GetLeft() - packed.A1->Box->GetLeft());
    EXPECT_EQ(t.B1->Box->GetTop() - t.P->Box->GetTop(),
              packed.B1->Box->GetTop() - packed.P->Box->GetTop());
    EXPECT_EQ(t.P->Connector - packed.P->Connector, dx);
    EXPECT_EQ(t.B->Connector - packed.B->Connector, dx);
    if (c.Grid && c.Align != TextAlign::Left) {
      EXPECT_EQ(dx % geo.GridX, 0) << dx;
    }
  }
}

TEST(LevelProfile, ShiftUsesOnlyCommonLevels) {
  TLevelProfile left;
  left.AddBox(0, 3, 0, 100);
  left.AddBox(5, 5, 0, 300);
  TLevelProfile right;
  right.AddBox(2, 6, 1000, 1010);
  int64_t shift = 0;
  ASSERT_TRUE(left.ShiftToClear(right, 60, shift));
  EXPECT_EQ(shift, 300 + 60 - 1000);
  TLevelProfile far;
  far.AddBox(9, 9, 0, 1);
  EXPECT_FALSE(left.ShiftToClear(far, 60, shift));
  TLevelProfile merged = left;
  merged.Merge(right, -500);
  EXPECT_EQ(merged.FirstLevel(), 0);
  EXPECT_EQ(merged.LevelCount(), 7);
  EXPECT_EQ(merged.Low(4), 500);
  EXPECT_EQ(merged.High(5), 510);
  EXPECT_EQ(merged.Low(8), TLevelProfile::kNone);
}

} // namespace
} // namespace sylvoran
