/*
 * Carries out the arrange, align, group, join, delete, select-all, text-edit and undo commands on
 * the chart held by ed_. A command first gathers the distinct top-level selected elements. When
 * nothing would change, it returns without recording anything. Otherwise it records one undo step,
 * described by DescribeSelection, before altering the chart. Moves are collected as shifts per
 * element and applied in one ShiftElements call, and reordering builds a complete new order for
 * Reorder. A command that changes the chart ends with SetModified and RefreshCommands, so the
 * command states are recomputed.
 */
#include "editor/EditCommands.h"

#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/Describe.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace sylvoran {

namespace {

// The rectangle an element is aligned by: the ends of a line or curved line, else its
// rectangle. A line drawn right to left or upwards is measured from its other end.
ChartRect EdgeRect(const TChartElement& e) {
  // The box is spanned by the start and end points, put in order with min and max. Example: start
  // (300, 50) and end (100, 200) give left 100, top 50, right 300, bottom 200.
  if (e.Kind == ekArc) {
    const auto& a = static_cast<const TChartArc&>(e);
    return {std::min(a.StartX, a.EndX), std::min(a.StartY, a.EndY), std::max(a.StartX, a.EndX),
            std::max(a.StartY, a.EndY)};
  }
  return {e.GetLeft(), e.GetTop(), e.GetRight(), e.GetBottom()};
}

int64_t EdgeOf(const ChartRect& r, AlignEdge edge) {
  switch (edge) {
  case AlignEdge::Left:
    return r.Left;
  case AlignEdge::Right:
    return r.Right;
  case AlignEdge::Centre:
    // Widened to 64 bits before adding, so two large coordinates cannot overflow. The division
    // truncates, so left 1 and right 4 give 2.
    return (int64_t{r.Left} + r.Right) / 2;
  case AlignEdge::Top:
    return r.Top;
  case AlignEdge::Bottom:
    return r.Bottom;
  case AlignEdge::Middle:
    return (int64_t{r.Top} + r.Bottom) / 2;
  }
  return 0;
}

bool Horizontal(AlignEdge edge) {
  return edge == AlignEdge::Left || edge == AlignEdge::Centre || edge == AlignEdge::Right;
}

// The chart order with the `selected` elements taken to the front (the top) or to the back.
// From the last selected to the first, each goes to that end: the first ends highest at the
// front and lowest at the back.
std::vector<TChartElement*> SelectedToEnd(const ElementList& list,
                                          const std::vector<TChartElement*>& selected, bool front) {
  // Example: the list A B C D with B and D selected, to the front. D goes to the end (A B C D),
  // then B (A C D B), so B, the first selected, ends on top. A selected element not in the list is
  // skipped.
  std::vector<TChartElement*> order;
  for (const auto& up : list) {
    order.push_back(up.get());
  }
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    auto at = std::find(order.begin(), order.end(), *it);
    if (at != order.end()) {
      order.erase(at);
      if (front) {
        order.push_back(*it);
      } else {
        order.insert(order.begin(), *it);
      }
    }
  }
  return order;
}

} // namespace

// Returns false without an undo step when `order` already matches the list. Otherwise it rebuilds
// the list from the same owned elements in the new order.
bool EditCommands::Reorder(const std::vector<TChartElement*>& order) {
  ElementList& list = ed_.Document().Elements();
  bool same = order.size() == list.size();
  for (size_t i = 0; same && i < order.size(); ++i) {
    same = order[i] == list[i].get();
  }
  if (same) {
    return false;
  }
  ed_.RecordUndo(uaAlign, DescribeSelection(ed_.Sel()));
  ElementList& live = ed_.Document().Elements();
  // Ownership is held in a map keyed by raw pointer, then moved back in the new order. at() throws
  // for an entry of `order` that is not a key.
  std::unordered_map<const TChartElement*, std::unique_ptr<TChartElement>> owned;
  for (auto& up : live) {
    owned.emplace(up.get(), std::move(up));
  }
  live.clear();
  for (TChartElement* e : order) {
    live.push_back(std::move(owned.at(e)));
  }
  const EditContext ctx = ed_.Context();
  // Only selected elements are invalidated. The whole drawing area is invalidated after this as
  // well.
  for (TChartElement* e : order) {
    if (e->IsSelected()) {
      e->Invalidate(ctx);
    }
  }
  ed_.SetModified();
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
  return true;
}

