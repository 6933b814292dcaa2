// Preparing a chart for sending: the pictures (and the chart) copied into a folder.

#include "output/PrepareToSend.h"
#include "../document/ChartBytes.h"
#include "../support/TestServices.h"
#include "messages/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::ScriptedMessageService;
using testing::ScriptedProgress;

// Builds files under a temporary folder and records what the preparation sends to the trash, so
// each test can check both the copied output and what was removed.
class PrepareTest : public ::testing::Test {
protected:
  // Creates the parent folders first, so nested relative paths such as "photos/ann.jpg" work;
  // returns the absolute path that pictures and chart files then point at.
  QString Make(const QString& relative, const QByteArray& content) {
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  // Returns "<missing>" when the file cannot be opened, so a copy that was never made fails the
  // comparison visibly instead of matching empty content.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Builds a chart picture whose full-sized source is the given path; the tests put these at the
  // top of a chart or inside groups.
  std::unique_ptr<TChartImage> Picture(const QString& source) {
    auto image = std::make_unique<TChartImage>(-1);
    image->SourceFile = source;
    return image;
  }

  QTemporaryDir dir_;
  ScriptedMessageService messages_;
  ScriptedProgress progress_;
  // File names only, not paths, in the order the trash callback received them.
  QStringList trashed_;
  PrepareRequest Request(const QString& folder) {
    PrepareRequest r;
    r.Folder = folder;
    // Records the name before deleting, so a test can see both that a refused clear never reached
    // the trash and that a permitted clear removed only loose files.
    r.Trash = [this](const QString& path) {
      trashed_ << QFileInfo(path).fileName();
      return QFile::remove(path); // the test's own trash
    };
    return r;
  }
};

TEST_F(PrepareTest, ClearingRefusesFoldersThatHoldOtherThings) {
  ElementList chart;
  const QString pictureFolder = dir_.filePath(QStringLiteral("photos"));
  chart.push_back(Picture(Make(QStringLiteral("photos/ann.jpg"), "ann")));
  const QString chartFile = Make(QStringLiteral("charts/family.syd"), "chart");
  // Besides home, root and a system folder, the list holds a system path written with "." and
  // "..", and a picture folder with a trailing slash. The refusal must therefore hold for paths
  // that match only once they are normalized.
  const struct {
    const char* name;
    QString folder;
  } refused[] = {
      {"home", QDir::homePath()},
      {"root", QStringLiteral("/")},
      {"system", QStringLiteral("/usr")},
      {"system, written oddly", QStringLiteral("/usr/./lib/..")},
      {"the chart's folder", dir_.filePath(QStringLiteral("charts"))},
      {"a picture's folder", pictureFolder + QStringLiteral("/")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ClearRefusal(c.folder, chartFile, chart).isEmpty());
  }
  // A fresh sub-folder that holds neither the chart nor any picture gets an empty refusal text,
  // meaning clearing is allowed.
  EXPECT_TRUE(ClearRefusal(dir_.filePath(QStringLiteral("out")), chartFile, chart).isEmpty());

  // A refused clear touches nothing and copies nothing.
  PrepareRequest r = Request(dir_.filePath(QStringLiteral("charts")));
  r.ClearFirst = true;
  const PrepareResult result = PrepareChartForSending(chart, chartFile, r, messages_, progress_);
  EXPECT_FALSE(result.Done);
  EXPECT_TRUE(trashed_.isEmpty());
  EXPECT_EQ(Read(chartFile), "chart");
  // ASSERT stops the test before Log[0] is read if nothing was logged.
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_TRUE(messages_.Log[0].Info.contains(QStringLiteral("holds the chart file")));
}

// The chart holds six pictures: ann.jpg, ANN.jpg and bob.png inside a group, a missing carl.jpg,
// ann.jpg's very file again, and one with no source file.
TEST_F(PrepareTest, CopiesPicturesReportsClashesAndFailures) {
  ElementList chart;
  chart.push_back(Picture(Make(QStringLiteral("a/ann.jpg"), "first ann")));
  auto group = std::make_unique<TChartGroup>(-1);
  group->AddChild(Picture(Make(QStringLiteral("b/ANN.jpg"), "second ann"))); // same name
  group->AddChild(Picture(Make(QStringLiteral("b/bob.png"), "bob")));
  chart.push_back(std::move(group));
  chart.push_back(Picture(dir_.filePath(QStringLiteral("gone/carl.jpg")))); // missing
  chart.push_back(Picture(dir_.filePath(QStringLiteral("a/ann.jpg"))));     // the same file again
  chart.push_back(std::make_unique<TChartImage>(-1));                       // no full-sized file
  // The count is five, so the picture without a source file is left out, while the missing one and
  // the repeated one are counted.
  EXPECT_EQ(CountSourcePictures(chart), 5);

  // Seeds the output folder with a loose file and a sub-folder, so the test can see that clearing
  // trashes only the top-level file.
  const QString out = dir_.filePath(QStringLiteral("send/here"));
  Make(QStringLiteral("send/here/old.txt"), "old");
  Make(QStringLiteral("send/here/keep/inner.txt"), "inner");
  PrepareRequest r = Request(out);
  r.ClearFirst = true;
  r.ChartName = QStringLiteral("family.syd");
  // The chart file argument below is empty, so the chart in the output comes only from this
  // callback, written under ChartName.
  r.WriteChart = [](const QString& path, QString*) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("chart bytes") > 0;
  };
  const PrepareResult result = PrepareChartForSending(chart, QString(), r, messages_, progress_);
  EXPECT_TRUE(result.Done);
  // Two copies: ann.jpg and bob.png. ANN.jpg clashes with ann.jpg by name, ignoring case, and
  // carl.jpg fails. The second reference to a/ann.jpg is neither a copy nor a clash.
  EXPECT_EQ(result.Copied, 2);
  EXPECT_EQ(trashed_, QStringList{QStringLiteral("old.txt")});
  EXPECT_EQ(Read(out + QStringLiteral("/keep/inner.txt")), "inner") << "sub-folders stay";
  // The first picture of a name wins; the later ANN.jpg does not overwrite it.
  EXPECT_EQ(Read(out + QStringLiteral("/ann.jpg")), "first ann");
  EXPECT_EQ(Read(out + QStringLiteral("/bob.png")), "bob");
  EXPECT_EQ(Read(out + QStringLiteral("/family.syd")), "chart bytes");
  EXPECT_EQ(result.Clashes, QStringList{QStringLiteral("ANN.jpg")});
  ASSERT_EQ(result.Failures.size(), 1);
  EXPECT_TRUE(result.Failures[0].contains(QStringLiteral("carl.jpg")));
  // One report at the end names both.
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_TRUE(messages_.Log[0].Info.contains(QStringLiteral("ANN.jpg")));
  EXPECT_TRUE(messages_.Log[0].Info.contains(QStringLiteral("carl.jpg")));
  // The progress display must allow aborting and must be ended exactly once.
  EXPECT_TRUE(progress_.Abortable);
  EXPECT_EQ(progress_.Ends, 1);
}

