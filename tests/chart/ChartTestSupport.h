#pragma once

#include "chart/FontInfo.h"
#include "chart/RenderContext.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <memory>

namespace sylvoran::testing {

// Loads the Liberation fonts from their files so that text metrics are the same everywhere;
// false when the files are missing.
bool LoadTestFonts();

// A 12-point Liberation Sans font as the chart keeps it.
TFontInfo TestFont(int32_t points = 12);

// A white image with a painter and a drawing context at 1:1 (chart point = pixel), as the
// screen draws.
class Canvas {
public:
  explicit Canvas(int width = 200, int height = 200, double scale = 1.0);
  ~Canvas();
  QImage& Image();
  RenderContext& Context() { return rc_; }
  QPainter& Painter() { return *painter_; }

  // Pixels that are not white within a rectangle (inclusive pixel coordinates).
  int InkIn(const QRect& r);
  // Pixels that are not white outside a rectangle.
  int InkOutside(const QRect& r);
  bool IsInk(int x, int y);
  QColor At(int x, int y);

private:
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  RenderContext rc_;
};

} // namespace sylvoran::testing
