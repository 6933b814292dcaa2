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

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace sylvoran {

// ---------------------------------------------------------------- ChartCanvas

ChartCanvas::ChartCanvas(ChartView* owner) : QWidget(owner), owner_(owner) {
  setObjectName("DrawingArea");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(1, 1);
}

void ChartCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  owner_->PaintCanvas(painter, event->rect());
}

void ChartCanvas::resizeEvent(QResizeEvent*) {
  ViewTransform& view = owner_->editor_.View();
  view.SetAreaSize(width(), height());
  owner_->RedrawView();
}

void ChartCanvas::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (event->buttons() & Qt::LeftButton) {
    return; // no zooming while dragging
  }
  const int delta = event->angleDelta().y();
  if (delta != 0 && owner_->WheelTurned) {
    owner_->WheelTurned(delta);
  }
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
  owner_->lastPointer_ = event->position().toPoint();
  owner_->editor_.MouseMove(owner_->lastPointer_, event->modifiers());
  if (owner_->PointerMoved) {
    owner_->PointerMoved(owner_->lastPointer_);
  }
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
  setFocus();
  owner_->editor_.MousePress(event->button(), event->position().toPoint(), event->modifiers());
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
  owner_->editor_.MouseRelease(event->button(), event->position().toPoint(), event->modifiers());
}

void ChartCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    owner_->editor_.DoubleClick(event->position().toPoint(), event->modifiers());
  } else {
    owner_->editor_.MousePress(event->button(), event->position().toPoint(), event->modifiers());
  }
}

