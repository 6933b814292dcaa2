/*
 * Implements the floating view tools: the chart-view window, a ruler laid over the drawing area, a
 * round magnifier and the default-colour palette. The chart-view window has a joystick and scroll
 * and zoom buttons. Each tool acts only by calling std::function members, and each member is
 * tested for being set before use, so the owner decides what happens. The ruler and the magnifier
 * read the editor's view transform to turn pixels into chart coordinates. The magnifier renders
 * the document elements itself into its own bitmap at its own factor.
 */
#include "editor/ui/ViewToolForms.h"

#include "chart/ChartElement.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "chart/ViewTransform.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/ui/ChartView.h"
#include "messages/ui/WindowLanguage.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace sylvoran {

namespace {

// Tool windows that float above the main window and stay on top.
constexpr Qt::WindowFlags kToolFlags = Qt::Tool | Qt::WindowStaysOnTopHint;

// A button shows an arrow when one is given, otherwise the text; each button is a fixed 22 × 22
// pixels.
QToolButton* MakeButton(QWidget* parent, const char* name, const QString& hint, Qt::ArrowType arrow,
                        const QString& text = {}) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(hint);
  if (arrow != Qt::NoArrow) {
    b->setArrowType(arrow);
  } else {
    b->setText(text);
  }
  b->setFixedSize(22, 22);
  return b;
}

} // namespace

// ---------------------------------------------------------------- joystick

Joystick::Joystick(QWidget* parent) : QWidget(parent) {
  setObjectName("Image1");
  setFixedSize(Size, Size);
  // While the stick is held, Tick repeats every 100 ms with the latest offset.
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (active_ && Tick) {
      Tick(offset_);
    }
  });
}

void Joystick::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPoint c = Centre();
  // The gradient's focal point lies up and to the left of the centre, which gives the ball a
  // highlight.
  QRadialGradient g(c, Radius, c - QPoint(12, 12));
  g.setColorAt(0, palette().color(QPalette::Light));
  g.setColorAt(1, palette().color(QPalette::Mid));
  p.setPen(QPen(palette().color(QPalette::Dark), 1));
  p.setBrush(g);
  p.drawEllipse(c, Radius, Radius);
  p.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DotLine));
  p.drawLine(c.x() - Radius, c.y(), c.x() + Radius, c.y());
  p.drawLine(c.x(), c.y() - Radius, c.x(), c.y() + Radius);
  if (active_) {
    // The cursor mark: a line from the centre and a 7-pixel cross at the pointer.
    const QPoint at = c + offset_;
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(c, at);
    p.drawLine(at.x() - 3, at.y(), at.x() + 3, at.y());
    p.drawLine(at.x(), at.y() - 3, at.x(), at.y() + 3);
  }
}

void Joystick::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Only a left press inside the circle starts the stick; any other press is ignored.
  if (event->button() != Qt::LeftButton || !JoystickHit(p, Centre(), Radius)) {
    return;
  }
  active_ = true;
  // Reports once at once, then again on each timer tick.
  offset_ = JoystickOffset(p, Centre(), Radius);
  timer_.start();
  if (Tick) {
    Tick(offset_);
  }
  update();
}

void Joystick::mouseMoveEvent(QMouseEvent* event) {
  if (active_) {
    offset_ = JoystickOffset(event->position().toPoint(), Centre(), Radius);
    update();
  }
}

void Joystick::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && active_) {
    active_ = false;
    timer_.stop();
    // The offset returns to zero, so the next paint draws no mark.
    offset_ = {};
    update();
  }
}

// ---------------------------------------------------------------- chart view control

