/*
 * Tests the main window's button bar: the default layout with its extra buttons hidden,
 * ApplyLayout rebuilding the bar while menu items stay, position and layout read from and written
 * back to the preferences, bar and status-bar visibility, the customise dialog's OK and Cancel,
 * and the File menu's order. Each test gets a fresh window shown at 900 by 600 with a scripted
 * message service. The fixture reads the layout through ViewTools().ButtonBar() and the bar itself
 * as the QToolBar object named "ToolBar".
 */
#include "app/ButtonBarActions.h"
#include "app/MainWindow.h"
#include "app/ViewToolWindows.h"
#include "editor/ui/CustomButtonForm.h"

#include "../support/TestServices.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

class ButtonBarTest : public ::testing::Test {
protected:
  ButtonBarTest() : window(messages, AppPaths{}) {
    window.resize(900, 600);
    window.show();
    QApplication::processEvents(); // the queued start-up: the bar as the preferences have it
  }

  QToolBar* Bar() { return window.findChild<QToolBar*>(QStringLiteral("ToolBar")); }
  ButtonBarActions& Buttons() { return *window.ViewTools().ButtonBar(); }
  // The names of the buttons the bar shows, in order.
  QStringList Shown() {
    QStringList names;
    for (const BarButton& b : Buttons().Layout()) {
      if (b.Visible) {
        names << b.Name;
      }
    }
    return names;
  }
  QList<QAction*> BarActions() { return Bar()->actions(); }

  // Declared before the window on purpose: members are built in declaration order, and the
  // window's constructor takes this service by reference.
  testing::ScriptedMessageService messages;
  MainWindow window;
};

TEST_F(ButtonBarTest, ExtraButtonsStartOffTheBarAndStayInTheMenus) {
  const std::vector<BarButton>& layout = Buttons().Layout();
  ASSERT_FALSE(layout.empty());
  EXPECT_EQ(layout.front().Name, "UndoBtn");
  // Each extra button must still have a layout entry, be hidden there, be missing from the bar,
  // and keep its action visible so the menus still offer it.
  for (const char* extra : {"NewBtn", "OpenBtn", "SaveBtn", "PDFBtn", "PaletteBtn", "RulerBtn"}) {
    SCOPED_TRACE(extra);
    const auto it = std::find_if(layout.begin(), layout.end(),
                                 [&](const BarButton& b) { return b.Name == extra; });
    ASSERT_NE(it, layout.end());
    EXPECT_FALSE(it->Visible);
    QAction* action = Buttons().ActionOf(QString::fromLatin1(extra));
    EXPECT_FALSE(BarActions().contains(action));
    EXPECT_TRUE(action->isVisible()) << "its menu item is still there";
  }
  // Every shown button is on the bar, in layout order; spare separators wait hidden.
  QList<QAction*> expected;
  // Hidden separators are counted separately, because only visible entries are expected on the
  // bar.
  int spare = 0;
  for (const BarButton& b : layout) {
    if (b.Visible) {
      expected << Buttons().ActionOf(b.Name);
    } else if (b.Separator) {
      ++spare;
    }
  }
  EXPECT_EQ(BarActions(), expected);
  EXPECT_GE(spare, 2);
}

