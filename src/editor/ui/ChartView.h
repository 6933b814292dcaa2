#pragma once

#include "chart/Geometry.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QScrollBar;
class QWheelEvent;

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
  bool event(QEvent* event) override;

private:
  ChartView* owner_;
};

// The chart view: the drawing area with scroll bars over the chart's extent. It paints the
// grid, the chart through the one drawing loop, the overlays and the handles, and passes the
// pointer and the keys to the editor. The wheel, a touchpad's two-finger scroll and the page
// keys scroll; Ctrl with the wheel and a pinch zoom about the pointer through the window that
// holds it, which also supplies any further overlay (page breaks).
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
  // Zooms by `factor` (above 1 zooms in) keeping the chart point under `pixel` in place: Ctrl
  // with the wheel, a pinch, or the plain wheel when `WheelZooms` says so.
  std::function<void(double factor, QPointF pixel)> ZoomAt;
  // Whether the plain wheel zooms instead of scrolling (a preference).
  std::function<bool()> WheelZooms;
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
  // Handles a wheel turned (or a touchpad scrolled) over the drawing area.
  void Wheel(const QWheelEvent& event);
  // PgUp, PgDn (Shift: sideways), Home and End; false for any other key.
  bool ScrollKey(int key, Qt::KeyboardModifiers mods);

  // Paints the drawing area (the canvas calls it).
  void PaintCanvas(QPainter& painter, const QRect& clip);
  // Renders the chart at the view's transform into `image` (grid, elements, extra overlay).
  void RenderInto(QImage& image);

  QPoint LastPointer() const { return lastPointer_; }

  // The ruler's axis lines while it is dragged: a vertical and a horizontal line across the
  // drawing area through `origin`, inverting what lies beneath; none removes them.
  void SetAxisLines(std::optional<QPoint> origin);
  std::optional<QPoint> AxisLines() const { return axisLines_; }

private:
  friend class ChartCanvas;
  void DrawGrid(QPainter& painter) const;
  void ScrollBarMoved();
  // Moves the view by a number of pixels through the scroll bars (so within their range).
  void ScrollByPixels(double dx, double dy);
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
  QPointF wheelRest_; // parts of a chart unit left over from small touchpad steps
  std::optional<QPoint> axisLines_;
};

} // namespace sylvoran
