// The command-line export of a chart file to a chart file or a picture.

#include "../document/ChartBytes.h"
#include "../support/TestServices.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "output/BitmapExport.h"
#include "output/Exporter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::ScriptedMessageService;
using testing::ScriptedProgress;

class ExportTest : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A black box of 10 x 10 at (100, 200) with a pen of width 1, and a line far right.
  QString WriteChart(const QString& name) {
    ChartDocument doc;
    auto box = testing::MakeBox(-1, 100, 200, 10, 10);
    box->Fill.Style = fpSolid;
    box->Fill.Colour = kBlack;
    box->FillColour = kBlack;
    box->Pen.Width = 1;
    doc.AddElement(std::move(box));
    const QString file = Path(name);
    EXPECT_TRUE(doc.SaveChart(file, messages_, progress_));
    return file;
  }

  void Make(const QString& name) {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QTemporaryDir dir_;
  ScriptedMessageService messages_;
  ScriptedProgress progress_;
};

TEST_F(ExportTest, PicturesHaveTheBitmapGeometry) {
  const QString input = WriteChart(QStringLiteral("box.syd"));
  for (const char* name : {"box.png", "box.bmp", "BOX.PNG"}) {
    SCOPED_TRACE(name);
    const QString output = Path(QString::fromLatin1(name));
    ASSERT_EQ(ExportChartFile(output, input, messages_), 0);
    EXPECT_TRUE(messages_.Log.empty());
    QImage image(output);
    ASSERT_FALSE(image.isNull());
    // Margin 2 + 1 around the box, one chart unit per pixel.
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::black));
  }
}

TEST_F(ExportTest, MarginGrowsWithTheWidestPen) {
  std::vector<std::unique_ptr<TChartElement>> owned;
  owned.push_back(testing::MakeBox(1, 0, 0, 10, 10));
  owned.back()->Pen.Width = 9;
  auto group = std::make_unique<TChartGroup>(2);
  group->Pen.Width = 40; // groups do not count
  group->AddChild(testing::MakeBox(3, 20, 0, 10, 10));
  group->CalcGroupBounds();
  owned.push_back(std::move(group));
  std::vector<const TChartElement*> elements{owned[0].get(), owned[1].get()};
  const BitmapGeometry g = ComputeBitmapGeometry(elements);
  EXPECT_EQ(g.Margin, 5);
  EXPECT_EQ(g.Box, (ChartRect{0, 0, 30, 10}));
  EXPECT_EQ(g.Width, 40);
  EXPECT_EQ(g.Height, 20);
  // An empty chart is only its margin.
  EXPECT_EQ(ComputeBitmapGeometry({}).Width, 6);
}

TEST_F(ExportTest, ChartFileOutputIsTheSameChart) {
  const QString input = WriteChart(QStringLiteral("in.syd"));
  const QString output = Path(QStringLiteral("out.syd"));
  ASSERT_EQ(ExportChartFile(output, input, messages_), 0);
  QFile a(input);
  QFile b(output);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
}

// A file that cannot be read exits 1 with the three texts the window would show.
TEST_F(ExportTest, UnreadableInputFails) {
  const QString bad = Path(QStringLiteral("bad.syd"));
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a chart at all, just text");
  }
  const QString output = Path(QStringLiteral("out.png"));
  EXPECT_EQ(ExportChartFile(output, bad, messages_), 1);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_EQ(messages_.Log[0].Message, QStringLiteral("Not a valid Sylvoran file."));
  EXPECT_TRUE(messages_.Log[0].Info.contains(bad));
  EXPECT_FALSE(messages_.Log[0].Todo.isEmpty());
  EXPECT_FALSE(QFile::exists(output));

  messages_.Log.clear();
  EXPECT_EQ(ExportChartFile(output, Path(QStringLiteral("missing.syd")), messages_), 1);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_TRUE(messages_.Log[0].Message.startsWith(QStringLiteral("Could not open file.")));
}

TEST_F(ExportTest, UnknownOutputKindFails) {
  const QString input = WriteChart(QStringLiteral("in.syd"));
  EXPECT_EQ(ExportChartFile(Path(QStringLiteral("out.gif")), input, messages_), 1);
  EXPECT_EQ(messages_.Log.size(), 1u);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.gif"))));
}

