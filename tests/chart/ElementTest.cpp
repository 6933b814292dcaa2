/*
 * Tests base chart-element behaviour through Box, a minimal TChart2D, together with TChartLine: id
 * assignment, hit testing, scaling, selection counters, handle placement, the binary record, and
 * the joins between boxes and lines. A join is two-sided: a box lists each joined line with the
 * end it holds, and the line points back through StartElement and EndElement. The tests check that
 * both sides agree after joins are added, removed, untied, detached or rebuilt for copies. Copies
 * are paired in a CopyXRefList, which the tests sort with SortCopyXRef before calling FindCopy or
 * RebuildJoins.
 */
#include "chart/ChartElement.h"
#include "chart/ChartLine.h"
#include "chart/ChartStream.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"

#include "../support/TestServices.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// The smallest box-like element: the base behaviour of rectangles.
class Box final : public TChart2D {
public:
  // An id of 0 with a counter takes the next value from that counter; a nonzero id is kept as
  // given.
  explicit Box(int32_t id = 0, int32_t* next = nullptr) : TChart2D(ekBox, id, next) {}
  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override {
    // The copy keeps the source's id and has no joins. RecordCopy pairs source and copy in xref so
    // joins can be rebuilt later; a null xref is passed when no pairing is wanted.
    auto copy = std::make_unique<Box>(Id);
    CopyCommonTo(*copy);
    RecordCopy(xref, *copy);
    return copy;
  }
};

std::unique_ptr<Box> MakeBox(int32_t id, int32_t l, int32_t t, int32_t w, int32_t h) {
  auto b = std::make_unique<Box>(id);
  b->Left = l;
  b->Top = t;
  b->Width = w;
  b->Height = h;
  return b;
}

std::unique_ptr<TChartLine> MakeLine(int32_t id) {
  auto l = std::make_unique<TChartLine>(id);
  l->SetPoints(0, 0, 10, 10);
  return l;
}

TEST(Element, IdsComeFromTheCounterOnlyWhenZero) {
  // The counter advances only when the id is 0, as the checks on next show.
  int32_t next = 7;
  Box a(0, &next);
  EXPECT_EQ(a.Id, 7);
  EXPECT_EQ(next, 8);
  Box b(42, &next);
  EXPECT_EQ(b.Id, 42);
  EXPECT_EQ(next, 8);
  EXPECT_TRUE(b.Visible);
  EXPECT_EQ(b.Kind, ekBox);
  EXPECT_EQ(b.Parent, nullptr);
  EXPECT_EQ(b.Outline, nullptr);
}

TEST(Element, HitTestExcludesFarEdgesIntersectIncludesThem) {
  // The box covers x 10 to 39 and y 20 to 59. Hit testing misses the far edges x=40 and y=60,
  // while IntersectsRect counts a rectangle touching the corner at (40,60) as meeting.
  auto b = MakeBox(1, 10, 20, 30, 40);
  struct Case {
    ChartPoint P;
    bool Hit;
  } const hits[] = {
      {{10, 20}, true}, {{39, 59}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9, 30}, false}};
  for (const Case& c : hits) {
    EXPECT_EQ(b->HitTest(c.P, nullptr), c.Hit) << c.P.X << "," << c.P.Y;
  }
  EXPECT_TRUE(b->IntersectsRect({40, 60, 50, 70}, false)) << "touching the corner meets";
  EXPECT_TRUE(b->IntersectsRect({0, 0, 10, 20}, false));
  EXPECT_FALSE(b->IntersectsRect({41, 0, 50, 100}, false));
}