void EditCommands::SendToBack() {
  Reorder(SelectedToEnd(ed_.Document().Elements(), TopLevelSelected(ed_.Sel()), false));
}

void EditCommands::BringToFront() {
  Reorder(SelectedToEnd(ed_.Document().Elements(), TopLevelSelected(ed_.Sel()), true));
}

void EditCommands::SendBackward() {
  const std::vector<TChartElement*> top = TopLevelSelected(ed_.Sel());
  const std::unordered_set<const TChartElement*> selected(top.begin(), top.end());
  std::vector<TChartElement*> order;
  for (const auto& up : ed_.Document().Elements()) {
    order.push_back(up.get());
  }
  // Walking up from the bottom, each selected element swaps with an unselected one just below it,
  // so a selected block moves down one place as a whole. Example: A B C with B and C selected: i=1
  // gives B A C, i=2 gives B C A.
  for (size_t i = 1; i < order.size(); ++i) {
    if (selected.count(order[i]) && !selected.count(order[i - 1])) {
      std::swap(order[i], order[i - 1]);
    }
  }
  Reorder(order);
}

void EditCommands::BringForward() {
  const std::vector<TChartElement*> top = TopLevelSelected(ed_.Sel());
  const std::unordered_set<const TChartElement*> selected(top.begin(), top.end());
  std::vector<TChartElement*> order;
  for (const auto& up : ed_.Document().Elements()) {
    order.push_back(up.get());
  }
  // The mirror of SendBackward, walking down from the top. Example: A B C with A and B selected:
  // i=2 gives A C B, i=1 gives C A B.
  for (size_t i = order.size(); i-- > 1;) {
    if (selected.count(order[i - 1]) && !selected.count(order[i])) {
      std::swap(order[i], order[i - 1]);
    }
  }
  Reorder(order);
}

// The shared tail of the moving commands. Handles are placed again because the elements have
// moved.
void EditCommands::AfterShift() {
  ed_.PlaceSingleHandles();
  ed_.SetModified();
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
}

void EditCommands::Align(AlignEdge edge) {
  const std::vector<TChartElement*> top = TopLevelSelected(ed_.Sel());
  if (top.size() < 2) {
    return;
  }
  // The first top-level selected element is the reference and never moves. Example: Left with
  // lefts 100, 140 and 90 shifts the second by -40 and the third by 10.
  const int64_t reference = EdgeOf(EdgeRect(*top.front()), edge);
  std::unordered_map<TChartElement*, ChartPoint> shifts;
  for (TChartElement* e : top) {
    // The 64-bit difference is clamped to 32 bits. Zero shifts are left out, so an already aligned
    // selection records no undo step.
    const int32_t d = ClampToInt32(reference - EdgeOf(EdgeRect(*e), edge));
    if (d != 0) {
      shifts[e] = Horizontal(edge) ? ChartPoint{d, 0} : ChartPoint{0, d};
    }
  }
  if (shifts.empty()) {
    return;
  }
  ed_.RecordUndo(uaAlign, DescribeSelection(ed_.Sel()));
  ed_.ShiftElements(shifts);
  AfterShift();
}

