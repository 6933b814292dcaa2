/*
 * Runs whole GEDCOM imports into a temporary database through GedImportFixture and checks what
 * lands in the tables and in the error log. The GedImport fixture adds helpers that read back a
 * person's column, the family links of a kind and an owner's notes with bound SQL; each test
 * builds a file with Ged, sets options, imports with ImportText or Import, then queries. Sections
 * cover the line walk and its recovery from bad lines, dates, names and sex, cross references and
 * the family model, citations and notes, user-defined fields, record codes, descriptions, and the
 * run itself with its options window, abort and headless entry point.
 */
#include "GedTestUtil.h"

#include "../support/TestServices.h"
#include "dates/DateRec.h"
#include "dates/DayNumber.h"
#include "gedcom/GedMapper.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Ged;
using testing::GedImportFixture;

class GedImport : public ::testing::Test, public GedImportFixture {
protected:
  // The column name is quoted with QuoteIdent because names such as "Birth date~J" hold spaces and
  // tildes, and the code is bound as ?1; NULL reads as an empty string here, so tests use Person
  // to tell NULL apart.
  QString PersonText(int code, const char* field) {
    return Value(QStringLiteral("SELECT ") + QuoteIdent(QString::fromLatin1(field)) +
                     QStringLiteral(" FROM People WHERE Code = ?1"),
                 {code})
        .toString();
  }
  // Returns the raw value, so a test can check isValid() for NULL and compare integer columns as
  // qint64.
  QVariant Person(int code, const char* field) {
    return Value(QStringLiteral("SELECT ") + QuoteIdent(QString::fromLatin1(field)) +
                     QStringLiteral(" FROM People WHERE Code = ?1"),
                 {code});
  }
  // Links of a kind as "PersFam>ChildMarr@Order" in primary order.
  QStringList Links(const char* type) {
    QStringList out;
    // Ordered by PersFam then ChildMarr; a row 1, 2, 10 prints "1>2@10", and since Order is read
    // as a double, 10.0 prints as 10.
    for (const QVariantList& r :
         Rows(QStringLiteral("SELECT PersFam, ChildMarr, \"Order\" FROM Links WHERE RecType = ?1 "
                             "ORDER BY PersFam, ChildMarr"),
              {QString::fromLatin1(type)}))
      out << QStringLiteral("%1>%2@%3").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toDouble());
    return out;
  }
  QStringList NotesOf(const char* type, int code) {
    QStringList out;
    // All note rows of one owner, in the order of their codes.
    for (const QVariantList& r : Rows(QStringLiteral("SELECT Notes FROM Notes WHERE RecordType = "
                                                     "?1 AND RecordCode = ?2 ORDER BY Code"),
                                      {QString::fromLatin1(type), code}))
      out << r[0].toString();
    return out;
  }
};

// ---------------------------------------------------------------------------------------------
// The walk

TEST_F(GedImport, UnknownSubtreeIsLoggedOnceAndTheRecordGoesOn) {
  // The unknown _FOO line and its deeper _BAR and _BAZ lines give a single log entry, and the NAME
  // after them is still read into I1.
  const auto r = ImportText(Ged("0 @I1@ INDI\n1 _FOO x\n2 _BAR y\n3 _BAZ z\n1 NAME Ann /Lee/\n"
                                "0 @I2@ INDI\n1 NAME Bob /Lee/\n"));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral("_FOO tag invalid")});
  EXPECT_EQ(PersonText(1, "Firstnames"), QStringLiteral("Ann "));
  EXPECT_EQ(Count("People"), 2);
}

TEST_F(GedImport, LevelJumpIsSkippedAndTheRestOfTheFileIsRead) {
  // "3 DATE" jumps two levels below NAME; it and its "4 X y" line are dropped with one message,
  // and "1 SEX F" is read again, giving Male 0.
  const auto r = ImportText(Ged("0 @I1@ INDI\n1 NAME Ann /Lee/\n3 DATE 1900\n4 X y\n1 SEX F\n"
                                "0 @I2@ INDI\n1 NAME Bob /Lee/\n"));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral(
                             "Level 3 does not follow the line before it - ignoring sub tags")});
  EXPECT_EQ(Person(1, "Male"), QVariant(qint64(0)));
  EXPECT_EQ(Count("People"), 2);
}

TEST_F(GedImport, BadLinesAreLoggedOnceWithoutTheirSubLines) {
  // Four faults in one file: "@@" drops the whole first record with its NAME and GIVN, "@F1"
  // without a closing @ drops FAMS and its NOTE, a bare "2" drops DEEP below it, and "x2" is not a
  // level; each logs once and nothing below it is logged.
  const auto r = ImportText(Ged("0 @@ INDI\n1 NAME Lost /Line/\n2 GIVN Lost\n"
                                "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F1\n2 NOTE gone\n"
                                "1 SEX F\n2\n3 DEEP x\n1 BIRT\nx2 DATE 1900\n"
                                "0 @I2@ INDI\n1 NAME Bob /Lee/\n"));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(LogErrors(),
            (QStringList{QStringLiteral("Couldn't parse reference"),
                         QStringLiteral("Couldn't parse reference"),
                         QStringLiteral("Line has level number but no tag - ignoring sub tags"),
                         QStringLiteral("'x2' is not a valid integer value")}));
  EXPECT_EQ(Count("People"), 2);
  EXPECT_EQ(PersonText(1, "Firstnames"), QStringLiteral("Ann "));
  EXPECT_EQ(PersonText(2, "Firstnames"), QStringLiteral("Bob "));
}

TEST_F(GedImport, FileWithoutTrailerIsReadToItsEnd) {
  options.DupTagsFirst = false; // the last name is held back until the record ends
  // The file is not wrapped by Ged, and the NOTE record is the last thing in it, so both the
  // held-back NAME and the note must be flushed when the text ends.
  const auto r = ImportText("0 HEAD\n1 CHAR ANSI\n"
                            "0 @I1@ INDI\n1 NAME Old /Name/\n1 NAME New /Name/\n1 NOTE @N1@\n"
                            "0 @N1@ NOTE First line\n1 CONT second line\n");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(PersonText(1, "Firstnames"), QStringLiteral("New "));
  // CONT starts a new line, joined with CR LF.
  EXPECT_EQ(NotesOf("P", 1), QStringList{QStringLiteral("First line\r\nsecond line")});
  EXPECT_TRUE(LogErrors().isEmpty()) << LogErrors().join('|').toStdString();
}

