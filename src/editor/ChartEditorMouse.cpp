// The pointer over the drawing area: hover, left and right drags, double click, keys and
// automatic scrolling.

#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/Describe.h"
#include "settings/Preferences.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace sylvoran {

namespace {

// An element counts as selected only when it has an outline that is not marked attached. A null
// element, an element without an outline, and a line carried along as attached all give false.
bool IsSelectedElement(const TChartElement* e) {
  return e && e->Outline && !e->Outline->Attached;
}

} // namespace

// ---------------------------------------------------------------- dispatch

void ChartEditor::MousePress(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers mods) {
  // While a long operation runs, presses are dropped, not kept for later.
  if (window_.LongOperationRunning()) {
    return; // ignored, not queued
  }
  // Stored before dispatch because the Ctrl key handlers, the rubber band and the outline moves
  // all read the last pointer position.
  lastPixel_ = pixel;
  switch (button) {
  case Qt::LeftButton:
  case Qt::RightButton:
    // A handleButton_ of 2 means no handle drag is under way; MouseMove and MouseRelease send
    // every other value to the handle code. Handles win over elements only with the pointer tool,
    // with no drag running and no paste waiting.
    if (handleButton_ == 2 && !leftDrag_ && !rightDrag_ && tool_ == tlPointer && !pasting_) {
      // HandleAt gives 0 when no handle lies under the pixel.
      if (const int tag = HandleAt(pixel)) {
        HandlePress(tag, button, pixel, mods);
        return;
      }
    }
    if (button == Qt::LeftButton) {
      LeftPress(pixel, mods);
    } else {
      RightPress(pixel);
    }
    break;
  case Qt::MiddleButton:
    // The chart point under the pointer is passed, so the zoom change is tied to where the middle
    // button was pressed.
    window_.ZoomOneToOne(ChartOf(pixel));
    break;
  default:
    break;
  }
}

void ChartEditor::MouseMove(QPoint pixel, Qt::KeyboardModifiers) {
  if (window_.LongOperationRunning()) {
    return;
  }
  lastPixel_ = pixel;
  // Checked in this order: a handle drag, then a left drag, then a right drag, else plain hover.
  // Hover updates the status line itself.
  if (handleButton_ != 2) {
    HandleMove(pixel);
    return;
  }
  if (leftDrag_) {
    UpdateStatus(pixel);
    LeftMove(pixel);
    return;
  }
  if (rightDrag_) {
    UpdateStatus(pixel);
    RightMove(pixel);
    return;
  }
  Hover(pixel);
}

void ChartEditor::MouseRelease(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers mods) {
  // Releases are not blocked by a long operation, so a drag that began before it can still end.
  if (handleButton_ != 2) {
    if (button == Qt::LeftButton || button == Qt::RightButton) {
      HandleRelease();
    }
    return;
  }
  if (button == Qt::LeftButton) {
    LeftRelease(pixel, mods);
  } else if (button == Qt::RightButton) {
    RightRelease(pixel);
  }
}

void ChartEditor::DoubleClick(QPoint pixel, Qt::KeyboardModifiers mods) {
  if (window_.LongOperationRunning()) {
    return;
  }
  lastPixel_ = pixel;
  // Only a pointer-tool double click on a text element, with an in-place editor present and
  // nothing else in progress, opens the editor. Every other double click acts as an ordinary left
  // press.
  if (tool_ == tlPointer && textEditor_ && handleButton_ == 2 && !leftDrag_ && !rightDrag_ &&
      !pasting_) {
    TChartElement* hit = HitTop(ChartOf(pixel));
    if (hit && hit->Kind == ekText) {
      // This press only opens the editor; its release does nothing else.
      leftDrag_ = true;
      editByDoubleClick_ = true;
      window_.SetMouseCapture(true);
      // Hover state is cleared so no highlight or enlarged copy stays over the editor.
      hotId_ = 0;
      HideEnlarged();
      textEditor_->BeginEditText(static_cast<TChartText*>(hit));
      RefreshCommands();
      return;
    }
  }
  MousePress(Qt::LeftButton, pixel, mods);
}

bool ChartEditor::KeyPress(int key, Qt::KeyboardModifiers mods) {
  if (window_.LongOperationRunning()) {
    return false;
  }
  // The results are true only when the key was used: Escape during a paste, or one of the three
  // clipboard keys, each returning what the command table's Run gives.
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  switch (key) {
  case Qt::Key_Control: {
    // Holding Ctrl shows the knot cursor over the end handles of a single selected line. If the
    // pointer already rests on such a handle, and no handle drag is running, the cursor changes at
    // once.
    ctrlDown_ = true;
    TChartElement* single = SingleSelected();
    if (single && single->Kind == ekLine) {
      window_.SetLineEndHandleCursor(EditorCursor::Knot);
      const int tag = HandleAt(lastPixel_);
      if ((tag == HandleLnS || tag == HandleLnE) && handleButton_ == 2) {
        SetCursor(EditorCursor::Knot);
      }
    }
    // The Ctrl press is reported as not used, so other handlers still see it.
    return false;
  }
  case Qt::Key_Escape:
    if (pasting_) {
      CancelPaste();
      return true;
    }
    return false;
  case Qt::Key_Insert:
    // Ctrl is tested before Shift, so Ctrl+Shift+Insert copies.
    if (ctrl) {
      return table_.Run(Cmd::Copy);
    }
    if (shift) {
      return table_.Run(Cmd::Paste);
    }
    return false;
  case Qt::Key_Delete:
    if (shift) {
      return table_.Run(Cmd::Cut);
    }
    return false;
  default:
    return false;
  }
}

