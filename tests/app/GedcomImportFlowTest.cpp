/*
 * Drives GedcomImportFlow with its windows replaced by recording scripts, checking when each
 * window appears and what the outcome carries. MakeFlow binds a fresh flow's option, statistics,
 * chime and next-part hooks to fixture fields, so a test sets the answers first, calls Open, and
 * then reads the counters. Open returns an outcome whose Source is the family data, with Error for
 * a failure and Quiet for a cancel. The flow remembers its last complete import, and a second Open
 * of that file asks a Confirm question through the message service. Further tests cover the
 * two-way conversion between settings and options and which extensions count as genealogy files.
 */
#include "app/GedcomImportFlow.h"
#include "app/TreeExport.h"

#include <QFile>
#include <QTemporaryDir>

#include "../support/TestServices.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Two individuals and one family record joining them, so a full import gives two rows in tblIR and
// one in tblMR, and statistics that count two INDI records.
constexpr const char* kSmallFile = "0 HEAD\n1 SOUR TESTER\n1 CHAR ASCII\n"
                                   "0 @I1@ INDI\n1 NAME John /smith/\n1 SEX M\n1 FAMS @F1@\n"
                                   "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
                                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                                   "0 TRLR\n";

// The window's import with its windows replaced by scripts that record what they were shown.
class GedcomImportFlowTest : public ::testing::Test {
protected:
  GedcomImportFlowTest() {
    // Every folder the flow writes lies inside the temporary directory; only the data folder is
    // the shared one.
    paths.DataFolder = QStringLiteral(SYLVORAN_DATA_DIR "/");
    paths.DocumentsFolder = dir.filePath("docs/");
    paths.UserDataFolder = dir.filePath("user/");
    paths.TempDbFolder = dir.filePath("temp/");
    file = dir.filePath("small.ged");
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSmallFile);
  }

  GedcomImportFlow MakeFlow() {
    GedcomImportWindows w;
    // Records what the options window was given; unless `acceptOptions` is false it ticks surname
    // capitals and accepts, which the flow is expected to copy back into `settings`.
    w.AskOptions = [this](const QString& path, GedImportOptions& options, const QStringList& header,
                          bool) {
      ++optionsShown;
      captionPath = path;
      headerShown = header;
      shownOptions = options;
      if (!acceptOptions)
        return false;
      options.Caps = true; // the user ticks "Capitalise surnames"
      return true;
    };
    w.ShowStatistics = [this](const GedImportResult& r) {
      ++statisticsShown;
      statistics = r.Stats2();
    };
    w.Chime = [this] { ++chimes; };
    // Records the path asked for; an empty `nextPartAnswer` stands for Cancel.
    w.AskNextPart = [this](const QString& wanted) {
      partsAsked << wanted;
      return nextPartAnswer;
    };
    return GedcomImportFlow(paths, messages, progress, std::move(w));
  }

  QTemporaryDir dir;
  AppPaths paths;
  QString file;
  testing::ScriptedMessageService messages;
  testing::ScriptedProgress progress;
  GedcomImportSettings settings;
  DateSettings dates;

  bool acceptOptions = true;
  int optionsShown = 0;
  int statisticsShown = 0;
  int chimes = 0;
  QString captionPath;
  QStringList headerShown;
  GedImportOptions shownOptions;
  QStringList statistics;
  QStringList partsAsked;
  QString nextPartAnswer;
};

TEST_F(GedcomImportFlowTest, InteractiveImportAsksOptionsAndShowsStatistics) {
  settings.AddNotes = false;
  GedcomImportFlow flow = MakeFlow();
  GedcomImportFlow::Outcome out = flow.Open(file, dates, settings, true);
  ASSERT_TRUE(out.Source) << out.Error.toStdString();
  EXPECT_EQ(optionsShown, 1);
  EXPECT_EQ(captionPath, file);
  EXPECT_TRUE(headerShown.join('\n').contains("TESTER"));
  // AddNotes was cleared before Open, so a false value here shows the window was filled from
  // `settings`.
  EXPECT_FALSE(shownOptions.AddNotes) << "the window starts from the kept settings";
  EXPECT_TRUE(settings.CapitaliseSurnames) << "the window's choice is kept";
  EXPECT_EQ(out.Source->RowCount(QStringLiteral("tblIR")), 2);
  EXPECT_EQ(statisticsShown, 1);
  EXPECT_TRUE(statistics.join('\n').contains("2 INDI")) << statistics.join('|').toStdString();
  EXPECT_EQ(chimes, 1);
  EXPECT_EQ(flow.LastImported(), file);
  EXPECT_TRUE(messages.Log.empty());
}

