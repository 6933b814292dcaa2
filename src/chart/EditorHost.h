#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace sylvoran {

// Handle tags: corners of a box-like element, then the two ends of a line or curve.
enum HandleTag : int {
  HandleTL = 1,
  HandleTR = 2,
  HandleBL = 3,
  HandleBR = 4,
  HandleLnS = 5,
  HandleLnE = 6,
};

// What elements and the editor ask of the window that shows the chart. The window implements
// it; headless jobs pass none; tests record the calls.
class EditorHost {
public:
  virtual ~EditorHost() = default;
  // Widens the dirty rectangle by a rectangle of drawing-area pixels and asks for a repaint.
  virtual void MyInvalidateRect(const QRect& pixels, bool repaint) = 0;
  // The back buffer must be redrawn from the elements.
  virtual void InvalidateDrawingArea() = 0;
  // Shows a handle with its top-left pixel at `topLeft`, or hides it.
  virtual void ShowHandle(int tag, QPoint topLeft) = 0;
  virtual void HideHandle(int tag) = 0;
  // Line-end handles are drawn as circles when that end is joined, else as squares.
  virtual void SetHandleRound(int tag, bool round) {
    (void)tag;
    (void)round;
  }
  virtual QSize HandleSize() const { return QSize(7, 7); }
  // A handle placed at `rect` lies wholly inside the visible drawing area.
  virtual bool IsHandleVisible(const QRect& rect) const = 0;
  virtual void UpdateCommands() = 0;
};

} // namespace sylvoran