void ChartEditor::KeyRelease(int key, Qt::KeyboardModifiers) {
  // Only the Ctrl release matters. It restores the plain handle cursor whatever is selected, and
  // changes the current cursor only when the pointer is on a line end handle.
  if (key != Qt::Key_Control) {
    return;
  }
  ctrlDown_ = false;
  window_.SetLineEndHandleCursor(EditorCursor::HandleArrow);
  const int tag = HandleAt(lastPixel_);
  if ((tag == HandleLnS || tag == HandleLnE) && handleButton_ == 2) {
    SetCursor(EditorCursor::HandleArrow);
  }
}

// ---------------------------------------------------------------- hover

void ChartEditor::UpdateStatus(QPoint pixel) {
  // For drawing tools the status shows the snapped point, turned back into pixels, where a new
  // element would land. The pointer and page tools show the raw pixel.
  if (tool_ != tlPointer && tool_ != tlSelectPages) {
    const QPoint snapped = PixelOf(Snap(ChartOf(pixel)));
    window_.UpdateStatusCoords(snapped.x(), snapped.y());
  } else {
    window_.UpdateStatusCoords(pixel.x(), pixel.y());
  }
}

void ChartEditor::HideEnlarged() {
  // The window is told only when a copy is actually shown, so calling this again costs nothing.
  if (enlargedText_) {
    enlargedText_ = nullptr;
    window_.HideEnlargedText();
  }
}

void ChartEditor::Hover(QPoint pixel) {
  UpdateStatus(pixel);
  // Under the hourglass, or with the page tool, hover changes no cursor and no highlight.
  if (window_.AreaCursor() == EditorCursor::Hourglass || tool_ == tlSelectPages) {
    return;
  }
  if (tool_ == tlPointer) {
    // With the pointer tool a handle under the pointer takes priority over any element beneath it.
    if (const int tag = HandleAt(pixel)) {
      TChartElement* single = SingleSelected();
      const bool knot =
          ctrlDown_ && (tag == HandleLnS || tag == HandleLnE) && single && single->Kind == ekLine;
      SetCursor(knot ? EditorCursor::Knot : EditorCursor::HandleArrow);
      return;
    }
  }
  TChartElement* text = nullptr;
  // HitTop also reports through its second argument any text under the pointer, which may differ
  // from the top element hit.
  TChartElement* hit = HitTop(ChartOf(pixel), &text);
  if (!hit) {
    HideEnlarged();
    hotId_ = 0;
    SetCursor(toolCursor_);
    return;
  }
  hotId_ = hit->Id;
  if (tool_ == tlPointer) {
    SetCursor(IsSelectedElement(hit) ? EditorCursor::HandSelected : EditorCursor::HandOpen);
  } else {
    SetCursor(toolCursor_);
  }
  // Zoom multiplies pixels into chart units, so 100 / Zoom is the display scale in percent. With
  // EnlargeBelowZoom 50, text is enlarged once Zoom exceeds 2, that is below 50 %. The check for a
  // positive setting keeps the division away from zero.
  const bool enlarge = prefs_.EnlargeText && prefs_.EnlargeBelowZoom > 0 &&
                       100.0 / prefs_.EnlargeBelowZoom < static_cast<double>(view_.Zoom);
  if (!enlarge) {
    HideEnlarged();
    return;
  }
  if (text && text->Kind == ekText) {
    // The copy is shown again only when the pointer reaches a different text element, not on every
    // move within the same one.
    if (text != enlargedText_) {
      enlargedText_ = static_cast<const TChartText*>(text);
      window_.ShowEnlargedText(enlargedText_, pixel);
    }
  } else {
    HideEnlarged();
  }
}

// ---------------------------------------------------------------- left button

bool ChartEditor::LineJoinedToSelected(const TChartElement& e) const {
  // A line whose start or end element is selected travels with the selection, so shift-deselecting
  // it or banding it demotes it to attached instead.
  if (e.Kind != ekLine) {
    return false;
  }
  const auto& line = static_cast<const TChart1D&>(e);
  return IsSelectedElement(line.StartElement) || IsSelectedElement(line.EndElement);
}

void ChartEditor::DemoteToAttached(TChartElement& line) {
  // Lines without an outline, or already attached, are left alone.
  if (!line.Outline || line.Outline->Attached) {
    return;
  }
  line.Outline->Attached = 1;
  // The counter drops only when the outline was really in the selected list and the line has no
  // Parent.
  if (Selection::Remove(sel_.SelectedOutlines, line.Outline.get()) && !line.Parent) {
    --sel_.SelectedOtherCount;
  }
  sel_.AttachedOutlines.push_back(line.Outline.get());
}

