#pragma once

// The options and layout parameters of one tree import, shared by the tree builders, the
// branch packer and the flattener.

#include "chart/FontInfo.h"
#include "chart/Geometry.h"
#include "chart/LineStyle.h"
#include "dates/DateSettings.h"
#include "settings/ImportOptions.h"
#include "settings/Preferences.h"

#include <cstdint>

namespace sylvoran {

// Everything an import reads from the preferences.
struct TreeImportSettings {
  ImportOptions Import;
  RootSelectionSettings Root;
  ReplaceSettings Replace;
  DateSettings Dates;
  bool GridOn = true; // "Grid on"
  int32_t GridX = 20; // horizontal grid spacing
  int32_t GridY = 20; // vertical grid spacing

  static TreeImportSettings FromPreferences(const Preferences& prefs);
};

// The layout parameters of an import, in chart units.
struct TTreeGeometry {
  bool Vertical = true; // generations follow each other downward (else to the right)
  bool Centre = true;   // parents centred over their children (else over the first child)
  int32_t LineHeight = 14;
  int32_t BaseGap = 7; // gap between a box and a line; the size of a packing level
  int32_t GenGap = 7;  // length of the line between two generations
  int32_t Step = 20;   // offset of the connector from the box's leading edge; sibling spacing
  int32_t X0 = 30;     // start point
  int32_t Y0 = 100;
  bool GridOn = false;
  int32_t GridX = 20;
  int32_t GridY = 20;

  // The sibling and generation axes.
  ChartPoint At(int32_t sib, int32_t gen) const {
    return Vertical ? ChartPoint{sib, gen} : ChartPoint{gen, sib};
  }
  int32_t Sib(int32_t x, int32_t y) const { return Vertical ? x : y; }
  int32_t Gen(int32_t x, int32_t y) const { return Vertical ? y : x; }
  // Grid spacing along the sibling axis.
  int32_t SibGrid() const { return Vertical ? GridX : GridY; }

  // A point snapped to the grid (nearest multiple) when the grid is on.
  ChartPoint Snap(ChartPoint p) const;
  int32_t SnapX(int32_t x) const;
  int32_t SnapY(int32_t y) const;
  // A sibling-axis coordinate rounded to the nearest, or up to the next, grid multiple.
  int32_t SnapSib(int32_t s) const;
  int32_t RoundUpSib(int32_t s) const;
  // A y coordinate rounded up to the next grid multiple.
  int32_t RoundUpY(int32_t y) const;
  // A y coordinate rounded down to the grid multiple at or above it.
  int32_t RoundDownY(int32_t y) const;
  // A generation-axis coordinate rounded up to the next grid multiple.
  int32_t RoundUpGen(int32_t g) const;
};

// The line height of the import fonts: the names font's character height plus external leading,
// raised to the details font's if larger, limited to 1 to 999.
int32_t ImportLineHeight(const ImportOptions& options);

// The layout parameters from the settings and the line height in use (with "Grid on" the
// vertical grid spacing).
TTreeGeometry ComputeTreeGeometry(const TreeImportSettings& settings, int32_t lineHeight);

// The layout parameters of a wheel chart: no grid, `BaseGap` = `GenGap` = the line height (at
// least 2), `Step` the width of "WW" in the details font.
TTreeGeometry ComputeWheelGeometry(const TreeImportSettings& settings, int32_t lineHeight);

// The chart font and pen of an import font and line style.
TFontInfo ImportFont(const FontSetting& font);
TLineStyle ImportPen(const LineStyleSetting& style);

// The lowest and highest coordinates a new element may have.
inline constexpr int32_t kMinCoordinate = -2147483647;
inline constexpr int32_t kMaxCoordinate = 2147470000;

} // namespace sylvoran
