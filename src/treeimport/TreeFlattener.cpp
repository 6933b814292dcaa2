#include "treeimport/TreeFlattener.h"

#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "treeimport/BranchGroup.h"
#include "treeimport/TreeImport.h"

namespace sylvoran {

TTreeFlattener::TTreeFlattener(int32_t& nextElementId, const TTreeGeometry& geometry,
                               const TFlattenOptions& options)
    : nextId_(nextElementId), geo_(geometry), options_(options) {}

void TTreeFlattener::Flatten(std::unique_ptr<TBranchGroup> root) {
  if (root)
    FlattenBranch(*root);
}

void TTreeFlattener::FlattenBranch(TBranchGroup& branch) {
  if (std::unique_ptr<TChartLine> bar = MakeBar(branch))
    Put(std::move(bar));
  // The members in order: the box and the sub-branches. The branch record itself goes away
  // with its (emptied) members when the caller drops the root.
  for (const auto& child : branch.Children) {
    if (child.get() == branch.Box)
      PlaceBox(*branch.Box);
    else if (child->Kind == ekGroup)
      FlattenBranch(static_cast<TBranchGroup&>(*child));
  }
}

std::unique_ptr<TChartLine> TTreeFlattener::MakeBar(TBranchGroup& branch) {
  if (!branch.HasBar)
    return nullptr;
  auto bar = std::make_unique<TChartLine>(0, &nextId_);
  bar->Pen = ImportPen(branch.BarIsMarriage ? options_.MarriageLine : options_.NormalLine);
  const ChartPoint a = geo_.At(branch.BarStart, branch.BarLevel);
  const ChartPoint b = geo_.At(branch.BarEnd, branch.BarLevel);
  bar->SetPoints(a.X, a.Y, b.X, b.Y);
  if (options_.JoinLines) {
    // The lines that meet the bar are those of the branch's own box (the line down to it) and
    // of its sub-branches' boxes (the lines down from it).
    if (branch.Box)
      JoinToBar(*bar, *branch.Box, branch);
    for (TBranchGroup* sub : branch.Branches()) {
      if (sub->Box)
        JoinToBar(*bar, *sub->Box, branch);
    }
  }
  return bar;
}

void TTreeFlattener::JoinToBar(TChartLine& bar, TChartGroup& box, const TBranchGroup& branch) {
  for (const auto& e : box.Children) {
    if (e->Kind != ekLine)
      continue;
    auto& line = static_cast<TChartLine&>(*e);
    for (const bool atStart : {true, false}) {
      const int32_t x = atStart ? line.StartX : line.EndX;
      const int32_t y = atStart ? line.StartY : line.EndY;
      const int32_t ox = atStart ? line.EndX : line.StartX;
      const int32_t oy = atStart ? line.EndY : line.StartY;
      if (geo_.Gen(x, y) != branch.BarLevel)
        continue;
      bar.AddJoin(&line, atStart);
      const int32_t along = geo_.Sib(x, y);
      const int32_t other = geo_.Gen(ox, oy);
      // Downward for descendant trees and upward for ancestral ones in the vertical layout;
      // always to the right in the horizontal layout.
      const bool away = !geo_.Vertical ? other > branch.BarLevel
                                       : (options_.Descendant ? other > branch.BarLevel
                                                              : other < branch.BarLevel);
      if (!away)
        continue;
      if (along == branch.BarStart)
        line.AddJoin(&bar, true);
      else if (along == branch.BarEnd)
        line.AddJoin(&bar, false);
    }
  }
}

void TTreeFlattener::PlaceBox(TChartGroup& box) {
  std::vector<std::unique_ptr<TChartElement>> members = box.TakeChildren();
  if (members.empty())
    return;
  if (members.size() == 1 || !options_.GroupElements) {
    for (auto& e : members)
      Put(std::move(e));
    return;
  }
  std::vector<std::unique_ptr<TChartElement>> grouped;
  for (auto& e : members) {
    // Joined lines stay out of the group, so that they can follow the elements they join.
    if (options_.JoinLines && IsLineElement(*e))
      Put(std::move(e));
    else
      grouped.push_back(std::move(e));
  }
  if (grouped.size() == 1) {
    Put(std::move(grouped.front()));
    return;
  }
  if (grouped.empty())
    return;
  auto group = std::make_unique<TChartGroup>(0, &nextId_);
  for (auto& e : grouped)
    group->AddChild(std::move(e));
  group->CalcGroupBounds();
  Put(std::move(group));
}

void TTreeFlattener::PlaceBox(std::unique_ptr<TChartGroup> box) {
  if (box)
    PlaceBox(*box);
}

void TTreeFlattener::PlaceElement(std::unique_ptr<TChartElement> element) {
  if (element)
    Put(std::move(element));
}

void TTreeFlattener::Put(std::unique_ptr<TChartElement> element) {
  made_.push_back(std::move(element));
}

std::vector<std::unique_ptr<TChartElement>> TTreeFlattener::TakeElements() {
  return std::move(made_);
}

} // namespace sylvoran
