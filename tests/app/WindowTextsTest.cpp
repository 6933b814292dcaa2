// Every text of every window has its key in both language files, and the German text is a
// translation; the files agree with each other and with the windows.
//
// To start the block of a new window: add it to Windows() below and run
//   SYLVORAN_WRITE_WINDOW_TEXTS=/tmp/texts.lng ./app_tests --gtest_filter='WindowTexts*'
// which writes the texts every window shows now in the language file format.

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "dates/DateStyle.h"
#include "editor/ChartEditor.h"
#include "editor/CommandId.h"
#include "editor/TextFinder.h"
#include "editor/ui/CommandActions.h"
#include "editor/ui/CustomButtonForm.h"
#include "editor/ui/FindTextDialog.h"
#include "editor/ui/FontDialog.h"
#include "editor/ui/GetStylesForm.h"
#include "editor/ui/LineStyleForm.h"
#include "editor/ui/TextRotForm.h"
#include "editor/ui/ViewToolForms.h"
#include "family/ui/RecordPickerDialog.h"
#include "family/ui/RootSelectionDialog.h"
#include "gedcom/ui/GedImportForm.h"
#include "gedcom/ui/GedStatsForm.h"
#include "helpdocs/ui/HelpForm.h"
#include "linkedtext/ui/LinksForm.h"
#include "linkedtext/ui/TreeLinkForm.h"
#include "linkedtext/ui/UpdTxtForm.h"
#include "messages/Catalogue.h"
#include "messages/LanguageFile.h"
#include "messages/ui/ErrorHelpForm.h"
#include "messages/ui/LanguageForm.h"
#include "messages/ui/WindowLanguage.h"
#include "output/PageSetup.h"
#include "output/ui/PageSetupForm.h"
#include "output/ui/PrepareForm.h"
#include "output/ui/SavePdfForm.h"
#include "settings/ui/PrefsForm.h"
#include "treeimport/ui/PictureOpenDialog.h"

