/*
 * Maps chart coordinates onto a grid of equal pages and back, and builds the ordered list of pages
 * an output run steps through. Cell numbers come from floor division, so negative coordinates fall
 * into negative cells. Every product of a cell number and a page size is taken in 64 bits and
 * clamped to int32 before it becomes a chart coordinate.
 */
#include "output/PageGrid.h"

#include "settings/FileSettings.h"

#include <algorithm>

namespace sylvoran {

PageRange PageRange::Between(int32_t col1, int32_t row1, int32_t col2, int32_t row2) {
  return {std::min(col1, col2), std::min(row1, row2), std::max(col1, col2), std::max(row1, row2)};
}

PageRange PageRange::FromSettings(const FileSettings& s) {
  return {s.SelPageLeft, s.SelPageTop, s.SelPageRight, s.SelPageBottom};
}

void PageRange::ToSettings(FileSettings& s) const {
  s.SelPageLeft = Left;
  s.SelPageTop = Top;
  s.SelPageRight = Right;
  s.SelPageBottom = Bottom;
}

PageGrid::PageGrid(int32_t pageWidth, int32_t pageHeight)
    : width_(std::max(1, pageWidth)), height_(std::max(1, pageHeight)) {}

// Non-positive divisors give 0. Rounds toward minus infinity: -1 / 700 gives the C++ quotient 0
// with remainder -1, so it is lowered to -1.
int32_t PageGrid::FloorDiv(int64_t a, int64_t b) {
  if (b <= 0) {
    return 0;
  }
  int64_t q = a / b;
  if (a % b != 0 && a < 0) {
    --q;
  }
  return ClampToInt32(q);
}

ChartRect PageGrid::CellRect(int32_t column, int32_t row) const {
  return RangeRect({column, row, column, row});
}

ChartRect PageGrid::RangeRect(const PageRange& r) const {
  // Right and bottom are the start of the next cell, so columns 0..1 at width 700 span x 0 to
  // 1400.
  return {ClampToInt32(int64_t{r.Left} * width_), ClampToInt32(int64_t{r.Top} * height_),
          ClampToInt32((int64_t{r.Right} + 1) * width_),
          ClampToInt32((int64_t{r.Bottom} + 1) * height_)};
}

namespace {

std::vector<int64_t> Lines(int32_t from, int32_t to, int32_t size) {
  std::vector<int64_t> out;
  if (to < from) {
    return out;
  }
  // Starts at the break at or before `from`: from -50 to 1400 with size 700 yields -700, 0, 700
  // and 1400.
  for (int64_t x = int64_t{PageGrid::FloorDiv(from, size)} * size; x <= to; x += size) {
    out.push_back(x);
  }
  return out;
}

} // namespace

std::vector<int64_t> PageGrid::ColumnLines(int32_t left, int32_t right) const {
  return Lines(left, right, width_);
}

std::vector<int64_t> PageGrid::RowLines(int32_t top, int32_t bottom) const {
  return Lines(top, bottom, height_);
}

PageRange PageGrid::CellsCovering(const std::vector<ChartRect>& boxes) const {
  PageRange r;
  bool first = true;
  for (const ChartRect& b : boxes) {
    // A box whose far edge lies exactly on a break does not reach into the next page.
    const int32_t l = ColumnOf(b.Left);
    const int32_t t = RowOf(b.Top);
    // Subtracting one keeps a right edge of 1400 in column 1, not column 2. The max keeps a
    // zero-width box in its own cell.
    const int32_t rr = std::max(l, FloorDiv(int64_t{b.Right} - 1, width_));
    const int32_t bb = std::max(t, FloorDiv(int64_t{b.Bottom} - 1, height_));
    if (first) {
      r = {l, t, rr, bb};
      first = false;
    } else {
      r = {std::min(r.Left, l), std::min(r.Top, t), std::max(r.Right, rr), std::max(r.Bottom, bb)};
    }
  }
  return r;
}

std::vector<PageStep> PageSequence(const PageRange& range, PageOrder order, int copies,
                                   bool collate, bool driverCopies) {
  std::vector<PageStep> once;
  if (range.Empty()) {
    return once;
  }
  // Copies below 1 count as one, and a non-empty range gives at least one step, so out.back()
  // below always has an element.
  copies = std::max(1, copies);
  const int64_t cols = range.Columns();
  const int64_t rows = range.Rows();
  once.reserve(static_cast<size_t>(cols * rows));
  auto add = [&](int64_t c, int64_t r) {
    once.push_back({static_cast<int32_t>(range.Left + c), static_cast<int32_t>(range.Top + r),
                    static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), true});
  };
  if (order == PageOrder::AcrossThenDown) {
    for (int64_t r = 0; r < rows; ++r) {
      for (int64_t c = 0; c < cols; ++c) {
        add(c, r);
      }
    }
  } else {
    for (int64_t c = 0; c < cols; ++c) {
      for (int64_t r = 0; r < rows; ++r) {
        add(c, r);
      }
    }
  }
  std::vector<PageStep> out;
  if (collate || driverCopies) {
    // With pages A, B and 2 copies, collating gives A B A B. A target making uncollated copies
    // itself gives A B. Neither gives A A B B.
    const int passes = (driverCopies && !collate) ? 1 : copies;
    out.reserve(once.size() * static_cast<size_t>(passes));
    for (int p = 0; p < passes; ++p) {
      out.insert(out.end(), once.begin(), once.end());
    }
  } else {
    out.reserve(once.size() * static_cast<size_t>(copies));
    for (const PageStep& s : once) {
      for (int i = 0; i < copies; ++i) {
        out.push_back(s);
      }
    }
  }
  out.back().NewPageAfter = false;
  return out;
}

QString PageNumberText(const QString& prefix, const PageRange& range, const PageStep& step) {
  QString number;
  if (range.Rows() == 1) {
    number = QString::number(step.PageCol);
  } else if (range.Columns() == 1) {
    number = QString::number(step.PageRow);
  } else {
    // Column 2, row 3 with the prefix "Page" gives "Page 2-3".
    number = QStringLiteral("%1-%2").arg(step.PageCol).arg(step.PageRow);
  }
  return prefix.isEmpty() ? number : prefix + QLatin1Char(' ') + number;
}

} // namespace sylvoran
