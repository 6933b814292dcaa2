/*
 * Maps between chart units and drawing-area pixels and keeps the window origin inside its
 * scrolling range; it also gives the zoom steps, the wheel factor and the zoom texts. Zoom is
 * chart units per pixel, which is 100 divided by the percentage. Each change of zoom, origin or
 * area size ends in UpdateViewExtent, and VisibleRight, VisibleBottom and ClipRect are current
 * only after it.
 */
#include "chart/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace sylvoran {

int32_t ViewTransform::ToScreen(int64_t c, int32_t origin) const {
  // The difference is taken in 64 bits before dividing, so a far coordinate minus a negative
  // origin does not overflow.
  return Round32(static_cast<double>(c - origin) / static_cast<double>(Zoom));
}

int32_t ViewTransform::ToChart(int64_t p, int32_t origin) const {
  // Example: pixel 10 at 50 % (Zoom 2) with origin 100 gives 10 * 2 + 100 = 120.
  return ClampToInt32(RoundHalfAway(static_cast<double>(p) * static_cast<double>(Zoom)) + origin);
}

namespace {

int64_t Span(int extentPixels, float zoom) {
  // The chart length an extent covers, never negative and capped at MaxCoord; e.g. 800 pixels at
  // Zoom 2 span 1600 units.
  return std::min<int64_t>(ViewTransform::MaxCoord,
                           RoundHalfAway(std::max(0, extentPixels) * static_cast<double>(zoom)));
}

} // namespace

int64_t ViewTransform::MinOrigin(int extentPixels) const {
  return -Span(extentPixels, Zoom);
}

int64_t ViewTransform::MaxOrigin(int extentPixels) const {
  // Floored at 0, so an area spanning the whole coordinate range still allows origin 0.
  return std::max<int64_t>(0, MaxCoord - Span(extentPixels, Zoom));
}

void ViewTransform::UpdateViewExtent() {
  WindowOrigin.X = static_cast<int32_t>(
      std::clamp<int64_t>(WindowOrigin.X, MinOrigin(AreaWidth), MaxOrigin(AreaWidth)));
  WindowOrigin.Y = static_cast<int32_t>(
      std::clamp<int64_t>(WindowOrigin.Y, MinOrigin(AreaHeight), MaxOrigin(AreaHeight)));
  VisibleRight = ClampToInt32(Span(AreaWidth, Zoom) + WindowOrigin.X);
  VisibleBottom = ClampToInt32(Span(AreaHeight, Zoom) + WindowOrigin.Y);
  ClipRect = QRect(0, 0, AreaWidth, AreaHeight);
}

bool ViewTransform::ChangeWindowOrigin(int64_t delta, int32_t& coordinate, int extentPixels) const {
  if (delta == 0) {
    return false;
  }
  const int32_t before = coordinate;
  const int64_t low = MinOrigin(extentPixels);
  const int64_t high = MaxOrigin(extentPixels);
  if (delta < 0) {
    // A coordinate already beyond a limit is never pulled further out by a step back in.
    coordinate = static_cast<int32_t>(std::min<int64_t>(
        coordinate, std::max<int64_t>(low, std::min<int64_t>(high, coordinate + delta))));
  } else {
    // Like the step back: the result is never below the coordinate, so one already past high stays
    // put and false is returned.
    coordinate = static_cast<int32_t>(std::max<int64_t>(
        coordinate, std::min<int64_t>(high, std::max<int64_t>(low, coordinate + delta))));
  }
  return coordinate != before;
}

ChartPoint ViewTransform::VisibleCentre() const {
  return {static_cast<int32_t>(WindowOrigin.X + (int64_t{VisibleRight} - WindowOrigin.X) / 2),
          static_cast<int32_t>(WindowOrigin.Y + (int64_t{VisibleBottom} - WindowOrigin.Y) / 2)};
}

void ViewTransform::SetZoomPercent(double percent, ChartPoint centre) {
  Zoom = static_cast<float>(100.0 / percent);
  UpdateViewExtent();
  // The first update took the span from the new zoom; the origin is now centred on centre and
  // clamped again. E.g. 200 % on an 800-pixel area spans 400 units, so centre 1000 gives origin
  // 800.
  WindowOrigin.X = ClampToInt32(centre.X - (int64_t{VisibleRight} - WindowOrigin.X) / 2);
  WindowOrigin.Y = ClampToInt32(centre.Y - (int64_t{VisibleBottom} - WindowOrigin.Y) / 2);
  UpdateViewExtent();
}

