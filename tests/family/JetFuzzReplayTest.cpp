// Replays the inputs that once found a fault in the family file reader
// (tests/fuzz/findings/family) and damaged copies of a small family file, through the same run
// as the fuzz target.

#include "../fuzz/JetFamilyFuzzOne.h"
#include "SyntheticFamily.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace sylvoran {
namespace {

TEST(JetFuzzReplay, Findings) {
  QTemporaryDir dir;
  QDirIterator it(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/findings/family"), QDir::Files);
  while (it.hasNext()) {
    QFile f(it.next());
    if (it.fileName().startsWith('.')) {
      continue;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    SCOPED_TRACE(it.fileName().toStdString());
    EXPECT_TRUE(fuzz::RunJetFamily(f.readAll(), dir.filePath(QStringLiteral("input.fdb"))));
  }
}

// A small family file cut at page boundaries and with bytes changed in its first pages (the
// header, the catalog and the table definitions): each variant is read or refused, never
// crashes.
TEST(JetFuzzReplay, DamagedFiles) {
  QTemporaryDir dir;
  const QString goodFile = dir.filePath(QStringLiteral("good.fdb"));
  QString error;
  ASSERT_TRUE(WriteSyntheticFamilyFile(goodFile, 3, 8, &error)) << qPrintable(error);
  QFile f(goodFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray good = f.readAll();
  const QString input = dir.filePath(QStringLiteral("input.fdb"));
  for (qsizetype cut = 0; cut < good.size(); cut += 4096) {
    EXPECT_TRUE(fuzz::RunJetFamily(good.left(cut), input));
  }
  std::mt19937 rng(20261214);
  const qsizetype span = std::min<qsizetype>(good.size(), 6 * 4096);
  for (int round = 0; round < 60; ++round) {
    QByteArray bad = good;
    for (int k = 0; k < 6; ++k) {
      bad[qsizetype(rng() % size_t(span))] = char(rng() & 0xFF);
    }
    SCOPED_TRACE(round);
    EXPECT_TRUE(fuzz::RunJetFamily(bad, input));
  }
}

} // namespace
} // namespace sylvoran