void ChartEditor::LeftPress(QPoint pixel, Qt::KeyboardModifiers mods) {
  // A second press during any drag, including a handle drag, is ignored.
  if (handleButton_ != 2 || leftDrag_ || rightDrag_) {
    return;
  }
  leftDrag_ = true;
  // Capture and hints stay off until EndLeftDrag restores them. For a double-click edit the
  // capture is still taken, so its release pairs with this press.
  window_.SetMouseCapture(true);
  window_.SetHintsEnabled(false);
  if (editByDoubleClick_) {
    return;
  }
  // An open text edit is closed before the selection can change.
  FinishTextEditing(false);
  moved_ = false;
  moveDelta_ = {};
  const bool shift = mods & Qt::ShiftModifier;
  const EditContext ctx = Context();

  if (tool_ == tlSelectPages) {
    const QSize page = window_.PageSizeChart();
    // Without a page size there are no cells to select, so the drag ends at once.
    if (page.width() <= 0 || page.height() <= 0) {
      EndLeftDrag();
      return;
    }
    SetCursor(EditorCursor::PageSelectDown);
    pageStart_ = pageEnd_ = PageCell(pixel);
    state_ = InteractionState::PageSelection;
    host_.MyInvalidateRect(QRect(0, 0, view_.AreaWidth, view_.AreaHeight), true);
    return;
  }

  // The element under the pointer is found afresh: nothing from an earlier hover is trusted.
  TChartElement* hit = tool_ == tlPointer ? HitTop(ChartOf(pixel)) : nullptr;
  hotId_ = hit ? hit->Id : 0;
  // On a hit the handles go and the old single selection is repainted, since the clicks below may
  // change it. A miss without Shift clears the selection.
  if (hit) {
    HideHandles();
    if (TChartElement* single = SingleSelected()) {
      single->Invalidate(ctx);
    }
  } else if (!shift) {
    DeselectAll();
  }
  // The pointer tool keeps the raw press point. Drawing tools snap it, so new elements start on
  // the grid.
  pressChart_ = tool_ == tlPointer ? ChartOf(pixel) : Snap(ChartOf(pixel));

  if (hit) {
    SetCursor(EditorCursor::HandClosed);
    // Shift-click on an attached line promotes it with Select. A click on an unselected element
    // selects it, replacing the selection unless Shift is held. Shift-click on a selected element
    // removes it, but a line joined to another selected element is only demoted. A plain click on
    // a selected element keeps the selection, so the whole selection can be dragged.
    const bool attachedLine = hit->Outline && hit->Outline->Attached;
    if (shift && attachedLine) {
      hit->Select(ctx, false, false);
    } else if (!IsSelectedElement(hit)) {
      if (!shift) {
        DeselectAll();
      }
      hit->Select(ctx, false, true);
    } else if (shift) {
      if (LineJoinedToSelected(*hit)) {
        DemoteToAttached(*hit);
      } else {
        hit->Deselect(ctx, true);
      }
    }
    hit->Invalidate(ctx);
    // The grabbed element becomes the snapping reference only if it is still selected after the
    // Shift toggles. 0 makes MoveOutlines use the first top-level element.
    refId_ = IsSelectedElement(hit) ? hit->Id : 0;
    // Even a Shift-deselect enters Moving. A release with no movement then changes nothing.
    state_ = InteractionState::Moving;
    BeginOutlineDrag();
    RefreshCommands();
    return;
  }

  std::unique_ptr<TChartElement> created;
  switch (tool_) {
  case tlPointer: {
    // The rubber band is a temporary rectangle with a dotted outline. It is never added to the
    // document.
    auto band = std::make_unique<TChartShape>(-1);
    band->ShapeKind = skRectangle;
    created = std::move(band);
    sel_.OutlineStyle = lsDot;
    state_ = InteractionState::RubberBand;
    break;
  }
  case tlLine:
  case tlRightLine: {
    auto line = std::make_unique<TChartLine>(-1);
    // A new line starts with both ends on the press point.
    line->SetPoints(pressChart_.X, pressChart_.Y, pressChart_.X, pressChart_.Y);
    created = std::move(line);
    break;
  }
  case tlEllipse:
  case tlRoundRect:
  case tlRectangle: {
    auto shape = std::make_unique<TChartShape>(-1);
    shape->ShapeKind = tool_ == tlEllipse     ? skEllipse
                       : tool_ == tlRoundRect ? skRoundRect
                                              : skRectangle;
    shape->Left = pressChart_.X;
    shape->Top = pressChart_.Y;
    created = std::move(shape);
    break;
  }
  case tlCurvedLine: {
    auto arc = std::make_unique<TChartArc>(-1);
    arc->StartX = arc->EndX = pressChart_.X;
    arc->StartY = arc->EndY = pressChart_.Y;
    arc->Straight = 1;
    arc->UpdateBounds(ctx);
    created = std::move(arc);
    break;
  }
  case tlText: {
    // The text tool needs no drag: the drag ends at once and the in-place editor takes over, with
    // undo and redo switched off while it is open.
    EndLeftDrag();
    if (textEditor_) {
      TTextDefaults defaults;
      defaults.Font = FontInfoFromSetting(prefs_.DefaultTextFont);
      defaults.Alignment = static_cast<uint8_t>(prefs_.DefaultAlignment);
      defaults.WordWrap = prefs_.DefaultWordWrap;
      textEditor_->BeginNewText(PixelOf(pressChart_), defaults, prefs_.TextWidth);
      window_.SetUndoEnabled(false, false);
    }
    RefreshCommands();
    return;
  }
  default:
    // Any other tool, the page tool included since it was handled above, ends the drag without
    // creating anything.
    EndLeftDrag();
    return;
  }
  if (tool_ != tlPointer) {
    sel_.OutlineStyle = lsSolid;
    state_ = InteractionState::Creating;
  }
  // The new element (or band) gets an outline of its own, not counted in the selection.
  newElement_ = std::move(created);
  // The outline links back to the element and takes its geometry through SyncOutline. Its corner
  // is then set to the press point before it is first drawn.
  newElement_->Outline = std::make_unique<TOutline>();
  newElement_->Outline->Element = newElement_.get();
  newElement_->SyncOutline();
  newElement_->Outline->Left = pressChart_.X;
  newElement_->Outline->Top = pressChart_.Y;
  newElement_->Outline->Redraw(ctx, true, true, false);
}