void EditCommands::SpaceEvenly(bool horizontal) {
  const std::vector<TChartElement*> top = TopLevelSelected(ed_.Sel());
  const size_t n = top.size();
  if (n < 3) {
    return;
  }
  std::vector<ChartRect> rects;
  for (const TChartElement* e : top) {
    rects.push_back(EdgeRect(*e));
  }
  auto lo = [&](const ChartRect& r) { return int64_t{horizontal ? r.Left : r.Top}; };
  auto hi = [&](const ChartRect& r) { return int64_t{horizontal ? r.Right : r.Bottom}; };
  // first and last are the outermost edges across all elements, and sum adds up each element's own
  // extent.
  int64_t first = lo(rects[0]);
  int64_t last = hi(rects[0]);
  int64_t sum = 0;
  for (const ChartRect& r : rects) {
    first = std::min(first, lo(r));
    last = std::max(last, hi(r));
    sum += hi(r) - lo(r);
  }
  // The free space is split into n-1 gaps, rounded half away from zero. Example: horizontal spans
  // 0–10, 30–40 and 90–100 give a gap of (100-0-30)/2 = 35, so the middle element starts at 45, a
  // shift of 15.
  const int64_t gap =
      RoundHalfAway(static_cast<double>(last - first - sum) / static_cast<double>(n - 1));
  // Elements are placed in order of their leading edge. stable_sort keeps selection order for
  // ties.
  std::vector<size_t> sorted(n);
  std::iota(sorted.begin(), sorted.end(), size_t{0});
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](size_t a, size_t b) { return lo(rects[a]) < lo(rects[b]); });
  std::unordered_map<TChartElement*, ChartPoint> shifts;
  int64_t previousEnd = hi(rects[sorted[0]]);
  // Only the inner elements move. The first and last in sorted order stay put.
  for (size_t k = 1; k + 1 < n; ++k) {
    const ChartRect& r = rects[sorted[k]];
    const int64_t newStart = previousEnd + gap;
    const int32_t d = ClampToInt32(newStart - lo(r));
    if (d != 0) {
      shifts[top[sorted[k]]] = horizontal ? ChartPoint{d, 0} : ChartPoint{0, d};
    }
    previousEnd = newStart + (hi(r) - lo(r));
  }
  if (shifts.empty()) {
    return;
  }
  ed_.RecordUndo(uaAlign, DescribeSelection(ed_.Sel()));
  ed_.ShiftElements(shifts);
  AfterShift();
}

void EditCommands::CentreArcs() {
  std::vector<TChartArc*> arcs;
  for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
    // Only curved arcs count, as Straight ones are skipped. The first is the reference, and the
    // others move so that their box centres meet its centre.
    if (e->Kind == ekArc && !static_cast<TChartArc*>(e)->Straight) {
      arcs.push_back(static_cast<TChartArc*>(e));
    }
  }
  if (arcs.size() < 2) {
    return; // nothing to centre on, or nothing to move
  }
  auto centre = [](const TChartArc& a) {
    return std::pair<double, double>{(static_cast<double>(a.BoxLeft) + a.BoxRight) / 2,
                                     (static_cast<double>(a.BoxTop) + a.BoxBottom) / 2};
  };
  const auto [rx, ry] = centre(*arcs.front());
  std::unordered_map<TChartElement*, ChartPoint> shifts;
  for (size_t i = 1; i < arcs.size(); ++i) {
    const auto [cx, cy] = centre(*arcs[i]);
    // Example: reference centre (50, 50) and another centre (40, 70) give the shift (10, -20).
    const ChartPoint d{Round32(rx - cx), Round32(ry - cy)};
    if (d.X != 0 || d.Y != 0) {
      shifts[arcs[i]] = d;
    }
  }
  if (shifts.empty()) {
    return;
  }
  ed_.RecordUndo(uaAlign, DescribeSelection(ed_.Sel()));
  ed_.ShiftElements(shifts);
  AfterShift();
}

void EditCommands::SelectAll() {
  // With the text editor open, select all acts on the editor's text instead of the chart.
  if (TextEditorPort* editor = ed_.TextEditor(); editor && editor->IsOpen()) {
    editor->SelectAll();
    ed_.RefreshCommands();
    return;
  }
  // Switches to the pointer tool and clears the old selection first. Hidden elements stay
  // unselected.
  ed_.SelectTool(tlPointer);
  ed_.DeselectAll();
  const EditContext ctx = ed_.Context();
  for (const auto& up : ed_.Document().Elements()) {
    if (up->Visible) {
      up->Select(ctx, false, true);
      up->Invalidate(ctx);
    }
  }
  ed_.PlaceSingleHandles();
  ed_.RefreshCommands();
}