TEST_F(ButtonBarTest, ALayoutRebuildsTheBarWithoutHidingMenuItems) {
  QAction* undo = Buttons().ActionOf("UndoBtn");
  QAction* save = Buttons().ActionOf("SaveBtn");
  // The unknown name is dropped and the Undo entry, the one whose last value is false, stays off
  // the bar, so three actions remain: Save, the separator and Print.
  Buttons().ApplyLayout({{"SaveBtn", false, true},
                         {"Separator7", true, true},
                         {"NoSuchBtn", false, true},
                         {"PrintBtn", false, true},
                         {"UndoBtn", false, false}});
  ASSERT_EQ(BarActions().size(), 3);
  EXPECT_EQ(BarActions()[0], save);
  EXPECT_TRUE(BarActions()[1]->isSeparator());
  EXPECT_EQ(BarActions()[2], Buttons().ActionOf("PrintBtn"));
  EXPECT_TRUE(undo->isVisible());
  EXPECT_TRUE(window.findChild<QMenu*>("EditMenu")->actions().contains(undo));
  // Every other button is kept, hidden, for the dialog's list of extra buttons.
  EXPECT_EQ(Shown(), (QStringList{"SaveBtn", "Separator7", "PrintBtn"}));
  EXPECT_NE(Buttons().ActionOf("PrefsBtn"), nullptr);
  // Undo was named in the layout and then kept hidden, and it must appear exactly once rather than
  // being added a second time.
  EXPECT_EQ(std::count_if(Buttons().Layout().begin(), Buttons().Layout().end(),
                          [](const BarButton& b) { return b.Name == u"UndoBtn"; }),
            1);
  // The preferences button (a widget of its own) comes back onto the bar.
  Buttons().ApplyLayout({{"PrefsBtn", false, true}});
  ASSERT_EQ(BarActions().size(), 1);
  // A widget on a tool bar only becomes visible once the bar has laid itself out, so events are
  // processed before the check.
  QApplication::processEvents(); // the bar lays out its buttons
  EXPECT_TRUE(Bar()->widgetForAction(BarActions()[0])->isVisible());
}

TEST_F(ButtonBarTest, PositionAndLayoutComeFromThePreferencesAndGoBack) {
  struct Case {
    ToolBarPosition At;
    Qt::ToolBarArea Area;
    Qt::Orientation Orientation;
  };
  // Each stored position is paired with the dock area and orientation the bar must end up with.
  const Case cases[] = {
      {ToolBarPosition::Left, Qt::LeftToolBarArea, Qt::Vertical},
      {ToolBarPosition::Right, Qt::RightToolBarArea, Qt::Vertical},
      {ToolBarPosition::Bottom, Qt::BottomToolBarArea, Qt::Horizontal},
      {ToolBarPosition::Top, Qt::TopToolBarArea, Qt::Horizontal},
  };
  QToolBar* zoom = window.findChild<QToolBar*>(QStringLiteral("ZoomBar"));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.At));
    WindowSettings& w = window.Prefs().Windows;
    w.ToolBarAt = c.At;
    w.SmallButtons = false;
    // A name no longer known is ignored; buttons without an entry go hidden to the end.
    w.ToolBarButtons = {
        {0, true, "PrintBtn"}, {1, true, "GoneBtn"}, {2, true, "UndoBtn"}, {3, false, "RedoBtn"}};
    // With GoneBtn dropped, hidden RedoBtn takes index 2 after Print and Undo, and CutBtn, the
    // first button without an entry, follows at index 3.
    window.ViewTools().RestoreVisibility();
    EXPECT_EQ(window.toolBarArea(Bar()), c.Area);
    EXPECT_EQ(Bar()->orientation(), c.Orientation);
    // SmallButtons set to false gives 24 by 24 icons.
    EXPECT_EQ(Bar()->iconSize(), QSize(24, 24));
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Shown(), (QStringList{"PrintBtn", "UndoBtn"}));
    EXPECT_EQ(Buttons().Layout()[2].Name, "RedoBtn");
    EXPECT_EQ(Buttons().Layout()[3].Name, "CutBtn"); // first without an entry
    // The zoom box keeps its own row at the top, below the buttons when they are there too.
    EXPECT_EQ(window.toolBarArea(zoom), Qt::TopToolBarArea);
    // The zoom bar starts a new row only when the button bar shares the top area with it.
    EXPECT_EQ(window.toolBarBreak(zoom), c.At == ToolBarPosition::Top);

    // The list is cleared first, so the asserts show that StorePlaces writes every layout entry
    // anew, hidden ones included, such as Redo at index 2.
    w.ToolBarButtons.clear();
    window.ViewTools().StorePlaces();
    EXPECT_EQ(w.ToolBarAt, c.At);
    ASSERT_EQ(w.ToolBarButtons.size(), Buttons().Layout().size());
    EXPECT_EQ(w.ToolBarButtons[0], (ToolBarButtonSetting{0, true, "PrintBtn"}));
    EXPECT_EQ(w.ToolBarButtons[2], (ToolBarButtonSetting{2, false, "RedoBtn"}));
  }
  // A bar dragged to another side by its handle is stored where it is.
  window.addToolBar(Qt::RightToolBarArea, Bar());
  window.ViewTools().StorePlaces();
  EXPECT_EQ(window.Prefs().Windows.ToolBarAt, ToolBarPosition::Right);
}

