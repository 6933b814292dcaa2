// The six handles of a single selected element: resizing, rotating text, bending curves,
// moving line ends, and joining and unjoining line ends with Ctrl held.

#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/Describe.h"
#include "editor/HandleGeometry.h"
#include "settings/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sylvoran {

namespace {

// Adds a 64-bit offset to a 32-bit chart coordinate and passes the wider sum through ClampToInt32,
// so an outline's far edge near the coordinate limits does not wrap around.
int32_t Add(int32_t a, int64_t b) {
  return ClampToInt32(int64_t{a} + b);
}

// The outline of a text takes a box given by its corners in chart coordinates.
void SetTextOutline(TOutline& o, const TextCorners& c) {
  // The box is the bounding rectangle of the four corners, and each corner is stored relative to
  // its top-left. For example, corners Top (10,0), Right (20,10), Left (0,10) and Bottom (10,20)
  // give Left 0, Top 0, Width 20, Height 20 and TopCorner (10,0).
  const int32_t minX = std::min({c.Top.X, c.Right.X, c.Left.X, c.Bottom.X});
  const int32_t minY = std::min({c.Top.Y, c.Right.Y, c.Left.Y, c.Bottom.Y});
  const int32_t maxX = std::max({c.Top.X, c.Right.X, c.Left.X, c.Bottom.X});
  const int32_t maxY = std::max({c.Top.Y, c.Right.Y, c.Left.Y, c.Bottom.Y});
  auto rel = [&](ChartPoint p) {
    return ChartPoint{ClampToInt32(int64_t{p.X} - minX), ClampToInt32(int64_t{p.Y} - minY)};
  };
  o.Left = minX;
  o.Top = minY;
  o.Width = ClampToInt32(int64_t{maxX} - minX);
  o.Height = ClampToInt32(int64_t{maxY} - minY);
  o.TopCorner = rel(c.Top);
  o.RightCorner = rel(c.Right);
  o.LeftCorner = rel(c.Left);
  o.BottomCorner = rel(c.Bottom);
}

// Inverse of SetTextOutline: adds the outline's Left and Top back to each relative corner.
TextCorners OutlineCorners(const TOutline& o) {
  auto abs = [&](ChartPoint p) { return ChartPoint{Add(o.Left, p.X), Add(o.Top, p.Y)}; };
  return {abs(o.TopCorner), abs(o.RightCorner), abs(o.LeftCorner), abs(o.BottomCorner)};
}

// An arc's outline keeps its End at (Left, Top) and the signed vector from End to Start in Width
// and Height, which is how ApplyHandleDrag reads it back. Box is copied only for a curved result,
// so a straight one leaves the outline's previous Box in place.
void SetArcOutline(TOutline& o, const ArcGeometry& g) {
  o.Left = g.End.X;
  o.Top = g.End.Y;
  o.Width = ClampToInt32(int64_t{g.Start.X} - g.End.X);
  o.Height = ClampToInt32(int64_t{g.Start.Y} - g.End.Y);
  o.Straight = g.Straight ? 1 : 0;
  if (!g.Straight) {
    o.Box = g.Box;
  }
}

// Arcs and straight lines keep their ends in different types; every other kind is cast to
// TChart1D, so callers pass only lines or arcs.
ChartPoint LineStart(const TChartElement& e) {
  if (e.Kind == ekArc) {
    const auto& a = static_cast<const TChartArc&>(e);
    return {a.StartX, a.StartY};
  }
  const auto& l = static_cast<const TChart1D&>(e);
  return {l.StartX, l.StartY};
}

ChartPoint LineEnd(const TChartElement& e) {
  if (e.Kind == ekArc) {
    const auto& a = static_cast<const TChartArc&>(e);
    return {a.EndX, a.EndY};
  }
  const auto& l = static_cast<const TChart1D&>(e);
  return {l.EndX, l.EndY};
}

// The chart point a handle stands for: a corner, a line end or the middle of a curve.
ChartPoint HandleChartPoint(const TChartElement& e, int tag) {
  // The arc mapping is swapped against lines: HandleLnS stands for the arc's End and the other end
  // handle for its Start, while HandleTL is the middle of the curve. Boxes take the corner named
  // by the tag.
  switch (e.Kind) {
  case ekLine:
    return tag == HandleLnS ? LineStart(e) : LineEnd(e);
  case ekArc:
    if (tag == HandleTL) {
      return static_cast<const TChartArc&>(e).MiddlePoint();
    }
    return tag == HandleLnS ? LineEnd(e) : LineStart(e);
  case ekText: {
    TextCorners corners = CornersOf(static_cast<const TChartText&>(e));
    return CornerOfTag(corners, tag);
  }
  default: {
    const bool right = tag == HandleTR || tag == HandleBR;
    const bool bottom = tag == HandleBL || tag == HandleBR;
    return {right ? e.GetRight() : e.GetLeft(), bottom ? e.GetBottom() : e.GetTop()};
  }
  }
}

} // namespace

