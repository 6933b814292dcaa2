/*
 * Pure arithmetic for the view tools, with no window or state: ruler ticks and distances, the
 * fixed palette cells, joystick offsets and steps, magnifier factors and sizes, scroll ranges, the
 * "Whole chart" zoom and "Scale to fit" factors. Each function depends only on its arguments.
 * Zoom-like inputs pass through SaneZoom first, so a zero, negative or non-finite zoom never
 * reaches a division.
 */
#include "editor/ViewTools.h"

#include "chart/ChartElement.h"
#include "chart/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace sylvoran {

namespace {

double SaneZoom(double zoom) {
  return std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
}

} // namespace

// ---------------------------------------------------------------- ruler

RulerScale RulerScaleFor(int dpi, double zoom, bool inches) {
  // Pixels per base tick: dpi over zoom gives pixels per inch, then tenths of an inch or
  // millimetres. Example: dpi 96, zoom 1, millimetres gives about 3.78, enough with multiplier 1;
  // at zoom 4 it is 0.945, so the multiplier becomes 10 and the spacing 9.45.
  const double base = std::max(1, dpi) / SaneZoom(zoom) / (inches ? 10.0 : 25.4);
  const double least = inches ? 1.6 : 2.0;
  RulerScale scale;
  scale.Spacing = base;
  // At 0.001 % a millimetre is a few hundred-thousandths of a pixel: at most a dozen steps.
  for (int i = 0; i < 18 && scale.Spacing < least; ++i) {
    scale.Multiplier *= 10;
    scale.Spacing = base * static_cast<double>(scale.Multiplier);
  }
  // In inches tick i counts tenths, so tenth ticks read 1, 2, ... inches; millimetre labels count
  // millimetres directly.
  scale.LabelStep =
      inches ? static_cast<double>(scale.Multiplier) / 10.0 : static_cast<double>(scale.Multiplier);
  return scale;
}

std::vector<RulerTick> RulerTicks(int origin, int extent, const RulerScale& scale) {
  std::vector<RulerTick> ticks;
  // The negated comparison also rejects a NaN spacing; spacings under one pixel and empty axes
  // give no ticks.
  if (!(scale.Spacing >= 1.0) || !std::isfinite(scale.Spacing) || extent <= 0) {
    return ticks;
  }
  // Tick indices run negative to the left of the origin. Example: origin 100, spacing 10, extent
  // 500 gives indices -10 to 40.
  const auto first = static_cast<int64_t>(std::floor((0.0 - origin) / scale.Spacing));
  const auto last = static_cast<int64_t>(std::ceil((double(extent) - origin) / scale.Spacing));
  ticks.reserve(static_cast<size_t>(std::max<int64_t>(0, last - first + 1)));
  for (int64_t i = first; i <= last; ++i) {
    const int64_t pos = RoundHalfAway(origin + static_cast<double>(i) * scale.Spacing);
    // Rounding at the ends can fall just outside the axis.
    if (pos < 0 || pos > extent) {
      continue;
    }
    RulerTick t;
    t.Pos = static_cast<int>(pos);
    // C++ remainder is zero for negative multiples too, so long ticks and labels repeat
    // symmetrically on both sides of the origin.
    t.Length = i % 5 == 0 ? 6 : 3;
    if (i % 10 == 0) {
      t.Labelled = true;
      t.Label = RoundHalfAway(static_cast<double>(i) * scale.LabelStep);
    }
    ticks.push_back(t);
  }
  return ticks;
}

int64_t RulerDistanceTenths(int pixel, int origin, double zoom, int dpi) {
  // Pixels times zoom give chart units, over dpi inches, times 254 tenths of a millimetre.
  // Example: 96 pixels, zoom 1, dpi 96 gives 254.
  return RoundHalfAway(static_cast<double>(pixel - origin) * SaneZoom(zoom) / std::max(1, dpi) *
                       254.0);
}

// ---------------------------------------------------------------- palette

namespace {

constexpr std::array<TColour, kPaletteFixedCells> kPalette = {
    MakeColour(255, 255, 255), MakeColour(0, 0, 0),     MakeColour(192, 192, 192),
    MakeColour(128, 128, 128), MakeColour(255, 0, 0),   MakeColour(128, 0, 0),
    MakeColour(255, 255, 0),   MakeColour(128, 128, 0), MakeColour(0, 255, 0),
    MakeColour(0, 128, 0),     MakeColour(0, 255, 255), MakeColour(0, 128, 128),
    MakeColour(0, 0, 255),     MakeColour(0, 0, 128),   MakeColour(255, 0, 255),
    MakeColour(128, 0, 128),
};

} // namespace

