/*
 * Tests the group element. They cover its rectangle as the union of its members (with clamping at
 * the int32 limits), bounds of element sets, and removing and moving members. They also cover hit
 * testing, formatting that reaches nested texts, selection counting, ungrouping into a list, deep
 * cloning, stream round trips with depth and count limits, and drawing. Most tests build the same
 * group from Sample and reach members by index in Children, so the order of the AddChild calls in
 * Sample is what those indexes rely on.
 */
#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartStream.h"
#include "chart/ChartText.h"
#include "chart/ElementFactory.h"
#include "chart/Selection.h"

#include "ChartTestSupport.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Canvas;

// Sets the rectangle fields directly with no bounds update, so Left, Top, Width and Height are
// exactly the arguments.
std::unique_ptr<TChartShape> Box(int32_t id, int32_t l, int32_t t, int32_t w, int32_t h) {
  auto b = std::make_unique<TChartShape>(id);
  b->Left = l;
  b->Top = t;
  b->Width = w;
  b->Height = h;
  return b;
}

std::unique_ptr<TChartText> Text(int32_t id, int32_t l, int32_t t, const char* text) {
  auto x = std::make_unique<TChartText>(id);
  x->Font = testing::TestFont(10);
  x->Text = QString::fromUtf8(text);
  x->Left = l;
  x->Top = t;
  // Layout runs after the font and text are set, so the text's size follows them; every test that
  // builds a text calls testing::LoadTestFonts first.
  x->CalcLayout();
  return x;
}

// A box with a text inside it, a line and a nested group holding a curve.
std::unique_ptr<TChartGroup> Sample() {
  // Ids run 1 to 6 in creation order, and Children ends up as box (2), text (3), line (4), nested
  // group (5); the nested group holds the arc (6).
  auto g = std::make_unique<TChartGroup>(1);
  g->AddChild(Box(2, 10, 10, 100, 50));
  g->AddChild(Text(3, 20, 20, "Name"));
  auto line = std::make_unique<TChartLine>(4);
  line->SetPoints(60, 60, 60, 120);
  g->AddChild(std::move(line));
  auto inner = std::make_unique<TChartGroup>(5);
  auto arc = std::make_unique<TChartArc>(6);
  arc->StartX = 150;
  arc->StartY = 100;
  arc->EndX = 50;
  arc->EndY = 100;
  arc->BoxLeft = 50;
  arc->BoxTop = 50;
  arc->BoxRight = 150;
  arc->BoxBottom = 150;
  arc->Straight = 0;
  // The arc runs from (150, 100) to (50, 100) on a 50..150 box and takes its bounds with an empty
  // context.
  arc->UpdateBounds({});
  inner->AddChild(std::move(arc));
  g->AddChild(std::move(inner));
  // The group's rectangle is computed once, after every member is in.
  g->CalcGroupBounds();
  return g;
}

TEST(Group, BoundsAreTheUnionOfTheMembers) {
  testing::LoadTestFonts();
  auto g = Sample();
  EXPECT_EQ(g->Left, 10);
  EXPECT_EQ(g->Top, 10);
  // The right edge 153 lies 3 past the arc's BoxRight of 150; the bottom 120 is the line's EndY,
  // because a line adds its points to a group and not its margin-padded bounds.
  EXPECT_EQ(g->GetRight(), 153) << "the curve's padded rectangle";
  EXPECT_EQ(g->GetBottom(), 120) << "the line's end point, not its padded bounds";
  // AddChild sets each member's Parent to the group.
  for (const auto& c : g->Children) {
    EXPECT_EQ(c->Parent, g.get());
  }
}

TEST(Group, BoundsSpanningTheWholeRangeClampTheWidthInsteadOfWrapping) {
  TChartGroup g(1);
  // The span from INT32_MIN to INT32_MAX is 2^32 - 1 and does not fit in int32, so Width must
  // clamp to INT32_MAX; Height is 25, from top -10 to bottom 5 + 10 = 15.
  g.AddChild(Box(2, INT32_MIN, -10, 10, 10));
  g.AddChild(Box(3, INT32_MAX - 10, 5, 10, 10));
  g.CalcGroupBounds();
  EXPECT_EQ(g.Left, INT32_MIN);
  EXPECT_EQ(g.Top, -10);
  EXPECT_EQ(g.Width, INT32_MAX);
  EXPECT_EQ(g.Height, 25);
}

