/*
 * Switches the main window's language and checks that menus, titles, status text, date words,
 * import templates and the stamp text follow, and that the help window keeps its topic. The
 * fixture builds the window on a data folder and applies the start language. Its destructor puts
 * the process-wide catalogue and window-language tables back to English, so each test starts from
 * English whatever it switched to. A derived fixture points the window at a copied folder whose
 * German window file is damaged, to check the error message and the fall-back to English windows.
 */
#include "app/LanguageActions.h"
#include "app/MainWindow.h"
#include "helpdocs/ui/HelpForm.h"
#include "messages/ui/WindowLanguage.h"

#include "../support/TestServices.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

const QString kDataDir = QStringLiteral(SYLVORAN_DATA_DIR) + QStringLiteral("/");

// Only the data folder is set; every other path keeps its default.
AppPaths WithData(const QString& folder) {
  AppPaths paths;
  paths.DataFolder = folder;
  return paths;
}

class LanguageSwitchTest : public ::testing::Test {
protected:
  explicit LanguageSwitchTest(const QString& data = kDataDir) : window(messages, WithData(data)) {
    window.Language().ApplyStartLanguage();
  }
  // Both tables are singletons reached through Current() and Instance(), so without this reset a
  // switch would carry into the next test.
  ~LanguageSwitchTest() override {
    Catalogue::Current().LoadLanguageTable(Lang::English);
    WindowLanguage::Instance().ReadLanguageFile(Lang::English, kDataDir);
  }
  QString MenuTitle(const char* name) {
    return window.findChild<QMenu*>(QString::fromLatin1(name))->title();
  }
  testing::ScriptedMessageService messages;
  MainWindow window;
};

TEST_F(LanguageSwitchTest, GermanChangesTextsDatesAndDefaultTemplatesAndBackAgain) {
  // The streamed text is built only on failure, when the log is non-empty, so front() is reached
  // only when the log has an entry.
  ASSERT_TRUE(messages.Log.empty()) << messages.Log.front().Info.toStdString();
  Preferences& prefs = window.Prefs();
  EXPECT_TRUE(window.Language().SwitchLanguage(Lang::German));
  EXPECT_TRUE(messages.Log.empty()) << "default templates are replaced without asking";
  EXPECT_EQ(prefs.Language, Lang::German);
  EXPECT_EQ(Catalogue::Current().LanguageNumber(), Lang::German);
  EXPECT_EQ(MenuTitle("FileMenu"), "&Datei");
  window.UpdateCommands();
  EXPECT_EQ(window.findChild<QAction*>("Cut1")->text(), "&Ausschneiden")
      << "refreshing the commands keeps the language";
  EXPECT_EQ(window.findChild<QAction*>("Cut2")->text(), "&Ausschneiden");
  EXPECT_EQ(window.windowTitle(), "Sylvoran Olbran Edition - (unbenannt)");
  EXPECT_EQ(window.StatusPanel(1)->text(), "Zoom:100%");
  EXPECT_EQ(prefs.Import.Templates[ImportTemplate::PersonDetails].front(),
            "geb. <BirthD> <'LocationBirth>");
  EXPECT_EQ(prefs.Import.StampText,
            (QStringList{"Dieses Diagramm wurde erstellt", "mit Sylvoran Version 4"}));
  EXPECT_EQ(prefs.Dates.Words.Months[2], "März");
  EXPECT_EQ(prefs.Dates.Words.Qualifiers[0], "CIR");
  EXPECT_EQ(prefs.Dates.Calendar, (CalendarChange{4960870, 4960859}));
  EXPECT_EQ(prefs.Dates.Output, (DateStyle{.Format = 0, .Separator = U'.', .LeadingZeros = true}));
  EXPECT_EQ(window.Document().Settings.NumberText, "Seite");

  EXPECT_TRUE(window.Language().SwitchLanguage(Lang::English));
  EXPECT_EQ(MenuTitle("FileMenu"), "&File");
  EXPECT_EQ(window.findChild<QAction*>("Cut1")->text(), "Cu&t");
  EXPECT_EQ(window.windowTitle(), "Sylvoran Olbran Edition - (untitled)");
  EXPECT_EQ(prefs.Import.Templates, DefaultTemplates());
  EXPECT_EQ(prefs.Dates.Words.Months[2], "March");
  EXPECT_EQ(prefs.Dates.Output, (DateStyle{.Format = 1, .Separator = U' ', .LeadingZeros = false}));
  EXPECT_EQ(window.Document().Settings.NumberText, "Page");
}