TNavControl::TNavControl(QWidget* parent) : QWidget(parent, kToolFlags) {
  setObjectName("NavControl");
  setWindowTitle(tr("Chart View"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(1);
  stick_ = new Joystick(this);
  stick_->Tick = [this](QPoint o) {
    if (JoystickMoved) {
      JoystickMoved(o);
    }
  };
  auto* up = MakeButton(this, "UpBtn", tr("Scroll up"), Qt::UpArrow);
  auto* left = MakeButton(this, "LeftBtn", tr("Scroll left"), Qt::LeftArrow);
  auto* right = MakeButton(this, "RightBtn", tr("Scroll right"), Qt::RightArrow);
  auto* down = MakeButton(this, "DownBtn", tr("Scroll down"), Qt::DownArrow);
  grid->addWidget(up, 0, 1, Qt::AlignCenter);
  grid->addWidget(left, 1, 0, Qt::AlignCenter);
  grid->addWidget(stick_, 1, 1, Qt::AlignCenter);
  grid->addWidget(right, 1, 2, Qt::AlignCenter);
  grid->addWidget(down, 2, 1, Qt::AlignCenter);
  // Tags passed to Scroll: 1 up, 2 left, 3 right, 4 down.
  const std::array<std::pair<QToolButton*, int>, 4> scrolls = {
      {{up, 1}, {left, 2}, {right, 3}, {down, 4}}};
  for (const auto& [button, tag] : scrolls) {
    // Scroll while held: at once, then every 100 ms.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(100);
    button->setAutoRepeatInterval(100);
    // With auto-repeat on, pressed is emitted again at each repeat, so Scroll is called repeatedly
    // while the button is held.
    connect(button, &QToolButton::pressed, this, [this, tag = tag] {
      if (Scroll) {
        Scroll(tag);
      }
    });
  }
  auto* zoomRow = new QHBoxLayout;
  zoomRow->setSpacing(2);
  outBtn_ = MakeButton(this, "OutBtn", tr("Zoom out"), Qt::NoArrow, QStringLiteral("-"));
  inBtn_ = MakeButton(this, "InBtn", tr("Zoom in"), Qt::NoArrow, QStringLiteral("+"));
  auto* one =
      MakeButton(this, "OneToOneBtn", tr("Normal view"), Qt::NoArrow, QStringLiteral("1:1"));
  // The zoom buttons repeat every 200 ms; the flag is true for "+" and false for "−".
  for (auto [button, in] : {std::pair{inBtn_, true}, std::pair{outBtn_, false}}) {
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(200);
    button->setAutoRepeatInterval(200);
    connect(button, &QToolButton::pressed, this, [this, in = in] {
      if (ZoomStep) {
        ZoomStep(in);
      }
    });
  }
  zoomEdit_ = new QLineEdit(this);
  zoomEdit_->setObjectName("ZoomEdit");
  zoomEdit_->setToolTip(tr("Scale"));
  zoomEdit_->setMaxLength(5);
  zoomEdit_->setFixedWidth(44);
  zoomEdit_->setText(lastZoomText_);
  connect(zoomEdit_, &QLineEdit::returnPressed, this, [this] {
    // When ApplyZoom rejects the typed text, the last value shown comes back; without ApplyZoom
    // the text stays as typed.
    if (ApplyZoom && !ApplyZoom(zoomEdit_->text())) {
      zoomEdit_->setText(lastZoomText_);
    }
  });
  connect(one, &QToolButton::clicked, this, [this] {
    // The box shows 100 before the zoom is applied, so it agrees even if ApplyZoom is unset.
    zoomEdit_->setText(QStringLiteral("100"));
    if (ApplyZoom) {
      ApplyZoom(QStringLiteral("100"));
    }
  });
  zoomRow->addWidget(outBtn_);
  zoomRow->addWidget(inBtn_);
  zoomRow->addWidget(one);
  zoomRow->addWidget(zoomEdit_);
  auto* percent = new QLabel(QStringLiteral("%"), this);
  percent->setObjectName("PercentLabel");
  zoomRow->addWidget(percent);
  grid->addLayout(zoomRow, 3, 0, 1, 3);
  adjustSize();
  KeepTranslated(this);
}

QToolButton* TNavControl::Button(const char* name) const {
  return findChild<QToolButton*>(QString::fromLatin1(name));
}

void TNavControl::ShowZoom(const QString& text, bool inEnabled, bool outEnabled) {
  lastZoomText_ = text;
  // Text the user is still typing is not overwritten, but lastZoomText_ is updated so that a
  // rejected entry falls back to the newest value.
  if (!zoomEdit_->hasFocus()) {
    zoomEdit_->setText(text);
  }
  inBtn_->setEnabled(inEnabled);
  outBtn_->setEnabled(outEnabled);
}

void TNavControl::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Only hides the program asks for are reported; spontaneous hides from the window system are
  // not.
  if (Hidden && !event->spontaneous()) {
    Hidden();
  }
}

// ---------------------------------------------------------------- ruler

TRulerForm::TRulerForm(ChartEditor& editor, QWidget* area) : QWidget(area), editor_(editor) {
  setObjectName("RulerForm");
  setMouseTracking(true);
  // The pop-up menu is kept so that the language files can name its item (it belongs to the
  // main window's block, as the ruler lies on the main window).
  menu_ = new QMenu(this);
  menu_->setObjectName("RulerMenu");
  menu_
      ->addAction(tr("&Hide"), this,
                  [this] {
                    hide();
                    if (SwitchedOff) {
                      SwitchedOff();
                    }
                  })
      ->setObjectName("RulerHide1");
  // The ruler starts hidden until ShowRuler is called.
  hide();
}

void TRulerForm::ShowRuler(bool reset) {
  QWidget* area = parentWidget();
  // The widget covers the whole drawing area, and the mask then limits it to the bars.
  setGeometry(area->rect());
  if (reset) {
    // A reset puts the origin at (50, 50); otherwise the old origin is kept but clamped into the
    // area, which may have shrunk.
    origin_ = {50, 50};
  } else {
    origin_.setX(std::clamp(origin_.x(), 0, std::max(0, width() - 1)));
    origin_.setY(std::clamp(origin_.y(), 0, std::max(0, height() - 1)));
  }
  UpdateRegion();
  show();
  raise();
  update();
}

void TRulerForm::UpdateRegion() {
  // The corner square, the vertical bar left of the origin and the horizontal bar above it.
  QRegion region(0, 0, Bar, Bar);
  region += QRegion(origin_.x() - Bar, 0, Bar, height());
  region += QRegion(0, origin_.y() - Bar, width(), Bar);
  // Outside the mask the widget neither paints nor takes mouse events, so the chart beneath stays
  // usable.
  setMask(region);
}

void TRulerForm::paintEvent(QPaintEvent*) {
  if (Dragging()) {
    return; // the bars are hidden while they are dragged; the axis lines show instead
  }
  QPainter p(this);
  const QColor face = palette().color(QPalette::Button);
  const QColor text = palette().color(QPalette::ButtonText);
  const QRect vBar(origin_.x() - Bar, 0, Bar, height());
  const QRect hBar(0, origin_.y() - Bar, width(), Bar);
  p.fillRect(vBar, face);
  p.fillRect(hBar, face);
  p.setPen(text);
  p.drawRect(vBar.adjusted(0, 0, -1, -1));
  p.drawRect(hBar.adjusted(0, 0, -1, -1));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(8);
  p.setFont(font);
  const ViewTransform& view = editor_.View();
  const RulerScale sx = RulerScaleFor(kChartScreenDpi, view.Zoom, Inches);
  const RulerScale sy = RulerScaleFor(kChartScreenDpi, view.Zoom, Inches);
  // Horizontal scale: ticks up from the axis line at the origin's y.
  const int axisY = origin_.y() - 1;
  for (const RulerTick& t : RulerTicks(origin_.x(), width(), sx)) {
    p.drawLine(t.Pos, axisY, t.Pos, axisY - t.Length);
    if (t.Labelled) {
      const QString label = QString::number(t.Label);
      // Each label is centred in a 60-pixel box over its tick, 15 pixels above the axis line.
      p.drawText(QRect(t.Pos - 30, axisY - 15, 60, 9), Qt::AlignHCenter | Qt::AlignTop, label);
    }
  }
  // Vertical scale: ticks left from the axis line at the origin's x, labels turned.
  const int axisX = origin_.x() - 1;
  for (const RulerTick& t : RulerTicks(origin_.y(), height(), sy)) {
    p.drawLine(axisX, t.Pos, axisX - t.Length, t.Pos);
    if (t.Labelled) {
      p.save();
      // Moving to the tick and turning −90 degrees makes the vertical labels read from bottom to
      // top.
      p.translate(axisX - 14, t.Pos);
      p.rotate(-90);
      p.drawText(QRect(-30, 0, 60, 9), Qt::AlignHCenter | Qt::AlignTop, QString::number(t.Label));
      p.restore();
    }
  }
  // Filled last, so the corner square covers the ends of both bars.
  p.fillRect(QRect(0, 0, Bar, Bar), palette().color(QPalette::Shadow));
}

void TRulerForm::ShowDragStatus() {
  if (Status) {
    const ViewTransform& view = editor_.View();
    // Shows the origin in chart coordinates.
    Status(QStringLiteral(" RX:%1  RY:%2")
               .arg(view.ScreenToChartX(origin_.x()))
               .arg(view.ScreenToChartY(origin_.y())));
  }
}

void TRulerForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || Dragging()) {
    return;
  }
  const QPoint p = event->position().toPoint();
  // A press in the corner grabs both axes. A press in the vertical bar, the Bar pixels left of the
  // origin, grabs only x; a press in the horizontal bar grabs only y.
  const bool corner = p.x() < Bar && p.y() < Bar;
  grabX_ = corner || (p.x() >= origin_.x() - Bar && p.x() < origin_.x());
  grabY_ = corner || (p.y() >= origin_.y() - Bar && p.y() < origin_.y());
  // Global positions are used so the drag measures real pointer movement.
  last_ = event->globalPosition().toPoint();
  ShowDragStatus();
  // A press on neither bar starts no drag, though the status line is still updated.
  if (Dragging()) {
    update(); // hides the bars
    if (AxisLines) {
      AxisLines(origin_);
    }
  }
}

