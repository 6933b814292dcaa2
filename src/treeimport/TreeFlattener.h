#pragma once

// The one step of every tree import that makes chart elements: the branch records become
// ordinary chart content (bars between siblings, joins between lines, groups or loose
// elements); the statistics box and any background of the layout join them. The elements are
// handed to the caller, which puts them on the chart.

#include "chart/ChartElement.h"
#include "treeimport/TreeGeometry.h"

#include <memory>
#include <vector>

namespace sylvoran {

class TBranchGroup;
class TChartGroup;
class TChartLine;

struct TFlattenOptions {
  bool Descendant = true;    // lines run away from a bar downward (else upward)
  bool JoinLines = true;     // "Join lines", checked and enabled
  bool GroupElements = true; // "&Group tree elements"
  LineStyleSetting NormalLine;
  LineStyleSetting MarriageLine;
};

class TTreeFlattener {
public:
  // New elements take their ids from `nextElementId` (the import's own counter).
  TTreeFlattener(int32_t& nextElementId, const TTreeGeometry& geometry,
                 const TFlattenOptions& options);

  // Turns the branch and everything below it into chart content, depth first, and discards
  // the branch records.
  void Flatten(std::unique_ptr<TBranchGroup> root);

  // The members of a box (the statistics box, say) onto the chart, grouped or loose as the
  // tree's boxes are.
  void PlaceBox(std::unique_ptr<TChartGroup> box);

  // A finished element (a background group, say) as it is, after what was made so far.
  void PlaceElement(std::unique_ptr<TChartElement> element);

  // The elements made so far, in order; the flattener is empty afterwards.
  std::vector<std::unique_ptr<TChartElement>> TakeElements();

private:
  void FlattenBranch(TBranchGroup& branch);
  std::unique_ptr<TChartLine> MakeBar(TBranchGroup& branch);
  void JoinToBar(TChartLine& bar, TChartGroup& box, const TBranchGroup& branch);
  // The members of a box (or the statistics group) onto the chart.
  void PlaceBox(TChartGroup& box);
  void Put(std::unique_ptr<TChartElement> element);

  int32_t& nextId_;
  TTreeGeometry geo_;
  TFlattenOptions options_;
  std::vector<std::unique_ptr<TChartElement>> made_;
};

} // namespace sylvoran