TEST_F(GedImport, RecordStartsAtEveryLevelZeroLine) {
  // A person record without its identifier is not stored, and its lines must not land in the
  // person before it.
  const auto r = ImportText(Ged("0 @I1@ INDI\n1 NAME Ann /Lee/\n0 INDI\n1 SEX M\n1 NAME Bob /Bad/\n"
                                "1 NOTE lost\n"));
  ASSERT_TRUE(r.Ok());
  // The SEX M of the record without an identifier must not reach I1, so I1's Male stays NULL.
  EXPECT_FALSE(Person(1, "Male").isValid());
  EXPECT_EQ(PersonText(1, "Surname"), QStringLiteral("Lee"));
  EXPECT_EQ(Count("People"), 1);
  EXPECT_EQ(Count("Notes"), 0);
  EXPECT_TRUE(LogErrors().isEmpty()) << LogErrors().join('|').toStdString();
}

// ---------------------------------------------------------------------------------------------
// Dates

struct DateCase {
  const char* Value;
  // When true, a date the parser refuses is still kept as text in ~D; when false, ~D stays NULL,
  // as the last BET case shows.
  bool InvalidDates;
  const char* Text; // Birth date~D; nullptr: empty
  bool HasDay;      // Birth date~J holds a day number
  // The civil date whose day number ~J must hold; parts the file leaves out are 1, so "ABT 1850"
  // expects 1 Jan 1850.
  int Day, Month, Year;
  // Whether the import writes any error to the log for this value.
  bool LogsError;
};

// Names a case in gtest output by its value and by whether invalid dates are kept.
void PrintTo(const DateCase& c, std::ostream* os) {
  *os << "\"" << c.Value << "\"" << (c.InvalidDates ? " kept as text" : "");
}

class GedImportDates : public ::testing::TestWithParam<DateCase>, public GedImportFixture {};

TEST_P(GedImportDates, StoredAsRecordTextAndDayNumber) {
  const DateCase& c = GetParam();
  // Must be set before ImportText, which reads the options member.
  options.InvalidDates = c.InvalidDates;
  ASSERT_TRUE(ImportText(Ged(QByteArray("0 @I1@ INDI\n1 BIRT\n2 DATE ") + c.Value + "\n")).Ok());
  const QVariantList row =
      Rows(QStringLiteral("SELECT \"Birth date~D\", \"Birth date~J\", \"Birth date~B\", "
                          "\"Birth date\", \"Search date~D\" FROM People WHERE Code = 1"))
          .value(0);
  ASSERT_EQ(row.size(), 5);
  if (c.Text) {
    EXPECT_EQ(row[0].toString(), QString::fromUtf8(c.Text));
    EXPECT_EQ(row[4].toString(), QString::fromUtf8(c.Text));
    // Whenever ~D has text, ~B holds a 70-byte serialized date record, even for a date kept only
    // as text.
    EXPECT_EQ(row[2].toByteArray().size(), 70);
  } else {
    EXPECT_FALSE(row[0].isValid());
  }
  EXPECT_FALSE(row[3].isValid()); // the date field itself stays empty
  if (c.HasDay) {
    // The expected number is counted with kEnglishCalendarChange, so the import must use the same
    // calendar change to match.
    EXPECT_EQ(row[1].toInt(),
              DayNumber(CivilDate{c.Day, c.Month, c.Year, true}, kEnglishCalendarChange));
  } else {
    EXPECT_FALSE(row[1].isValid());
  }
  EXPECT_EQ(!LogErrors().isEmpty(), c.LogsError) << LogErrors().join('|').toStdString();
}

// The cases pin the normalizing: "abt" becomes "ABT" and "Dec" keeps its case, "1749/50" keeps the
// first year, a bracketed phrase loses its brackets and gets no day number, and a range or an
// impossible day is kept as text with an error.
INSTANTIATE_TEST_SUITE_P(
    Values, GedImportDates,
    ::testing::Values(DateCase{"3 DEC 1900", true, "3 Dec 1900", true, 3, 12, 1900, false},
                      DateCase{"ABT 1850", true, "ABT 1850", true, 1, 1, 1850, false},
                      DateCase{"abt Dec 1850", true, "ABT Dec 1850", true, 1, 12, 1850, false},
                      DateCase{"1749/50", true, "1749", true, 1, 1, 1749, false},
                      DateCase{"(in his youth)", true, "in his youth", false, 0, 0, 0, false},
                      DateCase{"BET 1850 AND 1860", true, "BET 1850 AND 1860", false, 0, 0, 0,
                               true},
                      DateCase{"BET 1850 AND 1860", false, nullptr, false, 0, 0, 0, true},
                      DateCase{"30 FEB 1900", true, "30 FEB 1900", false, 0, 0, 0, true}));

TEST_F(GedImport, AfterAndBeforeSortAroundThePlainDate) {
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 BIRT\n2 DATE AFT 1900\n0 @I2@ INDI\n1 BIRT\n2 DATE "
                             "1900\n0 @I3@ INDI\n1 BIRT\n2 DATE BEF 1900\n"))
                  .Ok());
  const int plain = Person(2, "Birth date~J").toInt();
  // AFT sorts one day after the plain year and BEF one day before: if 1900 gives day N, AFT gives
  // N+1 and BEF N-1.
  EXPECT_EQ(Person(1, "Birth date~J").toInt(), plain + 1);
  EXPECT_EQ(Person(3, "Birth date~J").toInt(), plain - 1);
  TDateRec rec;
  const QByteArray bytes = Person(1, "Birth date~B").toByteArray();
  // The ~B bytes read back into a TDateRec record the qualifier and which parts were unknown.
  ASSERT_TRUE(DeserializeDateRec(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 size_t(bytes.size()), rec));
  EXPECT_EQ(rec.Qualifier, QualifierAfter);
  // The day was not given, though ~J points at a day.
  EXPECT_TRUE(rec.DayUnknown);
  EXPECT_FALSE(rec.YearUnknown);
}

