// Descendant charts of royal92.ged kept as chart files: whatever the tree builders become, the
// descendant charts they draw stay byte for byte what they were. A missing reference file is
// written when SYLVORAN_WRITE_TREE_REFERENCES is set (and the test then fails, so that nobody
// takes a freshly written reference for a passed comparison).

#include "../support/TestServices.h"

#include "document/ChartDocument.h"
#include "editor/TreeApply.h"
#include "family/TempDbSource.h"
#include "gedcom/GedImport.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// File names both the reference chart and the test instance, through the name generator below.
struct ReferenceCase {
  const char* File;  // under tests/treeimport/data
  const char* Given; // the root person
  const char* Surname;
  bool GridOn;
  bool Vertical;
  bool Boxed;
  TextAlign Alignment;
};

class TreeReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(TreeReferenceTest, DescendantChartMatchesItsReferenceFile) {
  const ReferenceCase& c = GetParam();
  const QString ged = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/royal92.ged");
  // The test is skipped rather than failed when the shared data is absent, so checkouts without it
  // still pass.
  if (!QFileInfo::exists(ged))
    GTEST_SKIP() << "royal92.ged is not in the shared test data";
  QTemporaryDir dir;
  // The error log and the temporary database sit inside `dir` and are removed with it after the
  // test.
  GedImportPaths paths;
  paths.GrammarFile = QStringLiteral(SYLVORAN_DATA_DIR "/GED55.GMR");
  paths.ErrorLog = dir.filePath(QStringLiteral("GedErr.txt"));
  paths.TempFolder = dir.filePath(QStringLiteral("Sylvoran_Temp"));
  DateSettings dates;
  testing::ScriptedMessageService messages;
  SilentProgress silent;
  GedImportOptions gedOptions;
  ASSERT_TRUE(RunGedcomImport(ged, gedOptions, dates, messages, silent, paths).Ok());
  QString error;
  const auto source = TempDbSource::Open(paths.TempFolder, ged, dates.Calendar, &error);
  ASSERT_TRUE(source) << error.toStdString();
  RecordId root = 0;
  // The root is the first row in Rin order whose given name and surname match the case strings
  // exactly. If none matches, root stays 0 and the assertion fails.
  for (const PersonGridRow& row : source->PersonGrid(PersonGridOrder::Rin)) {
    if (row.GivenName == QLatin1String(c.Given) && row.Surname == QLatin1String(c.Surname)) {
      root = row.Idir;
      break;
    }
  }
  ASSERT_GT(root, 0);

  Preferences prefs;
  prefs.GridOn = c.GridOn;
  prefs.QueryGridOnImport = false;
  prefs.RootSelection.Vertical = c.Vertical;
  prefs.RootSelection.Boxed = c.Boxed;
  prefs.Import.Alignment = c.Alignment;
  testing::FakeClock clock;
  // The chart takes its time from this fixed clock through TimeSource, so anything time-stamped is
  // the same on every run, as the byte-for-byte comparison needs.
  clock.Current = QDateTime(QDate(2024, 5, 17), QTime(12, 0));
  DescendantChartOptions options;
  options.TimeSource = &clock;
  options.Description = QStringLiteral("descendant tree from royal92.ged");
  ChartDocument doc;
  testing::ScriptedProgress progress;
  ASSERT_TRUE(BuildDescendantChart(*source, root, prefs, doc, progress, messages, options).Built());
  // The linked database is named by its full path, which differs from one checkout to another.
  ASSERT_EQ(doc.DatabaseList().size(), 1u);
  doc.DatabaseList()[0].FileName = QStringLiteral("royal92.ged");
  QByteArray bytes;
  ASSERT_TRUE(doc.ChartBytes(bytes));

  const QString reference =
      QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/treeimport/data/") + QLatin1String(c.File);
  QFile file(reference);
  // Only a missing reference is written; an existing one is never overwritten. Without the
  // variable, a missing file fails at the open below.
  if (!file.exists() && qEnvironmentVariableIsSet("SYLVORAN_WRITE_TREE_REFERENCES")) {
    QDir().mkpath(QFileInfo(reference).path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    FAIL() << "wrote " << reference.toStdString();
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << reference.toStdString();
  const QByteArray expected = file.readAll();
  // Sizes are compared first, so a length mismatch reports both numbers instead of a dump of two
  // large byte arrays.
  ASSERT_EQ(expected.size(), bytes.size());
  EXPECT_TRUE(expected == bytes) << "the chart differs from " << reference.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Royal92, TreeReferenceTest,
    ::testing::Values(ReferenceCase{"royal92_victoria_vertical.syd", "Victoria", "Hanover", false,
                                    true, false, TextAlign::Left},
                      ReferenceCase{"royal92_victoria_horizontal_grid.syd", "Victoria", "Hanover",
                                    true, false, true, TextAlign::Centre},
                      ReferenceCase{"royal92_george_vertical_grid_right.syd", "George_III",
                                    "Hanover", true, true, true, TextAlign::Right}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) {
      // The text before the first dot becomes the test name, for example
      // "royal92_victoria_vertical.syd" gives "royal92_victoria_vertical". These names must stay
      // unique across the cases.
      QString name = QString::fromLatin1(info.param.File).section(QLatin1Char('.'), 0, 0);
      return name.toStdString();
    });

} // namespace
} // namespace sylvoran