#include "../support/TestServices.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace sylvoran {
namespace {

// The language files and help pages are read from the folder named by the SYLVORAN_DATA_DIR build
// definition.
const QString kDataDir = QStringLiteral(SYLVORAN_DATA_DIR);

// Texts that are the same in English and German.
const QSet<QString> kSameInBothLanguages{QStringLiteral("Sylvoran Olbran Edition"),
                                         QStringLiteral("OK"),
                                         QStringLiteral("Zoom"),
                                         QStringLiteral("RIN"),
                                         QStringLiteral("Name"),
                                         QStringLiteral("Normal"),
                                         QStringLiteral("Person"),
                                         QStringLiteral("English"),
                                         QStringLiteral("Deutsch"),
                                         QStringLiteral("GEDCOM"),
                                         QStringLiteral("Information"),
                                         QStringLiteral("Start"),
                                         QStringLiteral("Ellipse"),
                                         QStringLiteral("Format"),
                                         QStringLiteral("Index"),
                                         QStringLiteral("Text"),
                                         QStringLiteral("mm"),
                                         QStringLiteral("ASCII85"),
                                         QStringLiteral("Version %1")};

// Ampersands and surrounding spaces are stripped before the check, so "&OK " becomes "OK", which
// is listed and passes. A text with no letter at all, such as "%1 / %2", passes too, while
// "&Close" becomes "Close" and fails.
bool MayBeSame(const QString& text) {
  QString plain = text;
  plain.remove(u'&');
  plain = plain.trimmed();
  const bool hasLetter =
      std::any_of(plain.begin(), plain.end(), [](QChar c) { return c.isLetter(); });
  return !hasLetter || kSameInBothLanguages.contains(plain);
}

// Every window of the program, made as the program makes it. `Keep` holds what the window
// needs while it lives and is released after it.
struct Made {
  // Members are destroyed in reverse order of declaration, so without the destructor Keep would be
  // released before the window that still refers to it.
  std::unique_ptr<QWidget> Window;
  std::vector<std::shared_ptr<void>> Keep;
  // The window goes first; then the loop erases Keep from the front, releasing objects in the
  // order they were listed, so {finder, main} frees the finder before the main window it works on.
  ~Made() {
    Window.reset();
    while (!Keep.empty()) {
      Keep.erase(Keep.begin());
    }
  }
};

// Name appears in failure messages and traces; Make builds one window into the given Made, filling
// Keep with anything the window refers to.
struct WindowFactory {
  const char* Name;
  std::function<void(MessageService&, Made&)> Make;
};

// Builds the window with its default constructor; the message service is ignored.
template <typename W> WindowFactory Plain(const char* name) {
  return {name, [](MessageService&, Made& m) { m.Window.reset(new W); }};
}

// Built once on first call as a function-local static and shared by every test that walks the
// windows.
const std::vector<WindowFactory>& Windows() {
  static const std::vector<WindowFactory> windows{
      {"MainForm",
       [](MessageService& s, Made& m) { m.Window.reset(new MainWindow(s, AppPaths{})); }},
      Plain<TErrorHelpForm>("ErrorHelpForm"),
      Plain<TAboutBox>("AboutBox"),
      Plain<TLanguageForm>("LanguageForm"),
      Plain<THelpForm>("HelpForm"),
      Plain<TLineStyleForm>("LineStyleForm"),
      Plain<TTextRotForm>("TextRotForm"),
      Plain<TGetStylesForm>("GetStylesForm"),
      Plain<TCustomButtonForm>("CustomButtonForm"),
      Plain<FontDialog>("FontDialog"),
      {"FindTextDialog",
       [](MessageService& s, Made& m) {
         // The find dialog needs a finder over a main window's editor; both are shared so they
         // stay alive in Keep while the dialog does.
         auto main = std::make_shared<MainWindow>(s, AppPaths{});
         auto finder = std::make_shared<TextFinder>(main->Editor());
         m.Keep = {finder, main};
         m.Window.reset(new FindTextDialog(*finder));
       }},
      {"RootSelectionDialog",
       [](MessageService& s, Made& m) { m.Window.reset(new RootSelectionDialog(s)); }},
      {"RecordPickerDialog person",
       [](MessageService& s, Made& m) {
         m.Window.reset(new RecordPickerDialog(RecordPickerDialog::Kind::Person, s));
       }},
      {"RecordPickerDialog family",
       [](MessageService& s, Made& m) {
         m.Window.reset(new RecordPickerDialog(RecordPickerDialog::Kind::Family, s));
       }},
      Plain<TGEDImportForm>("GEDImportForm"),
      Plain<TGEDStatsForm>("GEDStatsForm"),
      {"PageSetupForm", [](MessageService& s, Made& m) { m.Window.reset(new TPageSetupForm(s)); }},
      Plain<UpdTxtForm>("UpdTxtForm"),
      {"LinksForm",
       [](MessageService&, Made& m) {
         // LinksForm takes the document by reference, so the document is kept until after the form
         // is destroyed.
         auto document = std::make_shared<ChartDocument>();
         m.Keep = {document};
         m.Window.reset(new LinksForm(*document));
       }},
      Plain<TNavControl>("NavControl"),
      Plain<TPalette>("Palette"),
      {"PrepareForm",
       [](MessageService&, Made& m) {
         m.Window.reset(new TPrepareForm(nullptr, 2, PrepareSettings{}, true));
       }},
      {"SavePDFForm", [](MessageService& s, Made& m) { m.Window.reset(new TSavePDFForm(s)); }},
      {"PrefsForm",
       [](MessageService& s, Made& m) {
         // The form holds references to the preferences and file settings and stores profiles in
         // the temporary folder; all three are kept, and releasing the folder removes it from
         // disk.
         auto prefs = std::make_shared<Preferences>();
         auto file = std::make_shared<FileSettings>();
         auto folder = std::make_shared<QTemporaryDir>();
         m.Keep = {prefs, file, folder};
         m.Window.reset(
             new TPrefsForm(*prefs, *file, ImportProfiles(folder->path()), s, PrefsHost{}));
       }},
      {"TreeLinkForm", [](MessageService& s, Made& m) { m.Window.reset(new TreeLinkForm(s)); }},
      Plain<PictureOpenDialog>("OpenPicDialog"),
      {"SplashForm",
       [](MessageService&, Made& m) { m.Window.reset(new SplashWindow(QPixmap(40, 30), true)); }},
      {"MagnifierForm",
       [](MessageService& s, Made& m) {
         // The magnifier works on the main window's editor and chart area, so the main window is
         // kept until after the magnifier is gone.
         auto main = std::make_shared<MainWindow>(s, AppPaths{});
         m.Keep = {main};
         m.Window.reset(new TMagnifierForm(main->Editor(), main->ChartArea(), nullptr));
       }},
  };
  return windows;
}

// On a missing or unreadable file a non-fatal failure is recorded with the parser's error, and a
// file parsed from empty text is returned, so the fixture can still be built and each later lookup
// reports its own failure.
LanguageFile LoadFile(const QString& name) {
  QString error;
  auto file = LanguageFile::Load(kDataDir + u'/' + name, &error);
  if (!file) {
    ADD_FAILURE() << name.toStdString() << ": " << error.toStdString();
    return LanguageFile::Parse("").value();
  }
  return *file;
}

class WindowTextsTest : public ::testing::Test {
protected:
  // The window language and the catalogue are process-wide, and tests switch them to German; both
  // are set back to English after every test, so the next test starts from English.
  void TearDown() override {
    WindowLanguage::Instance().SetFile(english);
    Catalogue::Current().LoadLanguageTable(Lang::English);
  }
  testing::ScriptedMessageService messages;
  // The fixture is built anew for every test, so both files are read again each time.
  LanguageFile english = LoadFile(QStringLiteral("English_L.lng"));
  LanguageFile german = LoadFile(QStringLiteral("German_L.lng"));
};

TEST_F(WindowTextsTest, EveryWindowTextHasAnEnglishAndAGermanText) {
  // Windows are built with English texts here, so each collected text can be compared with the
  // English file's value for its key.
  WindowLanguage::Instance().SetFile(english);
  QString dump;
  for (const WindowFactory& factory : Windows()) {
    // Made lives for one iteration, so each window and what it keeps are destroyed before the next
    // window is made.
    Made made;
    factory.Make(messages, made);
    QWidget* window = made.Window.get();
    QStringList unnamed;
    // Controls without an object name cannot form a key; they are reported separately instead of
    // being collected.
    const std::vector<WindowText> texts = CollectWindowTexts(window, &unnamed);
    for (const QString& u : unnamed) {
      ADD_FAILURE() << factory.Name
                    << ": a control without a name cannot be translated: " << u.toStdString();
    }
    QString section;
    for (const WindowText& t : texts) {
      // A section header is written whenever the section changes, so if texts of one section were
      // not consecutive the dump would hold that header twice.
      if (t.Section != section) {
        section = t.Section;
        dump += QStringLiteral("\n[%1]\n").arg(section);
      }
      // Line breaks are written as a backslash and n, so each entry stays on a single line of the
      // language file format.
      dump += QStringLiteral("%1=%2\n").arg(t.Key, QString(t.Text).replace(u'\n', "\\n"));
      const std::string where =
          QStringLiteral("window %1, [%2] %3 (\"%4\")")
              .arg(QString::fromLatin1(factory.Name), t.Section, t.Key, t.Text)
              .toStdString();
      const auto en = english.Value(t.Section, t.Key);
      EXPECT_TRUE(en.has_value()) << "English_L.lng lacks " << where;
      // value_or(t.Text) makes a missing key produce one failure, the lack reported above, instead
      // of a second mismatch.
      EXPECT_EQ(en.value_or(t.Text), t.Text) << "English_L.lng differs from " << where;
      const auto de = german.Value(t.Section, t.Key);
      if (!de) {
        ADD_FAILURE() << "German_L.lng lacks " << where;
      } else if (*de == t.Text && !MayBeSame(t.Text)) {
        ADD_FAILURE() << "German_L.lng has the English text for " << where;
      }
    }
  }
  // The dump is written only when the variable names a path, after every window has been checked,
  // whatever failed.
  if (const QString path = qEnvironmentVariable("SYLVORAN_WRITE_WINDOW_TEXTS"); !path.isEmpty()) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(dump.toUtf8());
  }
}

