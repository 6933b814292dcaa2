// The editing commands through the command table: order, alignment and spacing, group,
// ungroup, unjoin, delete, and the command state.

#include "EditorFixture.h"

#include "document/ChartState.h"
#include "editor/CommandStates.h"
#include "editor/Describe.h"
#include "editor/EditCommands.h"

#include <QTemporaryDir>

#include <map>

namespace sylvoran::testing {
namespace {

using Commands = EditorFixture;

// The case is the command, whether C is selected before B, and the expected drawing order, bottom
// first, by letter.
struct OrderCase {
  Cmd Command;
  bool SelectCFirst; // select C then B instead of B then C
  std::vector<char> Expected;
};

// Lets gtest show each parameter as a readable name instead of raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << "command" << static_cast<int>(c.Command) << (c.SelectCFirst ? "_C_first" : "_B_first")
      << "_gives_" << std::string(c.Expected.begin(), c.Expected.end());
}

class Order : public EditorFixture, public ::testing::WithParamInterface<OrderCase> {};

// A to D are added bottom to top. B and C are selected, next to each other, and must move as one
// block: sending backward swaps the block with A, and bringing forward swaps it with D. The order
// commands record their undo step under "align".
TEST_P(Order, AdjacentSelectedElementsMoveAsOneBlock) {
  const OrderCase c = GetParam();
  std::map<const TChartElement*, char> names;
  TChartShape* a = AddBox(0, 0, 10, 10);
  TChartShape* b = AddBox(20, 0, 10, 10);
  TChartShape* cc = AddBox(40, 0, 10, 10);
  TChartShape* d = AddBox(60, 0, 10, 10);
  names = {{a, 'A'}, {b, 'B'}, {cc, 'C'}, {d, 'D'}};
  if (c.SelectCFirst) {
    SelectOnly({cc, b});
  } else {
    SelectOnly({b, cc});
  }
  ASSERT_TRUE(editor->Commands().Run(c.Command));
  std::vector<char> order;
  // Chart() returns the elements in drawing order, and names maps each one back to its letter.
  for (const TChartElement* e : Chart()) {
    order.push_back(names.at(e));
  }
  EXPECT_EQ(order, c.Expected);
  EXPECT_EQ(LastUndoCaption(), "align");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Order,
    ::testing::Values(OrderCase{Cmd::SendBackward, false, {'B', 'C', 'A', 'D'}},
                      OrderCase{Cmd::SendBackward, true, {'B', 'C', 'A', 'D'}},
                      OrderCase{Cmd::BringForward, false, {'A', 'D', 'B', 'C'}},
                      OrderCase{Cmd::BringForward, true, {'A', 'D', 'B', 'C'}},
                      // The first selected ends lowest at the back, highest at the front.
                      OrderCase{Cmd::SendToBack, false, {'B', 'C', 'A', 'D'}},
                      OrderCase{Cmd::SendToBack, true, {'C', 'B', 'A', 'D'}},
                      OrderCase{Cmd::BringToFront, false, {'A', 'D', 'C', 'B'}},
                      OrderCase{Cmd::BringToFront, true, {'A', 'D', 'B', 'C'}}));

// A is already at the back, so neither command changes the order or records an undo step.
TEST_F(Commands, OrderAtTheEdgeChangesNothingAndRecordsNothing) {
  TChartShape* a = AddBox(0, 0, 10, 10);
  AddBox(20, 0, 10, 10);
  SelectOnly({a});
  editor->Commands().Run(Cmd::SendBackward);
  editor->Commands().Run(Cmd::SendToBack);
  EXPECT_EQ(Chart().front(), a);
  EXPECT_EQ(UndoSteps(), 0);
}

// The outer left edges 0 and 200 stay where they are. The middle box is placed at 100, so both
// gaps between the 10-wide boxes are 90, and the selection order does not matter.
TEST_F(Commands, SpaceHorizontalEvensTheGaps) {
  TChartShape* left = AddBox(0, 0, 10, 10);
  TChartShape* far = AddBox(200, 30, 10, 10);
  TChartShape* middle = AddBox(50, 60, 10, 10);
  SelectOnly({far, middle, left});
  editor->Commands().Run(Cmd::SpaceHorizontal);
  EXPECT_EQ(left->Left, 0);
  EXPECT_EQ(middle->Left, 100);
  EXPECT_EQ(far->Left, 200);
  EXPECT_EQ(middle->Top, 60) << "only the horizontal position changes";
  EXPECT_EQ(LastUndoCaption(), "align");
}

TEST_F(Commands, SpaceNeedsThreeElements) {
  TChartShape* a = AddBox(0, 0, 10, 10);
  TChartShape* b = AddBox(50, 0, 10, 10);
  SelectOnly({a, b});
  EXPECT_FALSE(editor->Commands().CanRun(Cmd::SpaceHorizontal));
  EXPECT_TRUE(editor->Commands().CanRun(Cmd::AlignLeft));
}

TEST_F(Commands, AlignUsesTheLeftEndOfALineDrawnRightToLeft) {
  TChartShape* box = AddBox(100, 0, 40, 40);
  TChartLine* line = AddLine(300, 100, 200, 150);
  SelectOnly({box, line});
  editor->Commands().Run(Cmd::AlignLeft);
  EXPECT_EQ(line->EndX, 100);
  EXPECT_EQ(line->StartX, 200);
  EXPECT_EQ(box->Left, 100);

  editor->Commands().Run(Cmd::AlignBottom);
  EXPECT_EQ(box->Top, 0);
  EXPECT_EQ(line->EndY, 40);
  EXPECT_EQ(line->StartY, -10);
}

TEST_F(Commands, AlignMovesEachEndOfAJoinedLineByItsOwnElement) {
  TChartShape* a = AddBox(0, 0, 40, 40);
  TChartShape* b = AddBox(100, 70, 40, 40);
  TChartLine* line = AddLine(40, 20, 100, 90);
  Join(line, true, a);
  Join(line, false, b);
  SelectOnly({a, b});
  // The line must be joined at both ends before aligning, because that is the case where each end
  // follows its own box.
  ASSERT_TRUE(line->Outline && line->Outline->Attached);
  editor->Commands().Run(Cmd::AlignTop);
  EXPECT_EQ(a->Top, 0);
  EXPECT_EQ(b->Top, 0);
  // a stays, b moves up 70: each end goes with its own box.
  EXPECT_EQ((ChartPoint{line->StartX, line->StartY}), (ChartPoint{40, 20}));
  EXPECT_EQ((ChartPoint{line->EndX, line->EndY}), (ChartPoint{100, 20}));
}

TEST_F(Commands, CentreArcsNeedsACurvedLine) {
  TChartShape* a = AddBox(0, 0, 40, 40);
  TChartShape* b = AddBox(100, 70, 40, 40);
  SelectOnly({a, b});
  EXPECT_FALSE(editor->Commands().CanRun(Cmd::CentreArcs));

  // Adding two arcs makes the command possible. The second arc is then moved so that the centre of
  // its box matches the first arc's box centre, within half a unit of rounding.
  TChartArc* first = AddArc(100, 200, 300, 200, 50);
  TChartArc* second = AddArc(400, 300, 500, 300, 30);
  SelectOnly({first, second, a});
  ASSERT_TRUE(editor->Commands().Run(Cmd::CentreArcs));
  EXPECT_NEAR((second->BoxLeft + second->BoxRight) / 2.0, (first->BoxLeft + first->BoxRight) / 2.0,
              0.5);
  EXPECT_NEAR((second->BoxTop + second->BoxBottom) / 2.0, (first->BoxTop + first->BoxBottom) / 2.0,
              0.5);
  EXPECT_EQ(a->Left, 0) << "other selected elements stay";
}

TEST_F(Commands, GroupingAGroupWithABoxPutsTheNewGroupOnTop) {
  TChartShape* m1 = AddBox(0, 0, 10, 10);
  TChartShape* m2 = AddBox(20, 0, 10, 10);
  SelectOnly({m1, m2});
  // The two boxes become one group that is itself selected.
  ASSERT_TRUE(editor->Commands().Run(Cmd::Group));
  ASSERT_EQ(doc.Elements().size(), 1u);
  auto* inner = static_cast<TChartGroup*>(Chart()[0]);
  ASSERT_EQ(inner->Kind, ekGroup);
  EXPECT_EQ(sel.SelectedGroupCount, 1);

  TChartShape* box = AddBox(100, 100, 10, 10);
  TChartShape* above = AddBox(200, 200, 10, 10);
  SelectOnly({inner, box});
  // Above is the newest element but stays below the new group, which is put at the top of the
  // drawing order. Its bounds cover the inner group from 0,0 and the box up to 110,110.
  ASSERT_TRUE(editor->Commands().Run(Cmd::Group));
  ASSERT_EQ(doc.Elements().size(), 2u);
  EXPECT_EQ(Chart()[0], above);
  auto* outer = static_cast<TChartGroup*>(Chart()[1]);
  ASSERT_EQ(outer->Kind, ekGroup);
  ASSERT_EQ(outer->Children.size(), 2u);
  EXPECT_EQ(outer->Children[0].get(), inner) << "members keep their drawing order";
  EXPECT_EQ(outer->Children[1].get(), box);
  EXPECT_EQ(outer->Bounds(), (ChartRect{0, 0, 110, 110}));
  EXPECT_EQ(sel.Count(), 1);
  EXPECT_EQ(CheckStateInvariants(doc.State()), "");

  // Ungrouping leaves the former members selected and counted.
  ASSERT_TRUE(editor->Commands().Run(Cmd::Ungroup));
  ASSERT_EQ(doc.Elements().size(), 3u);
  EXPECT_EQ(Chart()[1], inner);
  EXPECT_EQ(Chart()[2], box);
  EXPECT_EQ(sel.SelectedGroupCount, 1);
  EXPECT_EQ(sel.SelectedOtherCount, 1);
  EXPECT_TRUE(inner->IsSelected());
  EXPECT_EQ(inner->Parent, nullptr);
  EXPECT_EQ(LastUndoCaption(), "ungroup");
  EXPECT_EQ(CheckStateInvariants(doc.State()), "");
}

// Grouping again and again stops at the deepest group a chart file holds, so that every chart
// the program saves can be opened again.
TEST_F(Commands, GroupingStopsAtTheDeepestGroupAChartFileHolds) {
  // Each pass groups the current top element with a new box, so the nesting grows by one, up to
  // MaxNesting.
  TChartElement* top = AddBox(0, 0, 10, 10);
  for (int level = 1; level <= TChartGroup::MaxNesting; ++level) {
    TChartShape* box = AddBox(20 * level, 0, 10, 10);
    SelectOnly({top, box});
    ASSERT_TRUE(editor->Commands().Run(Cmd::Group));
    ASSERT_EQ(doc.Elements().size(), 1u);
    top = Chart()[0];
  }
  ASSERT_EQ(TChartGroup::NestingOf(*top), TChartGroup::MaxNesting);
  EXPECT_TRUE(messages.Log.empty());

  TChartShape* extra = AddBox(0, 100, 10, 10);
  SelectOnly({top, extra});
  const int steps = UndoSteps();
  // One level more is refused with one warning, and the chart and the undo history stay as they
  // were.
  editor->Commands().Run(Cmd::Group);
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Warning);
  EXPECT_EQ(doc.Elements().size(), 2u) << "nothing was grouped";
  EXPECT_EQ(UndoSteps(), steps) << "and nothing recorded for undo";

