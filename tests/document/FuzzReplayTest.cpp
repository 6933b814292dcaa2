// The fuzz target's seeds and every input that ever found a fault, read on every test run.

#include "document/ChartFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ReadsSoundly(const QByteArray& bytes, bool paste) {
  ChartFileData data;
  ChartReadOptions options;
  options.Paste = paste;
  options.PasteNextElementId = 1000;
  if (ReadChart(bytes, data, options).Code != rcSuccess) {
    return false;
  }
  TChartState state;
  state.Elements = std::move(data.Elements);
  state.NextElementId = RenumberElements(state.Elements);
  EXPECT_EQ(CheckStateInvariants(state), QString());
  return true;
}

TEST(FuzzReplay, SeedsAreChartFiles) {
  const QDir seeds(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/seeds"));
  const QStringList names = seeds.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(ReadsSoundly(ReadAll(seeds.filePath(name)), false));
    EXPECT_TRUE(ReadsSoundly(ReadAll(seeds.filePath(name)), true));
  }
}

TEST(FuzzReplay, FindingsNeverBreakTheReader) {
  const QDir findings(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/findings"));
  for (const QString& name : findings.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = ReadAll(findings.filePath(name));
    ReadsSoundly(bytes, false);
    ReadsSoundly(bytes, true);
  }
}

} // namespace
} // namespace sylvoran