// Gives none unless there is a single selected element and it has an outline, so the move and
// release handlers do nothing in that case.
TChartElement* ChartEditor::DraggedElement() const {
  TChartElement* e = SingleSelected();
  return (e && e->Outline) ? e : nullptr;
}

// Returns 0 when no handle is hit; handles count only under the pointer tool with one selected
// element. Tags are tried from HandleLnE down to HandleTL, so where handle rectangles overlap the
// higher tag wins. Each rectangle has its top-left at the handle position and the host's handle
// size.
int ChartEditor::HandleAt(QPoint pixel) const {
  if (tool_ != tlPointer || !SingleSelected()) {
    return 0;
  }
  const QSize size = host_.HandleSize();
  // Line ends first: they sit over the corners of nothing else.
  for (int tag = HandleLnE; tag >= HandleTL; --tag) {
    const std::optional<QPoint> at = window_.HandlePosition(tag);
    if (at && QRect(*at, size).contains(pixel)) {
      return tag;
    }
  }
  return 0;
}

void ChartEditor::HandlePress(int tag, Qt::MouseButton button, QPoint pixel,
                              Qt::KeyboardModifiers mods) {
  // A press during a long operation, or while another handle drag is running (handleButton_ is not
  // 2), is ignored.
  if (window_.LongOperationRunning() || handleButton_ != 2) {
    return;
  }
  TChartElement* e = SingleSelected();
  const std::optional<QPoint> at = window_.HandlePosition(tag);
  if (!e || !at) {
    return;
  }
  FinishTextEditing(false);
  e = SingleSelected(); // finishing the editor may have changed the selection
  if (!e) {
    return;
  }
  const EditContext ctx = Context();
  // The right button gives 1 (rotate text, constrain lines, keep proportions); any other button
  // gives 0.
  handleButton_ = button == Qt::RightButton ? 1 : 0;
  const bool right = handleButton_ == 1;
  const bool lineEnd = tag == HandleLnS || tag == HandleLnE;
  // The offset between the press and the point the handle stands for, kept during the drag
  // (none when handles snap to the cursor).
  grabOffset_ = prefs_.SnapHandles ? QPoint() : pixel - PixelOf(HandleChartPoint(*e, tag));
  // Join mode is decided once, at the press.
  joinMode_ = lineEnd && (mods & Qt::ControlModifier) && e->Kind == ekLine;
  // The rotation is measured as the screen angle from the corner opposite the grabbed handle to
  // the grabbed corner; HandleMove compares later angles with startAngle_.
  if (right && e->Kind == ekText) {
    auto& text = static_cast<TChartText&>(*e);
    const TextCorners corners = CornersOf(text);
    TextCorners copy = corners;
    startAngle_ = ScreenAngleDegrees(OppositeCornerOfTag(corners, tag), CornerOfTag(copy, tag));
    newRotation_ = text.Rotation;
    SetCursor(EditorCursor::Rotate);
    window_.ShowStatusText(0, RotationStatusText(text.Rotation));
  } else if (tag == HandleTR || tag == HandleBL) {
    SetCursor(EditorCursor::SizeNESW);
  } else if (lineEnd) {
    SetCursor(joinMode_ ? EditorCursor::Knot : EditorCursor::SizeAll);
  } else if (tag == HandleTL && e->Kind == ekArc) {
    SetCursor(EditorCursor::Curve);
  } else {
    SetCursor(EditorCursor::SizeNWSE);
  }
  // The mouse is captured so that moves and releases outside the drawing area still reach the
  // drag.
  activeHandle_ = tag;
  moved_ = false;
  state_ = InteractionState::HandleDrag;
  window_.SetMouseCapture(true);
  // In join mode no outline images are drawn: the line stays as it is and only the candidate
  // target is highlighted.
  if (!joinMode_) {
    BeginOutlineDrag();
  }
  if (e->Kind == ekArc) {
    const ChartPoint s = LineStart(*e);
    const ChartPoint en = LineEnd(*e);
    // The chord's middle is summed in 64 bits, so two ends near the int32 limit do not overflow;
    // ends (0,0) and (10,4) give (5,2). The bulge height is kept so that dragging an end keeps the
    // curve's depth.
    chordMiddle_ = {ClampToInt32((int64_t{s.X} + en.X) / 2),
                    ClampToInt32((int64_t{s.Y} + en.Y) / 2)};
    if (lineEnd) {
      // The end handle (tag 5) sits on the second end, the other (tag 6) on the first.
      curveHeight_ = BulgeHeight(static_cast<const TChartArc&>(*e));
      draggingStart_ = tag == HandleLnE;
      fixedEnd_ = draggingStart_ ? en : s;
    }
  } else if (e->Kind == ekLine && lineEnd) {
    // For a straight line HandleLnS drags the start, the opposite of the arc mapping above;
    // fixedEnd_ is the end that stays.
    draggingStart_ = tag == HandleLnS;
    fixedEnd_ = draggingStart_ ? LineEnd(*e) : LineStart(*e);
    hotId_ = 0;
  }
  // The follower list is emptied at every press so lines of an earlier drag do not move with this
  // one.
  followers_.clear();
  sel_.FollowerOutlines.clear();
  if (lineEnd && !joinMode_) {
    // Lines joined to this one at the very point that is dragged follow it.
    const ChartPoint dragged = draggingStart_ ? LineStart(*e) : LineEnd(*e);
    // A joined line follows only when its recorded end lies exactly on the dragged point; lines
    // without an outline are skipped.
    for (const TJoin& j : e->Joins) {
      TChartElement* line = j.Line;
      if (!line || !line->Outline) {
        continue;
      }
      const ChartPoint end = j.AtStart ? LineStart(*line) : LineEnd(*line);
      if (end == dragged) {
        followers_.push_back({line, j.AtStart != 0});
        sel_.FollowerOutlines.push_back(line->Outline.get());
      }
    }
  }
  (void)ctx;
}