TEST(Element, ScaleAboutScalesSolidPensOnly) {
  auto solid = MakeBox(1, 100, 100, 50, 20);
  solid->Pen = {lsSolid, 1, 0};
  // Scaling about (100,100) leaves Left and Top unchanged, and the size goes 50*0.4 = 20 and
  // 20*0.4 = 8. The pen's 1*0.4 = 0.4 is raised to 1.
  solid->ScaleAbout({}, 100, 100, 0.4, 0.4);
  EXPECT_EQ(solid->Pen.Width, 1) << "at least 1";
  EXPECT_EQ(solid->Width, 20);
  EXPECT_EQ(solid->Height, 8);

  auto thick = MakeBox(2, 10, 10, 10, 10);
  thick->Pen = {lsSolid, 5, 0};
  // Scaling about x 0 moves Left from 10 to 25, and the pen's 5*2.5 = 12.5 becomes 13.
  thick->ScaleAbout({}, 0, 0, 2.5, 1);
  EXPECT_EQ(thick->Pen.Width, 13) << "12.5 rounds away from zero";
  EXPECT_EQ(thick->Left, 25);

  auto dashed = MakeBox(3, 0, 0, 10, 10);
  dashed->Pen = {lsDash, 5, 0};
  dashed->ScaleAbout({}, 0, 0, 3, 3);
  EXPECT_EQ(dashed->Pen.Width, 5);
}

TEST(Joins, AddAndRemoveMatchLineAndEnd) {
  auto box = MakeBox(1, 0, 0, 10, 10);
  auto line = MakeLine(2);
  box->AddJoin(line.get(), true);
  // The box now holds two entries for the same line, one for each end.
  box->AddJoin(line.get(), false); // both ends on the same box
  EXPECT_EQ(line->StartElement, box.get());
  EXPECT_EQ(line->EndElement, box.get());
  ASSERT_EQ(box->Joins.size(), 2u);

  // Only the entry for the given end is removed; a second call finds no entry for that end and
  // changes nothing.
  box->RemoveJoin(line.get(), false);
  ASSERT_EQ(box->Joins.size(), 1u);
  EXPECT_EQ(box->Joins[0].AtStart, 1) << "the start's join stays";
  box->RemoveJoin(line.get(), false);
  EXPECT_EQ(box->Joins.size(), 1u) << "nothing left to remove at that end";
}

TEST(Joins, UntyingALineJoinedAtBothEndsToOneBoxClearsBoth) {
  auto box = MakeBox(1, 0, 0, 10, 10);
  auto line = MakeLine(2);
  box->AddJoin(line.get(), true);
  box->AddJoin(line.get(), false);
  // Untying clears the box's entries for both ends and both of the line's back pointers.
  line->UntieJoins();
  EXPECT_TRUE(box->Joins.empty());
  EXPECT_EQ(line->StartElement, nullptr);
  EXPECT_EQ(line->EndElement, nullptr);
}

TEST(Joins, DetachingABoxWithTwoJoinedLinesFreesTheLines) {
  Selection sel;
  testing::RecordingEditorHost host;
  ViewTransform view;
  const EditContext ctx{&sel, &view, &host};
  auto box = MakeBox(1, 0, 0, 10, 10);
  auto a = MakeLine(2);
  auto b = MakeLine(3);
  auto other = MakeBox(4, 50, 50, 10, 10);
  box->AddJoin(a.get(), true);
  box->AddJoin(b.get(), false);
  other->AddJoin(a.get(), false);
  // The box counts as a selected element, and its two joined lines are listed as attached
  // outlines.
  box->Select(ctx, false, true);
  EXPECT_EQ(sel.SelectedOutlines.size(), 1u) << "the box";
  EXPECT_EQ(sel.AttachedOutlines.size(), 2u) << "its two lines, attached";
  EXPECT_EQ(sel.SelectedOtherCount, 1);

  // Detached before reset, so no joined line or selection list still points at the freed box.
  box->Detach(ctx);
  box.reset();
  EXPECT_TRUE(sel.AttachedOutlines.empty()) << "only-attached lines go with the box";
  EXPECT_EQ(sel.SelectedOtherCount, 0);
  EXPECT_EQ(a->StartElement, nullptr);
  EXPECT_EQ(a->EndElement, other.get()) << "the other end stays joined";
  EXPECT_EQ(b->EndElement, nullptr);
  ASSERT_EQ(other->Joins.size(), 1u);
  EXPECT_EQ(other->Joins[0].Line, a.get());
  EXPECT_GT(host.DrawingAreaInvalidations, 0);

  // Destroying a line untied by hand leaves nothing pointing at it.
  a->UntieJoins();
  EXPECT_TRUE(other->Joins.empty());
}