void TRulerForm::mouseMoveEvent(QMouseEvent* event) {
  if (!Dragging()) {
    return;
  }
  const QPoint now = event->globalPosition().toPoint();
  const QPoint d = now - last_;
  last_ = now;
  if (grabX_) {
    // The origin follows the pointer's movement on each grabbed axis and may leave the area while
    // dragging.
    origin_.rx() += d.x();
  }
  if (grabY_) {
    origin_.ry() += d.y();
  }
  if (AxisLines) {
    AxisLines(origin_);
  }
  ShowDragStatus();
}

void TRulerForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Dragging()) {
    return;
  }
  grabX_ = grabY_ = false;
  if (AxisLines) {
    AxisLines(std::nullopt);
  }
  // Negative positions are pulled back to 0. Positions beyond the right or bottom edge are not
  // clamped; they remove the ruler instead.
  origin_.setX(std::max(0, origin_.x()));
  origin_.setY(std::max(0, origin_.y()));
  if (origin_.x() > width() || origin_.y() > height()) {
    // Dragged off the drawing area: the ruler goes away.
    hide();
    if (Status) {
      const ViewTransform& view = editor_.View();
      const QPoint at = mapFromGlobal(event->globalPosition().toPoint());
      // After the ruler is removed, the status shows the pointer's own position in chart
      // coordinates.
      Status(QStringLiteral(" X:%1  Y:%2")
                 .arg(view.ScreenToChartX(at.x()))
                 .arg(view.ScreenToChartY(at.y())));
    }
    if (SwitchedOff) {
      SwitchedOff();
    }
    return;
  }
  // The mask is rebuilt around the new origin before the bars are painted again.
  UpdateRegion();
  update();
}

