#pragma once

#include "output/OutputTarget.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <vector>

namespace sylvoran {

// Pages as pictures: each page a white image of the paper's size at `dpi`. Used for the
// thumbnails of a PDF and wherever pages are wanted as pictures.
class ImageTarget final : public OutputTarget {
public:
  // Paper size in tenths of a millimetre, as oriented.
  ImageTarget(int64_t paperWidth, int64_t paperHeight, double dpi);
  ~ImageTarget() override;

  double DpiX() const override { return dpi_; }
  double DpiY() const override { return dpi_; }
  bool DriverCopies() const override { return true; }
  bool Begin(QString* error) override;
  QPainter* Painter() override { return &painter_; }
  bool NewPage(QString* error) override;
  bool End(QString* error) override;
  void Abandon() override;

  const std::vector<QImage>& Pages() const { return pages_; }

private:
  bool StartPage(QString* error);

  QSize size_;
  double dpi_;
  std::vector<QImage> pages_;
  QPainter painter_;
};

} // namespace sylvoran
