// The Format menu: font with mixed states, line style, pattern, text rotation, "Repeat
// format", "Get styles" and find text.

#include "EditorFixture.h"

#include "editor/FormatCommands.h"
#include "editor/SelectionFormat.h"
#include "editor/TextFinder.h"

namespace sylvoran::testing {
namespace {

using Format = EditorFixture;

// Two texts share bold, underline and blue but differ in face and size, so the dialog's start
// state carries only the shared values and leaves face and size unset; the second half checks that
// applying that start state with one edit does not make the differing fields equal.
TEST_F(Format, FontDialogStartsWithTheSelectionsCommonAttributesOnly) {
  TChartText* a = AddText(0, 0, "a");
  TChartText* b = AddText(0, 50, "b");
  a->Font.Name = "Arial";
  b->Font.Name = "Times New Roman";
  a->Font.Style = fsBold | fsUnderline;
  b->Font.Style = fsBold | fsUnderline;
  a->Font.Colour = b->Font.Colour = MakeColour(0, 0, 255);
  b->Font.Size = 14;
  b->Font.Height = -19;
  SelectOnly({a, b});
  const FontChoice start = editor->Formatting().FontDialogStart();
  EXPECT_FALSE(start.Name) << "the face list is left without a choice";
  EXPECT_FALSE(start.Size);
  EXPECT_EQ(start.Colour, MakeColour(0, 0, 255));
  EXPECT_EQ(start.Style, FontStyleChoice::Bold);
  EXPECT_EQ(start.Underline, true);

  // OK with only the colour changed keeps each text's face and size.
  FontChoice answer = start;
  // Only the colour differs from the start state, so the unset Name and Size in the answer leave
  // each text's own face and size, and only the colour is written to both texts.
  answer.Colour = MakeColour(255, 0, 0);
  dialogs.FontAnswer = answer;
  ASSERT_TRUE(editor->Commands().Run(Cmd::Font));
  EXPECT_EQ(a->Font.Name, "Arial");
  EXPECT_EQ(b->Font.Name, "Times New Roman");
  EXPECT_EQ(b->Font.Size, 14);
  EXPECT_EQ(a->Font.Colour, MakeColour(255, 0, 0));
  EXPECT_EQ(b->Font.Colour, MakeColour(255, 0, 0));
  // The whole change is one undo step captioned "font", and it is remembered as the format for
  // Repeat.
  EXPECT_EQ(LastUndoCaption(), "font");
  EXPECT_EQ(editor->Repeat().Kind, rkFont);
}

TEST_F(Format, FontWithoutSelectionChangesTheDefaultAndCancelChangesNothing) {
  // An empty FontAnswer acts as Cancel: nothing changes and nothing is recorded for Repeat.
  dialogs.FontAnswer.reset();
  editor->Commands().Run(Cmd::Font);
  EXPECT_EQ(editor->Repeat().Kind, rkNone);
  FontChoice answer;
  answer.Name = "Courier New";
  answer.Size = 12;
  // With nothing selected the chosen face and size become the default text font; this is a
  // preference change, so it takes no undo step.
  dialogs.FontAnswer = answer;
  editor->Commands().Run(Cmd::Font);
  EXPECT_EQ(prefs.DefaultTextFont.Name, "Courier New");
  EXPECT_EQ(prefs.DefaultTextFont.Size, 12);
  EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(Format, FontGoesToTheOpenEditor) {
  TChartText* text = AddText(0, 0, "edit me");
  // With a text open in the editor, the answer goes to the editor's current font and not to the
  // chart, so there is no undo step and no repeat entry.
  textEditor->BeginEditText(text);
  FontChoice answer;
  answer.Style = FontStyleChoice::Italic;
  dialogs.FontAnswer = answer;
  editor->Commands().Run(Cmd::Font);
  EXPECT_TRUE(textEditor->Changed);
  EXPECT_EQ(textEditor->FontValue.Style & fsItalic, fsItalic);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_EQ(editor->Repeat().Kind, rkNone) << "the editor's font is not repeated";
}

// The two lines differ in style, width and colour, and the answer sets only Style, so each line
// keeps its own width and colour while both become solid.
TEST_F(Format, LineStyleAppliesOnlyTheFieldsTheUserChanged) {
  TChartLine* dotted = AddLine(0, 0, 100, 0);
  TChartLine* dashed = AddLine(0, 50, 100, 50);
  dotted->Pen = {lsDot, 1, MakeColour(255, 0, 0)};
  dashed->Pen = {lsDash, 5, MakeColour(0, 0, 255)};
  SelectOnly({dotted, dashed});
  LineStyleChoice solid;
  solid.Style = lsSolid;
  dialogs.LineStyleAnswer = solid;
  ASSERT_TRUE(editor->Commands().Run(Cmd::LineStyle));
  ASSERT_EQ(dialogs.LineStyleStarts.size(), 1u);
  // Because the pens differ, the dialog opens once with Mixed set and with a caption naming the
  // selection.
  EXPECT_TRUE(dialogs.LineStyleStarts[0].Mixed);
  EXPECT_EQ(dialogs.Captions.back(), "Selection line style");
  EXPECT_EQ(dotted->Pen, (TLineStyle{lsSolid, 1, MakeColour(255, 0, 0)}));
  EXPECT_EQ(dashed->Pen, (TLineStyle{lsSolid, 5, MakeColour(0, 0, 255)}));
  EXPECT_EQ(LastUndoCaption(), "style");
  EXPECT_EQ(editor->Repeat().Kind, rkStyle);

  // A new colour goes to the palette and is repeated with the style.
  LineStyleChoice green;
  // Only Colour is set here, so style and width stay; a new colour also goes into the window's
  // line colour palette, and the repeat kind changes from style alone to style with colour.
  green.Colour = MakeColour(0, 255, 0);
  dialogs.LineStyleAnswer = green;
  editor->Commands().Run(Cmd::LineStyle);
  EXPECT_EQ(dotted->Pen.Colour, MakeColour(0, 255, 0));
  EXPECT_EQ(dotted->Pen.Width, 1);
  ASSERT_EQ(window.PaletteLineColours.size(), 1u);
  EXPECT_EQ(editor->Repeat().Kind, rkStyleColour);

  // OK without a change records nothing.
  const int steps = UndoSteps();
  // A default LineStyleChoice changes no field, so no undo step is taken.
  dialogs.LineStyleAnswer = LineStyleChoice{};
  editor->Commands().Run(Cmd::LineStyle);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(Format, PatternWithoutSelectionChangesTheDefaultAndRepeatNamesIt) {
  prefs.ImportSetupName = "Mine";
  // With no selection the cross pattern becomes the default fill, kept as tag 2, with no undo
  // step; changing a default also clears ImportSetupName.
  ASSERT_TRUE(editor->Commands().Run(Cmd::PatternCross));
  EXPECT_EQ(prefs.DefaultFillPattern, 2);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_TRUE(prefs.ImportSetupName.isEmpty()) << "the loaded profile no longer matches";
  const CommandStates states = editor->ComputeStates();
  // The repeat command is named after the last format even while it is disabled for lack of a
  // selection.
  EXPECT_EQ(states[Cmd::RepeatFormat].Caption, "&Repeat pattern");
  EXPECT_FALSE(states[Cmd::RepeatFormat].Enabled) << "nothing selected to repeat it on";

  TChartShape* a = AddBox(0, 0, 10, 10);
  TChartShape* b = AddBox(20, 0, 10, 10);
  SelectOnly({a, b});
  // With two boxes selected, Repeat applies the cross fill to both in one "format" step, and the
  // checked pattern item follows the selection.
  ASSERT_TRUE(editor->Commands().Run(Cmd::RepeatFormat));
  EXPECT_EQ(a->Fill.Style, fpCross);
  EXPECT_EQ(b->Fill.Style, fpCross);
  EXPECT_EQ(LastUndoCaption(), "format");
  EXPECT_EQ(editor->ComputeStates().CheckedPattern, 2);
}

TEST_F(Format, TextRotationDialogShowsClockwiseDegrees) {
  // Rotation is kept in tenths of a degree counter-clockwise, and the dialog shows whole degrees
  // clockwise: 900 is shown as 360 − 90 = 270, 0 stays 0 rather than 360, and 90 in the dialog
  // gives (360 − 90) × 10 = 2700.
  EXPECT_EQ(RotationToDialogDegrees(0), 0);
  EXPECT_EQ(RotationToDialogDegrees(900), 270);
  EXPECT_EQ(RotationFromDialogDegrees(270), 900);
  EXPECT_EQ(RotationFromDialogDegrees(0), 0);
  EXPECT_EQ(RotationFromDialogDegrees(90), 2700);

  TChartText* text = AddText(0, 0, "turn");
  text->SetRotation(EditContext{}, 900);
  SelectOnly({text});
  // The text starts at 900, so the dialog opens at 270; answering 0 sets the rotation to 0 as one
  // "rotate" step.
  dialogs.RotationAnswer = 0;
  editor->Commands().Run(Cmd::TextRotation);
  ASSERT_EQ(dialogs.RotationStarts.size(), 1u);
  EXPECT_EQ(dialogs.RotationStarts[0], 270);
  EXPECT_EQ(dialogs.Captions.back(), "Text rotation");
  EXPECT_EQ(text->Rotation, 0);
  EXPECT_EQ(LastUndoCaption(), "rotate");

  // With nothing selected the caption says "(default)", and the answer 270 is stored as the
  // default rotation 900.
  SelectOnly({});
  dialogs.RotationAnswer = 270;
  editor->Commands().Run(Cmd::TextRotation);
  EXPECT_EQ(dialogs.Captions.back(), "Text rotation (default)");
  EXPECT_EQ(prefs.DefaultRotation, 900);
}

TEST_F(Format, WordWrapTogglesTheSelectionsMergedState) {
  TChartText* a = AddText(0, 0, "a");
  TChartText* b = AddText(0, 50, "b");
  a->SetWordWrap(EditContext{}, true);
  b->SetWordWrap(EditContext{}, false);
  SelectOnly({a, b});
  editor->Commands().Run(Cmd::WordWrap); // mixed counts as unchecked: wrap on
  EXPECT_EQ(a->WordWrap, 1);
  EXPECT_EQ(b->WordWrap, 1);
  // Both texts now wrap, so the merged state is checked and the second run turns wrapping off for
  // both.
  editor->Commands().Run(Cmd::WordWrap);
  EXPECT_EQ(a->WordWrap, 0);
  EXPECT_EQ(b->WordWrap, 0);
  EXPECT_EQ(LastUndoCaption(), "wrap");
}

// The box carries a diagonal-cross pattern, a fill colour and a dashed pen, and the text does not
// contradict them, so each group is offered. With every choice accepted, the box's values become
// the defaults, the pattern as tag 3, and the undo list is untouched.
TEST_F(Format, GetStylesOffersOnlyCommonValues) {
  TChartShape* box = AddBox(0, 0, 10, 10);
  TChartText* text = AddText(0, 50, "t");
  box->Fill.Style = fpDiagCross;
  box->FillColour = MakeColour(1, 2, 3);
  box->Pen = {lsDash, 4, MakeColour(4, 5, 6)};
  SelectOnly({box, text});
  GetStylesChoice all{true, true, true, true, true, true, true};
  dialogs.GetStylesAnswer = all;
  ASSERT_TRUE(editor->Commands().Run(Cmd::GetStyles));
  ASSERT_EQ(dialogs.Offers.size(), 1u);
  const GetStylesOffer& offer = dialogs.Offers[0];
  EXPECT_TRUE(offer.Pattern);
  EXPECT_TRUE(offer.FillColour);
  EXPECT_TRUE(offer.WordWrap);
  EXPECT_TRUE(offer.LineStyle);
  EXPECT_EQ(prefs.DefaultFillPattern, 3);
  EXPECT_EQ(prefs.DefaultFillColour, MakeColour(1, 2, 3));
  EXPECT_EQ(prefs.DefaultLineStyle, (LineStyleSetting{lsDash, 4, MakeColour(4, 5, 6)}));
  EXPECT_EQ(UndoSteps(), 0);
}

// Two of the three texts contain "smith" in some case. FindNext goes through the elements in order
// from the last hit and scrolls so that the hit is centred: for the text at x 2000 the window
// origin lands between 1500 and 2000, and for the one at 3000 it lands beyond 2500.
TEST_F(Format, FindTextCentresEachHitAndReportsTheEnd) {
  AddText(2000, 1000, "Smith");
  AddText(100, 100, "Jones");
  AddText(3000, 2000, "smithson");
  TextFinder& finder = editor->Finder();
  finder.ShowDialog();
  EXPECT_EQ(dialogs.FindDialogs, 1);
  ASSERT_TRUE(finder.FindNext("SMITH", false));
  EXPECT_GT(view.WindowOrigin.X, 1500);
  EXPECT_LT(view.WindowOrigin.X, 2000);
  ASSERT_TRUE(finder.FindNext("SMITH", false)) << "case is ignored";
  EXPECT_GT(view.WindowOrigin.X, 2500);
  // After the last hit each further call fails and adds one information message, so two failing
  // calls leave exactly two entries.
  EXPECT_FALSE(finder.FindNext("SMITH", false));
  EXPECT_FALSE(finder.FindNext("SMITH", false));
  ASSERT_EQ(messages.Log.size(), 2u) << "once per find-next click";
  EXPECT_EQ(messages.Log[0].Message, "' SMITH ' not found.");
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Information);
  // Another text starts over at the first element.
  EXPECT_TRUE(finder.FindNext("Jones", true));
  EXPECT_FALSE(finder.FindNext("jones", true)) << "case matters when asked";
}

TEST_F(Format, SelectionFormatOfAGroupReachesItsMembers) {
  TChartShape* box = AddBox(0, 0, 10, 10);
  TChartLine* line = AddLine(0, 50, 10, 50);
  SelectOnly({box, line});
  editor->Commands().Run(Cmd::Group);
  // Grouping leaves one top-level selected element, but GatherSelectionFormat looks inside it and
  // reports a box and a line from the members, and no font because neither member is text.
  const SelectionFormat f = GatherSelectionFormat(sel);
  EXPECT_EQ(f.TopCount, 1);
  EXPECT_TRUE(f.Format.HasBoxes);
  EXPECT_TRUE(f.Format.HasLines);
  EXPECT_FALSE(f.HasFont);
}

} // namespace
} // namespace sylvoran::testing