TEST_F(LanguageSwitchTest, TheCurrentLanguageChangesNothing) {
  Preferences& prefs = window.Prefs();
  prefs.Import.Templates[ImportTemplate::Name] = {"<Surname>"};
  prefs.Dates.Output.Format = 5;
  // A full copy, so the comparisons below catch a change to any preference, not only the two set
  // above.
  const Preferences before = prefs;
  EXPECT_FALSE(window.Language().SwitchLanguage(Lang::English));
  EXPECT_EQ(prefs, before);
  EXPECT_FALSE(window.Language().SwitchLanguage(6)) << "no such language";
  EXPECT_EQ(prefs, before);
  EXPECT_TRUE(messages.Log.empty());
}

TEST_F(LanguageSwitchTest, ChangedTemplatesAndStampTextAreReplacedOnlyWhenTheUserAgrees) {
  Preferences& prefs = window.Prefs();
  const QStringList own{"<Surname>, <GivenName>"};
  prefs.Import.Templates[ImportTemplate::Name] = own;
  prefs.Import.StampText = {"Made by me"};

  // The user's own template and stamp text are not defaults, so the switch asks first; No keeps
  // them while the date words and catalogue still change.
  messages.Answers = {ModalResult::No};
  ASSERT_TRUE(window.Language().SwitchLanguage(Lang::Danish));
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Confirm);
  EXPECT_EQ(messages.Log[0].Buttons, ButtonYes | ButtonNo);
  EXPECT_EQ(prefs.Import.Templates[ImportTemplate::Name], own);
  EXPECT_EQ(prefs.Import.StampText, QStringList{"Made by me"});
  EXPECT_EQ(prefs.Dates.Words.Qualifiers[0], "OMK") << "the rest of the switch happens";
  EXPECT_EQ(MenuTitle("FileMenu"), "&File") << "Danish windows are English";

  messages.Answers = {ModalResult::Yes};
  ASSERT_TRUE(window.Language().SwitchLanguage(Lang::German));
  // The second switch asks again because the name template is still the user's own; Yes replaces
  // it and the marriage indicator with the German defaults.
  EXPECT_EQ(messages.Log.size(), 2u);
  EXPECT_EQ(prefs.Import.Templates[ImportTemplate::Name], QStringList{"<GivenName> <Surname>"});
  EXPECT_EQ(prefs.Import.Templates[ImportTemplate::MarriageIndicator], QStringList{"verh."});
}

TEST_F(LanguageSwitchTest, HelpWindowFollowsTheLanguageAndOpensAtTheTopic) {
  window.Language().ShowHelp(24);
  THelpForm* help = window.Language().HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->CurrentTopic(), 24);
  EXPECT_EQ(help->Browser->documentTitle(), "Export PDF file");
  window.Language().SwitchLanguage(Lang::German);
  // The open help page is reloaded in the new language at the same topic.
  EXPECT_EQ(help->CurrentTopic(), 24);
  EXPECT_EQ(help->Browser->documentTitle(), "PDF-Datei exportieren");
  EXPECT_EQ(help->windowTitle(), "Sylvoran-Hilfe");

  // F1 in the main window opens the page of the main window.
  window.activateWindow();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // The key goes to the chart area, and its help opens at topic 1 in the same help window.
  QApplication::sendEvent(window.Area(), &f1);
  EXPECT_EQ(help->CurrentTopic(), 1);
}

// A data folder whose German file is damaged.
class DamagedLanguageFileTest : public LanguageSwitchTest {
protected:
  static QString MakeFolder() {
    // A static directory lasts for the whole run and is shared by every instance of this fixture,
    // so the English file is removed first: QFile::copy does not overwrite an existing file.
    static QTemporaryDir dir;
    QFile::remove(dir.filePath("English_L.lng"));
    QFile::copy(kDataDir + "English_L.lng", dir.filePath("English_L.lng"));
    QFile german(dir.filePath("German_L.lng"));
    german.open(QIODevice::WriteOnly);
    german.write("[MainForm]\nFileMenu=&Datei\nthis line has no equals sign\n");
    return dir.path() + "/";
  }
  // MakeFolder is static, so it can run in the initializer before the base is built.
  DamagedLanguageFileTest() : LanguageSwitchTest(MakeFolder()) {}
};

TEST_F(DamagedLanguageFileTest, GivesTheMessageAndEnglishWindows) {
  ASSERT_TRUE(window.Language().SwitchLanguage(Lang::German));
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Error);
  // The message is already German while the windows stay English, so the catalogue switch went
  // ahead even though the window file failed.
  EXPECT_EQ(messages.Log[0].Message, "Die Sprachdatei German_L.lng konnte nicht gelesen werden.");
  EXPECT_TRUE(messages.Log[0].Info.contains("line 3")) << messages.Log[0].Info.toStdString();
  EXPECT_EQ(MenuTitle("FileMenu"), "&File");
  EXPECT_EQ(WindowLanguage::Instance().FileLanguage(), Lang::English);
}

} // namespace
} // namespace sylvoran
