#pragma once

#include "chart/ChartGroup.h"

namespace sylvoran {

// One person or one family of a tree being built, with everything below it: its box group and
// its sub-branches. Exists only while a tree is built; flattening turns it into ordinary
// elements and it never reaches the chart or its file.
//
// The sibling axis is x when generations follow each other downward ("vertical") and y when
// they follow each other to the right ("horizontal"); the generation axis is the other one.
class TBranchGroup : public TChartGroup {
public:
  explicit TBranchGroup(bool vertical);

  int32_t BarLevel = 0;       // generation-axis coordinate of the bar joining the sub-branches
  int32_t BarStart = 0;       // sibling-axis coordinate where the bar starts
  int32_t BarEnd = 0;         // sibling-axis coordinate where the bar ends
  bool HasBar = false;        // a bar is to be drawn
  bool BarIsMarriage = false; // the bar joins several marriages of one person
  TBranchGroup* FirstChild = nullptr;
  TBranchGroup* LastChild = nullptr;
  TChartGroup* Box = nullptr; // this branch's own box (a member)
  int32_t Connector = 0;      // sibling-axis coordinate at which lines attach to the box
  bool Vertical = true;

  // Adds the branch's box group as a member.
  TChartGroup* SetBox(std::unique_ptr<TChartGroup> box);
  // Adds a sub-branch as the last member; it becomes the last (and maybe first) child.
  TBranchGroup* AddBranch(std::unique_ptr<TBranchGroup> branch);

  // Moves the connector and the bar with the members: the sibling-axis part of (dx, dy) goes to
  // Connector and, with a bar, to BarStart and BarEnd; the generation-axis part to BarLevel.
  // The bounds move with the members without being recomputed.
  void MoveChildren(int32_t dx, int32_t dy) override;
  // The union of the members' current rectangles; sub-branches are not recomputed (the builder
  // computes each branch once its members are complete).
  void CalcGroupBounds() override;

  // The sub-branches in order (members too).
  const std::vector<TBranchGroup*>& Branches() const { return branches_; }

  int32_t SiblingOf(int32_t x, int32_t y) const { return Vertical ? x : y; }
  int32_t GenerationOf(int32_t x, int32_t y) const { return Vertical ? y : x; }

private:
  std::vector<TBranchGroup*> branches_;
};

} // namespace sylvoran
