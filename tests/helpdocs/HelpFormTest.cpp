/*
 * Tests the help window: the form is loaded from the help folder of a language number, shows
 * topics and their pictures, opens pages from the contents, search and index lists, keeps its page
 * when the language changes, and closes on Escape. HelpWindowPlace computes where the window goes
 * beside its owner within a screen rectangle, and PlaceBeside applies that to a real owner widget.
 */
#include "helpdocs/ui/HelpForm.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

class HelpFormTest : public ::testing::Test {
protected:
  // Each test starts with the help of language 1 loaded.
  HelpFormTest() { form.SetFolder(HelpFolder(QStringLiteral(SYLVORAN_DATA_DIR), 1)); }
  THelpForm form;
};

TEST_F(HelpFormTest, ShowsTopicsAndFallsBackToTheContents) {
  // The contents tree has one top-level item for each page of the library.
  EXPECT_EQ(form.ContentsTree->topLevelItemCount(),
            static_cast<int>(form.Library().Pages().size()));
  EXPECT_TRUE(form.ShowTopic(HelpTopic::PageSetup));
  EXPECT_EQ(form.Browser->documentTitle(), "Page setup");
  EXPECT_EQ(form.ContentsTree->currentItem()->text(0), "Page setup");
  // An unknown topic number returns false and leaves the contents page shown.
  EXPECT_FALSE(form.ShowTopic(999));
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::Contents);
  EXPECT_EQ(form.Browser->documentTitle(), "Sylvoran help");
}

// The pictures of a page are found beside it, in either language.
TEST_F(HelpFormTest, ShowsThePicturesOfAPage) {
  for (int language : {1, 2}) {
    form.SetFolder(HelpFolder(QStringLiteral(SYLVORAN_DATA_DIR), language));
    ASSERT_TRUE(form.ShowTopic(HelpTopic::PageSetup));
    // The image's URL is relative, so it must resolve against the folder of the page shown, in
    // each language.
    const QVariant picture = form.Browser->loadResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("images/page-setup.png")));
    QImage image;
    EXPECT_TRUE(picture.canConvert<QByteArray>() && image.loadFromData(picture.toByteArray()))
        << "language " << language;
    EXPECT_GT(image.width(), 100);
  }
}

TEST_F(HelpFormTest, SearchAndIndexOpenTheirPages) {
  // The two words must narrow the search to a single page.
  form.RunSearch("password AES");
  ASSERT_EQ(form.SearchList->count(), 1);
  EXPECT_EQ(form.SearchList->item(0)->text(), "Export PDF file");
  // Emitting the signal stands in for a double-click or Enter on the list item.
  emit form.SearchList->itemActivated(form.SearchList->item(0));
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::PdfExport);

  // Typing selects the first index entry that begins with the text; pressing Return opens that
  // entry's page.
  form.IndexEdit->setText("calendar ch");
  QListWidgetItem* item = form.IndexList->currentItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "calendar change");
  emit form.IndexEdit->returnPressed();
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::PrefsDates);
}

// Switching to language 2 shows the same topic again, now with that language's title.
TEST_F(HelpFormTest, AnotherLanguageKeepsThePageShown) {
  form.ShowTopic(HelpTopic::LineStyle);
  form.SetFolder(HelpFolder(QStringLiteral(SYLVORAN_DATA_DIR), 2));
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::LineStyle);
  EXPECT_EQ(form.Browser->documentTitle(), "Linienart");
}

// Escape closes the window whichever of its controls has the keyboard.
TEST_F(HelpFormTest, EscapeClosesTheWindow) {
  form.ShowTopic(HelpTopic::PageSetup);
  // Each control is given the key press directly, so Escape must close the window from all four of
  // them.
  for (QWidget* focus :
       {static_cast<QWidget*>(form.Browser), static_cast<QWidget*>(form.IndexEdit),
        static_cast<QWidget*>(form.SearchEdit), static_cast<QWidget*>(form.ContentsTree)}) {
    // The window is shown again on each pass because the previous Escape hid it.
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.isVisible());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    EXPECT_FALSE(form.isVisible()) << focus->objectName().toStdString();
  }
}

// The window goes beside its owner where the screen has room, and never off the screen.
TEST(HelpWindowPlaceTest, BesideTheOwnerAndOnTheScreen) {
  // Worked cases with a 600×500 window: an owner spanning x 0 to 800 leaves room on its right, so
  // x = 800; an owner reaching the right edge gives 700 − 600 = 100 on its left; with no room on
  // either side the window sits at 1600 − 600 = 1000; an owner at y 800 would push the bottom to
  // 1300, so y becomes 1000 − 500 = 500; and a y of −50 is clamped to 0.
  const QRect screen(0, 0, 1600, 1000);
  const QSize size(600, 500);
  struct Case {
    const char* Name;
    QRect Owner;
    QPoint Expected;
  };
  const Case cases[] = {
      {"room on the right", QRect(0, 100, 800, 600), QPoint(800, 100)},
      {"room on the left only", QRect(700, 50, 900, 600), QPoint(100, 50)},
      {"no room beside: the screen's right edge", QRect(200, 0, 1200, 900), QPoint(1000, 0)},
      {"owner low on the screen: moved up", QRect(0, 800, 700, 150), QPoint(700, 500)},
      {"owner partly off the screen", QRect(-300, -50, 600, 400), QPoint(300, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QPoint at = HelpWindowPlace(c.Owner, size, screen);
    EXPECT_EQ(at, c.Expected);
    EXPECT_TRUE(screen.contains(QRect(at, size)));
  }
  // A window larger than the screen starts at its top left corner.
  EXPECT_EQ(HelpWindowPlace(QRect(100, 100, 200, 200), QSize(2000, 1200), screen), QPoint(0, 0));
}

TEST_F(HelpFormTest, PlacedBesideItsOwnerOnTheOwnersScreen) {
  // The usable area of the primary screen, without panels and taskbars.
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget owner;
  owner.setGeometry(free.left(), free.top(), free.width() / 3, free.height() / 2);
  // A window larger than the screen is shrunk so that it fits within the usable area.
  form.resize(free.width() * 2, free.height() * 2); // larger than the screen
  form.PlaceBeside(&owner);
  EXPECT_TRUE(free.contains(form.geometry())) << "help window off the screen";
  EXPECT_LE(form.width(), free.width());
  form.resize(free.width() / 3, free.height() / 2);
  form.PlaceBeside(&owner);
  // QRect::right() is left + width − 1, so +1 is the first pixel just past the owner's frame.
  EXPECT_EQ(form.x(), owner.frameGeometry().right() + 1) << "beside the owner";
}

} // namespace
} // namespace sylvoran
