/*
 * Tests the translation of Qt windows from language files: TranslateWindow applies a parsed
 * LanguageFile to one window, CollectWindowTexts gathers a window's current texts under the keys a
 * file would use, and the shared WindowLanguage instance re-translates every window registered
 * with KeepTranslated when SetFile or ReadLanguageFile gives it a new file. The section is the
 * window's object name, keys are control object names, and tool tips go into a separate hints
 * section. The help tests route F1 and Help buttons through a replaceable opener. Because
 * WindowLanguage and the opener are process-wide, the fixtures restore them after each test.
 */
#include "messages/ui/WindowLanguage.h"
#include "messages/LanguageFile.h"
#include "messages/ui/ErrorHelpForm.h"
#include "messages/ui/HelpRequest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// A small window with one control of every kind the language files translate.
struct Fixture {
  QDialog Window;
  QPushButton* OkBtn;
  QCheckBox* WrapCB;
  QLineEdit* NameEdit;
  QLabel* NameLabel;
  QGroupBox* Group;
  QTabWidget* Tabs;
  QWidget* Page1;
  QComboBox* DataTypeList;
  QMenu* Menu;
  QAction* Item;
  QDialogButtonBox* Box;
  QLabel* Count;
  QDialog* Child;
  QCheckBox* ChildCB;

  // Each control shows one keying rule: a buddy label is keyed by its control's name with "Label"
  // appended, a tab by its page's name, the list by its own section with 1-based item numbers,
  // Count is excluded by MarkUntranslated, and the child dialog reuses the name WrapCB to show
  // that each window has its own section.
  Fixture() {
    Window.setObjectName("TestForm");
    Window.setWindowTitle("Test");
    OkBtn = new QPushButton("OK now", &Window);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setToolTip("Press me");
    WrapCB = new QCheckBox("&Wrap", &Window);
    WrapCB->setObjectName("WrapCB");
    NameEdit = new QLineEdit(&Window);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setToolTip("Your name");
    NameLabel = new QLabel("&Name", &Window);
    NameLabel->setBuddy(NameEdit);
    Group = new QGroupBox("Options", &Window);
    Group->setObjectName("OptionsGroup");
    Tabs = new QTabWidget(&Window);
    Tabs->setObjectName("Tabs");
    Page1 = new QWidget;
    Page1->setObjectName("Page1");
    Tabs->addTab(Page1, "First page");
    DataTypeList = new QComboBox(&Window);
    DataTypeList->setObjectName("DataTypeList");
    DataTypeList->addItems({"Name", "Child's name", "Person details"});
    // Index 2 is selected so the test can check that replacing the item texts keeps the selection.
    DataTypeList->setCurrentIndex(2);
    MarkTranslatedList(DataTypeList);
    auto* bar = new QMenuBar(&Window);
    Menu = bar->addMenu("&File");
    Menu->setObjectName("FileMenu");
    Item = Menu->addAction("&Open...");
    Item->setObjectName("Open1");
    // The button box stays unnamed; its standard buttons are translated by Qt's own translation
    // files instead.
    Box = new QDialogButtonBox(QDialogButtonBox::Cancel, &Window);
    Count = new QLabel("3 people", &Window);
    Count->setObjectName("CountLabel");
    MarkUntranslated(Count);
    Child = new QDialog(&Window);
    Child->setObjectName("ChildForm");
    ChildCB = new QCheckBox("Child text", Child);
    ChildCB->setObjectName("WrapCB");
  }
};

// CountLabel has an entry only to show that a control marked untranslated ignores it; WrapCB has
// none, so its text must stay unchanged.
const char* kGerman = "[TestForm]\n"
                      "Form_Caption=Probe\n"
                      "OkBtn=Jetzt OK\n"
                      "NameEditLabel=&Name:\n"
                      "OptionsGroup=Optionen\n"
                      "Page1=Erste Seite\n"
                      "FileMenu=&Datei\n"
                      "Open1=Ö&ffnen...\n"
                      "CountLabel=should not be used\n"
                      "[TestForm_hints]\n"
                      "OkBtn=Drück mich\n"
                      "NameEdit=Ihr Name\n"
                      "Open1=Eine Datei öffnen\n"
                      "[DataTypeList]\n"
                      "1=Name\n"
                      "2=Name des Kindes\n"
                      "3=Personendaten\n";

