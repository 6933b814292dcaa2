#include "app/LanguageActions.h"
#include "app/MainWindow.h"
#include "app/SettingsActions.h"
#include "app/ViewToolWindows.h"
#include "editor/ui/FontDialog.h"
#include "editor/ui/ViewToolForms.h"
#include "messages/ui/LanguageForm.h"
#include "settings/SettingsSchema.h"
#include "settings/ui/PrefsForm.h"
#include "treeimport/TreeChart.h"

#include "../support/TestServices.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

class PreferencesWindowTest : public ::testing::Test {
protected:
  PreferencesWindowTest() {
    paths_.SettingsFolder = dir_.filePath(QStringLiteral("config/Sylvoran/"));
    paths_.UserDataFolder = dir_.filePath(QStringLiteral("data/"));
    paths_.DocumentsFolder = dir_.filePath(QStringLiteral("docs/"));
    paths_.TempDbFolder = dir_.filePath(QStringLiteral("data/Sylvoran_Temp/"));
  }
  QString Ini() const { return paths_.SettingsFile(); }

  QTemporaryDir dir_;
  AppPaths paths_;
  testing::ScriptedMessageService messages_;
};

// Choices made in the preferences window, the window's place and the recent files survive a
// restart; unknown entries of the file survive it too.
TEST_F(PreferencesWindowTest, ChoicesSurviveARestart) {
  QDir().mkpath(paths_.SettingsFolder);
  {
    QFile f(Ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; mine\n[Page]\nLeftMargin=300\nInches=N\n[Elsewhere]\nKeep=1\n");
  }
  const QString chart = dir_.filePath(QStringLiteral("family.syd"));
  {
    MainWindow window(messages_, paths_);
    EXPECT_EQ(window.Document().Settings.LeftMargin, 300) << "default file settings read";
    EXPECT_FALSE(window.Prefs().Page.MeasureInches);
    TPrefsForm& form = window.Settings().Form();
    form.SetPage(TPrefsForm::Appearance);
    form.findChild<QSpinBox*>(QStringLiteral("GridXSpin"))->setValue(35);
    EXPECT_EQ(window.Document().Settings.GridX, 35) << "the chart takes the new spacing";
    EXPECT_TRUE(window.Document().Modified);
    window.Prefs().DefaultTextFont.Name = QStringLiteral("Liberation Serif");
    window.Prefs().Import.NamesFont.Size = 14;
    form.SetPage(TPrefsForm::ImportFields);
    auto* types = form.findChild<QListWidget*>(QStringLiteral("DataTypeList"));
    types->setCurrentRow(ImportTemplate::MarriageIndicator);
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("FormatMemo"));
    memo->setPlainText(QStringLiteral("oo <MarD>"));
    types->setCurrentRow(ImportTemplate::Name); // leaving the type stores its template
    EXPECT_EQ(window.Prefs().Import.Templates[ImportTemplate::MarriageIndicator],
              QStringList{"oo <MarD>"});
    ASSERT_TRUE(window.Settings().SaveFileSettings());

    window.Document().RecentFiles = {chart};
    window.setWindowState(Qt::WindowNoState);
    window.Prefs().Windows.Maximized = false;
    window.show();
    window.setGeometry(40, 50, 640, 480);
    QApplication::processEvents();
    window.Document().Modified = false;
    EXPECT_TRUE(window.close());
  }
  const QByteArray written = [this] {
    QFile f(Ini());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_TRUE(written.startsWith("; mine\n[Page]\nLeftMargin=300\n")) << written.constData();
  EXPECT_TRUE(written.contains("[Elsewhere]\nKeep=1\n"));

  MainWindow again(messages_, paths_);
  const Preferences& p = again.Prefs();
  EXPECT_EQ(p.GridX, 35);
  EXPECT_EQ(again.Document().Settings.GridX, 35);
  EXPECT_EQ(again.Document().Settings.LeftMargin, 300);
  EXPECT_EQ(p.DefaultTextFont.Name, QStringLiteral("Liberation Serif"));
  EXPECT_EQ(p.Import.NamesFont.Size, 14);
  EXPECT_EQ(p.Import.Templates[ImportTemplate::MarriageIndicator], QStringList{"oo <MarD>"});
  EXPECT_EQ(again.Document().RecentFiles, QStringList{chart});
  EXPECT_FALSE(p.Windows.Maximized);
  ASSERT_TRUE(p.Windows.MainGeometry);
  EXPECT_EQ(p.Windows.MainGeometry->size(), QSize(640, 480));
  EXPECT_EQ(again.size(), QSize(640, 480));
}

// What the user set is kept: a magnifier never opened in a run keeps its size, and a change
// made in the preferences window, the language window or by moving a tool window is written at
// once, not only at a clean exit (a killed program lost a change made an hour before).
TEST_F(PreferencesWindowTest, ChangesAreWrittenAtOnceAndUnusedToolsKeepTheirSettings) {
  QDir().mkpath(paths_.SettingsFolder);
  {
    QFile f(Ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Windows]\nMagSize=120\nMagLeft=17\nMagTop=18\n");
  }
  const auto written = [this] {
    QFile f(Ini());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  {
    MainWindow window(messages_, paths_);
    QTimer::singleShot(0, &window, [&window] {
      TPrefsForm& form = window.Settings().Form();
      form.SetPage(TPrefsForm::General);
      form.findChild<QSpinBox*>(QStringLiteral("UndoSpin"))->setValue(77);
      form.accept();
    });
    window.Settings().OpenPreferences(TPrefsForm::General);
    EXPECT_TRUE(written().contains("UndoSpin=77")) << written().constData();

    QTimer::singleShot(0, &window, [] {
      auto* form = qobject_cast<TLanguageForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      form->LangRB2->setChecked(true);
      form->accept();
    });
    window.findChild<QAction*>(QStringLiteral("Language1"))->trigger();
    EXPECT_TRUE(written().contains("Language=2")) << written().constData();

    window.show();
    window.findChild<QAction*>(QStringLiteral("Nav1"))->trigger();
    window.ViewTools().Nav()->move(151, 152);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ViewToolWindows::kSavePlacesDelayMs + 500) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(written().contains("NavLeft=151")) << written().constData();

    window.Language().SwitchLanguage(Lang::English); // the tests that follow read English
    window.Document().Modified = false;
    EXPECT_TRUE(window.close());
  }
  const QByteArray atExit = written();
  EXPECT_TRUE(atExit.contains("MagSize=120")) << atExit.constData();
  EXPECT_TRUE(atExit.contains("MagLeft=17")) << atExit.constData();
}

// The Options menu opens the window on each page; the GEDCOM page is not offered.
TEST_F(PreferencesWindowTest, OptionsMenuHasOneItemPerPage) {
  MainWindow window(messages_, paths_);
  auto* pages = window.findChild<QMenu*>(QStringLiteral("PrefsBtnPopup"));
  ASSERT_NE(pages, nullptr);
  const QList<QAction*> items = pages->actions();
  ASSERT_EQ(items.size(), TPrefsForm::kPageCount);
  EXPECT_FALSE(items[TPrefsForm::Gedcom]->isVisible());
  EXPECT_NE(window.findChild<QAction*>(QStringLiteral("Preferences1")), nullptr);
  TPrefsForm& form = window.Settings().Form();
  EXPECT_FALSE(form.Tabs()->isTabVisible(TPrefsForm::Gedcom));
  for (int page = 0; page < TPrefsForm::kPageCount; ++page) {
    if (page == TPrefsForm::Gedcom) {
      continue;
    }
    form.SetPage(page);
    EXPECT_EQ(form.CurrentPage(), page);
    EXPECT_EQ(form.HelpTopic(), TPrefsForm::kHelpTopics[page]);
  }
}

// A settings file that cannot be written gives the designed message, and the window closes.
TEST_F(PreferencesWindowTest, UnwritableSettingsFileIsReported) {
  paths_.SettingsFolder = QStringLiteral("/proc/sylvoran-no-such/");
  {
    MainWindow window(messages_, paths_);
    window.show();
    EXPECT_TRUE(window.close());
  }
  ASSERT_FALSE(messages_.Log.empty());
  EXPECT_EQ(messages_.Log.back().Kind, MessageKind::Error);
  EXPECT_TRUE(messages_.Log.back().Message.contains(
      QStringLiteral("Changes to your options/settings have not been saved.")));
}

// The profile commands of the window: the loaded-profile box follows the options.
TEST_F(PreferencesWindowTest, ProfilePageFollowsTheOptions) {
  MainWindow window(messages_, paths_);
  TPrefsForm& form = window.Settings().Form();
  form.SetPage(TPrefsForm::ImportProfilesPage);
  form.SaveProfileAs(QStringLiteral("  Reunion  "));
  EXPECT_EQ(form.LoadedProfileBox()->text(), QStringLiteral("Reunion"));
  EXPECT_TRUE(form.SetupsList()->findItems(QStringLiteral("Reunion"), Qt::MatchExactly).size() ==
              1);

  // A change of an import option empties the box.
  form.SetPage(TPrefsForm::ImportVisuals);
  form.findChild<QSpinBox*>(QStringLiteral("LinkSpin"))->setValue(40);
  EXPECT_TRUE(form.LoadedProfileBox()->text().isEmpty());
  EXPECT_TRUE(window.Prefs().ImportSetupName.isEmpty());

  // Refused names leave the folder as it was.
  const size_t before = messages_.Log.size();
  form.SaveProfileAs(QStringLiteral("a.b"));
  form.SaveProfileAs(QStringLiteral("   "));
  ASSERT_EQ(messages_.Log.size(), before + 2);
  EXPECT_TRUE(messages_.Log[before].Message.contains(QStringLiteral("is not a valid profile")));
  EXPECT_EQ(messages_.Log[before + 1].Message, QStringLiteral("Profile name required."));

  // Renaming onto an existing profile asks first; No keeps both.
  form.SaveProfileAs(QStringLiteral("Census"));
  form.SetPage(TPrefsForm::ImportProfilesPage);
  form.SetupsList()
      ->findItems(QStringLiteral("Reunion"), Qt::MatchExactly)
      .front()
      ->setSelected(true);
  messages_.Answers.push_back(ModalResult::No);
  form.RenameProfile(QStringLiteral("Census"));
  // Census, Reunion and "Default", which the first start wrote.
  EXPECT_EQ(form.SetupsList()->count(), 3);
  EXPECT_EQ(form.SetupsList()->findItems(QStringLiteral("Default"), Qt::MatchExactly).size(), 1);
  // Loading sets the box; deleting the loaded profile empties it.
  form.LoadProfile();
  EXPECT_EQ(form.LoadedProfileBox()->text(), QStringLiteral("Reunion"));
  EXPECT_EQ(window.Prefs().Import.LinkLength, ImportOptions{}.LinkLength);
  messages_.Answers.push_back(ModalResult::Yes);
  form.DeleteProfile();
  EXPECT_TRUE(form.LoadedProfileBox()->text().isEmpty());
  EXPECT_TRUE(form.SetupsList()->findItems(QStringLiteral("Reunion"), Qt::MatchExactly).isEmpty());
}

// The root-selection dialog starts with the stored choices and hands them back: no field may be
// lost on the way in either direction.
TEST(RootSelectionChoices, ConvertBothWaysWithoutLoss) {
  RootSelectionSettings s;
  s.Vertical = false;
  s.Centred = false;
  s.ExtraWidth = 12;
  s.Generations = 4;
  s.AllGenerations = false;
  s.PersonDetails = false;
  s.MarriageDetails = false;
  s.IncludePictures = true;
  s.PictureMax = 321;
  s.PicturesNeedPrintFlag = true;
  s.FullResolution = true;
  s.ConnectMarriages = false;
  s.GroupElements = false;
  s.AddStatistics = false;
  s.FlagDuplicates = false;
  s.Boxed = true;
  s.JoinLines = false;
  s.KeepBirthsPrivate = true;
  s.ProbableLinks = false;
  s.PrivacyLevel = 2;
  s.Events = false;
  s.PrivateRecords = true;
  ASSERT_FALSE(s == RootSelectionSettings{});
  EXPECT_TRUE(ToRootSelectionSettings(ToRootSelectionOptions(s)) == s);
  EXPECT_TRUE(ToRootSelectionOptions(RootSelectionSettings{}) == RootSelectionOptions{});
}

// The font buttons of the preferences open the program's own font dialog: a change of size
// alone keeps the face and the style.
TEST_F(PreferencesWindowTest, FontButtonsKeepFaceAndStyleWhenOnlyTheSizeChanges) {
  MainWindow window(messages_, paths_);
  FontSetting& names = window.Prefs().Import.NamesFont;
  names.Name = QStringLiteral("Arial");
  names.Size = 10;
  names.Style = FontSetting::Bold;
  names.Colour = RgbColour(0, 0, 128);
  TPrefsForm& form = window.Settings().Form();
  form.SetPage(TPrefsForm::ImportVisuals);
  auto* button = form.findChild<QPushButton*>(QStringLiteral("NamesFontBtn"));
  ASSERT_NE(button, nullptr);
  bool ownDialog = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (QWidget* other = QApplication::activeModalWidget()) {
        other->close();
      }
      return;
    }
    ownDialog = true;
    dialog->SizeBox->setEditText(QStringLiteral("14"));
    dialog->accept();
  });
  button->click();
  EXPECT_TRUE(ownDialog) << "the button did not open the program's font dialog";
  EXPECT_EQ(names.Name, QStringLiteral("Arial"));
  EXPECT_EQ(names.Size, 14);
  EXPECT_EQ(names.Style, FontSetting::Bold);
  EXPECT_EQ(names.Colour, RgbColour(0, 0, 128));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("NamesFontLabel"))->text(),
            QStringLiteral("Arial 14"));
}

} // namespace
} // namespace sylvoran