void ViewTransform::ZoomAbout(double percent, double pointX, double pointY, double pixelX,
                              double pixelY) {
  Zoom = static_cast<float>(100.0 / percent);
  const double zoom = Zoom;
  // Solves point = origin + pixel * Zoom for the origin; e.g. point 500 under pixel 100 at Zoom 2
  // gives origin 300.
  WindowOrigin.X = Round32(pointX - pixelX * zoom);
  WindowOrigin.Y = Round32(pointY - pixelY * zoom);
  UpdateViewExtent();
}

void ViewTransform::SetAreaSize(int width, int height) {
  AreaWidth = std::max(0, width);
  AreaHeight = std::max(0, height);
  UpdateViewExtent();
}

namespace {

double ThreeDecimals(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

} // namespace

std::optional<double> ZoomInStep(double percent) {
  // Compared after rounding, so 99.6 % counts as 100 % and steps in to 150.
  const int64_t p = RoundHalfAway(percent);
  if (p <= 0) {
    return ThreeDecimals(std::max(percent * 2, ViewTransform::MinPercent));
  }
  if (p < 10) {
    return 10;
  }
  if (p < 20) {
    return 20;
  }
  if (p < 50) {
    return 50;
  }
  if (p < 80) {
    return 80;
  }
  if (p < 100) {
    return 100;
  }
  if (p < 150) {
    return 150;
  }
  if (p < 200) {
    return 200;
  }
  if (p < 400) {
    return 400;
  }
  return std::nullopt;
}

std::optional<double> ZoomOutStep(double percent) {
  const int64_t p = RoundHalfAway(percent);
  if (p <= 1) {
    // When it rounds to at most 1 %, the step halves the percentage, at least MinPercent; e.g.
    // 0.004 gives 0.002.
    return std::max(ThreeDecimals(percent / 2), ViewTransform::MinPercent);
  }
  if (p <= 10) {
    return 1;
  }
  if (p <= 20) {
    return 10;
  }
  if (p <= 50) {
    return 20;
  }
  if (p <= 80) {
    return 50;
  }
  if (p <= 100) {
    return 80;
  }
  if (p <= 150) {
    return 100;
  }
  if (p <= 200) {
    return 150;
  }
  if (p <= 400) {
    return 200;
  }
  return std::nullopt;
}

bool ZoomInEnabled(float zoom) {
  return zoom > 0.25f;
}
bool ZoomOutEnabled(float zoom) {
  return zoom < 99999.0f;
}

QString ZoomPercentText(double percent, const QLocale& locale) {
  if (percent >= 1) {
    return locale.toString(static_cast<qlonglong>(RoundHalfAway(percent)));
  }
  return locale.toString(percent, 'f', 3);
}

QString ZoomBoxText(double percent, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  return plain.toString(percent, 'f', 3);
}

QString ZoomDisplayText(double percent, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  // Whole numbers from 9.95 up, one decimal from 0.995, three below; e.g. 0.5 gives "0.500",
  // trimmed to "0.5".
  if (!std::isfinite(percent) || percent >= 9.95) {
    return plain.toString(static_cast<qlonglong>(RoundHalfAway(percent)));
  }
  const int decimals = percent >= 0.995 ? 1 : 3;
  QString text = plain.toString(percent, 'f', decimals);
  const QString point = plain.decimalPoint();
  // Zeros are stripped only after a decimal point, so 100 keeps its own; e.g. 1.0 becomes "1." and
  // then "1".
  if (text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) {
      text.chop(1);
    }
    if (text.endsWith(point)) {
      text.chop(point.size());
    }
  }
  return text;
}

std::optional<double> ParseZoomText(const QString& text, const QLocale& locale) {
  bool ok = false;
  const QString trimmed = text.trimmed();
  double v = locale.toDouble(trimmed, &ok);
  if (!ok) {
    v = QLocale::c().toDouble(trimmed, &ok);
  }
  if (!ok || !std::isfinite(v) || v < ViewTransform::MinPercent || v > ViewTransform::MaxPercent) {
    return std::nullopt;
  }
  return v;
}

double WheelZoomFactor(float zoom, int delta) {
  // Each notch multiplies the factor by the same amount, so that ten notches are the same
  // step at 20 % as at 200 %.
  const double z = std::isfinite(zoom) && zoom > 0 ? static_cast<double>(zoom) : 1.0;
  // delta / 120 counts notches; e.g. one notch (120) at Zoom 2 gives 2 * 0.94 = 1.88, which zooms
  // in.
  const double factor = z * std::pow(kWheelNotchFactor, delta / 120.0);
  // Clamped between 400 % (0.25) and MinPercent (100000).
  return std::clamp(factor, 0.25, 100.0 / ViewTransform::MinPercent);
}

} // namespace sylvoran
