#pragma once

#include "chart/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace sylvoran {

class ViewTransform;

// Where and at what scale elements draw: the screen's back buffer, a printer page, a PDF page,
// a metafile or an export bitmap. Passed to every Draw; there is no global output target.
struct RenderContext {
  QPainter* OutputCanvas = nullptr;
  ChartPoint OutputOrigin; // the chart point that maps to OutputOffset
  QPoint OutputOffset;     // device pixel of that point
  double OutputScaleX = 1; // chart units per device pixel
  double OutputScaleY = 1;
  QRect ClipRect;                // device rectangle to draw in
  bool ThickLines = true;        // draw line patterns ourselves
  bool PrintMode = false;        // printing or writing a PDF
  bool OnScreen = true;          // selection marks are drawn only on the screen
  bool ShowPictures = true;      // pictures, or their placeholders
  bool FullSizePictures = false; // pictures from their full-sized files: printing, and PDF
                                 // export with "Full sized images"
  QString ImageFolder;           // the chart's full-sized image folder; may be empty
  int SelectedCount = 0;         // corner marks show only when more than one element is selected
  int HandleSize = 7;

  int32_t DeviceX(int64_t x) const {
    return ClampToInt32(RoundHalfAway(static_cast<double>(x - OutputOrigin.X) / OutputScaleX) +
                        OutputOffset.x());
  }
  int32_t DeviceY(int64_t y) const {
    return ClampToInt32(RoundHalfAway(static_cast<double>(y - OutputOrigin.Y) / OutputScaleY) +
                        OutputOffset.y());
  }
  // Lengths such as pen widths are divided by the x scale.
  double DeviceLength(double chartLength) const { return chartLength / OutputScaleX; }

  // The screen context: the back buffer seen through the view.
  static RenderContext ForScreen(QPainter* canvas, const ViewTransform& view, bool thickLines);
  // A picture of elements (bitmap, SVG, metafile): one chart unit to a pixel, the chart point
  // `origin` at device pixel `offset`, drawn inside `clip`; neither screen nor printer.
  static RenderContext ForPicture(QPainter* canvas, ChartPoint origin, QPoint offset,
                                  const QRect& clip);
};

} // namespace sylvoran
