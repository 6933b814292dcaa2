// The file commands of the open chart: save, open, the save question and the recent files.

#include "../support/TestServices.h"
#include "ChartBytes.h"
#include "document/ChartDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace sylvoran {
namespace {

using testing::ScriptedMessageService;
using testing::ScriptedProgress;

// Each test gets a fresh temporary folder, which QTemporaryDir removes when the fixture is
// destroyed. The scripted message service records every message shown, and the scripted progress
// records its caption and state.
class DocumentFileTest : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Returns an empty array both when the file cannot be opened and when the file is empty.
  static QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // An ASSERT inside a void helper ends only the helper, not the calling test, so a failed open
  // here shows up as a later mismatch.
  static void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // A document holding a box joined by a line to a text linked to a database.
  static void Fill(ChartDocument& doc) {
    doc.AddElement(testing::MakeBox(-1, 0, 0, 40, 20));
    auto text = testing::MakeText(-1, QStringLiteral("Ann"), 100, 0);
    text->Link.DatabaseIndex = 0;
    TChartElement* t = doc.AddElement(std::move(text));
    auto line = testing::MakeLine(-1, 40, 10, 100, 10);
    doc.Elements()[0]->AddJoin(line.get(), true);
    t->AddJoin(line.get(), false);
    doc.AddElement(std::move(line));
    doc.DatabaseList().push_back({QStringLiteral("fam.fdb"), 1, false});
    doc.Settings.FooterText = QStringLiteral("Draft");
    doc.Settings.GridX = 12;
  }

  QTemporaryDir dir_;
  ScriptedMessageService messages_;
  ScriptedProgress progress_;
};

// SaveAs must clear Modified, take the new file name, put the absolute path first in the recent
// files and stop its progress display.
TEST_F(DocumentFileTest, SaveAsThenOpenGivesTheSameChart) {
  ChartDocument doc;
  Fill(doc);
  doc.Modified = true;
  const QString file = Path(QStringLiteral("tree.syd"));
  ASSERT_TRUE(doc.SaveAs(file, messages_, progress_, true));
  EXPECT_FALSE(doc.Modified);
  EXPECT_EQ(doc.ChartFileName, file);
  EXPECT_EQ(doc.RecentFiles.value(0), QFileInfo(file).absoluteFilePath());
  EXPECT_EQ(progress_.Caption, QStringLiteral("Saving chart"));
  EXPECT_FALSE(progress_.Running());

  ChartDocument other;
  // The stale box with id 77 and the counter of 78 show that Open replaces the chart and restarts
  // numbering, rather than adding to what was there.
  other.Elements().push_back(testing::MakeBox(77, 0, 0, 1, 1));
  other.NextElementId() = 78;
  EXPECT_EQ(other.Open(file, messages_, progress_), ocOpened);
  EXPECT_TRUE(messages_.Log.empty());
  ASSERT_EQ(other.Elements().size(), 3u);
  // Ids from 1 after an open; the counter follows them.
  EXPECT_EQ(other.Elements()[0]->Id, 1);
  EXPECT_EQ(other.Elements()[2]->Id, 3);
  EXPECT_EQ(other.NextElementId(), 4);
  EXPECT_EQ(other.Settings.FooterText, QStringLiteral("Draft"));
  EXPECT_EQ(other.Settings.GridX, 12);
  ASSERT_EQ(other.DatabaseList().size(), 1u);
  // Fill added the link with Update false, yet after the open its Update flag is true.
  EXPECT_TRUE(other.DatabaseList()[0].Update);
  EXPECT_EQ(CheckStateInvariants(other.State()), QString());
  const auto& line = static_cast<const TChartLine&>(*other.Elements()[2]);
  EXPECT_EQ(line.StartElement, other.Elements()[0].get());
  EXPECT_EQ(line.EndElement, other.Elements()[1].get());
  EXPECT_EQ(other.ChartFileName, file);
  // An open leaves exactly one undo state, so there is nothing to undo.
  EXPECT_EQ(other.UndoStates().size(), 1u);
}

