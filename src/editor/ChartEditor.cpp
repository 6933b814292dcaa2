/*
 * Drives chart editing: ChartEditor refers to the document, selection, view, preferences, host and
 * window, owns the edit, format and find command objects, and binds commands into table_, whose
 * enabled states come from ComputeStates. It takes over the document's BeforeStateChange and calls
 * the previous handler at its end, so every history switch first ends text editing, paste
 * placement, drags and the selection while the old elements still exist; the destructor puts the
 * previous handler back. Free helpers move whole elements or line ends with 32-bit clamping.
 * Removal cuts joins before an element leaves its group or the document. Paste placement adds
 * hidden elements, centres them under the pointer within reachable coordinates and starts an
 * outline drag.
 */
#include "editor/ChartEditor.h"

#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/Grid.h"
#include "document/ChartDocument.h"
#include "editor/Describe.h"
#include "editor/EditCommands.h"
#include "editor/EditorDialogs.h"
#include "editor/FormatCommands.h"
#include "editor/TextFinder.h"
#include "messages/Catalogue.h"
#include "settings/Preferences.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace sylvoran {

namespace {

int32_t Shift(int32_t v, int32_t d) {
  // The sum is taken in 64 bits so it cannot overflow before being clamped back into int32 range.
  return ClampToInt32(int64_t{v} + d);
}

TChartElement* TopAncestor(TChartElement* e) {
  // Follows Parent links to the outermost element; a null input gives null.
  while (e && e->Parent) {
    e = e->Parent;
  }
  return e;
}

// Cuts the joins of an element and of all its members.
void UntieDeep(TChartElement& e) {
  // Members are untied before the group's own joins.
  if (e.Kind == ekGroup) {
    for (const auto& child : static_cast<TChartGroup&>(e).Children) {
      UntieDeep(*child);
    }
  }
  e.UntieJoins();
}

} // namespace

EditorCursor CursorOfTool(int tool) {
  switch (tool) {
  case tlPointer:
    return EditorCursor::Default;
  case tlText:
    return EditorCursor::IBeam;
  case tlSelectPages:
    return EditorCursor::PageSelect;
  // Every other drawing tool shows the cross.
  default:
    return EditorCursor::Cross;
  }
}

ChartPoint ReferencePoint(const TChartElement& e) {
  // Lines use their start, arcs their end point, and everything else its top-left corner.
  switch (e.Kind) {
  case ekLine: {
    const auto& line = static_cast<const TChart1D&>(e);
    return {line.StartX, line.StartY};
  }
  case ekArc: {
    const auto& arc = static_cast<const TChartArc&>(e);
    return {arc.EndX, arc.EndY};
  }
  default:
    return {e.Left, e.Top};
  }
}

void MoveElementBy(TChartElement& e, ChartPoint d, const EditContext& ctx) {
  // A zero move returns before bounds are recomputed.
  if (d.X == 0 && d.Y == 0) {
    return;
  }
  switch (e.Kind) {
  case ekLine: {
    auto& line = static_cast<TChart1D&>(e);
    line.StartX = Shift(line.StartX, d.X);
    line.StartY = Shift(line.StartY, d.Y);
    line.EndX = Shift(line.EndX, d.X);
    line.EndY = Shift(line.EndY, d.Y);
    e.UpdateBounds(ctx);
    break;
  }
  case ekArc: {
    auto& arc = static_cast<TChartArc&>(e);
    // An arc moves its end points and its bounding box together, so its shape is unchanged.
    arc.StartX = Shift(arc.StartX, d.X);
    arc.StartY = Shift(arc.StartY, d.Y);
    arc.EndX = Shift(arc.EndX, d.X);
    arc.EndY = Shift(arc.EndY, d.Y);
    arc.BoxLeft = Shift(arc.BoxLeft, d.X);
    arc.BoxTop = Shift(arc.BoxTop, d.Y);
    arc.BoxRight = Shift(arc.BoxRight, d.X);
    arc.BoxBottom = Shift(arc.BoxBottom, d.Y);
    e.UpdateBounds(ctx);
    break;
  }
  case ekGroup:
    // A group moves its children itself; no bounds update is made here.
    static_cast<TChartGroup&>(e).MoveChildren(d.X, d.Y);
    break;
  default:
    e.Left = Shift(e.Left, d.X);
    e.Top = Shift(e.Top, d.Y);
    e.UpdateBounds(ctx);
    break;
  }
}

