/*
 * Provides the behaviour shared by all chart elements, and by TChart2D boxes, when they are
 * selected, joined, stored, scaled and repainted. Selecting creates an outline and registers it in
 * the Selection lists; Deselect takes it out of every list again and destroys it. Joins are kept
 * on both sides: each entry in the element's Joins list has a matching StartElement or EndElement
 * pointer on the line. AddJoin sets both, UntieJoins clears both, and RebuildJoins rebuilds them
 * for copies through the copy cross-reference list. That list must be sorted with SortCopyXRef
 * before FindCopy, which bisects it. WriteCommon and ReadCommon handle the shared stream header.
 * Most of the format and text hooks here only repaint or report that the property is absent.
 */
#include "chart/ChartElement.h"

#include "chart/ChartLine.h"
#include "chart/ChartStream.h"
#include "chart/EditorHost.h"
#include "chart/RenderContext.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"

#include <QPainter>
#include <algorithm>

namespace sylvoran {

float EditContext::Zoom() const {
  // Without a view the zoom is 1, and without a host the handle size is 7 by 7.
  return view ? view->Zoom : 1.0f;
}

int EditContext::HandleWidth() const {
  return host ? host->HandleSize().width() : 7;
}

int EditContext::HandleHeight() const {
  return host ? host->HandleSize().height() : 7;
}

void SortCopyXRef(CopyXRefList& list) {
  // A stable sort keeps entries with equal ids in their order of insertion; FindCopy needs the
  // list sorted this way.
  std::stable_sort(list.begin(), list.end(), [](const TCopyXRef& a, const TCopyXRef& b) {
    return a.Source->Id < b.Source->Id;
  });
}

TChartElement* FindCopy(const CopyXRefList& list, const TChartElement* source) {
  if (list.empty() || !source) {
    return nullptr;
  }
  // Bisection on the id narrows the search; ids may repeat in pasted sets, so the last
  // interval is scanned for the very element.
  auto first = std::lower_bound(list.begin(), list.end(), source->Id,
                                [](const TCopyXRef& x, int32_t id) { return x.Source->Id < id; });
  // Returns null when no entry has this exact source pointer.
  for (auto it = first; it != list.end() && it->Source->Id == source->Id; ++it) {
    if (it->Source == source) {
      return it->Copy;
    }
  }
  return nullptr;
}

TChartElement::TChartElement(uint8_t kind, int32_t id, int32_t* nextElementId) : Kind(kind) {
  // A non-zero id is kept; otherwise a fresh id comes from the counter when one is given, and with
  // neither the default Id stays.
  if (id != 0) {
    Id = id;
  } else if (nextElementId) {
    Id = NewElementId(*nextElementId);
  }
}

TChartElement::~TChartElement() = default;

void TChartElement::Draw(const RenderContext&) const {}

void TChartElement::Select(const EditContext& ctx, bool asAttached, bool withJoinedLines) {
  (void)asAttached;
  // An outline is made only once, and only when a selection exists. Top-level elements are also
  // counted in SelectedOtherCount, which Deselect decrements to match.
  if (!Outline && ctx.selection) {
    Outline = std::make_unique<TOutline>();
    Outline->Element = this;
    ctx.selection->SelectedOutlines.push_back(Outline.get());
    if (!Parent) {
      ++ctx.selection->SelectedOtherCount;
    }
    SyncOutline();
  }
  if (withJoinedLines) {
    for (const TJoin& j : Joins) {
      if (j.Line) {
        // Joined lines are selected with asAttached set and without their own joined lines, so the
        // selection does not recurse.
        static_cast<TChartElement*>(j.Line)->Select(ctx, true, false);
      }
    }
  }
}

void TChartElement::SyncOutline() {
  if (Outline) {
    Outline->Left = Left;
    Outline->Top = Top;
    Outline->Width = Width;
    Outline->Height = Height;
  }
}

void TChartElement::Deselect(const EditContext& ctx, bool withJoinedLines) {
  if (Outline) {
    if (ctx.selection) {
      // An attached outline lives only in AttachedOutlines. The count is decremented only if the
      // outline really was in SelectedOutlines and the element is top-level, mirroring Select.
      if (Outline->Attached) {
        Selection::Remove(ctx.selection->AttachedOutlines, Outline.get());
      } else if (Selection::Remove(ctx.selection->SelectedOutlines, Outline.get()) && !Parent) {
        --ctx.selection->SelectedOtherCount;
      }
      Selection::Remove(ctx.selection->FollowerOutlines, Outline.get());
      Selection::Remove(ctx.selection->DetachedOutlines, Outline.get());
    }
    if (Outline->ShownDrawn) {
      // An outline still shown on the overlay is redrawn first to erase it, before it is
      // destroyed.
      Outline->Redraw(ctx, true, false, false); // take it off the overlay
    }
    Outline.reset();
  }
  if (withJoinedLines) {
    // Copy first: deselecting does not change the join list, but stay safe.
    const std::vector<TJoin> joins = Joins;
    for (const TJoin& j : joins) {
      TChartLine* line = j.Line;
      // Only joined lines that are selected as attached are considered for deselection.
      if (!line || !line->Outline || !line->Outline->Attached) {
        continue;
      }
      TChartElement* other = j.AtStart ? line->EndElement : line->StartElement;
      // A line stays selected when its other end is joined to an element that is still selected in
      // its own right.
      if (other && other != this && other->Outline && !other->Outline->Attached) {
        continue;
      }
      line->Deselect(ctx, false);
    }
  }
  Invalidate(ctx);
}

void TChartElement::DetachOutline(const EditContext& ctx) {
  if (Outline && ctx.selection) {
    // The outline moves to DetachedOutlines only if it was among the selected ones;
    // SelectedOtherCount is left unchanged.
    if (Selection::Remove(ctx.selection->SelectedOutlines, Outline.get())) {
      ctx.selection->DetachedOutlines.push_back(Outline.get());
    }
  }
}

void TChartElement::PlaceHandles(const EditContext& ctx) {
  // A child element shows no handles, so every tag from HandleTL to HandleLnE is hidden; a
  // top-level element leaves the placing to its subclass.
  if (Parent && ctx.host) {
    for (int tag = HandleTL; tag <= HandleLnE; ++tag) {
      ctx.host->HideHandle(tag);
    }
  }
}

void TChartElement::UpdateBounds(const EditContext&) {
  SyncOutline();
}
void TChartElement::CalcLayout() {}

// These hooks return false for the base element, which has no font, word wrap, rotation or
// alignment; the merges leave the summary as it is.
bool TChartElement::GetFontInfo(TFontSummary&) const {
  return false;
}
void TChartElement::MergeFontInfo(TFontSummary&) const {}
bool TChartElement::GetWordWrap(bool&) const {
  return false;
}
bool TChartElement::GetRotation(int&) const {
  return false;
}
void TChartElement::MergeWordWrap(int&) const {}
bool TChartElement::GetAlignment(int&) const {
  return false;
}
void TChartElement::MergeAlignment(int&) const {}

// The text property setters only repaint here; elements with text override them.
void TChartElement::SetFont(const EditContext& ctx, const TFontInfo&) {
  Invalidate(ctx);
}
void TChartElement::SetAlignment(const EditContext& ctx, int) {
  Invalidate(ctx);
}
void TChartElement::SetWordWrap(const EditContext& ctx, bool) {
  Invalidate(ctx);
}
void TChartElement::SetRotation(const EditContext& ctx, int) {
  Invalidate(ctx);
}

void TChartElement::SetLineStyle(const EditContext& ctx, uint8_t style, int32_t width) {
  Pen.Style = style;
  Pen.Width = width;
  Invalidate(ctx);
}

void TChartElement::SetFillPattern(const EditContext& ctx, uint8_t pattern) {
  Fill.Style = pattern;
  Invalidate(ctx);
}

void TChartElement::SetLineColour(const EditContext& ctx, TColour colour, bool) {
  Pen.Colour = colour;
  Invalidate(ctx);
}

// Both fill colour fields receive the same value.
void TChartElement::SetFillColour(const EditContext& ctx, TColour colour) {
  FillColour = colour;
  Fill.Colour = colour;
  Invalidate(ctx);
}

void TChartElement::MergeFormat(TFormatSummary& s) const {
  // The element's fill and pen values are assigned to the summary and replace what was there.
  s.FillColour = Fill.Colour;
  s.FillPattern = Fill.Style;
  s.BoxLineColour = Pen.Colour;
  s.BoxLineWidth = Pen.Width;
  s.BoxLineStyle = Pen.Style;
}

bool TChartElement::WriteToStream(ChartWriter& out) const {
  return WriteCommon(out);
}
bool TChartElement::ReadFromStream(ChartReader& in) {
  return ReadCommon(in);
}

bool TChartElement::WriteCommon(ChartWriter& out) const {
  // Order: kind, id, fill colour and style, FillColour, pen, bounds, then the join count and a
  // line id and end byte for each join.
  out.WriteByte(Kind);
  out.WriteInt32(Id);
  out.WriteUInt32(Fill.Colour);
  out.WriteByte(Fill.Style);
  out.WriteUInt32(FillColour);
  out.WriteLineStyle(Pen);
  out.WriteInt32(Left);
  out.WriteInt32(Top);
  out.WriteInt32(Width);
  out.WriteInt32(Height);
  std::vector<const TJoin*> written;
  for (const TJoin& j : Joins) {
    // When only selected joins are wanted, a join is kept only if its line has an outline that is
    // not attached.
    if (out.SelectedJoinsOnly) {
      const TChartElement* line = j.Line;
      if (!line || !line->Outline || line->Outline->Attached) {
        continue;
      }
    }
    written.push_back(&j);
  }
  out.WriteInt32(static_cast<int32_t>(written.size()));
  for (const TJoin* j : written) {
    // The live line's id is used when there is one, and the id read from the stream otherwise.
    out.WriteInt32(j->Line ? static_cast<const TChartElement*>(j->Line)->Id : j->LineId);
    out.WriteByte(j->AtStart);
  }
  return true;
}

bool TChartElement::ReadCommon(ChartReader& in) {
  // Reading starts at the fill colour: the kind and id that WriteCommon puts first are not read
  // here.
  Fill.Colour = in.ReadUInt32();
  Fill.Style = in.ReadByte();
  FillColour = in.ReadUInt32();
  Pen = in.ReadLineStyle();
  Left = in.ReadInt32();
  Top = in.ReadInt32();
  Width = in.ReadInt32();
  Height = in.ReadInt32();
  // Left and Width follow ScaleX; Top and Height follow ScaleY.
  if (in.ScaleX != 1.0 || in.ScaleY != 1.0) {
    Left = Round32(Left * in.ScaleX);
    Width = Round32(Width * in.ScaleX);
    Top = Round32(Top * in.ScaleY);
    Height = Round32(Height * in.ScaleY);
  }
  Joins.clear();
  // Streams before version 400 hold no joins, so the list stays empty.
  if (in.Version >= 400) {
    // The count is read through ReadCount with an upper bound of 1 << 20, and the loop stops once
    // the reader fails.
    const int32_t count = in.ReadCount(1 << 20, 5);
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
      TJoin j;
      // Only the line's id is set here; the line pointer stays at TJoin's default.
      j.LineId = in.ReadInt32();
      j.AtStart = in.ReadByte() ? 1 : 0;
      Joins.push_back(j);
    }
  }
  return in.Ok();
}