  // The deepest group allowed must survive a save and a reopen at the same depth.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("deep.syd"));
  ScriptedProgress progress;
  ASSERT_TRUE(doc.SaveChart(file, messages, progress));
  ChartDocument reopened;
  ASSERT_EQ(reopened.OpenChart(file, messages, progress), ocOpened);
  ASSERT_EQ(reopened.Elements().size(), 2u);
  EXPECT_EQ(TChartGroup::NestingOf(*reopened.Elements()[0]), TChartGroup::MaxNesting);
}

TEST_F(Commands, GroupTakesTheLowestPlaceOfItsMembers) {
  TChartShape* a = AddBox(0, 0, 10, 10);
  TChartShape* b = AddBox(20, 0, 10, 10);
  TChartShape* c = AddBox(40, 0, 10, 10);
  // C and B are selected in that order. The group takes B's place, the lower of the two, so A
  // stays below it.
  SelectOnly({c, b});
  editor->Commands().Run(Cmd::Group);
  ASSERT_EQ(doc.Elements().size(), 2u);
  EXPECT_EQ(Chart()[0], a);
  EXPECT_EQ(Chart()[1]->Kind, ekGroup);
}

TEST_F(Commands, DeletingABoxLeavesItsJoinedLinesUnjoined) {
  TChartShape* box = AddBox(100, 100, 40, 40);
  TChartLine* in = AddLine(0, 120, 100, 120);
  TChartLine* out = AddLine(140, 120, 300, 120);
  Join(in, false, box);
  Join(out, true, box);
  SelectOnly({box});
  // The lines stay in the chart with the ends at the box unjoined, and the selection is empty
  // afterwards.
  ASSERT_TRUE(editor->Commands().Run(Cmd::Delete));
  ASSERT_EQ(doc.Elements().size(), 2u);
  EXPECT_EQ(in->EndElement, nullptr);
  EXPECT_EQ(out->StartElement, nullptr);
  EXPECT_FALSE(in->Outline) << "attached lines are released, not deleted";
  EXPECT_EQ(sel.Count(), 0);
  EXPECT_EQ(LastUndoCaption(), "delete");
  EXPECT_EQ(CheckStateInvariants(doc.State()), "");

  // Undo restores copies, so the line at index 1 must be joined to the restored box at index 0,
  // not to the deleted object.
  editor->Commands().Run(Cmd::Undo);
  ASSERT_EQ(doc.Elements().size(), 3u);
  EXPECT_EQ(CheckStateInvariants(doc.State()), "");
  const auto* restoredIn = static_cast<const TChartLine*>(Chart()[1]);
  ASSERT_NE(restoredIn->EndElement, nullptr);
  EXPECT_EQ(restoredIn->EndElement, Chart()[0]);
}

