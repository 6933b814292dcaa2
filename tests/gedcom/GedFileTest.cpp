/*
 * Tests TGedFile, which opens a GEDCOM file, detects its encoding with or without a byte-order
 * mark, and returns each line as UTF-8 bytes without its line end. WriteFile puts test bytes into
 * a temporary folder, and ReadAll drains a file through ReadLine. The encoding suite checks that
 * UTF-8 and UTF-16 input with LF, CRLF or CR ends gives identical lines. Other tests cover mixed
 * line ends in plain bytes, a CRLF split across a read block, and a truncated UTF-16 tail. They
 * also cover continuation parts named .G00, .G01 and so on, StopParts, PeekLine and a missing
 * file.
 */
#include "gedcom/GedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Creates or overwrites the named file inside the temporary folder and returns its full path for
// Open.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// ReadLine returns false only when no line remains, so this loop also runs across any continuation
// parts TGedFile opens on its own.
QList<QByteArray> ReadAll(TGedFile& file) {
  QList<QByteArray> lines;
  QByteArray line;
  while (file.ReadLine(line))
    lines << line;
  return lines;
}

// Encodes each UTF-16 code unit by hand in the chosen byte order, with an optional byte-order
// mark; for example 'A' (0x0041) becomes 41 00 little-endian and 00 41 big-endian.
QByteArray Utf16(const QString& text, bool littleEndian, bool mark) {
  QByteArray out;
  if (mark)
    out += littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (littleEndian) {
      out += char(u & 0xFF);
      out += char(u >> 8);
    } else {
      out += char(u >> 8);
      out += char(u & 0xFF);
    }
  }
  return out;
}

struct EncodingCase {
  const char* Name;
  QByteArray Bytes;
  // The encoding that Open must report for these bytes.
  GedEncoding Encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
  *os << c.Name;
}

class GedFileEncodings : public ::testing::TestWithParam<EncodingCase> {};

// Every encoding and every kind of line end gives the same three lines.
TEST_P(GedFileEncodings, ReadsTheSameLines) {
  QTemporaryDir dir;
  TGedFile file;
  ASSERT_TRUE(file.Open(WriteFile(dir, QStringLiteral("a.ged"), GetParam().Bytes)));
  // The encoding is known straight after Open, before any line is read.
  EXPECT_EQ(file.Encoding(), GetParam().Encoding);
  const QList<QByteArray> lines = ReadAll(file);
  ASSERT_EQ(lines.size(), 3) << GetParam().Name;
  EXPECT_EQ(lines[0], QByteArray("0 HEAD"));
  // The ø and € come back as UTF-8 bytes whatever the file's own encoding, so callers see one byte
  // form.
  EXPECT_EQ(lines[1], QByteArray("1 NAME J\xC3\xB8rgen \xE2\x82\xAC"));
  EXPECT_EQ(lines[2], QByteArray("0 TRLR"));
}

// Joins three lines with the given line end and leaves the last line bare; cases that append one
// more end check that a trailing line end adds no empty fourth line.
QString Text(const char* eol) {
  return QStringLiteral("0 HEAD|1 NAME J\u00F8rgen \u20AC|0 TRLR")
      .replace(QLatin1Char('|'), QLatin1String(eol));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, GedFileEncodings,
    ::testing::Values(
        EncodingCase{"utf8 lf", "\xEF\xBB\xBF" + Text("\n").toUtf8(), GedEncoding::Utf8},
        EncodingCase{"utf8 crlf", "\xEF\xBB\xBF" + Text("\r\n").toUtf8() + "\r\n",
                     GedEncoding::Utf8},
        EncodingCase{"utf8 cr", "\xEF\xBB\xBF" + Text("\r").toUtf8() + "\r", GedEncoding::Utf8},
        EncodingCase{"utf16le mark", Utf16(Text("\r\n"), true, true), GedEncoding::Utf16LE},
        EncodingCase{"utf16be mark", Utf16(Text("\n"), false, true), GedEncoding::Utf16BE},
        EncodingCase{"utf16le bare", Utf16(Text("\r"), true, false), GedEncoding::Utf16LE},
        EncodingCase{"utf16be bare", Utf16(Text("\r\n"), false, false), GedEncoding::Utf16BE}));

TEST(GedFile, ByteFileLineEnds) {
  QTemporaryDir dir;
  TGedFile file;
  // With no mark and no UTF-16 pattern, the file is read as plain bytes.
  ASSERT_TRUE(file.Open(WriteFile(dir, "b.ged", "a\rb\r\nc\n\nd\r\re")));
  EXPECT_EQ(file.Encoding(), GedEncoding::Bytes);
  // A CR followed by LF counts as one end, but "\n\n" and "\r\r" each leave an empty line between
  // them.
  EXPECT_EQ(ReadAll(file), (QList<QByteArray>{"a", "b", "c", "", "d", "", "e"}));
}