TEST_F(ButtonBarTest, BarAndStatusBarVisibilityComeBackAtStart) {
  window.Prefs().Windows.ShowToolBar = false;
  window.Prefs().Windows.ShowStatusBar = false;
  window.ViewTools().RestoreVisibility();
  EXPECT_FALSE(Bar()->isVisible());
  EXPECT_FALSE(window.findChild<QAction*>("Buttonbar1")->isChecked());
  EXPECT_FALSE(window.findChild<QAction*>("Coordinates1")->isChecked());
  window.ViewTools().StorePlaces();
  EXPECT_FALSE(window.Prefs().Windows.ShowToolBar);
  EXPECT_FALSE(window.Prefs().Windows.ShowStatusBar);
}

TEST_F(ButtonBarTest, CustomiseDialogOkRebuildsTheBar) {
  bool seen = false;
  // trigger() blocks in the dialog's modal loop, so this zero-delay timer runs inside that loop.
  // An ASSERT there leaves only the lambda, which is why the test also checks `seen` afterwards.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TCustomButtonForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    seen = true;
    EXPECT_TRUE(form->TopRB->isChecked());
    EXPECT_TRUE(form->SmallRB->isChecked());
    // "Save chart" from the extra buttons to the front of the bar, "Undo" off the bar.
    QList<QListWidgetItem*> save = form->AvailableList->findItems("Save chart", Qt::MatchExactly);
    ASSERT_EQ(save.size(), 1);
    TCustomButtonForm::Select(form->AvailableList, {form->AvailableList->row(save[0])});
    form->Drop(form->AvailableList, form->BarList, 0);
    EXPECT_EQ(form->BarList->item(0)->text(), "Save chart");
    // Save chart now sits at row 0, which pushes Undo, the bar's first button until then, down to
    // row 1.
    TCustomButtonForm::Select(form->BarList, {1});
    form->Drop(form->BarList, form->AvailableList, 0);
    form->LeftRB->setChecked(true);
    form->LargeRB->setChecked(true);
    form->accept();
  });
  window.findChild<QAction*>("Customise1")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(BarActions().front(), Buttons().ActionOf("SaveBtn"));
  EXPECT_FALSE(BarActions().contains(Buttons().ActionOf("UndoBtn")));
  EXPECT_EQ(window.toolBarArea(Bar()), Qt::LeftToolBarArea);
  // Large icons give 24 by 24, and the matching menu item is checked to stay in step.
  EXPECT_EQ(Bar()->iconSize(), QSize(24, 24));
  EXPECT_TRUE(window.findChild<QAction*>("Largeicons1")->isChecked());

  // Cancel changes nothing; the bar's pop-up item opens the same dialog.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TCustomButtonForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->LeftRB->isChecked());
    EXPECT_TRUE(form->LargeRB->isChecked());
    // The position is changed and then rejected, so the bar staying on the left shows that Cancel
    // applies nothing.
    form->TopRB->setChecked(true);
    form->reject();
  });
  window.findChild<QAction*>("Customise2")->trigger();
  EXPECT_EQ(window.toolBarArea(Bar()), Qt::LeftToolBarArea);
}

TEST_F(ButtonBarTest, FileMenuEndsWithTheRecentFilesAndExit) {
  QStringList items;
  for (QAction* a : window.findChild<QMenu*>("FileMenu")->actions()) {
    // Separators show as "-" and submenus by their menu's object name, so the list compares the
    // File menu's structure alone.
    items << (a->isSeparator() ? QStringLiteral("-")
              : a->menu()      ? a->menu()->objectName()
                               : a->objectName());
  }
  EXPECT_EQ(items,
            (QStringList{"New1", "Open1", "Save1", "Saveas1", "-", "ImportMenu", "Export1",
                         "PDFfile1", "Preparetosend1", "-", "Print1", "PrintPreview1", "Pagesetup1",
                         "Printsetup1", "-", "Databases1", "RecentMenu", "-", "ExitItem"}));
}

} // namespace
} // namespace sylvoran
