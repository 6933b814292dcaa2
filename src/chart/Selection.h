#pragma once

#include "chart/LineStyle.h"

#include <cstdint>
#include <vector>

namespace sylvoran {

class TOutline;

// The selection of the open chart, as lists of outlines (the elements own the outlines).
struct Selection {
  std::vector<TOutline*> SelectedOutlines; // every selected element, group members included
  std::vector<TOutline*> AttachedOutlines; // lines joined to a selected element, not selected
  std::vector<TOutline*> FollowerOutlines; // lines following a dragged line end
  // Outlines taken out of SelectedOutlines to highlight a join target during a drag; the
  // elements keep them until deselected.
  std::vector<TOutline*> DetachedOutlines;
  int SelectedGroupCount = 0; // selected top-level groups
  int SelectedOtherCount = 0; // selected top-level elements that are not groups
  // Pen of the outlines: dotted while selecting and moving, solid while a new element is drawn.
  uint8_t OutlineStyle = lsDot;

  int Count() const { return SelectedGroupCount + SelectedOtherCount; }
  bool Empty() const { return SelectedOutlines.empty(); }

  // Removes an outline from a list; true if it was there.
  static bool Remove(std::vector<TOutline*>& list, const TOutline* outline);
};

} // namespace sylvoran