bool TChartElement::IntersectsRect(const ChartRect& r, bool) const {
  // The default ignores the exact flag and tests the cull rectangle alone.
  return RectsMeet(CullRect(), r);
}

bool TChartElement::HitTest(ChartPoint p, TChartElement** textHit) const {
  if (textHit) {
    *textHit = nullptr;
  }
  // Half-open: a point on the right or bottom edge misses.
  return p.X >= GetLeft() && p.X < GetRight() && p.Y >= GetTop() && p.Y < GetBottom();
}

bool TChartElement::FindText(const QString&, bool, ChartRect*) {
  return false;
}

bool TChartElement::UpdateLinkedText(LinkedTextSource*) {
  return false;
}

void TChartElement::ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) {
  // Position scales about the origin and size by the factor alone.
  Left = Round32((Left - ox) * fx + ox);
  Top = Round32((Top - oy) * fy + oy);
  Width = Round32(Width * fx);
  Height = Round32(Height * fy);
  // Only a solid pen width is scaled, with a floor of 1: width 3 at fx 0.1 gives 0.3, which is
  // raised to 1.
  if (Pen.Style == lsSolid) {
    Pen.Width = std::max<int32_t>(1, Round32(Pen.Width * fx));
  }
  UpdateBounds(ctx);
}

QPoint TChartElement::GetHandleHotSpot(int) const {
  return {0, 0};
}

