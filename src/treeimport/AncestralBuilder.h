#pragma once

// The walk of an ancestral tree: one branch for each person, holding the person's box and the
// branches of the father and the mother. With "&Vertically" generations follow each other
// upward (the root at the bottom, boxes stacked from the bottom up); with "Hori&zontally" they
// follow each other to the right.

#include "treeimport/BranchGroup.h"
#include "treeimport/TreeImport.h"
#include "treeimport/TreeLayout.h"

#include <memory>

namespace sylvoran {

// The parents of a person: the marriage of the person's first child row, its husband when he
// exists and is not a woman, its wife when she exists and is a woman.
struct ParentsOf {
  RecordId Marriage = 0; // 0: none
  RecordId Father = 0;   // 0: unknown
  RecordId Mother = 0;
};
ParentsOf FindParents(const FamilySource& source, RecordId person);

class TAncestralBuilder : public TTreeImport, public TTreeLayout {
public:
  TAncestralBuilder(const FamilySource& source, const TreeImportSettings& settings,
                    const TTreeGeometry& geometry, int32_t databaseIndex, int32_t& nextElementId,
                    ProgressService& progress, MessageService& messages,
                    TPictureHooks pictures = {});

  // Builds the ancestry of `root` from the geometry's start point. None when nothing was built.
  std::unique_ptr<TBranchGroup> Build(RecordId root);

  TLaidOutTree Lay(RecordId root, const QDate& today) override {
    return PackAndPlace(*this, Build(root), today);
  }
  bool Descendant() const override { return false; }

private:
  // Where one ancestor goes.
  struct Place {
    TBranchGroup* Child = nullptr;  // the child's branch; none for the root
    RecordId Marriage = 0;          // the marriage whose texts go into this box; 0: none
    int32_t Sib = 0;                // sibling-axis cursor
    int32_t Gen = 0;                // the child's bar level (for the root: the start point)
    TChartLine* Incoming = nullptr; // the child's line, handed on to a single parent
    bool IsRoot = false;
  };

  // One person and their ancestry. `sibExtent` becomes at least the branch's far edge along the
  // sibling axis, rounded up to the grid.
  TBranchGroup* BuildAncestralBranch(RecordId person, const Place& at, int32_t& sibExtent);
  // The texts of one ancestor and of the marriage in which the ancestor is a parent.
  void AddAncestorBox(RecordId person, RecordId marriage, TChartGroup& box, TTextStack& stack,
                      bool alreadyPlaced);
  void AddMarriagePart(RecordId marriage, TChartGroup& box, TTextStack& stack);
  void AddPersonPart(RecordId person, TChartGroup& box, TTextStack& stack);

  // A generation-axis coordinate moved by `t` in the generation direction.
  int32_t Ahead(int32_t gen, int64_t t) const { return AddClamped(gen, dir_ * t); }
  bool Upward() const { return geo_.Vertical; }

  int dir_ = -1; // -1: generations go up; 1: to the right
  std::unique_ptr<TBranchGroup> root_;
};

} // namespace sylvoran
