#include "chart/RenderContext.h"

#include "chart/ViewTransform.h"

namespace sylvoran {

RenderContext RenderContext::ForScreen(QPainter* canvas, const ViewTransform& view,
                                       bool thickLines) {
  RenderContext rc;
  rc.OutputCanvas = canvas;
  rc.OutputOrigin = view.WindowOrigin;
  rc.OutputOffset = QPoint(0, 0);
  rc.OutputScaleX = view.Zoom;
  rc.OutputScaleY = view.Zoom;
  rc.ClipRect = QRect(0, 0, view.AreaWidth, view.AreaHeight);
  rc.ThickLines = thickLines;
  rc.OnScreen = true;
  return rc;
}

} // namespace sylvoran
