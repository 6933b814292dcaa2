#pragma once

#include <vector>

namespace sylvoran {

class ChartEditor;
class TChartElement;

// Edges and middles the Align commands line elements up on.
enum class AlignEdge { Left, Centre, Right, Top, Middle, Bottom };

// The commands of the Edit and Align menus that act on the selection: order, alignment and
// spacing, select all, delete, group, ungroup, unjoin, editing a text, undo and redo.
class EditCommands {
public:
  explicit EditCommands(ChartEditor& editor) : ed_(editor) {}

  void SendToBack();
  void BringToFront();
  // One step down or up. The selection is visited in chart order, so that a run of adjacent
  // selected elements moves as one block and neighbours never cancel each other.
  void SendBackward();
  void BringForward();
  // Lines the top-level selected elements up on the first selected one's edge or middle.
  void Align(AlignEdge edge);
  // Spreads three or more elements evenly between the outermost two.
  void SpaceEvenly(bool horizontal);
  // Gives every selected curved line the circle centre of the first one.
  void CentreArcs();
  void SelectAll();
  void Delete();
  void Group();
  void Ungroup();
  void Unjoin();
  void EditText();
  void Undo();
  void Redo();

private:
  // Puts the chart's top-level elements into `order` (a permutation of them) with one undo step;
  // false when the order is unchanged.
  bool Reorder(const std::vector<TChartElement*>& order);
  void AfterShift();

  ChartEditor& ed_;
};

} // namespace sylvoran