TEST(Group, BoundsOfASetSkipNullEntriesAndAnEmptySetHasNone) {
  // A set holding only null entries yields an empty result.
  EXPECT_FALSE(BoundsOf(std::vector<const TChartElement*>{nullptr}));
  const auto a = Box(1, -30, 40, 10, 5);
  const auto b = Box(2, 100, -20, 50, 10);
  const std::vector<const TChartElement*> set{nullptr, a.get(), b.get(), nullptr};
  // The union is given as edges: left -30 from a, top -20 from b, right 150 from b (100 + 50),
  // bottom 45 from a (40 + 5).
  EXPECT_EQ(BoundsOf(set), (ChartRect{-30, -20, 150, 45}));
}

TEST(Group, EmptyGroupHasADefinedRectangle) {
  TChartGroup g(1);
  g.Left = 40;
  g.Top = 50;
  g.Width = 999;
  // An empty group keeps Left and Top but resets Width and Height to 0, overwriting the stale 999.
  g.CalcGroupBounds();
  EXPECT_EQ(g.Left, 40);
  EXPECT_EQ(g.Top, 50);
  EXPECT_EQ(g.Width, 0);
  EXPECT_EQ(g.Height, 0);
  g.AddChild(Box(2, 0, 0, 10, 10));
  g.CalcGroupBounds();
  // RemoveChild hands the member back with its Parent cleared and recomputes the group, which is
  // then empty: Width 0, Left 0.
  auto out = g.RemoveChild(g.Children[0].get());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Parent, nullptr);
  EXPECT_EQ(g.Width, 0) << "emptied by deleting its last member";
  EXPECT_EQ(g.Left, 0);
  // Moving an empty group still shifts its own rectangle, here Left from 0 to 5.
  g.MoveChildren(5, 5);
  EXPECT_EQ(g.Left, 5);
}

TEST(Group, MoveChildrenMovesEveryKind) {
  testing::LoadTestFonts();
  auto g = Sample();
  const int32_t left = g->Left;
  // A shift of (10, 20) reaches every member and the nested arc: box left 10 to 20, text top 20 to
  // 40, line StartX 60 to 70 and EndY 120 to 140, arc BoxLeft 50 to 60, BoxBottom 150 to 170 and
  // EndX 50 to 60.
  g->MoveChildren(10, 20);
  EXPECT_EQ(g->Left, left + 10);
  EXPECT_EQ(g->Top, 30);
  EXPECT_EQ(g->Children[0]->Left, 20);
  EXPECT_EQ(g->Children[1]->Top, 40) << "the text with its box";
  auto* line = static_cast<TChartLine*>(g->Children[2].get());
  EXPECT_EQ(line->StartX, 70);
  EXPECT_EQ(line->EndY, 140);
  auto* inner = static_cast<TChartGroup*>(g->Children[3].get());
  auto* arc = static_cast<TChartArc*>(inner->Children[0].get());
  EXPECT_EQ(arc->BoxLeft, 60);
  EXPECT_EQ(arc->BoxBottom, 170);
  EXPECT_EQ(arc->EndX, 60);
}

TEST(Group, HitTestReportsTheTextUnderThePoint) {
  testing::LoadTestFonts();
  auto g = Sample();
  TChartElement* text = nullptr;
  // Any point inside the group's rectangle is a hit, and the out parameter is set only when a text
  // lies under the point; (5, 5) lies above and left of the group's corner at (10, 10).
  EXPECT_TRUE(g->HitTest({100, 30}, &text)) << "an empty spot inside the group";
  EXPECT_EQ(text, nullptr);
  EXPECT_TRUE(g->HitTest({25, 25}, &text));
  EXPECT_EQ(text, g->Children[1].get());
  EXPECT_FALSE(g->HitTest({5, 5}, &text));
}