TEST_F(PrepareTest, ChartWithoutPicturesStillCopiesTheChartAndAbortStops) {
  ElementList none;
  // A box is not a picture, so the count is zero, yet the chart is still written and no message
  // appears.
  none.push_back(testing::MakeBox(-1, 0, 0, 10, 10));
  EXPECT_EQ(CountSourcePictures(none), 0);
  PrepareRequest r = Request(dir_.filePath(QStringLiteral("plain")));
  r.ChartName = QStringLiteral("x.syd");
  r.WriteChart = [](const QString& path, QString*) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("c") == 1;
  };
  EXPECT_TRUE(PrepareChartForSending(none, QString(), r, messages_, progress_).Done);
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("plain/x.syd"))));
  EXPECT_TRUE(messages_.Log.empty());

  ElementList pictures;
  for (int i = 0; i < 4; ++i) {
    pictures.push_back(Picture(Make(QStringLiteral("p/%1.jpg").arg(i), "x")));
  }
  // The scripted progress aborts at step 2, after two of the four pictures are copied; the result
  // reports both the abort and the partial count.
  progress_.AbortAtStep = 2;
  const PrepareResult aborted = PrepareChartForSending(
      pictures, QString(), Request(dir_.filePath(QStringLiteral("ab"))), messages_, progress_);
  EXPECT_TRUE(aborted.Aborted);
  EXPECT_EQ(aborted.Copied, 2);
}