QRect TChartElement::WindowRect(const ViewTransform& view) const {
  // The bounding rectangle as held: for lines and curves it includes the pen and the marks.
  const int32_t l = view.ChartToScreenX(Left);
  const int32_t t = view.ChartToScreenY(Top);
  // The far edges are summed in 64 bits before conversion; QRect from two points includes both, so
  // its width is r - l + 1.
  const int32_t r = view.ChartToScreenX(int64_t{Left} + Width);
  const int32_t b = view.ChartToScreenY(int64_t{Top} + Height);
  return QRect(QPoint(l, t), QPoint(r, b));
}

void TChartElement::Invalidate(const EditContext& ctx) const {
  // Nothing is repainted without both a host and a view.
  if (!ctx.host || !ctx.view) {
    return;
  }
  // The rectangle grows by 3 pixels on each side before it is marked for repainting, and then the
  // whole drawing area is invalidated as well.
  const QRect r = WindowRect(*ctx.view).adjusted(-3, -3, 3, 3);
  ctx.host->MyInvalidateRect(r, true);
  ctx.host->InvalidateDrawingArea();
}

void TChartElement::AddJoin(TChartLine* line, bool atStart) {
  // A null line is ignored. There is no duplicate check, so calling this twice adds two entries.
  if (!line) {
    return;
  }
  TJoin j;
  j.Line = line;
  j.LineId = line->Id;
  j.AtStart = atStart ? 1 : 0;
  Joins.push_back(j);
  if (atStart) {
    line->StartElement = this;
  } else {
    line->EndElement = this;
  }
}

