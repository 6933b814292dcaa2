#pragma once

// The layout step of a tree import: from a root person of a family data source to boxes and
// connectors in their final places, as branch records that the emitter (TTreeFlattener) turns
// into chart elements. Layouts never touch the chart document.

#include "family/FamilyRecord.h"
#include "settings/SettingValues.h"
#include "treeimport/BranchGroup.h"
#include "treeimport/TreeGeometry.h"

#include <QDate>

#include <memory>

namespace sylvoran {

class TTreeImport;

// What a layout hands on: the placed tree, its statistics box and a background to go behind
// everything else (the rings of a wheel chart). Any of them may be missing.
struct TLaidOutTree {
  std::unique_ptr<TChartGroup> Background;
  std::unique_ptr<TChartGroup> Statistics;
  std::unique_ptr<TBranchGroup> Tree;
};

class TTreeLayout {
public:
  virtual ~TTreeLayout() = default;
  // Walks the tree of `root` and places it; `today` dates the statistics box.
  virtual TLaidOutTree Lay(RecordId root, const QDate& today) = 0;
  // Lines leave a bar in the generation direction downward (descendant trees) or upward.
  virtual bool Descendant() const { return true; }
};

// The layout of a tree of branches side by side (descendant and ancestral trees): packs the
// branches and moves the tree right and down (never left or up) to the geometry's start point;
// with an alignment other than left on a grid the tree keeps its offset from the grid lines, so
// that connectors on grid lines stay there. Returns the x of the start point taken.
int32_t PackBranches(TBranchGroup& tree, const TTreeGeometry& geo, TextAlign alignment);

// The end of the layouts that pack branches side by side: PackBranches and, with "A&dd
// statistics", the statistics box under the tree.
TLaidOutTree PackAndPlace(TTreeImport& walk, std::unique_ptr<TBranchGroup> tree,
                          const QDate& today);

} // namespace sylvoran