void ChartEditor::HandleMove(QPoint pixel) {
  TChartElement* e = DraggedElement();
  if (!e) {
    return;
  }
  const EditContext ctx = Context();
  // The grab offset is subtracted before snapping, so the handle's own point, not the pointer,
  // lands on the grid.
  const ChartPoint pt = Snap(ChartOf(pixel - grabOffset_));
  moved_ = true;
  UpdateStatus(pixel);
  if (joinMode_) {
    JoinTargetMove(pt);
    return;
  }
  TOutline& o = *e->Outline;
  const bool right = handleButton_ == 1;
  const int tag = activeHandle_;
  switch (e->Kind) {
  case ekLine: {
    ChartPoint moving = pt;
    if (right) {
      // Horizontal or vertical: the smaller extent becomes 0.
      const int64_t dx = std::abs(int64_t{pt.X} - fixedEnd_.X);
      const int64_t dy = std::abs(int64_t{pt.Y} - fixedEnd_.Y);
      if (dx < dy) {
        moving.X = fixedEnd_.X;
      } else {
        moving.Y = fixedEnd_.Y;
      }
    }
    const ChartPoint start = draggingStart_ ? moving : fixedEnd_;
    const ChartPoint end = draggingStart_ ? fixedEnd_ : moving;
    // A line's outline holds its start in Left/Top and the signed vector to its end in
    // Width/Height, so negative sizes are expected.
    o.Left = start.X;
    o.Top = start.Y;
    o.Width = ClampToInt32(int64_t{end.X} - start.X);
    o.Height = ClampToInt32(int64_t{end.Y} - start.Y);
    // Each follower has its joined end set to the dragged point while its other end stays where it
    // is in the element.
    for (const Follower& f : followers_) {
      if (!f.Line->Outline) {
        continue;
      }
      TOutline& fo = *f.Line->Outline;
      if (f.AtStart) {
        const ChartPoint other = LineEnd(*f.Line);
        fo.Left = moving.X;
        fo.Top = moving.Y;
        fo.Width = ClampToInt32(int64_t{other.X} - moving.X);
        fo.Height = ClampToInt32(int64_t{other.Y} - moving.Y);
      } else {
        const ChartPoint other = LineStart(*f.Line);
        fo.Left = other.X;
        fo.Top = other.Y;
        fo.Width = ClampToInt32(int64_t{moving.X} - other.X);
        fo.Height = ClampToInt32(int64_t{moving.Y} - other.Y);
      }
    }
    break;
  }
  case ekArc: {
    const auto& arc = static_cast<const TChartArc&>(*e);
    const ChartPoint s = LineStart(arc);
    const ChartPoint en = LineEnd(arc);
    // The middle handle bends the curve through the pointer; when BendByHandle reports a straight
    // result only the flag changes and the ends stay.
    if (tag == HandleTL) {
      const ArcGeometry g = BendByHandle(s, en, pt);
      if (g.Straight) {
        o.Straight = 1; // on the chord's middle: nothing else changes
      } else {
        SetArcOutline(o, g);
      }
    } else if (arc.Straight || !(curveHeight_ > 0)) {
      ArcGeometry g;
      g.Start = draggingStart_ ? pt : s;
      g.End = draggingStart_ ? en : pt;
      SetArcOutline(o, g);
    } else {
      SetArcOutline(o, DragArcEnd(s, en, draggingStart_, pt, curveHeight_));
    }
    break;
  }
  case ekText: {
    const auto& text = static_cast<const TChartText&>(*e);
    const TextCorners corners = CornersOf(text);
    // text.Rotation is unchanged until the release, so every move computes the total turn since
    // the press, not an increment. The turn is multiplied by 10 before it is added: a stored 300
    // and a turn of 15 give NormalizeRotation(450).
    if (right) {
      const ChartPoint opposite = OppositeCornerOfTag(corners, tag);
      const double current = ScreenAngleDegrees(opposite, pt);
      const int turn = TurnDegrees(startAngle_, current);
      newRotation_ = NormalizeRotation(turn * 10 + text.Rotation);
      SetTextOutline(o, RotateTextBox(corners, opposite, turn));
      o.Rotation = static_cast<int16_t>(newRotation_);
      window_.ShowStatusText(0, RotationStatusText(newRotation_));
    } else {
      SetTextOutline(o, ResizeTextBox(corners, tag, pt, text.Rotation));
    }
    break;
  }
  default: {
    // Boxes, pictures and groups: the dragged corner follows, the opposite corner stays.
    int64_t l = e->Left;
    int64_t t = e->Top;
    int64_t r = int64_t{e->Left} + e->Width;
    int64_t b = int64_t{e->Top} + e->Height;
    if (tag == HandleTL || tag == HandleBL) {
      l = pt.X;
    } else {
      r = pt.X;
    }
    if (tag == HandleTL || tag == HandleTR) {
      t = pt.Y;
    } else {
      b = pt.Y;
    }
    // A right drag keeps proportions by deriving the width from the height: a 200×100 picture
    // gives ratio 2, so a height of 50 gives a width of 100; boxes use ratio 1. A picture of
    // height 0 also falls back to ratio 1.
    if (right && (e->Kind == ekImage || e->Kind == ekBox)) {
      double ratio = 1.0; // squares and circles
      if (e->Kind == ekImage) {
        const auto& image = static_cast<const TChartImage&>(*e);
        ratio = (image.Picture && image.Picture->Height() > 0)
                    ? static_cast<double>(image.Picture->Width()) / image.Picture->Height()
                    : 1.0;
      }
      const int64_t w = RoundHalfAway((b - t) * ratio);
      if (tag == HandleTL || tag == HandleBL) {
        l = r - w; // the right edge stays
      } else {
        r = l + w;
      }
    }
    // Width and height may be negative when the corner crosses the opposite one; ApplyHandleDrag
    // normalizes them with min and abs.
    o.Left = ClampToInt32(l);
    o.Top = ClampToInt32(t);
    o.Width = ClampToInt32(r - l);
    o.Height = ClampToInt32(b - t);
    break;
  }
  }
  o.Redraw(ctx, true, true, false);
  for (const Follower& f : followers_) {
    if (f.Line->Outline) {
      f.Line->Outline->Redraw(ctx, true, true, false);
    }
  }
}

