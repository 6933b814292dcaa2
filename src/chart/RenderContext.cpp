/*
 * Builds the two kinds of RenderContext: the screen, mapped through the current view's origin and
 * zoom, and a picture drawn at one chart unit per device pixel.
 */
#include "chart/RenderContext.h"

#include "chart/ViewTransform.h"

namespace sylvoran {

RenderContext RenderContext::ForScreen(QPainter* canvas, const ViewTransform& view,
                                       bool thickLines) {
  RenderContext rc;
  rc.OutputCanvas = canvas;
  rc.OutputOrigin = view.WindowOrigin;
  // The window origin is the chart point at the drawing area's top-left pixel, so no offset is
  // needed.
  rc.OutputOffset = QPoint(0, 0);
  rc.OutputScaleX = view.Zoom;
  rc.OutputScaleY = view.Zoom;
  rc.ClipRect = QRect(0, 0, view.AreaWidth, view.AreaHeight);
  rc.ThickLines = thickLines;
  rc.OnScreen = true;
  return rc;
}

RenderContext RenderContext::ForPicture(QPainter* canvas, ChartPoint origin, QPoint offset,
                                        const QRect& clip) {
  RenderContext rc;
  rc.OutputCanvas = canvas;
  rc.OutputOrigin = origin;
  rc.OutputOffset = offset;
  rc.OutputScaleX = 1;
  rc.OutputScaleY = 1;
  rc.ClipRect = clip;
  rc.OnScreen = false;
  rc.PrintMode = false;
  return rc;
}

} // namespace sylvoran
