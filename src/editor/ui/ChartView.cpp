/*
 * Turns Qt input and paint events on the drawing area into calls on the chart editor, and keeps
 * the window origin, the zoom and the two scroll bars in step. ChartCanvas forwards every event to
 * its owning ChartView or to the editor. ChartView shares the editor's ViewTransform (origin,
 * zoom, area size) with the rest of the editor. A change of origin goes through ScrollTo, then
 * AfterOriginChanged, then RedrawView. RedrawView raises redrawNeeded_, syncs the bars and
 * schedules a paint. PaintCanvas renders the chart into a back buffer only when that flag is up or
 * the size changed. It then draws the overlays, the handles and the axis lines straight onto the
 * canvas on every paint.
 */
#include "editor/ui/ChartView.h"

#include "chart/ChartElement.h"
#include "chart/EditorHost.h"
#include "chart/Grid.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/ViewTools.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace sylvoran {

// ---------------------------------------------------------------- ChartCanvas

ChartCanvas::ChartCanvas(ChartView* owner) : QWidget(owner), owner_(owner) {
  setObjectName("DrawingArea");
  // Every paint copies the back buffer over the whole clip, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Tracking delivers moves with no button held, which the editor and PointerMoved need for
  // hovering.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(1, 1);
}

// Only the damaged rectangle is passed on, so only that part of the buffer is copied.
void ChartCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  owner_->PaintCanvas(painter, event->rect());
}

// The new size goes into the view transform before the redraw, so the scroll-bar sync and the next
// render both use it; PaintCanvas reallocates the buffer when its size no longer matches.
void ChartCanvas::resizeEvent(QResizeEvent*) {
  ViewTransform& view = owner_->editor_.View();
  view.SetAreaSize(width(), height());
  owner_->RedrawView();
}

void ChartCanvas::wheelEvent(QWheelEvent* event) {
  // Accepted even when ignored, so the wheel never reaches a parent widget.
  event->accept();
  if (event->buttons() & Qt::LeftButton) {
    return; // the wheel does nothing while a drag is under way
  }
  owner_->Wheel(*event);
}

bool ChartCanvas::event(QEvent* event) {
  if (event->type() == QEvent::NativeGesture) {
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      event->accept();
      if (!(QApplication::mouseButtons() & Qt::LeftButton) && owner_->ZoomAt &&
          gesture->value() > -1.0) {
        owner_->ZoomAt(1.0 + gesture->value(), gesture->position());
      }
      // The gesture counts as handled even when no zoom happened (a drag under way, or no ZoomAt
      // set).
      return true;
    }
  }
  return QWidget::event(event);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
  // Stored before the editor is called, so LastPointer() is already current inside the editor's
  // handler and inside PointerMoved.
  owner_->lastPointer_ = event->position().toPoint();
  owner_->editor_.MouseMove(owner_->lastPointer_, event->modifiers());
  if (owner_->PointerMoved) {
    owner_->PointerMoved(owner_->lastPointer_);
  }
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
  // Clicking takes the keyboard focus, so the keys that follow reach the editor.
  setFocus();
  owner_->editor_.MousePress(event->button(), event->position().toPoint(), event->modifiers());
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
  owner_->editor_.MouseRelease(event->button(), event->position().toPoint(), event->modifiers());
}

void ChartCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends press, release, double-click, release. For buttons other than the left one, the
  // double-click is passed on as a second press so that every release the editor sees has its
  // press.
  if (event->button() == Qt::LeftButton) {
    owner_->editor_.DoubleClick(event->position().toPoint(), event->modifiers());
  } else {
    owner_->editor_.MousePress(event->button(), event->position().toPoint(), event->modifiers());
  }
}