void ChartEditor::JoinTargetMove(ChartPoint p) {
  TChartElement* line = DraggedElement();
  // The dragged line itself is skipped by the hit test. An unchanged target returns early so the
  // highlight is not redrawn on every move.
  TChartElement* target = HitTop(p, nullptr, line);
  if (target == joinTarget_) {
    return;
  }
  ClearJoinTarget();
  if (!target) {
    hotId_ = 0;
    return;
  }
  const EditContext ctx = Context();
  joinTarget_ = target;
  joinTargetHadOutline_ = target->Outline != nullptr;
  // The target is selected only to obtain an outline to highlight. Both selection counters are
  // saved and restored, so the counts are unchanged.
  if (!joinTargetHadOutline_) {
    // Selected only to carry a highlight: not counted, not in the selection list.
    const int groups = sel_.SelectedGroupCount;
    const int others = sel_.SelectedOtherCount;
    target->Select(ctx, false, false);
    target->DetachOutline(ctx);
    sel_.SelectedGroupCount = groups;
    sel_.SelectedOtherCount = others;
  }
  if (target->Outline) {
    target->Outline->Highlight(ctx, true, true);
  }
  hotId_ = target->Id;
}

// joinTarget_ is cleared first. The highlight is switched off, and the element is deselected only
// when it was selected for the highlight, with the counters restored again; Invalidate repaints
// its area.
void ChartEditor::ClearJoinTarget() {
  if (!joinTarget_) {
    return;
  }
  const EditContext ctx = Context();
  TChartElement* target = joinTarget_;
  joinTarget_ = nullptr;
  if (target->Outline) {
    target->Outline->Highlight(ctx, true, false);
  }
  if (!joinTargetHadOutline_) {
    const int groups = sel_.SelectedGroupCount;
    const int others = sel_.SelectedOtherCount;
    target->Deselect(ctx, false);
    sel_.SelectedGroupCount = groups;
    sel_.SelectedOtherCount = others;
  }
  target->Invalidate(ctx);
}