TEST_F(PrepareTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file named "file" stands where a folder must be made, so creating "file/sub" fails,
  // and the single message names that path.
  Make(QStringLiteral("file"), "x");
  ElementList none;
  const PrepareResult result = PrepareChartForSending(
      none, QString(), Request(dir_.filePath(QStringLiteral("file/sub"))), messages_, progress_);
  EXPECT_FALSE(result.Done);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_TRUE(messages_.Log[0].Message.contains(QStringLiteral("file/sub")));
}

// With the German catalogue the refusal and the copy report are German, with the same names.
TEST_F(PrepareTest, ReportsFollowTheCatalogueLanguage) {
  // Loads German for this test and restores English on destruction, even when an ASSERT returns
  // early, so later tests see English texts.
  struct GermanCatalogue {
    GermanCatalogue() { EXPECT_TRUE(Catalogue::Current().LoadLanguageTable(Lang::German)); }
    ~GermanCatalogue() { Catalogue::Current().LoadLanguageTable(Lang::English); }
  } german;
  const Catalogue& cat = Catalogue::Current();
  ElementList chart;
  chart.push_back(Picture(Make(QStringLiteral("a/ann.jpg"), "first ann")));
  chart.push_back(Picture(Make(QStringLiteral("b/ann.jpg"), "second ann")));
  chart.push_back(Picture(dir_.filePath(QStringLiteral("gone/carl.jpg"))));
  const QString chartFile = Make(QStringLiteral("charts/family.syd"), "chart");

  const QString charts = dir_.filePath(QStringLiteral("charts"));
  PrepareRequest r = Request(charts);
  r.ClearFirst = true;
  EXPECT_FALSE(PrepareChartForSending(chart, chartFile, r, messages_, progress_).Done);
  ASSERT_EQ(messages_.Log.size(), 1u);
  // Builds the expected refusal from the same catalogue entries: the folder fills the main message
  // and the filled reason text becomes its info. The test thus checks how the report is put
  // together, not fixed wording.
  const MessageText refused =
      FillMessage(cat.Msg(Msg::FolderNotCleared), {charts},
                  {FillPlaceholders(cat.Msg(Msg::ClearRefusedChartFile).Message, {charts})});
  EXPECT_EQ(messages_.Log[0].Message, refused.Message);
  EXPECT_EQ(messages_.Log[0].Info, refused.Info);
  EXPECT_EQ(messages_.Log[0].Todo, refused.Todo);
  EXPECT_TRUE(refused.Info.contains(QStringLiteral("enthält die Diagrammdatei")));

  messages_.Log.clear();
  const QString out = dir_.filePath(QStringLiteral("out"));
  // Two pictures named ann.jpg plus the missing carl.jpg give one report whose info has three
  // lines: the clash, the not-copied text and the failed file.
  EXPECT_TRUE(PrepareChartForSending(chart, chartFile, Request(out), messages_, progress_).Done);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_EQ(messages_.Log[0].Message,
            FillPlaceholders(cat.Msg(Msg::PicturesShareNames).Message, {out}));
  EXPECT_EQ(messages_.Log[0].Todo, cat.Msg(Msg::PicturesShareNames).Todo);
  const QStringList info = messages_.Log[0].Info.split(u'\n');
  ASSERT_EQ(info.size(), 3) << messages_.Log[0].Info.toStdString();
  EXPECT_EQ(info[0], FillPlaceholders(cat.Msg(Msg::PicturesShareNames).Info, {"ann.jpg"}));
  // The filled not-copied text ends in a line break that split removed, so one is added back
  // before comparing.
  EXPECT_EQ(info[1] + u'\n', FillPlaceholders(cat.Msg(Msg::PicturesNotCopied).Info, {}));
  EXPECT_TRUE(info[2].contains(QStringLiteral("carl.jpg")));
}

} // namespace
} // namespace sylvoran