void TChartElement::RemoveJoin(const TChartLine* line, bool atStart) {
  const uint8_t end = atStart ? 1 : 0;
  // Only the first matching entry is removed, and the line's own end pointer is left as it was.
  auto it = std::find_if(Joins.begin(), Joins.end(),
                         [&](const TJoin& j) { return j.Line == line && j.AtStart == end; });
  if (it != Joins.end()) {
    Joins.erase(it);
  }
}

void TChartElement::RebuildJoins(const TChartElement& source, TChartElement& copy,
                                 const CopyXRefList& xref) {
  // Joins whose line has no copy, or whose copy is not a line, are dropped; xref must already be
  // sorted for FindCopy.
  if (xref.empty()) {
    return;
  }
  for (const TJoin& j : source.Joins) {
    TChartElement* lineCopy = FindCopy(xref, j.Line);
    if (lineCopy && lineCopy->Kind == ekLine) {
      copy.AddJoin(static_cast<TChartLine*>(lineCopy), j.AtStart != 0);
    }
  }
}

void TChartElement::MoveAttachedOutlines(int32_t dx, int32_t dy) {
  for (const TJoin& j : Joins) {
    // Only line outlines that are attached move with the element.
    if (j.Line && j.Line->Outline && j.Line->Outline->Attached) {
      j.Line->Outline->Left += dx;
      j.Line->Outline->Top += dy;
    }
  }
}

void TChartElement::UntieJoins() {
  // Each joined line forgets this element at the joined end.
  for (const TJoin& j : Joins) {
    if (!j.Line) {
      continue;
    }
    // A line's pointer is cleared only if it still points at this element.
    if (j.AtStart && j.Line->StartElement == this) {
      j.Line->StartElement = nullptr;
    } else if (!j.AtStart && j.Line->EndElement == this) {
      j.Line->EndElement = nullptr;
    }
  }
  Joins.clear();
}

void TChartElement::Detach(const EditContext& ctx) {
  // Deselecting first, with the joined lines, uses the joins before UntieJoins clears them.
  Deselect(ctx, true);
  UntieJoins();
}

