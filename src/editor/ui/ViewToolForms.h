#pragma once

#include "chart/Colour.h"
#include "editor/ViewTools.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace sylvoran {

class ChartEditor;
class ChartView;
class ViewTransform;

// The round joystick of the chart view control.
class Joystick : public QWidget {
  Q_OBJECT
public:
  explicit Joystick(QWidget* parent = nullptr);
  static constexpr int Size = 91;
  static constexpr int Radius = Size / 2 - 1; // 44
  bool Active() const { return active_; }
  QPoint Offset() const { return offset_; }
  // Every 100 ms while held: the offset from the centre.
  std::function<void(QPoint offset)> Tick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QPoint Centre() const { return {Size / 2, Size / 2}; }
  bool active_ = false;
  QPoint offset_;
  QTimer timer_;
};

// "Chart View": joystick, scroll buttons, zoom buttons and the zoom box.
class TNavControl : public QWidget {
  Q_OBJECT
public:
  explicit TNavControl(QWidget* parent = nullptr);

  // What the control asks of the window.
  std::function<void(int direction)> Scroll; // 1 up, 2 left, 3 right, 4 down
  std::function<void(QPoint offset)> JoystickMoved;
  std::function<void(bool in)> ZoomStep;
  std::function<bool(const QString& text)> ApplyZoom; // false: refused
  std::function<void()> Hidden;

  // Shows the zoom the view has now and enables the zoom buttons.
  void ShowZoom(const QString& text, bool inEnabled, bool outEnabled);

  Joystick* Stick() const { return stick_; }
  QLineEdit* ZoomEdit() const { return zoomEdit_; }
  QToolButton* Button(const char* name) const;

protected:
  void hideEvent(QHideEvent* event) override;

private:
  Joystick* stick_ = nullptr;
  QLineEdit* zoomEdit_ = nullptr;
  QToolButton* inBtn_ = nullptr;
  QToolButton* outBtn_ = nullptr;
  QString lastZoomText_ = QStringLiteral("100");
};

// The ruler: two scales over the drawing area meeting at a movable origin.
class TRulerForm : public QWidget {
  Q_OBJECT
public:
  TRulerForm(ChartEditor& editor, QWidget* area);
  static constexpr int Bar = 16;

  // Shows the ruler over the whole drawing area, with its origin at (50, 50) when `reset`.
  void ShowRuler(bool reset);
  QPoint Origin() const { return origin_; }
  bool Dragging() const { return grabX_ || grabY_; }
  bool Inches = true;

  // The status bar text while dragging, and the ruler switched off by dragging it away.
  std::function<void(const QString& text)> Status;
  std::function<void()> SwitchedOff;
  // While the ruler is dragged its bars are hidden and the drawing area shows the two axis
  // lines through this origin (drawing-area pixels); none when the drag ends.
  std::function<void(std::optional<QPoint> origin)> AxisLines;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void UpdateRegion();
  void ShowDragStatus();

  QMenu* menu_ = nullptr; // the pop-up menu: "&Hide"
  ChartEditor& editor_;
  QPoint origin_{50, 50};
  bool grabX_ = false;
  bool grabY_ = false;
  QPoint last_;
};

// The magnifier: a round window showing the chart under it enlarged.
class TMagnifierForm : public QWidget {
  Q_OBJECT
public:
  TMagnifierForm(ChartEditor& editor, ChartView& view, QWidget* parent);

  double Factor() const { return factor_; }
  void SetFactor(double factor);
  int SideLength() const { return width(); }
  void Bigger();
  void Smaller();
  // A remembered size, kept within 30 and 290 pixels.
  void SetSide(int side);
  // The rendered picture (for tests and the screenshot of the window).
  const QImage& Picture() const { return bitmap_; }
  // Renders the chart under the window and repaints.
  void Refresh();
  // An item of the pop-up menu by name ("MagZoomIn1", ...); UpdateMenu enables the items as
  // the menu is about to show.
  QAction* MenuItem(const char* name) const;
  void UpdateMenu();
  std::function<void()> Hidden;
  // Suppresses painting while another output runs (printing, export).
  std::function<bool()> OutputBusy;
  // Draws over the magnified picture with the magnifier's own transform (the page breaks).
  std::function<void(QPainter&, const ViewTransform&)> PaintExtra;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void Resize(int side);
  void Render();

  QMenu* menu_ = nullptr;
  ChartEditor& editor_;
  ChartView& view_;
  double factor_ = 0.5;
  QImage bitmap_;
  bool dragging_ = false;
  bool moved_ = false;
  QPoint last_;
};

// The colour palette: sixteen fixed and two custom colours, and the current colours.
class TPalette : public QWidget {
  Q_OBJECT
public:
  explicit TPalette(QWidget* parent = nullptr);

  // A cell was clicked: its colour for the lines (left button) or the fill (right button).
  std::function<void(TColour colour, bool fill)> ColourChosen;
  // Asks for a custom colour (a colour dialog); none when cancelled.
  std::function<std::optional<TColour>(TColour start)> AskColour;
  std::function<void()> Hidden;

  // The current colours; none hides its panel.
  void ShowColours(std::optional<TColour> fill, std::optional<TColour> line);
  std::optional<TColour> CustomColour(int index) const { return custom_.at(index); }
  QLabel* LinePanel() const { return linePanel_; }
  QLabel* FillPanel() const { return fillPanel_; }
  // For tests: a click on a cell as the release of the button processes it.
  void ClickCell(int cell, Qt::MouseButton button);
  void DoubleClickCell(int cell);
  // The cell under a point of the window, or -1.
  int CellAt(QPoint p) const;
  QRect CellRect(int cell) const;
  static constexpr int CellCount = 18;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  std::optional<TColour> CellColour(int cell) const;
  void PanelPressed(QLabel* panel, Qt::MouseButton button);
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::array<std::optional<TColour>, 2> custom_{};
  QLabel* linePanel_ = nullptr;
  QLabel* fillPanel_ = nullptr;
  std::optional<TColour> line_;
  std::optional<TColour> fill_;
  QTimer clickTimer_;
  int pendingCell_ = -1;
  Qt::MouseButton pendingButton_ = Qt::NoButton;
  bool doubleClicked_ = false;
};

} // namespace sylvoran
