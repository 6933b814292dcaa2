#pragma once

// The arithmetic of the view tools without a window: the ruler's scales, the colour palette's
// cells, the joystick, the magnifier's zoom and size, the chart's extent for the scroll bars
// and the "Whole chart" zoom, and the factors of "Scale to fit".

#include "chart/Colour.h"
#include "chart/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sylvoran {

class TChartElement;
class ViewTransform;

// ---- ruler ----

// The chart's resolution in units per inch on both axes, whatever the monitor.
inline constexpr int kChartScreenDpi = 96;

// One ruler axis at a zoom: the spacing of its ticks in pixels and what the labels count.
struct RulerScale {
  double Spacing = 0;     // pixels between two ticks
  int64_t Multiplier = 1; // base ticks per tick: 1, 10, 100, ...
  double LabelStep = 1;   // label of tick i is round(i * LabelStep)
};

// The base tick is a tenth of an inch or a millimetre; the multiplier is the first of 1, 10,
// 100, ... that makes a tick at least 1.6 pixels (inches) or 2 pixels (millimetres) apart.
// `zoom` is chart units per pixel; a zoom that is not a positive number counts as 100 %.
RulerScale RulerScaleFor(int dpi, double zoom, bool inches);

struct RulerTick {
  int Pos = 0;    // pixel along the axis
  int Length = 3; // 6 for every fifth tick, else 3
  bool Labelled = false;
  int64_t Label = 0; // every tenth tick
};

// The ticks from the origin in both directions to the ends 0 and `extent` of the axis.
std::vector<RulerTick> RulerTicks(int origin, int extent, const RulerScale& scale);

// The status text while the ruler is shown: " dx x dy" with the distances from the ruler's
// origin in the page-setup units (tenths of a millimetre are passed to `format`).
int64_t RulerDistanceTenths(int pixel, int origin, double zoom, int dpi);

// ---- colour palette ----

inline constexpr int kPaletteFixedCells = 16;
// The fixed cells: white, black, silver, gray, red, maroon, yellow, olive, lime, green, aqua,
// teal, blue, navy, fuchsia, purple.
TColour PaletteColour(int cell);
// The fixed cell showing `colour`, or none.
std::optional<int> PaletteCellOf(TColour colour);
// A panel caption is black when red + round(1.3 * green) + blue exceeds 299, white otherwise.
bool CaptionIsBlack(TColour colour);

// ---- joystick ----

// The offset of a pointer from the joystick's centre, pulled back onto the circle of `radius`
// when outside it (the horizontal part clamped to plus or minus the radius).
QPoint JoystickOffset(QPoint pointer, QPoint centre, int radius);
// Whether a press at `pointer` lands on the round picture.
bool JoystickHit(QPoint pointer, QPoint centre, int radius);
// How far one 100 ms tick moves the window origin, in chart units: twice the offset's pixels.
QPoint JoystickStep(QPoint offset, double zoom);

// ---- magnifier ----

inline constexpr double kMagnifierMinFactor = 0.25; // 400 %
inline constexpr double kMagnifierMaxFactor = 1.0;  // 100 %
inline constexpr int kMagnifierDefaultSize = 260;
inline constexpr int kMagnifierMaxSize = 290;
inline constexpr int kMagnifierMinSize = 30;
inline constexpr int kMagnifierBitmap = 300;

// The magnifier's factor after "Zoom in" / "Zoom out" (the zoom steps of 100 / factor); the
// same factor when there is no further step.
double MagnifierZoomIn(double factor);
double MagnifierZoomOut(double factor);
// After turning the wheel by `delta` over the magnifier.
double MagnifierWheel(double factor, int delta);
// "Bigger" and "Smaller": 10 pixels more or less, within 30 and 290.
int MagnifierBigger(int size);
int MagnifierSmaller(int size);
// The chart rectangle the magnifier shows when its window covers `window` (drawing-area
// pixels): its own size times `factor` chart units around the chart point under its centre.
ChartRect MagnifierChartRect(const ViewTransform& view, const QRect& window, double factor);

// ---- chart extent, scroll bars and "Whole chart" ----

// The range a scroll bar covers, in chart units: the union of the chart's extent plus `margin`
// on both sides and the visible span, within the origin's limits `lowest` and `highest`.
struct ScrollRange {
  int64_t Min = 0;  // the smallest window origin
  int64_t Max = 0;  // the largest window origin
  int64_t Page = 0; // the visible span
};
ScrollRange ScrollRangeFor(std::optional<std::pair<int32_t, int32_t>> extent, int32_t origin,
                           int64_t visibleSpan, int64_t margin, int64_t lowest, int64_t highest);

// The zoom percentage that shows the whole rectangle (plus `marginPixels` on every side) in an
// area of the given size, within 0.001 and 400 %.
double WholeChartPercent(const ChartRect& extent, int areaWidth, int areaHeight, int marginPixels);

// The new window origin that puts `centre` in the middle of the visible area (the view clamps
// it to its limits).
ChartPoint OriginCentredOn(ChartPoint centre, const ViewTransform& view);

// ---- scale to fit ----

enum class ScaleMode { PageSelection, FitInto, Percent };

struct ScaleRequest {
  ScaleMode Mode = ScaleMode::PageSelection;
  ChartRect Extent;       // of the elements to scale
  int64_t PageWidth = 0;  // chart units
  int64_t PageHeight = 0; // chart units
  int64_t PagesWide = 1;  // selected page columns, or "pages wide"
  int64_t PagesTall = 1;  // selected page rows, or "pages tall"
  double Percent = 100;   // "Scale to ... % of original"
  bool KeepAspect = true;
};

struct ScaleFactors {
  double X = 1;
  double Y = 1;
};

// The factors "Scale to fit" applies. An axis along which the elements have no size cannot be
// fitted: it keeps the other axis's factor with the aspect ratio kept, else 1. None when the
// elements have no size at all or the pages have none.
std::optional<ScaleFactors> ScaleToFitFactors(const ScaleRequest& request);

} // namespace sylvoran
