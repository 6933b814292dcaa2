#pragma once

#include "chart/Geometry.h"
#include "chart/ViewTransform.h"

#include <QRect>
#include <cstdint>

class QPainter;

namespace sylvoran {

class TChartElement;
struct EditContext;
struct Selection;

// The figure an outline shows, in chart coordinates, fixed when it was last drawn.
struct OutlineFigure {
  enum class Shape : uint8_t { None, Polygon, Rect, RoundRect, Ellipse, Segment, Arc };
  Shape Kind = Shape::None;
  uint8_t Style = 2; // line style code of the pen (dash-dot-dot for highlights)
  ChartPoint Origin; // (Left, Top)
  int32_t Width = 0; // chart units
  int32_t Height = 0;
  ChartPoint Corners[4]; // polygon corners relative to Origin, in drawing order
  ChartPoint From, To;   // segment ends; an arc runs from From to To counter-clockwise
  ChartRect Box;         // the circle box of an arc
  friend bool operator==(const OutlineFigure&, const OutlineFigure&) = default;
};

// The editing outline of a selected element: the geometry the editor changes while the mouse
// is dragged, and the geometry last drawn. Outlines are drawn as an overlay over the chart in
// the view's paint (PaintOutlineOverlay), so redrawing never leaves a trace behind.
class TOutline {
public:
  // Last drawn; ShownLeft == MinCoord means nothing was ever drawn.
  int32_t ShownLeft = ViewTransform::MinCoord;
  int32_t ShownTop = ViewTransform::MinCoord;
  int32_t ShownWidth = 0;
  int32_t ShownHeight = 0;
  int16_t ShownRotation = -1;
  ChartPoint ShownCorners[4];
  ChartRect ShownBox;
  uint8_t ShownStraight = 0;
  bool ShownDrawn = false; // the overlay shows ShownFigure
  OutlineFigure ShownFigure;

  TChartElement* Element = nullptr;
  // Current geometry. A straight line keeps its start in (Left, Top) and its end in
  // (Left + Width, Top + Height); a curved line the other way round.
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int16_t Rotation = 0;
  ChartPoint TopCorner, RightCorner, LeftCorner, BottomCorner;
  ChartRect Box;
  uint8_t Straight = 0;
  uint8_t Attached = 0; // 1 = outline of a line that is only attached to a selected element
  int32_t LineStartX = 0;
  int32_t LineStartY = 0;
  int32_t LineEndX = 0;
  int32_t LineEndY = 0;

  // Takes the figure off the overlay (EraseOld), records the current geometry as shown, and
  // puts the current figure on the overlay (DrawNew). The pen is dash-dot-dot for a highlight
  // or an attached line, else the selection's OutlineStyle. The changed window area is
  // handed to the host for repainting.
  void Redraw(const EditContext& ctx, bool eraseOld, bool drawNew, bool highlight);
  // Marks a join target: a group highlights the outlines of its members.
  void Highlight(const EditContext& ctx, bool eraseOld, bool drawNew);

  // The figure of the current geometry.
  OutlineFigure CurrentFigure(bool highlight, uint8_t outlineStyle) const;
};

// The window rectangle a figure covers, widened by a pixel.
QRect FigureWindowRect(const OutlineFigure& figure, const ViewTransform& view);

// Paints one figure in window pixels: width-0 pen of the figure's style, no fill. With
// `invert` the pixels under the pen are inverted (difference with white), so the outline shows
// on any background; otherwise it is drawn in black.
void PaintOutlineFigure(QPainter& painter, const OutlineFigure& figure, const ViewTransform& view,
                        bool invert = true);

// Paints every drawn outline of the selection over the chart; called by the view's paint after
// the back buffer has been copied to the window.
void PaintOutlineOverlay(QPainter& painter, const Selection& selection, const ViewTransform& view,
                         bool invert = true);

// The result of a rubber-band test for one element.
struct TOutlineTag {
  TChartElement* Element = nullptr;
  uint8_t SelectIt = 0;
};

} // namespace sylvoran