TEST(WindowLanguageTest, TranslatesEveryKindOfControlAndLeavesMissingKeysAlone) {
  Fixture f;
  TranslateWindow(&f.Window, *LanguageFile::Parse(kGerman));
  EXPECT_EQ(f.Window.windowTitle(), "Probe");
  EXPECT_EQ(f.OkBtn->text(), "Jetzt OK");
  EXPECT_EQ(f.OkBtn->toolTip(), "Drück mich");
  EXPECT_EQ(f.WrapCB->text(), "&Wrap") << "no key: unchanged";
  EXPECT_EQ(f.NameLabel->text(), "&Name:") << "a buddy label is keyed by its control";
  EXPECT_EQ(f.NameEdit->toolTip(), "Ihr Name");
  EXPECT_EQ(f.Group->title(), "Optionen");
  EXPECT_EQ(f.Tabs->tabText(0), "Erste Seite");
  EXPECT_EQ(f.Menu->title(), "&Datei");
  EXPECT_EQ(f.Item->text(), "Ö&ffnen...");
  EXPECT_EQ(f.Item->toolTip(), "Eine Datei öffnen");
  EXPECT_EQ(f.DataTypeList->itemText(2), "Personendaten");
  EXPECT_EQ(f.DataTypeList->currentIndex(), 2) << "the choice is kept";
  EXPECT_EQ(f.Count->text(), "3 people") << "marked as set at run time";
  EXPECT_EQ(f.ChildCB->text(), "Child text") << "another window has its own section";
}

TEST(WindowLanguageTest, CollectsTheTextsUnderTheirKeysAndReportsUnnamedControls) {
  Fixture f;
  // An unnamed control with text must be reported in missing as its class and quoted text; the
  // unnamed button box and buddy label are not reported.
  auto* unnamed = new QGroupBox("Nameless", &f.Window);
  (void)unnamed;
  QStringList missing;
  const std::vector<WindowText> texts = CollectWindowTexts(&f.Window, &missing);
  auto find = [&](const QString& section, const QString& key) {
    for (const WindowText& t : texts) {
      if (t.Section == section && t.Key == key) {
        return t.Text;
      }
    }
    return QStringLiteral("(none)");
  };
  EXPECT_EQ(find("TestForm", "Form_Caption"), "Test");
  EXPECT_EQ(find("TestForm", "NameEditLabel"), "&Name");
  EXPECT_EQ(find("TestForm_hints", "OkBtn"), "Press me");
  EXPECT_EQ(find("TestForm", "Open1"), "&Open...");
  // When no tool tip is set, a QAction derives one from its text, so the collector leaves out a
  // hint that only repeats the caption.
  EXPECT_EQ(find("TestForm_hints", "Open1"), "(none)") << "a hint that repeats the caption";
  EXPECT_EQ(find("DataTypeList", "3"), "Person details");
  EXPECT_EQ(find("TestForm", "CountLabel"), "(none)");
  EXPECT_EQ(find("TestForm", "WrapCB"), "&Wrap") << "not the child window's box";
  EXPECT_EQ(missing, QStringList{"QGroupBox \"Nameless\""})
      << "standard buttons come from Qt's own translations";
}

TEST(WindowLanguageTest, KeptWindowsFollowEveryChangeOfLanguage) {
  Fixture f;
  // Registering the window makes it follow; each SetFile applies the whole new file, so the second
  // file's OkBtn key brings back the English text.
  KeepTranslated(&f.Window);
  WindowLanguage::Instance().SetFile(*LanguageFile::Parse(kGerman));
  EXPECT_EQ(f.OkBtn->text(), "Jetzt OK");
  WindowLanguage::Instance().SetFile(*LanguageFile::Parse("[TestForm]\nOkBtn=OK now\n"));
  EXPECT_EQ(f.OkBtn->text(), "OK now");
}

