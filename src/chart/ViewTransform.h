#pragma once

#include "chart/Geometry.h"

#include <QLocale>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

namespace sylvoran {

// The mapping between chart units and drawing-area pixels: zoom and window origin.
class ViewTransform {
public:
  static constexpr int32_t MaxCoord = 2147470000; // the largest coordinate the view may reach
  static constexpr int32_t MinCoord = -2147483647;
  static constexpr double MinPercent = 0.001;
  static constexpr double MaxPercent = 400.0;

  float Zoom = 1.0f;       // chart units per window pixel; 100 / zoom percentage
  ChartPoint WindowOrigin; // chart point at the top-left pixel; at most a visible span below 0
  int AreaWidth = 0;       // drawing area in pixels
  int AreaHeight = 0;
  int32_t VisibleRight = 0; // chart coordinates at the right and bottom edges
  int32_t VisibleBottom = 0;
  QRect ClipRect; // (0, 0, width, height) of the drawing area, for line clipping

  // round((c - origin) / Zoom), computed wide and clamped to 32 bits.
  int32_t ChartToScreenX(int64_t c) const { return ToScreen(c, WindowOrigin.X); }
  int32_t ChartToScreenY(int64_t c) const { return ToScreen(c, WindowOrigin.Y); }
  // round(p * Zoom) + origin.
  int32_t ScreenToChartX(int64_t p) const { return ToChart(p, WindowOrigin.X); }
  int32_t ScreenToChartY(int64_t p) const { return ToChart(p, WindowOrigin.Y); }

  double Percent() const { return 100.0 / static_cast<double>(Zoom); }

  // Clamps the origin, recomputes the visible edges and the clip rectangle. The origin may lie
  // up to one visible span before 0, so that a chart near the top-left corner can still come
  // to the middle of the window.
  void UpdateViewExtent();

  // Moves one origin coordinate by `delta` within -extent * Zoom .. MaxCoord - extent * Zoom;
  // true if it moved.
  bool ChangeWindowOrigin(int64_t delta, int32_t& coordinate, int extentPixels) const;

  // The smallest and largest origin coordinate for an area `extentPixels` wide (or high).
  int64_t MinOrigin(int extentPixels) const;
  int64_t MaxOrigin(int extentPixels) const;

  // The chart point at the middle of the visible area.
  ChartPoint VisibleCentre() const;

  // Sets the zoom to `percent` (already checked to be in range) keeping `centre` in the middle.
  void SetZoomPercent(double percent, ChartPoint centre);

  // Sets the zoom to `percent` keeping the chart point `point` (which may lie between units)
  // under the drawing-area pixel `pixel`.
  void ZoomAbout(double percent, double pointX, double pointY, double pixelX, double pixelY);

  // Resizes the drawing area and clamps the origin.
  void SetAreaSize(int width, int height);

private:
  int32_t ToScreen(int64_t c, int32_t origin) const;
  int32_t ToChart(int64_t p, int32_t origin) const;
};

// The zoom steps of "Zoom in" and "Zoom out" from the current exact percentage; none when
// the table has no further step.
std::optional<double> ZoomInStep(double percent);
std::optional<double> ZoomOutStep(double percent);

bool ZoomInEnabled(float zoom);  // Zoom > 0.25
bool ZoomOutEnabled(float zoom); // Zoom < 99999

// The percentage part of the status panel: whole numbers from 1 % up, else three decimals.
QString ZoomPercentText(double percent, const QLocale& locale);
// The zoom box text for a percentage computed by a step or the wheel: three decimals.
QString ZoomBoxText(double percent, const QLocale& locale);
// The percentage as the zoom boxes show it: whole numbers from 10 % up, at most one decimal
// from 1 % and at most three below (no trailing zeros, no group separator).
QString ZoomDisplayText(double percent, const QLocale& locale);
// Reads a zoom box text; none when it is not a number or lies outside 0.001 to 400.
std::optional<double> ParseZoomText(const QString& text, const QLocale& locale);
// The zoom factor after turning the wheel by `delta` (120 per notch, positive away from the
// user, which zooms in): each notch multiplies it by 0.94 (or divides by it); never below 0.25
// (400 %) nor above 100000 (0.001 %).
inline constexpr double kWheelNotchFactor = 0.94;
double WheelZoomFactor(float zoom, int delta);

} // namespace sylvoran
