/*
 * Maps each editor cursor kind to a QCursor. Most kinds reuse a platform shape, while page
 * selection, rotate, curve and knot are painted on demand by Drawn, and each call builds a new
 * cursor.
 */
#include "editor/ui/EditorCursors.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace sylvoran {

namespace {

// A 32 x 32 cursor picture drawn in black with a white rim, hot spot at (x, y).
template <typename Draw> QCursor Drawn(int x, int y, Draw draw) {
  // Each shape is painted twice along the same path: first with a 4-pixel white pen, then with a
  // 2-pixel black pen on top. This leaves a 1-pixel white rim on each side of the black stroke.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4}, {QColor(Qt::black), 2}}) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
  }
  return QCursor(pixmap, x, y);
}

} // namespace

QCursor CursorOf(EditorCursor cursor) {
  switch (cursor) {
  case EditorCursor::HandOpen:
    return QCursor(Qt::OpenHandCursor);
  case EditorCursor::HandClosed:
    return QCursor(Qt::ClosedHandCursor);
  case EditorCursor::HandSelected:
    return QCursor(Qt::SizeAllCursor);
  case EditorCursor::PageSelect:
  case EditorCursor::PageSelectDown:
    // Both page-select kinds share the page outline and the diagonal pointer, with the hot spot at
    // the pointer's end (2, 2). The down variant adds two text lines inside the page.
    return Drawn(2, 2, [down = cursor == EditorCursor::PageSelectDown](QPainter& p) {
      p.drawRect(QRect(6, 6, 16, 20));
      p.drawLine(2, 2, 8, 8);
      if (down) {
        p.drawLine(10, 12, 18, 12);
        p.drawLine(10, 17, 18, 17);
      }
    });
  case EditorCursor::Scroll:
    return QCursor(Qt::SizeAllCursor);
  case EditorCursor::HandleArrow:
    return QCursor(Qt::ArrowCursor);
  case EditorCursor::Rotate:
    return Drawn(16, 16, [](QPainter& p) {
      // Qt arc angles are in sixteenths of a degree, so this arc starts at 30 degrees and runs for
      // 300, leaving a 60-degree gap on the right side.
      p.drawArc(QRect(6, 6, 20, 20), 30 * 16, 300 * 16);
      p.drawPolygon(QPolygon({QPoint(24, 4), QPoint(25, 11), QPoint(18, 10)}));
    });
  case EditorCursor::Curve:
    return Drawn(16, 16, [](QPainter& p) {
      p.drawArc(QRect(4, 12, 24, 24), 20 * 16, 140 * 16);
      p.drawLine(16, 4, 16, 28);
      p.drawLine(4, 16, 28, 16);
    });
  case EditorCursor::Knot:
    return Drawn(16, 16, [](QPainter& p) {
      p.drawEllipse(QRect(11, 11, 10, 10));
      p.drawLine(16, 2, 16, 10);
      p.drawLine(16, 22, 16, 30);
    });
  case EditorCursor::Cross:
    return QCursor(Qt::CrossCursor);
  case EditorCursor::IBeam:
    return QCursor(Qt::IBeamCursor);
  case EditorCursor::SizeNESW:
    return QCursor(Qt::SizeBDiagCursor);
  case EditorCursor::SizeNWSE:
    return QCursor(Qt::SizeFDiagCursor);
  case EditorCursor::SizeAll:
    return QCursor(Qt::SizeAllCursor);
  case EditorCursor::Hourglass:
    return QCursor(Qt::WaitCursor);
  // Any value not listed above falls back to the standard arrow.
  default:
    return QCursor(Qt::ArrowCursor);
  }
}

} // namespace sylvoran