void ChartCanvas::keyPressEvent(QKeyEvent* event) {
  // The editor sees the key first; the scroll keys come only when the editor leaves it; only when
  // neither takes it does the base class ignore it, so it goes to the parent.
  if (!owner_->editor_.KeyPress(event->key(), event->modifiers()) &&
      !owner_->ScrollKey(event->key(), event->modifiers())) {
    QWidget::keyPressEvent(event);
  }
}

void ChartCanvas::keyReleaseEvent(QKeyEvent* event) {
  owner_->editor_.KeyRelease(event->key(), event->modifiers());
  QWidget::keyReleaseEvent(event);
}

void ChartCanvas::contextMenuEvent(QContextMenuEvent* event) {
  event->accept(); // the editor opens the pop-up menu itself on the right button's release
}

// ---------------------------------------------------------------- ChartView

ChartView::ChartView(ChartEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  setObjectName("ChartView");
  // The canvas sits in cell (0,0), the vertical bar at its right and the horizontal bar below it;
  // the corner cell stays empty.
  canvas_ = new ChartCanvas(this);
  hBar_ = new QScrollBar(Qt::Horizontal, this);
  hBar_->setObjectName("HorzScrollBar");
  vBar_ = new QScrollBar(Qt::Vertical, this);
  vBar_->setObjectName("VertScrollBar");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(canvas_, 0, 0);
  layout->addWidget(vBar_, 0, 1);
  layout->addWidget(hBar_, 1, 0);
  // valueChanged also fires for the bars' own setRange and setValue in SyncScrollBars;
  // ScrollBarMoved drops those through syncing_.
  connect(hBar_, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
  connect(vBar_, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
  // A thumb let go is fitted to the chart again.
  connect(hBar_, &QScrollBar::sliderReleased, this, [this] { SyncScrollBars(); });
  connect(vBar_, &QScrollBar::sliderReleased, this, [this] { SyncScrollBars(); });
  // Focusing the view hands the focus to the canvas, where the key handlers are.
  setFocusProxy(canvas_);
}

void ChartView::InvalidateChart() {
  // Whatever asks for the chart to be drawn again may have changed elements in place.
  editor_.Document().NoteChange();
  RedrawView();
}

void ChartView::RedrawView() {
  // Only raises the flag; the buffer is rendered again at the next paint, and the canvas update
  // below asks for it.
  redrawNeeded_ = true;
  SyncScrollBars();
  canvas_->update();
}

void ChartView::InvalidateRect(const QRect& pixels) {
  // redrawNeeded_ is left as it is, so the old buffer is copied back and only the overlays and
  // handles in this rectangle are painted again.
  canvas_->update(pixels);
}

void ChartView::ShowHandle(int tag, QPoint topLeft) {
  // Tags outside HandleTL..HandleLnE are ignored. A handle is a 7×7 cell; the repaint grows it by
  // one pixel on each side.
  if (tag >= HandleTL && tag <= HandleLnE) {
    handles_[tag] = topLeft;
    canvas_->update(QRect(topLeft, QSize(7, 7)).adjusted(-1, -1, 1, 1));
  }
}

void ChartView::HideHandle(int tag) {
  // A hidden handle is skipped, so hiding it again repaints nothing.
  if (tag >= HandleTL && tag <= HandleLnE && handles_[tag]) {
    canvas_->update(QRect(*handles_[tag], QSize(7, 7)).adjusted(-1, -1, 1, 1));
    handles_[tag].reset();
  }
}

void ChartView::HideHandles() {
  for (int tag = HandleTL; tag <= HandleLnE; ++tag) {
    HideHandle(tag);
  }
}

void ChartView::SetHandleRound(int tag, bool round) {
  // Repaints only when the shape really changes and the handle is shown.
  if (tag >= HandleTL && tag <= HandleLnE && roundHandles_[tag] != round) {
    roundHandles_[tag] = round;
    if (handles_[tag]) {
      canvas_->update(QRect(*handles_[tag], QSize(7, 7)).adjusted(-1, -1, 1, 1));
    }
  }
}

std::optional<QPoint> ChartView::HandlePosition(int tag) const {
  // Gives nullopt both for an unknown tag and for a hidden handle.
  if (tag >= HandleTL && tag <= HandleLnE) {
    return handles_[tag];
  }
  return std::nullopt;
}

bool ChartView::IsHandleVisible(const QRect& rect) const {
  // True only when the whole rectangle lies inside the canvas.
  return canvas_->rect().contains(rect);
}

// ---------------------------------------------------------------- scrolling

void ChartView::SyncScrollBars() {
  const ViewTransform& view = editor_.View();
  // While only the window moves, the index knows the extent; after a change it is measured
  // here and the index catches up at the next paint (many changes in a row cost one sync).
  const ChartIndex* index = editor_.DrawingIndexIfInStep();
  const std::optional<ChartRect> extent =
      index ? index->Extent() : BoundsOf(editor_.Document().Elements());
  // The spans are taken in 64 bits, so subtracting two 32-bit coordinates cannot overflow.
  const int64_t spanX = int64_t{view.VisibleRight} - view.WindowOrigin.X;
  const int64_t spanY = int64_t{view.VisibleBottom} - view.WindowOrigin.Y;
  // The bars cover the chart with a margin of half a window around it, so that its edges can
  // come to the middle, and always the window's own place. A bar's value is the window origin,
  // its page step the visible span: the thumb shows the visible share at its place.
  std::optional<std::pair<int32_t, int32_t>> xs;
  std::optional<std::pair<int32_t, int32_t>> ys;
  if (extent) {
    xs = std::make_pair(extent->Left, extent->Right);
    ys = std::make_pair(extent->Top, extent->Bottom);
  }
  // The margin is half the span: a window 1000 units wide gives 500 on each side.
  const ScrollRange rx =
      ScrollRangeFor(xs, view.WindowOrigin.X, spanX, spanX / 2, view.MinOrigin(view.AreaWidth),
                     view.MaxOrigin(view.AreaWidth));
  const ScrollRange ry =
      ScrollRangeFor(ys, view.WindowOrigin.Y, spanY, spanY / 2, view.MinOrigin(view.AreaHeight),
                     view.MaxOrigin(view.AreaHeight));
  // Raised so that the valueChanged signals from setRange and setValue below do not feed back into
  // ScrollTo.
  syncing_ = true;
  const auto apply = [](QScrollBar* bar, const ScrollRange& r, int32_t value, double zoom) {
    // While the user drags a thumb its range only widens, so that the thumb keeps its size
    // and stays under the pointer; it is fitted again at the release.
    int64_t low = r.Min;
    int64_t high = r.Max;
    if (bar->isSliderDown()) {
      low = std::min<int64_t>(low, bar->minimum());
      high = std::max<int64_t>(high, bar->maximum());
    }
    // QScrollBar takes int, so the 64-bit bounds are clamped into int32.
    bar->setRange(ClampToInt32(low), ClampToInt32(high));
    // The page step is at least 1, even for an empty span.
    bar->setPageStep(static_cast<int>(std::clamp<int64_t>(r.Page, 1, INT32_MAX)));
    // The line step scales with the zoom; if it rounds to 0, 1 is used.
    bar->setSingleStep(std::max(1, static_cast<int>(RoundHalfAway(kScrollStep * zoom))));
    // The value is set after the range, so it is not clamped against the old range.
    bar->setValue(value);
  };
  apply(hBar_, rx, view.WindowOrigin.X, view.Zoom);
  apply(vBar_, ry, view.WindowOrigin.Y, view.Zoom);
  syncing_ = false;
}

void ChartView::ScrollBarMoved() {
  if (syncing_) {
    return;
  }
  // Both bars are read, so moving one keeps the other's coordinate.
  ScrollTo({hBar_->value(), vBar_->value()});
}

void ChartView::ScrollByPixels(double dx, double dy) {
  const ViewTransform& view = editor_.View();
  const double zoom = view.Zoom;
  // The pixel deltas are scaled by the zoom, and only whole units are moved. The fraction stays in
  // wheelRest_: three steps of 0.4 move nothing, nothing, then 1, with 0.2 left over. trunc keeps
  // the sign of what is left for negative steps.
  wheelRest_ += QPointF(dx * zoom, dy * zoom);
  const auto ux = static_cast<int64_t>(std::trunc(wheelRest_.x()));
  const auto uy = static_cast<int64_t>(std::trunc(wheelRest_.y()));
  wheelRest_ -= QPointF(static_cast<double>(ux), static_cast<double>(uy));
  if (ux == 0 && uy == 0) {
    return;
  }
  // Synced first, so the clamping below uses the range for the current origin and extent.
  SyncScrollBars();
  // Within the bars' range, so that the wheel never takes the view away from the chart.
  const auto within = [](const QScrollBar* bar, int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, bar->minimum(), bar->maximum()));
  };
  ScrollTo({within(hBar_, int64_t{view.WindowOrigin.X} + ux),
            within(vBar_, int64_t{view.WindowOrigin.Y} + uy)});
}