TEST(GedDateNormalizing, GivesTheFormTheParserReads) {
  const std::pair<const char*, const char*> cases[] = {{"1850", "?? ??? 1850"},
                                                       {"DEC 1850", "?? DEC 1850"},
                                                       {"3 DEC 1850", "3 DEC 1850"},
                                                       {"ABT 1850", "ABT ?? ??? 1850"},
                                                       {"bef 3 dec 1850", "BEF 3 dec 1850"},
                                                       {"1749/50", "?? ??? 1749"},
                                                       {"44 B.C.", "?? ??? 44 BC"},
                                                       {"(in his youth)", "'in his youth"},
                                                       {"( )", "' "},
                                                       {"()", "?? ??? ()"}};
  for (const auto& [in, out] : cases)
    EXPECT_EQ(TGedMapper::NormalizeGedcomDate(QString::fromLatin1(in)), QString::fromLatin1(out))
        << in;
}

// ---------------------------------------------------------------------------------------------
// Names and sex

TEST_F(GedImport, NamesUnderFirstOccurrence) {
  // Caps upper-cases surnames, both in People and in Aliases.
  options.Caps = true;
  // The first NAME fills the person; each later NAME becomes an alias in order, a DATE under it
  // becomes the alias's Date of change, "Jr" joins the given names, "/Doe/ Jack" is read surname
  // first, and NICK "Jo, Jay" is split at the comma into two aliases with the person's surname.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Johnny /Smyth/ Jr\n"
                             "2 DATE 1900\n1 NAME /Doe/ Jack\n2 NICK Jo, Jay\n"))
                  .Ok());
  EXPECT_EQ(PersonText(1, "Firstnames"), QStringLiteral("John "));
  EXPECT_EQ(PersonText(1, "Surname"), QStringLiteral("SMITH"));
  const auto aliases = Rows(QStringLiteral("SELECT Firstnames, Surname, \"Date of change~D\" FROM "
                                           "Aliases WHERE PersonCode = 1 ORDER BY \"Order\""));
  ASSERT_EQ(aliases.size(), 4);
  EXPECT_EQ(aliases[0][0].toString(), QStringLiteral("Johnny Jr"));
  EXPECT_EQ(aliases[0][1].toString(), QStringLiteral("SMYTH"));
  EXPECT_EQ(aliases[0][2].toString(), QStringLiteral("1900"));
  EXPECT_EQ(aliases[1][0].toString(), QStringLiteral("Jack"));
  EXPECT_EQ(aliases[1][1].toString(), QStringLiteral("DOE"));
  EXPECT_EQ(aliases[2][0].toString(), QStringLiteral("Jo"));
  EXPECT_EQ(aliases[2][1].toString(), QStringLiteral("SMITH"));
  EXPECT_EQ(aliases[3][0].toString(), QStringLiteral("Jay"));
}

TEST_F(GedImport, NamesUnderLastOccurrence) {
  // With the last occurrence wanted, the last NAME fills the person and the earlier one becomes
  // the alias.
  options.DupTagsFirst = false;
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NAME John /Smith/\n2 DATE 1900\n"
                             "1 NAME Jack /Smythe/\n2 DATE 1910\n0 @I2@ INDI\n1 NAME Solo\n"))
                  .Ok());
  EXPECT_EQ(PersonText(1, "Firstnames"), QStringLiteral("Jack "));
  EXPECT_EQ(PersonText(1, "Surname"), QStringLiteral("Smythe"));
  const auto aliases = Rows(QStringLiteral(
      "SELECT Firstnames, Surname, \"Date of change~D\" FROM Aliases WHERE PersonCode = 1"));
  ASSERT_EQ(aliases.size(), 1);
  EXPECT_EQ(aliases[0][0].toString(), QStringLiteral("John "));
  // The date given with the last name replaces the one the alias row held.
  EXPECT_EQ(aliases[0][2].toString(), QStringLiteral("1910"));
  // A name without slashes has no trailing space added, unlike "Jack ".
  EXPECT_EQ(PersonText(2, "Firstnames"), QStringLiteral("Solo"));
}

TEST_F(GedImport, SexIsKnownOnlyFromMOrF) {
  // Only M and F, in either case, set Male; U and a missing SEX leave it NULL.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX f\n0 @I3@ INDI\n1 SEX U\n"
                             "0 @I4@ INDI\n1 NAME No /Sex/\n"))
                  .Ok());
  EXPECT_EQ(Person(1, "Male"), QVariant(qint64(1)));
  EXPECT_EQ(Person(2, "Male"), QVariant(qint64(0)));
  EXPECT_FALSE(Person(3, "Male").isValid());
  EXPECT_FALSE(Person(4, "Male").isValid());
}

TEST_F(GedImport, DeathAssertedByYOrByItsDate) {
  // DEAT Y and a BURI with a place mark the person dead; a DEAT holding only a NOTE does not, and
  // a Y on BIRT sets nothing.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 DEAT Y\n0 @I2@ INDI\n1 BURI\n2 PLAC Here\n"
                             "0 @I3@ INDI\n1 DEAT\n2 NOTE no date\n0 @I4@ INDI\n1 BIRT Y\n"))
                  .Ok());
  EXPECT_EQ(Person(1, "Dead"), QVariant(qint64(1)));
  EXPECT_EQ(Person(2, "Dead"), QVariant(qint64(1)));
  EXPECT_EQ(PersonText(2, "Burial place"), QStringLiteral("Here"));
  EXPECT_FALSE(Person(3, "Dead").isValid());
  EXPECT_FALSE(Person(4, "Dead").isValid());
}

// ---------------------------------------------------------------------------------------------
// Cross references and the family model

TEST_F(GedImport, ChildWithChilAndFamcGetsOneLinkInChilOrder) {
  // CHIL order numbers the children in steps of 10 (I2 10, I1 20); a child named both by FAMC and
  // CHIL gets one link.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 FAMC @F1@\n0 @I2@ INDI\n1 FAMC @F1@\n"
                             "0 @I3@ INDI\n1 FAMC @F1@\n"
                             "0 @F1@ FAM\n1 CHIL @I2@\n1 CHIL @I1@\n"))
                  .Ok());
  // I3 has only its FAMC line: it goes after the children the family names.
  EXPECT_EQ(Links("F"), (QStringList{"1>1@20", "1>2@10", "1>3@30"}));
  // A link named from both sides is not an error.
  EXPECT_TRUE(LogErrors().isEmpty());
}