TEST_F(WindowTextsTest, GermanFileTranslatesEveryEnglishEntry) {
  for (const QString& section : english.Sections()) {
    const QStringList keys = english.Keys(section);
    // A section whose keys are all single characters, such as "1", "2", "3", is treated as a list
    // and only its item count is compared. A section with a key such as "10" is compared key by
    // key, and a section with no keys counts as a list.
    const bool list =
        std::all_of(keys.begin(), keys.end(), [](const QString& k) { return k.size() == 1; });
    if (!list) {
      for (const QString& key : keys) {
        // The key comes from the English file's own key list, so its value is taken as present
        // without a check.
        const QString en = *english.Value(section, key);
        const auto de = german.Value(section, key);
        const std::string where =
            QStringLiteral("[%1] %2 (\"%3\")").arg(section, key, en).toStdString();
        if (!de) {
          ADD_FAILURE() << "German_L.lng lacks " << where;
        } else if (*de == en && !MayBeSame(en)) {
          ADD_FAILURE() << "German_L.lng has the English text for " << where;
        }
      }
    } else {
      // A list: the same number of items in both.
      EXPECT_EQ(german.ListItems(section).size(), english.ListItems(section).size())
          << "list [" << section.toStdString() << "]";
    }
  }
  // The reverse direction checks section names only; a key that is only in the German file is not
  // reported here.
  for (const QString& section : german.Sections()) {
    EXPECT_TRUE(english.HasSection(section))
        << "German_L.lng has [" << section.toStdString() << "], English_L.lng has not";
  }
}