void ChartEditor::LeftMove(QPoint pixel) {
  switch (state_) {
  case InteractionState::PageSelection: {
    const QPoint cell = PageCell(pixel);
    if (cell != pageEnd_) {
      pageEnd_ = cell;
      host_.MyInvalidateRect(QRect(0, 0, view_.AreaWidth, view_.AreaHeight), true);
    }
    break;
  }
  case InteractionState::Moving:
  case InteractionState::PastePlacement:
    // moved_ is set on any movement, even one that leaves the snapped delta unchanged. This is why
    // LeftRelease also checks moveDelta_.
    moved_ = true;
    MoveOutlines();
    break;
  case InteractionState::RubberBand:
    moved_ = true;
    UpdateBand();
    break;
  case InteractionState::Creating:
    moved_ = true;
    UpdateNewElement();
    break;
  default:
    break;
  }
  // Automatic scrolling is checked after every left-drag move, in every state.
  UpdateAutoScroll(pixel);
}

void ChartEditor::EndLeftDrag() {
  // Undoes what LeftPress set: capture off, hints back to the user's setting, and any automatic
  // scrolling stopped.
  leftDrag_ = false;
  window_.SetMouseCapture(false);
  window_.SetHintsEnabled(prefs_.ShowHints);
  StopAutoScroll();
}

void ChartEditor::LeftRelease(QPoint pixel, Qt::KeyboardModifiers mods) {
  if (!leftDrag_) {
    return;
  }
  // While a paste waits, a click outside the drawing area leaves leftDrag_ set, so placement goes
  // on.
  if (state_ == InteractionState::PastePlacement &&
      !QRect(0, 0, view_.AreaWidth, view_.AreaHeight).contains(pixel)) {
    return; // a click outside the drawing area (on the menu bar, say) does not drop the paste
  }
  if (editByDoubleClick_) {
    editByDoubleClick_ = false;
    EndLeftDrag();
    return;
  }
  EndLeftDrag();
  // The state is read and reset first, so the editor is idle whichever finishing call runs.
  const InteractionState state = state_;
  state_ = InteractionState::Idle;
  switch (state) {
  case InteractionState::PageSelection:
    FinishPageSelection();
    break;
  case InteractionState::Moving:
  case InteractionState::PastePlacement: {
    const bool pasting = pasting_;
    // Example: a drag that the grid snapped back to delta (0,0) has moved_ true but changed false,
    // so nothing is shifted and no undo step is recorded.
    const bool changed =
        moved_ && (moveDelta_.X != 0 || moveDelta_.Y != 0) && !TopLevelSelected(sel_).empty();
    // A click, or a drag that the grid kept in place, changes nothing and records nothing.
    if (!pasting && changed) {
      RecordUndo(uaMove, DescribeSelection(sel_));
    }
    ApplyMove(changed);
    PlaceSingleHandles();
    SetCursor(EditorCursor::HandSelected);
    RefreshCommands();
    break;
  }
  case InteractionState::RubberBand:
    FinishBand(mods);
    break;
  case InteractionState::Creating:
    FinishNewElement();
    break;
  default:
    break;
  }
}

// ---------------------------------------------------------------- moving the selection

void ChartEditor::BeginOutlineDrag() {
  HideHandles();
  sel_.OutlineStyle = lsDot;
  const EditContext ctx = Context();
  // Each list is copied, and all outlines are synced before any is drawn. The loops therefore walk
  // a fixed snapshot.
  for (const auto* list : {&sel_.SelectedOutlines, &sel_.AttachedOutlines}) {
    const std::vector<TOutline*> outlines = *list;
    for (TOutline* o : outlines) {
      if (o && o->Element) {
        o->Element->SyncOutline();
      }
    }
    for (TOutline* o : outlines) {
      if (o && o->Element) {
        o->Redraw(ctx, true, true, false);
      }
    }
  }
}