TEST_F(GedImport, FamcAloneAddsTheChildAtTheEnd) {
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 FAMC @F1@\n0 @F1@ FAM\n")).Ok());
  // In "F" links the family comes first and the child second.
  EXPECT_EQ(Links("F"), QStringList{"1>1@10"});
}

TEST_F(GedImport, ChildInTwoFamiliesKeepsTheFirst) {
  ASSERT_TRUE(
      ImportText(Ged("0 @I1@ INDI\n0 @F1@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n1 CHIL @I1@\n")).Ok());
  // The second family's CHIL is dropped, so a child keeps only the first family that names it.
  EXPECT_EQ(Links("F"), QStringList{"1>1@10"});
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral("Child [P1] removed from [F2]")});
}

TEST_F(GedImport, FamilyWithTwoHusbandsKeepsTheFirstAndTheWife) {
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX M\n0 @I3@ INDI\n1 SEX F\n"
                             "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 WIFE @I3@\n"))
                  .Ok());
  // In "P" links the person comes first and the family second; the second HUSB is dropped and the
  // WIFE kept.
  EXPECT_EQ(Links("P"), (QStringList{"1>1@10", "3>1@10"}));
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral("Parent [P2] removed from [F1]")});
}

TEST_F(GedImport, SameSexPartnersAndPartnersWithoutSexAreKept) {
  ASSERT_TRUE(
      ImportText(Ged("0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 SEX M\n1 FAMS @F1@\n"
                     "0 @I3@ INDI\n1 SEX M\n1 FAMS @F2@\n0 @I4@ INDI\n1 FAMS @F2@\n"
                     "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                     "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n"))
          .Ok());
  // Partners with the same sex, or with no SEX line, are linked without any log entry.
  EXPECT_EQ(Links("P"), (QStringList{"1>1@10", "2>1@10", "3>2@10", "4>2@10"}));
  EXPECT_TRUE(LogErrors().isEmpty()) << LogErrors().join('|').toStdString();
  // A partner without a name shows only its bracketed code in the family description.
  EXPECT_EQ(Value(QStringLiteral("SELECT Description FROM Families WHERE Code = 2")).toString(),
            QStringLiteral("[F2] - [P3] = [P4]"));
}

TEST_F(GedImport, MissingPointerIsLoggedInBothPasses) {
  // A FAMS pointer to a family that does not exist.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 FAMS @F9@\n")).Ok());
  // The missing family is logged twice, once per pass.
  EXPECT_EQ(LogErrors(), (QStringList{QStringLiteral("FAM record reference F9 not found"),
                                      QStringLiteral("FAM record reference F9 not found")}));
  const QString log = LogText();
  // The cross-reference heading is written once, however many errors follow it.
  EXPECT_EQ(log.count(QStringLiteral("Processing cross references...")), 1);
}

TEST_F(GedImport, PartnerOrderFollowsTheFamsLines) {
  // FAMS order puts F2 first (10) and F1 second (20); F3, named only by its own HUSB line, goes
  // last with 30.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 SEX M\n1 FAMS @F2@\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB "
                             "@I1@\n0 @F2@ FAM\n1 HUSB @I1@\n0 @F3@ FAM\n1 HUSB @I1@\n"))
                  .Ok());
  EXPECT_EQ(Links("P"), (QStringList{"1>1@20", "1>2@10", "1>3@30"}));
}

// ---------------------------------------------------------------------------------------------
// Sources, citations and notes

TEST_F(GedImport, CitationsPointToTheirDocuments) {
  // Three citations: under BIRT with a page, an inline "1 SOUR" text at record level, and under
  // NAME; S1 points to R1 with a call number under the pointer.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n2 SOUR @S1@\n3 PAGE p. 4\n"
                             "3 QUAY 3\n1 SOUR Parish register\n2 QUAY 0\n1 NAME A /B/\n"
                             "2 SOUR @S1@\n3 QUAY 7\n"
                             "0 @S1@ SOUR\n1 TITL Census\n1 AUTH Clerk\n1 REPO @R1@\n2 CALN 12A\n"
                             "0 @R1@ REPO\n1 NAME Archive\n1 ADDR Street 1\n2 CONT Town\n"))
                  .Ok());
  const auto cites = Rows(QStringLiteral("SELECT RecordType, RecordCode, FieldName, Document, "
                                         "Page, Quay FROM Sources ORDER BY \"Order\""));
  ASSERT_EQ(cites.size(), 3);
  // FieldName names the event; record-level citations get "~General" and those under NAME get
  // "~Name".
  EXPECT_EQ(cites[0][2].toString(), QStringLiteral("Birth"));
  EXPECT_EQ(cites[0][4].toString(), QStringLiteral("p. 4"));
  // The stored Quay is not the file's number: the expectations pin QUAY 3 to 0, QUAY 0 to 3 and
  // QUAY 7 to 4.
  EXPECT_EQ(cites[0][5].toInt(), 0);
  EXPECT_EQ(cites[1][2].toString(), QStringLiteral("~General"));
  EXPECT_EQ(cites[1][5].toInt(), 3);
  EXPECT_EQ(cites[2][2].toString(), QStringLiteral("~Name"));
  EXPECT_EQ(cites[2][5].toInt(), 4);
  // The inline source became a document of its own.
  const int census = cites[0][3].toInt();
  // The inline source is stored as a Document of its own, titled with its text.
  const int inlineDoc = cites[1][3].toInt();
  EXPECT_NE(inlineDoc, census);
  EXPECT_EQ(cites[2][3].toInt(), census);
  EXPECT_EQ(Value(QStringLiteral("SELECT Title FROM Documents WHERE Code = ?1"), {inlineDoc}),
            QVariant(QStringLiteral("Parish register")));
  // The two Documents are S1 and the inline source; the repeated pointer to S1 adds none.
  EXPECT_EQ(Count("Documents"), 2);
  const auto doc = Rows(QStringLiteral("SELECT Title, Author, Repository, \"Repositorys ref\" FROM "
                                       "Documents WHERE Code = ?1"),
                        {census});
  ASSERT_EQ(doc.size(), 1);
  EXPECT_EQ(doc[0][0].toString(), QStringLiteral("Census"));
  EXPECT_EQ(doc[0][1].toString(), QStringLiteral("Clerk"));
  // Repository holds R1's code, and the CALN under the REPO pointer becomes the repository's
  // reference.
  EXPECT_EQ(doc[0][2].toInt(), 1);
  EXPECT_EQ(doc[0][3].toString(), QStringLiteral("12A"));
  // ADDR and its CONT are joined with CR LF.
  EXPECT_EQ(Value(QStringLiteral("SELECT Address FROM Repositories WHERE Code = 1")).toString(),
            QStringLiteral("Street 1\r\nTown"));
  EXPECT_TRUE(LogErrors().isEmpty()) << LogErrors().join('|').toStdString();
}

