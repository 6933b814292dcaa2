/*
 * Packs a built branch tree, moves it to the start point and, when asked, adds the statistics box
 * below it.
 */
#include "treeimport/TreeLayout.h"

#include "treeimport/BranchPacker.h"
#include "treeimport/TreeImport.h"

#include <algorithm>

namespace sylvoran {

namespace {

// The remainder lies in 0 to m - 1 for negative v too; m must not be zero.
int64_t PositiveMod(int64_t v, int64_t m) {
  const int64_t r = v % m;
  return r < 0 ? r + m : r;
}

} // namespace

int32_t PackBranches(TBranchGroup& tree, const TTreeGeometry& geo, TextAlign alignment) {
  CompactBranches(tree, geo);
  tree.CalcGroupBounds();
  int64_t x0 = geo.X0;
  // x0 keeps the tree's offset from the grid: X0 30, GridX 20 and a left of -47 give 30 + 13 = 43.
  if (alignment != TextAlign::Left && geo.GridOn)
    x0 += PositiveMod(tree.GetLeft(), geo.GridX);
  // The tree is only moved right and down, never back toward the start point.
  const int32_t dx = ClampToInt32(std::max<int64_t>(0, x0 - tree.GetLeft()));
  const int32_t dy = ClampToInt32(std::max<int64_t>(0, int64_t{geo.Y0} - tree.GetTop()));
  if (dx != 0 || dy != 0)
    tree.MoveChildren(dx, dy);
  return ClampToInt32(x0);
}

TLaidOutTree PackAndPlace(TTreeImport& walk, std::unique_ptr<TBranchGroup> tree,
                          const QDate& today) {
  TLaidOutTree out;
  if (!tree)
    return out;
  const TTreeGeometry& geo = walk.Geometry();
  const int32_t x0 = PackBranches(*tree, geo, walk.Settings().Import.Alignment);
  if (walk.Settings().Root.AddStatistics) {
    // The box goes at x0, Y0 below the tree's bottom.
    out.Statistics = walk.MakeStatisticsBox(x0, ClampToInt32(int64_t{tree->GetBottom()} + geo.Y0),
                                            walk.RunStatistics(today));
  }
  out.Tree = std::move(tree);
  return out;
}

} // namespace sylvoran