void ChartEditor::MoveOutlines() {
  // Raw delta from the press to the current pointer, in chart units, worked out in 64 bits and
  // clamped to 32.
  ChartPoint d{ClampToInt32(int64_t{ChartOf(lastPixel_).X} - pressChart_.X),
               ClampToInt32(int64_t{ChartOf(lastPixel_).Y} - pressChart_.Y)};
  // One snapped delta for the whole selection: the grabbed element's reference point snaps,
  // everything else moves by the same amount, so joined line ends stay on their boxes.
  const std::vector<TChartElement*> top = TopLevelSelected(sel_);
  const TChartElement* ref = nullptr;
  for (const TChartElement* e : top) {
    if (e->Id == refId_) {
      ref = e;
      break;
    }
  }
  if (!ref && !top.empty()) {
    ref = top.front();
  }
  // Example: reference point (103,47), raw delta (20,10). If Snap turns (123,57) into (120,60),
  // every outline moves by (17,13).
  if (ref) {
    const ChartPoint rp = ReferencePoint(*ref);
    const ChartPoint s =
        Snap({ClampToInt32(int64_t{rp.X} + d.X), ClampToInt32(int64_t{rp.Y} + d.Y)});
    d = {ClampToInt32(int64_t{s.X} - rp.X), ClampToInt32(int64_t{s.Y} - rp.Y)};
  }
  // While pasting, the delta also passes through KeepPasteReachable.
  if (pasting_) {
    d = KeepPasteReachable(d);
  }
  moveDelta_ = d;
  const EditContext ctx = Context();
  std::vector<TOutline*> outlines;
  // An outline found in both lists is kept once, so it is not shifted twice.
  std::unordered_set<const TOutline*> seen;
  for (const auto* list : {&sel_.SelectedOutlines, &sel_.AttachedOutlines}) {
    for (TOutline* o : *list) {
      if (o && o->Element && seen.insert(o).second) {
        outlines.push_back(o);
      }
    }
  }
  // Each outline is first reset to its element's unmoved place, so the delta always counts from
  // the press and never adds up across moves.
  for (TOutline* o : outlines) {
    o->Element->SyncOutline();
  }
  for (TOutline* o : outlines) {
    o->Left = ClampToInt32(int64_t{o->Left} + d.X);
    o->Top = ClampToInt32(int64_t{o->Top} + d.Y);
    // Arc outlines also carry a Box, which must move with them.
    if (o->Element->Kind == ekArc) {
      o->Box = {ClampToInt32(int64_t{o->Box.Left} + d.X), ClampToInt32(int64_t{o->Box.Top} + d.Y),
                ClampToInt32(int64_t{o->Box.Right} + d.X),
                ClampToInt32(int64_t{o->Box.Bottom} + d.Y)};
    }
  }
  for (TOutline* o : outlines) {
    o->Redraw(ctx, true, true, false);
  }
}

// Takes off the screen every outline image now drawn, follower outlines included, before the
// elements themselves change.
void ChartEditor::RemoveOutlineImages() {
  const EditContext ctx = Context();
  for (const auto* list :
       {&sel_.SelectedOutlines, &sel_.AttachedOutlines, &sel_.FollowerOutlines}) {
    for (TOutline* o : *list) {
      if (o && o->ShownDrawn) {
        o->Redraw(ctx, true, false, false);
      }
    }
  }
}

void ChartEditor::ApplyMove(bool changed) {
  RemoveOutlineImages();
  const EditContext ctx = Context();
  // Every top-level selected element gets the same delta, handed to ShiftElements in one map.
  const std::vector<TChartElement*> top = TopLevelSelected(sel_);
  if (changed) {
    std::unordered_map<TChartElement*, ChartPoint> shifts;
    for (TChartElement* e : top) {
      shifts[e] = moveDelta_;
    }
    ShiftElements(shifts);
  }
  if (pasting_) {
    window_.ShowStatusText(4, QString());
    // Pasted elements, groups down to their members, stay hidden during placement. They become
    // visible here whether or not they moved.
    for (TChartElement* e : pasted_) {
      e->Visible = true;
      if (e->Kind == ekGroup) {
        static_cast<TChartGroup*>(e)->SetVisibleDeep(true);
      }
      e->Invalidate(ctx);
    }
    // The callback is taken out and the paste state cleared before it runs, so it sees no paste in
    // progress.
    const std::function<void()> placed = std::move(onPasted_);
    pasting_ = false;
    pasted_.clear();
    onPasted_ = {};
    if (placed) {
      placed();
    }
    SetModified();
  } else if (changed) {
    SetModified();
  }
  // The outlines are synced to the new positions, and the delta is cleared for the next drag.
  for (TChartElement* e : top) {
    e->SyncOutline();
  }
  moveDelta_ = {};
}

// ---------------------------------------------------------------- rubber band and new elements

ChartRect ChartEditor::BandRect() const {
  // The press is kept in chart units and turned back to pixels here, so after scrolling the band's
  // fixed corner follows the chart.
  const QPoint press = PixelOf(pressChart_);
  const QPoint p(std::max(0, lastPixel_.x()), std::max(0, lastPixel_.y()));
  const int l = std::min(press.x(), p.x());
  const int t = std::min(press.y(), p.y());
  // The +1 makes the size inclusive. Example: press (10,20), pointer (4,30), Zoom 2 gives l 4, t
  // 20, w 7, h 11, and the right edge lies 14 chart units past the left.
  const int64_t w = std::abs(int64_t{p.x()} - press.x()) + 1;
  const int64_t h = std::abs(int64_t{p.y()} - press.y()) + 1;
  const int32_t left = view_.ScreenToChartX(l);
  const int32_t top = view_.ScreenToChartY(t);
  return {left, top,
          ClampToInt32(int64_t{left} + RoundHalfAway(w * static_cast<double>(view_.Zoom))),
          ClampToInt32(int64_t{top} + RoundHalfAway(h * static_cast<double>(view_.Zoom)))};
}