// The texts of a window by section and key.
std::map<std::pair<QString, QString>, QString> ByKey(const std::vector<WindowText>& texts) {
  // A section and key collected twice keeps the text seen last.
  std::map<std::pair<QString, QString>, QString> map;
  for (const WindowText& t : texts) {
    map[{t.Section, t.Key}] = t.Text;
  }
  return map;
}

TEST_F(WindowTextsTest, SwitchingToGermanAndBackRestoresEveryText) {
  for (const WindowFactory& factory : Windows()) {
    SCOPED_TRACE(factory.Name);
    Made made;
    factory.Make(messages, made);
    QWidget* window = made.Window.get();
    const auto before = ByKey(CollectWindowTexts(window));
    TranslateWindow(window, german);
    const auto inGerman = ByKey(CollectWindowTexts(window));
    int changed = 0;
    for (const auto& [key, text] : inGerman) {
      EXPECT_TRUE(before.count(key))
          << "new text after translating: [" << key.first.toStdString() << "] "
          << key.second.toStdString() << "=" << text.toStdString();
      // Only keys present before and changed by the translation count; a window whose texts all
      // stay the same fails the check below.
      changed += before.count(key) && before.at(key) != text ? 1 : 0;
    }
    EXPECT_GT(changed, 0);
    TranslateWindow(window, english);
    const auto after = ByKey(CollectWindowTexts(window));
    for (const auto& [key, text] : before) {
      // "(none)" stands in for a key lost on the way back, so the comparison fails instead of at()
      // throwing.
      EXPECT_EQ(after.count(key) ? after.at(key) : QStringLiteral("(none)"), text)
          << "[" << key.first.toStdString() << "] " << key.second.toStdString();
    }
    // The size check catches keys present after the round trip that were not there before.
    EXPECT_EQ(after.size(), before.size());
  }
}

