/*
 * Holds a group element that owns its members and passes most operations on to them. Each member
 * in Children is owned through unique_ptr and has Parent pointing at the group. Drawing,
 * selection, formatting, searching and scaling go down to every member. After a change that can
 * move or resize members, CalcGroupBounds rebuilds the group's rectangle from theirs, nested
 * groups first, and syncs the outline. A top-level group is counted in the selection as a group
 * rather than as another element. Records nest through ChartWriter and ChartReader, whose Depth is
 * checked against MaxNesting.
 */
#include "chart/ChartGroup.h"

#include "chart/ChartArc.h"
#include "chart/ChartLine.h"
#include "chart/ChartStream.h"
#include "chart/ElementFactory.h"
#include "chart/Selection.h"

#include <algorithm>
#include <limits>

// Makes the build fail unless the write limit and the read limit are the same, so that any group
// that can be written can also be read back.
static_assert(sylvoran::TChartGroup::MaxNesting == sylvoran::ChartReader::MaxDepth,
              "groups are read as deep as they are made");

namespace sylvoran {

namespace {

// Adds in 64 bits so the sum cannot overflow before ClampToInt32 narrows it back.
int32_t Shift(int32_t v, int32_t d) {
  return ClampToInt32(int64_t{v} + d);
}

} // namespace

TChartGroup::TChartGroup(int32_t id, int32_t* nextElementId)
    : TChart2D(ekGroup, id, nextElementId) {
  Fill.Style = fpClear;
}

TChartGroup::~TChartGroup() = default;

// An invisible group draws none of its members. Members are drawn in list order, and the selection
// marks are drawn after them so they sit on top.
void TChartGroup::Draw(const RenderContext& rc) const {
  if (!Visible) {
    return;
  }
  for (const auto& child : Children) {
    child->Draw(rc);
  }
  DrawSelectionMarks(rc);
}

// The base call is made before the counts are moved because a newly selected top-level group is
// taken off the other count that the base added to. Members are always selected as not attached.
void TChartGroup::Select(const EditContext& ctx, bool asAttached, bool withJoinedLines) {
  const bool had = Outline != nullptr;
  TChartElement::Select(ctx, asAttached, withJoinedLines);
  // Only a group selected just now moves its count; selecting it again counts nothing.
  if (!had && Outline && !Parent && ctx.selection) {
    --ctx.selection->SelectedOtherCount;
    ++ctx.selection->SelectedGroupCount;
  }
  for (const auto& child : Children) {
    child->Select(ctx, false, withJoinedLines);
  }
}

void TChartGroup::SyncOutline() {
  TChartElement::SyncOutline();
  for (const auto& child : Children) {
    child->SyncOutline();
  }
}

// Whether the outline was listed must be found before the base call, because that call drops the
// outline this search compares against.
void TChartGroup::Deselect(const EditContext& ctx, bool withJoinedLines) {
  const bool had = Outline != nullptr;
  const bool listed =
      had && ctx.selection &&
      std::find(ctx.selection->SelectedOutlines.begin(), ctx.selection->SelectedOutlines.end(),
                Outline.get()) != ctx.selection->SelectedOutlines.end();
  TChartElement::Deselect(ctx, withJoinedLines);
  for (const auto& child : Children) {
    child->Deselect(ctx, withJoinedLines);
  }
  if (had && !Parent && ctx.selection) {
    // The base took the group off the other count; it was counted as a group.
    --ctx.selection->SelectedGroupCount;
    if (listed) {
      ++ctx.selection->SelectedOtherCount;
    }
  }
}

// Members lose their outlines before the group loses its own.
void TChartGroup::DetachOutline(const EditContext& ctx) {
  for (const auto& child : Children) {
    child->DetachOutline(ctx);
  }
  TChartElement::DetachOutline(ctx);
}

// Only the outline is synced to the group's current rectangle here; the rectangle itself is not
// recomputed from the members.
void TChartGroup::UpdateBounds(const EditContext& ctx) {
  for (const auto& child : Children) {
    child->UpdateBounds(ctx);
  }
  SyncOutline();
}

// The first member that reports font info seeds the summary and later members merge into it. The
// result is false when no member has font info, including an empty group.
bool TChartGroup::GetFontInfo(TFontSummary& summary) const {
  bool found = false;
  for (const auto& child : Children) {
    if (!found) {
      found = child->GetFontInfo(summary);
    } else {
      child->MergeFontInfo(summary);
    }
  }
  return found;
}

void TChartGroup::MergeFontInfo(TFontSummary& summary) const {
  for (const auto& child : Children) {
    child->MergeFontInfo(summary);
  }
}

// Here `running` is 0 or 1 from the first member that reports, and later merges may turn it into 2
// for mixed. The flag is true only when it ends at 1, so wrap on one member and no wrap on another
// reads as false.
bool TChartGroup::GetWordWrap(bool& flag) const {
  bool found = false;
  int running = 0;
  for (const auto& child : Children) {
    if (!found) {
      bool f = false;
      if (child->GetWordWrap(f)) {
        found = true;
        running = f ? 1 : 0;
      }
    } else {
      child->MergeWordWrap(running);
    }
  }
  flag = running == 1;
  return found;
}

void TChartGroup::MergeWordWrap(int& running) const {
  for (const auto& child : Children) {
    child->MergeWordWrap(running);
  }
}

bool TChartGroup::GetAlignment(int& alignment) const {
  bool found = false;
  for (const auto& child : Children) {
    if (!found) {
      found = child->GetAlignment(alignment);
    } else {
      child->MergeAlignment(alignment);
    }
  }
  return found;
}

void TChartGroup::MergeAlignment(int& running) const {
  for (const auto& child : Children) {
    child->MergeAlignment(running);
  }
}

// Formatting goes to the group, then to each member, and the group's bounds are recomputed
// afterwards because a member's size may change.
void TChartGroup::SetFont(const EditContext& ctx, const TFontInfo& font) {
  TChartElement::SetFont(ctx, font);
  for (const auto& child : Children) {
    child->SetFont(ctx, font);
  }
  CalcGroupBounds();
}

void TChartGroup::SetAlignment(const EditContext& ctx, int alignment) {
  TChartElement::SetAlignment(ctx, alignment);
  for (const auto& child : Children) {
    child->SetAlignment(ctx, alignment);
  }
  CalcGroupBounds();
}

void TChartGroup::SetWordWrap(const EditContext& ctx, bool wrap) {
  TChartElement::SetWordWrap(ctx, wrap);
  for (const auto& child : Children) {
    child->SetWordWrap(ctx, wrap);
  }
  CalcGroupBounds();
}

void TChartGroup::SetRotation(const EditContext& ctx, int tenthsOfDegree) {
  TChartElement::SetRotation(ctx, tenthsOfDegree);
  for (const auto& child : Children) {
    child->SetRotation(ctx, tenthsOfDegree);
  }
  CalcGroupBounds();
}

void TChartGroup::SetLineStyle(const EditContext& ctx, uint8_t style, int32_t width) {
  TChartElement::SetLineStyle(ctx, style, width);
  for (const auto& child : Children) {
    child->SetLineStyle(ctx, style, width);
  }
  CalcGroupBounds();
}

void TChartGroup::SetFillPattern(const EditContext& ctx, uint8_t pattern) {
  TChartElement::SetFillPattern(ctx, pattern);
  for (const auto& child : Children) {
    child->SetFillPattern(ctx, pattern);
  }
  CalcGroupBounds();
}

// Colour changes leave sizes alone, so no bounds are recomputed here or in SetFillColour.
void TChartGroup::SetLineColour(const EditContext& ctx, TColour colour, bool lineOnly) {
  TChartElement::SetLineColour(ctx, colour, lineOnly);
  for (const auto& child : Children) {
    child->SetLineColour(ctx, colour, lineOnly);
  }
}

void TChartGroup::SetFillColour(const EditContext& ctx, TColour colour) {
  TChartElement::SetFillColour(ctx, colour);
  for (const auto& child : Children) {
    child->SetFillColour(ctx, colour);
  }
}

void TChartGroup::MergeFormat(TFormatSummary& summary) const {
  for (const auto& child : Children) {
    child->MergeFormat(summary);
  }
}

bool TChartGroup::WriteToStream(ChartWriter& out) const {
  // Deeper groups could not be read again.
  if (out.Depth >= MaxNesting || !WriteCommon(out)) {
    return false;
  }
  // The member count is written before the members, so a reader knows how many records to expect.
  out.WriteInt32(static_cast<int32_t>(Children.size()));
  ++out.Depth;
  bool ok = true;
  for (const auto& child : Children) {
    if (!child->WriteToStream(out)) {
      ok = false;
      break;
    }
  }
  // Depth is restored on both success and failure, so the writer's depth stays balanced after the
  // first failing member stops the loop.
  --out.Depth;
  return ok;
}

// A non-group has nesting 0 and a group has one more than its deepest member. For example, a group
// holding a group that holds a box gives 2.
int TChartGroup::NestingOf(const TChartElement& element) {
  if (element.Kind != ekGroup) {
    return 0;
  }
  int deepest = 0;
  for (const auto& child : static_cast<const TChartGroup&>(element).Children) {
    deepest = std::max(deepest, NestingOf(*child));
  }
  return deepest + 1;
}

bool TChartGroup::ReadFromStream(ChartReader& in) {
  if (!TChart2D::ReadFromStream(in)) {
    return false;
  }
  // Failing the reader, and not only returning false, marks the whole read as failed.
  if (in.Depth >= MaxNesting) {
    in.Fail();
    return false;
  }
  // Every member record has at least its kind and common part.
  const int32_t count = in.ReadCount(MaxMembers, 30);
  // A negative count means ReadCount rejected the value.
  if (count < 0) {
    return false;
  }
  // Members read before a failure stay in Children with their Parent set.
  Children.clear();
  Children.reserve(static_cast<size_t>(count));
  ++in.Depth;
  bool ok = true;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TChartElement> member = ReadElementRecord(in, nullptr);
    if (!member) {
      ok = false;
      break;
    }
    member->Parent = this;
    Children.push_back(std::move(member));
  }
  --in.Depth;
  return ok && in.Ok();
}