void ChartEditor::UpdateBand() {
  if (!newElement_ || !newElement_->Outline) {
    return;
  }
  const ChartRect r = BandRect();
  TOutline& o = *newElement_->Outline;
  o.Left = r.Left;
  o.Top = r.Top;
  // The band is stored as corner plus size, which stay positive because BandRect orders its
  // corners.
  o.Width = ClampToInt32(int64_t{r.Right} - r.Left);
  o.Height = ClampToInt32(int64_t{r.Bottom} - r.Top);
  o.Redraw(Context(), true, true, false);
}

void ChartEditor::UpdateNewElement() {
  if (!newElement_ || !newElement_->Outline) {
    return;
  }
  // Shapes use the snapped corners of the band. Lines use the press and the snapped pointer, whose
  // signed difference keeps the drag direction.
  const ChartRect r = BandRect();
  const ChartPoint tl = Snap({r.Left, r.Top});
  const ChartPoint br = Snap({r.Right, r.Bottom});
  const int64_t width = int64_t{br.X} - tl.X;
  const int64_t height = int64_t{br.Y} - tl.Y;
  const ChartPoint pointer = Snap(ChartOf(lastPixel_));
  TOutline& o = *newElement_->Outline;
  auto segmentTo = [&](ChartPoint from, ChartPoint to) {
    o.Left = from.X;
    o.Top = from.Y;
    o.Width = ClampToInt32(int64_t{to.X} - from.X);
    o.Height = ClampToInt32(int64_t{to.Y} - from.Y);
  };
  switch (tool_) {
  case tlLine:
    segmentTo(pressChart_, pointer);
    break;
  case tlRightLine:
    // Always horizontal or vertical: along the longer side of the dragged rectangle.
    if (width > height) {
      segmentTo(pressChart_, {pointer.X, pressChart_.Y});
    } else {
      segmentTo(pressChart_, {pressChart_.X, pointer.Y});
    }
    break;
  case tlCurvedLine:
    // The second end stays at the press; the first end follows the pointer.
    segmentTo(pressChart_, pointer);
    o.Straight = 1;
    break;
  default:
    o.Left = tl.X;
    o.Top = tl.Y;
    o.Width = ClampToInt32(width);
    o.Height = ClampToInt32(height);
    break;
  }
  o.Redraw(Context(), true, true, false);
}

void ChartEditor::FinishBand(Qt::KeyboardModifiers mods) {
  if (!newElement_ || !newElement_->Outline) {
    newElement_.reset();
    return;
  }
  const EditContext ctx = Context();
  // The band's image is erased before the rectangle is read back from its outline.
  TOutline& o = *newElement_->Outline;
  o.Redraw(ctx, true, false, false);
  const ChartRect r{o.Left, o.Top, ClampToInt32(int64_t{o.Left} + o.Width),
                    ClampToInt32(int64_t{o.Top} + o.Height)};
  newElement_.reset();
  const bool shift = mods & Qt::ShiftModifier;
  const size_t before = TopLevelSelected(sel_).size();
  if (!shift) {
    DeselectAll();
  }
  std::vector<TOutlineTag> tags;
  // Only the elements near the band, in drawing order, through the index.
  const ElementList& list = doc_.Elements();
  const ChartIndex& index = DrawingIndex();
  std::vector<uint32_t> near;
  index.Query(r, near);
  if (!index.InStepWith(list, near)) {
    near.resize(list.size());
    std::iota(near.begin(), near.end(), 0u);
  }
  for (uint32_t i : near) {
    TChartElement* e = list[i].get();
    // Hidden elements are never banded.
    if (!e->Visible || !e->IntersectsRect(r, true)) {
      continue;
    }
    TOutlineTag tag{e, 1};
    // Without Shift every element found is selected. With Shift, elements with an unattached
    // outline are deselected or demoted, and attached or outline-less ones are selected.
    if (shift && e->Outline) {
      tag.SelectIt = e->Outline->Attached ? 1 : 0;
    }
    tags.push_back(tag);
  }
  // All decisions are taken before any change, so each one reads the selection as it was before
  // the band.
  for (const TOutlineTag& tag : tags) {
    TChartElement* e = tag.Element;
    if (tag.SelectIt) {
      e->Select(ctx, false, true);
    } else if (LineJoinedToSelected(*e)) {
      DemoteToAttached(*e);
    } else {
      e->Deselect(ctx, true);
    }
    e->Invalidate(ctx);
  }
  RefreshCommands();
  const size_t after = TopLevelSelected(sel_).size();
  // Handles go when the selection grows from one to many. Exactly one selected element gets them
  // placed.
  if (before == 1 && after > 1) {
    HideHandles();
  }
  if (after == 1) {
    PlaceSingleHandles();
  }
}

