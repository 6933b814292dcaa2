#pragma once

// The end of an import: the branch records become ordinary chart content (bars between
// siblings, joins between lines, groups or loose elements), and the optional statistics box.

#include "chart/ChartElement.h"
#include "treeimport/TreeGeometry.h"

#include <memory>
#include <vector>

namespace sylvoran {

class ChartDocument;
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
  TTreeFlattener(ChartDocument& document, const TTreeGeometry& geometry,
                 const TFlattenOptions& options);

  // Turns the branch and everything below it into chart content, depth first, and discards
  // the branch records.
  void Flatten(std::unique_ptr<TBranchGroup> root);

  // The members of a box (the statistics box, say) onto the chart, grouped or loose as the
  // tree's boxes are.
  void PlaceBox(std::unique_ptr<TChartGroup> box);

  // Every element put on the chart, in order.
  const std::vector<TChartElement*>& Added() const { return added_; }
  // Selects what was put on the chart (lines first, then the rest with their joined lines).
  void SelectAdded(const EditContext& ctx) const;

private:
  void FlattenBranch(TBranchGroup& branch);
  std::unique_ptr<TChartLine> MakeBar(TBranchGroup& branch);
  void JoinToBar(TChartLine& bar, TChartGroup& box, const TBranchGroup& branch);
  // The members of a box (or the statistics group) onto the chart.
  void PlaceBox(TChartGroup& box);
  void Put(std::unique_ptr<TChartElement> element);

  ChartDocument& doc_;
  TTreeGeometry geo_;
  TFlattenOptions options_;
  std::vector<TChartElement*> added_;
};

} // namespace sylvoran