// The base test on the group itself decides the result. Members are asked only for a text hit, and
// the first member in list order that reports one wins. The result is true even when no member
// holds text.
bool TChartGroup::HitTest(ChartPoint p, TChartElement** textHit) const {
  if (textHit) {
    *textHit = nullptr;
  }
  if (!TChartElement::HitTest(p, nullptr)) {
    return false;
  }
  if (textHit) {
    for (const auto& child : Children) {
      TChartElement* text = nullptr;
      child->HitTest(p, &text);
      if (text) {
        *textHit = text;
        break;
      }
    }
  }
  return true;
}

// Members are searched in list order and the search stops at the first hit, so `hit` holds that
// member's rectangle.
bool TChartGroup::FindText(const QString& text, bool matchCase, ChartRect* hit) {
  for (const auto& child : Children) {
    if (child->FindText(text, matchCase, hit)) {
      return true;
    }
  }
  return false;
}

bool TChartGroup::UpdateLinkedText(LinkedTextSource* source) {
  bool changed = false;
  for (const auto& child : Children) {
    // The call comes before `||` so that every member is updated, even after an earlier one has
    // reported a change.
    changed = child->UpdateLinkedText(source) || changed;
  }
  CalcGroupBounds();
  return changed;
}

void TChartGroup::ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) {
  for (const auto& child : Children) {
    child->ScaleAbout(ctx, ox, oy, fx, fy);
  }
  CalcGroupBounds();
}