TColour PaletteColour(int cell) {
  // at() throws std::out_of_range for a cell outside 0 to 15.
  return kPalette.at(static_cast<size_t>(cell));
}

std::optional<int> PaletteCellOf(TColour colour) {
  // The sixteen colours are distinct, so a match is unique.
  const auto it = std::find(kPalette.begin(), kPalette.end(), colour);
  if (it == kPalette.end()) {
    return std::nullopt;
  }
  return static_cast<int>(it - kPalette.begin());
}

bool CaptionIsBlack(TColour colour) {
  // Red is the low byte, then green, then blue. Example: yellow gives 255 + 332 + 0 = 587, black;
  // navy gives 128, white.
  const int r = static_cast<int>(colour & 0xFF);
  const int g = static_cast<int>((colour >> 8) & 0xFF);
  const int b = static_cast<int>((colour >> 16) & 0xFF);
  return r + RoundHalfAway(1.3 * g) + b > 299;
}

// ---------------------------------------------------------------- joystick

bool JoystickHit(QPoint pointer, QPoint centre, int radius) {
  const double dx = pointer.x() - centre.x();
  const double dy = pointer.y() - centre.y();
  // A point exactly on the circle counts as a hit.
  return std::hypot(dx, dy) <= radius;
}

QPoint JoystickOffset(QPoint pointer, QPoint centre, int radius) {
  int dx = pointer.x() - centre.x();
  int dy = pointer.y() - centre.y();
  const double distance = std::hypot(double(dx), double(dy));
  if (distance > radius && distance > 0) {
    // Example: radius 20 and offset (30, 40) give distance 50, scale 0.4, so (12, 16).
    const double scale = radius / distance;
    dx = static_cast<int>(RoundHalfAway(dx * scale));
    dy = static_cast<int>(RoundHalfAway(dy * scale));
  }
  // Keeps the rounded values within the radius on each axis.
  dx = std::clamp(dx, -radius, radius);
  dy = std::clamp(dy, -radius, radius);
  return {dx, dy};
}

QPoint JoystickStep(QPoint offset, double zoom) {
  const double z = SaneZoom(zoom);
  // Example: offset (5, -3) at zoom 2 moves the origin by (20, -12).
  return {static_cast<int>(RoundHalfAway(z * 2.0 * offset.x())),
          static_cast<int>(RoundHalfAway(z * 2.0 * offset.y()))};
}

// ---------------------------------------------------------------- magnifier

double MagnifierZoomIn(double factor) {
  // Factor f is shown as the zoom percentage 100 / f; the zoom step is converted back to a factor
  // and kept within 0.25 and 1.
  const auto step = ZoomInStep(100.0 / SaneZoom(factor));
  if (!step) {
    return factor;
  }
  return std::clamp(100.0 / *step, kMagnifierMinFactor, kMagnifierMaxFactor);
}

double MagnifierZoomOut(double factor) {
  const auto step = ZoomOutStep(100.0 / SaneZoom(factor));
  if (!step) {
    return factor;
  }
  return std::clamp(100.0 / *step, kMagnifierMinFactor, kMagnifierMaxFactor);
}

double MagnifierWheel(double factor, int delta) {
  // A positive delta lowers the factor and so magnifies more; a delta of 120 changes it by 0.06.
  return std::clamp(factor - delta / 2000.0, kMagnifierMinFactor, kMagnifierMaxFactor);
}

int MagnifierBigger(int size) {
  // A size already at or above the maximum stays as it is.
  return size < kMagnifierMaxSize ? std::min(size + 10, kMagnifierMaxSize) : size;
}

int MagnifierSmaller(int size) {
  return size > kMagnifierMinSize ? std::max(size - 10, kMagnifierMinSize) : size;
}

ChartRect MagnifierChartRect(const ViewTransform& view, const QRect& window, double factor) {
  const double zoom = SaneZoom(view.Zoom);
  const double f = std::clamp(factor, kMagnifierMinFactor, kMagnifierMaxFactor);
  const double cx = window.left() + window.width() / 2.0;
  const double cy = window.top() + window.height() / 2.0;
  const double l = window.left();
  const double t = window.top();
  const double r = window.left() + window.width();
  const double b = window.top() + window.height();
  // Each edge's distance from the window centre is divided by the zoom and scaled by the factor
  // before conversion. Example: 260 pixels wide, zoom 1, factor 0.5 keeps 65 pixels on each side
  // of the centre.
  return {view.ScreenToChartX(RoundHalfAway(cx - (cx - l) / zoom * f)),
          view.ScreenToChartY(RoundHalfAway(cy - (cy - t) / zoom * f)),
          view.ScreenToChartX(RoundHalfAway((r - cx) / zoom * f + cx)),
          view.ScreenToChartY(RoundHalfAway((b - cy) / zoom * f + cy))};
}