// A citation's page and quality given twice: the option of the duplicate tags decides, and an
// empty page does not count as given. Each citation starts afresh.
TEST_F(GedImport, RepeatedPageAndQualityFollowTheDuplicateTagsOption) {
  // First sets DupTagsFirst; Page and Quay are what the first citation must end with.
  struct Case {
    bool First;
    const char* Page1;
    const char* Page2;
    const char* Page;
    int Quay;
  };
  // First option keeps "p. 1" with QUAY 1 (stored 2); an empty first page is not given, so "p. 2"
  // wins while the quality is still the first; last option keeps "p. 2" with QUAY 3 (stored 0).
  for (const Case& c : {Case{true, "p. 1", "p. 2", "p. 1", 2}, Case{true, "", "p. 2", "p. 2", 2},
                        Case{false, "p. 1", "p. 2", "p. 2", 0}}) {
    SCOPED_TRACE(std::string(c.Page1) + (c.First ? " first" : " last"));
    options.DupTagsFirst = c.First;
    // Each pass must find exactly two citations, so each ImportText starts from empty tables.
    ASSERT_TRUE(ImportText(Ged(QByteArray("0 @I1@ INDI\n1 SOUR @S1@\n2 PAGE ") + c.Page1 +
                               "\n2 QUAY 1\n2 PAGE " + c.Page2 +
                               "\n2 QUAY 3\n1 BIRT\n2 SOUR @S1@\n3 PAGE own\n3 QUAY 2\n"
                               "0 @S1@ SOUR\n"))
                    .Ok());
    // The BIRT citation's own PAGE and QUAY must not be touched by the duplicates in the first
    // citation.
    const auto cites = Rows(QStringLiteral("SELECT Page, Quay FROM Sources ORDER BY \"Order\""));
    ASSERT_EQ(cites.size(), 2);
    EXPECT_EQ(cites[0][0].toString(), QString::fromLatin1(c.Page));
    EXPECT_EQ(cites[0][1].toInt(), c.Quay);
    EXPECT_EQ(cites[1][0].toString(), QStringLiteral("own"));
    EXPECT_EQ(cites[1][1].toInt(), 1);
  }
}

TEST_F(GedImport, QuayThatIsNoNumberIsLogged) {
  // A QUAY that is not a number is logged once.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 SOUR @S1@\n2 QUAY high\n0 @S1@ SOUR\n")).Ok());
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral("Invalid QUAY value")});
}

TEST_F(GedImport, NotesAreCollectedPerOwner) {
  // Both NOTE records and the event note go into one Notes row for the person: records in file
  // order, CONC joined with a space and CONT with CR LF, then the event note prefixed by the event
  // name.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NOTE @N1@\n1 NOTE @N2@\n1 BIRT\n2 NOTE born at home\n"
                             "3 CONC , it is said\n"
                             "0 @N1@ NOTE abc\n1 CONC def\n1 CONT next\n0 @N2@ NOTE second\n"))
                  .Ok());
  const QStringList notes = NotesOf("P", 1);
  ASSERT_EQ(notes.size(), 1);
  // The space before the comma comes from CONC spacing: "home" + " " + ", it is said".
  EXPECT_EQ(notes[0],
            QStringLiteral("abc def\r\nnext\r\nsecond\r\nBirth: born at home , it is said"));
}

TEST_F(GedImport, NoteRecordWithAnAccentedIdentifierIsFound) {
  // The identifier is the same bytes in the pointer and in the record: the note is found.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NOTE @N\xe9@\n0 @N\xe9@ NOTE the text\n")).Ok());
  // The 0xE9 byte must match in both places for the note to be found.
  EXPECT_EQ(NotesOf("P", 1), QStringList{QStringLiteral("the text")});
  EXPECT_TRUE(LogErrors().isEmpty()) << LogErrors().join('|').toStdString();
}

TEST_F(GedImport, ConcWithoutSpacing) {
  // With SpaceCONCs off, CONC appends directly; CONT still adds CR LF and keeps the extra space of
  // " x".
  options.SpaceCONCs = false;
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NOTE abc\n2 CONC def\n2 CONT  x\n")).Ok());
  EXPECT_EQ(NotesOf("P", 1), QStringList{QStringLiteral("abcdef\r\n x")});
}

TEST_F(GedImport, UnmappedDataGoesToNotesAndLog) {
  // OCCU and RESI have no column here, so they go to the person's note as "label: value" lines,
  // and sub-lines take their parent's label, as in "Occupation Date".
  ASSERT_TRUE(
      ImportText(Ged("0 @I1@ INDI\n1 OCCU Smith\n2 DATE 1900\n1 RESI\n2 PLAC Town\n")).Ok());
  EXPECT_EQ(NotesOf("P", 1),
            QStringList{QStringLiteral("Occupation: Smith\r\nOccupation Date: 1900\r\n"
                                       "Residence Place: Town")});
  // In the log the same line is indented by four spaces.
  EXPECT_TRUE(LogText().contains(QStringLiteral("\n    Occupation Date: 1900\n")));
  EXPECT_TRUE(LogErrors().isEmpty());
}

TEST_F(GedImport, UnmappedDataOnlyWhereAsked) {
  // AddNotes off keeps unmapped data out of Notes and AddErrFile off keeps it out of the log.
  options.AddNotes = false;
  options.AddErrFile = false;
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 OCCU Smith\n")).Ok());
  EXPECT_TRUE(NotesOf("P", 1).isEmpty());
  EXPECT_FALSE(LogText().contains(QStringLiteral("Occupation")));
}

// ---------------------------------------------------------------------------------------------
// User-defined fields: names from the file are checked against the table's columns