void TChartElement::CopyCommonTo(TChartElement& copy) const {
  // Joins, the outline and the parent are not copied; RebuildJoins restores the joins afterwards.
  copy.Id = Id;
  copy.Fill = Fill;
  copy.FillColour = FillColour;
  copy.Pen = Pen;
  copy.Visible = Visible;
  copy.Left = Left;
  copy.Top = Top;
  copy.Width = Width;
  copy.Height = Height;
}

// TChart2D

void TChart2D::Draw(const RenderContext& rc) const {
  // A box draws only its selection marks; subclasses draw their content.
  DrawSelectionMarks(rc);
}

void TChart2D::DrawSelectionMarks(const RenderContext& rc) const {
  if (!rc.OnScreen || !Outline || rc.SelectedCount <= 1 || !rc.OutputCanvas) {
    return;
  }
  QPainter& p = *rc.OutputCanvas;
  // Each mark is a square of HandleSize - 1 pixels just outside a corner. With HandleSize 7 the
  // top-left square runs from l - 6 to l - 1, and the drawn rectangle is shrunk by one so that it
  // stays inside that square.
  const int s = rc.HandleSize - 1;
  const int l = rc.DeviceX(GetLeft());
  const int t = rc.DeviceY(GetTop());
  const int r = rc.DeviceX(GetRight());
  const int b = rc.DeviceY(GetBottom());
  const bool silverFill = Fill.Style != fpClear && (Fill.Colour & 0xFFFFFF) == kSilver;
  const QColor colour = ToQColor(silverFill ? kGrey : kSilver);
  p.save();
  p.setPen(QPen(colour, 0));
  if (Parent) {
    p.setBrush(Qt::NoBrush);
  } else {
    p.setBrush(colour);
  }
  // Just outside the corners, so that they never cover the element's own text.
  const QRect squares[4] = {QRect(l - s, t - s, s, s), QRect(r + 1, t - s, s, s),
                            QRect(l - s, b + 1, s, s), QRect(r + 1, b + 1, s, s)};
  for (const QRect& q : squares) {
    p.drawRect(q.adjusted(0, 0, -1, -1));
  }
  p.restore();
}

void TChart2D::PlaceHandles(const EditContext& ctx) {
  TChartElement::PlaceHandles(ctx);
  if (!Parent && ctx.host && ctx.view) {
    const QRect w = WindowRect(*ctx.view);
    const QSize hs = ctx.host->HandleSize();
    // The left handles start one pixel outside the box; the right and bottom ones are placed so
    // that the handle's far edge sits one pixel outside. Example: right edge 100, handle width 7
    // gives x = 95, so the handle spans 95 to 101.
    const QPoint corners[4] = {
        QPoint(w.left() - 1, w.top() - 1),
        QPoint(w.right() + 1 - hs.width() + 1, w.top() - 1),
        QPoint(w.left() - 1, w.bottom() + 1 - hs.height() + 1),
        QPoint(w.right() + 1 - hs.width() + 1, w.bottom() + 1 - hs.height() + 1),
    };
    for (int i = 0; i < 4; ++i) {
      const QRect handle(corners[i], hs);
      if (ctx.host->IsHandleVisible(handle)) {
        // HandleTL + i relies on the corner tags following HandleTL in the order top-left,
        // top-right, bottom-left, bottom-right, as GetHandleHotSpot lists them.
        ctx.host->ShowHandle(HandleTL + i, corners[i]);
      } else {
        ctx.host->HideHandle(HandleTL + i);
      }
    }
  }
  Invalidate(ctx);
}

bool TChart2D::ReadFromStream(ChartReader& in) {
  const bool ok = ReadCommon(in);
  // Bounds are refreshed at zoom 1 whether or not the read succeeded; the read status is returned.
  UpdateBounds(EditContext{});
  return ok;
}

QPoint TChart2D::GetHandleHotSpot(int tag) const {
  constexpr int w = 7;
  constexpr int h = 7;
  switch (tag) {
  case HandleTL:
    // A point one pixel in from the corner that each 7 by 7 handle marks: the top-right handle
    // gives (6, 1).
    return {1, 1};
  case HandleTR:
    return {w - 1, 1};
  case HandleBL:
    return {1, h - 1};
  case HandleBR:
    return {w - 1, h - 1};
  default:
    return {0, 0};
  }
}

} // namespace sylvoran