void MoveLineEnd(TChartElement& e, bool atStart, ChartPoint d, const EditContext& ctx) {
  // Only lines have movable ends; the other end stays put, so the line stretches.
  if (e.Kind != ekLine || (d.X == 0 && d.Y == 0)) {
    return;
  }
  auto& line = static_cast<TChart1D&>(e);
  if (atStart) {
    line.StartX = Shift(line.StartX, d.X);
    line.StartY = Shift(line.StartY, d.Y);
  } else {
    line.EndX = Shift(line.EndX, d.X);
    line.EndY = Shift(line.EndY, d.Y);
  }
  e.UpdateBounds(ctx);
}

ChartEditor::ChartEditor(ChartDocument& document, Selection& selection, ViewTransform& view,
                         Preferences& prefs, EditorHost& host, EditorView& window,
                         MessageService& messages)
    : doc_(document), sel_(selection), view_(view), prefs_(prefs), host_(host), window_(window),
      messages_(messages) {
  // The command objects receive this editor, so they are made in the body once every reference
  // member is bound.
  editing_ = std::make_unique<EditCommands>(*this);
  formatting_ = std::make_unique<FormatCommands>(*this);
  finder_ = std::make_unique<TextFinder>(*this);
  // The earlier handler is kept so BeforeStateChange can chain to it and the destructor can
  // restore it.
  previousBeforeStateChange_ = doc_.BeforeStateChange;
  doc_.BeforeStateChange = [this] { BeforeStateChange(); };
  table_.SetStateSource([this] { return ComputeStates(); });
  RegisterCommands();
}

ChartEditor::~ChartEditor() {
  doc_.BeforeStateChange = previousBeforeStateChange_;
}

EditContext ChartEditor::Context() {
  return EditContext{&sel_, &view_, &host_};
}

ChartPoint ChartEditor::ChartOf(QPoint pixel) const {
  return {view_.ScreenToChartX(pixel.x()), view_.ScreenToChartY(pixel.y())};
}

QPoint ChartEditor::PixelOf(ChartPoint p) const {
  return {view_.ChartToScreenX(p.X), view_.ChartToScreenY(p.Y)};
}

ChartPoint ChartEditor::Snap(ChartPoint p) const {
  return SnapToGrid(p, prefs_.GridOn, prefs_.GridX, prefs_.GridY);
}

QPoint ChartEditor::PressPixel() const {
  return PixelOf(pressChart_);
}

void ChartEditor::SetCursor(EditorCursor cursor) {
  window_.SetAreaCursor(cursor);
}

InteractionState ChartEditor::State() const {
  // An open text editor is reported only while the interaction is otherwise idle; any other state
  // takes precedence.
  if (state_ == InteractionState::Idle && textEditor_ && textEditor_->IsOpen()) {
    return InteractionState::EditingText;
  }
  return state_;
}

bool ChartEditor::TextEditorOpen() const {
  return textEditor_ && textEditor_->IsOpen();
}

void ChartEditor::FinishTextEditing(bool cancel) {
  if (TextEditorOpen()) {
    textEditor_->Finish(cancel);
  }
}

// ---------------------------------------------------------------- tools

void ChartEditor::SelectTool(int tool) {
  // Ignored during a left drag or for a tool number outside the tool range.
  if (leftDrag_ || tool < tlPointer || tool > tlCurvedLine) {
    return;
  }
  // Switching tools commits the text being edited rather than cancelling it.
  FinishTextEditing(false);
  tool_ = tool;
  toolCursor_ = CursorOfTool(tool);
  SetCursor(toolCursor_);
  if (tool != tlPointer) {
    // Handles cannot be grabbed while drawing.
    hotId_ = 0;
  }
  RefreshCommands();
}

// ---------------------------------------------------------------- selection