TEST_F(GedImport, UserDefinedFieldsAreCheckedAgainstTheColumns) {
  // A database that has a user-defined field and a mapping for it.
  db = std::make_unique<TTempDatabase>();
  // Closed again below before the import opens the database itself.
  ASSERT_TRUE(db->Open(paths.TempFolder));
  ASSERT_TRUE(db->CreateTempTables(3, 0));
  ASSERT_TRUE(db->Db().Exec(QStringLiteral("ALTER TABLE People ADD COLUMN \"Occupation\" TEXT")));
  // Maps the OCCU tag of People to the added Occupation column.
  ASSERT_TRUE(db->Db().Exec(QStringLiteral(
      "INSERT INTO UFields (RecType, FieldName, GEDTag1, GEDTag2, GEDTag3) VALUES ('P', "
      "'Occupation', 'OCCU', '', '')")));
  db->Close();
  // _FIELD names are matched against People's columns: "birth place" matches "Birth place"
  // regardless of case, while a name holding SQL text and the derived column "Birth date~J" are
  // refused, and their values go to the note as "name: value".
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 OCCU Smith\n"
                             "1 _FIELD Surname\" = 'x'; DROP TABLE People; --\n2 _VALUE evil\n"
                             "1 _FIELD Birth date~J\n2 _VALUE 5\n"
                             "1 _FIELD birth place\n2 _VALUE Town\n"))
                  .Ok());
  EXPECT_EQ(PersonText(1, "Occupation"), QStringLiteral("Smith"));
  EXPECT_EQ(PersonText(1, "Birth place"), QStringLiteral("Town"));
  EXPECT_FALSE(Person(1, "Birth date~J").isValid());
  // The tables still exist after a field name holding SQL text.
  EXPECT_TRUE(db->HasTables());
  EXPECT_EQ(NotesOf("P", 1),
            QStringList{QStringLiteral("Surname\" = 'x'; DROP TABLE People; --: evil\r\n"
                                       "Birth date~J: 5")});
  // The mapping survives the emptying of the database for the next import.
  ASSERT_TRUE(db->ClearTempDatabase());
  // ClearTempDatabase empties People but keeps the UFields mapping.
  EXPECT_EQ(Count("UFields"), 1);
  EXPECT_EQ(Count("People"), 0);
}

// SQLite gives the columns no width: a text longer than the designed column is kept whole, or
// every chart drawn from it would show it cut.
TEST_F(GedImport, LongPlacesAndNamesAreKeptWhole) {
  const QByteArray place = "Saint Mary the Virgin, Fairfield, Fairfield County, Connecticut, "
                           "United States of America";
  const QByteArray given = "Maria Anna Josepha Theresia Walburga Franziska Xaveria Antonia Johanna";
  // Guards the premise: both texts are longer than 60 characters.
  ASSERT_GT(place.size(), 60);
  ASSERT_GT(given.size(), 60);
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NAME " + given + " /Lee/\n1 BIRT\n2 PLAC " + place +
                             "\n0 @I2@ INDI\n1 NAME Bob /Lee/\n0 @F1@ FAM\n1 HUSB @I2@\n"
                             "1 WIFE @I1@\n1 MARR\n2 PLAC " +
                             place + "\n"))
                  .Ok());
  EXPECT_EQ(PersonText(1, "Birth place"), QString::fromLatin1(place));
  // Trimmed because Firstnames ends with a space.
  EXPECT_EQ(PersonText(1, "Firstnames").trimmed(), QString::fromLatin1(given));
  EXPECT_EQ(Value(QStringLiteral("SELECT \"Marriage place\" FROM Families")).toString(),
            QString::fromLatin1(place));
}

// ---------------------------------------------------------------------------------------------
// Record codes

TEST_F(GedImport, HollenbyFilesKeepTheirCodesWithoutCollisions) {
  // Under this source system, codes come from the number in the identifier: I25 keeps 25 and I2
  // keeps 2, and IX has no number.
  ASSERT_TRUE(ImportText(Ged("0 @I25@ INDI\n1 NAME A /B/\n0 @I025@ INDI\n1 NAME C /D/\n"
                             "0 @I2@ INDI\n0 @IX@ INDI\n1 NAME Lost /Code/\n"
                             "0 @F7@ FAM\n1 HUSB @I25@\n1 CHIL @I025@\n",
                             "ANSI", "HOLLENBY_PRO"))
                  .Ok());
  EXPECT_EQ(PersonText(25, "Firstnames"), QStringLiteral("A "));
  // I025 names the number 25 too: it gets the next free code instead.
  EXPECT_EQ(PersonText(26, "Firstnames"), QStringLiteral("C "));
  // IX is not stored, so only three of the four people remain.
  EXPECT_EQ(Count("People"), 3);
  // F7 keeps its code too, and the link follows I025 to code 26.
  EXPECT_EQ(Links("F"), QStringList{"7>26@20"});
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral("Invalid H&B INDI code: IX")});
}

TEST_F(GedImport, DuplicateIdentifierIsLoggedAndNotStored) {
  // The second I1 record, with its NAME and NOTE, is dropped; the first stays.
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NAME First /One/\n0 @I1@ INDI\n1 NAME Second /One/\n"
                             "1 NOTE lost\n"))
                  .Ok());
  EXPECT_EQ(Count("People"), 1);
  EXPECT_EQ(PersonText(1, "Firstnames"), QStringLiteral("First "));
  // The dropped record's NOTE is not stored anywhere.
  EXPECT_EQ(Count("Notes"), 0);
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral("Duplicate INDI reference: I1")});
}

// ---------------------------------------------------------------------------------------------
// Descriptions