TEST_F(GedcomImportFlowTest, StatisticsFollowTheirOption) {
  settings.DisplayStatistics = false;
  GedcomImportFlow flow = MakeFlow();
  ASSERT_TRUE(flow.Open(file, dates, settings, true).Source);
  EXPECT_EQ(statisticsShown, 0);
  EXPECT_EQ(chimes, 1);
}

TEST_F(GedcomImportFlowTest, WithoutInteractionNoWindowIsShown) {
  GedcomImportFlow flow = MakeFlow();
  GedcomImportFlow::Outcome out = flow.Open(file, dates, settings, false);
  ASSERT_TRUE(out.Source);
  // The sum is zero only when no window and no chime was shown; the settings keep their defaults
  // because the options window never ran.
  EXPECT_EQ(optionsShown + statisticsShown + chimes, 0);
  EXPECT_FALSE(settings.CapitaliseSurnames);
}

TEST_F(GedcomImportFlowTest, CancellingTheOptionsWindowGivesNothingAndNoMessage) {
  acceptOptions = false;
  GedcomImportFlow flow = MakeFlow();
  GedcomImportFlow::Outcome out = flow.Open(file, dates, settings, true);
  EXPECT_FALSE(out.Source);
  // Quiet marks a cancel the caller should not report, unlike the missing file below, which
  // carries an Error.
  EXPECT_TRUE(out.Quiet);
  EXPECT_EQ(optionsShown, 1);
  EXPECT_EQ(statisticsShown, 0);
  EXPECT_TRUE(flow.LastImported().isEmpty()) << "the database no longer holds a complete import";
}

TEST_F(GedcomImportFlowTest, AFileThatCannotBeReadIsAnError) {
  GedcomImportFlow flow = MakeFlow();
  GedcomImportFlow::Outcome out = flow.Open(dir.filePath("missing.ged"), dates, settings, true);
  EXPECT_FALSE(out.Source);
  EXPECT_FALSE(out.Quiet);
  EXPECT_FALSE(out.Error.isEmpty());
  EXPECT_EQ(optionsShown + statisticsShown, 0);
}

// The same file a second time: the user is asked whether to use the records already imported.
TEST_F(GedcomImportFlowTest, TheFileImportedLastCanBeUsedAgain) {
  struct Case {
    ModalResult Answer;
    bool Source;      // a family source comes back
    int OptionsShown; // the options window was shown again (a new import)
  };
  // Yes reuses the stored records without the options window; No imports anew and shows it once;
  // Cancel gives no source and stays quiet.
  for (const Case& c : {Case{ModalResult::Yes, true, 0}, Case{ModalResult::No, true, 1},
                        Case{ModalResult::Cancel, false, 0}}) {
    SCOPED_TRACE(int(c.Answer));
    GedcomImportFlow flow = MakeFlow();
    ASSERT_TRUE(flow.Open(file, dates, settings, true).Source);
    // Resets what the first Open recorded, so the counts below belong to the second Open only.
    optionsShown = 0;
    messages.Log.clear();
    messages.Answers = {c.Answer};
    GedcomImportFlow::Outcome again = flow.Open(file, dates, settings, true);
    ASSERT_EQ(messages.Log.size(), 1u);
    EXPECT_EQ(messages.Log.front().Kind, MessageKind::Confirm);
    EXPECT_TRUE(messages.Log.front().Message.contains("small.ged"));
    EXPECT_EQ(bool(again.Source), c.Source);
    EXPECT_EQ(optionsShown, c.OptionsShown);
    if (c.Source)
      EXPECT_EQ(again.Source->RowCount(QStringLiteral("tblIR")), 2);
    else
      EXPECT_TRUE(again.Quiet);
  }
}