TEST_F(Commands, DeletingAGroupUntiesLinesJoinedToItsMembers) {
  TChartShape* m1 = AddBox(0, 0, 10, 10);
  TChartShape* m2 = AddBox(20, 0, 10, 10);
  TChartLine* line = AddLine(30, 5, 200, 5);
  Join(line, true, m2);
  SelectOnly({m1, m2});
  editor->Commands().Run(Cmd::Group);
  // Deleting the group also unjoins the line from its member m2, leaving the line as the only
  // element.
  editor->Commands().Run(Cmd::Delete);
  ASSERT_EQ(Chart(), std::vector<TChartElement*>{line});
  EXPECT_EQ(line->StartElement, nullptr);
  EXPECT_EQ(CheckStateInvariants(doc.State()), "");
}

TEST_F(Commands, UnjoinCutsEveryJoinOfTheSelection) {
  TChartShape* box = AddBox(100, 100, 40, 40);
  TChartLine* in = AddLine(0, 120, 100, 120);
  TChartShape* other = AddBox(300, 100, 40, 40);
  TChartLine* link = AddLine(140, 120, 300, 120);
  Join(in, false, box);
  Join(link, true, box);
  Join(link, false, other);
  // Line in is not selected but is joined to the selected box, so it is released too; other loses
  // its join because link is selected. Afterwards there is nothing left to unjoin, so the command
  // is disabled.
  SelectOnly({box, link});
  ASSERT_TRUE(editor->Commands().CanRun(Cmd::Unjoin));
  editor->Commands().Run(Cmd::Unjoin);
  EXPECT_EQ(in->EndElement, nullptr);
  EXPECT_FALSE(in->Outline) << "the attached line is released";
  EXPECT_EQ(link->StartElement, nullptr);
  EXPECT_EQ(link->EndElement, nullptr);
  EXPECT_TRUE(box->Joins.empty());
  EXPECT_TRUE(other->Joins.empty());
  EXPECT_EQ(LastUndoCaption(), "unjoin");
  EXPECT_FALSE(editor->Commands().CanRun(Cmd::Unjoin));
  EXPECT_EQ(CheckStateInvariants(doc.State()), "");
}

