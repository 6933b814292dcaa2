/*
 * Turns top-level chart elements into a white RGB32 bitmap at one chart unit per pixel.
 * ComputeBitmapGeometry sizes the image from the elements' bounds and pens, and
 * RenderElementsImage allocates it and draws the elements into it.
 */
#include "document/ChartExport.h"

#include "chart/RenderChart.h"
#include "chart/RenderContext.h"

#include <QPainter>
#include <algorithm>
#include <limits>
#include <new>

namespace sylvoran {

BitmapGeometry ComputeBitmapGeometry(const std::vector<const TChartElement*>& elements) {
  BitmapGeometry g;
  g.Box = BoundsOf(elements).value_or(ChartRect{});
  int32_t margin = 2;
  for (const TChartElement* e : elements) {
    if (e && e->Kind != ekGroup) {
      // A pen is drawn centred on the outline, so half its width can reach past the box; for
      // example, a pen of width 10 raises the margin from 2 to 5, and then to 6.
      margin = std::max(margin, e->Pen.Width / 2);
    }
  }
  g.Margin = margin + 1;
  // The subtraction runs in 64 bits so that extreme coordinates cannot overflow, and a reversed
  // box counts as zero width. For example, a box 100 wide with a margin of 6 gives a width of 112.
  g.Width = std::max<int64_t>(0, int64_t{g.Box.Right} - g.Box.Left) + 2 * int64_t{g.Margin};
  g.Height = std::max<int64_t>(0, int64_t{g.Box.Bottom} - g.Box.Top) + 2 * int64_t{g.Margin};
  return g;
}

QImage RenderElementsImage(const std::vector<const TChartElement*>& elements, QString* errorText) {
  const BitmapGeometry g = ComputeBitmapGeometry(elements);
  auto tooLarge = [&]() {
    if (errorText) {
      *errorText =
          QStringLiteral("A picture of %1 x %2 pixels is too large.").arg(g.Width).arg(g.Height);
    }
    return QImage();
  };
  // Qt's images address their bytes with int; the painter's coordinates with int as well.
  constexpr int64_t kMaxSide = std::numeric_limits<int32_t>::max() / 4;
  if (g.Width > kMaxSide || g.Height > kMaxSide) {
    return tooLarge();
  }
  QImage image;
  // A failed allocation can either throw or return a null image, and both cases are reported as
  // too large.
  try {
    image = QImage(static_cast<int>(g.Width), static_cast<int>(g.Height), QImage::Format_RGB32);
  } catch (const std::bad_alloc&) {
    return tooLarge();
  }
  if (image.isNull()) {
    return tooLarge();
  }
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The box's top-left corner is drawn at the margin offset, inside the whole image.
  const RenderContext rc =
      RenderContext::ForPicture(&painter, {g.Box.Left, g.Box.Top}, QPoint(g.Margin, g.Margin),
                                QRect(0, 0, image.width(), image.height()));
  RenderChart(painter, elements, rc, g.Box);
  painter.end();
  return image;
}

} // namespace sylvoran