void TRulerForm::contextMenuEvent(QContextMenuEvent* event) {
  menu_->exec(event->globalPos());
}

// ---------------------------------------------------------------- magnifier

TMagnifierForm::TMagnifierForm(ChartEditor& editor, ChartView& view, QWidget* parent)
    : QWidget(parent, kToolFlags | Qt::FramelessWindowHint), editor_(editor), view_(view) {
  setObjectName("MagnifierForm");
  bitmap_ = QImage(kMagnifierBitmap, kMagnifierBitmap, QImage::Format_RGB32);
  bitmap_.fill(Qt::white);
  // Resize also calls Refresh, which renders nothing until the window is visible.
  Resize(kMagnifierDefaultSize);
  menu_ = new QMenu(this);
  menu_->setObjectName("MagnifierMenu");
  menu_->addAction(tr("Zoom &in"), this, [this] { SetFactor(MagnifierZoomIn(factor_)); })
      ->setObjectName("MagZoomIn1");
  menu_->addAction(tr("Zoom &out"), this, [this] { SetFactor(MagnifierZoomOut(factor_)); })
      ->setObjectName("MagZoomOut1");
  menu_->addAction(tr("&Bigger"), this, &TMagnifierForm::Bigger)->setObjectName("MagBigger1");
  menu_->addAction(tr("&Smaller"), this, &TMagnifierForm::Smaller)->setObjectName("MagSmaller1");
  menu_->addSeparator();
  menu_->addAction(tr("&Hide"), this, &QWidget::hide)->setObjectName("MagHide1");
  KeepTranslated(this);
}

