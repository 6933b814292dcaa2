#pragma once

#include <vector>

namespace sylvoran {

class TOutline;

// The selection of the open chart, as lists of outlines (the elements own the outlines).
struct Selection {
  std::vector<TOutline*> SelectedOutlines; // every selected element, group members included
  std::vector<TOutline*> AttachedOutlines; // lines joined to a selected element, not selected
  std::vector<TOutline*> FollowerOutlines; // lines following a dragged line end
  int SelectedGroupCount = 0;              // selected top-level groups
  int SelectedOtherCount = 0;              // selected top-level elements that are not groups

  int Count() const { return SelectedGroupCount + SelectedOtherCount; }
  bool Empty() const { return SelectedOutlines.empty(); }

  // Removes an outline from a list; true if it was there.
  static bool Remove(std::vector<TOutline*>& list, const TOutline* outline);
};

} // namespace sylvoran
