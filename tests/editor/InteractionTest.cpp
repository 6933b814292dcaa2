// The pointer's state machine without a window: selection, moves, new elements, panning,
// handles, joins, automatic scrolling and paste placement.

#include "EditorFixture.h"

#include "editor/EditCommands.h"

#include <cmath>

namespace sylvoran::testing {
namespace {

using Interaction = EditorFixture;

TEST_F(Interaction, ClickSelectsWithoutUndoAndOnePixelDragRecordsMove) {
  TChartShape* box = AddBox(100, 100, 50, 40);
  TChartShape* other = AddBox(300, 100, 50, 40);
  SelectOnly({other});

  // A press and release at one point inside the box only changes the selection, so neither the
  // undo list nor the Modified flag is touched.
  Click({120, 120});
  EXPECT_TRUE(box->IsSelected());
  EXPECT_FALSE(other->IsSelected()) << "a click without Shift deselects the rest";
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_FALSE(doc.Modified);
  EXPECT_EQ(box->Left, 100);
  EXPECT_TRUE(host.HandleShown[HandleTL]) << "a single selection shows its handles";

  // A one-pixel drag of a selected element is enough to move it and record a "move" step, and the
  // state machine is back in Idle after the release.
  Drag({120, 120}, {121, 120});
  EXPECT_EQ(box->Left, 101);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(LastUndoCaption(), "move");
  EXPECT_TRUE(doc.Modified);
  EXPECT_EQ(editor->State(), InteractionState::Idle);
}

struct GridDrag {
  int Drag;      // chart units (100 %)
  int32_t Left;  // where the box at 0 ends up
  bool Recorded; // an undo step was taken
};

void PrintTo(const GridDrag& c, std::ostream* os) {
  *os << "drag_" << c.Drag << "_to_" << c.Left;
}

class GridSnap : public EditorFixture, public ::testing::WithParamInterface<GridDrag> {};

// With a 20-unit grid the selection moves by the dragged distance snapped to the grid: 9 snaps to
// 0 (no move and no step), while 10 and −10 snap to 20 and −20.
TEST_P(GridSnap, OneSnappedDeltaMovesTheSelection) {
  const GridDrag c = GetParam();
  prefs.GridOn = true;
  prefs.GridX = 20;
  prefs.GridY = 20;
  TChartShape* box = AddBox(0, 0, 40, 40);
  TChartLine* line = AddLine(40, 20, 200, 20);
  // The line's start is joined to the box at its right edge (40, 20), so it shifts by the box's
  // delta while its free end at 200 stays.
  Join(line, true, box);
  Click({20, 20});
  ASSERT_TRUE(box->IsSelected());

  Drag({20, 20}, {20 + c.Drag, 20});
  EXPECT_EQ(box->Left, c.Left);
  EXPECT_EQ(box->Top, 0);
  // The joined end moves with the same delta and stays on the box.
  EXPECT_EQ(line->StartX, 40 + c.Left);
  EXPECT_EQ(line->EndX, 200);
  EXPECT_EQ(UndoSteps(), c.Recorded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Interaction, GridSnap,
                         ::testing::Values(GridDrag{9, 0, false}, GridDrag{10, 20, true},
                                           GridDrag{-10, -20, true}));

struct RightAngle {
  QPoint To;
  ChartPoint End;
};

void PrintTo(const RightAngle& c, std::ostream* os) {
  *os << "to_" << c.To.x() << "_" << c.To.y();
}

class RightAngledLine : public EditorFixture, public ::testing::WithParamInterface<RightAngle> {};

// The right-angle tool keeps the longer side of the drag. Going to (130, 110), 30 across beats 10
// down, giving (130, 100); going to (110, 130) gives (100, 130); with equal sides, (110, 110), the
// line goes vertical to (100, 110).
TEST_P(RightAngledLine, FollowsTheLongerSide) {
  const RightAngle c = GetParam();
  editor->SelectTool(tlRightLine);
  Drag({100, 100}, c.To);
  ASSERT_EQ(doc.Elements().size(), 1u);
  ASSERT_EQ(doc.Elements()[0]->Kind, ekLine);
  const auto* line = static_cast<const TChartLine*>(doc.Elements()[0].get());
  EXPECT_EQ((ChartPoint{line->StartX, line->StartY}), (ChartPoint{100, 100}));
  EXPECT_EQ((ChartPoint{line->EndX, line->EndY}), c.End);
  EXPECT_FALSE(line->IsSelected()) << "a new element is left unselected";
  EXPECT_EQ(editor->CurrentTool(), tlRightLine) << "the tool stays for the next element";
  EXPECT_EQ(LastUndoCaption(), "add");
  // Adding the element assigns it a positive id.
  EXPECT_GT(line->Id, 0);
}

INSTANTIATE_TEST_SUITE_P(Interaction, RightAngledLine,
                         ::testing::Values(RightAngle{{130, 110}, {130, 100}},
                                           RightAngle{{110, 130}, {100, 130}},
                                           RightAngle{{110, 110}, {100, 110}}));

TEST_F(Interaction, DrawingToolsCreateNothingFromAClickOrNothingness) {
  // A click without movement must not create an element or an undo step with any drawing tool;
  // SCOPED_TRACE names the tool that fails.
  for (int tool : {tlLine, tlEllipse, tlRoundRect, tlRectangle, tlRightLine, tlCurvedLine}) {
    SCOPED_TRACE(tool);
    editor->SelectTool(tool);
    Click({200, 200});
    EXPECT_TRUE(doc.Elements().empty());
    EXPECT_EQ(UndoSteps(), 0);
  }
  // A rectangle dragged flat has no height.
  editor->SelectTool(tlRectangle);
  prefs.GridOn = true;
  // With the grid on, the 4-pixel vertical extent snaps away, and the zero-height rectangle is
  // dropped without marking the document modified.
  Drag({200, 200}, {260, 204});
  EXPECT_TRUE(doc.Elements().empty());
  EXPECT_FALSE(doc.Modified);
}

TEST_F(Interaction, NewBoxTakesTheDefaults) {
  // Defaults set before drawing are copied onto the new ellipse: the pattern tag goes through
  // PatternFromTag, and the colour and pen are taken as they are.
  prefs.DefaultFillPattern = 2;
  prefs.DefaultFillColour = MakeColour(1, 2, 3);
  prefs.DefaultLineStyle = {lsDash, 3, MakeColour(9, 8, 7)};
  editor->SelectTool(tlEllipse);
  // The drag spans 50 by 30 pixels from (100, 100), so the bounds end at 151 and 131.
  Drag({100, 100}, {150, 130});
  ASSERT_EQ(doc.Elements().size(), 1u);
  const auto& box = static_cast<const TChartShape&>(*doc.Elements()[0]);
  EXPECT_EQ(box.ShapeKind, skEllipse);
  // One pixel more than the distance dragged.
  EXPECT_EQ(box.Bounds(), (ChartRect{100, 100, 151, 131}));
  EXPECT_EQ(box.Fill.Style, PatternFromTag(2));
  EXPECT_EQ(box.FillColour, MakeColour(1, 2, 3));
  EXPECT_EQ(box.Pen, (TLineStyle{lsDash, 3, MakeColour(9, 8, 7)}));
  EXPECT_EQ(LastUndoCaption(), "add");
}

TEST_F(Interaction, RubberBandSelectsWhatItMeetsAndShiftToggles) {
  TChartShape* a = AddBox(100, 100, 40, 40);
  TChartShape* b = AddBox(200, 100, 40, 40);
  TChartLine* diagonal = AddLine(300, 100, 400, 200);
  // Touching a box's edge selects it; a band in the corner of the line's bounds does not.
  Drag({50, 50}, {100, 100});
  EXPECT_TRUE(a->IsSelected());
  // The band from (390, 100) to (399, 110) lies inside the line's bounding box but away from the
  // diagonal itself, so it meets nothing. Without Shift it also replaces the selection, which
  // leaves a deselected and the count at 0.
  Drag({390, 100}, {399, 110});
  EXPECT_FALSE(diagonal->IsSelected());
  EXPECT_EQ(sel.Count(), 0);

  // A band meeting both boxes selects both, and band selection never takes an undo step.
  Drag({50, 50}, {250, 150});
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(UndoSteps(), 0);
  // With Shift a band over a and the line toggles a off and adds the line.
  Drag({90, 90}, {150, 150}, Qt::ShiftModifier);
  Drag({340, 140}, {360, 160}, Qt::ShiftModifier);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_TRUE(diagonal->IsSelected());
  EXPECT_EQ(sel.Count(), 2);
}

TEST_F(Interaction, ShiftClickOnJoinedSelectedLineAttachesIt) {
  TChartShape* box = AddBox(100, 100, 40, 40);
  TChartLine* line = AddLine(140, 120, 300, 120);
  Join(line, true, box);
  SelectOnly({box, line});
  ASSERT_EQ(sel.Count(), 2);
  // The line's start is joined to the selected box. Shift-clicking the line's middle does not
  // simply deselect it: the line's outline is marked attached, the box stays as the one counted
  // selection, and the line is listed among the attached outlines.
  Click({220, 120}, Qt::ShiftModifier);
  ASSERT_TRUE(line->Outline);
  EXPECT_TRUE(line->Outline->Attached);
  EXPECT_EQ(sel.Count(), 1);
  EXPECT_EQ(sel.AttachedOutlines.size(), 1u);
}

TEST_F(Interaction, RightDragPansOnlyPastTwentyPixels) {
  // The view is shared by the three drags, so origins add up. A 20-pixel right drag is within the
  // threshold, so there is no pan and the pop-up opens; 21 pixels pans by 21 with no pop-up; the
  // slow 30-pixel drag then takes the origin from 21 to 51.
  Drag({300, 300}, {280, 300}, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(view.WindowOrigin.X, 0);
  ASSERT_EQ(window.Popups.size(), 1u) << "a small right drag still opens the pop-up menu";

  Drag({300, 300}, {279, 300}, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(view.WindowOrigin.X, 21);
  EXPECT_EQ(window.Popups.size(), 1u) << "panning suppresses the pop-up menu";

  // A slow drag pans as well once it has gone past the threshold.
  Press({300, 300}, Qt::NoModifier, Qt::RightButton);
  for (int x = 299; x >= 270; --x) {
    Move({x, 300});
  }
  Release({270, 300}, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(view.WindowOrigin.X, 51);
  EXPECT_EQ(window.Popups.size(), 1u);
}

TEST_F(Interaction, RightClickWithADrawingToolReturnsToThePointer) {
  editor->SelectTool(tlRectangle);
  // With a drawing tool, the right button shows the scroll cursor, and its release switches back
  // to the pointer tool instead of opening the pop-up.
  Press({300, 300}, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(window.Cursor, EditorCursor::Scroll);
  Release({300, 300}, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(editor->CurrentTool(), tlPointer);
  EXPECT_TRUE(window.Popups.empty());
}

TEST_F(Interaction, CtrlDragOfLineEndJoinsAndUnjoins) {
  TChartShape* box = AddBox(200, 200, 100, 60);
  TChartLine* line = AddLine(50, 50, 150, 50);
  Click({100, 50});
  ASSERT_TRUE(line->IsSelected());

  const QPoint end = HandlePoint(HandleLnE);
  // Pressing the line's end handle with Ctrl held starts join mode, and moving over the box at
  // (200, 200) to (300, 260) marks it as the target through its Outline.
  Press(end, Qt::ControlModifier);
  EXPECT_TRUE(editor->JoinMode());
  Move({250, 230}, Qt::ControlModifier);
  ASSERT_TRUE(box->Outline) << "the target is highlighted";
  EXPECT_EQ(sel.Count(), 1) << "the highlighted target is not counted";
  Release({250, 230}, Qt::ControlModifier);
  // On release the line's end is joined to the box, and the box records the join with AtStart 0,
  // meaning the line's end rather than its start; the highlight is removed.
  EXPECT_EQ(line->EndElement, box);
  ASSERT_EQ(box->Joins.size(), 1u);
  EXPECT_EQ(box->Joins[0].Line, line);
  EXPECT_EQ(box->Joins[0].AtStart, 0);
  EXPECT_FALSE(box->Outline);
  EXPECT_EQ(LastUndoCaption(), "join");
  EXPECT_EQ((ChartPoint{line->EndX, line->EndY}), (ChartPoint{150, 50})) << "joining moves no end";

  // A second Ctrl drag of the joined end to empty chart unjoins it as its own step, so two steps
  // exist.
  Press(HandlePoint(HandleLnE), Qt::ControlModifier);
  Move({500, 500}, Qt::ControlModifier);
  Release({500, 500}, Qt::ControlModifier);
  EXPECT_EQ(line->EndElement, nullptr);
  EXPECT_TRUE(box->Joins.empty());
  EXPECT_EQ(LastUndoCaption(), "unjoin");
  EXPECT_EQ(UndoSteps(), 2);

  // An unjoined end released over empty chart changes nothing.
  Press(HandlePoint(HandleLnE), Qt::ControlModifier);
  Move({520, 500}, Qt::ControlModifier);
  Release({520, 500}, Qt::ControlModifier);
  EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(Interaction, JoinModeIsLatchedAtThePress) {
  TChartShape* box = AddBox(200, 200, 100, 60);
  TChartLine* line = AddLine(50, 50, 150, 50);
  Click({100, 50});
  // Ctrl is pressed only after a plain press on the end handle, so join mode stays off. The drag
  // remains a resize that puts the end at the pointer over the box without joining, recorded as
  // "size".
  Press(HandlePoint(HandleLnE));
  EXPECT_FALSE(editor->JoinMode());
  editor->KeyPress(Qt::Key_Control, Qt::ControlModifier);
  Move({250, 230}, Qt::ControlModifier);
  Release({250, 230}, Qt::ControlModifier);
  editor->KeyRelease(Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(line->EndElement, nullptr);
  EXPECT_TRUE(box->Joins.empty());
  EXPECT_EQ((ChartPoint{line->EndX, line->EndY}), (ChartPoint{250, 230}));
  EXPECT_EQ(LastUndoCaption(), "size");
}

TEST_F(Interaction, DraggedLineEndTakesJoinedLinesAlong) {
  TChartLine* trunk = AddLine(100, 100, 200, 100);
  TChartLine* branch = AddLine(200, 100, 200, 300);
  Join(branch, true, trunk); // the branch starts on the trunk's end
  Click({150, 100});
  ASSERT_TRUE(trunk->IsSelected());
  // Moving the trunk's end carries the branch's joined start to the same point while the branch's
  // free end stays, all in one undo step.
  Drag(HandlePoint(HandleLnE), {240, 140});
  EXPECT_EQ((ChartPoint{trunk->EndX, trunk->EndY}), (ChartPoint{240, 140}));
  EXPECT_EQ((ChartPoint{branch->StartX, branch->StartY}), (ChartPoint{240, 140}));
  EXPECT_EQ((ChartPoint{branch->EndX, branch->EndY}), (ChartPoint{200, 300}));
  EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(Interaction, HandlePressWithoutMovementRecordsNothing) {
  AddBox(100, 100, 80, 60);
  Click({140, 130});
  const QPoint corner = HandlePoint(HandleBR);
  // Pressing and releasing a handle in place is not a resize, so nothing is recorded and the
  // document stays unmodified.
  Press(corner);
  Release(corner);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_FALSE(doc.Modified);
}

TEST_F(Interaction, CornerHandlesResizeAndRightButtonMakesASquare) {
  TChartShape* box = AddBox(100, 100, 80, 60);
  Click({140, 130});
  // The box runs from (100, 100) to (180, 160); moving the bottom-right handle by (20, 40) takes
  // that corner to (200, 200).
  Drag(HandlePoint(HandleBR), HandlePoint(HandleBR) + QPoint(20, 40));
  EXPECT_EQ(box->Bounds(), (ChartRect{100, 100, 200, 200}));
  EXPECT_EQ(LastUndoCaption(), "size");
  // Past the opposite corner the rectangle is normalised.
  Drag(HandlePoint(HandleTL), QPoint(250, 250) + (HandlePoint(HandleTL) - QPoint(100, 100)));
  EXPECT_EQ(box->Bounds(), (ChartRect{200, 200, 250, 250}));
  // The right button on the top-left corner keeps the right edge and makes a square.
  Drag(HandlePoint(HandleTL), HandlePoint(HandleTL) + QPoint(20, -30), Qt::NoModifier,
       Qt::RightButton);
  EXPECT_EQ(box->Bounds(), (ChartRect{170, 170, 250, 250}));
  EXPECT_TRUE(window.Popups.empty());
}

TEST_F(Interaction, CurvatureHandleBendsAndStraightens) {
  TChartArc* arc = AddArc(100, 200, 300, 200, 0);
  Click({200, 200});
  ASSERT_TRUE(arc->IsSelected());
  // Bending: the curve passes through the handle.
  Drag(HandlePoint(HandleTL), {200, 150});
  ASSERT_FALSE(arc->Straight);
  const ChartPoint middle = arc->MiddlePoint();
  EXPECT_NEAR(middle.X, 200, 1);
  EXPECT_NEAR(middle.Y, 150, 1);
  EXPECT_EQ(LastUndoCaption(), "size");

  // Onto the chord's middle: straight again.
  Drag(HandlePoint(HandleTL), {200, 200});
  EXPECT_TRUE(arc->Straight);
  // Bending and straightening are separate steps, two in all.
  EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(Interaction, CurvatureFarAwayIsASemicircle) {
  TChartArc* arc = AddArc(100, 200, 300, 200, 0);
  Click({200, 200});
  // The handle is 390 units below a chord whose half-length is 100, so the bulge is limited to a
  // semicircle of radius 100: the box is at most 201 wide and the middle sits at y 200 + 100 =
  // 300.
  Drag(HandlePoint(HandleTL), {200, 590});
  ASSERT_FALSE(arc->Straight);
  EXPECT_LE(arc->BoxRight - arc->BoxLeft, 2 * 100 + 1);
  const ChartPoint middle = arc->MiddlePoint();
  EXPECT_NEAR(middle.Y, 300, 1) << "a semicircle bulging towards the pointer";
}

TEST_F(Interaction, RightDragOfATextCornerRotates) {
  TChartText* text = AddText(200, 200, "Rotate me");
  Click({210, 205});
  ASSERT_TRUE(text->IsSelected());
  const TextCorners before = CornersOf(*text);
  // Seen from the bottom-right corner, the top-left corner is turned 90 degrees clockwise.
  const ChartPoint pivot = before.Bottom;
  const double radius = std::hypot(before.Top.X - pivot.X, before.Top.Y - pivot.Y);
  const double start = ScreenAngleDegrees(pivot, before.Top);
  const double turned = (start + 90) * kTwoPi / 360;
  const QPoint target(Round32(pivot.X + radius * std::cos(turned)),
                      Round32(pivot.Y + radius * std::sin(turned)));
  const QPoint grab = HandlePoint(HandleTL);
  Press(grab, Qt::NoModifier, Qt::RightButton);
  // The handle sits off the corner point, so the pointer is moved to the target plus that same
  // offset to bring the corner itself onto the target.
  Move(target + (grab - QPoint(before.Top.X, before.Top.Y)));
  // While dragging, the status panel shows clockwise degrees; on release the text stores 2700
  // counter-clockwise tenths as one "rotate" step, and Repeat remembers that rotation.
  EXPECT_EQ(window.StatusPanel0, QString(" Rotation:") + "90" + QChar(0x00B0));
  Release(target, Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(text->Rotation, 2700);
  EXPECT_EQ(LastUndoCaption(), "rotate");
  EXPECT_EQ(editor->Repeat().Kind, rkRotate);
  EXPECT_EQ(editor->Repeat().Rotation, 2700);
}

TEST_F(Interaction, NoFreedElementIsReachedAfterDeleteOrUndo) {
  TChartShape* box = AddBox(100, 100, 50, 50);
  // Hovering sets the hot element id, and deleting the element clears it, so later pointer events
  // cannot reach the removed element.
  Move({120, 120});
  EXPECT_EQ(editor->HotElementId(), box->Id);
  Click({120, 120});
  editor->Commands().Run(Cmd::Delete);
  EXPECT_EQ(editor->HotElementId(), 0);
  // The press hit-tests afresh: nothing is there any more.
  Click({120, 120});
  EXPECT_EQ(sel.Count(), 0);

  // Undo brings the box back, and a fresh press finds and selects it.
  editor->Commands().Run(Cmd::Undo);
  ASSERT_EQ(doc.Elements().size(), 1u);
  Click({120, 120});
  EXPECT_EQ(sel.Count(), 1);
  // Undo while selected and hovered drops the selection of the elements it replaces.
  Drag({120, 120}, {130, 130});
  editor->Commands().Run(Cmd::Undo);
  EXPECT_EQ(sel.Count(), 0);
  EXPECT_TRUE(sel.SelectedOutlines.empty());
  for (const auto& e : doc.Elements()) {
    EXPECT_FALSE(e->Outline);
  }
  Click({120, 120});
  EXPECT_EQ(sel.Count(), 1);
}

TEST_F(Interaction, AutomaticScrollingRepeatsAndKeepsTheDragAnchored) {
  TChartShape* box = AddBox(100, 100, 50, 50);
  Click({110, 110});
  Press({110, 110});
  // The press is on the selected box. On the first move one scroll step of 10 is taken at once,
  // and each timer tick adds 10, so two ticks make 30; the release stops the timer.
  Move({799, 110}); // past the right edge: one step at once, then the timer
  EXPECT_EQ(view.WindowOrigin.X, 10);
  EXPECT_TRUE(window.TimerRunning);
  EXPECT_EQ(editor->AutoScrollDirection(), 3);
  editor->ScrollTimerTick();
  editor->ScrollTimerTick();
  EXPECT_EQ(view.WindowOrigin.X, 30) << "the timer repeats while the pointer rests";
  Release({799, 110});
  EXPECT_FALSE(window.TimerRunning);
  // The box followed the pointer: it is under the pointer's chart point now.
  EXPECT_EQ(box->Left, 100 + (799 + 30 - 110));
}

TEST_F(Interaction, PageToolStoresTheRange) {
  window.PageSize = QSize(200, 300);
  editor->SelectTool(tlSelectPages);
  EXPECT_EQ(window.Cursor, EditorCursor::PageSelect);
  // Pages are 200 by 300 and the drag runs right to left. x from 50 to 450 covers cells 0 to 2
  // (450 / 200 = 2.25), and y from 10 to 550 covers cells 0 to 1 (550 / 300 ≈ 1.8); the range is
  // saved in the settings and marks the document modified.
  Drag({450, 10}, {50, 650 - 100});
  EXPECT_EQ(doc.Settings.SelPageLeft, 0);
  EXPECT_EQ(doc.Settings.SelPageRight, 2);
  EXPECT_EQ(doc.Settings.SelPageTop, 0);
  EXPECT_EQ(doc.Settings.SelPageBottom, 1);
  EXPECT_TRUE(doc.Modified);
}

// Cells left of and above the chart origin have negative numbers and can be selected.
TEST_F(Interaction, PageToolReachesCellsLeftOfTheOrigin) {
  window.PageSize = QSize(200, 300);
  view.WindowOrigin = {-500, -400};
  editor->SelectTool(tlSelectPages);
  Drag({10, 10}, {150, 150}); // chart (-490, -390) to (-350, -250)
  // Cells are floored, not truncated: −490 / 200 = −2.45 gives −3, −350 / 200 = −1.75 gives −2,
  // −390 / 300 = −1.3 gives −2, and −250 / 300 ≈ −0.83 gives −1.
  EXPECT_EQ(doc.Settings.SelPageLeft, -3);
  EXPECT_EQ(doc.Settings.SelPageRight, -2);
  EXPECT_EQ(doc.Settings.SelPageTop, -2);
  EXPECT_EQ(doc.Settings.SelPageBottom, -1);
}

TEST_F(Interaction, TextToolOpensTheEditorAndDoubleClickEditsText) {
  prefs.GridOn = true;
  editor->SelectTool(tlText);
  // With the grid on, the click at (103, 98) snaps to (100, 100), where the editor opens for a new
  // text.
  Click({103, 98});
  ASSERT_TRUE(textEditor->Open);
  EXPECT_EQ(textEditor->NewTextAt, QPoint(100, 100)) << "at the snapped point";
  EXPECT_EQ(editor->State(), InteractionState::EditingText);
  textEditor->Text = "Hello";
  // Switching tools finishes the editor, which turns the typed text into a chart element.
  editor->SelectTool(tlPointer); // finishes the editor, keeping the text
  ASSERT_EQ(doc.Elements().size(), 1u);
  TChartText* text = static_cast<TChartText*>(doc.Elements()[0].get());
  EXPECT_EQ(text->Text, "Hello");

  const QPoint inside(text->Left + 3, text->Top + 3);
  Click(inside);
  // A click followed by a double click inside the text opens the editor on that element.
  editor->DoubleClick(inside, Qt::NoModifier);
  EXPECT_EQ(textEditor->Edited, text);
  Release(inside);
  EXPECT_TRUE(textEditor->Open) << "the release after the double click does nothing else";
  textEditor->Text.clear();
  // Finishing the editor with empty text removes the element, and the change is recorded as one
  // "edit" step.
  Click({700, 500}); // a press finishes the editor: the emptied text goes
  EXPECT_TRUE(doc.Elements().empty());
  EXPECT_EQ(LastUndoCaption(), "edit");
}

TEST_F(Interaction, EscapeCancelsAPastePlacement) {
  AddBox(10, 10, 20, 20);
  const int32_t nextId = doc.NextElementId();
  // The paste's undo entry is recorded before BeginPasting adds anything. The copy with id −1 and
  // size 40 by 20 is then added hidden and centred on (400, 300) while it waits for placement.
  doc.CopyElementList(uaPaste, "rectangle");
  std::vector<std::unique_ptr<TChartElement>> pasted;
  auto copy = std::make_unique<TChartShape>(-1);
  copy->Width = 40;
  copy->Height = 20;
  pasted.push_back(std::move(copy));
  editor->BeginPasting(std::move(pasted));
  ASSERT_EQ(editor->State(), InteractionState::PastePlacement);
  ASSERT_EQ(doc.Elements().size(), 2u);
  EXPECT_FALSE(doc.Elements()[1]->Visible);
  // The first pasted element is centred in the window.
  EXPECT_EQ(doc.Elements()[1]->Bounds(), (ChartRect{380, 290, 420, 310}));
  // Escape removes the pending element, leaves nothing to redo, and gives back the element id it
  // would have used.
  EXPECT_TRUE(editor->KeyPress(Qt::Key_Escape, Qt::NoModifier));
  EXPECT_EQ(doc.Elements().size(), 1u);
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.NextElementId(), nextId);
  EXPECT_EQ(editor->State(), InteractionState::Idle);
}

TEST_F(Interaction, AClickPlacesAPaste) {
  doc.CopyElementList(uaPaste, "rectangle");
  std::vector<std::unique_ptr<TChartElement>> pasted;
  auto copy = std::make_unique<TChartShape>(-1);
  copy->Width = 40;
  copy->Height = 20;
  pasted.push_back(std::move(copy));
  int placed = 0;
  editor->BeginPasting(std::move(pasted), [&placed] { ++placed; });
  // The click at (410, 310) places the 40 by 20 element centred on the pointer, from (390, 300) to
  // (430, 320). It becomes visible, the callback runs once, and pasting ends with the single
  // "paste" entry.
  Move({410, 310});
  Press({410, 310});
  Release({410, 310});
  ASSERT_EQ(doc.Elements().size(), 1u);
  EXPECT_TRUE(doc.Elements()[0]->Visible);
  EXPECT_EQ(doc.Elements()[0]->Bounds(), (ChartRect{390, 300, 430, 320}));
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(LastUndoCaption(), "paste") << "no separate move step";
  EXPECT_FALSE(editor->Pasting());
}

} // namespace
} // namespace sylvoran::testing