void ChartView::Wheel(const QWheelEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool zoom =
      (mods & Qt::ControlModifier) || (WheelZooms && WheelZooms() && !(mods & Qt::ShiftModifier));
  if (zoom) {
    // Turning the wheel away from the user zooms in.
    int delta = event.angleDelta().y();
    if (delta == 0) {
      // A purely horizontal wheel or tilt still zooms.
      delta = event.angleDelta().x();
    }
    if (delta != 0 && ZoomAt) {
      const float now = editor_.View().Zoom;
      ZoomAt(now / WheelZoomFactor(now, delta), event.position());
    }
    return;
  }
  // A touchpad reports pixels; a wheel notch scrolls the system's number of lines.
  QPointF pixels = event.pixelDelta();
  if (pixels.isNull()) {
    // angleDelta counts 120 per notch. One notch scrolls wheelScrollLines × 20 pixels: 60 with
    // three lines.
    pixels = QPointF(event.angleDelta()) / 120.0 * (QApplication::wheelScrollLines() * 20.0);
  }
  // A sideways component that is already there is kept, and then Shift changes nothing.
  if ((mods & Qt::ShiftModifier) && pixels.x() == 0) {
    pixels = QPointF(pixels.y(), 0); // Shift turns the wheel sideways
  }
  // Turning the wheel away from the user shows what lies above (or to the left).
  ScrollByPixels(-pixels.x(), -pixels.y());
}