// Three outcomes: a new target records uaJoin, drops the old join at that end and adds one to the
// target; releasing a joined end over nothing records uaUnjoin and clears the end's element;
// anything else changes nothing. Re-joining the same element records no undo step.
void ChartEditor::FinishJoin() {
  TChartElement* e = SingleSelected();
  if (!e || e->Kind != ekLine) {
    ClearJoinTarget();
    return;
  }
  auto& line = static_cast<TChartLine&>(*e);
  const EditContext ctx = Context();
  const bool atStart = draggingStart_;
  TChartElement* old = atStart ? line.StartElement : line.EndElement;
  TChartElement* target = joinTarget_;
  ClearJoinTarget();
  if (target) {
    if (target == old) {
      return; // joined there already
    }
    RecordUndo(uaJoin, DescribeSelection(sel_));
    if (old) {
      old->RemoveJoin(&line, atStart);
    }
    target->AddJoin(&line, atStart);
  } else if (old) {
    RecordUndo(uaUnjoin, DescribeSelection(sel_));
    old->RemoveJoin(&line, atStart);
    (atStart ? line.StartElement : line.EndElement) = nullptr;
  } else {
    return; // an unjoined end released over empty chart
  }
  // After a join or unjoin the handles are placed again, the commands refreshed and the chart
  // marked modified.
  line.PlaceHandles(ctx);
  RefreshCommands();
  SetModified();
}