// The group is recorded before its members, so the cross-reference list holds it ahead of them.
// Each cloned member's Parent points at the copy.
std::unique_ptr<TChartElement> TChartGroup::Clone(CopyXRefList* xref) const {
  auto copy = std::make_unique<TChartGroup>(Id);
  CopyCommonTo(*copy);
  RecordCopy(xref, *copy);
  copy->Children.reserve(Children.size());
  for (const auto& child : Children) {
    std::unique_ptr<TChartElement> c = child->Clone(xref);
    c->Parent = copy.get();
    copy->Children.push_back(std::move(c));
  }
  return copy;
}

// Nested groups are recomputed first so that their rectangles are current before the union is
// taken. For example, members spanning (0,0)-(10,10) and (20,5)-(30,40) give Left 0, Top 0, Width
// 30 and Height 40.
void TChartGroup::CalcGroupBounds() {
  if (Children.empty()) {
    // Nothing to span: a defined, empty rectangle where the group was.
    Width = 0;
    Height = 0;
    SyncOutline();
    return;
  }
  for (const auto& child : Children) {
    if (child->Kind == ekGroup) {
      static_cast<TChartGroup*>(child.get())->CalcGroupBounds();
    }
  }
  const ChartRect b = *BoundsOf(Children);
  Left = b.Left;
  Top = b.Top;
  Width = ClampToInt32(int64_t{b.Right} - b.Left);
  Height = ClampToInt32(int64_t{b.Bottom} - b.Top);
  SyncOutline();
}