// Texts the windows make at run time (a caption with a number, the captions of a record kind)
// come from the language file too.
TEST_F(WindowTextsTest, TextsMadeAtRunTimeFollowTheLanguage) {
  // German is set first, so the forms built below start with German texts.
  WindowLanguage::Instance().SetFile(german);
  // A missing German key yields a marker naming the section and key, which no shown text equals,
  // so the comparison fails with that name in the message.
  auto De = [this](const char* section, const char* key) {
    return german.Value(QString::fromLatin1(section), QString::fromLatin1(key))
        .value_or(QStringLiteral("(missing %1 %2)").arg(section, key));
  };

  TreeLinkForm link(messages);
  // Choosing the family kind makes the form rewrite its code label, select hint and data type list
  // at run time.
  link.ChooseKind(LinkRecordKind::Family);
  const QLabel* code = nullptr;
  // The loop keeps the last label whose buddy is the code edit, or null when none is.
  for (const QLabel* label : link.findChildren<QLabel*>()) {
    code = label->buddy() == link.CodeEdit() ? label : code;
  }
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->text(), De("TreeLinkForm", "FamilyCodeLabel"));
  EXPECT_EQ(link.SelectButton()->toolTip(), De("TreeLinkForm", "FamilySelectHint"));
  ASSERT_EQ(link.DataTypeList()->count(), 2);
  EXPECT_EQ(link.DataTypeList()->item(1)->text(), De("TreeLinkForm", "FamilyDataType2"));

  Preferences prefs;
  FileSettings file;
  QTemporaryDir folder;
  TPrefsForm form(prefs, file, ImportProfiles(folder.path()), messages, PrefsHost{});
  form.SetPage(TPrefsForm::Appearance);
  const QString getHint = form.findChild<QPushButton*>("GetGridBtn")->toolTip();
  EXPECT_EQ(getHint, De("PrefsForm_hints", "GetGridBtn").arg(-1));
  EXPECT_TRUE(form.findChild<QLabel*>("SampleLabel")
                  ->text()
                  .startsWith(De("PrefsForm", "SampleText").section(u'%', 0, 0)));
  // List items are keyed from "1", so row 0 is looked up under key "1".
  EXPECT_EQ(form.findChild<QListWidget*>("PatternList")->item(0)->text(), De("PatternList", "1"));
  EXPECT_FALSE(form.findChild<QListWidget*>("PatternList")->item(0)->icon().isNull())
      << "the translated pattern list keeps its samples";

  PictureOpenDialog picture;
  EXPECT_EQ(picture.PictureLabel()->text(), De("OpenPicDialog", "PictureLabel"));
  QImage sample(20, 10, QImage::Format_RGB32);
  sample.fill(Qt::red);
  const QString samplePath = folder.filePath(QStringLiteral("sample.png"));
  ASSERT_TRUE(sample.save(samplePath));
  // After a preview the label keeps the German caption and adds a part in brackets.
  picture.PreviewFile(samplePath);
  EXPECT_TRUE(picture.PictureLabel()->text().startsWith(De("OpenPicDialog", "PictureLabel") +
                                                        QStringLiteral(" (")));

  // The labels of the GEDCOM header lines, as the import writes them; an address line has none.
  const std::vector<std::pair<const char*, const char*>> headerLabels{
      {"Source system", "HeaderSourceSystem"},
      {"Source sys version", "HeaderSourceVersion"},
      {"Source sys name", "HeaderSourceName"},
      {"Source sys producer", "HeaderSourceProducer"},
      {"Phone", "HeaderPhone"},
      {"Data", "HeaderData"},
      {"Data date", "HeaderDataDate"},
      {"Data copyright", "HeaderDataCopyright"},
      {"Destination system", "HeaderDestination"},
      {"File creation date", "HeaderCreationDate"},
      {"File name", "HeaderFileName"},
      {"GEDCOM version", "HeaderGedcomVersion"},
      {"GEDCOM form", "HeaderGedcomForm"},
      {"Character set", "HeaderCharacterSet"},
  };
  QStringList headerLines;
  QStringList germanLines;
  // Each English label is followed by the same line rest; the German line must differ only in the
  // label, so the rest passes through unchanged.
  for (const auto& [english, key] : headerLabels) {
    headerLines << QString::fromLatin1(english) + QStringLiteral(": Data: 1");
    germanLines << De("GEDImportForm", key) + QStringLiteral(": Data: 1");
  }
  // "Phone" appears here without a following colon, so the address line must not be treated as a
  // header label.
  headerLines << QStringLiteral("12 Phone Street");
  germanLines << QStringLiteral("12 Phone Street");
  TGEDImportForm gedcom;
  gedcom.SetHeaderLines(headerLines);
  EXPECT_EQ(gedcom.HeaderList->toPlainText().split(u'\n'), germanLines);
  // Switching the language rewrites the header list of the open form without another call to
  // SetHeaderLines.
  WindowLanguage::Instance().SetFile(english);
  EXPECT_EQ(gedcom.HeaderList->toPlainText().split(u'\n'), headerLines);
  WindowLanguage::Instance().SetFile(german);

  // The date formats in German letters ("TT MM JJJJ"), with the separator between the parts;
  // choosing one by its German name still chooses that format.
  form.SetPage(TPrefsForm::Dates);
  auto* formats = form.findChild<QListWidget*>(QStringLiteral("OPFormatList"));
  // The list has one row per date format, named by the keys DateFormat0 onwards.
  ASSERT_EQ(formats->count(), kDateFormatCount);
  for (int f = 0; f < kDateFormatCount; ++f) {
    EXPECT_EQ(formats->item(f)->text(),
              De("PrefsForm", QByteArray("DateFormat" + QByteArray::number(f)).constData()));
  }
  // Selecting row 4 must store format 4: the choice maps by row, not by the translated name.
  formats->setCurrentRow(4);
  EXPECT_EQ(prefs.Dates.Output.Format, 4);
  auto* separator = form.findChild<QLineEdit*>(QStringLiteral("OPSepEdit"));
  separator->setText(QStringLiteral("-"));
  // setText does not emit textEdited, which Qt sends only for user edits, so the signal is emitted
  // by hand to run the form's handler.
  emit separator->textEdited(separator->text());
  // With "-" as separator the spaces in each German format name become dashes, as in "TT MM JJJJ"
  // becoming "TT-MM-JJJJ", while the selected row stays at 4.
  EXPECT_EQ(formats->item(0)->text(), De("PrefsForm", "DateFormat0").replace(u' ', u'-'));
  EXPECT_EQ(formats->currentRow(), 4);

  // The message boxes of the preferences: catalogue messages and this window's own texts.
  ASSERT_TRUE(Catalogue::Current().LoadLanguageTable(Lang::German));
  const Catalogue& cat = Catalogue::Current();
  form.show();
  // QLineEdit::setText clears the modified flag and does not finish editing, so both are set by
  // hand to look like a user's edit.
  auto edited = [&form](const char* name, const char* text) {
    auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(name));
    edit->setText(QString::fromUtf8(text));
    edit->setModified(true);
    emit edit->editingFinished();
  };
  // The selection is cleared first so that only the named profile is selected; front() needs at
  // least one item with that exact name.
  auto select = [&form](const char* name) {
    form.SetupsList()->clearSelection();
    form.SetupsList()
        ->findItems(QString::fromLatin1(name), Qt::MatchExactly)
        .front()
        ->setSelected(true);
  };
  // The expected invalid-name message is the catalogue text filled with the name, plus the form's
  // own rule text appended to Info after a CR LF.
  MessageText badName = FillMessage(cat.Msg(Msg::InvalidProfileName), {QStringLiteral("a.b")});
  badName.Info += QStringLiteral("\r\n") + De("PrefsForm", "ProfileNameRuleMore");
  struct MessageCase {
    const char* What;
    std::function<void()> Do;
    MessageText German; // in Info, text from the first "%s" on is not compared
  };
  // The cases run in order on one form and build on each other: the calendar cases edit the same
  // fields, and the rename and delete cases select "Census", which the overwrite case saved.
  const std::vector<MessageCase> cases{
      {"blank separator", [&] { edited("OPSepEdit", ""); }, cat.Msg(Msg::SeparatorBlank)},
      {"calendar date missing",
       [&] { edited("LastJulianEdit", ""); },
       {De("PrefsForm", "DateError1"), De("PrefsForm", "CalendarFormatInfo"),
        cat.Msg(Msg::DateMustBeExact).Todo}},
      {"calendar date not exact", [&] { edited("LastJulianEdit", "Sep 1752"); },
       cat.Msg(Msg::DateMustBeExact)},
      {"calendar dates in the wrong order", [&] { edited("LastJulianEdit", "2 Sep 1800"); },
       cat.Msg(Msg::JulianAfterGregorian)},
      {"calendar gap too large", [&] { edited("LastJulianEdit", "2 Jan 1752"); },
       cat.Msg(Msg::CalendarGapTooLarge)},
      {"calendar dates not a day apart",
       [&] {
         edited("LastJulianEdit", "2 Sep 1752");
         edited("FirstGregEdit", "13 Sep 1752");
       },
       {De("PrefsForm", "CalendarOffsetMsg"), De("PrefsForm", "CalendarOffsetInfo"),
        cat.Msg(Msg::JulianAfterGregorian).Todo}},
      {"profile name required", [&] { form.SaveProfileAs(QStringLiteral("  ")); },
       cat.Msg(Msg::ProfileNameRequired)},
      {"invalid profile name", [&] { form.SaveProfileAs(QStringLiteral("a.b")); }, badName},
      {"overwrite a profile",
       [&] {
         // The first save creates the profile and the second finds it and asks, so exactly one
         // message is logged for this case.
         form.SaveProfileAs(QStringLiteral("Census"));
         form.SaveProfileAs(QStringLiteral("Census"));
       },
       FillMessage(cat.Msg(Msg::OverwriteFile), {QStringLiteral("Census")})},
      {"rename to the same name",
       [&] {
         select("Census");
         // "CENSUS" differs from the selected name only in letter case, which the form must treat
         // as the same name.
         form.RenameProfile(QStringLiteral("CENSUS"));
       },
       cat.Msg(Msg::ProfileNameSame)},
      {"delete a profile",
       [&] {
         select("Census");
         // The delete question is answered No by the queued answers, so only the question itself
         // is checked here.
         form.DeleteProfile();
       },
       FillMessage(cat.Msg(Msg::DeleteProfile), {QStringLiteral("Census")})},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.What);
    messages.Log.clear();
    // Two No answers are queued so that any question a case asks is declined without blocking.
    messages.Answers = {ModalResult::No, ModalResult::No};
    c.Do();
    // Each case must show exactly one message; a silent case or an extra box both fail here.
    ASSERT_EQ(messages.Log.size(), 1u);
    const auto& shown = messages.Log.front();
    EXPECT_FALSE(c.German.Message.isEmpty());
    EXPECT_EQ(shown.Message, c.German.Message);
    // Info is compared only up to the first "%s" of the expected text, since the shown text has
    // that part filled in.
    EXPECT_TRUE(shown.Info.startsWith(c.German.Info.section(QStringLiteral("%s"), 0, 0)))
        << shown.Info.toStdString();
    EXPECT_EQ(shown.Todo, c.German.Todo);
  }

  // The main window's own message boxes: a settings file that cannot be written, in German.
  {
    AppPaths paths;
    // A folder under /proc cannot be created, so writing the settings at close fails and the main
    // window must report it in German.
    paths.SettingsFolder = QStringLiteral("/proc/sylvoran-no-such/");
    paths.UserDataFolder = folder.filePath(QStringLiteral("data/"));
    paths.DocumentsFolder = folder.filePath(QStringLiteral("docs/"));
    paths.TempDbFolder = folder.filePath(QStringLiteral("data/Sylvoran_Temp/"));
    messages.Log.clear();
    {
      MainWindow window(messages, paths);
      window.show();
      window.close();
    }
    ASSERT_FALSE(messages.Log.empty());
    // Only the end of Message is compared, so any text placed before the German message passes.
    EXPECT_TRUE(messages.Log.back().Message.endsWith(De("MainForm", "SettingsNotSavedMsg")));
    EXPECT_EQ(
        messages.Log.back().Info,
        De("MainForm", "SettingsNotSavedInfo").arg(QString::fromLatin1(MainWindow::ProgramTitle)));
  }
  // The other message texts the program completes when it shows them.
  const std::vector<std::pair<const char*, const char*>> messageKeys{
      {"MainForm", "OrientationMsg"},       {"MainForm", "OrientationInfo"},
      {"MainForm", "OrientationTodo"},      {"MainForm", "SettingsNotSavedTodo"},
      {"MainForm", "NoScannerMsg"},         {"MainForm", "NoScannerReasonMsg"},
      {"MainForm", "PasteDamagedMsg"},      {"MainForm", "PasteDamagedInfo"},
      {"MainForm", "PasteDamagedTodo"},     {"MainForm", "PasteNoNumbersMsg"},
      {"MainForm", "PasteNoNumbersInfo"},   {"MainForm", "PasteNoNumbersTodo"},
      {"PrepareForm", "ClearCaption"},      {"PrepareForm", "ClearQuestion"},
      {"PrepareForm", "ClearDontWarn"},     {"PrefsForm", "NotReplacedTodo"},
      {"PrintPreviewForm", "Form_Caption"},
  };
  // Each of these keys must exist in the English file and have a different German text; unlike the
  // other checks, MayBeSame allows no exception here.
  for (const auto& [section, key] : messageKeys) {
    const auto en = english.Value(QString::fromLatin1(section), QString::fromLatin1(key));
    ASSERT_TRUE(en.has_value()) << section << " " << key;
    EXPECT_NE(De(section, key), *en) << section << " " << key;
  }
}