void ChartEditor::DeselectAll() {
  const EditContext ctx = Context();
  std::vector<TChartElement*> elements;
  // Elements are gathered first, because Deselect receives the selection through the context and
  // the lists may change under the loop.
  for (const auto* list : {&sel_.SelectedOutlines, &sel_.AttachedOutlines, &sel_.FollowerOutlines,
                           &sel_.DetachedOutlines}) {
    for (const TOutline* o : *list) {
      if (o && o->Element) {
        elements.push_back(o->Element);
      }
    }
  }
  joinTarget_ = nullptr;
  for (TChartElement* e : elements) {
    // A group takes its members' outlines with it; they are skipped then.
    if (e->Outline) {
      e->Deselect(ctx, true);
    }
  }
  // The lists and counts are reset afterwards in any case.
  sel_.SelectedOutlines.clear();
  sel_.AttachedOutlines.clear();
  sel_.FollowerOutlines.clear();
  sel_.DetachedOutlines.clear();
  sel_.SelectedGroupCount = 0;
  sel_.SelectedOtherCount = 0;
  HideHandles();
  RefreshCommands();
}

void ChartEditor::SelectWithJoinedLines(TChartElement& element) {
  element.Select(Context(), false, true);
}

TChartElement* ChartEditor::SingleSelected() const {
  // Exactly one selection is required, and it must be top-level and unattached; a lone group
  // member gives null.
  if (sel_.Count() != 1) {
    return nullptr;
  }
  for (const TOutline* o : sel_.SelectedOutlines) {
    if (o && o->Element && !o->Element->Parent && !o->Attached) {
      return o->Element;
    }
  }
  return nullptr;
}

void ChartEditor::PlaceSingleHandles() {
  if (TChartElement* e = SingleSelected()) {
    e->PlaceHandles(Context());
  }
}

void ChartEditor::HideHandles() {
  for (int tag = HandleTL; tag <= HandleLnE; ++tag) {
    host_.HideHandle(tag);
  }
}

