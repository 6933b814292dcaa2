#pragma once

#include "chart/Geometry.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QScrollBar;

namespace sylvoran {

class ChartEditor;
class ChartView;

// The drawing area proper: it turns Qt's events into the editor's calls and paints through
// its owner.
class ChartCanvas : public QWidget {
  Q_OBJECT
public:
  explicit ChartCanvas(ChartView* owner);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  ChartView* owner_;
};

// The chart view: the drawing area with scroll bars over the chart's extent. It paints the
// grid, the chart through the one drawing loop, the overlays and the handles, and passes the
// pointer and the keys to the editor. The window that holds it supplies the zoom (the wheel is
// reported) and any further overlay (page breaks).
class ChartView : public QWidget {
  Q_OBJECT
public:
  ChartView(ChartEditor& editor, QWidget* parent = nullptr);

  ChartCanvas* Canvas() const { return canvas_; }
  ChartEditor& Editor() const { return editor_; }
  QScrollBar* HorizontalBar() const { return hBar_; }
  QScrollBar* VerticalBar() const { return vBar_; }

  // Drawn over the chart into the back buffer (page breaks), with the view's own transform.
  std::function<void(QPainter&)> PaintExtra;
  // Called after every paint (a visible magnifier repaints).
  std::function<void()> AfterPaint;
  // The wheel turned over the drawing area (not while the left button is held).
  std::function<void(int delta)> WheelTurned;
  // The pointer moved over the drawing area (status coordinates, ruler).
  std::function<void(QPoint pixel)> PointerMoved;

  // Repaints: the whole chart again, or only the overlay over a rectangle. InvalidateChart
  // counts as a change of the chart (its elements are read again).
  void InvalidateChart();
  void InvalidateRect(const QRect& pixels);
  bool RedrawNeeded() const { return redrawNeeded_; }

  // Handles of a single selected element (tags 1 to 6).
  void ShowHandle(int tag, QPoint topLeft);
  void HideHandle(int tag);
  void HideHandles();
  void SetHandleRound(int tag, bool round);
  std::optional<QPoint> HandlePosition(int tag) const;
  bool IsHandleVisible(const QRect& rect) const;

  // The window origin moved or the zoom changed: the scroll bars follow.
  void SyncScrollBars();
  // Moves the window origin (clamped as the view clamps it), re-places the handles of a
  // single selected element and repaints; true if it moved.
  bool ScrollTo(ChartPoint origin);
  // Puts the centre of the first selected element (`selected`) or of the chart's first element
  // in the middle of the view; nothing for an empty chart.
  void CentreOnElement(bool selected);
  // Puts a chart point in the middle of the view.
  void CentreOn(ChartPoint centre);

  // Paints the drawing area (the canvas calls it).
  void PaintCanvas(QPainter& painter, const QRect& clip);
  // Renders the chart at the view's transform into `image` (grid, elements, extra overlay).
  void RenderInto(QImage& image);

  QPoint LastPointer() const { return lastPointer_; }

private:
  friend class ChartCanvas;
  void DrawGrid(QPainter& painter) const;
  void ScrollBarMoved();
  void AfterOriginChanged();
  // Draws the chart again for a moved or resized window; the elements did not change.
  void RedrawView();

  ChartEditor& editor_;
  ChartCanvas* canvas_ = nullptr;
  QScrollBar* hBar_ = nullptr;
  QScrollBar* vBar_ = nullptr;
  QImage backBuffer_;
  bool redrawNeeded_ = true;
  bool syncing_ = false;
  std::array<std::optional<QPoint>, 7> handles_{};
  std::array<bool, 7> roundHandles_{};
  QPoint lastPointer_;
};

} // namespace sylvoran