QAction* TMagnifierForm::MenuItem(const char* name) const {
  return menu_->findChild<QAction*>(QString::fromLatin1(name));
}

void TMagnifierForm::UpdateMenu() {
  // factor_ is chart units per pixel, so zooming in lowers it; each item is disabled at the bound
  // it would pass.
  MenuItem("MagZoomIn1")->setEnabled(factor_ > kMagnifierMinFactor);
  MenuItem("MagZoomOut1")->setEnabled(factor_ < kMagnifierMaxFactor);
  MenuItem("MagBigger1")->setEnabled(width() < kMagnifierMaxSize);
  MenuItem("MagSmaller1")->setEnabled(width() > kMagnifierMinSize);
}

void TMagnifierForm::SetFactor(double factor) {
  // Every factor change is clamped to the allowed range and redrawn.
  factor_ = std::clamp(factor, kMagnifierMinFactor, kMagnifierMaxFactor);
  Refresh();
}

void TMagnifierForm::Resize(int side) {
  resize(side, side);
  // The elliptical mask makes the square window round.
  setMask(QRegion(0, 0, side, side, QRegion::Ellipse));
  Refresh();
}

void TMagnifierForm::SetSide(int side) {
  Resize(std::clamp(side, kMagnifierMinSize, kMagnifierMaxSize));
}

void TMagnifierForm::Bigger() {
  Resize(MagnifierBigger(width()));
}

void TMagnifierForm::Smaller() {
  Resize(MagnifierSmaller(width()));
}

void TMagnifierForm::Render() {
  bitmap_.fill(Qt::white);
  const QWidget* area = view_.Canvas();
  // The window's place in drawing-area pixels. A window's own geometry follows move() at once,
  // while mapping through the window system waits for it to confirm the move, so that a drag
  // would show the place one step behind.
  const QPoint global = isWindow() ? geometry().topLeft() : mapToGlobal(QPoint(0, 0));
  const QRect window(area->mapFromGlobal(global), size());
  const ViewTransform& mainView = editor_.View();
  const ChartRect shown = MagnifierChartRect(mainView, window, factor_);
  // A view of our own: `factor_` chart units per pixel, the shown rectangle's corner at (0, 0).
  ViewTransform local = mainView;
  // The local view copies the main one, then replaces its zoom, origin, area and clip, so that the
  // bitmap shows only the shown rectangle.
  local.Zoom = static_cast<float>(factor_);
  local.WindowOrigin = {shown.Left, shown.Top};
  local.AreaWidth = width();
  local.AreaHeight = height();
  local.ClipRect = QRect(0, 0, width(), height());
  local.VisibleRight = shown.Right;
  local.VisibleBottom = shown.Bottom;
  QPainter p(&bitmap_);
  RenderContext rc = RenderContext::ForScreen(&p, local, editor_.Prefs().ThickLines);
  // The document's elements are drawn in the editor's drawing order; PaintExtra may then add
  // overlays in the same local view.
  RenderChart(p, editor_.Document().Elements(), editor_.DrawingIndex(), rc, shown);
  if (PaintExtra) {
    PaintExtra(p, local);
  }
  p.setRenderHint(QPainter::Antialiasing);
  // A dark red ring, 4 pixels wide, drawn just inside the round edge.
  p.setPen(QPen(QColor(128, 0, 0), 4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(1, 1, width() - 2, height() - 2).adjusted(1, 1, -1, -1));
}

void TMagnifierForm::Refresh() {
  // No redraw while OutputBusy reports true; a hidden window skips rendering as well.
  if (OutputBusy && OutputBusy()) {
    return;
  }
  if (isVisible()) {
    Render();
    update();
  }
}

void TMagnifierForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, bitmap_);
}

void TMagnifierForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    moved_ = false;
    last_ = event->globalPosition().toPoint();
  }
}