void EditCommands::Delete() {
  if (TextEditorPort* editor = ed_.TextEditor(); editor && editor->IsOpen()) {
    editor->DeleteKey();
    return;
  }
  // Each top-level element is gathered once before anything is freed, so no freed element is
  // reached again (a group's members go with it).
  const std::vector<TChartElement*> top = TopLevelSelected(ed_.Sel());
  if (top.empty()) {
    return;
  }
  // Recorded before DeselectAll, because DescribeSelection reads the current selection.
  ed_.RecordUndo(uaDelete, DescribeSelection(ed_.Sel()));
  ed_.DeselectAll();
  for (TChartElement* e : top) {
    ed_.DeleteElement(e);
  }
  ed_.SetModified();
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
}

void EditCommands::Group() {
  Selection& sel = ed_.Sel();
  const std::vector<TChartElement*> top = TopLevelSelected(sel);
  if (top.size() < 2) {
    return;
  }
  // This is the nesting of the deepest member. A depth of MaxNesting or more is refused with a
  // warning that names the limit.
  int deepest = 0;
  for (const TChartElement* e : top) {
    deepest = std::max(deepest, TChartGroup::NestingOf(*e));
  }
  if (deepest >= TChartGroup::MaxNesting) {
    ed_.Messages().ShowMessage(FillMessage(Catalogue::Current().Msg(Msg::GroupTooDeep), {},
                                           {QString::number(TChartGroup::MaxNesting)}),
                               MessageKind::Warning, ButtonOK);
    return;
  }
  ChartDocument& doc = ed_.Document();
  // Recorded before DeselectAll, for the same reason as in Delete.
  ed_.RecordUndo(uaGroup, DescribeSelection(sel));
  const std::unordered_set<const TChartElement*> chosen(top.begin(), top.end());
  // The group takes the lowest place of its members; when a member of a selected group was
  // selected too (it has no place of its own in the chart), the group goes on top.
  bool onTop = false;
  for (const TOutline* o : sel.SelectedOutlines) {
    if (o && o->Element && o->Element->Parent && !o->Attached) {
      onTop = true;
      break;
    }
  }
  ed_.DeselectAll();
  ElementList& list = doc.Elements();
  // place becomes the number of kept elements before the first chosen one. Example: A B C D with B
  // and D chosen: place is 1, kept is A C, and the group goes between A and C.
  size_t place = list.size();
  auto group = std::make_unique<TChartGroup>(NewElementId(doc.NextElementId()));
  ElementList kept;
  for (auto& up : list) {
    if (chosen.count(up.get())) {
      place = std::min(place, kept.size());
      group->AddChild(std::move(up)); // in chart order, so the drawing order stays
    } else {
      kept.push_back(std::move(up));
    }
  }
  group->CalcGroupBounds();
  TChartGroup* added = group.get();
  // When no list element was chosen, place is still list.size(), larger than kept.size(), so the
  // group goes on top.
  if (onTop || place > kept.size()) {
    place = kept.size();
  }
  kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(place), std::move(group));
  list = std::move(kept);
  const EditContext ctx = ed_.Context();
  // The new group becomes the only selection, since DeselectAll ran before the list was rebuilt.
  added->Select(ctx, false, true);
  added->Invalidate(ctx);
  ed_.PlaceSingleHandles();
  ed_.SetModified();
  ed_.RefreshCommands();
}

void EditCommands::Ungroup() {
  Selection& sel = ed_.Sel();
  std::vector<TChartGroup*> groups;
  for (TChartElement* e : TopLevelSelected(sel)) {
    if (e->Kind == ekGroup) {
      groups.push_back(static_cast<TChartGroup*>(e));
    }
  }
  if (groups.empty()) {
    return;
  }
  ed_.RecordUndo(uaUngroup, DescribeSelection(sel));
  ed_.HideHandles();
  ChartDocument& doc = ed_.Document();
  const EditContext ctx = ed_.Context();
  // Each group is invalidated first so that its old area is redrawn.
  for (TChartGroup* g : groups) {
    g->Invalidate(ctx);
    // The members go back where the group stood, in its order, and stay selected and counted.
    TChartGroup::Ungroup(doc.Elements(), *g, true, &sel);
    // SelectedGroupCount drops only when the group's outline was really in the selection, keeping
    // the count in step with the list.
    if (g->Outline) {
      if (Selection::Remove(sel.SelectedOutlines, g->Outline.get())) {
        --sel.SelectedGroupCount;
      }
      g->Outline.reset();
    }
    // Joins are untied before the group is taken from the document.
    g->UntieJoins();
    doc.TakeElement(g); // the empty group is freed here
  }
  ed_.PlaceSingleHandles();
  ed_.SetModified();
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
}