TEST_F(GedImport, DescriptionsAndSearchFields) {
  ASSERT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 3 DEC "
                             "1900\n2 PLAC London\n"
                             "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 CHR\n2 DATE 1902\n"
                             "2 PLAC Leeds\n"
                             "0 @I3@ INDI\n1 NAME Nobody\n1 BIRT\n2 PLAC York\n"
                             "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1925\n"
                             "0 @F2@ FAM\n1 MARR\n2 PLAC Paris\n"))
                  .Ok());
  // Description is "[code] given surname", then "b." with the birth date and place.
  EXPECT_EQ(PersonText(1, "Description"), QStringLiteral("[P1] John Smith b. 3 Dec 1900, London"));
  EXPECT_EQ(PersonText(1, "Search place"), QStringLiteral("London (b)"));
  EXPECT_EQ(PersonText(1, "Search date~D"), QStringLiteral("3 Dec 1900"));
  EXPECT_EQ(PersonText(2, "Description"), QStringLiteral("[P2] Mary Jones c. 1902, Leeds"));
  EXPECT_EQ(PersonText(2, "Search place"), QStringLiteral("Leeds (c)"));
  // With no birth, christening fills the search fields, and the place is marked "(c)".
  EXPECT_EQ(PersonText(2, "Search date~J"), PersonText(2, "Christening date~J"));
  EXPECT_EQ(PersonText(3, "Search place"), QStringLiteral("York (b)"));
  // A place without a date fills Search place but leaves Search date NULL.
  EXPECT_FALSE(Person(3, "Search date~D").isValid());
  // A family description joins the partners' descriptions with " = " and adds the marriage as
  // "m.".
  EXPECT_EQ(Value(QStringLiteral("SELECT Description FROM Families WHERE Code = 1")).toString(),
            QStringLiteral("[F1] - [P1] John Smith b. 3 Dec 1900, London = [P2] Mary Jones c. "
                           "1902, Leeds m. 1925"));
  // A family without partners shows empty brackets on both sides.
  EXPECT_EQ(Value(QStringLiteral("SELECT Description FROM Families WHERE Code = 2")).toString(),
            QStringLiteral("[F2] - [] = [] m. Paris"));
}

// ---------------------------------------------------------------------------------------------
// The run

TEST_F(GedImport, StatisticsAndHeader) {
  // The third Ged argument adds header lines after the source system, pointing to the submitter
  // and giving a date.
  const auto r = ImportText(Ged("0 @U1@ SUBM\n1 NAME Ann Author\n1 ADDR 1 Road\n2 CONT Town\n"
                                "1 PHON 555\n0 @I1@ INDI\n1 NOTE inline\n0 @I2@ INDI\n"
                                "0 @F1@ FAM\n0 @S1@ SOUR\n",
                                "ANSI", "TEST\n1 SUBM @U1@\n1 DATE 1 JAN 2000"));
  ASSERT_TRUE(r.Ok());
  // Stats2 counts records by tag, without SUBM; the inline NOTE line counts as one NOTE record.
  EXPECT_EQ(r.Stats2(),
            (QStringList{"1 FAM record", "2 INDI records", "1 NOTE record", "1 SOUR record"}));
  EXPECT_EQ(r.Stats1(), (QStringList{"Read as GEDCOM 5.5", "19 lines read", "19 tags processed",
                                     "0 errors found"}));
  EXPECT_EQ(r.LineCount, 19);
  // The submitter's name, address lines and phone are returned as separate lines.
  EXPECT_EQ(r.SubmitterLines,
            (QStringList{"Submitter: Ann Author", "1 Road", "Town", "Phone: 555"}));
  EXPECT_TRUE(r.HeaderLines.contains(QStringLiteral("Source system: TEST")));
  EXPECT_TRUE(r.HeaderLines.contains(QStringLiteral("File creation date: 1 JAN 2000")));
  EXPECT_TRUE(r.HeaderLines.contains(QStringLiteral("Character set: ANSI")));
}

TEST_F(GedImport, GoldenErrorLog) {
  // The I1 FAMS error appears only in the cross-reference part of the log, not under its record.
  const QString path = Write(QStringLiteral("golden.ged"),
                             Ged("0 @I1@ INDI\n1 NAME A /B/\n1 _X y\n1 FAMS @F9@\n"
                                 "0 @I2@ INDI\n1 SEX\n2 QUAY 1\n1 BIRT\n2 DATE 31 FEB 1900\n"));
  ASSERT_TRUE(Import(path).Ok());
  // Each failing line is printed under its level-0 line, indented two spaces, with its message
  // indented four and marked "***"; the five errors are _X, QUAY, the day and F9 twice.
  const QString expected = QStringLiteral("Importing GEDCOM file %1\n"
                                          "---------------------\n"
                                          "\n"
                                          "0 @I1@ INDI\n"
                                          "  1 _X y\n"
                                          "    *** _X tag invalid\n"
                                          "0 @I2@ INDI\n"
                                          "  2 QUAY 1\n"
                                          "    *** QUAY tag invalid\n"
                                          "  2 DATE 31 FEB 1900\n"
                                          "    *** Day invalid\n"
                                          "\n"
                                          "Processing cross references...\n"
                                          "    *** FAM record reference F9 not found\n"
                                          "    *** FAM record reference F9 not found\n"
                                          "\n"
                                          "\n"
                                          "---------------------\n"
                                          "5 errors found\n")
                               .arg(path);
  EXPECT_EQ(LogText(), expected);
}

TEST_F(GedImport, FirstFileThatCannotBeOpenedIsAFailure) {
  // A path that does not exist gives OpenFailed with a message.
  const auto r = Import(dir.filePath(QStringLiteral("missing.ged")));
  EXPECT_EQ(r.Result, GedImportResult::Status::OpenFailed);
  EXPECT_FALSE(r.Error.isEmpty());
}

TEST_F(GedImport, BadGrammarStopsTheImportWithItsMessage) {
  // A code that is not a number, so the grammar load fails.
  paths.GrammarFile = Write(QStringLiteral("bad.gmr"), "0 HEAD {x}\n");
  db = std::make_unique<TTempDatabase>();
  db->Open(paths.TempFolder);
  TGedcomImporter importer(paths);
  // Empty paths and no message service: the database is only prepared.
  importer.PrepareDatabase(*db, QString(), QString(), nullptr);
  testing::ScriptedMessageService messages;
  // The Ged text is empty, so the import stops on the grammar, not on the file.
  const auto r = importer.ImportGEDCOM(*db, Write(QStringLiteral("a.ged"), Ged("")), options, dates,
                                       &messages, nullptr);
  EXPECT_EQ(r.Result, GedImportResult::Status::GrammarError);
  // Exactly one Error message, naming the grammar file.
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Message, QStringLiteral("Error in GEDCOM grammar file."));
  EXPECT_TRUE(messages.Log[0].Info.contains(paths.GrammarFile));
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Error);
}