TEST(GedcomImportSettingsTest, OptionsAndSettingsConvertBothWays) {
  GedcomImportSettings s; // every choice away from its default
  s.DisplayStatistics = false;
  s.AddNotes = false;
  s.AddErrorFile = false;
  s.InvalidDatesAsText = false;
  s.SpaceConcs = false;
  s.CapitaliseSurnames = true;
  s.DuplicateTagsFirst = false;
  s.IbmCodePage = 3;
  // Checked first so the round trip below cannot pass with options that ignore every changed
  // field.
  ASSERT_NE(ToGedImportOptions(s), GedImportOptions{});
  EXPECT_EQ(ToGedcomImportSettings(ToGedImportOptions(s)), s);
  EXPECT_EQ(ToGedImportOptions(GedcomImportSettings{}), GedImportOptions{}) << "the defaults agree";
}

// A file split in two whose second part lies elsewhere: the window asks for it, with or without
// the options window, and the chart gets the whole file; Cancel ends the import with the first
// part.
TEST_F(GedcomImportFlowTest, TheNextPartIsAskedFor) {
  const QByteArray all(kSmallFile);
  // Splits at the family record: the first part holds the header and both individuals, the second
  // the family and the trailer.
  const qsizetype cut = all.indexOf("0 @F1@");
  QFile first(file);
  ASSERT_TRUE(first.open(QIODevice::WriteOnly | QIODevice::Truncate));
  first.write(all.first(cut));
  first.close();
  QTemporaryDir disk2;
  // The second part sits in another folder, so the flow cannot find it beside the first and must
  // ask.
  QFile part(disk2.filePath("small.G00"));
  ASSERT_TRUE(part.open(QIODevice::WriteOnly));
  part.write(all.sliced(cut));
  part.close();

  for (const bool interactive : {true, false}) {
    SCOPED_TRACE(interactive ? "with the options window" : "without it");
    partsAsked.clear();
    nextPartAnswer = part.fileName();
    GedcomImportFlow::Outcome out = MakeFlow().Open(file, dates, settings, interactive);
    ASSERT_TRUE(out.Source) << out.Error.toStdString();
    // The flow asks for the part by the name it expects beside the first file, with the G00
    // extension, whatever the answer points to.
    EXPECT_EQ(partsAsked, QStringList{dir.filePath("small.G00")});
    EXPECT_EQ(out.Source->RowCount(QStringLiteral("tblMR")), 1) << "the family of the second part";
  }

  partsAsked.clear();
  nextPartAnswer.clear(); // Cancel
  GedcomImportFlow::Outcome cancelled = MakeFlow().Open(file, dates, settings, true);
  ASSERT_TRUE(cancelled.Source) << cancelled.Error.toStdString();
  EXPECT_EQ(partsAsked.size(), 1);
  // Cancel keeps what the first part gave: both individuals but no family.
  EXPECT_EQ(cancelled.Source->RowCount(QStringLiteral("tblIR")), 2);
  EXPECT_EQ(cancelled.Source->RowCount(QStringLiteral("tblMR")), 0);
}

// Files that are imported when dropped on the window or given with -d: GEDCOM files, GEDZIP
// archives and family files, whatever the case of their extension.
TEST(GenealogyFiles, ByTheirExtension) {
  // The extension decides, in any case; "gdz" alone has no extension and ".gedx" is not ".ged".
  for (const char* name : {"a.ged", "A.GED", "b.gdz", "B.GDZ", "c.fdb"})
    EXPECT_TRUE(IsGenealogyFile(QString::fromLatin1(name))) << name;
  for (const char* name : {"a.syd", "a.zip", "a.gedx", "gdz"})
    EXPECT_FALSE(IsGenealogyFile(QString::fromLatin1(name))) << name;
}

} // namespace
} // namespace sylvoran
