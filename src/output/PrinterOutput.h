#pragma once

#include "output/OutputTarget.h"

#include <QPainter>

class QPrinter;

namespace sylvoran {

// A printer as the page loop's target. The printer draws on the whole sheet (its origin is the
// paper's corner), so the unprintable strips only matter to the printer check.
class PrinterTarget final : public OutputTarget {
public:
  explicit PrinterTarget(QPrinter& printer);
  ~PrinterTarget() override;

  double DpiX() const override;
  double DpiY() const override;
  bool DriverCopies() const override;
  bool Begin(QString* error) override;
  QPainter* Painter() override { return &painter_; }
  bool NewPage(QString* error) override;
  bool End(QString* error) override;
  void Abandon() override;

private:
  QPrinter& printer_;
  QPainter painter_;
};

} // namespace sylvoran
