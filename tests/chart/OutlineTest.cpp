#include "chart/Outline.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"

#include "../support/TestServices.h"
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// The view of the tests: the back buffer holds the chart; the window shows it with the
// outline overlay painted over it.
class OutlineTest : public ::testing::Test {
protected:
  OutlineTest() : back(300, 200, QImage::Format_RGB32) {
    view.SetAreaSize(300, 200);
    back.fill(Qt::white);
    QPainter p(&back);
    p.fillRect(QRect(150, 0, 150, 200), Qt::darkBlue); // a dark half, to see the inversion
  }

  QImage Window() {
    QImage w = back.copy();
    QPainter p(&w);
    PaintOutlineOverlay(p, sel, view);
    return w;
  }

  std::unique_ptr<TChartShape> Box(int32_t id, int32_t l, int32_t t, int32_t w, int32_t h,
                                   uint8_t kind = skRectangle) {
    auto b = std::make_unique<TChartShape>(id);
    b->ShapeKind = kind;
    b->Left = l;
    b->Top = t;
    b->Width = w;
    b->Height = h;
    return b;
  }

  Selection sel;
  ViewTransform view;
  testing::RecordingEditorHost host;
  EditContext ctx{&sel, &view, &host};
  QImage back;
};

TEST_F(OutlineTest, FreshOutlineErasesNothingButRecordsTheGeometry) {
  auto box = Box(1, 20, 30, 40, 50);
  box->Select(ctx, false, false);
  TOutline& o = *box->Outline;
  EXPECT_EQ(o.ShownLeft, ViewTransform::MinCoord);
  EXPECT_EQ(o.ShownRotation, -1);
  host.Invalidated.clear();
  o.Redraw(ctx, true, false, false);
  EXPECT_FALSE(o.ShownDrawn);
  EXPECT_EQ(o.ShownLeft, 20);
  EXPECT_EQ(o.ShownHeight, 50);
  EXPECT_TRUE(host.Invalidated.empty()) << "nothing was drawn, nothing to repaint";
  EXPECT_EQ(Window(), back);
}

TEST_F(OutlineTest, DrawingAndErasingLeavesTheWindowAsItWas) {
  auto box = Box(1, 100, 50, 100, 60); // across both halves
  box->Select(ctx, false, false);
  TOutline& o = *box->Outline;
  o.Redraw(ctx, false, true, false);
  ASSERT_TRUE(o.ShownDrawn);
  ASSERT_FALSE(host.Invalidated.empty());
  EXPECT_TRUE(host.Invalidated.back().contains(QRect(100, 50, 100, 60)));
  QImage shown = Window();
  EXPECT_NE(shown, back);
  // Inverted: black on white, light on the dark half; never outside the figure.
  int onWhite = 0, onDark = 0;
  for (int x = 100; x < 200; ++x) {
    const QColor c(shown.pixel(x, 50));
    onWhite += x < 150 && c == QColor(Qt::black);
    onDark += x >= 150 && c.lightness() > 128;
  }
  EXPECT_GT(onWhite, 10);
  EXPECT_GT(onDark, 10);
  EXPECT_EQ(shown.copy(0, 0, 300, 49), back.copy(0, 0, 300, 49));

  // Moving the outline and drawing again shows only the new figure.
  o.Left += 30;
  o.Redraw(ctx, true, true, false);
  shown = Window();
  EXPECT_EQ(shown.pixel(100, 80), back.pixel(100, 80)) << "the old left edge is gone";
  EXPECT_NE(shown.copy(130, 50, 1, 60), back.copy(130, 50, 1, 60));

  o.Redraw(ctx, true, false, false);
  EXPECT_EQ(Window(), back);

  // Deselecting a drawn outline takes it off the overlay as well.
  o.Redraw(ctx, false, true, false);
  box->Deselect(ctx, false);
  EXPECT_EQ(Window(), back);
}

// Only outlines that reach into the drawing area are painted; those that cross its edges are
// painted whole, as if every outline had been painted.
TEST_F(OutlineTest, OutlinesAcrossTheEdgesArePaintedAsTheyAre) {
  std::vector<std::unique_ptr<TChartElement>> owned;
  int id = 0;
  for (int32_t x : {-500, -90, -2, 5, 150, 296, 299, 301, 2000}) {
    for (int32_t y : {-300, -40, -1, 80, 198, 201, 900}) {
      ++id;
      owned.push_back(Box(id, x, y, 96, 42, static_cast<uint8_t>(id % 3)));
      auto line = std::make_unique<TChartLine>(++id);
      line->SetPoints(x, y, x + 150, y - 70);
      owned.push_back(std::move(line));
    }
  }
  QImage expected = back.copy();
  {
    QPainter p(&expected);
    for (auto& e : owned) {
      e->Select(ctx, false, false);
      e->Outline->Redraw(ctx, false, true, false);
      PaintOutlineFigure(p, e->Outline->ShownFigure, view);
    }
  }
  EXPECT_EQ(Window(), expected);
  for (auto& e : owned) {
    e->Deselect(ctx, false);
  }
}