// Moves each member's own coordinates, plus the end points of lines and the end points and box of
// arcs. A nested group recurses and recomputes its own rectangle. An empty group has no members to
// take its position from, so it shifts its own Left and Top.
void TChartGroup::MoveChildren(int32_t dx, int32_t dy) {
  for (const auto& child : Children) {
    TChartElement& e = *child;
    e.Left = Shift(e.Left, dx);
    e.Top = Shift(e.Top, dy);
    switch (e.Kind) {
    case ekLine: {
      auto& line = static_cast<TChart1D&>(e);
      line.StartX = Shift(line.StartX, dx);
      line.StartY = Shift(line.StartY, dy);
      line.EndX = Shift(line.EndX, dx);
      line.EndY = Shift(line.EndY, dy);
      e.SyncOutline();
      break;
    }
    case ekArc: {
      auto& arc = static_cast<TChartArc&>(e);
      arc.StartX = Shift(arc.StartX, dx);
      arc.StartY = Shift(arc.StartY, dy);
      arc.EndX = Shift(arc.EndX, dx);
      arc.EndY = Shift(arc.EndY, dy);
      arc.BoxLeft = Shift(arc.BoxLeft, dx);
      arc.BoxTop = Shift(arc.BoxTop, dy);
      arc.BoxRight = Shift(arc.BoxRight, dx);
      arc.BoxBottom = Shift(arc.BoxBottom, dy);
      e.SyncOutline();
      break;
    }
    case ekGroup:
      static_cast<TChartGroup&>(e).MoveChildren(dx, dy);
      break;
    default:
      e.SyncOutline();
      break;
    }
  }
  if (Children.empty()) {
    Left = Shift(Left, dx);
    Top = Shift(Top, dy);
  }
  CalcGroupBounds();
}

// A null element is ignored. Bounds are not recomputed here, so the caller must call
// CalcGroupBounds once the members are in place.
void TChartGroup::AddChild(std::unique_ptr<TChartElement> element) {
  if (!element) {
    return;
  }
  element->Parent = this;
  Children.push_back(std::move(element));
}

// Members are handed back with no parent, and the group keeps its Left and Top but is left with
// zero width and height.
std::vector<std::unique_ptr<TChartElement>> TChartGroup::TakeChildren() {
  std::vector<std::unique_ptr<TChartElement>> out = std::move(Children);
  Children.clear();
  for (auto& e : out) {
    e->Parent = nullptr;
  }
  CalcGroupBounds();
  return out;
}

// Only direct members are searched; a non-member, including a member of a nested group, gives null
// and leaves the group unchanged.
std::unique_ptr<TChartElement> TChartGroup::RemoveChild(const TChartElement* member) {
  auto it =
      std::find_if(Children.begin(), Children.end(),
                   [&](const std::unique_ptr<TChartElement>& e) { return e.get() == member; });
  if (it == Children.end()) {
    return nullptr;
  }
  std::unique_ptr<TChartElement> out = std::move(*it);
  Children.erase(it);
  out->Parent = nullptr;
  CalcGroupBounds();
  return out;
}

// Sets the flag on every member at every depth, but not on the group itself.
void TChartGroup::SetVisibleDeep(bool flag) {
  for (const auto& child : Children) {
    child->Visible = flag;
    if (child->Kind == ekGroup) {
      static_cast<TChartGroup&>(*child).SetVisibleDeep(flag);
    }
  }
}

// Shifts only the outlines, not the elements: each member's outline, arc boxes, attached outlines
// and nested groups.
void TChartGroup::MoveMemberOutlines(int32_t dx, int32_t dy) {
  for (const auto& child : Children) {
    TChartElement& e = *child;
    if (e.Outline) {
      e.Outline->Left = Shift(e.Outline->Left, dx);
      e.Outline->Top = Shift(e.Outline->Top, dy);
      if (e.Kind == ekArc) {
        ChartRect& b = e.Outline->Box;
        b = {Shift(b.Left, dx), Shift(b.Top, dy), Shift(b.Right, dx), Shift(b.Bottom, dy)};
      }
    }
    e.MoveAttachedOutlines(dx, dy);
    if (e.Kind == ekGroup) {
      static_cast<TChartGroup&>(e).MoveMemberOutlines(dx, dy);
    }
  }
}

// Without reinsert, the members go back to the caller. With reinsert, they are inserted where the
// group stands in `list` and keep their order, or are appended when the group is not in the list;
// the group stays in `list` and an empty vector is returned. Selected members are counted again:
// groups as groups, and unattached elements as others.
std::vector<std::unique_ptr<TChartElement>>
TChartGroup::Ungroup(std::vector<std::unique_ptr<TChartElement>>& list, TChartGroup& group,
                     bool reinsert, Selection* selection) {
  std::vector<std::unique_ptr<TChartElement>> members = group.TakeChildren();
  if (!reinsert) {
    return members;
  }
  auto at = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<TChartElement>& e) {
    return e.get() == &group;
  });
  size_t index = at == list.end() ? list.size() : static_cast<size_t>(at - list.begin());
  for (auto& m : members) {
    if (selection && m->Outline) {
      if (m->Kind == ekGroup) {
        ++selection->SelectedGroupCount;
      } else if (!m->Outline->Attached) {
        ++selection->SelectedOtherCount;
      }
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(m));
    ++index;
  }
  return {};
}

} // namespace sylvoran
