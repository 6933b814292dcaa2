#pragma once

#include "chart/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sylvoran {

class TChartElement;

// A uniform grid over the top-level elements of a chart, so that a frame looks only at the
// elements near the area it draws instead of at every element of the chart.
//
// The grid holds each element's culling rectangle (TChartElement::CullRect, the rectangle its
// IntersectsRect tests first) by its position in the list; a query answers positions in list
// order, so the drawing order stays the list's order. Elements that span many cells, and
// elements whose rectangle changed since the grid was built, are kept in a short side list
// that every query looks through.
//
// The index does not watch the elements: Sync reads them again whenever the owner's change
// count moved or the list is another one. Whoever changes the chart bumps that count
// (ChartDocument::NoteChange); a list that no longer matches the index is drawn by the plain
// loop (see RenderChart).
class ChartIndex {
public:
  using List = std::vector<std::unique_ptr<TChartElement>>;

  // Brings the index in step with `elements`. Nothing happens when `changeCount` and the list
  // are those of the last call. Otherwise every element's rectangle is read again: a list of
  // the same elements with a few moved ones is patched, anything else rebuilt.
  void Sync(const List& elements, uint64_t changeCount);
  // Sync would find nothing to do: the index holds `elements` as of `changeCount`.
  bool InStep(const List& elements, uint64_t changeCount) const;
  // Forgets everything; the next Sync rebuilds.
  void Clear();
  // Builds the index over a list that does not change while the index is used (an output's
  // elements); no element may be null. Positions are those of `elements`.
  void Build(std::span<const TChartElement* const> elements);

  // Positions (in list order, without repeats) of the elements whose culling rectangle meets
  // `area`. Every element whose IntersectsRect(area, ...) holds is among them.
  void Query(const ChartRect& area, std::vector<uint32_t>& out) const;

  // The index was synced with this very list and it still holds the same elements at the
  // positions `positions` names.
  bool InStepWith(const List& elements, const std::vector<uint32_t>& positions) const;

  size_t Size() const { return elements_.size(); }
  // The extent of the elements' bounds (GetLeft .. GetBottom), as the scroll bars use it; none
  // for an empty chart.
  const std::optional<ChartRect>& Extent() const { return extent_; }

  // For tests and benchmarks: how the last Sync went and what the grid looks like.
  enum class LastSync { Unchanged, Patched, Rebuilt };
  LastSync LastSyncKind() const { return lastSync_; }
  size_t SideListSize() const { return side_.size(); }
  int64_t CellCount() const { return cols_ * rows_; }

private:
  void Rebuild(const List& elements);
  template <typename Get> void RebuildWith(size_t n, Get get);
  bool Patch(const List& elements);
  // Cell range of a normalised rectangle, clamped to the grid; false when there is no grid.
  bool CellRange(const ChartRect& r, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1) const;

  // One entry per element of the list, by position.
  std::vector<const TChartElement*> elements_;
  std::vector<ChartRect> rects_;    // normalised culling rectangles
  std::vector<uint8_t> inSide_;     // 1: the element is looked up through the side list
  std::vector<uint32_t> side_;      // ascending positions
  std::optional<ChartRect> extent_; // of the bounds, for the scroll bars

  // The grid: cells of cellW_ x cellH_ chart units from (originX_, originY_), row by row;
  // cellStart_[c] .. cellStart_[c + 1] index cellItems_, ascending positions.
  int64_t originX_ = 0;
  int64_t originY_ = 0;
  int64_t cellW_ = 1;
  int64_t cellH_ = 1;
  int64_t cols_ = 0;
  int64_t rows_ = 0;
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> cellItems_;

  const void* listIdentity_ = nullptr;
  uint64_t changeCount_ = 0;
  bool synced_ = false;
  LastSync lastSync_ = LastSync::Rebuilt;
};

} // namespace sylvoran
