#pragma once

// The walk of a descendant tree: one branch for each person and each family below the root,
// built recursively through the person's marriages and the family's children.

#include "treeimport/BranchGroup.h"
#include "treeimport/TreeImport.h"
#include "treeimport/TreeLayout.h"

#include <memory>

namespace sylvoran {

class TDescendantBuilder : public TTreeImport, public TTreeLayout {
public:
  using TTreeImport::TTreeImport;

  // The walk, then packing, placing and the statistics box.
  TLaidOutTree Lay(RecordId root, const QDate& today) override {
    return PackAndPlace(*this, Build(root), today);
  }

  // Builds the tree of `root` starting at the geometry's start point. None when nothing was
  // built (the root is unknown, or the user aborted before its box was made).
  std::unique_ptr<TBranchGroup> Build(RecordId root);

  // One person and everything below: the box at sibling-axis position `sib` (the cursor) and
  // generation-axis position `gen`, the person's marriages and their children. `sibExtent`
  // becomes at least the branch's far edge along the sibling axis, rounded up to the grid.
  // `incoming` is the parent family's down line when the family has this one child.
  TBranchGroup* BuildDescendantBranch(RecordId person, TBranchGroup* parent, int32_t sib,
                                      int32_t& sibExtent, TChartLine* incoming, bool isRoot,
                                      int32_t gen);

private:
  // One marriage of `person`. With `shared` the marriage and the spouse go into the person's own
  // box (`stack` says where its texts stand, `frameStart` where its frame begins) and the
  // person's branch serves as the family's; otherwise the family gets a box and a branch of its
  // own at (sib, gen) inside `personBranch`.
  TBranchGroup* BuildFamilyBranch(const MarriageLink& marriage, bool personIsWife,
                                  TBranchGroup* personBranch, TChartGroup* shared,
                                  TTextStack* stack, int32_t frameStart, int32_t sib,
                                  int32_t& sibExtent, int32_t gen);

  // The marriages of a person in order; when two following ones carry the same order value the
  // problem is shown and the marriages from there on are left out.
  QList<MarriageLink> MarriagesOf(RecordId person, SpouseRole role);

  // Where a box's texts end along the generation axis: their snapped bottom, or in the
  // horizontal layout their right edge rounded up to the grid.
  int32_t GenEnd(const TTextStack& s) const {
    return geo_.Vertical ? s.Y : geo_.RoundUpGen(s.Right);
  }
  int32_t SibEnd(const TTextStack& s) const { return geo_.Vertical ? s.Right : s.Y; }
  TTextStack StackAt(int32_t sib, int32_t gen) const;

  std::unique_ptr<TBranchGroup> root_;
};

} // namespace sylvoran