// The empty file is opened into a filled document, so the open must empty the elements and the
// link table and set the counter back to 1.
TEST_F(DocumentFileTest, EmptyChartRoundTrip) {
  ChartDocument doc;
  const QString file = Path(QStringLiteral("empty.syd"));
  ASSERT_TRUE(doc.SaveChart(file, messages_, progress_));
  ChartDocument other;
  Fill(other);
  EXPECT_EQ(other.OpenChart(file, messages_, progress_), ocOpened);
  EXPECT_TRUE(other.Elements().empty());
  EXPECT_TRUE(other.DatabaseList().empty());
  EXPECT_EQ(other.NextElementId(), 1);
}

// A save that fails on the way leaves the old file whole and the chart modified.
TEST_F(DocumentFileTest, FailedSaveKeepsTheOldFile) {
  const QString file = Path(QStringLiteral("tree.syd"));
  // This content is not a chart. It is only compared byte for byte after the failed save.
  const QByteArray old("the old chart file");
  WriteAll(file, old);

  ChartDocument doc;
  // Two hundred boxes make the saved chart larger than the 1000-byte limit set below.
  for (int i = 0; i < 200; ++i) {
    doc.AddElement(testing::MakeBox(-1, i * 50, 0, 40, 20));
  }
  doc.ChartFileName = file;
  doc.Modified = true;
  // Writing stops after 1000 bytes: the file system is "full".
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool ok = doc.Save(messages_, progress_, true);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(ok);
  EXPECT_TRUE(doc.Modified);
  EXPECT_EQ(ReadAll(file), old);
  // Only the old file remains in the folder, so no partly written file is left beside it.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("tree.syd")});
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_EQ(messages_.Log[0].Kind, MessageKind::Warning);
  // The message is a fixed first line followed by a reason, so it must be longer than that first
  // line alone.
  EXPECT_TRUE(messages_.Log[0].Message.startsWith(QStringLiteral("Could not save file.\r\n")));
  EXPECT_GT(messages_.Log[0].Message.size(), QStringLiteral("Could not save file.\r\n").size());
  EXPECT_EQ(messages_.Log[0].Info,
            QStringLiteral("The current chart could not be saved as %1 for the reason given above.")
                .arg(file));
}

// A failed SaveAs does not take the new name, does not add it to the recent files, and shows one
// message.
TEST_F(DocumentFileTest, SaveIntoAMissingFolderFails) {
  ChartDocument doc;
  const QString file = Path(QStringLiteral("no/such/folder/tree.syd"));
  EXPECT_FALSE(doc.SaveAs(file, messages_, progress_, true));
  EXPECT_TRUE(doc.ChartFileName.isEmpty());
  EXPECT_TRUE(doc.RecentFiles.isEmpty());
  EXPECT_EQ(messages_.Log.size(), 1u);
}

// The writer keeps to the depth of groups the reader takes: a chart that could not be opened
// again is not saved.
TEST_F(DocumentFileTest, GroupsAreSavedAsDeepAsTheyCanBeOpened) {
  // The innermost box has id 1, and each wrapping group has the next id. With MaxNesting + 1
  // levels the save must fail and create no file. With MaxNesting levels the reopened chart must
  // have exactly that depth.
  for (const int levels : {TChartGroup::MaxNesting, TChartGroup::MaxNesting + 1}) {
    SCOPED_TRACE(levels);
    ChartDocument doc;
    std::unique_ptr<TChartElement> nested = testing::MakeBox(1, 0, 0, 10, 10);
    for (int level = 1; level <= levels; ++level) {
      auto group = std::make_unique<TChartGroup>(level + 1);
      group->AddChild(std::move(nested));
      group->CalcGroupBounds();
      nested = std::move(group);
    }
    doc.AddElement(std::move(nested));
    const QString file = Path(QStringLiteral("deep%1.syd").arg(levels));
    const bool saved = doc.SaveAs(file, messages_, progress_, true);
    if (levels > TChartGroup::MaxNesting) {
      EXPECT_FALSE(saved);
      EXPECT_FALSE(QFile::exists(file));
      continue;
    }
    ASSERT_TRUE(saved);
    ChartDocument reopened;
    ASSERT_EQ(reopened.OpenChart(file, messages_, progress_), ocOpened);
    ASSERT_EQ(reopened.Elements().size(), 1u);
    EXPECT_EQ(TChartGroup::NestingOf(*reopened.Elements()[0]), levels);
  }
}