// What a German user saw in English or half translated: the submitter's labels, dates and
// lengths in the English way, "Rückgängig:" with nothing after it, a statistics window too
// narrow for its title.
TEST_F(WindowTextsTest, GermanStatisticsDatesAndUndoCaption) {
  ASSERT_TRUE(WindowLanguage::Instance().ReadLanguageFile(2, kDataDir));
  ASSERT_TRUE(Catalogue::Current().LoadLanguageTable(Lang::German));
  // The destructor reads language file 1 back when the test ends, including when an ASSERT returns
  // early, so later tests are not left with the German window texts.
  struct Restore {
    ~Restore() { WindowLanguage::Instance().ReadLanguageFile(1, kDataDir); }
  } restore;

  TGEDStatsForm stats;
  GedImportResult result;
  result.SubmitterLines = {QStringLiteral("Submitter: Anna Meier"), QStringLiteral("Hauptstraße 1"),
                           QStringLiteral("Phone: 0123 4567")};
  result.ErrorCount = 1;
  // Filling translates the labels of the submitter lines, such as "Submitter:" and "Phone:", and
  // leaves the address line as it is.
  stats.Fill(result);
  EXPECT_EQ(stats.Submitter->toPlainText(),
            QStringLiteral("Einsender: Anna Meier\nHauptstraße 1\nTelefon: 0123 4567"));
  EXPECT_TRUE(stats.Stats1->text().endsWith(QStringLiteral("1 Fehler gefunden")));
  EXPECT_EQ(stats.windowTitle(), QStringLiteral("GEDCOM-Import abgeschlossen"));
  // The minimum width must exceed the title's width in the form's font, or the title bar would cut
  // it.
  EXPECT_GT(stats.minimumWidth(), stats.fontMetrics().horizontalAdvance(stats.windowTitle()))
      << "the title bar would cut the title";

  // Dates and lengths the German way, whatever the system's locale.
  const QDate day(2026, 12, 14);
  // After German is loaded the default locale formats dates as German does, whatever locale the
  // system uses.
  EXPECT_EQ(QLocale().toString(day, QLocale::ShortFormat),
            QLocale(QLocale::German).toString(day, QLocale::ShortFormat));
  // 254 is shown as "1,00" with a German decimal comma, and both "1,00" and "1.00" read back as
  // 254.
  EXPECT_EQ(ToUnitsStr(254, true, false), QStringLiteral("1,00"));
  EXPECT_EQ(UnitsToLength(QStringLiteral("1,00"), true), std::optional<int64_t>(254));
  EXPECT_EQ(UnitsToLength(QStringLiteral("1.00"), true), std::optional<int64_t>(254));

  // Nothing to undo: the item says "Rückgängig", not "Rückgängig:".
  MainWindow window(messages, AppPaths{}); // starts in the language of its settings
  // The catalogue is loaded in German again, since the main window loads the language of its own
  // settings, which may have replaced it.
  ASSERT_TRUE(Catalogue::Current().LoadLanguageTable(Lang::German));
  // The commands are recomputed, so the undo caption reflects that nothing can be undone.
  window.UpdateCommands();
  const QString undo = window.Actions().Action(Cmd::Undo)->text();
  EXPECT_FALSE(undo.trimmed().endsWith(u':')) << undo.toStdString();
  EXPECT_EQ(undo, QStringLiteral("&Rückgängig"));
  EXPECT_FALSE(window.Actions().Action(Cmd::Redo)->text().contains(u':'));
}

// One spelling of "customise" in every text the program shows.
TEST_F(WindowTextsTest, OneSpellingOfCustomise) {
  // The English window texts, the English catalogue source and two English help pages are
  // searched.
  const QString files[] = {kDataDir + QStringLiteral("/English_L.lng"),
                           QStringLiteral(SYLVORAN_SOURCE_DIR) +
                               QStringLiteral("/src/messages/catalogue/English.txt"),
                           kDataDir + QStringLiteral("/help/en/index.html"),
                           kDataDir + QStringLiteral("/help/en/topic21.html")};
  for (const QString& path : files) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    // The search ignores case, so "Customize" and "CUSTOMIZ" are both caught.
    EXPECT_FALSE(text.contains(
        QRegularExpression(QStringLiteral("customiz"), QRegularExpression::CaseInsensitiveOption)))
        << path.toStdString();
  }
  TCustomButtonForm form;
  // The form is built with the English texts that TearDown of earlier tests restored, so its title
  // uses the British spelling.
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Customise button bar"));
}

} // namespace
} // namespace sylvoran
