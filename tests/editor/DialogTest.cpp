// The format dialogs, the command actions and the in-place editor adapter, with real widgets
// on the offscreen platform.

#include "EditorFixture.h"

#include "editor/ui/CommandActions.h"
#include "editor/ui/FontDialog.h"
#include "editor/ui/GetStylesForm.h"
#include "editor/ui/LineStyleForm.h"
#include "editor/ui/TextEditorAdapter.h"
#include "editor/ui/TextRotForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QWidget>
#include <cmath>

namespace sylvoran::testing {
namespace {

// SetChoice leaves unset fields blank or half-ticked. Choice then returns only what was set at the
// start plus what the user touched, so OK with no edits gives back an equal FontChoice.
TEST(FontDialogTest, MixedAttributesStayOpenUnlessChosen) {
  FontDialog dialog;
  FontChoice start;
  start.Colour = kBlack;
  start.Style = FontStyleChoice::Bold;
  start.StrikeOut = false;
  // Face, size, underline and script are mixed.
  dialog.SetChoice(start);
  EXPECT_TRUE(dialog.FaceBox->currentText().isEmpty());
  EXPECT_TRUE(dialog.SizeBox->currentText().isEmpty());
  EXPECT_EQ(dialog.UnderlineCB->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(dialog.Choice(), start) << "OK without changes changes nothing";

  dialog.PickColour(MakeColour(255, 0, 0));
  dialog.UnderlineCB->click();
  const FontChoice chosen = dialog.Choice();
  // Face and size were blank and untouched, so they stay unset rather than taking the boxes' text.
  EXPECT_FALSE(chosen.Name);
  EXPECT_FALSE(chosen.Size);
  EXPECT_EQ(chosen.Colour, MakeColour(255, 0, 0));
  EXPECT_EQ(chosen.Underline, true) << "a half-ticked box becomes ticked at its first click";
  EXPECT_EQ(chosen.Style, FontStyleChoice::Bold);

  // A choice built from a default TFontInfo fills every field, and face and size come back
  // unchanged.
  FontChoice full = FontChoiceFromFont(TFontInfo{});
  dialog.SetChoice(full);
  EXPECT_EQ(dialog.Choice().Name, QStringLiteral("Arial"));
  EXPECT_EQ(dialog.Choice().Size, 10);
}

// A label with an accelerator sign needs a buddy to give the key to; without one the sign is
// shown as it is ("&Colour:").
TEST(FontDialogTest, EveryAcceleratorLabelHasABuddy) {
  FontDialog dialog;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    // "&&" is a literal ampersand. Removing it first means only a real accelerator sign triggers
    // the buddy check.
    const QString text = QString(label->text()).remove(QStringLiteral("&&"));
    if (text.contains(QLatin1Char('&'))) {
      EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
  }
}

// A mixed start shows no current style row and a width of 0. Choice().Any() stays false until a
// control is changed.
TEST(LineStyleFormTest, MixedSelectionShowsNoStyleAndReturnsOnlyChanges) {
  TLineStyleForm form;
  LineStyleDialogState mixed;
  mixed.Mixed = true;
  mixed.Record = {lsDash, 3, kBlack};
  form.SetStart("Selection line style", mixed);
  EXPECT_EQ(form.windowTitle(), "Selection line style");
  EXPECT_EQ(form.LineStyleList->currentRow(), -1);
  EXPECT_EQ(form.WidthSpin->value(), 0);
  EXPECT_FALSE(form.Choice().Any());

  // Choosing only the style makes Choice carry just Style; Width and Colour stay unset. Mixed()
  // turns false once a style is picked.
  form.LineStyleList->setCurrentRow(4); // "Solid"
  LineStyleChoice expected;
  expected.Style = lsSolid;
  EXPECT_EQ(form.Choice(), expected);
  EXPECT_FALSE(form.Mixed());

  LineStyleDialogState dashed;
  dashed.Record = {lsDash, 3, kBlack};
  // A non-mixed start selects the row of the start style (dash is row 1) and its width. Colour
  // stays unset in Choice because the dialog never changed it.
  form.SetStart("Default line style", dashed);
  EXPECT_EQ(form.LineStyleList->currentRow(), 1);
  EXPECT_EQ(form.WidthSpin->value(), 3);
  form.LineStyleList->setCurrentRow(5); // "Double"
  form.WidthSpin->setValue(8);
  EXPECT_EQ(form.Choice().Style, lsDouble);
  EXPECT_EQ(form.Choice().Width, 8);
  EXPECT_FALSE(form.Choice().Colour);
}

// Points are pixels around the dial centre (60, 60), with y growing downward: right gives 0, below
// gives 90, above gives 270. A rim point 20 degrees past 0 still gives 0. (2, 2) lies about 82
// pixels from the centre and gives no angle.
TEST(TextRotFormTest, DialAngles) {
  EXPECT_EQ(TTextRotForm::DialAngle({60, 5}), 270);
  EXPECT_EQ(TTextRotForm::DialAngle({110, 60}), 0);
  const double a = 20 * kTwoPi / 360;
  EXPECT_EQ(TTextRotForm::DialAngle(
                {60 + static_cast<int>(50 * std::cos(a)), 60 + static_cast<int>(50 * std::sin(a))}),
            0);
  EXPECT_EQ(TTextRotForm::DialAngle({60, 110}), 90);
  EXPECT_EQ(TTextRotForm::DialAngle({2, 2}), std::nullopt);
}

TEST(GetStylesFormTest, OnlyOfferedStylesCanBeTicked) {
  TGetStylesForm form;
  // Both boxes are ticked before the offer. SetOffer disables and unticks every box not offered,
  // so a stale tick cannot reach Choice.
  form.PatternCB->setChecked(true);
  form.FontCB->setChecked(true);
  GetStylesOffer offer;
  offer.Font = true;
  form.SetOffer(offer);
  EXPECT_FALSE(form.PatternCB->isEnabled());
  EXPECT_FALSE(form.PatternCB->isChecked());
  const GetStylesChoice c = form.Choice();
  EXPECT_TRUE(c.Font);
  EXPECT_FALSE(c.Pattern);
}

using Widgets = EditorFixture;

// Each menu gets its own QAction for a command (Delete1 in Edit, Delete2 in the popup). Apply
// pushes the computed states into both: with nothing selected, the menu action is disabled and the
// popup one is hidden.
TEST_F(Widgets, ActionsRunThroughTheTableAndFollowTheState) {
  QWidget owner;
  CommandActions actions(editor->Commands(), &owner);
  QMenu edit;
  QMenu popup;
  actions.FillEditMenu(&edit);
  actions.FillPopupMenu(&popup);
  TChartShape* box = AddBox(0, 0, 10, 10);
  actions.Apply(editor->ComputeStates());
  EXPECT_FALSE(actions.Action(Cmd::Delete)->isEnabled());
  EXPECT_FALSE(actions.PopupAction(Cmd::Delete)->isVisible());
  EXPECT_EQ(actions.Action(Cmd::Delete)->objectName(), "Delete1");
  EXPECT_EQ(actions.PopupAction(Cmd::Delete)->objectName(), "Delete2");

  SelectOnly({box});
  actions.Apply(editor->ComputeStates());
  EXPECT_TRUE(actions.Action(Cmd::Delete)->isEnabled());
  EXPECT_TRUE(actions.PopupAction(Cmd::Delete)->isVisible());
  // The popup action runs the command through the shared table. The box is removed, and after the
  // next Apply, Undo's text names the delete step.
  actions.PopupAction(Cmd::Delete)->trigger();
  EXPECT_TRUE(doc.Elements().empty());
  actions.Apply(editor->ComputeStates());
  EXPECT_EQ(actions.Action(Cmd::Undo)->text(), "Und&o delete");
  EXPECT_TRUE(actions.Action(Cmd::Undo)->isEnabled());
}

TEST_F(Widgets, RealEditorAddsAndEditsTextThroughTheAdapter) {
  QWidget area;
  area.resize(800, 600);
  auto* edit = new TSylvoranEdit(&area);
  TextEditorAdapter adapter(*editor, *edit);
  // Clicking with the text tool opens the adapter on a new text. Switching back to the pointer
  // commits it as one element with an "add" undo step.
  editor->SelectTool(tlText);
  Click({100, 100});
  ASSERT_TRUE(adapter.IsOpen());
  edit->setPlainText("Hello");
  editor->SelectTool(tlPointer);
  ASSERT_EQ(doc.Elements().size(), 1u);
  auto* text = static_cast<TChartText*>(doc.Elements()[0].get());
  EXPECT_EQ(text->Text, "Hello");
  EXPECT_EQ(LastUndoCaption(), "add");
  EXPECT_TRUE(doc.Modified);

  // Edit text on the single selected text; emptied, it is deleted with an "edit" step.
  SelectOnly({text});
  ASSERT_TRUE(editor->Commands().Run(Cmd::EditText));
  ASSERT_TRUE(adapter.IsOpen());
  EXPECT_EQ(adapter.EditedText(), text);
  // The edited text is hidden while the editor is open over it.
  EXPECT_FALSE(text->Visible);
  EXPECT_TRUE(editor->ComputeStates()[Cmd::SelectAll].Enabled);
  edit->clear();
  // Committing an emptied text deletes the element under an "edit" step. The step's description is
  // the old text in quotes.
  adapter.Finish(false);
  EXPECT_TRUE(doc.Elements().empty());
  EXPECT_EQ(LastUndoCaption(), "edit");
  EXPECT_EQ(doc.State().Description, "\"Hello\"");
  EXPECT_FALSE(adapter.IsOpen());
}

} // namespace
} // namespace sylvoran::testing