// A chart saved with UTF-8 strings (version 460) exports without anyone to answer the
// newer-version question: it is shown as a warning only.
TEST_F(ExportTest, Utf8ChartExportsWithoutAQuestion) {
  ChartDocument doc;
  doc.AddElement(testing::MakeText(-1, QString::fromUtf8("Пётр"), 0, 0));
  const QString input = Path(QStringLiteral("utf8.syd"));
  ASSERT_TRUE(doc.SaveChart(input, messages_, progress_));
  const QString output = Path(QStringLiteral("utf8.png"));
  EXPECT_EQ(ExportChartFile(output, input, messages_), 0);
  // A chart this program wrote is no chart of a later version: no warning either.
  EXPECT_TRUE(messages_.Log.empty()) << messages_.Log.front().Message.toStdString();
  EXPECT_TRUE(QFile::exists(output));
}

TEST_F(ExportTest, UnwritableOutputFails) {
  const QString input = WriteChart(QStringLiteral("in.syd"));
  // An output name that is taken by a folder: the picture cannot be written there.
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("taken.png"))));
  EXPECT_EQ(ExportChartFile(Path(QStringLiteral("taken.png")), input, messages_), 1);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_EQ(messages_.Log[0].Message, QStringLiteral("Could not export the bitmap."));
  EXPECT_EQ(messages_.Log[0].Kind, MessageKind::Error);
}

// A missing folder is named as the reason, for every kind of output; a picture's message would
// blame the size of the chart.
TEST_F(ExportTest, OutputIntoAMissingFolderSaysSo) {
  const QString input = WriteChart(QStringLiteral("in.syd"));
  for (const char* name : {"no/dir/out.png", "no/dir/out.bmp", "no/dir/out.syd"}) {
    SCOPED_TRACE(name);
    messages_.Log.clear();
    EXPECT_EQ(ExportChartFile(Path(QString::fromLatin1(name)), input, messages_), 1);
    ASSERT_EQ(messages_.Log.size(), 1u);
    EXPECT_TRUE(messages_.Log[0].Info.contains(QStringLiteral("does not exist")))
        << messages_.Log[0].Info.toStdString();
    EXPECT_TRUE(messages_.Log[0].Info.contains(QDir::toNativeSeparators(Path("no/dir"))));
    EXPECT_FALSE(messages_.Log[0].Info.contains(QStringLiteral("too large")));
  }
}

// With the German catalogue the export's own messages are German, filled like the English ones.
TEST_F(ExportTest, RefusedOutputsAreReportedInTheCatalogueLanguage) {
  const QString input = WriteChart(QStringLiteral("in.syd"));
  Make(QStringLiteral("file"));
  struct GermanCatalogue {
    GermanCatalogue() { EXPECT_TRUE(Catalogue::Current().LoadLanguageTable(Lang::German)); }
    ~GermanCatalogue() { Catalogue::Current().LoadLanguageTable(Lang::English); }
  } german;
  const Catalogue& cat = Catalogue::Current();
  const QString list = ExporterRegistry::Instance().ExtensionList();
  EXPECT_TRUE(list.contains(QStringLiteral(" oder "))) << list.toStdString();
  const struct {
    const char* Name;
    int Entry;
    QString InfoArg;
  } cases[] = {
      {"no/out.png", Msg::ExportFolderMissing, QDir::toNativeSeparators(Path("no"))},
      {"file/out.png", Msg::ExportFolderNotFolder, QDir::toNativeSeparators(Path("file"))},
      {"out.gif", Msg::ExportExtensionUnknown, list},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    messages_.Log.clear();
    const QString output = Path(QString::fromLatin1(c.Name));
    EXPECT_EQ(ExportChartFile(output, input, messages_), 1);
    ASSERT_EQ(messages_.Log.size(), 1u);
    const MessageText expected = FillMessage(cat.Msg(c.Entry), {output}, {c.InfoArg}, {list});
    EXPECT_TRUE(expected.Message.startsWith(QStringLiteral("Export nach")));
    EXPECT_EQ(messages_.Log[0].Message, expected.Message);
    EXPECT_EQ(messages_.Log[0].Info, expected.Info);
    EXPECT_EQ(messages_.Log[0].Todo, expected.Todo);
  }
}

} // namespace
} // namespace sylvoran