void TMagnifierForm::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    return;
  }
  const QPoint now = event->globalPosition().toPoint();
  // The window moves by the pointer's global movement, and Refresh renders the chart beneath the
  // new place.
  move(pos() + (now - last_));
  last_ = now;
  moved_ = true;
  Refresh();
}

void TMagnifierForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    if (moved_) {
      // A click without any movement needs no extra redraw.
      Refresh();
    }
  }
}

void TMagnifierForm::wheelEvent(QWheelEvent* event) {
  event->accept();
  const QPointF at = event->position();
  const QRectF round(0, 0, width(), height());
  const QPointF d = at - round.center();
  const double rx = round.width() / 2;
  const double ry = round.height() / 2;
  // An ellipse test, (dx/rx)² + (dy/ry)² ≤ 1. For example, with a 100-pixel window, the point (90,
  // 50) gives (40/50)² = 0.64, which is inside, so the wheel changes the factor.
  if (rx > 0 && ry > 0 && (d.x() * d.x()) / (rx * rx) + (d.y() * d.y()) / (ry * ry) <= 1.0) {
    SetFactor(MagnifierWheel(factor_, event->angleDelta().y()));
    return;
  }
  // Outside the round picture the wheel belongs to the chart beneath.
  QWidget* area = view_.Canvas();
  const QPointF global = event->globalPosition();
  // The event is rebuilt with its position mapped into the canvas, keeping its deltas, buttons and
  // modifiers, and then handed to the chart view.
  QWheelEvent passed(area->mapFromGlobal(global), global, event->pixelDelta(), event->angleDelta(),
                     event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                     event->source());
  view_.Wheel(passed);
}

void TMagnifierForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_B:
    Bigger();
    break;
  case Qt::Key_S:
    Smaller();
    break;
  case Qt::Key_I:
    SetFactor(MagnifierZoomIn(factor_));
    break;
  case Qt::Key_O:
    SetFactor(MagnifierZoomOut(factor_));
    break;
  default:
    QWidget::keyPressEvent(event);
  }
}

void TMagnifierForm::contextMenuEvent(QContextMenuEvent* event) {
  // Items are enabled or disabled for the current factor and size before the menu opens.
  UpdateMenu();
  menu_->exec(event->globalPos());
}

void TMagnifierForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (Hidden && !event->spontaneous()) {
    Hidden();
  }
}

// ---------------------------------------------------------------- palette

namespace {

// Cells are 18-pixel squares with 2-pixel gaps.
constexpr int kCell = 18;
constexpr int kGap = 2;

void PaintPanel(QLabel* panel, TColour colour) {
  const QColor c = ToQColor(colour);
  // The caption turns black or white so that it stays readable on the panel's colour.
  const QColor text = CaptionIsBlack(colour) ? Qt::black : Qt::white;
  panel->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px "
                                      "solid gray; }")
                           .arg(c.name(), text.name()));
}

} // namespace

TPalette::TPalette(QWidget* parent) : QWidget(parent, kToolFlags) {
  setObjectName("Palette");
  setWindowTitle(tr("Default colours"));
  auto* layout = new QVBoxLayout(this);
  // The top margin, 2 × (18 + 2) + 6 = 46 pixels, keeps the two panels below the two rows of cells
  // that paintEvent draws.
  layout->setContentsMargins(4, 2 * (kCell + kGap) + 6, 4, 4);
  layout->setSpacing(2);
  linePanel_ = new QLabel(tr("Line colour"), this);
  linePanel_->setObjectName("LineColorPanel");
  fillPanel_ = new QLabel(tr("Fill colour"), this);
  fillPanel_->setObjectName("FillColorPanel");
  for (QLabel* panel : {linePanel_, fillPanel_}) {
    panel->setAlignment(Qt::AlignCenter);
    panel->setFixedHeight(18);
    panel->installEventFilter(this);
    layout->addWidget(panel);
  }
  // Nine columns: 9 × 20 + 8 = 188 pixels.
  setFixedWidth(9 * (kCell + kGap) + 8);
  clickTimer_.setSingleShot(true);
  // A single click is applied only 150 ms after the release; see mouseReleaseEvent.
  clickTimer_.setInterval(150);
  connect(&clickTimer_, &QTimer::timeout, this, [this] {
    if (pendingCell_ >= 0) {
      ClickCell(pendingCell_, pendingButton_);
    }
    pendingCell_ = -1;
  });
  ShowColours(kWhite, kBlack);
  adjustSize();
  KeepTranslated(this);
}

