#pragma once

// Page layout arithmetic without a printer or a window: lengths in tenths of a millimetre
// (254 to the inch), their text in inches or millimetres, the check of margins, footer
// distance and paper size, and the page size in chart units.

#include "messages/Catalogue.h"
#include "output/PageGrid.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace sylvoran {

struct FileSettings;

inline constexpr int32_t kTenthsPerInch = 254;
// Typed paper sizes must stay below 200 inches (and so below this).
inline constexpr int32_t kMaxPaperLength = 50800;
// The length the "too large" message shows (a little more than the limit, as it always did).
inline constexpr int32_t kPaperLimitShown = 50810;
// The chart's resolution: chart units per inch.
inline constexpr int kChartDpi = 96;

// A length in tenths of a millimetre as text: inches with two decimals (and a double quote
// when `withUnit`); millimetres in the shortest form (and "mm"), or metres with three decimals
// and "m" from 10000 on when `withUnit`.
QString ToUnitsStr(int64_t length, bool inches, bool withUnit);
// Typed text to a length (inches x 254 or millimetres x 10, rounded); none when not a number.
std::optional<int64_t> UnitsToLength(const QString& text, bool inches);
// " In" or " mm", as printer messages write the unit.
QString UnitWord(bool inches);

// A length in device units at `dpi`: round(length / 254 * dpi).
int64_t LengthToDevice(int64_t tenths, double dpi);

// The page fields the check reads, in the order the check reads them.
enum class PageField { None, Left, Top, Right, Bottom, FooterDistance, Width, Height };

// What the check of the page settings found.
struct PageCheck {
  enum Status { Ok, NotPositive, WidthTooLarge, HeightTooLarge, MarginsTooWide, MarginsTooHigh };
  Status Result = Ok;
  PageField Field = PageField::None; // the field that gets the focus
  PageGrid Grid;                     // the page size in chart units when Ok
  bool ok() const { return Result == Ok; }
};

// The values the check reads: margins and footer distance, and the paper as oriented. A typed
// paper (`CustomPaper`) is held to the 200-inch limit; a listed one is taken as it is.
struct PageLengths {
  int64_t LeftMargin = 254;
  int64_t TopMargin = 254;
  int64_t RightMargin = 254;
  int64_t BottomMargin = 254;
  int64_t FooterDistance = 178;
  bool FooterUsed = true; // revision footer or page numbers on: the footer distance counts
  int64_t PaperWidth = 2101;
  int64_t PaperHeight = 2969;
  bool CustomPaper = false;
  static PageLengths FromSettings(const FileSettings& s);
};

// Validates the page settings and computes the page size in chart units. A page must be at
// least one chart unit wide and high: smaller margins fail as margins that are too wide.
PageCheck CheckPageSettings(const PageLengths& lengths, int dpiX = kChartDpi, int dpiY = kChartDpi);

// The message a failed check shows (Warning, OK, no help topic).
MessageText PageCheckMessage(const PageCheck& check, bool inches);

// The paper size of a chart's settings as oriented (width and height swapped for landscape).
struct PaperSizeTenths {
  int32_t Width;
  int32_t Height;
};
PaperSizeTenths OrientedPaper(const FileSettings& s);

// The page grid of a chart's settings, or the initial grid when they do not pass the check.
PageGrid GridOf(const FileSettings& s);

} // namespace sylvoran