void ChartEditor::HandleRelease() {
  TChartElement* e = DraggedElement();
  const EditContext ctx = Context();
  if (e) {
    if (joinMode_) {
      FinishJoin();
    } else if (handleButton_ == 1 && e->Kind == ekText) {
      if (moved_) {
        RecordUndo(uaRotate, DescribeSelection(sel_));
        repeat_.Rotation = newRotation_;
        EnableLastFormat(rkRotate);
      }
      ApplyHandleDrag();
    } else {
      if (moved_) {
        // The undo step is recorded before the followers' stored ends are written back from their
        // outlines: a start end takes (Left, Top), an end takes (Left+Width, Top+Height).
        RecordUndo(uaSize, DescribeSelection(sel_));
        for (const Follower& f : followers_) {
          if (!f.Line->Outline) {
            continue;
          }
          TOutline& fo = *f.Line->Outline;
          fo.Redraw(ctx, true, false, false);
          auto& line = static_cast<TChart1D&>(*f.Line);
          f.Line->Invalidate(ctx);
          if (f.AtStart) {
            line.StartX = fo.Left;
            line.StartY = fo.Top;
          } else {
            line.EndX = Add(fo.Left, fo.Width);
            line.EndY = Add(fo.Top, fo.Height);
          }
          line.UpdateBounds(ctx);
          line.Invalidate(ctx);
          // Climbs to the outermost group, whose bounds are recomputed once the line has changed.
          TChartGroup* group = line.Parent;
          while (group && group->Parent) {
            group = group->Parent;
          }
          if (group) {
            group->CalcGroupBounds();
          }
        }
      }
      ApplyHandleDrag();
    }
  } else {
    ClearJoinTarget();
  }
  // Followers whose outline is still shown get one more Redraw before the list is cleared.
  for (const Follower& f : followers_) {
    if (f.Line->Outline && f.Line->Outline->ShownDrawn) {
      f.Line->Outline->Redraw(ctx, true, false, false);
    }
  }
  followers_.clear();
  sel_.FollowerOutlines.clear();
  // Setting handleButton_ back to 2 lets the next HandlePress start; status and hover are
  // refreshed at the last pointer position.
  handleButton_ = 2;
  activeHandle_ = 0;
  joinMode_ = false;
  state_ = InteractionState::Idle;
  window_.SetMouseCapture(false);
  UpdateStatus(lastPixel_);
  Hover(lastPixel_);
}

