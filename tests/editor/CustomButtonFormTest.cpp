/*
 * Tests the button-bar customisation form against a fixed bar of seven entries: three shown (Undo,
 * a separator, Print) and four hidden (New, two separators, Open). The look function cuts the last
 * three characters off each name, so the lists show "Undo", "New" and so on, and separators appear
 * as "<space>". One test checks the two lists, the position and size radio buttons, and that Help
 * sends topic 21 through a replaceable help opener. The other test traces Drop between and within
 * the lists, then reads the final order back through Bar().
 */
#include "editor/ui/CustomButtonForm.h"
#include "messages/ui/HelpRequest.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Collects item texts in row order, so a whole list can be compared in one assertion.
QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int r = 0; r < list->count(); ++r) {
    texts << list->item(r)->text();
  }
  return texts;
}

// Row indices of the selected items, in ascending order, to check which entries a Drop leaves
// selected.
QList<int> SelectedRows(const QListWidget* list) {
  QList<int> rows;
  for (int r = 0; r < list->count(); ++r) {
    if (list->item(r)->isSelected()) {
      rows << r;
    }
  }
  return rows;
}

class CustomButtonFormTest : public ::testing::Test {
protected:
  CustomButtonFormTest() {
    // Each entry is {name, separator, shown on the bar}. Shown entries fill BarList in this order.
    // The test expects hidden buttons in AvailableList and both hidden separators merged into one
    // "<space>" entry at its top.
    form.Prepare(
        {{"UndoBtn", false, true},
         {"Sep1", true, true},
         {"PrintBtn", false, true},
         {"NewBtn", false, false},
         {"Sep2", true, false},
         {"Sep3", true, false},
         {"OpenBtn", false, false}},
        [](const QString& name) {
          return BarButtonLook{name.chopped(3), QIcon()}; // "UndoBtn" shows "Undo"
        },
        ToolBarPosition::Right, false);
  }
  TCustomButtonForm form;
};

TEST_F(CustomButtonFormTest, ShowsTheBarAndItsChoices) {
  EXPECT_EQ(Texts(form.AvailableList), (QStringList{"<space>", "New", "Open"}));
  EXPECT_EQ(Texts(form.BarList), (QStringList{"Undo", "<space>", "Print"}));
  EXPECT_TRUE(form.RightRB->isChecked());
  EXPECT_TRUE(form.LargeRB->isChecked());
  EXPECT_EQ(form.Position(), ToolBarPosition::Right);
  EXPECT_FALSE(form.SmallButtons());
  form.BottomRB->setChecked(true);
  form.SmallRB->setChecked(true);
  EXPECT_EQ(form.Position(), ToolBarPosition::Bottom);
  EXPECT_TRUE(form.SmallButtons());

  int opened = -1;
  SetHelpOpener([&opened](int topic) { opened = topic; });
  form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
  // Cleared before `opened` goes out of scope, so no later help request writes through the
  // captured reference.
  SetHelpOpener({});
  EXPECT_EQ(opened, 21);
}

TEST_F(CustomButtonFormTest, DropsMoveTheSelectedEntriesAndKeepThemSelected) {
  // The space entry twice: two separators, then the entry is gone.
  TCustomButtonForm::Select(form.AvailableList, {0});
  // Dropping at row 1 inserts before the existing separator: Undo, <space>, <space>, Print. The
  // pool still holds one hidden separator, so "<space>" stays available until the second drop
  // takes it.
  form.Drop(form.AvailableList, form.BarList, 1);
  TCustomButtonForm::Select(form.AvailableList, {0});
  form.Drop(form.AvailableList, form.BarList, 1);
  EXPECT_EQ(Texts(form.AvailableList), (QStringList{"New", "Open"}));
  EXPECT_EQ(Texts(form.BarList), (QStringList{"Undo", "<space>", "<space>", "<space>", "Print"}));
  EXPECT_EQ(SelectedRows(form.BarList), QList<int>{1});

  // Two entries along the bar, to its end.
  TCustomButtonForm::Select(form.BarList, {0, 1});
  // Rows 0 and 1 (Undo and a separator) go to index 5, the end. The remaining <space>, <space>,
  // Print come first, and the moved pair lands at rows 3 and 4, still selected.
  form.Drop(form.BarList, form.BarList, 5);
  EXPECT_EQ(Texts(form.BarList), (QStringList{"<space>", "<space>", "Print", "Undo", "<space>"}));
  EXPECT_EQ(SelectedRows(form.BarList), (QList<int>{3, 4}));

  // Off the bar: the button is sorted in, the separator brings the space entry back.
  TCustomButtonForm::Select(form.BarList, {2, 4});
  // The drop index 0 does not place the entries. Print is sorted in after Open, and the returned
  // separator reappears as "<space>" at the top, giving selected rows 0 and 3.
  form.Drop(form.BarList, form.AvailableList, 0);
  EXPECT_EQ(Texts(form.AvailableList), (QStringList{"<space>", "New", "Open", "Print"}));
  EXPECT_EQ(SelectedRows(form.AvailableList), (QList<int>{0, 3}));

  // Nothing selected, or a drop of the available list onto itself: nothing moves.
  form.AvailableList->clearSelection();
  form.Drop(form.AvailableList, form.BarList, 0);
  TCustomButtonForm::Select(form.AvailableList, {1});
  form.Drop(form.AvailableList, form.AvailableList, 0);
  EXPECT_EQ(Texts(form.BarList), (QStringList{"<space>", "<space>", "Undo"}));

  // Shown entries come first in bar order, then the hidden ones. All seven names are still
  // present, none lost or duplicated by the moves.
  const std::vector<BarButton> bar = form.Bar();
  ASSERT_EQ(bar.size(), 7u);
  EXPECT_EQ(bar[2], (BarButton{"UndoBtn", false, true}));
  EXPECT_EQ(bar[3], (BarButton{"NewBtn", false, false}));
  EXPECT_EQ(bar[6], (BarButton{"Sep3", true, false})); // the pooled separator, hidden
}

} // namespace
} // namespace sylvoran