bool ChartView::ScrollKey(int key, Qt::KeyboardModifiers mods) {
  const ViewTransform& view = editor_.View();
  const bool shift = mods & Qt::ShiftModifier;
  // Any modifier other than Shift or Keypad leaves the key to others.
  if (mods & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
    return false;
  }
  // Synced first, so the bars' range and page step match the current view.
  SyncScrollBars();
  int64_t x = view.WindowOrigin.X;
  int64_t y = view.WindowOrigin.Y;
  switch (key) {
  case Qt::Key_PageUp:
  case Qt::Key_PageDown: {
    QScrollBar* bar = shift ? hBar_ : vBar_;
    const int64_t step = key == Qt::Key_PageUp ? -int64_t{bar->pageStep()} : bar->pageStep();
    int64_t& v = shift ? x : y;
    // One page is the bar's page step, which is the visible span, clamped into the bar's range.
    v = std::clamp<int64_t>(v + step, bar->minimum(), bar->maximum());
    break;
  }
  case Qt::Key_Home: // the chart's top-left corner
    x = hBar_->minimum();
    y = vBar_->minimum();
    break;
  case Qt::Key_End: // its bottom-right corner
    x = hBar_->maximum();
    y = vBar_->maximum();
    break;
  default:
    return false;
  }
  // The 64-bit values go back into int32 chart coordinates.
  ScrollTo({ClampToInt32(x), ClampToInt32(y)});
  return true;
}