void ChartCanvas::keyPressEvent(QKeyEvent* event) {
  if (!owner_->editor_.KeyPress(event->key(), event->modifiers())) {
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
  connect(hBar_, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
  connect(vBar_, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
  setFocusProxy(canvas_);
}

void ChartView::InvalidateChart() {
  // Whatever asks for the chart to be drawn again may have changed elements in place.
  editor_.Document().NoteChange();
  RedrawView();
}

void ChartView::RedrawView() {
  redrawNeeded_ = true;
  SyncScrollBars();
  canvas_->update();
}

void ChartView::InvalidateRect(const QRect& pixels) {
  canvas_->update(pixels);
}

void ChartView::ShowHandle(int tag, QPoint topLeft) {
  if (tag >= HandleTL && tag <= HandleLnE) {
    handles_[tag] = topLeft;
    canvas_->update(QRect(topLeft, QSize(7, 7)).adjusted(-1, -1, 1, 1));
  }
}

void ChartView::HideHandle(int tag) {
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
  if (tag >= HandleTL && tag <= HandleLnE && roundHandles_[tag] != round) {
    roundHandles_[tag] = round;
    if (handles_[tag]) {
      canvas_->update(QRect(*handles_[tag], QSize(7, 7)).adjusted(-1, -1, 1, 1));
    }
  }
}

std::optional<QPoint> ChartView::HandlePosition(int tag) const {
  if (tag >= HandleTL && tag <= HandleLnE) {
    return handles_[tag];
  }
  return std::nullopt;
}

bool ChartView::IsHandleVisible(const QRect& rect) const {
  return canvas_->rect().contains(rect);
}

// ---------------------------------------------------------------- scrolling

void ChartView::SyncScrollBars() {
  const ViewTransform& view = editor_.View();
  // While only the window moves, the index knows the extent; after a change it is measured
  // here and the index catches up at the next paint (many changes in a row cost one sync).
  const ChartIndex* index = editor_.DrawingIndexIfInStep();
  const std::optional<ChartRect> extent =
      index ? index->Extent() : ChartExtent(editor_.Document().Elements());
  const int64_t spanX = int64_t{view.VisibleRight} - view.WindowOrigin.X;
  const int64_t spanY = int64_t{view.VisibleBottom} - view.WindowOrigin.Y;
  // A margin of half a window around the chart, so that its edges can come to the middle.
  std::optional<std::pair<int32_t, int32_t>> xs;
  std::optional<std::pair<int32_t, int32_t>> ys;
  if (extent) {
    xs = std::make_pair(extent->Left, extent->Right);
    ys = std::make_pair(extent->Top, extent->Bottom);
  }
  const ScrollRange rx = ScrollRangeFor(xs, view.WindowOrigin.X, spanX, spanX / 2);
  const ScrollRange ry = ScrollRangeFor(ys, view.WindowOrigin.Y, spanY, spanY / 2);
  syncing_ = true;
  const auto apply = [](QScrollBar* bar, const ScrollRange& r, int32_t value, double zoom) {
    bar->setRange(static_cast<int>(r.Min), static_cast<int>(r.Max));
    bar->setPageStep(static_cast<int>(std::clamp<int64_t>(r.Page, 1, INT32_MAX)));
    bar->setSingleStep(std::max(1, static_cast<int>(RoundHalfAway(kScrollStep * zoom))));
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
  ScrollTo({hBar_->value(), vBar_->value()});
}

bool ChartView::ScrollTo(ChartPoint origin) {
  ViewTransform& view = editor_.View();
  const ChartPoint before = view.WindowOrigin;
  view.WindowOrigin = origin;
  view.UpdateViewExtent();
  if (view.WindowOrigin == before) {
    SyncScrollBars();
    return false;
  }
  AfterOriginChanged();
  return true;
}

void ChartView::AfterOriginChanged() {
  editor_.Window().ScrollStateChanged();
  if (editor_.SingleSelected()) {
    editor_.PlaceSingleHandles();
  }
  // Only the window moved: the elements and their index stay as they are.
  RedrawView();
}

void ChartView::CentreOn(ChartPoint centre) {
  ViewTransform& view = editor_.View();
  view.UpdateViewExtent();
  view.WindowOrigin = OriginCentredOn(centre, view);
  view.UpdateViewExtent();
  const EditContext ctx = editor_.Context();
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
  const int64_t width = int64_t{element->GetRight()} - element->GetLeft();
  const int64_t height = int64_t{element->GetBottom()} - element->GetTop();
  CentreOn(
      {ClampToInt32(element->GetLeft() + width / 2), ClampToInt32(element->GetTop() + height / 2)});
}

// ---------------------------------------------------------------- painting

void ChartView::DrawGrid(QPainter& painter) const {
  const Preferences& prefs = editor_.Prefs();
  const ViewTransform& view = editor_.View();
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
    painter.setPen(QPen(colour, 0, Qt::DotLine));
    for (int x : xs) {
      painter.drawLine(x, 0, x, view.AreaHeight);
    }
    for (int y : ys) {
      painter.drawLine(0, y, view.AreaWidth, y);
    }
  } else {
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
  buffer.fillRect(QRect(QPoint(0, 0), QSize(view.AreaWidth, view.AreaHeight)), Qt::white);
  DrawGrid(buffer);
  const ChartRect visible{view.ScreenToChartX(0), view.ScreenToChartY(0),
                          view.ScreenToChartX(view.AreaWidth),
                          view.ScreenToChartY(view.AreaHeight)};
  RenderContext rc = RenderContext::ForScreen(&buffer, view, editor_.Prefs().ThickLines);
  rc.SelectedCount = static_cast<int>(editor_.Sel().SelectedOutlines.size());
  RenderChart(buffer, editor_.Document().Elements(), editor_.DrawingIndex(), rc, visible);
  if (PaintExtra) {
    PaintExtra(buffer);
  }
}

void ChartView::PaintCanvas(QPainter& painter, const QRect& clip) {
  const qreal dpr = canvas_->devicePixelRatioF();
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
      const QColor colour = tag >= HandleLnS ? QColor(0, 255, 0) : QColor(0, 0, 0);
      if (roundHandles_[tag]) {
        painter.setPen(Qt::black);
        painter.setBrush(colour);
        painter.drawEllipse(r.adjusted(0, 0, -1, -1));
      } else {
        painter.fillRect(r, colour);
      }
    }
  }
  painter.restore();
  if (AfterPaint) {
    AfterPaint();
  }
}

} // namespace sylvoran
