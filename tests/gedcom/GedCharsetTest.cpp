/*
 * Tests DecodeGedBytes, which turns the raw bytes of a GEDCOM value into a QString for a given
 * GedCharSet, and the list of IBM code pages offered to the user. A parameterized suite feeds one
 * CharsetCase per run and compares the decoded text with the expected Unicode. Two plain tests
 * check that ASCII passes through unchanged in several sets. They also check that
 * IbmCodePageCaptions and IbmCodePageAt agree on order and fall back to the first page.
 */
#include "gedcom/GedCharset.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

struct CharsetCase {
  // The character set the bytes are decoded with.
  GedCharSet Set;
  // Raw input bytes, often above 0x7F, so the literals are split wherever a hex escape would
  // otherwise swallow the following letter.
  QByteArray Bytes;
  // The exact text expected; a null QString where the input yields no characters at all.
  QString Expected;
};

// Names each case after the set's enum value and the hex of its bytes, so gtest's output
// identifies a failing case without printing raw bytes.
void PrintTo(const CharsetCase& c, std::ostream* os) {
  *os << "set" << static_cast<int>(c.Set) << "_" << c.Bytes.toHex().constData();
}

class GedCharsetDecode : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(GedCharsetDecode, TranslatesToUnicode) {
  const CharsetCase& c = GetParam();
  // On failure, the streamed message decodes again to show the actual result as UTF-8 text.
  EXPECT_EQ(DecodeGedBytes(c.Bytes, c.Set), c.Expected)
      << "got " << DecodeGedBytes(c.Bytes, c.Set).toStdString();
}

// ANSEL marks precede their letter and compose when a precomposed form exists ("\xE2" "e" gives
// U+00E9), else follow it as a combining mark ("\xE2" "x" gives "x" U+0301). Marks apply in byte
// order: "\xE8\xE2u" composes fully to U+01D8, while "\xE2\xE8u" gives U+00FA then U+0308. Marks
// with no letter after them are dropped, so "\xE2\xE8" yields a null string. For UTF-8, a broken
// sequence falls back to Windows-1252 per byte: truncated "\xE2\x82" gives U+00E2 U+201A, and
// overlong "\xC0\xAF" gives U+00C0 U+00AF rather than "/".
INSTANTIATE_TEST_SUITE_P(
    Sets, GedCharsetDecode,
    ::testing::Values(
        // ANSEL: marks stand before their letter and are composed with it.
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xE2"
                               "e"),
                    QString(QChar(0xE9))},
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xE2"
                               "x"),
                    QStringLiteral("x\u0301")},
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xE5"
                               "a"),
                    QString(QChar(0x101))},
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xE8"
                               "A"),
                    QString(QChar(0xC4))},
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xF0"
                               "c"),
                    QString(QChar(0xE7))},
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xE9"
                               "s"),
                    QString(QChar(0x161))},
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xE8\xE2"
                               "u"),
                    QString(QChar(0x1D8))},
        CharsetCase{GedCharSet::Ansel,
                    QByteArray("\xE2\xE8"
                               "u"),
                    QStringLiteral("\u00FA\u0308")},
        CharsetCase{GedCharSet::Ansel, QByteArray("\xE2\xB1"), QStringLiteral("\u0142\u0301")},
        CharsetCase{GedCharSet::Ansel, QByteArray("ab\xE2"), QStringLiteral("ab")},
        CharsetCase{GedCharSet::Ansel, QByteArray("\xE2\xE8"), QString()},
        CharsetCase{GedCharSet::Ansel, QByteArray("\xA1\xB1\xA5\xCF\xC3\xB9"),
                    QStringLiteral("\u0141\u0142\u00C6\u00DF\u00A9\u00A3")},
        // IBM code pages.
        CharsetCase{GedCharSet::Ibm437, QByteArray("\x81\xC4\x9E"),
                    QStringLiteral("\u00FC\u2500\u20A7")},
        CharsetCase{GedCharSet::Ibm850, QByteArray("\xD5\x9B"), QStringLiteral("\u0131\u00F8")},
        CharsetCase{GedCharSet::Ibm860, QByteArray("\x84"), QStringLiteral("\u00E3")},
        CharsetCase{GedCharSet::Ibm863, QByteArray("\x84"), QStringLiteral("\u00C2")},
        CharsetCase{GedCharSet::Ibm865, QByteArray("\x9B\xAF"), QStringLiteral("\u00F8\u00A4")},
        // Macintosh and Windows.
        CharsetCase{GedCharSet::Macintosh, QByteArray("\x8E\xA1\xDB\xCA"),
                    QStringLiteral("\u00E9\u00B0\u00A4\u00A0")},
        CharsetCase{GedCharSet::Ansi, QByteArray("\x80\xE9\x9C"),
                    QStringLiteral("\u20AC\u00E9\u0153")},
        // UTF-8: every character decoded; broken sequences read as Windows-1252 bytes.
        CharsetCase{GedCharSet::Utf8, QByteArray("\xC3\xA9\xE2\x82\xAC\xCE\xB1"),
                    QStringLiteral("\u00E9\u20AC\u03B1")},
        CharsetCase{GedCharSet::Utf8, QByteArray("\xF0\x9F\x98\x80"), QStringLiteral("\U0001F600")},
        CharsetCase{GedCharSet::Utf8, QByteArray("a\xE2\x82"), QStringLiteral("a\u00E2\u201A")},
        CharsetCase{GedCharSet::Utf8, QByteArray("\xE9t\xE9"), QStringLiteral("\u00E9t\u00E9")},
        CharsetCase{GedCharSet::Utf8, QByteArray("\xC0\xAF"), QStringLiteral("\u00C0\u00AF")}));

// Bytes below 0x80 must map to themselves in every listed set; QString::fromLatin1 maps each byte
// to the same code point, so it serves as the expected text.
TEST(GedCharset, PlainAsciiStaysInEverySet) {
  const QByteArray ascii("Smith, John 1850 @#");
  for (GedCharSet cs : {GedCharSet::Ansi, GedCharSet::Ansel, GedCharSet::Macintosh,
                        GedCharSet::Ibm437, GedCharSet::Ibm850, GedCharSet::Utf8}) {
    EXPECT_EQ(DecodeGedBytes(ascii, cs), QString::fromLatin1(ascii));
  }
}

TEST(GedCharset, CodePageList) {
  // The captions' order is the index order that IbmCodePageAt and the import form's IBMCodePage
  // combo rely on.
  EXPECT_EQ(IbmCodePageCaptions(),
            (QStringList{"437 - English", "850 - Latin I", "860 - Portuguese",
                         "863 - Canadian-French", "865 - Nordic"}));
  // Index 4 is the fifth caption, "865 - Nordic".
  EXPECT_EQ(IbmCodePageAt(4), GedCharSet::Ibm865);
  // Indices below zero or past the list both fall back to Ibm437, the first entry.
  EXPECT_EQ(IbmCodePageAt(-1), GedCharSet::Ibm437);
  EXPECT_EQ(IbmCodePageAt(9), GedCharSet::Ibm437);
}

} // namespace
} // namespace sylvoran