TEST_F(GedImport, CancelledOptionsWindowEndsTheImport) {
  db = std::make_unique<TTempDatabase>();
  db->Open(paths.TempFolder);
  TGedcomImporter importer(paths);
  importer.PrepareDatabase(*db, QString(), QString(), nullptr);
  QStringList shownHeader;
  bool codePage = false;
  // The callback gets the header lines and whether the file needs a code page, set here by the
  // IBMPC character set; returning false cancels.
  const auto r = importer.ImportGEDCOM(
      *db, Write(QStringLiteral("a.ged"), Ged("0 @I1@ INDI\n", "IBMPC")), options, dates, nullptr,
      nullptr, true, [&](GedImportOptions&, const QStringList& header, bool cp) {
        shownHeader = header;
        codePage = cp;
        return false;
      });
  EXPECT_EQ(r.Result, GedImportResult::Status::Cancelled);
  EXPECT_TRUE(codePage);
  EXPECT_TRUE(shownHeader.contains(QStringLiteral("Character set: IBMPC")));
  // A cancel is written to the log like an abort.
  EXPECT_TRUE(LogText().endsWith(QStringLiteral("\n*** Aborted by user\n")));
}

TEST_F(GedImport, OptionsWindowPicksTheCodePage) {
  db = std::make_unique<TTempDatabase>();
  db->Open(paths.TempFolder);
  TGedcomImporter importer(paths);
  importer.PrepareDatabase(*db, QString(), QString(), nullptr);
  // The 0x9B byte's meaning depends on the code page the callback picks.
  const auto r = importer.ImportGEDCOM(
      *db, Write(QStringLiteral("a.ged"), Ged("0 @I1@ INDI\n1 NAME J\x9Brgen /X/\n", "IBMPC")),
      options, dates, nullptr, nullptr, true, [](GedImportOptions& o, const QStringList&, bool) {
        o.IBMCodePage = 4; // 865 Nordic
        return true;
      });
  ASSERT_TRUE(r.Ok());
  // The name is read with the page set in the callback.
  EXPECT_EQ(PersonText(1, "Firstnames"), QStringLiteral("J\u00F8rgen "));
}

TEST_F(GedImport, AbortDuringTheWalk) {
  // 3000 records, so the walk still has work when the first progress step asks to stop.
  QByteArray many;
  for (int i = 1; i <= 3000; ++i)
    many += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Person /Number" +
            QByteArray::number(i) + "/\n";
  const QString path = Write(QStringLiteral("big.ged"), Ged(many));
  db = std::make_unique<TTempDatabase>();
  db->Open(paths.TempFolder);
  TGedcomImporter importer(paths);
  importer.PrepareDatabase(*db, QString(), QString(), nullptr);
  // Presses Abort at the first step.
  struct AbortAtOnce final : ProgressService {
    bool running = false;
    bool aborted = false;
    void BeginProgress(int, const QString&, bool) override { running = true; }
    void SetProgressMax(int) override {}
    // Sets aborted and returns false, so the first step already requests the abort.
    bool StepProgress(int) override { return !(aborted = true); }
    bool AbortRequested() const override { return aborted; }
    void EndProgress() override { running = false; }
  } progress;
  const auto r = importer.ImportGEDCOM(*db, path, options, dates, nullptr, &progress);
  EXPECT_EQ(r.Result, GedImportResult::Status::Aborted);
  // Only part of the people are stored.
  EXPECT_LT(Count("People"), 3000);
  // EndProgress must still run after an abort.
  EXPECT_FALSE(progress.running);
  EXPECT_TRUE(LogText().endsWith(QStringLiteral("*** Aborted by user\n")));
}

TEST_F(GedImport, SameFileAgainAsksWhetherToUseIt) {
  const QString path = Write(QStringLiteral("same.ged"), Ged("0 @I1@ INDI\n"));
  ASSERT_TRUE(Import(path).Ok());
  testing::ScriptedMessageService messages;
  // One answer per PrepareDatabase call, in order: Yes keeps the data, No clears it for a new
  // import, Cancel stops.
  messages.Answers = {ModalResult::Yes, ModalResult::No, ModalResult::Cancel};
  // Yes keeps the earlier person in place.
  EXPECT_EQ(importer->PrepareDatabase(*db, path, path, &messages), GedDatabaseChoice::UseExisting);
  EXPECT_EQ(Count("People"), 1);
  // No empties People for the new import.
  EXPECT_EQ(importer->PrepareDatabase(*db, path, path, &messages), GedDatabaseChoice::Import);
  EXPECT_EQ(Count("People"), 0);
  EXPECT_EQ(importer->PrepareDatabase(*db, path, path, &messages), GedDatabaseChoice::Cancel);
  ASSERT_EQ(messages.Log.size(), 3u);
  EXPECT_TRUE(
      messages.Log[0].Message.startsWith(QStringLiteral("GEDCOM file same.ged has already")));
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Confirm);
}

TEST_F(GedImport, HeadlessImport) {
  testing::ScriptedMessageService messages;
  SilentProgress progress;
  const QString path = Write(QStringLiteral("h.ged"), Ged("0 @I1@ INDI\n0 @F1@ FAM\n"));
  // RunGedcomImport does the whole import with the given services and no window.
  GedImportResult r = RunGedcomImport(path, options, dates, messages, progress, paths);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Stats2(), (QStringList{"1 FAM record", "1 INDI record"}));
  {
    // The indexes the import set aside while it wrote are back.
    TTempDatabase after;
    ASSERT_TRUE(after.Open(paths.TempFolder));
    // Names beginning with sqlite_ belong to SQLite's own automatic indexes, so only declared
    // indexes are counted.
    SqlStmt q = after.Db().Prepare(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'"));
    ASSERT_TRUE(q.Next());
    qint64 secondary = 0;
    // The count expected is the sum of secondary indexes over every temp table.
    for (const TempTableDef& t : TempSchema())
      secondary += qint64(SecondaryIndexNames(t).size());
    EXPECT_EQ(q.Int(0), secondary);
  }
  // The same services are reused for a file that does not exist.
  r = RunGedcomImport(dir.filePath(QStringLiteral("none.ged")), options, dates, messages, progress,
                      paths);
  EXPECT_EQ(r.Result, GedImportResult::Status::OpenFailed);
}

} // namespace
} // namespace sylvoran