void EditCommands::Unjoin() {
  Selection& sel = ed_.Sel();
  std::vector<TChartElement*> elements;
  std::unordered_set<const TChartElement*> seen;
  bool any = false;
  // Collects the distinct, unattached selected elements. any becomes true when one has joins or,
  // as a line, is tied at either end. Without one, nothing is recorded.
  for (const TOutline* o : sel.SelectedOutlines) {
    TChartElement* e = o ? o->Element : nullptr;
    if (!e || o->Attached || !seen.insert(e).second) {
      continue;
    }
    elements.push_back(e);
    if (!e->Joins.empty()) {
      any = true;
    }
    if (e->Kind == ekLine) {
      const auto& line = static_cast<const TChart1D&>(*e);
      any = any || line.StartElement || line.EndElement;
    }
  }
  if (!any) {
    return;
  }
  ed_.RecordUndo(uaUnjoin, DescribeSelection(sel));
  const EditContext ctx = ed_.Context();
  for (TChartElement* e : elements) {
    // The joins are copied and the element's list is cleared. Each line whose end points at this
    // element is then freed at that end.
    const std::vector<TJoin> joins = e->Joins;
    e->Joins.clear();
    for (const TJoin& j : joins) {
      TChart1D* line = j.Line;
      if (!line) {
        continue;
      }
      if (j.AtStart && line->StartElement == e) {
        line->StartElement = nullptr;
      } else if (!j.AtStart && line->EndElement == e) {
        line->EndElement = nullptr;
      }
      // A line whose outline is attached is deselected as well.
      if (line->Outline && line->Outline->Attached) {
        line->Deselect(ctx, false);
      }
      line->Invalidate(ctx);
    }
    // A selected line also lets go of the elements at its own ends. RemoveJoin's flag names the
    // end, with true for the start.
    if (e->Kind == ekLine) {
      auto& line = static_cast<TChartLine&>(*e);
      if (line.StartElement) {
        line.StartElement->RemoveJoin(&line, true);
        line.StartElement = nullptr;
      }
      if (line.EndElement) {
        line.EndElement->RemoveJoin(&line, false);
        line.EndElement = nullptr;
      }
    }
    e->Invalidate(ctx);
  }
  ed_.PlaceSingleHandles();
  ed_.SetModified();
  ed_.RefreshCommands();
}

void EditCommands::EditText() {
  // Opens the editor only for a single selected text element. Otherwise nothing happens.
  TChartElement* e = ed_.SingleSelected();
  TextEditorPort* editor = ed_.TextEditor();
  if (!editor || !e || e->Kind != ekText) {
    return;
  }
  editor->BeginEditText(static_cast<TChartText*>(e));
  ed_.RefreshCommands();
}

void EditCommands::Undo() {
  // While the editor is open, Undo undoes typing instead of a chart step.
  if (ed_.TextEditorOpen()) {
    ed_.TextEditor()->UndoTyping();
    ed_.RefreshCommands();
    return;
  }
  // false means no step was applied, so nothing is redrawn.
  if (!ed_.Document().Undo()) {
    return;
  }
  const EditContext ctx = ed_.Context();
  // Every element's bounds are recomputed after the document restores its state and before the
  // redraw.
  for (const auto& up : ed_.Document().Elements()) {
    up->UpdateBounds(ctx);
  }
  ed_.SetModified();
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
}

void EditCommands::Redo() {
  // Redo is ignored while the editor is open, in line with Redo being disabled in that state.
  if (ed_.TextEditorOpen() || !ed_.Document().Redo()) {
    return;
  }
  const EditContext ctx = ed_.Context();
  for (const auto& up : ed_.Document().Elements()) {
    up->UpdateBounds(ctx);
  }
  ed_.SetModified();
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
}

} // namespace sylvoran