TEST_F(Commands, SelectAllSelectsEveryElementAndChoosesThePointer) {
  AddBox(0, 0, 10, 10);
  AddLine(50, 50, 90, 90);
  editor->SelectTool(tlLine);
  editor->Commands().Run(Cmd::SelectAll);
  EXPECT_EQ(editor->CurrentTool(), tlPointer);
  EXPECT_EQ(sel.Count(), 2);
  // With the in-place text editor open, Select All goes to the editor's text instead.
  textEditor->Open = true;
  textEditor->Text = "typed";
  editor->Commands().Run(Cmd::SelectAll);
  EXPECT_EQ(textEditor->SelectAllCalls, 1) << "with the editor open it selects the editor's text";
}

// ---------------------------------------------------------------- command state

struct StateRow {
  // Each column is whether the command is enabled in one situation.
  Cmd Command;
  bool None;    // nothing selected
  bool OneText; // one text element selected
  bool Boxes;   // three boxes selected
  bool Editing; // the in-place editor is open
};

TEST_F(Commands, UpdateCommandsTable) {
  const StateRow rows[] = {
      //                        none   text   boxes  editing
      {Cmd::Delete, false, true, true, true},
      {Cmd::Cut, false, true, true, false},
      {Cmd::SelectAll, true, true, true, true},
      {Cmd::EditText, false, true, false, false},
      {Cmd::DatabaseLink, false, true, false, false},
      {Cmd::Group, false, false, true, false},
      {Cmd::Ungroup, false, false, false, false},
      {Cmd::Unjoin, false, false, false, false},
      {Cmd::SendToBack, false, true, true, false},
      {Cmd::AlignLeft, false, false, true, false},
      {Cmd::SpaceHorizontal, false, false, true, false},
      {Cmd::CentreArcs, false, false, false, false},
      {Cmd::LineStyle, true, true, true, false},
      {Cmd::PatternMenu, true, true, true, false},
      {Cmd::RepeatFormat, false, true, true, false},
      {Cmd::GetStyles, false, true, true, false},
      {Cmd::FindText, true, true, true, false},
      {Cmd::Open, true, true, true, false},
      {Cmd::Save, false, false, false, false},
      {Cmd::Undo, false, false, false, false},
      {Cmd::Font, true, true, true, true},
      {Cmd::AlignMenu, false, true, true, false},
  };
  TChartText* text = AddText(10, 10, "Text");
  TChartShape* b1 = AddBox(100, 0, 10, 10);
  TChartShape* b2 = AddBox(200, 0, 10, 10);
  TChartShape* b3 = AddBox(300, 0, 10, 10);
  // Giving the repeat a pattern kind gives RepeatFormat something to repeat when there is a
  // selection.
  editor->Repeat().Kind = rkPattern;

  struct Situation {
    const char* Name;
    std::function<void()> Setup;
    bool StateRow::*Column;
  };
  // Each situation sets the selection or opens the editor in turn, and Column points at the field
  // of StateRow that holds its expected value.
  const Situation situations[] = {
      {"none", [&] { editor->DeselectAll(); }, &StateRow::None},
      {"one text", [&] { SelectOnly({text}); }, &StateRow::OneText},
      {"boxes",
       [&] {
         SelectOnly({b1, b2, b3});
       },
       &StateRow::Boxes},
      {"editing",
       [&] {
         textEditor->BeginEditText(text);
         textEditor->Text = "T";
       },
       &StateRow::Editing},
  };
  for (const Situation& s : situations) {
    SCOPED_TRACE(s.Name);
    s.Setup();
    const CommandStates states = editor->ComputeStates();
    for (const StateRow& row : rows) {
      SCOPED_TRACE(InfoOf(row.Command).Name);
      // row.*(s.Column) reads the expected value of the current situation's column from the row.
      EXPECT_EQ(states[row.Command].Enabled, row.*(s.Column));
    }
  }
}