TEST(Joins, SelectAndDeselectKeepTheCounters) {
  Selection sel;
  // Select and Deselect are given no view or host here, and still keep the counters.
  const EditContext ctx{&sel, nullptr, nullptr};
  auto box = MakeBox(1, 0, 0, 10, 10);
  box->Select(ctx, false, false);
  // Selecting an already selected element does not count it again.
  box->Select(ctx, false, false);
  EXPECT_EQ(sel.SelectedOtherCount, 1) << "selecting twice counts once";
  EXPECT_EQ(box->Outline->Width, 10) << "SyncOutline copies the rectangle";
  box->Deselect(ctx, false);
  EXPECT_EQ(sel.SelectedOtherCount, 0);
  EXPECT_TRUE(sel.SelectedOutlines.empty());
  EXPECT_EQ(box->Outline, nullptr);
}

TEST(Joins, RebuildJoinsOverAPartlyCopiedSet) {
  // box1 -- line3 -- box2, and line4 from box1 to nowhere copied; line5 not copied.
  auto box1 = MakeBox(1, 0, 0, 10, 10);
  auto box2 = MakeBox(2, 50, 0, 10, 10);
  auto line3 = MakeLine(3);
  auto line4 = MakeLine(4);
  auto line5 = MakeLine(5);
  box1->AddJoin(line3.get(), true);
  box2->AddJoin(line3.get(), false);
  box1->AddJoin(line4.get(), true);
  // line5 is joined but never cloned, so its join should not survive into the copy.
  box1->AddJoin(line5.get(), false);

  CopyXRefList xref;
  // Cloned out of id order, as a selection may be.
  auto c4 = line4->Clone(&xref);
  auto c2 = box2->Clone(&xref);
  auto c1 = box1->Clone(&xref);
  auto c3 = line3->Clone(&xref);
  EXPECT_TRUE(c1->Joins.empty()) << "clones come without joins";
  // Sorted before RebuildJoins and FindCopy read the list.
  SortCopyXRef(xref);
  // Each source box's joins are walked and matched to the copied lines; line5 has no copy, so its
  // join is dropped. The surviving joins keep the source order, line3 before line4.
  TChartElement::RebuildJoins(*box1, *c1, xref);
  TChartElement::RebuildJoins(*box2, *c2, xref);

  auto* l3 = static_cast<TChartLine*>(c3.get());
  auto* l4 = static_cast<TChartLine*>(c4.get());
  ASSERT_EQ(c1->Joins.size(), 2u) << "the join to the uncopied line is dropped";
  EXPECT_EQ(c1->Joins[0].Line, l3);
  EXPECT_EQ(c1->Joins[1].Line, l4);
  EXPECT_EQ(l3->StartElement, c1.get());
  EXPECT_EQ(l3->EndElement, c2.get());
  EXPECT_EQ(l4->StartElement, c1.get());
  EXPECT_EQ(line3->StartElement, box1.get()) << "the sources keep their joins";

  CopyXRefList empty;
  auto lone = box1->Clone(nullptr);
  // With an empty list no line has a copy, so every join is dropped.
  TChartElement::RebuildJoins(*box1, *lone, empty);
  EXPECT_TRUE(lone->Joins.empty());
}

TEST(Joins, FindCopyScansElementsThatShareAnId) {
  // Pasted charts may hold equal ids until they are renumbered.
  auto a = MakeBox(5, 0, 0, 1, 1);
  auto b = MakeBox(5, 0, 0, 1, 1);
  auto c = MakeBox(2, 0, 0, 1, 1);
  CopyXRefList xref;
  auto ca = a->Clone(&xref);
  auto cb = b->Clone(&xref);
  auto cc = c->Clone(&xref);
  // Lookup matches the source element itself, so each of the two id-5 boxes finds its own copy,
  // and null finds nothing.
  SortCopyXRef(xref);
  EXPECT_EQ(FindCopy(xref, b.get()), cb.get());
  EXPECT_EQ(FindCopy(xref, a.get()), ca.get());
  EXPECT_EQ(FindCopy(xref, c.get()), cc.get());
  EXPECT_EQ(FindCopy(xref, nullptr), nullptr);
}