TEST(Group, FormattingReachesNestedTextsAndTheBoundsFollow) {
  testing::LoadTestFonts();
  auto g = Sample();
  auto inner = std::make_unique<TChartGroup>(7);
  inner->AddChild(Text(8, 300, 300, "Deep"));
  inner->CalcGroupBounds();
  g->AddChild(std::move(inner));
  g->CalcGroupBounds();
  const int32_t bottom = g->GetBottom();
  // The extra group holding "Deep" sits at Children[4]; SetFont with an empty context reaches
  // texts at every depth, they lay out again at 36 points, and the group's rectangle grows with
  // them.
  g->SetFont({}, testing::TestFont(36));
  auto* deep =
      static_cast<TChartText*>(static_cast<TChartGroup*>(g->Children[4].get())->Children[0].get());
  EXPECT_EQ(deep->Font.Size, 36);
  EXPECT_EQ(static_cast<TChartText*>(g->Children[1].get())->Font.Size, 36);
  EXPECT_GT(g->GetBottom(), bottom) << "the group grows with its texts";

  TFontSummary s;
  EXPECT_TRUE(g->GetFontInfo(s));
  EXPECT_EQ(s.Size, 36);
  // The line colour goes to the box's pen and also to the nested text's font colour.
  g->SetLineColour({}, 0x00FF00, false);
  EXPECT_EQ(g->Children[0]->Pen.Colour, 0x00FF00u);
  EXPECT_EQ(deep->Font.Colour, 0x00FF00u);

  TFormatSummary f;
  // MergeFormat records which kinds of formatting the members carry: boxes, lines and text.
  g->MergeFormat(f);
  EXPECT_TRUE(f.HasBoxes);
  EXPECT_TRUE(f.HasLines);
  EXPECT_TRUE(f.HasText);

  ChartRect where;
  // "DEEP" matches "Deep" with false as the second argument, and the found text's rectangle comes
  // back through the pointer, at left 300.
  EXPECT_TRUE(g->FindText(QStringLiteral("DEEP"), false, &where));
  EXPECT_EQ(where.Left, 300);
}

TEST(Group, SelectionCountsTheGroupOnceAndMembersNowhere) {
  testing::LoadTestFonts();
  Selection sel;
  const EditContext ctx{&sel, nullptr, nullptr};
  auto g = Sample();
  // Selecting the group counts it once as a group and its members as nothing; the six outlines are
  // the outer group, box, text, line, nested group and arc.
  g->Select(ctx, false, false);
  EXPECT_EQ(sel.SelectedGroupCount, 1);
  EXPECT_EQ(sel.SelectedOtherCount, 0);
  EXPECT_EQ(sel.SelectedOutlines.size(), 6u) << "the groups and their members";
  g->Select(ctx, false, false);
  EXPECT_EQ(sel.SelectedGroupCount, 1) << "an already selected group is not counted twice";
  EXPECT_EQ(sel.SelectedOtherCount, 0);
  // Deselecting clears both counters and all outlines, including each member's Outline pointer.
  g->Deselect(ctx, false);
  EXPECT_EQ(sel.SelectedGroupCount, 0);
  EXPECT_EQ(sel.SelectedOtherCount, 0);
  EXPECT_TRUE(sel.SelectedOutlines.empty());
  for (const auto& c : g->Children) {
    EXPECT_EQ(c->Outline, nullptr);
  }

  // A detached (highlighted) group deselects without upsetting the counters.
  g->Select(ctx, false, false);
  // Detaching moves the group's outlines out of SelectedOutlines; the later Deselect leaves the
  // counters at zero and DetachedOutlines empty.
  g->DetachOutline(ctx);
  EXPECT_TRUE(sel.SelectedOutlines.empty());
  g->Deselect(ctx, false);
  EXPECT_EQ(sel.SelectedGroupCount, 0);
  EXPECT_EQ(sel.SelectedOtherCount, 0);
  EXPECT_TRUE(sel.DetachedOutlines.empty());
}

TEST(Group, UngroupReinsertsWhereTheGroupStood) {
  testing::LoadTestFonts();
  Selection sel;
  const EditContext ctx{&sel, nullptr, nullptr};
  std::vector<std::unique_ptr<TChartElement>> list;
  list.push_back(Box(10, 0, 0, 5, 5));
  list.push_back(Sample());
  list.push_back(Box(11, 0, 0, 5, 5));
  auto* g = static_cast<TChartGroup*>(list[1].get());
  g->Select(ctx, false, false);
  // The four members go in at index 1, where the group stood, the emptied group follows at 5 and
  // box 11 moves to 6, so the list grows from 3 to 7. The box, text and line become three selected
  // plain elements; the group count of 2 is the old group plus the nested one, now selected in its
  // own right.
  TChartGroup::Ungroup(list, *g, true, &sel);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0]->Id, 10);
  EXPECT_EQ(list[1]->Id, 2);
  EXPECT_EQ(list[2]->Id, 3);
  EXPECT_EQ(list[3]->Id, 4);
  EXPECT_EQ(list[4]->Id, 5);
  EXPECT_EQ(list[5].get(), g) << "the emptied group is left for the caller";
  EXPECT_EQ(list[1]->Parent, nullptr);
  EXPECT_EQ(sel.SelectedOtherCount, 3);
  EXPECT_EQ(sel.SelectedGroupCount, 2) << "the old group and the nested one";
}

