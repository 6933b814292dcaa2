/*
 * Provides shared fixtures for chart drawing tests: a one-time font registration, a font
 * description sized for a 96-dpi screen, and a Canvas that paints into a white RGB image and
 * counts the pixels that are not white. Canvas pairs the image with a QPainter and a RenderContext
 * that draws through it. Every pixel query first ends the painter, so all drawing must finish
 * before the first query.
 */
#include "ChartTestSupport.h"

#include <QFile>
#include <QFontDatabase>

namespace sylvoran::testing {

bool LoadTestFonts() {
  // The lambda runs once per process, and later calls return its stored result.
  static const bool loaded = [] {
    const char* dir = "/usr/share/fonts/truetype/liberation2/";
    bool ok = true;
    for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                             "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"}) {
      const QString path = QString::fromLatin1(dir) + QString::fromLatin1(name);
      // ok is tested last so that a failed file does not stop the remaining files from being
      // registered, and a file is added only if it exists.
      ok = QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0 && ok;
    }
    return ok;
  }();
  return loaded;
}

TFontInfo TestFont(int32_t points) {
  TFontInfo f;
  f.Name = QStringLiteral("Liberation Sans");
  f.Size = points;
  // Converts points to pixels at 96 per inch, rounding to nearest by adding half of 72: 12 points
  // gives (1152+36)/72 = 16, stored as -16; 10 points gives 996/72 = 13.
  f.Height = -((points * 96 + 36) / 72);
  return f;
}

Canvas::Canvas(int width, int height, double scale) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  // painter_ is declared after image_, so it is destroyed before the image it paints on.
  painter_ = std::make_unique<QPainter>(&image_);
  rc_.OutputCanvas = painter_.get();
  rc_.OutputScaleX = scale;
  rc_.OutputScaleY = scale;
  rc_.ClipRect = QRect(0, 0, width, height);
  rc_.OnScreen = true;
  rc_.ThickLines = true;
}

Canvas::~Canvas() = default;

QImage& Canvas::Image() {
  // Once ended, the painter stays inactive, so drawing through Painter() or the context after any
  // query does not reach the image.
  if (painter_ && painter_->isActive()) {
    painter_->end();
  }
  return image_;
}

bool Canvas::IsInk(int x, int y) {
  return Image().pixel(x, y) != qRgb(255, 255, 255);
}

QColor Canvas::At(int x, int y) {
  return QColor(Image().pixel(x, y));
}

int Canvas::InkIn(const QRect& r) {
  const QImage& img = Image();
  int n = 0;
  // Clipping to the image keeps pixel() within range. An empty intersection has bottom above top,
  // so the loops do not run and 0 is returned.
  const QRect c = r.intersected(img.rect());
  for (int y = c.top(); y <= c.bottom(); ++y) {
    for (int x = c.left(); x <= c.right(); ++x) {
      n += img.pixel(x, y) != qRgb(255, 255, 255);
    }
  }
  return n;
}

int Canvas::InkOutside(const QRect& r) {
  const QImage& img = Image();
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      // QRect::contains includes the edge pixels, so the rectangle's border counts as inside and
      // is not counted here.
      if (!r.contains(x, y)) {
        n += img.pixel(x, y) != qRgb(255, 255, 255);
      }
    }
  }
  return n;
}

} // namespace sylvoran::testing