TEST_F(Commands, StateShowsFormatsOfTheSelectionOrTheDefaults) {
  // With nothing selected, the states show the preference defaults: fill pattern 3, no word wrap,
  // right alignment.
  prefs.DefaultFillPattern = 3;
  prefs.DefaultWordWrap = false;
  prefs.DefaultAlignment = TextAlign::Right;
  CommandStates none = editor->ComputeStates();
  EXPECT_EQ(none.Palette.Caption, "Default colours");
  EXPECT_EQ(none.CheckedPattern, 3);
  EXPECT_FALSE(none[Cmd::WordWrap].Checked);
  EXPECT_TRUE(none[Cmd::TextAlignRight].Checked);
  EXPECT_EQ(none.SelectedText, " Selected:0");
  EXPECT_FALSE(none[Cmd::Cut].PopupVisible);

  TChartText* t1 = AddText(10, 10, "One");
  TChartText* t2 = AddText(10, 100, "Two");
  // Both texts wrap, so WordWrap is checked. Their alignments differ, so no alignment item is
  // checked.
  t1->SetAlignment(EditContext{}, taCentre);
  t2->SetAlignment(EditContext{}, taLeft);
  t1->SetWordWrap(EditContext{}, true);
  t2->SetWordWrap(EditContext{}, true);
  SelectOnly({t1, t2});
  CommandStates texts = editor->ComputeStates();
  EXPECT_EQ(texts.Palette.Caption, "Selection colours");
  EXPECT_TRUE(texts[Cmd::WordWrap].Checked);
  EXPECT_FALSE(texts[Cmd::TextAlignLeft].Checked) << "mixed alignment checks no item";
  EXPECT_FALSE(texts[Cmd::TextAlignCentre].Checked);
  EXPECT_TRUE(texts[Cmd::Font].PopupVisible);
  EXPECT_FALSE(texts[Cmd::PatternMenu].PopupVisible);
  EXPECT_EQ(texts.SelectedText, " Selected:2");
}