TChartElement* ChartEditor::HitTop(ChartPoint p, TChartElement** textHit,
                                   const TChartElement* skip) const {
  // The elements near the point, through the index, from the top of the drawing order down;
  // an element hits only where its culling rectangle is.
  const ElementList& list = doc_.Elements();
  const ChartIndex& index = DrawingIndex();
  std::vector<uint32_t> near;
  // The point is queried as a zero-size rectangle.
  index.Query({p.X, p.Y, p.X, p.Y}, near);
  // When the index lags the element list, every element index 0..n-1 is tried instead, so hit
  // testing still works.
  if (!index.InStepWith(list, near)) {
    near.resize(list.size());
    std::iota(near.begin(), near.end(), 0u);
  }
  // Walked backwards so the topmost element wins.
  for (auto it = near.rbegin(); it != near.rend(); ++it) {
    TChartElement* e = list[*it].get();
    if (e == skip || !e->Visible) {
      continue;
    }
    TChartElement* text = nullptr;
    if (e->HitTest(p, &text)) {
      if (textHit) {
        *textHit = text;
      }
      return e;
    }
  }
  if (textHit) {
    *textHit = nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------- changes

void ChartEditor::RecordUndo(int actionCode, const QString& description) {
  // Called before a change, so the history holds the state the change will leave.
  doc_.CopyElementList(actionCode, description);
}

void ChartEditor::SetModified() {
  window_.SetModified();
}

void ChartEditor::RefreshCommands() {
  host_.UpdateCommands();
}

void ChartEditor::ShiftElements(const std::unordered_map<TChartElement*, ChartPoint>& shifts) {
  const EditContext ctx = Context();
  for (const auto& [element, d] : shifts) {
    // Invalidated before and after the move so both the old and new areas repaint.
    element->Invalidate(ctx);
    MoveElementBy(*element, d, ctx);
    element->Invalidate(ctx);
  }
  // Each end of a line that does not move itself follows the element it is joined to.
  std::function<void(TChartElement&, ChartPoint)> follow = [&](TChartElement& member,
                                                               ChartPoint d) {
    for (const TJoin& j : member.Joins) {
      if (!j.Line) {
        continue;
      }
      TChartElement* line = j.Line;
      // A line whose outermost ancestor is being shifted already moves with it; skipping it avoids
      // moving it twice.
      if (shifts.count(TopAncestor(line)) != 0) {
        continue;
      }
      line->Invalidate(ctx);
      MoveLineEnd(*line, j.AtStart != 0, d, ctx);
      line->Invalidate(ctx);
      // A line inside a group changes the group's bounds, so these are recalculated.
      if (TChartElement* top = TopAncestor(line); top != line && top->Kind == ekGroup) {
        static_cast<TChartGroup*>(top)->CalcGroupBounds(); // a member line moved
      }
    }
    // Joins of group members follow the same delta, recursively.
    if (member.Kind == ekGroup) {
      for (const auto& child : static_cast<TChartGroup&>(member).Children) {
        follow(*child, d);
      }
    }
  };
  for (const auto& [element, d] : shifts) {
    follow(*element, d);
  }
}

void ChartEditor::DeleteElement(TChartElement* element) {
  if (!element) {
    return;
  }
  const EditContext ctx = Context();
  // Handle and enlargement state is cleared, and the element deselected, while it is still
  // reachable.
  hotId_ = 0;
  HideEnlarged();
  if (element->Outline) {
    element->Deselect(ctx, true);
  }
  element->Invalidate(ctx);
  // Joins are cut so no other element keeps a link to it after it is freed.
  UntieDeep(*element);
  std::unique_ptr<TChartElement> owned;
  // A member is taken from its group, a top-level element from the document.
  if (TChartGroup* parent = element->Parent) {
    owned = parent->RemoveChild(element);
  } else {
    owned = doc_.TakeElement(element);
  }
  // `owned` frees the element here, once.
}

// ---------------------------------------------------------------- repeat format

void ChartEditor::EnableLastFormat(int kind) {
  repeat_.Kind = kind;
  RefreshCommands();
}

// ---------------------------------------------------------------- command state

EditorStatus ChartEditor::Status() const {
  EditorStatus s;
  s.Tool = tool_;
  if (textEditor_ && textEditor_->IsOpen()) {
    s.TextEditorOpen = true;
    s.EditorHasText = textEditor_->HasText();
    s.EditorHasSelection = textEditor_->HasSelectedText();
    s.EditorCanUndo = textEditor_->CanUndo();
    s.EditorWrap = textEditor_->Wrap();
    s.EditorAlignment = textEditor_->Alignment();
    s.EditorFontColour = textEditor_->Font().Colour;
  }
  s.RepeatKind = repeat_.Kind;
  s.GridOn = prefs_.GridOn;
  s.EnlargeText = prefs_.EnlargeText;
  s.DefaultWordWrap = prefs_.DefaultWordWrap;
  s.DefaultAlignment = static_cast<int>(prefs_.DefaultAlignment);
  s.DefaultFillPattern = prefs_.DefaultFillPattern;
  s.DefaultFillColour = prefs_.DefaultFillColour;
  s.DefaultLineStyle.Style = prefs_.DefaultLineStyle.Style;
  s.DefaultLineStyle.Width = prefs_.DefaultLineStyle.Width;
  s.DefaultLineStyle.Colour = prefs_.DefaultLineStyle.Colour;
  return s;
}

CommandStates ChartEditor::ComputeStates() const {
  // Without an environment callback, a default environment is used.
  const CommandEnvironment env = environment_ ? environment_() : CommandEnvironment{};
  return UpdateCommandStates(doc_, sel_, Status(), env);
}

// ---------------------------------------------------------------- state changes of the chart

void ChartEditor::BeforeStateChange() {
  if (textEditor_ && textEditor_->IsOpen()) {
    // A history switch cancels the text edit, unlike SelectTool, which commits it.
    textEditor_->Finish(true);
  }
  if (pasting_) {
    window_.ShowStatusText(4, QString());
    // Placed or not, nothing is left invisible in a state that stays in the history.
    for (TChartElement* e : pasted_) {
      e->Visible = true;
      if (e->Kind == ekGroup) {
        static_cast<TChartGroup*>(e)->SetVisibleDeep(true);
      }
    }
  }
  pasting_ = false;
  pasted_.clear();
  onPasted_ = {};
  newElement_.reset();
  followers_.clear();
  joinTarget_ = nullptr;
  // Capture is released only when a drag or a handle press may hold it; the fields below then
  // return to their idle values.
  if (leftDrag_ || rightDrag_ || handleButton_ != 2) {
    window_.SetMouseCapture(false);
  }
  leftDrag_ = false;
  rightDrag_ = false;
  handleButton_ = 2;
  activeHandle_ = 0;
  moved_ = false;
  panning_ = false;
  editByDoubleClick_ = false;
  state_ = InteractionState::Idle;
  StopAutoScroll();
  hotId_ = 0;
  refId_ = 0;
  HideEnlarged();
  // Deselect while the old elements still exist; the window refreshes its commands after the
  // switch.
  const EditContext ctx = Context();
  std::vector<TChartElement*> elements;
  for (const auto* list : {&sel_.SelectedOutlines, &sel_.AttachedOutlines, &sel_.FollowerOutlines,
                           &sel_.DetachedOutlines}) {
    for (const TOutline* o : *list) {
      if (o && o->Element) {
        elements.push_back(o->Element);
      }
    }
  }
  // Outlines are dropped directly rather than through Deselect before the lists are cleared.
  for (TChartElement* e : elements) {
    e->Outline.reset();
  }
  sel_.SelectedOutlines.clear();
  sel_.AttachedOutlines.clear();
  sel_.FollowerOutlines.clear();
  sel_.DetachedOutlines.clear();
  sel_.SelectedGroupCount = 0;
  sel_.SelectedOtherCount = 0;
  HideHandles();
  (void)ctx;
  // The earlier handler runs last, after this editor is idle.
  if (previousBeforeStateChange_) {
    previousBeforeStateChange_();
  }
}

// ---------------------------------------------------------------- paste placement

void ChartEditor::BeginPasting(std::vector<std::unique_ptr<TChartElement>> pasted,
                               std::function<void()> onPlaced) {
  // An empty paste changes nothing.
  if (pasted.empty()) {
    return;
  }
  // The pointer tool and an empty selection come first, so only the pasted elements are selected.
  SelectTool(tlPointer);
  DeselectAll();
  const EditContext ctx = Context();
  pasted_.clear();
  for (auto& e : pasted) {
    // Elements stay hidden, including group members, until placed; the document takes ownership
    // and returns a pointer.
    e->Visible = false;
    if (e->Kind == ekGroup) {
      static_cast<TChartGroup&>(*e).SetVisibleDeep(false);
    }
    pasted_.push_back(doc_.AddElement(std::move(e)));
  }
  TChartElement& first = *pasted_.front();
  // The first pasted element's centre goes under the pointer when it is over the drawing area,
  // else to the middle of the window; its outline shows there at once.
  const QPoint pixel =
      window_.PointerInArea().value_or(QPoint(view_.AreaWidth / 2, view_.AreaHeight / 2));
  const ChartPoint at = ChartOf(pixel);
  // The centre is averaged in 64 bits: Left 100 and Right 300 give 200.
  const ChartPoint centre{ClampToInt32((int64_t{first.GetLeft()} + first.GetRight()) / 2),
                          ClampToInt32((int64_t{first.GetTop()} + first.GetBottom()) / 2)};
  const ChartPoint d = KeepPasteReachable(
      {ClampToInt32(int64_t{at.X} - centre.X), ClampToInt32(int64_t{at.Y} - centre.Y)});
  for (TChartElement* e : pasted_) {
    MoveElementBy(*e, d, ctx);
    e->UpdateBounds(ctx);
  }
  for (TChartElement* e : pasted_) {
    // Selected only after all are moved, so the outlines appear at the new place.
    e->Select(ctx, false, true);
  }
  SetCursor(EditorCursor::HandClosed);
  // The drag starts from where the first element's centre now is: where the chart could not
  // reach the pointer, the outline follows the pointer from its next move on.
  pressChart_ = {ClampToInt32(int64_t{centre.X} + d.X), ClampToInt32(int64_t{centre.Y} + d.Y)};
  lastPixel_ = pixel;
  hotId_ = first.Id;
  refId_ = first.Id;
  moveDelta_ = {};
  // The paste counts as an ongoing left drag with mouse capture, so the next move carries the
  // outline.
  moved_ = true;
  leftDrag_ = true;
  pasting_ = true;
  onPasted_ = std::move(onPlaced);
  window_.SetMouseCapture(true);
  state_ = InteractionState::PastePlacement;
  BeginOutlineDrag();
  window_.ShowStatusText(4, Catalogue::Current().Msg(Msg::PlacePasteHint).Message);
  RefreshCommands();
}

ChartPoint ChartEditor::KeepPasteReachable(ChartPoint delta) const {
  // The pasted elements land where the chart can be reached: never left of or above 0.
  const std::optional<ChartRect> extent = BoundsOf(pasted_);
  if (!extent) {
    return delta;
  }
  const auto keep = [](int64_t d, int64_t low, int64_t high) {
    // The delta stays between -low and MaxCoord-high. Example: Left 100 with delta -300 gives
    // -100, putting the left edge at 0. If the extent is wider than MaxCoord, the left edge still
    // goes to 0.
    return ClampToInt32(std::clamp(d, -low, std::max(-low, ViewTransform::MaxCoord - high)));
  };
  return {keep(delta.X, extent->Left, extent->Right), keep(delta.Y, extent->Top, extent->Bottom)};
}

void ChartEditor::CancelPaste() {
  if (!pasting_) {
    return;
  }
  toolCursor_ = EditorCursor::Default;
  SetCursor(EditorCursor::Default);
  leftDrag_ = false;
  window_.SetMouseCapture(false);
  StopAutoScroll();
  RemoveOutlineImages();
  // Moved out first, so the member is empty before the elements are removed.
  const std::vector<TChartElement*> pasted = std::move(pasted_);
  pasted_.clear();
  pasting_ = false;
  onPasted_ = {};
  state_ = InteractionState::Idle;
  window_.ShowStatusText(4, QString());
  DeselectAll();
  for (TChartElement* e : pasted) {
    // Joins are cut before each element is taken from the document and freed.
    UntieDeep(*e);
    doc_.TakeElement(e); // freed here
  }
  // Back to the state before the paste; the "paste" step cannot be redone.
  doc_.Undo(false);
  host_.InvalidateDrawingArea();
  RefreshCommands();
}

// ---------------------------------------------------------------- overlay

const ChartIndex& ChartEditor::DrawingIndex() const {
  // Syncing against the document's change count brings the index up to date before use.
  index_.Sync(doc_.Elements(), doc_.ChangeCount());
  return index_;
}

const ChartIndex* ChartEditor::DrawingIndexIfInStep() const {
  // Gives null rather than syncing, so a const caller never rebuilds the index.
  return index_.InStep(doc_.Elements(), doc_.ChangeCount()) ? &index_ : nullptr;
}

void ChartEditor::PaintOverlay(QPainter& painter) const {
  PaintOutlineOverlay(painter, sel_, view_);
  if (newElement_ && newElement_->Outline && newElement_->Outline->ShownDrawn) {
    PaintOutlineFigure(painter, newElement_->Outline->ShownFigure, view_);
  }
  if (state_ == InteractionState::PageSelection) {
    const QSize page = window_.PageSizeChart();
    // Nothing is drawn unless the page size is positive.
    if (page.width() > 0 && page.height() > 0) {
      const int c0 = std::min(pageStart_.x(), pageEnd_.x());
      // The end bounds are exclusive. Example: pageStart (1,0), pageEnd (0,2) and page 100x150
      // give columns 0..2 and rows 0..3, so the chart rectangle (0,0)-(200,450).
      const int c1 = std::max(pageStart_.x(), pageEnd_.x()) + 1;
      const int r0 = std::min(pageStart_.y(), pageEnd_.y());
      const int r1 = std::max(pageStart_.y(), pageEnd_.y()) + 1;
      const QPoint tl = PixelOf(
          {ClampToInt32(int64_t{c0} * page.width()), ClampToInt32(int64_t{r0} * page.height())});
      const QPoint br = PixelOf(
          {ClampToInt32(int64_t{c1} * page.width()), ClampToInt32(int64_t{r1} * page.height())});
      // Drawn over the chart as an overlay: red, two pixels, solid.
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setPen(QPen(Qt::red, 2, Qt::SolidLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRect(tl, br).normalized());
      painter.restore();
    }
  }
}

// ---------------------------------------------------------------- the command table

void ChartEditor::RegisterCommands() {
  // The lambdas hold references to objects owned by this editor, so they are valid for as long as
  // the table is.
  EditCommands& ed = *editing_;
  FormatCommands& fmt = *formatting_;
  table_.Set(Cmd::Undo, [&ed] { ed.Undo(); });
  table_.Set(Cmd::Redo, [&ed] { ed.Redo(); });
  table_.Set(Cmd::Delete, [&ed] { ed.Delete(); });
  table_.Set(Cmd::SelectAll, [&ed] { ed.SelectAll(); });
  table_.Set(Cmd::EditText, [&ed] { ed.EditText(); });
  table_.Set(Cmd::Group, [&ed] { ed.Group(); });
  table_.Set(Cmd::Ungroup, [&ed] { ed.Ungroup(); });
  table_.Set(Cmd::Unjoin, [&ed] { ed.Unjoin(); });
  table_.Set(Cmd::SendToBack, [&ed] { ed.SendToBack(); });
  table_.Set(Cmd::BringToFront, [&ed] { ed.BringToFront(); });
  table_.Set(Cmd::SendBackward, [&ed] { ed.SendBackward(); });
  table_.Set(Cmd::BringForward, [&ed] { ed.BringForward(); });
  table_.Set(Cmd::AlignLeft, [&ed] { ed.Align(AlignEdge::Left); });
  table_.Set(Cmd::AlignCentre, [&ed] { ed.Align(AlignEdge::Centre); });
  table_.Set(Cmd::AlignRight, [&ed] { ed.Align(AlignEdge::Right); });
  table_.Set(Cmd::AlignTop, [&ed] { ed.Align(AlignEdge::Top); });
  table_.Set(Cmd::AlignMiddle, [&ed] { ed.Align(AlignEdge::Middle); });
  table_.Set(Cmd::AlignBottom, [&ed] { ed.Align(AlignEdge::Bottom); });
  table_.Set(Cmd::SpaceHorizontal, [&ed] { ed.SpaceEvenly(true); });
  table_.Set(Cmd::SpaceVertical, [&ed] { ed.SpaceEvenly(false); });
  table_.Set(Cmd::CentreArcs, [&ed] { ed.CentreArcs(); });
  table_.Set(Cmd::Font, [&fmt] { fmt.Font(); });
  // Left, centre and right alignment are passed to TextAlign as 1, 2 and 3.
  table_.Set(Cmd::TextAlignLeft, [&fmt] { fmt.TextAlign(1); });
  table_.Set(Cmd::TextAlignCentre, [&fmt] { fmt.TextAlign(2); });
  table_.Set(Cmd::TextAlignRight, [&fmt] { fmt.TextAlign(3); });
  table_.Set(Cmd::WordWrap, [&fmt] { fmt.WordWrap(); });
  table_.Set(Cmd::TextRotation, [&fmt] { fmt.TextRotation(); });
  table_.Set(Cmd::LineStyle, [&fmt] { fmt.LineStyle(); });
  // One command is bound for each pattern tag, 1 to 8.
  for (int tag = 1; tag <= 8; ++tag) {
    table_.Set(CommandOfPatternTag(tag), [&fmt, tag] { fmt.Pattern(tag); });
  }
  table_.Set(Cmd::RepeatFormat, [&fmt] { fmt.RepeatFormat(); });
  table_.Set(Cmd::GetStyles, [&fmt] { fmt.GetStyles(); });
  table_.Set(Cmd::SnapToGrid, [&fmt] { fmt.ToggleSnapToGrid(); });
  table_.Set(Cmd::EnlargeText, [&fmt] { fmt.ToggleEnlargeText(); });
  table_.Set(Cmd::FindText, [this] { finder_->ShowDialog(); });
  // One command is bound for each tool, from pointer to curved line.
  for (int tool = tlPointer; tool <= tlCurvedLine; ++tool) {
    table_.Set(CommandOfTool(tool), [this, tool] { SelectTool(tool); });
  }
}

} // namespace sylvoran