QRect TPalette::CellRect(int cell) const {
  // Two rows of nine: the sixteen fixed colours, then the two custom cells.
  const int row = cell / 9;
  const int col = cell % 9;
  return {4 + col * (kCell + kGap), 4 + row * (kCell + kGap), kCell, kCell};
}

int TPalette::CellAt(QPoint p) const {
  // Points in the gaps or margins match no cell and give −1.
  for (int i = 0; i < CellCount; ++i) {
    if (CellRect(i).contains(p)) {
      return i;
    }
  }
  return -1;
}

std::optional<TColour> TPalette::CellColour(int cell) const {
  if (cell >= 0 && cell < kPaletteFixedCells) {
    return PaletteColour(cell);
  }
  // A custom cell that has not been set yields no colour, like an index out of range.
  if (cell >= kPaletteFixedCells && cell < CellCount) {
    return custom_[static_cast<size_t>(cell - kPaletteFixedCells)];
  }
  return std::nullopt;
}

void TPalette::ShowColours(std::optional<TColour> fill, std::optional<TColour> line) {
  fill_ = fill;
  line_ = line;
  // A panel is shown only while its colour is known.
  linePanel_->setVisible(line.has_value());
  fillPanel_->setVisible(fill.has_value());
  if (line) {
    PaintPanel(linePanel_, *line);
  }
  if (fill) {
    PaintPanel(fillPanel_, *fill);
  }
}

void TPalette::ClickCell(int cell, Qt::MouseButton button) {
  const std::optional<TColour> colour = CellColour(cell);
  if (!colour || !ColourChosen) {
    return; // an empty custom cell does nothing
  }
  // The flag passed with the colour is false for the left button and true for the right; other
  // buttons do nothing.
  if (button == Qt::LeftButton) {
    ColourChosen(*colour, false);
  } else if (button == Qt::RightButton) {
    ColourChosen(*colour, true);
  }
}

void TPalette::DoubleClickCell(int cell) {
  // Only the custom cells can be edited; an empty one opens the colour request starting from
  // white.
  if (cell < kPaletteFixedCells || cell >= CellCount || !AskColour) {
    return;
  }
  auto& slot = custom_[static_cast<size_t>(cell - kPaletteFixedCells)];
  if (const auto chosen = AskColour(slot.value_or(kWhite))) {
    slot = *chosen;
    update();
  }
}

void TPalette::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < CellCount; ++i) {
    const QRect r = CellRect(i);
    const std::optional<TColour> c = CellColour(i);
    p.fillRect(r, c ? ToQColor(*c) : palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

void TPalette::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void TPalette::mouseReleaseEvent(QMouseEvent* event) {
  const int cell = CellAt(event->position().toPoint());
  // std::exchange reads the double-click flag and clears it in one step.
  if (std::exchange(doubleClicked_, false) || cell < 0) {
    return; // the release that ends a double click is no click of its own
  }
  // The click waits 150 ms, so that a double click on a custom cell never applies it.
  pendingCell_ = cell;
  pendingButton_ = event->button();
  clickTimer_.start();
}

void TPalette::mouseDoubleClickEvent(QMouseEvent* event) {
  clickTimer_.stop();
  pendingCell_ = -1;
  doubleClicked_ = true;
  DoubleClickCell(CellAt(event->position().toPoint()));
}

void TPalette::PanelPressed(QLabel* panel, Qt::MouseButton button) {
  const std::optional<TColour> colour = panel == linePanel_ ? line_ : fill_;
  if (!colour) {
    return;
  }
  // Pressing a panel copies its colour into a custom cell: the first cell for the left button, the
  // second for the right.
  custom_[button == Qt::RightButton ? 1 : 0] = *colour;
  update();
}

bool TPalette::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == linePanel_ || watched == fillPanel_)) {
    PanelPressed(static_cast<QLabel*>(watched), static_cast<QMouseEvent*>(event)->button());
    // The press is consumed, so the label does not handle it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TPalette::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (Hidden && !event->spontaneous()) {
    Hidden();
  }
}

} // namespace sylvoran
