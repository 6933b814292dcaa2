#pragma once

// Packing of a finished tree: sibling branches are pushed against each other by comparing their
// outlines level by level along the generation axis, and each box is centred (or put over the
// first child) over the branches below it.

#include "treeimport/TreeGeometry.h"

#include <cstdint>
#include <vector>

namespace sylvoran {

class TBranchGroup;

// The outline of a subtree along the generation axis, cut into levels of BaseGap: for each level
// the lowest and highest sibling-axis edge of the boxes on it. Sums are 64-bit, so that boxes
// near the ends of the coordinate range cannot overflow.
class TLevelProfile {
public:
  static constexpr int64_t kNone = INT64_MIN;

  bool Empty() const { return low_.empty(); }
  int64_t FirstLevel() const { return first_; }
  int64_t LevelCount() const { return static_cast<int64_t>(low_.size()); }
  // Edges on a level; kNone when the profile has no box there.
  int64_t Low(int64_t level) const;
  int64_t High(int64_t level) const;

  // A box covering levels from..to (inclusive) between the sibling-axis edges low and high.
  void AddBox(int64_t fromLevel, int64_t toLevel, int64_t low, int64_t high);
  // Another profile moved by `shift` along the sibling axis.
  void Merge(const TLevelProfile& other, int64_t shift);

  // How far `next` must move along the sibling axis so that on every level both have, its low
  // edge lies at least `gap` beyond this profile's high edge (negative: it may move back).
  // Nothing when they share no level.
  bool ShiftToClear(const TLevelProfile& next, int64_t gap, int64_t& shift) const;

private:
  void Cover(int64_t fromLevel, int64_t toLevel);
  int64_t first_ = 0;
  std::vector<int64_t> low_;  // kNone where empty
  std::vector<int64_t> high_; // kNone where empty
};

// Packs the branch's subtree, depth first: each sub-branch is packed inside first; then every
// sub-branch after the first moves along the sibling axis until its boxes lie 3 Step (2 Step in
// the horizontal layout) beyond those of the sub-branches before it on every level they share,
// its leading edge rounded up to the grid; then the branch's box is moved over its sub-branches
// (centred between the first and the last connector when it has a bar and "Ce&ntre" is on,
// else onto the first connector), to the grid. Returns the packed subtree's profile.
TLevelProfile CompactBranches(TBranchGroup& branch, const TTreeGeometry& geometry);

} // namespace sylvoran
