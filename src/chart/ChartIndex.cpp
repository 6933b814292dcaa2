#include "chart/ChartIndex.h"

#include "chart/ChartElement.h"

#include <algorithm>

namespace sylvoran {

namespace {

// An element that covers more cells than this is looked at by every query instead of being
// filed in each of its cells.
constexpr int64_t kMaxCellsPerElement = 64;
// The smallest cell side, in chart units.
constexpr int64_t kMinCellSide = 16;

ChartRect Normalised(const ChartRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

// Twice the median of the values, at least kMinCellSide: a cell then holds a few ordinary
// elements, and an ordinary element touches at most a few cells.
int64_t CellSide(std::vector<int64_t>& sizes) {
  if (sizes.empty()) {
    return kMinCellSide;
  }
  auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  return std::max(kMinCellSide, 2 * *middle);
}

// The value below which `fraction` of the values lie.
int64_t Quantile(std::vector<int64_t>& values, double fraction) {
  auto at = values.begin() + static_cast<std::ptrdiff_t>(fraction * (values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

void ChartIndex::Clear() {
  elements_.clear();
  rects_.clear();
  inSide_.clear();
  side_.clear();
  extent_.reset();
  cols_ = rows_ = 0;
  cellStart_.clear();
  cellItems_.clear();
  listIdentity_ = nullptr;
  synced_ = false;
}

bool ChartIndex::InStep(const List& elements, uint64_t changeCount) const {
  return synced_ && changeCount == changeCount_ && listIdentity_ == &elements &&
         elements.size() == elements_.size() &&
         (elements.empty() || elements.front().get() == elements_.front());
}

void ChartIndex::Sync(const List& elements, uint64_t changeCount) {
  if (InStep(elements, changeCount)) {
    lastSync_ = LastSync::Unchanged;
    return;
  }
  bool samePointers = synced_ && elements.size() == elements_.size();
  for (size_t i = 0; samePointers && i < elements.size(); ++i) {
    samePointers = elements[i].get() == elements_[i];
  }
  if (samePointers && Patch(elements)) {
    lastSync_ = LastSync::Patched;
  } else {
    Rebuild(elements);
    lastSync_ = LastSync::Rebuilt;
  }
  listIdentity_ = &elements;
  changeCount_ = changeCount;
  synced_ = true;
}

bool ChartIndex::Patch(const List& elements) {
  std::vector<std::pair<uint32_t, ChartRect>> changed;
  std::optional<ChartRect> extent;
  const size_t limit = std::max<size_t>(64, elements.size() / 16);
  for (size_t i = 0; i < elements.size(); ++i) {
    const TChartElement& e = *elements[i];
    const ChartRect r = Normalised(e.CullRect());
    if (r != rects_[i]) {
      if (changed.size() + side_.size() >= limit) {
        return false; // so many moved that a new grid is better
      }
      changed.emplace_back(static_cast<uint32_t>(i), r);
    }
    GrowBounds(extent, e.Bounds());
  }
  for (const auto& [i, r] : changed) {
    rects_[i] = r;
    if (!inSide_[i]) {
      inSide_[i] = 1;
      side_.insert(std::lower_bound(side_.begin(), side_.end(), i), i);
    }
  }
  extent_ = extent;
  return true;
}

void ChartIndex::Build(std::span<const TChartElement* const> elements) {
  RebuildWith(elements.size(), [&](size_t i) -> const TChartElement& { return *elements[i]; });
  lastSync_ = LastSync::Rebuilt;
  listIdentity_ = elements.data();
  changeCount_ = 0;
  synced_ = true;
}

void ChartIndex::Rebuild(const List& elements) {
  RebuildWith(elements.size(), [&](size_t i) -> const TChartElement& { return *elements[i]; });
}

template <typename Get> void ChartIndex::RebuildWith(size_t n, Get get) {
  elements_.resize(n);
  rects_.resize(n);
  inSide_.assign(n, 0);
  side_.clear();
  extent_.reset();
  cols_ = rows_ = 0;
  cellStart_.clear();
  cellItems_.clear();
  if (n == 0) {
    return;
  }

  std::vector<int64_t> widths;
  std::vector<int64_t> heights;
  widths.reserve(n);
  heights.reserve(n);
  std::vector<int64_t> lefts;
  std::vector<int64_t> tops;
  std::vector<int64_t> rights;
  std::vector<int64_t> bottoms;
  lefts.reserve(n);
  tops.reserve(n);
  rights.reserve(n);
  bottoms.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const TChartElement& e = get(i);
    elements_[i] = &e;
    const ChartRect r = Normalised(e.CullRect());
    rects_[i] = r;
    widths.push_back(int64_t{r.Right} - r.Left);
    heights.push_back(int64_t{r.Bottom} - r.Top);
    lefts.push_back(r.Left);
    tops.push_back(r.Top);
    rights.push_back(r.Right);
    bottoms.push_back(r.Bottom);
    GrowBounds(extent_, e.Bounds());
  }

  // The grid covers where most elements lie: a few far from the rest do not make the cells
  // coarse. Whatever lies outside is filed in the border cells, and a query outside looks
  // there (cell ranges are clamped to the grid).
  const double outer = n < 100 ? 0.0 : 0.01;
  const int64_t minX = Quantile(lefts, outer);
  const int64_t minY = Quantile(tops, outer);
  const int64_t maxX = std::max(minX, Quantile(rights, 1 - outer));
  const int64_t maxY = std::max(minY, Quantile(bottoms, 1 - outer));
  // Cells of about twice the usual element, fewer when the chart is spread out: the grid
  // never has many more cells than the chart has elements.
  cellW_ = CellSide(widths);
  cellH_ = CellSide(heights);
  const int64_t maxCells = std::max<int64_t>(1024, 2 * static_cast<int64_t>(n));
  originX_ = minX;
  originY_ = minY;
  for (;;) {
    cols_ = (maxX - minX) / cellW_ + 1;
    rows_ = (maxY - minY) / cellH_ + 1;
    if (cols_ * rows_ <= maxCells) {
      break;
    }
    if (cols_ >= rows_) {
      cellW_ *= 2;
    } else {
      cellH_ *= 2;
    }
  }

  // Count, then fill in list order, so that every cell's positions ascend.
  cellStart_.assign(static_cast<size_t>(cols_ * rows_) + 1, 0);
  auto forCells = [&](uint32_t i, auto&& fn) {
    int64_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    CellRange(rects_[i], c0, r0, c1, r1);
    for (int64_t row = r0; row <= r1; ++row) {
      for (int64_t col = c0; col <= c1; ++col) {
        fn(static_cast<size_t>(row * cols_ + col));
      }
    }
  };
  for (uint32_t i = 0; i < n; ++i) {
    int64_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    CellRange(rects_[i], c0, r0, c1, r1);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerElement) {
      inSide_[i] = 1;
      side_.push_back(i);
      continue;
    }
    forCells(i, [&](size_t cell) { ++cellStart_[cell + 1]; });
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) {
    cellStart_[c] += cellStart_[c - 1];
  }
  cellItems_.resize(cellStart_.back());
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (uint32_t i = 0; i < n; ++i) {
    if (!inSide_[i]) {
      forCells(i, [&](size_t cell) { cellItems_[fill[cell]++] = i; });
    }
  }
}

bool ChartIndex::CellRange(const ChartRect& r, int64_t& c0, int64_t& r0, int64_t& c1,
                           int64_t& r1) const {
  if (cols_ == 0 || rows_ == 0) {
    return false;
  }
  c0 = FloorDiv(int64_t{r.Left} - originX_, cellW_);
  c1 = FloorDiv(int64_t{r.Right} - originX_, cellW_);
  r0 = FloorDiv(int64_t{r.Top} - originY_, cellH_);
  r1 = FloorDiv(int64_t{r.Bottom} - originY_, cellH_);
  // Clamping keeps the order of cells, so two rectangles that share a point still share a
  // cell when either lies (partly) outside the grid.
  c0 = std::clamp<int64_t>(c0, 0, cols_ - 1);
  r0 = std::clamp<int64_t>(r0, 0, rows_ - 1);
  c1 = std::clamp<int64_t>(c1, 0, cols_ - 1);
  r1 = std::clamp<int64_t>(r1, 0, rows_ - 1);
  return true;
}

void ChartIndex::Query(const ChartRect& area, std::vector<uint32_t>& out) const {
  out.clear();
  const size_t n = elements_.size();
  if (n == 0) {
    return;
  }
  // A normalised rectangle meets `area` whenever the element's own rectangle does (also
  // when either is upside down), so nothing IntersectsRect would draw is left out.
  int64_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  const bool onGrid = CellRange(Normalised(area), c0, r0, c1, r1);
  const int64_t cells = onGrid ? (c1 - c0 + 1) * (r1 - r0 + 1) : 0;
  if (cells > static_cast<int64_t>(n) || 2 * cells >= CellCount()) {
    // The area covers much of the chart (a small zoom): one pass over the rectangles is
    // cheaper than the cells and the sort after them, and comes out in order.
    for (uint32_t i = 0; i < n; ++i) {
      if (RectsMeet(rects_[i], area)) {
        out.push_back(i);
      }
    }
    return;
  }
  for (int64_t row = r0; onGrid && row <= r1; ++row) {
    for (int64_t col = c0; col <= c1; ++col) {
      const size_t cell = static_cast<size_t>(row * cols_ + col);
      for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const uint32_t i = cellItems_[k];
        if (!inSide_[i] && RectsMeet(rects_[i], area)) {
          out.push_back(i);
        }
      }
    }
  }
  for (uint32_t i : side_) {
    if (RectsMeet(rects_[i], area)) {
      out.push_back(i);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool ChartIndex::InStepWith(const List& elements, const std::vector<uint32_t>& positions) const {
  if (!synced_ || listIdentity_ != &elements || elements.size() != elements_.size()) {
    return false;
  }
  return std::all_of(positions.begin(), positions.end(),
                     [&](uint32_t i) { return elements[i].get() == elements_[i]; });
}

} // namespace sylvoran
