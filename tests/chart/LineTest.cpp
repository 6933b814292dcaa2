/*
 * Tests the line element. They cover bounds padded by half a handle at the zoom plus half the pen,
 * hit tests with a pixel tolerance, exact rectangle tests, and segment clipping with 64-bit
 * coordinates. They also cover drawing, selection through joins to boxes, handle placement,
 * scaling, reading records of three format versions, clipboard writing that keeps only joins to
 * copied elements, and cloning.
 */
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartStream.h"
#include "chart/ElementFactory.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"

#include "../support/TestServices.h"
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Canvas;

// Sets both end points and the id, which defaults to 1.
std::unique_ptr<TChartLine> Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t id = 1) {
  auto l = std::make_unique<TChartLine>(id);
  l->SetPoints(x1, y1, x2, y2);
  return l;
}

TEST(Line, BoundsCarryAMarginOfHalfAHandleAtTheZoom) {
  struct Case {
    float Zoom;
    int32_t PenWidth;
    int32_t Left, Top, Width, Height;
  } const cases[] = {
      {1.0f, 0, -3, -3, 106, 6},  // 100 %
      {2.0f, 0, -6, -6, 112, 12}, // 50 %: six units on each side
      {1.0f, 4, -5, -5, 110, 10}, // half the pen enters the bounds
      {0.5f, 0, -2, -2, 103, 3},  // 200 %: round(1.5) = 2, round(3) = 3
  };
  // Each case uses a fresh line from (0, 0) to (100, 0) and a context holding only a view, so only
  // the zoom and the pen width change the margin.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Zoom);
    ViewTransform view;
    view.Zoom = c.Zoom;
    auto line = Line(0, 0, 100, 0);
    line->Pen.Width = c.PenWidth;
    line->UpdateBounds(EditContext{nullptr, &view, nullptr});
    EXPECT_EQ(line->Left, c.Left);
    EXPECT_EQ(line->Top, c.Top);
    EXPECT_EQ(line->Width, c.Width);
    EXPECT_EQ(line->Height, c.Height);
  }
  // The group extent of a line is its points, not its padded bounds.
  auto line = Line(30, 40, 10, 90);
  // The group extent takes the smaller and larger of the two points whatever the line's direction;
  // here it runs from (30, 40) to (10, 90).
  EXPECT_EQ(line->GetLeft(), 10);
  EXPECT_EQ(line->GetTop(), 40);
  EXPECT_EQ(line->GetRight(), 30);
  EXPECT_EQ(line->GetBottom(), 90);
}

TEST(Line, HitWithinFourPixels) {
  // Direction (3, 4): the distance of (x, y) from the line is |4x - 3y| / 5.
  auto line = Line(0, 0, 300, 400);
  // For (153, 199), |612 - 597| / 5 = 3, a hit; for (155, 200), |620 - 600| / 5 = 4, a miss, so
  // the tolerance is strictly under 4 pixels.
  EXPECT_TRUE(line->HitTest({153, 199}, nullptr)) << "3 pixels away";
  EXPECT_FALSE(line->HitTest({155, 200}, nullptr)) << "4 pixels away";
  EXPECT_FALSE(line->HitTest({400, 400}, nullptr)) << "outside the bounds";
  // At 50 % the tolerance is 8 units.
  ViewTransform view;
  view.Zoom = 2;
  line->UpdateBounds(EditContext{nullptr, &view, nullptr});
  // After the bounds update at zoom 2, the same 4-unit distance is a hit.
  EXPECT_TRUE(line->HitTest({155, 200}, nullptr));
  // Horizontal and vertical lines use the plain coordinate distance.
  auto h = Line(0, 50, 100, 50);
  EXPECT_TRUE(h->HitTest({50, 47}, nullptr));
  // The bounds of a horizontal line at y 50 reach only y 47, so a point at 46 misses before any
  // distance is measured.
  EXPECT_FALSE(h->HitTest({50, 46}, nullptr)) << "outside the 3-pixel margin of the bounds";
  auto v = Line(50, 0, 50, 100);
  EXPECT_TRUE(v->HitTest({47, 50}, nullptr));
}

TEST(Line, ExactRectangleTestFollowsTheLine) {
  auto line = Line(0, 0, 100, 100);
  // With false only the bounding rectangles are compared. With true the line y = x is followed,
  // and over those x it lies below the rectangle.
  EXPECT_TRUE(line->IntersectsRect({60, 0, 100, 30}, false)) << "the bounds meet";
  EXPECT_FALSE(line->IntersectsRect({60, 0, 100, 30}, true)) << "the line passes below";
  EXPECT_TRUE(line->IntersectsRect({40, 40, 60, 60}, true));
  EXPECT_TRUE(line->IntersectsRect({0, 30, 40, 60}, true));
  auto v = Line(50, 0, 50, 100);
  EXPECT_TRUE(v->IntersectsRect({40, 10, 60, 20}, true));
  EXPECT_FALSE(v->IntersectsRect({51, 10, 60, 20}, true));
}

