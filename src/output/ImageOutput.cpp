/*
 * Renders output pages into in-memory RGB images. Begin and NewPage each end the painter on the
 * previous page, append a white image of the paper's pixel size and point the painter at it. End
 * only stops painting, so Pages() keeps the images, while Abandon drops them all.
 */
#include "output/ImageOutput.h"

#include "output/PageSetup.h"

#include <algorithm>

namespace sylvoran {

// Paper tenths become pixels, clamped to 1..20000. For example, a width of 2101 at 96 dpi gives
// 794.
ImageTarget::ImageTarget(int64_t paperWidth, int64_t paperHeight, double dpi)
    : size_(static_cast<int>(std::clamp<int64_t>(LengthToDevice(paperWidth, dpi), 1, 20000)),
            static_cast<int>(std::clamp<int64_t>(LengthToDevice(paperHeight, dpi), 1, 20000))),
      dpi_(dpi) {}

ImageTarget::~ImageTarget() {
  if (painter_.isActive()) {
    painter_.end();
  }
}

bool ImageTarget::StartPage(QString* error) {
  // Ending first matters: appending may move the vector's images, which would leave an active
  // painter on a moved one.
  if (painter_.isActive()) {
    painter_.end();
  }
  pages_.emplace_back(size_, QImage::Format_RGB32);
  if (pages_.back().isNull()) {
    pages_.pop_back();
    if (error) {
      *error = QStringLiteral("A page picture of %1 x %2 pixels could not be made.")
                   .arg(size_.width())
                   .arg(size_.height());
    }
    return false;
  }
  pages_.back().fill(Qt::white);
  return painter_.begin(&pages_.back());
}

bool ImageTarget::Begin(QString* error) {
  pages_.clear();
  return StartPage(error);
}

bool ImageTarget::NewPage(QString* error) {
  return StartPage(error);
}

bool ImageTarget::End(QString*) {
  if (painter_.isActive()) {
    painter_.end();
  }
  return true;
}

void ImageTarget::Abandon() {
  if (painter_.isActive()) {
    painter_.end();
  }
  pages_.clear();
}

} // namespace sylvoran
