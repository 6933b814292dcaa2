// Imports of the real GEDCOM files that other programs wrote.
#include "GedTestUtil.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::GedImportFixture;
using testing::TestdataPath;

// The file's text, decoded by its byte-order mark (enough to count its records).
QString FileText(const QString& path) {
  // Without a byte-order mark the bytes are read as Latin-1, which maps each byte to one
  // character, so ASCII tags and cross-reference ids still match whether the file is really UTF-8
  // or ANSEL; only the counting in CountRecords depends on this text.
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  // The mark is FF FE for little-endian UTF-16; mid(2) drops those two bytes so the decoded text
  // starts at the file's first line rather than with a mark character.
  if (bytes.startsWith("\xFF\xFE"))
    return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF"))
    return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
  return QString::fromLatin1(bytes);
}

// Counts the level-0 lines that carry a cross-reference id and the given tag, e.g. "\n0 @I1@
// INDI\n" counts for "INDI"; the required whitespace after the tag keeps "FAM" from also matching
// a "FAMC" or "FAMS" line.
int CountRecords(const QString& text, const char* tag) {
  // Without the multiline option "^" matches only at the very start of the text, so every later
  // record has to follow a CR or LF; this covers CR-only, LF-only and CRLF files alike.
  const QRegularExpression re(QStringLiteral("(?:^|[\\r\\n])0 @[^@]+@ ") + QLatin1String(tag) +
                              QStringLiteral("\\s"));
  int n = 0;
  auto it = re.globalMatch(text);
  while (it.hasNext()) {
    it.next();
    ++n;
  }
  return n;
}

// Each instance gets one file name from the list below; the fixture supplies Import, Count and
// Value against the imported tables.
class TestdataImport : public ::testing::TestWithParam<const char*>, public GedImportFixture {};

TEST_P(TestdataImport, EveryPersonAndFamilyIsStored) {
  const QString path = TestdataPath(GetParam());
  // A missing file skips the instance instead of failing it, so the suite still runs where the
  // test data is absent.
  if (!QFileInfo::exists(path))
    GTEST_SKIP() << "test file missing: " << path.toStdString();
  const GedImportResult r = Import(path);
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  // The expected counts come from the raw file, independently of the importer, so a record the
  // import drops or duplicates shows up as a mismatch.
  const QString text = FileText(path);
  const int people = CountRecords(text, "INDI");
  const int families = CountRecords(text, "FAM");
  EXPECT_EQ(Count("People"), people);
  EXPECT_EQ(Count("Families"), families);
  // Every stored person must have a Description; a NULL one fails this instance.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM People WHERE Description IS NULL")).toInt(),
            0);
}

// Covers both UTF-16 byte orders of the same sample and a CR-only torture file beside its CR+LF
// twin.
INSTANTIATE_TEST_SUITE_P(Files, TestdataImport,
                         ::testing::Values("555SAMPLE.GED", "555SAMPLE16BE.GED",
                                           "555SAMPLE16LE.GED", "MINIMAL555.GED", "REMARR.GED",
                                           "SSMARR.GED", "TGC55C.ged", "TGC55CLF.ged",
                                           "royal92.ged"));

class TestdataFile : public ::testing::Test, public GedImportFixture {
protected:
  void Need(const char* name) {
    if (!QFileInfo::exists(TestdataPath(name)))
      GTEST_SKIP() << "test file missing: " << name;
  }
  // Every row of the tables that hold the import, as text.
  QStringList Dump() {
    // Each row becomes "Table:cell|cell|…" so the dumps of two imports compare as plain string
    // lists.
    QStringList out;
    for (const char* table : {"People", "Families", "Links", "Aliases", "Notes", "Sources",
                              "Documents", "Repositories"}) {
      // Sorting by the first three columns fixes the order of the rows, so two imports that store
      // the same rows in a different order still give the same dump.
      for (const QVariantList& row : Rows(QStringLiteral("SELECT * FROM ") + QLatin1String(table) +
                                          QStringLiteral(" ORDER BY 1, 2, 3"))) {
        QStringList cells;
        for (const QVariant& v : row)
          cells << (v.typeId() == QMetaType::QByteArray
                        ? QString::fromLatin1(v.toByteArray().toHex())
                        : v.toString());
        out << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
      }
    }
    return out;
  }
};

// The two files differ only in their line endings; the second Dump must equal the first, which
// also requires the second Import to leave none of the first import's rows behind.
TEST_F(TestdataFile, CrOnlyTortureTestReadsLikeItsCrLfTwin) {
  Need("TGC55C.ged");
  Need("TGC55CLF.ged");
  const GedImportResult cr = Import(TestdataPath("TGC55C.ged"));
  ASSERT_TRUE(cr.Ok());
  const QStringList crRows = Dump();
  const GedImportResult crlf = Import(TestdataPath("TGC55CLF.ged"));
  ASSERT_TRUE(crlf.Ok());
  EXPECT_EQ(crRows, Dump());
  EXPECT_EQ(cr.TagCount, crlf.TagCount);
  EXPECT_EQ(cr.ErrorCount, crlf.ErrorCount);
  // Guards against both dumps being empty and so trivially equal.
  EXPECT_GT(crRows.size(), 50);
}

