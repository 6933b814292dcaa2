/*
 * Keeps a tree branch's connector, bar and bounds in step with its members as they are added and
 * moved, doing every coordinate sum in 64 bits and clamping it back to 32.
 */
#include "treeimport/BranchGroup.h"

#include <algorithm>
#include <limits>

namespace sylvoran {

namespace {

// The sum is formed in 64 bits before clamping, so INT32_MAX plus 10 stays at INT32_MAX instead of
// wrapping negative.
int32_t Shift(int32_t v, int32_t d) {
  return ClampToInt32(int64_t{v} + d);
}

} // namespace

TBranchGroup::TBranchGroup(bool vertical) : TChartGroup(0, nullptr), Vertical(vertical) {}

TChartGroup* TBranchGroup::SetBox(std::unique_ptr<TChartGroup> box) {
  // The pointer is taken before ownership moves into Children and stays valid because the group
  // keeps the member.
  Box = box.get();
  AddChild(std::move(box));
  return Box;
}

TBranchGroup* TBranchGroup::AddBranch(std::unique_ptr<TBranchGroup> branch) {
  TBranchGroup* b = branch.get();
  AddChild(std::move(branch));
  branches_.push_back(b);
  // Only the first branch added becomes FirstChild; every later one replaces LastChild.
  if (!FirstChild)
    FirstChild = b;
  LastChild = b;
  return b;
}

void TBranchGroup::MoveChildren(int32_t dx, int32_t dy) {
  const int32_t ds = Vertical ? dx : dy;
  const int32_t dg = Vertical ? dy : dx;
  Connector = Shift(Connector, ds);
  // The bar ends move only while a bar is to be drawn, but BarLevel moves every time.
  if (HasBar) {
    BarStart = Shift(BarStart, ds);
    BarEnd = Shift(BarEnd, ds);
  }
  BarLevel = Shift(BarLevel, dg);
  // Each group member, such as the box and the sub-branches, moves its own contents through this
  // same call.
  for (const auto& child : Children) {
    if (child->Kind == ekGroup)
      static_cast<TChartGroup&>(*child).MoveChildren(dx, dy);
  }
  Left = Shift(Left, dx);
  Top = Shift(Top, dy);
  SyncOutline();
}

void TBranchGroup::CalcGroupBounds() {
  // An empty branch gets zero size but keeps its old Left and Top.
  if (Children.empty()) {
    Width = 0;
    Height = 0;
    return;
  }
  const ChartRect b = *BoundsOf(Children);
  Left = b.Left;
  Top = b.Top;
  Width = ClampToInt32(int64_t{b.Right} - b.Left);
  Height = ClampToInt32(int64_t{b.Bottom} - b.Top);
}

} // namespace sylvoran
