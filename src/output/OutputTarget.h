#pragma once

#include <QString>

class QPainter;

namespace sylvoran {

// Where the page loop puts its pages: a printer, a PDF document, or a test's recorder. The loop
// calls Begin once before the first page it outputs, NewPage between pages, and then either
// End (all went well) or Abandon (aborted or failed: nothing of the output is kept).
class OutputTarget {
public:
  virtual ~OutputTarget() = default;

  // Device pixels per inch across and down.
  virtual double DpiX() const = 0;
  virtual double DpiY() const = 0;
  // The target makes copies itself (a printer that prints copies; a PDF file needs none).
  virtual bool DriverCopies() const = 0;

  // Starts the document or job; the first page is ready to draw on. False with the reason.
  virtual bool Begin(QString* error) = 0;
  // The painter of the current page; valid between Begin and End or Abandon.
  virtual QPainter* Painter() = 0;
  // Ends the current page and starts the next. False with the reason.
  virtual bool NewPage(QString* error) = 0;
  // Ends the last page and the document. False with the reason (then nothing is kept).
  virtual bool End(QString* error) = 0;
  // Throws away what was output so far.
  virtual void Abandon() = 0;
};

} // namespace sylvoran
