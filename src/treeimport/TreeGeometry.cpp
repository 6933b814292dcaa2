/*
 * Builds the geometry an import lays out with and converts the import's font and pen settings into
 * chart form. With the grid on, the tree geometry takes its gaps and steps from the grid.
 * Otherwise it uses the line height and the size of "WW" in the details font. The wheel geometry
 * never uses the grid. The snap and round members of TTreeGeometry keep coordinates on the grid
 * when it is on.
 */
#include "treeimport/TreeGeometry.h"

#include "chart/Grid.h"
#include "chart/TextMetrics.h"

#include <algorithm>

namespace sylvoran {

namespace {

int32_t SnapOne(int32_t v, int32_t spacing) {
  // Snaps a single coordinate by passing it as X, with a Y spacing of 1.
  return SnapToGrid({v, 0}, true, spacing, 1).X;
}

} // namespace

TreeImportSettings TreeImportSettings::FromPreferences(const Preferences& prefs) {
  TreeImportSettings s;
  s.Import = prefs.Import;
  s.Root = prefs.RootSelection;
  s.Replace = prefs.Replace;
  s.Dates = prefs.Dates;
  s.GridOn = prefs.GridOn;
  s.GridX = prefs.GridX;
  s.GridY = prefs.GridY;
  return s;
}

ChartPoint TTreeGeometry::Snap(ChartPoint p) const {
  return SnapToGrid(p, GridOn, GridX, GridY);
}

int32_t TTreeGeometry::SnapX(int32_t x) const {
  return GridOn ? SnapOne(x, GridX) : x;
}

int32_t TTreeGeometry::SnapY(int32_t y) const {
  return GridOn ? SnapOne(y, GridY) : y;
}

int32_t TTreeGeometry::SnapSib(int32_t s) const {
  return Vertical ? SnapX(s) : SnapY(s);
}

namespace {

int32_t RoundUp(int32_t v, int32_t grid) {
  if (grid < 1)
    return v;
  // Computed in 64 bits so that rounding near the int32 limit cannot overflow before the clamp.
  // For example, v 25 with grid 10 gives q 2, which is raised to 3 for a result of 30. A negative
  // v rounds toward zero, so -25 gives -20.
  int64_t q = int64_t{v} / grid;
  if (q * grid < v)
    ++q;
  return ClampToInt32(q * grid);
}

} // namespace

int32_t TTreeGeometry::RoundUpSib(int32_t s) const {
  return GridOn ? RoundUp(s, SibGrid()) : s;
}

int32_t TTreeGeometry::RoundUpY(int32_t y) const {
  return GridOn ? RoundUp(y, GridY) : y;
}

int32_t TTreeGeometry::RoundDownY(int32_t y) const {
  if (!GridOn || GridY < 1)
    return y;
  // Division truncates toward zero, so negatives need one step down: y -25 with GridY 10 gives q
  // -2, and since -20 > -25, q becomes -3 for a result of -30.
  int64_t q = int64_t{y} / GridY;
  if (q * GridY > y)
    --q;
  return ClampToInt32(q * GridY);
}

int32_t TTreeGeometry::RoundUpGen(int32_t g) const {
  return GridOn ? RoundUp(g, Vertical ? GridY : GridX) : g;
}

TFontInfo ImportFont(const FontSetting& font) {
  TFontInfo f;
  f.Name = font.Name;
  f.Size = font.Size;
  f.Height = HeightFromSize(font.Size);
  f.Colour = font.Colour;
  // Only the low four style bits are kept, and the charset is held to one byte.
  f.Style = static_cast<uint8_t>(font.Style & 0x0F);
  f.Charset = static_cast<uint8_t>(std::clamp(font.Charset, 0, 255));
  return f;
}

TLineStyle ImportPen(const LineStyleSetting& style) {
  return TLineStyle{style.Style, style.Width, style.Colour};
}

int32_t ImportLineHeight(const ImportOptions& options) {
  const int names = MeasureFont(ToQFont(ImportFont(options.NamesFont))).LineHeight();
  const int details = MeasureFont(ToQFont(ImportFont(options.DetailsFont))).LineHeight();
  return std::clamp(std::max(names, details), 1, 999);
}

TTreeGeometry ComputeTreeGeometry(const TreeImportSettings& settings, int32_t lineHeight) {
  TTreeGeometry g;
  g.Vertical = settings.Root.Vertical;
  g.Centre = settings.Root.Centred;
  g.GridOn = settings.GridOn;
  g.GridX = std::max(1, settings.GridX);
  g.GridY = std::max(1, settings.GridY);
  g.LineHeight = std::clamp(lineHeight, 1, 999);
  const QFont details = ToQFont(ImportFont(settings.Import.DetailsFont));
  const int wwWidth = LineWidth(details, QStringLiteral("WW"));
  const int wwHeight = MeasureFont(details).Height;
  if (g.Vertical) {
    // Without a grid, the vertical gap is half a line; a line height of 20 gives 10.
    g.BaseGap = g.GridOn ? g.GridY : Round32(g.LineHeight / 2.0);
    g.Step = g.GridOn ? g.GridX : wwWidth;
  } else {
    g.BaseGap = g.GridOn ? g.GridX : wwWidth;
    g.Step = g.GridOn ? g.GridY : wwHeight;
  }
  // The gap stays at least 2 and the step at least 1, however small the font or grid.
  g.BaseGap = std::max(2, g.BaseGap);
  g.Step = std::max(1, g.Step);
  const int32_t link = std::max(1, settings.Import.LinkLength);
  // The generation gap is the base gap times the link length, e.g. 10 × 3 = 30, computed in 64
  // bits and clamped.
  g.GenGap = ClampToInt32(int64_t{g.BaseGap} * link);
  if (g.GridOn) {
    g.X0 = g.GridX;
    g.Y0 = ClampToInt32(int64_t{6} * g.GridY);
  } else {
    g.X0 = 30;
    g.Y0 = 100;
  }
  return g;
}

TTreeGeometry ComputeWheelGeometry(const TreeImportSettings& settings, int32_t lineHeight) {
  TTreeGeometry g;
  g.Vertical = true;
  g.Centre = true;
  g.GridOn = false;
  g.GridX = std::max(1, settings.GridX);
  g.GridY = std::max(1, settings.GridY);
  g.LineHeight = std::clamp(lineHeight, 1, 999);
  g.BaseGap = std::max(2, g.LineHeight);
  g.GenGap = g.BaseGap;
  const QFont details = ToQFont(ImportFont(settings.Import.DetailsFont));
  g.Step = std::max(1, LineWidth(details, QStringLiteral("WW")));
  g.X0 = 100;
  g.Y0 = 100;
  return g;
}

} // namespace sylvoran
