// The page grid over a view: dotted breaks, the selected range solid, nothing above zoom 200,
// and the red outline of the range being dragged.

#include "output/PageBreaks.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

QImage Paint(const PageGrid& grid, const PageRange& range, const PageBreakView& view) {
  QImage image(view.Area, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPageBreaks(p, grid, range, view);
  return image;
}

bool Red(const QImage& image, int x, int y) {
  return image.pixelColor(x, y) == QColor(Qt::red);
}

int RedInColumn(const QImage& image, int x) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    n += Red(image, x, y) ? 1 : 0;
  }
  return n;
}

TEST(PageBreaks, DottedGridAndSolidRange) {
  const PageGrid grid(100, 80);
  // Half size: the chart from (-50, -40) fills 200 x 160 pixels, breaks every 50 and 40 pixels.
  const PageBreakView view{{-50, -40}, 2.0, QSize(200, 160)};
  const QImage plain = Paint(grid, PageRange{}, view);
  for (int x : {25, 75, 125, 175}) {
    SCOPED_TRACE(x);
    const int red = RedInColumn(plain, x);
    EXPECT_GT(red, 40);  // a line ...
    EXPECT_LT(red, 140); // ... of dots
  }
  EXPECT_EQ(RedInColumn(plain, 50), 0);
  // Columns 0 to 1 selected: their outer edges are solid, the break between them dotted.
  const QImage selected = Paint(grid, PageRange{0, 0, 1, 1}, view);
  int solidLeft = 0;
  for (int y = 20; y <= 100; ++y) {
    solidLeft += Red(selected, 25, y) ? 1 : 0;
  }
  EXPECT_EQ(solidLeft, 81);
  EXPECT_EQ(RedInColumn(selected, 75), RedInColumn(plain, 75));
  // Negative cells are drawn the same way (all four at -1 is the files' "no range" marker).
  const QImage negative = Paint(grid, PageRange{-2, -1, -1, -1}, view);
  EXPECT_TRUE(Red(negative, 25, 10));
  EXPECT_TRUE(Red(negative, 0, 20) || Red(negative, 1, 20));
}

TEST(PageBreaks, NoneAboveZoom200) {
  const PageGrid grid(100, 100);
  const QImage at200 = Paint(grid, PageRange{0, 0, 0, 0}, {{0, 0}, 200.0, QSize(100, 100)});
  const QImage above = Paint(grid, PageRange{0, 0, 0, 0}, {{0, 0}, 200.5, QSize(100, 100)});
  int red200 = 0, redAbove = 0;
  for (int x = 0; x < 100; ++x) {
    red200 += RedInColumn(at200, x);
    redAbove += RedInColumn(above, x);
  }
  EXPECT_GT(red200, 0);
  EXPECT_EQ(redAbove, 0);
}

TEST(PageBreaks, DraggedOutlineCoversTheCells) {
  const PageGrid grid(100, 80);
  const PageBreakView view{{0, 0}, 1.0, QSize(400, 300)};
  EXPECT_EQ(PageOutlineRect(grid, PageRange::Between(2, 1, 1, 0), view),
            QRect(QPoint(100, 0), QPoint(300, 160)));
  QImage image(view.Area, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    PaintPageOutline(p, grid, PageRange{1, 0, 2, 1}, view);
  }
  EXPECT_TRUE(Red(image, 100, 50));
  EXPECT_TRUE(Red(image, 300, 50));
  EXPECT_FALSE(Red(image, 200, 50)); // hollow
}

} // namespace
} // namespace sylvoran
