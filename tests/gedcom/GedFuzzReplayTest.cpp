// Replays the inputs that once found a fault in the GEDCOM import (tests/gedcom/fuzz/findings)
// and a set of damaged files made here, through the same run as the fuzz target.
#include "GedTestUtil.h"
#include "fuzz/GedcomFuzzOne.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <random>

namespace sylvoran {
namespace {

TEST(GedcomFuzzReplay, Findings) {
  using Input = fuzz::GedcomFuzzer::Input;
  const std::pair<const char*, Input> targets[] = {
      {"findings", Input::Gedcom},
      {"findings-ged7", Input::Gedcom7},
      {"findings-gedzip", Input::Gedzip},
      // The seeds too: they reach every part of the readers.
      {"seeds7", Input::Gedcom7},
      {"seeds-gedzip", Input::Gedzip}};
  for (const auto& [folder, input] : targets) {
    fuzz::GedcomFuzzer fuzzer(testing::GrammarPath(), input);
    QDirIterator it(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/gedcom/fuzz/") +
                        QString::fromLatin1(folder),
                    QDir::Files);
    while (it.hasNext()) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      SCOPED_TRACE(it.fileName().toStdString());
      EXPECT_TRUE(fuzzer.Run(f.readAll()));
    }
  }
}

// A valid file cut at every few bytes and with bytes flipped: every variant must import.
TEST(GedcomFuzzReplay, DamagedFiles) {
  const QByteArray good = testing::Ged(
      "0 @I1@ INDI\n1 NAME J\xE2"
      "an /Sm\xE8"
      "it\xE2/\n1 SEX M\n1 BIRT\n2 DATE ABT 1850\n"
      "1 FAMS @F1@\n1 NOTE @N1@\n0 @I2@ INDI\n1 FAMC @F1@\n1 SOUR Parish\n2 CONC book\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I2@\n0 @N1@ NOTE text\n1 CONT more\xE2\n",
      "ANSEL");
  fuzz::GedcomFuzzer fuzzer(testing::GrammarPath());
  for (qsizetype cut = 0; cut < good.size(); cut += 7)
    EXPECT_TRUE(fuzzer.Run(good.left(cut)));
  std::mt19937 rng(20260101);
  for (int round = 0; round < 40; ++round) {
    QByteArray bad = good;
    for (int k = 0; k < 6; ++k)
      bad[qsizetype(rng() % size_t(bad.size()))] = char(rng() & 0xFF);
    EXPECT_TRUE(fuzzer.Run(bad));
  }
  // UTF-16 and UTF-8 files cut inside a character.
  EXPECT_TRUE(fuzzer.Run(QByteArray("\xFF\xFE"
                                    "0\0 \0H\0E\0A\0D\0\n\0"
                                    "1\0 \0N\0A\0M\0E\0 \0\x3D\xD8",
                                    26)));
  EXPECT_TRUE(fuzzer.Run(QByteArray("\xEF\xBB\xBF"
                                    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xE2\x82")));
}

} // namespace
} // namespace sylvoran