bool ChartView::ScrollTo(ChartPoint origin) {
  ViewTransform& view = editor_.View();
  const ChartPoint before = view.WindowOrigin;
  view.WindowOrigin = origin;
  // UpdateViewExtent may clamp the origin, so the comparison is made after it.
  view.UpdateViewExtent();
  if (view.WindowOrigin == before) {
    // Nothing moved: the bars are still resynced, so they show the origin that was kept.
    SyncScrollBars();
    return false;
  }
  AfterOriginChanged();
  return true;
}

void ChartView::AfterOriginChanged() {
  // Handles are placed in pixels from the origin, so a single selection's handles are placed
  // again.
  editor_.Window().ScrollStateChanged();
  if (editor_.SingleSelected()) {
    editor_.PlaceSingleHandles();
  }
  // Only the window moved: the elements and their index stay as they are.
  RedrawView();
}

void ChartView::CentreOn(ChartPoint centre) {
  ViewTransform& view = editor_.View();
  // The extent is brought up to date before centring, so OriginCentredOn reads the current visible
  // span, and again afterwards for the new origin.
  view.UpdateViewExtent();
  view.WindowOrigin = OriginCentredOn(centre, view);
  view.UpdateViewExtent();
  const EditContext ctx = editor_.Context();
  // Unlike a plain scroll, every element's bounds are recomputed with the new context, and the
  // document notes a change.
  for (const auto& e : editor_.Document().Elements()) {
    e->UpdateBounds(ctx);
  }
  editor_.Document().NoteChange();
  AfterOriginChanged();
}

void ChartView::CentreOnElement(bool selected) {
  const TChartElement* element = nullptr;
  const Selection& sel = editor_.Sel();
  if (selected) {
    if (!sel.SelectedOutlines.empty()) {
      element = sel.SelectedOutlines.front()->Element;
    }
  } else if (!editor_.Document().Elements().empty()) {
    element = editor_.Document().Elements().front().get();
  }
  if (!element) {
    return;
  }
  // Taken in 64 bits. The centre uses integer halving: left 100, right 301 gives width 201 and
  // centre 200.
  const int64_t width = int64_t{element->GetRight()} - element->GetLeft();
  const int64_t height = int64_t{element->GetBottom()} - element->GetTop();
  CentreOn(
      {ClampToInt32(element->GetLeft() + width / 2), ClampToInt32(element->GetTop() + height / 2)});
}

// ---------------------------------------------------------------- painting

void ChartView::DrawGrid(QPainter& painter) const {
  const Preferences& prefs = editor_.Prefs();
  const ViewTransform& view = editor_.View();
  // The grid is drawn only when it is on, visible, and the zoom percent is at least
  // GridHideBelowZoom.
  if (!prefs.GridOn || !prefs.GridVisible || view.Percent() < prefs.GridHideBelowZoom) {
    return;
  }
  const std::vector<int> xs =
      GridPositions(view.WindowOrigin.X, prefs.GridX, view.Zoom, view.AreaWidth);
  const std::vector<int> ys =
      GridPositions(view.WindowOrigin.Y, prefs.GridY, view.Zoom, view.AreaHeight);
  const QColor colour = ToQColor(prefs.GridColour);
  painter.save();
  if (prefs.GridLines) {
    // A pen of width 0 is cosmetic: one device pixel at any zoom.
    painter.setPen(QPen(colour, 0, Qt::DotLine));
    for (int x : xs) {
      painter.drawLine(x, 0, x, view.AreaHeight);
    }
    for (int y : ys) {
      painter.drawLine(0, y, view.AreaWidth, y);
    }
  } else {
    // Without lines, only the points where grid positions cross are drawn.
    painter.setPen(QPen(colour, 0));
    for (int y : ys) {
      for (int x : xs) {
        painter.drawPoint(x, y);
      }
    }
  }
  painter.restore();
}