// ---------------------------------------------------------------- extent and scrolling

ScrollRange ScrollRangeFor(std::optional<std::pair<int32_t, int32_t>> extent, int32_t origin,
                           int64_t visibleSpan, int64_t margin, int64_t lowest, int64_t highest) {
  ScrollRange range;
  range.Page = std::max<int64_t>(1, visibleSpan);
  int64_t low = origin;
  int64_t high = origin;
  if (extent) {
    // Example: extent 0 to 1000, margin 100, page 400 lets the origin run from -100 (or the
    // origin, if lower) to 700 (or the origin, if higher).
    low = std::min<int64_t>(low, int64_t{extent->first} - margin);
    high = std::max<int64_t>(high, int64_t{extent->second} + margin - range.Page);
  }
  // std::clamp needs its lower bound not above its upper bound.
  highest = std::max(lowest, highest);
  range.Min = std::clamp<int64_t>(low, lowest, highest);
  // Max never falls below Min, even when the extent is narrower than the page.
  range.Max = std::clamp<int64_t>(std::max(high, range.Min), range.Min, highest);
  return range;
}

double WholeChartPercent(const ChartRect& extent, int areaWidth, int areaHeight, int marginPixels) {
  // At least 1, so a flat extent never divides by zero; int64_t keeps the subtraction from
  // overflowing.
  const double w = std::max<int64_t>(1, int64_t{extent.Right} - extent.Left);
  const double h = std::max<int64_t>(1, int64_t{extent.Bottom} - extent.Top);
  const double aw = std::max(1, areaWidth - 2 * marginPixels);
  const double ah = std::max(1, areaHeight - 2 * marginPixels);
  const double percent = std::min(aw / w, ah / h) * 100.0;
  // Three decimals, rounded down so that the chart still fits.
  const double shown = std::floor(percent * 1000.0) / 1000.0;
  return std::clamp(shown, ViewTransform::MinPercent, ViewTransform::MaxPercent);
}

ChartPoint OriginCentredOn(ChartPoint centre, const ViewTransform& view) {
  const int64_t spanX = int64_t{view.VisibleRight} - view.WindowOrigin.X;
  const int64_t spanY = int64_t{view.VisibleBottom} - view.WindowOrigin.Y;
  // Half the visible span on each side of the centre.
  return {ClampToInt32(centre.X - spanX / 2), ClampToInt32(centre.Y - spanY / 2)};
}

// ---------------------------------------------------------------- scale to fit

std::optional<ScaleFactors> ScaleToFitFactors(const ScaleRequest& request) {
  if (request.Mode == ScaleMode::Percent) {
    // The negated test also rejects NaN.
    if (!(request.Percent > 0) || !std::isfinite(request.Percent)) {
      return std::nullopt;
    }
    return ScaleFactors{request.Percent / 100.0, request.Percent / 100.0};
  }
  const int64_t width = int64_t{request.Extent.Right} - request.Extent.Left;
  const int64_t height = int64_t{request.Extent.Bottom} - request.Extent.Top;
  // One flat axis is allowed and is handled below; both flat, or any page count or size not
  // positive, give none.
  if ((width <= 0 && height <= 0) || request.PageWidth <= 0 || request.PageHeight <= 0 ||
      request.PagesWide <= 0 || request.PagesTall <= 0) {
    return std::nullopt;
  }
  std::optional<double> fx;
  std::optional<double> fy;
  if (width > 0) {
    fx = static_cast<double>(request.PagesWide * request.PageWidth) / static_cast<double>(width);
  }
  if (height > 0) {
    fy = static_cast<double>(request.PagesTall * request.PageHeight) / static_cast<double>(height);
  }
  ScaleFactors f;
  if (request.KeepAspect) {
    // The smaller factor keeps both axes on the pages. Example: 2 by 1 pages of 1000 units and an
    // extent of 4000 by 500 give 0.5 and 2, so 0.5.
    const double both = fx && fy ? std::min(*fx, *fy) : (fx ? *fx : *fy);
    f.X = f.Y = both;
  } else {
    f.X = fx.value_or(1.0);
    f.Y = fy.value_or(1.0);
  }
  return f;
}

} // namespace sylvoran