class ReadLanguageFileTest : public ::testing::Test {
protected:
  // ReadLanguageFile changes the shared WindowLanguage, so every test ends by loading language 1
  // from the program's data folder again, leaving later tests in English.
  void TearDown() override {
    WindowLanguage::Instance().ReadLanguageFile(1, QStringLiteral(SYLVORAN_DATA_DIR));
  }
  void Write(const QString& name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // A fresh empty folder for each test; only files written through Write are in it.
  QTemporaryDir dir;
};

TEST_F(ReadLanguageFileTest, GermanFileAndQtsOwnTextsInGerman) {
  Fixture f;
  KeepTranslated(&f.Window);
  QString error;
  ASSERT_TRUE(
      WindowLanguage::Instance().ReadLanguageFile(2, QStringLiteral(SYLVORAN_DATA_DIR), &error))
      << error.toStdString();
  EXPECT_EQ(WindowLanguage::Instance().FileLanguage(), 2);
  QApplication::processEvents(); // Qt's own widgets change language through posted events
  // The box's Cancel button has no entry in the language file, so its German text shows that Qt's
  // German translations were loaded with it.
  EXPECT_TRUE(f.Box->button(QDialogButtonBox::Cancel)->text().contains("Abbrechen"))
      << "Qt's translations (qt6-translations-l10n) are installed";
  // Switching back must undo Qt's translations too.
  WindowLanguage::Instance().ReadLanguageFile(1, QStringLiteral(SYLVORAN_DATA_DIR));
  QApplication::processEvents();
  EXPECT_EQ(f.Box->button(QDialogButtonBox::Cancel)->text(), "Cancel");
}

TEST_F(ReadLanguageFileTest, DamagedOrMissingFileGivesEnglishAndTheReason) {
  // The English file is the fallback: because it is in the folder, every failing case below must
  // end with language 1 applied to the kept window.
  Write("English_L.lng", "[TestForm]\nOkBtn=English OK\n");
  struct Case {
    const char* Name;
    QByteArray German; // empty: no German file
  };
  const Case cases[] = {
      {"damaged", "[TestForm]\nOkBtn=Jetzt OK\nthis line is broken\n"},
      {"not UTF-8", "[TestForm]\nOkBtn=\xFF\xFE\n"},
      {"missing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removed before each case so the previous case's file cannot be read again.
    QFile::remove(dir.filePath("German_L.lng"));
    if (!c.German.isEmpty()) {
      Write("German_L.lng", c.German);
    }
    Fixture f;
    KeepTranslated(&f.Window);
    QString error;
    // The error names the failing file first, followed by ": ".
    EXPECT_FALSE(WindowLanguage::Instance().ReadLanguageFile(2, dir.path(), &error));
    EXPECT_TRUE(error.startsWith("German_L.lng: ")) << error.toStdString();
    EXPECT_EQ(WindowLanguage::Instance().FileLanguage(), 1);
    EXPECT_EQ(f.OkBtn->text(), "English OK");
  }
}

TEST_F(ReadLanguageFileTest, WithoutAnyFileTheWindowsKeepTheirTexts) {
  Fixture f;
  // Translated directly first, so the German texts are in place before the failed read.
  TranslateWindow(&f.Window, *LanguageFile::Parse(kGerman));
  KeepTranslated(&f.Window);
  // The temporary folder is empty here, so not even the English file can be read and the kept
  // window is left as it is.
  EXPECT_FALSE(WindowLanguage::Instance().ReadLanguageFile(1, dir.path()));
  EXPECT_EQ(f.OkBtn->text(), "Jetzt OK");
}

class HelpRequestTest : public ::testing::Test {
protected:
  // Every help request is recorded in opened instead of opening help; topic 1 is what F1 opens in
  // a window without a topic of its own, as the second expected entry shows.
  HelpRequestTest() {
    SetHelpOpener([this](int topic) { opened.push_back(topic); });
    InstallHelpKey(1);
  }
  // The opener is cleared so that later tests do not write into this fixture's destroyed vector.
  ~HelpRequestTest() override { SetHelpOpener({}); }
  std::vector<int> opened;
};

TEST_F(HelpRequestTest, F1OpensTheTopicOfTheWindowInFront) {
  QDialog dialog;
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &dialog);
  auto* edit = new QLineEdit(&dialog);
  // Connecting the Help button gives the whole dialog topic 24, so F1 in its line edit opens 24 as
  // well, and HelpTopicOf reports 24 for the edit.
  ConnectHelpButton(box, 24);
  QDialog plain; // a window without a topic of its own
  auto* other = new QLineEdit(&plain);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(edit, &f1);
  QApplication::sendEvent(other, &f1);
  box->button(QDialogButtonBox::Help)->click();
  // The entries follow the calls in order: F1 in the dialog, F1 in the plain window, then the Help
  // button.
  EXPECT_EQ(opened, (std::vector<int>{24, 1, 24}));
  EXPECT_EQ(HelpTopicOf(edit), 24);
}

TEST_F(HelpRequestTest, MessageBoxHelpButtonOpensTheMessagesTopic) {
  TErrorHelpForm form;
  form.Prepare("Printer orientation does not match the page setup.", {}, {}, 3, 1 | 2 | 8, 8);
  // The button is looked up by its object name HelpBtn, so renaming it breaks this test.
  auto* help = form.findChild<QToolButton*>("HelpBtn");
  ASSERT_NE(help, nullptr);
  help->click();
  EXPECT_EQ(opened, std::vector<int>{8});
}

} // namespace
} // namespace sylvoran
