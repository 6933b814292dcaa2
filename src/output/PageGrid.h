#pragma once

#include "chart/Geometry.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace sylvoran {

struct FileSettings;

// The order pages are output in: "Print across then down" (row by row, left to right within a
// row) or "Print down then across" (column by column, top to bottom within a column).
enum class PageOrder { AcrossThenDown, DownThenAcross };

// The selected page range: first and last page column and row, inclusive. Columns and rows
// may be negative (pages left of or above the chart origin). All four at -1 is the chart
// file's marker for "no range".
struct PageRange {
  int32_t Left = -1;
  int32_t Top = -1;
  int32_t Right = -1;
  int32_t Bottom = -1;

  bool Empty() const {
    return Right < Left || Bottom < Top || (Left == -1 && Top == -1 && Right == -1 && Bottom == -1);
  }
  int64_t Columns() const { return Empty() ? 0 : int64_t{Right} - Left + 1; }
  int64_t Rows() const { return Empty() ? 0 : int64_t{Bottom} - Top + 1; }
  // The range spanned by two cells, in either order.
  static PageRange Between(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
  static PageRange FromSettings(const FileSettings& s);
  void ToSettings(FileSettings& s) const;
  bool operator==(const PageRange&) const = default;
};

// One page of the output: its cell, its 1-based position in the range (for the page number)
// and whether a new page follows it.
struct PageStep {
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t PageCol = 1;
  int32_t PageRow = 1;
  bool NewPageAfter = false;
  bool operator==(const PageStep&) const = default;
};

// The chart cut into equal pages: page column c covers x from c * PageWidth to
// (c + 1) * PageWidth, row r likewise; column and row 0 start at the chart origin, and cells
// left of or above it have negative numbers (floor division).
class PageGrid {
public:
  // The page size before the page settings are first applied.
  static constexpr int32_t kInitialPageSize = 700;

  PageGrid() = default;
  PageGrid(int32_t pageWidth, int32_t pageHeight);

  int32_t PageWidth() const { return width_; }
  int32_t PageHeight() const { return height_; }

  int32_t ColumnOf(int32_t x) const { return FloorDiv(x, width_); }
  int32_t RowOf(int32_t y) const { return FloorDiv(y, height_); }

  // The chart rectangle of one cell, and of a range of cells (64-bit products, clamped).
  ChartRect CellRect(int32_t column, int32_t row) const;
  ChartRect RangeRect(const PageRange& range) const;

  // The x of the page-break lines within [left, right] of the chart, from the column that holds
  // `left` until one lies beyond `right`; likewise the rows.
  std::vector<int64_t> ColumnLines(int32_t left, int32_t right) const;
  std::vector<int64_t> RowLines(int32_t top, int32_t bottom) const;

  // The smallest range of cells that holds every rectangle given; empty for none.
  PageRange CellsCovering(const std::vector<ChartRect>& boxes) const;

  static int32_t FloorDiv(int64_t a, int64_t b);

private:
  int32_t width_ = kInitialPageSize;
  int32_t height_ = kInitialPageSize;
};

// The pages of a range in output order, with copies:
// - with `collate`, or when the target makes copies itself (`driverCopies`), the whole sequence
//   once per pass; one pass when the target makes the copies and collating is off, `copies`
//   passes otherwise;
// - otherwise each page `copies` times in a row, every copy with the same number.
// A new page follows every step but the last.
// The most pages one output run takes (a range typed on the command line could ask for more
// than memory holds).
inline constexpr int64_t kMaxOutputPages = 100000;

std::vector<PageStep> PageSequence(const PageRange& range, PageOrder order, int copies,
                                   bool collate, bool driverCopies);

// The page number of a step: `PageCol` when the range is one row, `PageRow` when it is one
// column, otherwise "PageCol-PageRow"; after the prefix and a blank when the prefix is set.
QString PageNumberText(const QString& prefix, const PageRange& range, const PageStep& step);

} // namespace sylvoran