TEST(Element, PlaceHandlesAtTheCorners) {
  Selection sel;
  testing::RecordingEditorHost host;
  ViewTransform view;
  view.SetAreaSize(800, 600);
  const EditContext ctx{&sel, &view, &host};
  // The expected handles sit one pixel above and left of the top-left corner at (99,99). The right
  // and bottom handles sit at 100+50-5 = 145 and 100+40-5 = 135.
  auto box = MakeBox(1, 100, 100, 50, 40);
  box->PlaceHandles(ctx);
  EXPECT_EQ(host.HandlePos[HandleTL], QPoint(99, 99));
  EXPECT_EQ(host.HandlePos[HandleTR], QPoint(145, 99));
  EXPECT_EQ(host.HandlePos[HandleBL], QPoint(99, 135));
  EXPECT_EQ(host.HandlePos[HandleBR], QPoint(145, 135));
  // At (0,0) the top-left handle would fall at (-1,-1), outside the area.
  auto edge = MakeBox(2, 0, 0, 50, 40);
  edge->PlaceHandles(ctx);
  EXPECT_FALSE(host.HandleShown[HandleTL]) << "a handle off the area is hidden";
  EXPECT_EQ(box->GetHandleHotSpot(HandleBR), QPoint(6, 6));
  // A handle index with no hot spot gives (0,0).
  EXPECT_EQ(box->GetHandleHotSpot(9), QPoint(0, 0));
}

TEST(Element, CommonRecordRoundTripsAndRescales) {
  auto box = MakeBox(9, 100, 200, 30, 40);
  box->Pen = {lsDashDot, 3, 0x00FF00};
  box->Fill = {0x0000FF, fpCross};
  box->FillColour = 0x0000FF;
  auto line = MakeLine(11);
  box->AddJoin(line.get(), true);
  ChartWriter out;
  ASSERT_TRUE(box->WriteToStream(out));
  // Kind, Id, brush colour, pattern, fill colour, 12-byte pen, rectangle, one join.
  EXPECT_EQ(out.Data().size(), 1 + 4 + 4 + 1 + 4 + 12 + 16 + 4 + 5);

  ChartReader in(out.Data());
  // Kind and Id are read by the caller, so ReadFromStream reads only the rest of the record.
  ASSERT_EQ(in.ReadByte(), ekBox);
  ASSERT_EQ(in.ReadInt32(), 9);
  // The scales apply while reading: Left 100*2 = 200, Width 30*2 = 60, Top 200*0.5 = 100, Height
  // 40*0.5 = 20.
  in.ScaleX = 2.0;
  in.ScaleY = 0.5;
  Box copy(9);
  ASSERT_TRUE(copy.ReadFromStream(in));
  EXPECT_EQ(copy.Left, 200);
  EXPECT_EQ(copy.Width, 60);
  EXPECT_EQ(copy.Top, 100);
  EXPECT_EQ(copy.Height, 20);
  EXPECT_EQ(copy.Pen, box->Pen);
  ASSERT_EQ(copy.Joins.size(), 1u);
  // Only the line's id is read back; the pointer stays null until joins are resolved.
  EXPECT_EQ(copy.Joins[0].LineId, 11);
  EXPECT_EQ(copy.Joins[0].Line, nullptr);

  // A cut record fails instead of reading past the end.
  ChartReader cut(out.Data().left(30));
  cut.ReadByte();
  cut.ReadInt32();
  Box broken(9);
  EXPECT_FALSE(broken.ReadFromStream(cut));
}

} // namespace
} // namespace sylvoran
