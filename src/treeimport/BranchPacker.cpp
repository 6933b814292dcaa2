/*
 * Compacts a built tree along the sibling axis. TLevelProfile records the lowest and highest
 * sibling-axis edge of the boxes on each generation level, growing its level range on demand so
 * levels may be negative and may arrive in any order. Pack recurses depth first. After each
 * sub-branch is packed, ShiftToClear measures how far it must move to clear the siblings before
 * it, and it is moved and its profile merged. The parent's box is then placed over its children
 * and added to the profile that is returned.
 */
#include "treeimport/BranchPacker.h"

#include "treeimport/BranchGroup.h"

#include <algorithm>

namespace sylvoran {

namespace {

// C++ division truncates toward zero, so this steps the quotient down when the signs differ:
// FloorDiv(-7, 2) gives -3, then -4.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0)))
    --q;
  return q;
}

// This is a ceiling to a multiple of grid, by negating a floor: RoundUpTo(7, 5) = -FloorDiv(-7, 5)
// * 5 = 10, and RoundUpTo(-7, 5) = -5.
int64_t RoundUpTo(int64_t v, int64_t grid) {
  return -FloorDiv(-v, grid) * grid;
}

} // namespace

int64_t TLevelProfile::Low(int64_t level) const {
  const int64_t i = level - first_;
  return i < 0 || i >= LevelCount() ? kNone : low_[static_cast<size_t>(i)];
}

int64_t TLevelProfile::High(int64_t level) const {
  const int64_t i = level - first_;
  return i < 0 || i >= LevelCount() ? kNone : high_[static_cast<size_t>(i)];
}

// The first call allocates exactly fromLevel..toLevel, so it needs toLevel >= fromLevel; later
// calls only grow the range at the front (moving first_) or at the back, filling the new levels
// with kNone.
void TLevelProfile::Cover(int64_t fromLevel, int64_t toLevel) {
  if (low_.empty()) {
    first_ = fromLevel;
    low_.assign(static_cast<size_t>(toLevel - fromLevel + 1), kNone);
    high_.assign(low_.size(), kNone);
    return;
  }
  if (fromLevel < first_) {
    const auto add = static_cast<size_t>(first_ - fromLevel);
    low_.insert(low_.begin(), add, kNone);
    high_.insert(high_.begin(), add, kNone);
    first_ = fromLevel;
  }
  const int64_t last = first_ + LevelCount() - 1;
  if (toLevel > last) {
    low_.resize(static_cast<size_t>(toLevel - first_ + 1), kNone);
    high_.resize(low_.size(), kNone);
  }
}

void TLevelProfile::AddBox(int64_t fromLevel, int64_t toLevel, int64_t low, int64_t high) {
  if (toLevel < fromLevel)
    std::swap(fromLevel, toLevel);
  Cover(fromLevel, toLevel);
  for (int64_t l = fromLevel; l <= toLevel; ++l) {
    const auto i = static_cast<size_t>(l - first_);
    low_[i] = low_[i] == kNone ? low : std::min(low_[i], low);
    high_[i] = high_[i] == kNone ? high : std::max(high_[i], high);
  }
}

// `shift` moves the other profile's edges along the sibling axis only; its levels are taken
// unchanged.
void TLevelProfile::Merge(const TLevelProfile& other, int64_t shift) {
  if (other.Empty())
    return;
  Cover(other.first_, other.first_ + other.LevelCount() - 1);
  for (int64_t k = 0; k < other.LevelCount(); ++k) {
    const auto j = static_cast<size_t>(k);
    // Low and high are always set together, so one kNone marks an empty level.
    if (other.low_[j] == kNone)
      continue;
    const auto i = static_cast<size_t>(other.first_ + k - first_);
    const int64_t lo = other.low_[j] + shift;
    const int64_t hi = other.high_[j] + shift;
    low_[i] = low_[i] == kNone ? lo : std::min(low_[i], lo);
    high_[i] = high_[i] == kNone ? hi : std::max(high_[i], hi);
  }
}

// Only levels inside both ranges where both profiles have boxes count, and the largest need wins.
// For example, high 100, next low 40 and gap 30 give 90. With no such level, false is returned and
// `shift` is left untouched.
bool TLevelProfile::ShiftToClear(const TLevelProfile& next, int64_t gap, int64_t& shift) const {
  bool found = false;
  const int64_t from = std::max(first_, next.first_);
  const int64_t to = std::min(first_ + LevelCount(), next.first_ + next.LevelCount()) - 1;
  for (int64_t l = from; l <= to; ++l) {
    const int64_t high = High(l);
    const int64_t low = next.Low(l);
    if (high == kNone || low == kNone)
      continue;
    const int64_t need = high + gap - low;
    shift = found ? std::max(shift, need) : need;
    found = true;
  }
  return found;
}