void ChartEditor::FinishNewElement() {
  if (!newElement_ || !newElement_->Outline) {
    newElement_.reset();
    return;
  }
  const EditContext ctx = Context();
  TChartElement& e = *newElement_;
  // The outline is copied before it is erased and destroyed, since its size decides the element's
  // geometry.
  const TOutline o = *e.Outline;
  e.Outline->Redraw(ctx, true, false, false);
  e.Outline.reset();
  const bool isLine = e.Kind == ekLine || e.Kind == ekArc;
  // A click without dragging, or a drag the grid reduced to nothing, makes no element.
  const bool empty = isLine ? (o.Width == 0 && o.Height == 0) : (o.Width == 0 || o.Height == 0);
  if (!moved_ || empty) {
    newElement_.reset();
    return;
  }
  const int32_t x2 = ClampToInt32(int64_t{o.Left} + o.Width);
  const int32_t y2 = ClampToInt32(int64_t{o.Top} + o.Height);
  switch (e.Kind) {
  case ekLine:
    static_cast<TChartLine&>(e).SetPoints(o.Left, o.Top, x2, y2);
    break;
  case ekArc: {
    auto& arc = static_cast<TChartArc&>(e);
    // The arc's end lies at the press and its start at the pointer. Its box is the ordered
    // rectangle of the two.
    arc.EndX = o.Left;
    arc.EndY = o.Top;
    arc.StartX = x2;
    arc.StartY = y2;
    arc.Straight = 1;
    arc.BoxLeft = std::min(o.Left, x2);
    arc.BoxTop = std::min(o.Top, y2);
    arc.BoxRight = std::max(o.Left, x2);
    arc.BoxBottom = std::max(o.Top, y2);
    break;
  }
  default:
    // Dragging up or left gives a negative size. Example: Left 100, Width −30 gives x2 70, so the
    // element gets Left 70 and Width 30.
    e.Left = std::min(o.Left, x2);
    e.Top = std::min(o.Top, y2);
    e.Width = ClampToInt32(std::abs(int64_t{o.Width}));
    e.Height = ClampToInt32(std::abs(int64_t{o.Height}));
    break;
  }
  // New elements take fill, pattern and pen from the preferences.
  e.FillColour = prefs_.DefaultFillColour;
  e.Fill.Colour = prefs_.DefaultFillColour;
  e.Fill.Style = PatternFromTag(prefs_.DefaultFillPattern);
  e.Pen.Style = prefs_.DefaultLineStyle.Style;
  e.Pen.Width = prefs_.DefaultLineStyle.Width;
  e.Pen.Colour = prefs_.DefaultLineStyle.Colour;
  e.UpdateBounds(ctx);
  // The undo step is recorded before the document takes ownership. The returned pointer is then
  // used for painting.
  RecordUndo(uaAdd, DescribeElement(e));
  TChartElement* added = doc_.AddElement(std::move(newElement_));
  added->Invalidate(ctx);
  RefreshCommands();
  SetModified();
}

// ---------------------------------------------------------------- page selection

QPoint ChartEditor::PageCell(QPoint pixel) const {
  const QSize page = window_.PageSizeChart();
  if (page.width() <= 0 || page.height() <= 0) {
    return {};
  }
  // Floor division: cells left of and above the chart origin have negative numbers.
  auto floorDiv = [](int64_t a, int64_t b) {
    return static_cast<int>(a / b - ((a % b != 0 && a < 0) ? 1 : 0));
  };
  const ChartPoint c = ChartOf(pixel);
  return {floorDiv(c.X, page.width()), floorDiv(c.Y, page.height())};
}

void ChartEditor::FinishPageSelection() {
  FileSettings& s = doc_.Settings;
  // The chosen cells are stored in the document's settings as an ordered range, whichever corner
  // the drag began in.
  s.SelPageLeft = std::min(pageStart_.x(), pageEnd_.x());
  s.SelPageRight = std::max(pageStart_.x(), pageEnd_.x());
  s.SelPageTop = std::min(pageStart_.y(), pageEnd_.y());
  s.SelPageBottom = std::max(pageStart_.y(), pageEnd_.y());
  SetCursor(EditorCursor::PageSelect);
  SetModified();
  host_.InvalidateDrawingArea();
}

// ---------------------------------------------------------------- right button

void ChartEditor::RightPress(QPoint pixel) {
  // A right press only arms a pan. Panning starts once the pointer passes kPanThreshold.
  if (leftDrag_ || rightDrag_ || handleButton_ != 2) {
    return;
  }
  rightDrag_ = true;
  moved_ = false;
  panning_ = false;
  window_.SetMouseCapture(true);
  SetCursor(EditorCursor::Scroll);
  panPoint_ = pixel;
  state_ = InteractionState::Panning;
}