TEST(GedFile, CrLfSplitAcrossReadsIsOneLineEnd) {
  QTemporaryDir dir;
  // The CR falls on the last byte of the first 64 KB block and its LF on the first of the next.
  QByteArray first(64 * 1024 - 1, 'x');
  TGedFile file;
  ASSERT_TRUE(file.Open(WriteFile(dir, "c.ged", first + "\r\nnext\r\n")));
  const QList<QByteArray> lines = ReadAll(file);
  ASSERT_EQ(lines.size(), 2);
  // The whole 65535-byte line comes back intact, with no stray empty line: a CR at a block's last
  // byte must wait for the next block to see whether an LF follows.
  EXPECT_EQ(lines[0].size(), first.size());
  EXPECT_EQ(lines[1], QByteArray("next"));
}

TEST(GedFile, OddByteAndLoneSurrogateAtTheEnd) {
  QTemporaryDir dir;
  QByteArray bytes = Utf16(QStringLiteral("0 A\n1 B"), true, true);
  bytes += QByteArray("\x3D\xD8", 2); // a high surrogate with no partner
  bytes += 'Z';                       // a single byte left over
  TGedFile file;
  ASSERT_TRUE(file.Open(WriteFile(dir, "d.ged", bytes)));
  const QList<QByteArray> lines = ReadAll(file);
  ASSERT_EQ(lines.size(), 2);
  // The unpaired surrogate becomes U+FFFD (EF BF BD in UTF-8), and the odd last byte is still kept
  // as "Z", so a damaged tail does not lose the line.
  EXPECT_EQ(lines[1], QByteArray("1 B\xEF\xBF\xBDZ"));
}

TEST(GedFile, ContinuationPartsFoundWithoutRegardToCase) {
  QTemporaryDir dir;
  // Continuation parts share the base name in any letter case and are numbered from .G00 upward.
  const QString first = WriteFile(dir, "Family.GED", "0 HEAD\n1 A\n");
  WriteFile(dir, "family.g00", "1 B\n");
  WriteFile(dir, "FAMILY.G01",
            "\xEF\xBB\xBF"
            "1 C\n0 TRLR\n");
  WriteFile(dir, "Family.G03", "1 never read\n"); // after a gap: not a part
  TGedFile file;
  ASSERT_TRUE(file.Open(first));
  EXPECT_EQ(ReadAll(file), (QList<QByteArray>{"0 HEAD", "1 A", "1 B", "1 C", "0 TRLR"}));
  // Two continuation parts were read after the first file.
  EXPECT_EQ(file.PartNo(), 2);
  // The mark at the start of FAMILY.G01 is not part of line "1 C", and Encoding reports Utf8 once
  // that part is read.
  EXPECT_EQ(file.Encoding(), GedEncoding::Utf8);
}

TEST(GedFile, StoppedPartsAreNotOpened) {
  QTemporaryDir dir;
  const QString first = WriteFile(dir, "x.ged", "0 HEAD\n");
  WriteFile(dir, "x.G00", "1 B\n");
  TGedFile file;
  ASSERT_TRUE(file.Open(first));
  QByteArray line;
  ASSERT_TRUE(file.ReadLine(line));
  // After StopParts no further part is opened, so once the current part is used up, ReadLine
  // returns false although x.G00 exists.
  file.StopParts();
  EXPECT_FALSE(file.ReadLine(line));
}

// The part "x.G00" chosen itself is the first part: it is not read again as its own
// continuation, and the part after it follows.
TEST(GedFile, AChosenPartIsReadOnce) {
  QTemporaryDir dir;
  const QString part = WriteFile(dir, "x.G00", "0 HEAD\n1 B\n");
  WriteFile(dir, "x.G01", "1 C\n");
  TGedFile file;
  // Opening a numbered part directly starts there; only the parts numbered after it are read as
  // continuations.
  ASSERT_TRUE(file.Open(part));
  EXPECT_EQ(ReadAll(file), (QList<QByteArray>{"0 HEAD", "1 B", "1 C"}));
}

// Looking ahead reads nothing away from the lines that follow, and stays in the current part.
TEST(GedFile, PeekedLinesAreReadAgain) {
  QTemporaryDir dir;
  const QString first = WriteFile(dir, "p.ged", "0 HEAD\n1 CHAR ANSEL\n");
  WriteFile(dir, "p.G00", "0 TRLR\n");
  TGedFile file;
  ASSERT_TRUE(file.Open(first));
  QByteArray line;
  // PeekLine counts from the next unread line, 0 being that line itself.
  ASSERT_TRUE(file.PeekLine(1, line));
  EXPECT_EQ(line, QByteArray("1 CHAR ANSEL"));
  EXPECT_FALSE(file.PeekLine(2, line)) << "the next part is not looked into";
  ASSERT_TRUE(file.PeekLine(0, line));
  EXPECT_EQ(line, QByteArray("0 HEAD"));
  // Peeking consumed nothing: all lines, including the peeked ones and the next part, are still
  // read in order.
  EXPECT_EQ(ReadAll(file), (QList<QByteArray>{"0 HEAD", "1 CHAR ANSEL", "0 TRLR"}));
}

TEST(GedFile, MissingFileFails) {
  QTemporaryDir dir;
  TGedFile file;
  EXPECT_FALSE(file.Open(dir.filePath("none.ged")));
  // A failed Open leaves a non-empty message in ErrorString.
  EXPECT_FALSE(file.ErrorString().isEmpty());
}

} // namespace
} // namespace sylvoran
