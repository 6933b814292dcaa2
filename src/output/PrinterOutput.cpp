/*
 * Adapts a QPrinter to the OutputTarget calls. Begin opens a QPainter on the printer, NewPage and
 * End pass through and name the printer in any error text, and Abandon cancels the job.
 */
#include "output/PrinterOutput.h"

#include <QPrinter>

namespace sylvoran {

PrinterTarget::PrinterTarget(QPrinter& printer) : printer_(printer) {
  // Full-page mode puts the painter's origin at the paper's corner rather than at the printable
  // area's.
  printer_.setFullPage(true);
}

PrinterTarget::~PrinterTarget() {
  if (painter_.isActive()) {
    painter_.end();
  }
}

double PrinterTarget::DpiX() const {
  return printer_.logicalDpiX();
}

double PrinterTarget::DpiY() const {
  return printer_.logicalDpiY();
}

bool PrinterTarget::DriverCopies() const {
  return printer_.supportsMultipleCopies();
}

bool PrinterTarget::Begin(QString* error) {
  if (!painter_.begin(&printer_)) {
    if (error) {
      *error = QStringLiteral("The printer \"%1\" could not start the print job.")
                   .arg(printer_.printerName());
    }
    return false;
  }
  return true;
}

bool PrinterTarget::NewPage(QString* error) {
  if (!printer_.newPage()) {
    if (error) {
      *error = QStringLiteral("The printer \"%1\" could not start a new page.")
                   .arg(printer_.printerName());
    }
    return false;
  }
  return true;
}

bool PrinterTarget::End(QString* error) {
  // A failed painter end and a printer left in its error state both count as a failed job.
  if (!painter_.end() || printer_.printerState() == QPrinter::Error) {
    if (error) {
      *error = QStringLiteral("The printer \"%1\" reported an error.").arg(printer_.printerName());
    }
    return false;
  }
  return true;
}

void PrinterTarget::Abandon() {
  // The printer is aborted before the painter ends, so the job is cancelled rather than finished.
  printer_.abort();
  if (painter_.isActive()) {
    painter_.end();
  }
}

} // namespace sylvoran