TEST(Group, CloneIsDeepAndRecordsEveryPair) {
  testing::LoadTestFonts();
  auto g = Sample();
  CopyXRefList xref;
  // The cross-reference list gets one pair per copied element at every depth, six in all.
  auto c = g->Clone(&xref);
  auto* copy = static_cast<TChartGroup*>(c.get());
  EXPECT_EQ(xref.size(), 6u);
  ASSERT_EQ(copy->Children.size(), 4u);
  EXPECT_NE(copy->Children[0].get(), g->Children[0].get());
  // Each copy is a new object whose Parent is the copy at its own level, in the nested group as
  // well.
  EXPECT_EQ(copy->Children[0]->Parent, copy);
  auto* innerCopy = static_cast<TChartGroup*>(copy->Children[3].get());
  EXPECT_EQ(innerCopy->Children[0]->Parent, innerCopy);
  ChartWriter a, b;
  g->WriteToStream(a);
  copy->WriteToStream(b);
  // Identical bytes show that the clone keeps the ids and every written field.
  EXPECT_EQ(a.Data(), b.Data());
}

TEST(Group, RecordRoundTripAndNestingLimit) {
  testing::LoadTestFonts();
  auto g = Sample();
  ChartWriter out;
  ASSERT_TRUE(g->WriteToStream(out));
  ChartReader in(out.Data());
  // The whole record is consumed, and the nested group's members and parents are rebuilt; writing
  // again gives the same bytes.
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(in.Remaining(), 0);
  auto* back = static_cast<TChartGroup*>(e.get());
  ASSERT_EQ(back->Children.size(), 4u);
  EXPECT_EQ(back->Children[1]->Kind, ekText);
  EXPECT_EQ(back->Children[3]->Parent, back);
  EXPECT_EQ(static_cast<TChartGroup*>(back->Children[3].get())->Children[0]->Kind, ekArc);
  ChartWriter again;
  back->WriteToStream(again);
  EXPECT_EQ(again.Data(), out.Data());

  // Groups nested past the limit, and a member count larger than the data, fail.
  auto deep = std::make_unique<TChartGroup>(1);
  TChartGroup* at = deep.get();
  // The chain puts MaxDepth + 2 groups below the root, deeper than the reader accepts, so reading
  // returns null.
  for (int i = 0; i < ChartReader::MaxDepth + 2; ++i) {
    auto next = std::make_unique<TChartGroup>(i + 2);
    TChartGroup* n = next.get();
    at->AddChild(std::move(next));
    at = n;
  }
  ChartWriter deepOut;
  deep->WriteToStream(deepOut);
  ChartReader deepIn(deepOut.Data());
  EXPECT_EQ(ReadElementRecord(deepIn), nullptr);

  QByteArray lying = out.Data();
  // The member count follows the 46-byte common part of the group.
  lying[46] = '\x7F';
  ChartReader lyingIn(lying);
  // The patched count claims far more members than the data holds, so reading runs out and returns
  // null.
  EXPECT_EQ(ReadElementRecord(lyingIn), nullptr);
}

TEST(Group, DrawsItsMembersOnlyWhenVisible) {
  Canvas c;
  auto g = std::make_unique<TChartGroup>(1);
  auto b = Box(2, 20, 20, 50, 50);
  b->SetFillPattern({}, fpSolid);
  // The colour value 0x0000FF is drawn as red, so the low byte is red; no ink may fall outside the
  // box.
  b->SetFillColour({}, 0x0000FF);
  g->AddChild(std::move(b));
  g->CalcGroupBounds();
  g->Draw(c.Context());
  EXPECT_EQ(c.At(40, 40), QColor(255, 0, 0));
  EXPECT_EQ(c.InkOutside(QRect(20, 20, 50, 50)), 0);
  Canvas hidden;
  // A hidden group draws none of its members.
  g->Visible = false;
  g->Draw(hidden.Context());
  EXPECT_EQ(hidden.InkIn(QRect(0, 0, 200, 200)), 0);
  g->Visible = true;
  // SetVisibleDeep sets the flag on the members too, not just on the group.
  g->SetVisibleDeep(false);
  EXPECT_FALSE(g->Children[0]->Visible);
}

} // namespace
} // namespace sylvoran