TEST_F(Commands, LineStylePresetMarksMixedSelections) {
  TChartLine* dotted = AddLine(0, 0, 100, 0);
  TChartLine* dashed = AddLine(0, 50, 100, 50);
  // Two lines with different styles make the preset mixed, while both still share the black
  // colour.
  dotted->Pen = {lsDot, 2, kBlack};
  dashed->Pen = {lsDash, 2, kBlack};
  SelectOnly({dotted, dashed});
  const LineStyleDialogState mixed = editor->ComputeStates().LineStylePreset;
  EXPECT_TRUE(mixed.Mixed);
  EXPECT_FALSE(mixed.ColourNone);

  TChartShape* box = AddBox(0, 100, 10, 10);
  // The line and the box share the dot style, so the preset is not mixed. Their colours differ, so
  // no colour is preset.
  box->Pen = {lsDot, 2, MakeColour(255, 0, 0)};
  dashed->Pen = dotted->Pen;
  SelectOnly({dotted, box});
  const LineStyleDialogState both = editor->ComputeStates().LineStylePreset;
  EXPECT_FALSE(both.Mixed);
  EXPECT_EQ(both.Record.Style, lsDot);
  EXPECT_TRUE(both.ColourNone) << "lines and boxes with different colours share none";
}

TEST_F(Commands, DescriptionsOfUndoSteps) {
  TChartText* text =
      AddText(0, 0, QString("A very long first line of text that goes on and on\r\nsecond"));
  TChartShape* round = AddBox(0, 0, 10, 10, skRoundRect);
  // A text is described by its first line, in quotes, and a shape by its kind. A selection of
  // several elements gives the count, and an empty selection gives an empty text.
  EXPECT_EQ(DescribeElement(*text), "\"A very long first line of text that goes on and on\"");
  EXPECT_EQ(DescribeElement(*round), "rounded rectangle");
  SelectOnly({text, round});
  EXPECT_EQ(DescribeSelection(sel), "multiple elements (2)");
  SelectOnly({});
  EXPECT_EQ(DescribeSelection(sel), "");
}

} // namespace
} // namespace sylvoran::testing