void ChartEditor::RightMove(QPoint pixel) {
  if (!panning_) {
    // Small movements of a right click neither pan nor suppress the pop-up menu.
    if (std::abs(pixel.x() - panPoint_.x()) <= kPanThreshold &&
        std::abs(pixel.y() - panPoint_.y()) <= kPanThreshold) {
      return;
    }
    panning_ = true;
  }
  moved_ = true;
  // The pixel movement times Zoom gives chart units. Example: 5 pixels to the right at Zoom 2 move
  // the origin back by 10, so the chart follows the pointer. ChangeWindowOrigin reports whether
  // the origin really changed.
  const double zoom = view_.Zoom;
  const bool cx =
      view_.ChangeWindowOrigin(RoundHalfAway((int64_t{panPoint_.x()} - pixel.x()) * zoom),
                               view_.WindowOrigin.X, view_.AreaWidth);
  const bool cy =
      view_.ChangeWindowOrigin(RoundHalfAway((int64_t{panPoint_.y()} - pixel.y()) * zoom),
                               view_.WindowOrigin.Y, view_.AreaHeight);
  if (cx || cy) {
    view_.UpdateViewExtent();
    window_.ScrollStateChanged();
    host_.InvalidateDrawingArea();
    PlaceSingleHandles();
  }
  // Stored on every move, so each pan step counts from the previous pointer position.
  panPoint_ = pixel;
}

void ChartEditor::RightRelease(QPoint pixel) {
  if (!rightDrag_) {
    return;
  }
  rightDrag_ = false;
  panning_ = false;
  state_ = InteractionState::Idle;
  SetCursor(toolCursor_);
  window_.SetMouseCapture(false);
  // A right click without panning returns a drawing tool to the pointer. With the pointer tool
  // already chosen it opens the pop-up menu.
  if (!moved_) {
    if (tool_ != tlPointer) {
      SelectTool(tlPointer);
    } else {
      hotId_ = 0;
      window_.ShowPopupMenu(pixel);
    }
  }
}

// ---------------------------------------------------------------- automatic scrolling

void ChartEditor::UpdateAutoScroll(QPoint pixel) {
  int dir = 0;
  if (state_ == InteractionState::PastePlacement &&
      !QRect(0, 0, view_.AreaWidth, view_.AreaHeight).contains(pixel)) {
    // No button is held while a paste waits: a pointer gone to the menus leaves the view be.
    if (timerRunning_) {
      window_.StopScrollTimer();
      timerRunning_ = false;
    }
    autoScrollDir_ = 0;
    return;
  }
  // The edge zone is 2 pixels wide. Codes: 1 up, 2 left, 3 right, 4 down. At a corner the vertical
  // code overwrites the horizontal one.
  if (pixel.x() > view_.AreaWidth - 2) {
    dir = 3;
  } else if (pixel.x() < 2) {
    dir = 2;
  }
  if (pixel.y() > view_.AreaHeight - 2) {
    dir = 4;
  } else if (pixel.y() < 2) {
    dir = 1;
  }
  autoScrollDir_ = dir;
  if (dir == 0) {
    if (timerRunning_) {
      window_.StopScrollTimer();
      timerRunning_ = false;
    }
    return;
  }
  // The first step is taken at once, and the timer starts only if that step scrolled. At a limit
  // no timer runs.
  if (!timerRunning_ && AutoScrollStep()) {
    window_.StartScrollTimer();
    timerRunning_ = true;
  }
}

bool ChartEditor::AutoScrollStep() {
  FinishTextEditing(false);
  // The step is kScrollStep pixels turned into chart units, so it looks the same on screen at any
  // zoom.
  const int64_t step = RoundHalfAway(kScrollStep * static_cast<double>(view_.Zoom));
  bool changed = false;
  switch (autoScrollDir_) {
  case 1:
    changed = view_.ChangeWindowOrigin(-step, view_.WindowOrigin.Y, view_.AreaHeight);
    break;
  case 2:
    changed = view_.ChangeWindowOrigin(-step, view_.WindowOrigin.X, view_.AreaWidth);
    break;
  case 3:
    changed = view_.ChangeWindowOrigin(step, view_.WindowOrigin.X, view_.AreaWidth);
    break;
  case 4:
    changed = view_.ChangeWindowOrigin(step, view_.WindowOrigin.Y, view_.AreaHeight);
    break;
  default:
    break;
  }
  if (!changed) {
    return false;
  }
  view_.UpdateViewExtent();
  window_.ScrollStateChanged();
  // The press is held in chart units, so the dragged outlines keep their place under the
  // pointer while the chart scrolls beneath it.
  switch (state_) {
  case InteractionState::Moving:
  case InteractionState::PastePlacement:
    MoveOutlines();
    break;
  case InteractionState::RubberBand:
    UpdateBand();
    break;
  case InteractionState::Creating:
    UpdateNewElement();
    break;
  case InteractionState::PageSelection:
    // The page range end is recomputed from the last pointer position over the newly scrolled
    // chart.
    pageEnd_ = PageCell(lastPixel_);
    break;
  default:
    break;
  }
  host_.InvalidateDrawingArea();
  return true;
}

void ChartEditor::ScrollTimerTick() {
  // The timer stops once the left drag has ended or the pointer has left the edge zone.
  if (!leftDrag_ || autoScrollDir_ == 0) {
    StopAutoScroll();
    return;
  }
  // The timer keeps running while the pointer rests at the edge; it stops at the limits.
  if (!AutoScrollStep()) {
    StopAutoScroll();
  }
}

void ChartEditor::StopAutoScroll() {
  // The direction is cleared too, so a later tick finds nothing to do.
  if (timerRunning_) {
    window_.StopScrollTimer();
  }
  timerRunning_ = false;
  autoScrollDir_ = 0;
}

} // namespace sylvoran
