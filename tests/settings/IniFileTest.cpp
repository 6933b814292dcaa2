/*
 * Tests TIniFile, which parses INI bytes into sections and keys, looks them up ignoring case,
 * edits them in place and serializes them back. The tests check that untouched lines, comments,
 * unknown sections, CR LF line ends and a missing final line break come back byte for byte. New
 * keys go after the last key of their section, and new sections go at the end of the file. Values
 * cannot add lines of their own. Further cases cover Windows-1252 and UTF-8 input, damaged and
 * oversized input, and Save with two writers at once and with a folder that cannot be written.
 */
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace sylvoran {
namespace {

// A file written by someone else: comments, blank lines, a section and keys we do not know,
// CR LF line ends and no line break at the very end. Changing one value and adding one key
// must leave every other byte where it was.
TEST(IniFile, ReadChangeWriteKeepsEverythingElse) {
  // The indented "  handlespin = 7" is later rewritten as "handlespin=9": an edited line keeps the
  // key's case as found in the file but loses its spacing.
  const QByteArray before = "; written by hand\r\n"
                            "[Prefs]\r\n"
                            "GridOn=Y\r\n"
                            "  handlespin = 7\r\n"
                            "Unknown=keep me\r\n"
                            "\r\n"
                            "# trailing comment of Prefs\r\n"
                            "[Someone Else]\r\n"
                            "Key=Value with = sign\r\n"
                            "junk line without equals\r\n"
                            "[Page]\r\n"
                            "Inches=N";
  TIniFile ini;
  const TIniFile::ReadReport report = ini.Parse(before);
  EXPECT_FALSE(report.Damaged);

  // Section and key are matched ignoring case, so this edits the existing handlespin line rather
  // than adding a key.
  ini.WriteString(QStringLiteral("PREFS"), QStringLiteral("HandleSpin"), QStringLiteral("9"));
  ini.WriteString(QStringLiteral("Prefs"), QStringLiteral("GridOn"), QStringLiteral("Y"));
  // GridVis is new to Prefs, so it goes right after Unknown, the last key line, ahead of the blank
  // line and comment that close the section.
  ini.WriteString(QStringLiteral("Prefs"), QStringLiteral("GridVis"), QStringLiteral("Y"));
  // "Inches=N" had no line break; adding Blank after it gives both lines CR LF, the line end the
  // rest of the file uses.
  ini.WriteString(QStringLiteral("Page"), QStringLiteral("Blank"), QStringLiteral("N"));

  const QByteArray after = "; written by hand\r\n"
                           "[Prefs]\r\n"
                           "GridOn=Y\r\n"
                           "handlespin=9\r\n"
                           "Unknown=keep me\r\n"
                           "GridVis=Y\r\n"
                           "\r\n"
                           "# trailing comment of Prefs\r\n"
                           "[Someone Else]\r\n"
                           "Key=Value with = sign\r\n"
                           "junk line without equals\r\n"
                           "[Page]\r\n"
                           "Inches=N\r\n"
                           "Blank=N\r\n";
  EXPECT_EQ(ini.Serialize(), after);

  // Unchanged content writes back byte for byte.
  TIniFile same;
  // Without writes, Serialize returns the input exactly, including the missing final line break.
  same.Parse(before);
  EXPECT_EQ(same.Serialize(), before);
}

TEST(IniFile, LookupIgnoresCaseAndKeepsRawValues) {
  TIniFile ini;
  // ChartDir's value has spaces at both ends, Dup appears twice, and [prefs] repeats a section
  // name that differs only in case.
  ini.Parse("[Prefs]\nChartDir= /home/a b/  \nDup=first\nDup=second\n[prefs]\nLater=x\n"
            "[Empty]\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"prefs", "chartdir", QStringLiteral(" /home/a b/  ")},
      {"PREFS", "DUP", QStringLiteral("first")},
      {"Prefs", "Later", std::nullopt}, // the first section of a name is the one read
      {"Empty", "x", std::nullopt},
      {"Missing", "x", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.Value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.expected)
        << c.section << "/" << c.key;
  }
  EXPECT_TRUE(ini.HasSection(QStringLiteral("EMPTY")));
  // Keys lists Dup once and leaves out Later, so only the first Prefs section is read and each key
  // name appears once.
  EXPECT_EQ(ini.Keys(QStringLiteral("prefs")), (QStringList{"ChartDir", "Dup"}));
}

TEST(IniFile, NewSectionsGoToTheEndAndRemovalsTakeWholeLines) {
  TIniFile ini;
  // Erasing Info removes its header and its key, and deleting X removes the whole x=1 line. The
  // new section B is set off by a blank line here, but in an empty file it starts at the first
  // line.
  ini.Parse("[A]\nx=1\ny=2\n[Info]\nold=1\n");
  ini.EraseSection(QStringLiteral("info"));
  ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
  ini.WriteString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"));
  EXPECT_EQ(ini.Serialize(), QByteArray("[A]\ny=2\n\n[B]\nz=3\n"));

  TIniFile empty;
  empty.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(empty.Serialize(), QByteArray("[S]\nk=v\n"));
}

// A value can never make a line of its own: a file name with a line break in it must not turn
// into a second key.
TEST(IniFile, ValuesCannotInjectLines) {
  TIniFile ini;
  // Each line break character in the value becomes a space: "\r\n" gives two spaces and "\n" one,
  // so the file keeps a single section.
  ini.WriteString(QStringLiteral("Files"), QStringLiteral("File1"),
                  QStringLiteral("a\r\n[Prefs]\nGridOn=N"));
  TIniFile back;
  back.Parse(ini.Serialize());
  EXPECT_EQ(back.Sections(), QStringList{"Files"});
  EXPECT_EQ(back.Value(QStringLiteral("Files"), QStringLiteral("File1")),
            QStringLiteral("a  [Prefs] GridOn=N"));
}

TEST(IniFile, ReadsWindows1252AndUtf8) {
  TIniFile cp;
  // Input that is not valid UTF-8 is reported as Cp1252 and decoded by that code page, without
  // counting as damage.
  const TIniFile::ReadReport r = cp.Parse("[Dates]\nMonth3=M\xe4rz\nSym=\x80\x96\n");
  EXPECT_TRUE(r.Cp1252);
  EXPECT_FALSE(r.Damaged);
  EXPECT_EQ(cp.Value(QStringLiteral("Dates"), QStringLiteral("Month3")), QStringLiteral("März"));
  EXPECT_EQ(cp.Value(QStringLiteral("Dates"), QStringLiteral("Sym")), QString::fromUtf8("€–"));
  // Written back as UTF-8.
  EXPECT_TRUE(cp.Serialize().contains("M\xc3\xa4rz"));

  TIniFile utf;
  // With a UTF-8 byte order mark the text is read as UTF-8, and the mark is kept on writing back.
  const QByteArray withBom = "\xEF\xBB\xBF[Dates]\nMonth3=M\xc3\xa4rz\n";
  EXPECT_FALSE(utf.Parse(withBom).Cp1252);
  EXPECT_EQ(utf.Value(QStringLiteral("Dates"), QStringLiteral("Month3")), QStringLiteral("März"));
  EXPECT_EQ(utf.Serialize(), withBom);
}

// Damage is dropped line by line; what is sound is still read.
TEST(IniFile, DamagedInputKeepsTheSoundLines) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // Each case breaks one limit: control bytes and a NUL, a 10 MB line, or more than kMaxLines
  // lines. Each is reported Damaged, yet both Prefs keys are still found, even HandleSpin after
  // the binary junk. The output stays within kMaxFileBytes.
  const QByteArray longLine = "Long=" + QByteArray(10 * 1024 * 1024, 'x') + "\n";
  const QByteArray manyLines = QByteArray("a=b\n").repeated(TIniFile::kMaxLines + 10);
  QByteArray binary("[Prefs]\nGridOn=N\n\x01\x02");
  binary.append('\0');
  binary.append("\xff\xfe junk\nHandleSpin=9\n");
  const Case cases[] = {
      {"binary bytes", binary},
      {"10 MB line", "[Prefs]\nGridOn=N\nHandleSpin=9\n" + longLine},
      {"too many lines", "[Prefs]\nGridOn=N\nHandleSpin=9\n" + manyLines},
  };
  for (const Case& c : cases) {
    TIniFile ini;
    const TIniFile::ReadReport r = ini.Parse(c.bytes);
    EXPECT_TRUE(r.Damaged) << c.name;
    EXPECT_EQ(ini.Value(QStringLiteral("Prefs"), QStringLiteral("GridOn")), QStringLiteral("N"))
        << c.name;
    EXPECT_EQ(ini.Value(QStringLiteral("Prefs"), QStringLiteral("HandleSpin")), QStringLiteral("9"))
        << c.name;
    EXPECT_LE(ini.Serialize().size(), TIniFile::kMaxFileBytes) << c.name;
  }
}

// Two writers that save the same file at the same time leave one whole file: what one of them
// wrote, never a mix of both.
TEST(IniFile, ConcurrentWritersLeaveOneWholeFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("Sylvoran.ini"));
  TIniFile a;
  TIniFile b;
  // 4000 keys per file make every save large, so a file caught half-written would be seen by the
  // reader.
  for (int i = 0; i < 4000; ++i) {
    a.WriteString(QStringLiteral("S"), QStringLiteral("K%1").arg(i), QStringLiteral("aaaaaaaa"));
    b.WriteString(QStringLiteral("S"), QStringLiteral("K%1").arg(i), QStringLiteral("bbbbbbbb"));
  }
  const QByteArray bytesA = a.Serialize();
  const QByteArray bytesB = b.Serialize();
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  auto writer = [&](const TIniFile& ini) {
    for (int i = 0; i < 30; ++i) {
      if (!ini.Save(path)) {
        ++failures;
      }
    }
  };
  // Reads the file again and again while both writers save 30 times each. Any content other than
  // one of the two complete files counts as a failure, as does any failed Save.
  std::thread reader([&] {
    while (!stop) {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) {
        const QByteArray seen = f.readAll();
        if (seen != bytesA && seen != bytesB) {
          ++failures;
        }
      }
    }
  });
  std::thread t1(writer, std::cref(a));
  std::thread t2(writer, std::cref(b));
  t1.join();
  t2.join();
  stop = true;
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray last = f.readAll();
  EXPECT_TRUE(last == bytesA || last == bytesB);
  // No temporary files are left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Sylvoran.ini"});
}

TEST(IniFile, SaveIntoAFolderThatCannotBeWrittenFails) {
  TIniFile ini;
  ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
  QString error;
  // Folders cannot be created under /proc on Linux, so Save must return false and fill in the
  // error text.
  EXPECT_FALSE(ini.Save(QStringLiteral("/proc/no-such-folder/Sylvoran.ini"), &error));
  EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace sylvoran
