// The fuzz target's seeds and every input that ever found a fault, read on every test run as
// the fuzz target reads them: as a chart file and as a clipboard block.

#include "../fuzz/ChartFuzzOne.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ReadsAsChart(const QByteArray& bytes, bool paste) {
  ChartFileData data;
  ChartReadOptions options;
  options.Paste = paste;
  options.PasteNextElementId = 1000;
  return ReadChart(bytes, data, options).Code == rcSuccess;
}

TEST(FuzzReplay, SeedsAreChartFiles) {
  const QDir seeds(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/seeds"));
  const QStringList names = seeds.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = ReadAll(seeds.filePath(name));
    EXPECT_TRUE(ReadsAsChart(bytes, false));
    EXPECT_TRUE(ReadsAsChart(bytes, true));
    EXPECT_TRUE(fuzz::RunChart(bytes));
  }
}

TEST(FuzzReplay, FindingsNeverBreakTheReader) {
  const QDir findings(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/findings"));
  for (const QString& name : findings.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(fuzz::RunChart(ReadAll(findings.filePath(name))));
  }
}

} // namespace
} // namespace sylvoran
