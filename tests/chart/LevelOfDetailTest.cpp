// Level of detail: a frame of a chart too small to read draws its texts as grey bars and its
// pictures as frames, and still shows every box; printing and exports draw full detail.

#include "chart/LevelOfDetail.h"
#include "chart/ChartImage.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/RenderChart.h"

#include "ChartTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using List = std::vector<std::unique_ptr<TChartElement>>;

constexpr int kColumns = 12;
constexpr int kRows = 8;

// A family tree's boxes: a framed box with two lines of red text in it, and a small green
// picture beside it.
List TreeChart() {
  List list;
  int32_t id = 0;
  for (int i = 0; i < kColumns * kRows; ++i) {
    const int32_t x = (i % kColumns) * 200;
    const int32_t y = (i / kColumns) * 120;
    auto box = std::make_unique<TChartShape>(++id);
    box->Left = x;
    box->Top = y;
    box->Width = 160;
    box->Height = 80;
    box->Pen.Width = 1;
    box->Fill.Style = fpSolid;
    box->FillColour = box->Fill.Colour = kWhite;
    box->UpdateBounds({});
    list.push_back(std::move(box));
    auto text = std::make_unique<TChartText>(++id);
    text->Font = testing::TestFont(10);
    text->Font.Colour = 0x0000FF; // red
    text->Text = QStringLiteral("Person %1\nb. 1850").arg(i);
    text->Left = x + 8;
    text->Top = y + 8;
    text->CalcLayout();
    list.push_back(std::move(text));
    auto picture = std::make_unique<TChartImage>(++id);
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    picture->Picture = TPicture::FromImage(green);
    picture->Left = x + 120;
    picture->Top = y + 40;
    picture->Width = 32;
    picture->Height = 32;
    picture->UpdateBounds({});
    list.push_back(std::move(picture));
  }
  return list;
}

struct Frame {
  QImage Image;
  RenderContext Rc;
};

// The whole chart drawn at `scale` chart units per pixel, on the screen or as an output.
Frame Draw(const List& list, double scale, bool onScreen) {
  Frame f;
  f.Image = QImage(static_cast<int>(kColumns * 200 / scale) + 2,
                   static_cast<int>(kRows * 120 / scale) + 2, QImage::Format_RGB32);
  f.Image.fill(Qt::white);
  f.Rc.OutputScaleX = f.Rc.OutputScaleY = scale;
  f.Rc.ClipRect = f.Image.rect();
  f.Rc.OnScreen = onScreen;
  f.Rc.PrintMode = false;
  QPainter p(&f.Image);
  RenderChart(p, list, f.Rc, ChartAreaOf(f.Rc, f.Image.rect()));
  return f;
}

int Count(const QImage& image, const QRect& r, auto&& match) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y) {
    for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x) {
      n += match(QColor(image.pixel(x, y))) ? 1 : 0;
    }
  }
  return n;
}

bool SketchGrey(const QColor& c) {
  return c.red() == kSketchGrey && c.green() == kSketchGrey && c.blue() == kSketchGrey;
}
bool Green(const QColor& c) {
  return c.green() > 150 && c.red() < 80 && c.blue() < 80;
}
bool Reddish(const QColor& c) {
  return c.red() > c.green() + 40 && c.red() > c.blue() + 40;
}
bool Dark(const QColor& c) {
  return qGray(c.rgb()) < 100;
}

QRect DeviceRect(const RenderContext& rc, const TChartElement& e) {
  return QRect(
      QPoint(rc.DeviceX(e.Left), rc.DeviceY(e.Top)),
      QPoint(rc.DeviceX(int64_t{e.Left} + e.Width) - 1, rc.DeviceY(int64_t{e.Top} + e.Height) - 1));
}

TEST(LevelOfDetail, AZoomedOutFrameShowsEveryBoxAndGreyBarsForText) {
  ASSERT_TRUE(testing::LoadTestFonts());
  const List list = TreeChart();
  const Frame f = Draw(list, 12, true); // a 10-point line is about a pixel high
  for (size_t i = 0; i < list.size(); i += 3) {
    SCOPED_TRACE(::testing::Message() << "box " << i / 3);
    const QRect box = DeviceRect(f.Rc, *list[i]);
    // The outline: dark pixels along each side of the box.
    EXPECT_GT(Count(f.Image, QRect(box.left(), box.top(), box.width(), 1), Dark), box.width() / 2);
    EXPECT_GT(Count(f.Image, QRect(box.left(), box.bottom(), box.width(), 1), Dark),
              box.width() / 2);
    EXPECT_GT(Count(f.Image, QRect(box.left(), box.top(), 1, box.height()), Dark),
              box.height() / 2);
    // Its text: a grey bar, no laid-out red letters.
    const QRect text = DeviceRect(f.Rc, *list[i + 1]);
    EXPECT_GT(Count(f.Image, text, SketchGrey), 0);
    EXPECT_EQ(Count(f.Image, text, Reddish), 0);
    // Its picture: a frame, not the picture.
    EXPECT_EQ(Count(f.Image, DeviceRect(f.Rc, *list[i + 2]), Green), 0);
  }
}

// Further out, a box smaller than a dot is still there: a dot of its pen at its place, and its
// text a grey dot, not a figure or a sketch of its own.
TEST(LevelOfDetail, BoxesSmallerThanADotShowAsDotsOfTheirPen) {
  ASSERT_TRUE(testing::LoadTestFonts());
  const List list = TreeChart();
  const Frame f = Draw(list, 100, true); // a box is 1.6 by 0.8 pixels
  for (size_t i = 0; i < list.size(); i += 3) {
    SCOPED_TRACE(::testing::Message() << "box " << i / 3);
    const QRect box = DeviceRect(f.Rc, *list[i]);
    const QRect dot(box.topLeft(), QSize(std::max(1, box.width()), std::max(1, box.height())));
    EXPECT_GT(Count(f.Image, dot, Dark), 0);
  }
  EXPECT_EQ(Count(f.Image, f.Image.rect(), Reddish), 0);
}

// Readable text is text at every zoom; an output (printing, PDF, pictures) draws everything in
// full at any scale.
TEST(LevelOfDetail, ReadableTextAndOutputsDrawFullDetail) {
  ASSERT_TRUE(testing::LoadTestFonts());
  const List list = TreeChart();
  struct Case {
    const char* Name;
    double Scale;
    bool OnScreen;
  };
  for (const Case& c : {Case{"screen at 100 %", 1, true}, Case{"screen at 50 %", 2, true},
                        Case{"output at a small scale", 6, false}}) {
    SCOPED_TRACE(c.Name);
    const Frame f = Draw(list, c.Scale, c.OnScreen);
    if (!c.OnScreen) {
      // The screen sketches at this scale.
      EXPECT_GT(Count(Draw(list, c.Scale, true).Image, f.Image.rect(), SketchGrey), 0);
    }
    const QRect all = f.Image.rect();
    EXPECT_EQ(Count(f.Image, all, SketchGrey), 0);
    EXPECT_GT(Count(f.Image, all, Reddish), 0);
    EXPECT_GT(Count(f.Image, all, Green), 0);
  }
}

} // namespace
} // namespace sylvoran