TEST_F(OutlineTest, FiguresByKind) {
  testing::LoadTestFonts();
  auto ellipse = Box(1, 10, 10, 80, 40, skEllipse);
  ellipse->Select(ctx, false, false);
  const OutlineFigure e = ellipse->Outline->CurrentFigure(false, lsDot);
  EXPECT_EQ(e.Kind, OutlineFigure::Shape::Ellipse);
  EXPECT_EQ(e.Style, lsDot);
  auto odd = Box(2, 10, 10, 80, 40, 7);
  odd->Select(ctx, false, false);
  EXPECT_EQ(odd->Outline->CurrentFigure(false, lsDot).Kind, OutlineFigure::Shape::None);

  auto text = std::make_unique<TChartText>(3);
  text->Font = testing::TestFont(12);
  text->Text = QStringLiteral("Rotated");
  text->Rotation = 900;
  text->Left = 10;
  text->Top = 10;
  text->CalcLayout();
  text->Select(ctx, false, false);
  const OutlineFigure t = text->Outline->CurrentFigure(false, lsSolid);
  EXPECT_EQ(t.Kind, OutlineFigure::Shape::Polygon);
  EXPECT_EQ(t.Corners[0], text->TopCorner);
  EXPECT_EQ(t.Corners[2], text->BottomCorner);

  auto group = std::make_unique<TChartGroup>(4);
  group->AddChild(Box(5, 100, 100, 50, 50));
  group->CalcGroupBounds();
  group->Select(ctx, false, false);
  EXPECT_EQ(group->Outline->CurrentFigure(false, lsDot).Kind, OutlineFigure::Shape::None)
      << "a group shows its members' outlines";
  // Highlighting a group highlights its members, dash-dot-dot.
  group->DetachOutline(ctx);
  group->Outline->Highlight(ctx, false, true);
  TOutline& member = *group->Children[0]->Outline;
  EXPECT_TRUE(member.ShownDrawn);
  EXPECT_EQ(member.ShownFigure.Style, lsDashDotDot);
  EXPECT_FALSE(group->Outline->ShownDrawn);
  EXPECT_NE(Window(), back) << "detached outlines are painted too";
}

TEST_F(OutlineTest, AttachedLineFollowsTheDraggedElement) {
  auto box = Box(1, 20, 20, 40, 40);
  auto line = std::make_unique<TChartLine>(2);
  line->SetPoints(40, 40, 200, 150);
  box->AddJoin(line.get(), true);
  box->Select(ctx, false, true);
  ASSERT_NE(line->Outline, nullptr);
  ASSERT_EQ(line->Outline->Attached, 1);
  // The editor moves the box's outline and the attached lines' outlines by the drag.
  box->Outline->Left += 30;
  box->Outline->Top += 10;
  box->MoveAttachedOutlines(30, 10);
  line->Outline->Redraw(ctx, true, true, false);
  const OutlineFigure& f = line->Outline->ShownFigure;
  EXPECT_EQ(f.Kind, OutlineFigure::Shape::Segment);
  EXPECT_EQ(f.Style, lsDashDotDot);
  EXPECT_EQ(f.From, (ChartPoint{200, 150})) << "from the unmoved end";
  EXPECT_EQ(f.To, (ChartPoint{70, 50})) << "to the moved start";

  // Joined at its end instead: from the start to the moved end.
  auto other = Box(3, 200, 140, 30, 30);
  auto back2 = std::make_unique<TChartLine>(4);
  back2->SetPoints(10, 180, 210, 150);
  other->AddJoin(back2.get(), false);
  other->Select(ctx, false, true);
  other->MoveAttachedOutlines(-5, -5);
  back2->Outline->Redraw(ctx, false, true, false);
  EXPECT_EQ(back2->Outline->ShownFigure.From, (ChartPoint{10, 180}));
  EXPECT_EQ(back2->Outline->ShownFigure.To, (ChartPoint{205, 145}));
}

} // namespace
} // namespace sylvoran