TEST_F(TestdataFile, AnselTortureTestGivesUnicode) {
  Need("TGC55CLF.ged");
  const GedImportResult r = Import(TestdataPath("TGC55CLF.ged"));
  ASSERT_TRUE(r.Ok());
  EXPECT_TRUE(r.HeaderLines.contains(
      QStringLiteral("Data copyright: \u00A9 1997 by H. Eichmann, parts \u00A9 1999-2000 by J. A. "
                     "Nairn.")));
  // The notes of "Lucy Special ANSEL" list the special characters, those of "Charlie
  // Accented ANSEL" every accent on every letter.
  const QString lucy =
      Value(QStringLiteral("SELECT n.Notes FROM Notes n JOIN People p ON p.Code = n.RecordCode "
                           "AND n.RecordType = 'P' WHERE p.Firstnames LIKE 'Lucy%'"))
          .toString();
  EXPECT_TRUE(lucy.contains(QStringLiteral("slash l - uppercase (\u0141)")));
  EXPECT_TRUE(lucy.contains(QStringLiteral("thorn - lowercase (\u00FE)")));
  EXPECT_TRUE(lucy.contains(QStringLiteral("es zet (\u00DF)")));
  EXPECT_TRUE(lucy.contains(QStringLiteral("british pound (\u00A3)")));
  const QString charlie =
      Value(QStringLiteral("SELECT n.Notes FROM Notes n JOIN People p ON p.Code = n.RecordCode "
                           "AND n.RecordType = 'P' WHERE p.Firstnames LIKE 'Charlie%'"))
          .toString();
  // A letter that has a precomposed Unicode form arrives precomposed (U+00C1 for acute A), while
  // one that has none keeps a combining mark (B followed by U+0301).
  EXPECT_TRUE(charlie.contains(QStringLiteral("\u00C1\u0042\u0301")));   // acute A, B
  EXPECT_TRUE(charlie.contains(QStringLiteral("\u00E4b\u0308c\u0308"))); // umlaut a, b, c
  EXPECT_TRUE(charlie.contains(QStringLiteral("\u00C7")));               // cedilla C
  EXPECT_TRUE(charlie.contains(QStringLiteral("\u0161")));               // caron s
  // The three children without SEX keep both their parents.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM People WHERE Male IS NULL")).toInt(), 3);
}

// Both UTF-16 files must give exactly the rows of the 8-bit sample, so the import's result does
// not depend on the encoding.
TEST_F(TestdataFile, Utf16FilesInBothByteOrders) {
  Need("555SAMPLE16LE.GED");
  Need("555SAMPLE16BE.GED");
  Need("555SAMPLE.GED");
  ASSERT_TRUE(Import(TestdataPath("555SAMPLE.GED")).Ok());
  const QStringList utf8 = Dump();
  for (const char* name : {"555SAMPLE16LE.GED", "555SAMPLE16BE.GED"}) {
    ASSERT_TRUE(Import(TestdataPath(name)).Ok()) << name;
    EXPECT_EQ(Dump(), utf8) << name;
    // Firstnames and Surname are joined with "/" so that a space kept at the end of the given
    // names, before the surname, is visible in the comparison.
    EXPECT_EQ(
        Value(QStringLiteral("SELECT Firstnames || '/' || Surname FROM People WHERE Code = 1"))
            .toString(),
        QStringLiteral("Robert Eugene /Williams"));
    EXPECT_EQ(Value(QStringLiteral("SELECT Title FROM Documents")).toString(),
              QStringLiteral("Madison County Birth, Death, and Marriage Records"));
  }
}

// RecType 'P' rows are partner links; both partners of the same-sex couple must be linked, not
// only one per sex.
TEST_F(TestdataFile, SameSexMarriageKeepsBothPartners) {
  Need("SSMARR.GED");
  ASSERT_TRUE(Import(TestdataPath("SSMARR.GED")).Ok());
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Links WHERE RecType = 'P'")).toInt(), 2);
}

TEST_F(TestdataFile, RemarriageKeepsEveryFamily) {
  Need("REMARR.GED");
  ASSERT_TRUE(Import(TestdataPath("REMARR.GED")).Ok());
  // Mary (I2) is a partner in three families, in the order of her FAMS lines.
  const auto rows = Rows(QStringLiteral(
      "SELECT ChildMarr FROM Links WHERE RecType = 'P' AND PersFam = 2 ORDER BY \"Order\""));
  // In a partner row ChildMarr holds the family code, so the three rows, ordered by "Order", must
  // name families 1, 2 and 3 in that order.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toInt(), 1);
  EXPECT_EQ(rows[1][0].toInt(), 2);
  EXPECT_EQ(rows[2][0].toInt(), 3);
}

TEST_F(TestdataFile, RoyalFamiliesOfEurope) {
  Need("royal92.ged");
  const GedImportResult r = Import(TestdataPath("royal92.ged"));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(Count("People"), 3010);
  EXPECT_EQ(Count("Families"), 1422);
  // Stats2 lists FAM before INDI, and its counts match the table counts checked above.
  EXPECT_EQ(r.Stats2().value(0), QStringLiteral("1422 FAM records"));
  EXPECT_EQ(r.Stats2().value(1), QStringLiteral("3010 INDI records"));
  // RecType 'F' rows are child links; the bound is only a lower limit, not an exact count.
  EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM Links WHERE RecType = 'F'")).toInt(), 1900);
}

} // namespace
} // namespace sylvoran
