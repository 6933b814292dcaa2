/*
 * Checks box elements from four sides: their geometry helpers, the pixels they draw, how their
 * formats merge into a summary, and their stored record. Each test builds a shape with MakeShape
 * and then either calls TChartShape's static helpers, draws it on a test Canvas and counts inked
 * pixels, merges it into a TFormatSummary, or sends it through ChartWriter and ReadElementRecord
 * and back. The pixel test runs once for each drawable kind. The remaining cases expect kind 3,
 * hidden boxes, and boxes with no pen and no fill to leave the canvas empty.
 */
#include "chart/ChartShape.h"
#include "chart/ChartStream.h"
#include "chart/ElementFactory.h"
#include "chart/Selection.h"

#include "ChartTestSupport.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Canvas;

std::unique_ptr<TChartShape> MakeShape(uint8_t kind, int32_t l, int32_t t, int32_t w, int32_t h) {
  // Fields are set directly, so nothing is laid out or checked, and every shape made here carries
  // id 1.
  auto s = std::make_unique<TChartShape>(1);
  s->ShapeKind = kind;
  s->Left = l;
  s->Top = t;
  s->Width = w;
  s->Height = h;
  return s;
}

TEST(Shape, FigureIsInsetByHalfThePen) {
  Canvas c;
  auto box = MakeShape(skRectangle, 10, 20, 100, 50);
  // The box spans x 10 to 110 and y 20 to 70, and half of the 4-unit pen is 2. So the figure
  // starts at (12, 22), and its right and bottom edges sit at 108 and 68.
  const QRect r = TChartShape::FigureRect(c.Context(), *box, 4);
  EXPECT_EQ(r.left(), 12);
  EXPECT_EQ(r.top(), 22);
  EXPECT_EQ(r.right(), 108);
  EXPECT_EQ(r.bottom(), 68);
  // At 50 % the box is 50 by 25 pixels and a 4-unit pen is 2 pixels.
  Canvas half(200, 200, 2.0);
  // At scale 2.0 the box covers pixels x 5 to 54. The figure's left edge moves in by one pixel to
  // 6, and its right edge stays on the box's last column, 54.
  const QRect h = TChartShape::FigureRect(half.Context(), *box, 2);
  EXPECT_EQ(h.left(), 6);
  EXPECT_EQ(h.right(), 5 + 50 - 1);
}

TEST(Shape, RoundedCornerIsAnEighthOfTheLongerSide) {
  // The longer side is divided by eight, whichever argument holds it. 80 and 40 give 10, 84 gives
  // 10.5 which becomes 11, and an empty box gives 0.
  EXPECT_EQ(TChartShape::RoundCorner(80, 40), 10);
  EXPECT_EQ(TChartShape::RoundCorner(40, 80), 10);
  EXPECT_EQ(TChartShape::RoundCorner(84, 10), 11) << "10.5 rounds away from zero";
  EXPECT_EQ(TChartShape::RoundCorner(0, 0), 0);
}

struct PixelCase {
  const char* Name;
  uint8_t Kind;
  // Only the rectangle reaches its own top-left pixel. The rounded kinds curve away from it.
  bool CornerInked; // the box's own corner pixel carries the outline
};

void PrintTo(const PixelCase& c, std::ostream* os) {
  *os << c.Name;
}

class ShapePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ShapePixels, FillInsideOutlineOnTheEdgeNothingOutside) {
  const PixelCase& pc = GetParam();
  Canvas c;
  // The box covers x 40 to 139 and y 50 to 109. With a 4-unit pen, x 41 and 138 and y 51 and 108
  // each fall within the pen's width of an edge.
  auto box = MakeShape(pc.Kind, 40, 50, 100, 60);
  box->Pen = {lsSolid, 4, MakeColour(0, 0, 0)};
  box->SetFillColour({}, MakeColour(255, 0, 0));
  box->SetFillPattern({}, fpSolid);
  box->Draw(c.Context());
  const QRect area(40, 50, 100, 60);
  // Any pixel inked outside the box would show the pen being centred on the edge instead of drawn
  // inside it.
  EXPECT_EQ(c.InkOutside(area), 0) << "a thick outline stays inside the box";
  EXPECT_EQ(c.At(90, 80), QColor(255, 0, 0)) << "filled inside";
  // The outline on the left and top edges, in the middle of each side.
  EXPECT_EQ(c.At(41, 80), QColor(0, 0, 0));
  EXPECT_EQ(c.At(90, 51), QColor(0, 0, 0));
  EXPECT_EQ(c.At(138, 80), QColor(0, 0, 0));
  EXPECT_EQ(c.At(90, 108), QColor(0, 0, 0));
  EXPECT_EQ(c.IsInk(40, 50), pc.CornerInked);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapePixels,
                         ::testing::Values(PixelCase{"Rectangle", skRectangle, true},
                                           PixelCase{"RoundRect", skRoundRect, false},
                                           PixelCase{"Ellipse", skEllipse, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Shape, UnknownKindsClearPensAndPatterns) {
  {
    Canvas c;
    auto box = MakeShape(3, 10, 10, 80, 80);
    box->SetFillPattern({}, fpSolid);
    box->Draw(c.Context());
    // A figure is only drawn for a known kind, so even a solid fill pattern leaves nothing.
    EXPECT_EQ(c.InkIn(QRect(0, 0, 200, 200)), 0) << "kind 3 draws no figure";
  }
  {
    Canvas c;
    auto box = MakeShape(skRectangle, 10, 10, 80, 80);
    box->Pen = {lsNone, 3, 0};
    box->SetFillPattern({}, fpClear);
    box->Draw(c.Context());
    EXPECT_EQ(c.InkIn(QRect(0, 0, 200, 200)), 0) << "no pen and no fill";
  }
  {
    Canvas c;
    auto box = MakeShape(skRectangle, 10, 10, 80, 80);
    box->Pen = {lsNone, 0, 0};
    box->SetFillColour({}, MakeColour(0, 0, 255));
    box->SetFillPattern({}, fpCross);
    box->Draw(c.Context());
    // The window is inset by 2 from the 80-by-80 box, so only the hatch inside counts.
    const int ink = c.InkIn(QRect(12, 12, 76, 76));
    EXPECT_GT(ink, 0);
    // A solid fill would ink all 5776 pixels, and the cross hatch must stay under half of that.
    EXPECT_LT(ink, 76 * 76 / 2) << "a hatch leaves the background showing";
    EXPECT_EQ(c.InkOutside(QRect(10, 10, 80, 80)), 0);
  }
  {
    Canvas c;
    auto box = MakeShape(skRectangle, 10, 10, 80, 80);
    box->Visible = false;
    box->SetFillPattern({}, fpSolid);
    box->Draw(c.Context());
    EXPECT_EQ(c.InkIn(QRect(0, 0, 200, 200)), 0) << "invisible";
  }
}

TEST(Shape, SelectionMarksOnlyAmongSeveral) {
  Selection sel;
  const EditContext ctx{&sel, nullptr, nullptr};
  auto box = MakeShape(skRectangle, 20, 20, 100, 100);
  box->Pen = {lsNone, 0, 0};
  box->Select(ctx, false, false);
  {
    Canvas c;
    // With one element selected the shape draws no marks of its own. The handles come from
    // elsewhere.
    c.Context().SelectedCount = 1;
    box->Draw(c.Context());
    EXPECT_EQ(c.InkIn(QRect(0, 0, 200, 200)), 0) << "a single selection shows handles instead";
  }
  Canvas c;
  c.Context().SelectedCount = 2;
  box->Draw(c.Context());
  // The grey marks lie three pixels beyond the box's corners at 20 and 120. The pixels just inside
  // the box and its middle stay clear.
  EXPECT_EQ(c.At(17, 17), QColor(192, 192, 192));
  EXPECT_EQ(c.At(123, 123), QColor(192, 192, 192));
  EXPECT_EQ(c.At(123, 17), QColor(192, 192, 192));
  EXPECT_FALSE(c.IsInk(21, 21)) << "the marks stay off the element's own text";
  EXPECT_FALSE(c.IsInk(70, 70));
}

TEST(Shape, FormatSummaryMarksDifferences) {
  auto a = MakeShape(skRectangle, 0, 0, 10, 10);
  auto b = MakeShape(skEllipse, 0, 0, 10, 10);
  a->Pen = {lsSolid, 2, 0x0000FF};
  b->Pen = {lsSolid, 2, 0x00FF00};
  a->SetFillColour({}, 0x111111);
  b->SetFillColour({}, 0x111111);
  b->SetFillPattern({}, fpCross);
  TFormatSummary s;
  // The first merge takes this shape's values as they are, so nothing is mixed yet.
  a->MergeFormat(s);
  EXPECT_TRUE(s.HasBoxes);
  EXPECT_EQ(s.BoxLineColour, 0x0000FFu);
  // The pen colours differ, so the line colour becomes kMixedColour. The fill colours agree and
  // stay 0x111111. The fill patterns differ and set FillMixed. Pen style and width agree, so
  // BoxPenMixed stays false.
  b->MergeFormat(s);
  EXPECT_EQ(s.BoxLineColour, kMixedColour);
  EXPECT_EQ(s.FillColour, 0x111111u);
  EXPECT_TRUE(s.FillMixed);
  EXPECT_FALSE(s.BoxPenMixed);
  EXPECT_FALSE(s.HasLines);
}

// A box record written by hand from the file layout.
QByteArray GoldenBox() {
  // The fields follow in the order ReadElementRecord reads them. A first byte of 0 makes the
  // record a box.
  ChartWriter w;
  w.WriteByte(0);          // kind
  w.WriteInt32(7);         // id
  w.WriteUInt32(0x00FF00); // brush colour
  w.WriteByte(fpSolid);    // brush pattern
  w.WriteUInt32(0x00FF00); // fill colour
  w.WriteByte(lsDash);     // pen style
  // Three zero bytes sit between the pen style and the pen width and are part of the layout.
  w.WriteByte(0);
  w.WriteByte(0);
  w.WriteByte(0);
  w.WriteInt32(3);         // pen width
  w.WriteUInt32(0x0000FF); // pen colour
  w.WriteInt32(10);        // left, top, width, height
  w.WriteInt32(20);
  w.WriteInt32(30);
  w.WriteInt32(40);
  w.WriteInt32(0);          // joins
  w.WriteByte(skRoundRect); // shape kind
  return w.Data();
}

TEST(Shape, RecordMatchesTheFileLayout) {
  ChartReader in(GoldenBox());
  // Remaining() of zero shows the reader took exactly the record's bytes.
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->Kind, ekBox);
  auto* box = static_cast<TChartShape*>(e.get());
  EXPECT_EQ(box->Id, 7);
  EXPECT_EQ(box->ShapeKind, skRoundRect);
  EXPECT_EQ(box->Pen, (TLineStyle{lsDash, 3, 0x0000FF}));
  EXPECT_EQ(box->Width, 30);
  EXPECT_EQ(in.Remaining(), 0);

  ChartWriter out;
  // Writing the box that was read must give the golden bytes again, byte for byte.
  ASSERT_TRUE(box->WriteToStream(out));
  EXPECT_EQ(out.Data(), GoldenBox());

  auto copy = box->Clone(nullptr);
  ChartWriter again;
  copy->WriteToStream(again);
  EXPECT_EQ(again.Data(), GoldenBox()) << "a clone has the same fields and id";

  // The record loses its last byte, the shape kind, so reading it must return nullptr instead of a
  // partial box.
  ChartReader cut(GoldenBox().left(GoldenBox().size() - 1));
  EXPECT_EQ(ReadElementRecord(cut), nullptr) << "the shape kind byte is missing";
}

} // namespace
} // namespace sylvoran