void ChartView::RenderInto(QImage& image) {
  const ViewTransform& view = editor_.View();
  QPainter buffer(&image);
  // White first, then the grid, so the chart is drawn over the grid.
  buffer.fillRect(QRect(QPoint(0, 0), QSize(view.AreaWidth, view.AreaHeight)), Qt::white);
  DrawGrid(buffer);
  // The visible rectangle in chart coordinates comes from the screen corners; it is handed to
  // RenderChart together with the drawing index.
  const ChartRect visible{view.ScreenToChartX(0), view.ScreenToChartY(0),
                          view.ScreenToChartX(view.AreaWidth),
                          view.ScreenToChartY(view.AreaHeight)};
  RenderContext rc = RenderContext::ForScreen(&buffer, view, editor_.Prefs().ThickLines);
  rc.SelectedCount = static_cast<int>(editor_.Sel().SelectedOutlines.size());
  RenderChart(buffer, editor_.Document().Elements(), editor_.DrawingIndex(), rc, visible);
  // Drawn last, over the chart, and kept in the buffer until the next render.
  if (PaintExtra) {
    PaintExtra(buffer);
  }
}

void ChartView::PaintCanvas(QPainter& painter, const QRect& clip) {
  const qreal dpr = canvas_->devicePixelRatioF();
  // The buffer is in device pixels: an 800×600 canvas at ratio 2.0 gives 1600×1200.
  // setDevicePixelRatio lets the painting use logical coordinates.
  const QSize pixels = (QSizeF(canvas_->size()) * dpr).toSize();
  if (backBuffer_.size() != pixels) {
    backBuffer_ = QImage(pixels, QImage::Format_RGB32);
    backBuffer_.setDevicePixelRatio(dpr);
    redrawNeeded_ = true;
  }
  if (redrawNeeded_) {
    RenderInto(backBuffer_);
    redrawNeeded_ = false;
  }
  // The clip is in logical pixels and the buffer in device pixels, so the source rectangle is
  // scaled by the ratio.
  painter.drawImage(clip.topLeft(), backBuffer_,
                    QRectF(QPointF(clip.topLeft()) * dpr, QSizeF(clip.size()) * dpr));
  // Overlay: outlines, rubber band and the editor's marks, then the handles of a single
  // selected element (round where a line end is joined).
  editor_.PaintOverlay(painter);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int tag = HandleTL; tag <= HandleLnE; ++tag) {
    if (handles_[tag]) {
      const QRect r(*handles_[tag], QSize(7, 7));
      // Tags from HandleLnS on are green, the others black.
      const QColor colour = tag >= HandleLnS ? QColor(0, 255, 0) : QColor(0, 0, 0);
      if (roundHandles_[tag]) {
        painter.setPen(Qt::black);
        painter.setBrush(colour);
        // Shrunk by one pixel so the outlined ellipse fits the same 7×7 cell as a square handle.
        painter.drawEllipse(r.adjusted(0, 0, -1, -1));
      } else {
        painter.fillRect(r, colour);
      }
    }
  }
  painter.restore();
  if (axisLines_) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // NotDestination inverts what lies beneath, so the lines show on any colour; they are drawn
    // after the handles.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0));
    const QPoint o = *axisLines_ - QPoint(1, 1); // on the ruler's axis lines
    painter.drawLine(o.x(), 0, o.x(), canvas_->height());
    painter.drawLine(0, o.y(), canvas_->width(), o.y());
    painter.restore();
  }
  if (AfterPaint) {
    AfterPaint();
  }
}

void ChartView::SetAxisLines(std::optional<QPoint> origin) {
  // The same origin (or none twice) repaints nothing.
  if (origin == axisLines_) {
    return;
  }
  axisLines_ = origin;
  canvas_->update(); // at once: the old lines go and the new ones come
}

} // namespace sylvoran
