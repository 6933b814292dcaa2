// Replays the inputs that once found a fault in the settings file reader
// (tests/fuzz/findings/settings) and damaged copies of a full settings file, through the same
// run as the fuzz target.

#include "../fuzz/SettingsFuzzOne.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace sylvoran {
namespace {

TEST(SettingsFuzzReplay, Findings) {
  QDirIterator it(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/findings/settings"), QDir::Files);
  while (it.hasNext()) {
    QFile f(it.next());
    if (it.fileName().startsWith('.')) {
      continue;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    SCOPED_TRACE(it.fileName().toStdString());
    EXPECT_TRUE(fuzz::RunSettings(f.readAll()));
  }
}

// Every key the program writes, cut short and with bytes changed: each variant reads back the
// same once written.
TEST(SettingsFuzzReplay, DamagedFiles) {
  const QByteArray good = fuzz::ReadAndWriteSettings(TIniFile());
  ASSERT_FALSE(good.isEmpty());
  for (qsizetype cut = 0; cut < good.size(); cut += good.size() / 50 + 1) {
    EXPECT_TRUE(fuzz::RunSettings(good.left(cut))) << "cut at " << cut;
  }
  std::mt19937 rng(20261214);
  for (int round = 0; round < 40; ++round) {
    QByteArray bad = good;
    for (int k = 0; k < 8; ++k) {
      bad[qsizetype(rng() % size_t(bad.size()))] = char(rng() & 0xFF);
    }
    EXPECT_TRUE(fuzz::RunSettings(bad)) << "round " << round;
  }
}

} // namespace
} // namespace sylvoran