void ChartEditor::ApplyHandleDrag() {
  TChartElement* e = DraggedElement();
  if (!e) {
    return;
  }
  const EditContext ctx = Context();
  // Without a move the element is left unchanged: its outline is resynced, handles placed, and the
  // chart is not marked modified.
  RemoveOutlineImages();
  if (!moved_) {
    e->SyncOutline();
    e->PlaceHandles(ctx);
    return;
  }
  const TOutline o = *e->Outline;
  e->Invalidate(ctx);
  // The outline's far corner: a line's end, or an arc's Start, following the layout SetArcOutline
  // writes.
  const int32_t x2 = Add(o.Left, o.Width);
  const int32_t y2 = Add(o.Top, o.Height);
  switch (e->Kind) {
  case ekLine: {
    auto& line = static_cast<TChart1D&>(*e);
    line.StartX = o.Left;
    line.StartY = o.Top;
    line.EndX = x2;
    line.EndY = y2;
    line.UpdateBounds(ctx);
    break;
  }
  case ekArc: {
    auto& arc = static_cast<TChartArc&>(*e);
    arc.EndX = o.Left;
    arc.EndY = o.Top;
    arc.StartX = x2;
    arc.StartY = y2;
    arc.Straight = o.Straight;
    // The bounding box of a curve is copied only for a curved arc.
    if (!o.Straight) {
      arc.BoxLeft = o.Box.Left;
      arc.BoxTop = o.Box.Top;
      arc.BoxRight = o.Box.Right;
      arc.BoxBottom = o.Box.Bottom;
    }
    arc.UpdateBounds(ctx);
    break;
  }
  case ekText: {
    auto& text = static_cast<TChartText&>(*e);
    const TextCorners corners = OutlineCorners(o);
    // A right drag sets the rotation; a left drag changes the wrap width. Either way the text's
    // position becomes the top-left of its corners' bounding box.
    if (handleButton_ == 1) {
      text.Rotation = static_cast<int16_t>(NormalizeRotation(newRotation_));
    } else {
      text.TextWidth = WrapWidthFromBox(corners, text.Rotation);
    }
    text.Left = std::min({corners.Top.X, corners.Right.X, corners.Left.X, corners.Bottom.X});
    text.Top = std::min({corners.Top.Y, corners.Right.Y, corners.Left.Y, corners.Bottom.Y});
    text.CalcLayout();
    break;
  }
  case ekGroup: {
    // A group is resized by scaling its members into the new rectangle, so that its rectangle
    // stays the extent of its members.
    auto& group = static_cast<TChartGroup&>(*e);
    // A corner dragged past its opposite is normalized: Left 100 with Width -40 gives x2 60, so
    // the new left is 60 and the width 40. For example, a 100×50 group dragged to 200×50 scales by
    // fx 2 and fy 1 about its old top-left, then its members move to the new top-left. A zero old
    // size keeps factor 1.
    const int64_t l = std::min<int64_t>(o.Left, x2);
    const int64_t t = std::min<int64_t>(o.Top, y2);
    const int64_t w = std::abs(int64_t{o.Width});
    const int64_t h = std::abs(int64_t{o.Height});
    const double fx = group.Width > 0 ? static_cast<double>(w) / group.Width : 1.0;
    const double fy = group.Height > 0 ? static_cast<double>(h) / group.Height : 1.0;
    const int32_t oldLeft = group.Left;
    const int32_t oldTop = group.Top;
    group.ScaleAbout(ctx, oldLeft, oldTop, fx, fy);
    group.MoveChildren(ClampToInt32(l - oldLeft), ClampToInt32(t - oldTop));
    break;
  }
  // Other elements are normalized the same way, then laid out and given new bounds.
  default:
    e->Left = std::min(o.Left, x2);
    e->Top = std::min(o.Top, y2);
    e->Width = ClampToInt32(std::abs(int64_t{o.Width}));
    e->Height = ClampToInt32(std::abs(int64_t{o.Height}));
    e->CalcLayout();
    e->UpdateBounds(ctx);
    break;
  }
  // The outline is resynced with the new geometry, the new area repainted, the handles placed
  // again and the chart marked modified.
  e->SyncOutline();
  e->Invalidate(ctx);
  e->PlaceHandles(ctx);
  SetModified();
}

} // namespace sylvoran
