/*
 * Removes only the first matching pointer from a selection list; the outline itself stays alive.
 */
#include "chart/Selection.h"

#include <algorithm>

namespace sylvoran {

bool Selection::Remove(std::vector<TOutline*>& list, const TOutline* outline) {
  auto it = std::find(list.begin(), list.end(), outline);
  if (it == list.end()) {
    return false;
  }
  list.erase(it);
  return true;
}

} // namespace sylvoran