namespace {

struct Packer {
  const TTreeGeometry& geo;

  // Floor division keeps a negative generation coordinate on a negative level; with BaseGap 20,
  // gen -5 is level -1 and gen 39 is level 1. BaseGap below 1 is treated as 1.
  int64_t Level(int64_t gen) const { return FloorDiv(gen, std::max(1, geo.BaseGap)); }

  void MoveAlongSiblings(TChartGroup& g, int32_t d) const {
    if (d == 0)
      return;
    if (geo.Vertical)
      g.MoveChildren(d, 0);
    else
      g.MoveChildren(0, d);
  }

  int32_t SibLow(const TChartElement& e) const { return geo.Vertical ? e.GetLeft() : e.GetTop(); }

  void AddBoxTo(TLevelProfile& p, const TChartGroup& box) const {
    if (box.Children.empty())
      return;
    const int64_t g0 = geo.Vertical ? box.GetTop() : box.GetLeft();
    const int64_t g1 = geo.Vertical ? box.GetBottom() : box.GetRight();
    const int64_t s0 = geo.Vertical ? box.GetLeft() : box.GetTop();
    const int64_t s1 = geo.Vertical ? box.GetRight() : box.GetBottom();
    // A box that ends exactly on a level boundary does not reach into the next level.
    p.AddBox(Level(g0), Level(std::max(g0, g1 - 1)), s0, s1);
  }

  TLevelProfile Pack(TBranchGroup& branch) const {
    const int64_t gap = int64_t{geo.Vertical ? 3 : 2} * geo.Step;
    TLevelProfile siblings;
    bool first = true;
    for (TBranchGroup* sub : branch.Branches()) {
      TLevelProfile p = Pack(*sub);
      // The first sub-branch stays where the builder put it and seeds the outline.
      if (first) {
        siblings = std::move(p);
        first = false;
        continue;
      }
      int64_t shift = 0;
      // With no shared level the shift stays 0, but the grid rounding below can still move the
      // sub-branch.
      if (siblings.Empty() || p.Empty() || !siblings.ShiftToClear(p, gap, shift))
        shift = 0;
      const int64_t oldLow = SibLow(*sub);
      int64_t newLow = oldLow + shift;
      if (geo.GridOn)
        newLow = RoundUpTo(newLow, std::max(1, geo.SibGrid()));
      // The profile is merged with the actual distance moved after rounding, not the raw shift, so
      // it matches the sub-branch's new place.
      const int32_t d = ClampToInt32(newLow - oldLow);
      MoveAlongSiblings(*sub, d);
      siblings.Merge(p, d);
    }
    // The box over the branches below it.
    TBranchGroup* firstChild = branch.FirstChild;
    TBranchGroup* lastChild = branch.LastChild;
    bool place = false;
    int64_t target = 0;
    // The connectors are read after the sub-branches were moved, since MoveChildren carries
    // Connector along. With Centre, BarStart 100 and BarEnd 260 give a target of 180.
    if (branch.HasBar && firstChild && lastChild) {
      branch.BarStart = firstChild->Connector;
      branch.BarEnd = lastChild->Connector;
      target = geo.Centre
                   ? int64_t{branch.BarStart} + (int64_t{branch.BarEnd} - branch.BarStart) / 2
                   : firstChild->Connector;
      place = true;
      // A family whose one child stands right under it needs no bar.
      branch.HasBar = branch.BarStart != branch.BarEnd;
    } else if (firstChild) {
      target = firstChild->Connector;
      place = true;
    }
    if (place && branch.Box) {
      if (geo.GridOn)
        target = geo.SnapSib(ClampToInt32(target));
      // Only the box moves, not the whole branch, so Connector is advanced here by the same
      // distance.
      const int32_t d = ClampToInt32(target - branch.Connector);
      MoveAlongSiblings(*branch.Box, d);
      branch.Connector = ClampToInt32(int64_t{branch.Connector} + d);
    }
    // Bounds are taken after every member has been moved, and the box joins the profile only at
    // its final place.
    branch.CalcGroupBounds();
    if (branch.Box)
      AddBoxTo(siblings, *branch.Box);
    return siblings;
  }
};

} // namespace

TLevelProfile CompactBranches(TBranchGroup& branch, const TTreeGeometry& geometry) {
  return Packer{geometry}.Pack(branch);
}

} // namespace sylvoran