TEST(Line, ClippingToTheDrawingArea) {
  const QRect clip(0, 0, 100, 100); // edges 0 and 100, both inclusive
  struct Case {
    const char* Name;
    int64_t X1, Y1, X2, Y2;
    bool Visible;
    ClippedSegment Expected;
  } const cases[] = {
      {"inside", 10, 10, 90, 90, true, {10, 10, 90, 90}},
      {"off the left side", -50, 10, -10, 90, false, {}},
      {"off the bottom", 10, 150, 90, 101, false, {}},
      {"crossing", -50, 50, 150, 50, true, {0, 50, 100, 50}},
      {"diagonal through", -10, 50, 50, -10, true, {0, 40, 40, 0}},
      {"past a corner", -20, 5, 5, -20, false, {}},
      {"vertical", 50, -50, 50, 150, true, {50, 0, 50, 100}},
      {"horizontal on the edge", -50, 100, 150, 100, true, {0, 100, 100, 100}},
      {"huge", -2000000000, -2000000000, 2000000000, 2000000000, true, {0, 0, 100, 100}},
      {"huger than 32 bits", -(int64_t{1} << 40), 50, int64_t{1} << 40, 50, true, {0, 50, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // ClipSegment takes 64-bit ends and returns nothing when no part of the segment lies in the
    // clip. "Diagonal through" lies on x + y = 40 and crosses the edges at (0, 40) and (40, 0);
    // "past a corner" lies on x + y = -15 and misses.
    const auto r = ClipSegment(c.X1, c.Y1, c.X2, c.Y2, clip);
    ASSERT_EQ(r.has_value(), c.Visible);
    if (r) {
      EXPECT_EQ(r->X1, c.Expected.X1);
      EXPECT_EQ(r->Y1, c.Expected.Y1);
      EXPECT_EQ(r->X2, c.Expected.X2);
      EXPECT_EQ(r->Y2, c.Expected.Y2);
    }
  }
}

TEST(Line, PixelsAlongTheLineOnly) {
  Canvas c;
  auto line = Line(10, 50, 190, 50);
  // The pen fields are style, width and colour, in that order; width 0 draws a single pixel row,
  // here y 50 from x 10 to 190.
  line->Pen = {lsSolid, 0, 0};
  line->Draw(c.Context());
  EXPECT_TRUE(c.IsInk(100, 50));
  EXPECT_EQ(c.InkOutside(QRect(10, 50, 181, 1)), 0);

  // A line far beyond 32-bit device space still crosses the canvas in the right place.
  Canvas far;
  // Ends near the int32 limits must still cross the whole 200-pixel canvas on row 120.
  auto huge = Line(-2147483647, 120, 2147483647, 120);
  huge->Draw(far.Context());
  EXPECT_TRUE(far.IsInk(0, 120));
  EXPECT_TRUE(far.IsInk(199, 120));
  EXPECT_EQ(far.InkOutside(QRect(0, 120, 200, 1)), 0);

  // Wholly left of the area: nothing.
  Canvas none;
  auto left = Line(-500, 10, -100, 190);
  left->Draw(none.Context());
  EXPECT_EQ(none.InkIn(QRect(0, 0, 200, 200)), 0);
}

TEST(Line, StyleCodesOutsideTheTableDrawDottedAndNoneDrawsNothing) {
  for (bool thick : {false, true}) {
    SCOPED_TRACE(thick);
    Canvas dotted;
    dotted.Context().ThickLines = thick;
    auto line = Line(10, 50, 190, 50);
    // Style 200 is past the table and draws dotted: between 20 and 160 of the 181 pixels are
    // inked, in both modes.
    line->Pen = {200, 0, 0};
    line->Draw(dotted.Context());
    const int ink = dotted.InkIn(QRect(10, 50, 181, 1));
    EXPECT_GT(ink, 20);
    EXPECT_LT(ink, 160) << "gaps between the dots";

    Canvas clear;
    clear.Context().ThickLines = thick;
    // lsNone draws nothing even with a pen width of 5.
    line->Pen = {lsNone, 5, 0};
    line->Draw(clear.Context());
    EXPECT_EQ(clear.InkIn(QRect(0, 0, 200, 200)), 0);
  }
}

TEST(Line, SelectingAnAttachedLineMakesItSelected) {
  Selection sel;
  const EditContext ctx{&sel, nullptr, nullptr};
  auto box = std::make_unique<TChartShape>(1);
  box->Width = box->Height = 10;
  auto line = Line(5, 5, 100, 100, 2);
  // True ties the line's start to the box; the clipboard test below shows the same rule through
  // StartElementId.
  box->AddJoin(line.get(), true);
  // The third argument true also gives the joined line an attached outline. It goes in
  // AttachedOutlines and is not counted, and it spans from the start at x 5 to the end at x 100, a
  // width of 95.
  box->Select(ctx, false, true);
  ASSERT_NE(line->Outline, nullptr);
  EXPECT_EQ(line->Outline->Attached, 1);
  EXPECT_EQ(sel.AttachedOutlines.size(), 1u);
  EXPECT_EQ(sel.SelectedOtherCount, 1) << "only the box counts";
  EXPECT_EQ(line->Outline->LineEndX, 100);
  EXPECT_EQ(line->Outline->Width, 95) << "the outline runs from start to end";

  // Selecting the line itself turns its attached outline into a full selection. It moves to
  // SelectedOutlines alongside the box's, and the line is counted.
  line->Select(ctx, false, false);
  EXPECT_EQ(line->Outline->Attached, 0);
  EXPECT_TRUE(sel.AttachedOutlines.empty());
  EXPECT_EQ(sel.SelectedOutlines.size(), 2u);
  EXPECT_EQ(sel.SelectedOtherCount, 2);

  line->Select(ctx, true, false);
  EXPECT_EQ(line->Outline->Attached, 0) << "a selected line stays selected";
  EXPECT_EQ(sel.SelectedOtherCount, 2);

  // Deselecting the box leaves the fully selected line selected.
  box->Deselect(ctx, true);
  EXPECT_NE(line->Outline, nullptr);
  line->Deselect(ctx, false);
  EXPECT_EQ(sel.SelectedOtherCount, 0);
  EXPECT_TRUE(sel.SelectedOutlines.empty());
}

TEST(Line, HandlesAreRoundAtJoinedEnds) {
  Selection sel;
  testing::RecordingEditorHost host;
  ViewTransform view;
  // The handle positions are recorded by the host; the view needs an area size for placement.
  view.SetAreaSize(800, 600);
  const EditContext ctx{&sel, &view, &host};
  auto box = std::make_unique<TChartShape>(1);
  auto line = Line(100, 100, 200, 150, 2);
  box->AddJoin(line.get(), false);
  line->PlaceHandles(ctx);
  // Each handle sits at its end point minus the hot spot (3, 3).
  EXPECT_EQ(host.HandlePos[HandleLnS], QPoint(97, 97));
  EXPECT_EQ(host.HandlePos[HandleLnE], QPoint(197, 147));
  EXPECT_EQ(line->GetHandleHotSpot(HandleLnS), QPoint(3, 3));
}

TEST(Line, ScaleAboutScalesEveryPen) {
  auto line = Line(10, 10, 30, 50);
  line->Pen = {lsDash, 3, 0};
  // About (10, 10), the end (30, 50) moves to 10 + 20 × 2.5 = 60 and 10 + 40 × 0.5 = 30, while the
  // start at the centre stays. The dash pen of 3 becomes 7.5, rounded to 8.
  line->ScaleAbout({}, 10, 10, 2.5, 0.5);
  EXPECT_EQ(line->EndX, 60);
  EXPECT_EQ(line->EndY, 30);
  EXPECT_EQ(line->StartX, 10);
  EXPECT_EQ(line->Pen.Width, 8) << "7.5 rounds away from zero, any style";
  line->ScaleAbout({}, 0, 0, 0.1, 0.1);
  // 8 × 0.1 = 0.8 rounds to 1, and then 1 × 0.1 = 0.1 rounds to 0.
  EXPECT_EQ(line->Pen.Width, 1);
  line->ScaleAbout({}, 0, 0, 0.1, 0.1);
  EXPECT_EQ(line->Pen.Width, 0) << "no minimum for lines";
}

// Builds a raw line record for a format version. It holds a leading byte, an id from version 400,
// colours with a fill pattern between them, and the pen in one of two layouts split at 300. Then
// come the stored bounds, a join list from 400, the end points, and the start and end element ids
// from 400.
QByteArray LineRecord(int version) {
  ChartWriter w;
  w.WriteByte(1);
  if (version >= 400) {
    w.WriteInt32(12);
  }
  w.WriteUInt32(0xFFFFFF);
  w.WriteByte(fpClear);
  w.WriteUInt32(0xFFFFFF);
  if (version >= 300) {
    w.WriteByte(lsDashDot);
    w.WriteByte(0);
    w.WriteByte(0);
    w.WriteByte(0);
    w.WriteInt32(2);
    w.WriteUInt32(0x0000FF);
  } else {
    // Old pens: colour, style, an unused byte, width.
    w.WriteUInt32(0x0000FF);
    w.WriteByte(lsDashDot);
    w.WriteByte(0);
    w.WriteInt32(2);
  }
  for (int32_t v : {6, 16, 108, 58}) { // the bounds derived from the points below
    w.WriteInt32(v);
  }
  if (version >= 400) {
    w.WriteInt32(1); // one join: a line whose end is tied to this line
    w.WriteInt32(33);
    w.WriteByte(0);
  }
  for (int32_t v : {10, 20, 110, 70}) {
    w.WriteInt32(v);
  }
  if (version >= 400) {
    // The start is joined to element 5 and the end to nothing.
    w.WriteInt32(5);
    w.WriteInt32(0);
  }
  return w.Data();
}

TEST(Line, RecordsOfEveryVersion) {
  for (int version : {450, 399, 299}) {
    SCOPED_TRACE(version);
    ChartReader in(LineRecord(version));
    // The reader's Version picks the layout, and next supplies the id for records written without
    // one.
    in.Version = version;
    int32_t next = 100;
    auto e = ReadElementRecord(in, &next);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Kind, ekLine);
    auto* line = static_cast<TChartLine*>(e.get());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(line->Pen, (TLineStyle{lsDashDot, 2, 0x0000FF}));
    EXPECT_EQ(line->EndX, 110);
    EXPECT_EQ(line->EndY, 70);
    // The stored bounds are ignored: 6 is the start x of 10 minus 1 for half the 2-wide pen and
    // minus 3 for half a handle.
    EXPECT_EQ(line->Left, 10 - 1 - 3) << "bounds from the points";
    if (version >= 400) {
      EXPECT_EQ(line->Id, 12);
      EXPECT_EQ(line->StartElementId, 5);
      EXPECT_EQ(line->EndElementId, 0);
      ASSERT_EQ(line->Joins.size(), 1u);
      EXPECT_EQ(line->Joins[0].LineId, 33);
      ChartWriter out;
      ASSERT_TRUE(line->WriteToStream(out));
      // A record read at any version from 400 on is written in the 450 layout, byte for byte.
      EXPECT_EQ(out.Data(), LineRecord(450)) << "read and written alike";
    } else {
      EXPECT_EQ(line->Id, 100) << "no ids before version 400: a new one";
      EXPECT_EQ(line->StartElementId, 0);
      EXPECT_TRUE(line->Joins.empty());
    }
  }
}

TEST(Line, ReadingRescalesThePoints) {
  ChartReader in(LineRecord(450));
  // The reader scales the points as it reads: 10, 20, 110, 70 become 8, 16, 88, 56.
  in.ScaleX = 0.8;
  in.ScaleY = 0.8;
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  auto* line = static_cast<TChartLine*>(e.get());
  EXPECT_EQ(line->StartX, 8);
  EXPECT_EQ(line->StartY, 16);
  EXPECT_EQ(line->EndX, 88);
  EXPECT_EQ(line->EndY, 56);
}

TEST(Line, ClipboardWritesOnlyEndsJoinedToCopiedElements) {
  Selection sel;
  const EditContext ctx{&sel, nullptr, nullptr};
  auto a = std::make_unique<TChartShape>(3);
  auto b = std::make_unique<TChartShape>(4);
  auto line = Line(0, 0, 10, 10, 5);
  a->AddJoin(line.get(), true);
  b->AddJoin(line.get(), false);
  a->Select(ctx, false, false);
  line->Select(ctx, false, false);
  ChartWriter out;
  // With SelectedJoinsOnly, only ends joined to selected elements are written. Box 3 is selected
  // and box 4 is not, so only the start keeps its element id.
  out.SelectedJoinsOnly = true;
  line->WriteToStream(out);
  ChartReader in(out.Data());
  auto copy = ReadElementRecord(in);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<TChartLine*>(copy.get())->StartElementId, 3);
  EXPECT_EQ(static_cast<TChartLine*>(copy.get())->EndElementId, 0) << "box 4 is not copied";
}

TEST(Line, CloneComesWithoutJoins) {
  auto box = std::make_unique<TChartShape>(1);
  auto line = Line(1, 2, 3, 4, 9);
  line->Pen = {lsDouble, 6, 0x123456};
  box->AddJoin(line.get(), true);
  CopyXRefList xref;
  // A clone keeps the id, pen and points but has no joins, and the cross-reference list records
  // just the one pair, whose Copy is the clone.
  auto c = line->Clone(&xref);
  auto* copy = static_cast<TChartLine*>(c.get());
  EXPECT_EQ(copy->Id, 9);
  EXPECT_EQ(copy->Pen, line->Pen);
  EXPECT_EQ(copy->EndY, 4);
  EXPECT_EQ(copy->StartElement, nullptr);
  ASSERT_EQ(xref.size(), 1u);
  EXPECT_EQ(xref[0].Copy, copy);
}

} // namespace
} // namespace sylvoran