// A failed open shows its message and leaves the chart, its settings, links and name alone.
TEST_F(DocumentFileTest, FailedOpenLeavesTheChartUntouched) {
  ChartDocument doc;
  Fill(doc);
  doc.ChartFileName = QStringLiteral("mine.syd");
  doc.Modified = true;
  // The settings copy and the pointer to the first element show that a failed open neither changes
  // the settings nor swaps in new element objects.
  const FileSettings settings = doc.Settings;
  const TChartElement* first = doc.Elements()[0].get();

  ChartDocument source;
  Fill(source);
  QByteArray good;
  ASSERT_TRUE(source.ChartBytes(good));

  struct Case {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
  };
  // Each expected message has its %1 replaced by the file's path before comparing. The
  // first-version bytes are given with an explicit length of 19, because they begin with zero
  // bytes that would end a plain C string.
  const Case cases[] = {
      {"cut short", good.left(good.size() - 3),
       "The chart file %1 is damaged and cannot be opened."},
      {"not a chart", QByteArray("GIF89a........"), "Not a valid Sylvoran file."},
      {"first version", QByteArray("\0\0##Sylvoran_Data##", 19),
       "This is a Sylvoran V1 file and cannot be opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    messages_.Log.clear();
    const QString file = Path(QStringLiteral("bad.syd"));
    WriteAll(file, c.Bytes);
    EXPECT_EQ(doc.Open(file, messages_, progress_), ocFailed);
    ASSERT_EQ(messages_.Log.size(), 1u);
    EXPECT_EQ(messages_.Log[0].Message,
              QString::fromLatin1(c.Message).replace(QStringLiteral("%1"), file));
    EXPECT_EQ(messages_.Log[0].Kind, MessageKind::Warning);
    EXPECT_FALSE(messages_.Log[0].Todo.isEmpty());
    EXPECT_EQ(doc.Elements().size(), 3u);
    EXPECT_EQ(doc.Elements()[0].get(), first);
    EXPECT_EQ(doc.Settings, settings);
    EXPECT_EQ(doc.DatabaseList().size(), 1u);
    EXPECT_EQ(doc.ChartFileName, QStringLiteral("mine.syd"));
    EXPECT_TRUE(doc.Modified);
    // A failed open adds nothing to the recent files.
    EXPECT_TRUE(doc.RecentFiles.isEmpty());
  }
  messages_.Log.clear();
  // A file that does not exist also fails with one message, and the message's Info part names the
  // path.
  EXPECT_EQ(doc.Open(Path(QStringLiteral("missing.syd")), messages_, progress_), ocFailed);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_TRUE(messages_.Log[0].Info.contains(Path(QStringLiteral("missing.syd"))));
}

// Only a regular file no larger than a chart can be is read, and the message names it: a pipe
// nobody writes to blocked the open for ever, and /dev/zero was read until memory ran out.
TEST_F(DocumentFileTest, PipesDevicesAndHugeFilesAreRefusedAtOnce) {
  const QString fifo = Path(QStringLiteral("pipe.syd"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString huge = Path(QStringLiteral("huge.syd"));
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The size is one byte past ChartFile::MaxFileBytes, so the open must refuse on size alone.
    ASSERT_TRUE(f.resize(ChartFile::MaxFileBytes + 1)); // sparse: no disk space taken
  }
  // The folder of the test is included too, so a directory must be refused just like a pipe or a
  // device.
  for (const QString& path : {fifo, QStringLiteral("/dev/zero"), huge, dir_.path()}) {
    SCOPED_TRACE(path.toStdString());
    ChartDocument doc;
    messages_.Log.clear();
    EXPECT_EQ(doc.OpenChart(path, messages_, progress_), ocFailed);
    ASSERT_EQ(messages_.Log.size(), 1u);
    EXPECT_TRUE(messages_.Log[0].Message.contains(path)) << messages_.Log[0].Message.toStdString();
  }
}

// Truncated at every offset, a file never changes the open chart.
TEST_F(DocumentFileTest, TruncatedFilesNeverChangeTheChart) {
  ChartDocument source;
  Fill(source);
  QByteArray good;
  ASSERT_TRUE(source.ChartBytes(good));
  ChartDocument doc;
  Fill(doc);
  const TChartElement* first = doc.Elements()[0].get();
  const QString file = Path(QStringLiteral("cut.syd"));
  for (qsizetype length = 0; length < good.size(); ++length) {
    WriteAll(file, good.left(length));
    ASSERT_EQ(doc.OpenChart(file, messages_, progress_), ocFailed) << length;
    ASSERT_EQ(doc.Elements()[0].get(), first);
    ASSERT_EQ(doc.Settings.FooterText, QStringLiteral("Draft"));
  }
}

TEST_F(DocumentFileTest, AbortedOpenIsQuiet) {
  ChartDocument source;
  Fill(source);
  const QString file = Path(QStringLiteral("tree.syd"));
  ASSERT_TRUE(source.SaveChart(file, messages_, progress_));
  ChartDocument doc;
  // The scripted progress asks to abort at its second step. Open then returns ocAborted, shows no
  // message and leaves the empty document without a file name. Abortable shows that the open
  // offered the abort.
  progress_.AbortAtStep = 2;
  EXPECT_EQ(doc.Open(file, messages_, progress_), ocAborted);
  EXPECT_TRUE(messages_.Log.empty());
  EXPECT_TRUE(doc.Elements().empty());
  EXPECT_TRUE(doc.ChartFileName.isEmpty());
  EXPECT_TRUE(progress_.Abortable);
}

TEST_F(DocumentFileTest, AutoUpdateOnOpenMarksTheChartModified) {
  ChartDocument source;
  Fill(source);
  source.Settings.AutoUpdate = true;
  const QString file = Path(QStringLiteral("auto.syd"));
  ASSERT_TRUE(source.SaveChart(file, messages_, progress_));
  ChartDocument doc;
  int updates = 0;
  OpenChartOptions options;
  // Counts the calls and reports success. When AutoUpdate is set in the file, the open calls this
  // once and returns ocOpenedChanged with the chart marked modified.
  options.UpdateLinkedText = [&] {
    ++updates;
    return true;
  };
  EXPECT_EQ(doc.Open(file, messages_, progress_, options), ocOpenedChanged);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(doc.Modified);

  // The same file saved with AutoUpdate off opens without calling the update. The open also clears
  // the Modified flag left by the first open.
  source.Settings.AutoUpdate = false;
  ASSERT_TRUE(source.SaveChart(file, messages_, progress_));
  EXPECT_EQ(doc.Open(file, messages_, progress_, options), ocOpened);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(doc.Modified);
}

// The save question: "Yes" goes on only when the save worked.
TEST_F(DocumentFileTest, SaveQuestion) {
  struct Case {
    const char* Name;
    bool Modified;
    ModalResult Answer;
    bool SaveWorks;
    bool GoOn;
    int Saves;
  };
  // With an unmodified chart there is no question and no save. Yes goes on only if the save
  // returns true. No goes on without saving. Cancel stops without saving.
  const Case cases[] = {
      {"not modified", false, ModalResult::Yes, true, true, 0},
      {"yes, saved", true, ModalResult::Yes, true, true, 1},
      {"yes, save failed or cancelled", true, ModalResult::Yes, false, false, 1},
      {"no", true, ModalResult::No, true, true, 0},
      {"cancel", true, ModalResult::Cancel, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChartDocument doc;
    doc.Modified = c.Modified;
    ScriptedMessageService messages;
    messages.Answers = {c.Answer};
    int saves = 0;
    const bool goOn = doc.PromptToSave(messages, [&] {
      ++saves;
      return c.SaveWorks;
    });
    EXPECT_EQ(goOn, c.GoOn);
    EXPECT_EQ(saves, c.Saves);
    EXPECT_EQ(messages.Log.size(), c.Modified ? 1u : 0u);
    if (c.Modified) {
      EXPECT_EQ(messages.Log[0].Kind, MessageKind::Confirm);
      EXPECT_EQ(messages.Log[0].Buttons, ButtonYes | ButtonNo | ButtonCancel);
      EXPECT_EQ(messages.Log[0].Message,
                QStringLiteral("The current Sylvoran chart has been modified.\r\nDo you want to "
                               "save it?"));
    }
  }
}

TEST_F(DocumentFileTest, NewTakesTheDefaultSettingsAndEmptiesTheChart) {
  ChartDocument doc;
  Fill(doc);
  doc.ChartFileName = QStringLiteral("x.syd");
  // Gives the document undo history before New. New must drop it, leaving CanUndo false and one
  // undo state.
  doc.CopyElementList(uaMove, {});
  FileSettings defaults;
  defaults.PaperName = QStringLiteral("Letter 8.5x11in");
  doc.New(defaults);
  EXPECT_TRUE(doc.Elements().empty());
  EXPECT_TRUE(doc.DatabaseList().empty());
  EXPECT_EQ(doc.NextElementId(), 1);
  EXPECT_EQ(doc.Settings, defaults);
  EXPECT_TRUE(doc.ChartFileName.isEmpty());
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(doc.UndoStates().size(), 1u);
}

TEST_F(DocumentFileTest, RecentFiles) {
  ChartDocument doc;
  // Eight names exceed the list size. The newest is first, so index 0 holds c7 and index 5 holds
  // c2.
  for (int i = 0; i < 8; ++i) {
    doc.CheckAddFileName(Path(QStringLiteral("c%1.syd").arg(i)));
  }
  ASSERT_EQ(doc.RecentFiles.size(), ChartDocument::MaxRecentFiles);
  EXPECT_TRUE(doc.RecentFiles[0].endsWith(QStringLiteral("c7.syd")));
  EXPECT_TRUE(doc.RecentFiles[5].endsWith(QStringLiteral("c2.syd")));
  // Adding a name already in the list moves it to the front without a second entry, so the size
  // does not change.
  doc.CheckAddFileName(Path(QStringLiteral("c4.syd")));
  EXPECT_TRUE(doc.RecentFiles[0].endsWith(QStringLiteral("c4.syd")));
  EXPECT_TRUE(doc.RecentFiles[1].endsWith(QStringLiteral("c7.syd")));
  EXPECT_EQ(doc.RecentFiles.size(), ChartDocument::MaxRecentFiles);
  // A caption is "&" plus the index, a space and the file name without its folder.
  EXPECT_EQ(doc.RecentFileCaption(0), QStringLiteral("&0 c4.syd"));

  // Choosing an entry that no longer opens removes it; one that opens keeps its place.
  ChartDocument source;
  Fill(source);
  // Only the file at index 2 is written. The entry at index 1 names a file that does not exist.
  ASSERT_TRUE(source.SaveChart(doc.RecentFiles[2], messages_, progress_));
  const QString good = doc.RecentFiles[2];
  EXPECT_EQ(doc.OpenRecent(2, messages_, progress_), ocOpened);
  EXPECT_EQ(doc.RecentFiles[2], good);
  EXPECT_EQ(doc.ChartFileName, good);
  const QString gone = doc.RecentFiles[1];
  // Opening a missing recent file fails, removes it and shrinks the list by one, while the chart
  // keeps its current file name. An index past the end of the list simply fails.
  EXPECT_EQ(doc.OpenRecent(1, messages_, progress_), ocFailed);
  EXPECT_FALSE(doc.RecentFiles.contains(gone));
  EXPECT_EQ(doc.RecentFiles.size(), ChartDocument::MaxRecentFiles - 1);
  EXPECT_EQ(doc.ChartFileName, good);
  EXPECT_EQ(doc.OpenRecent(17, messages_, progress_), ocFailed);

  doc.RecentFiles = {QStringLiteral("/tmp/Tom & Jerry.syd")};
  // The & in the name is doubled so it is not taken as a menu accelerator, while the leading "&0"
  // keeps its single &.
  EXPECT_EQ(doc.RecentFileCaption(0), QStringLiteral("&0 Tom && Jerry.syd"));
}

} // namespace
} // namespace sylvoran
