// GEDCOM 7 files: the version is recognised from the header and the file is read with the
// grammar built from the standard's structure grammar, into the same tables as 5.5 files.
#include "GedTestUtil.h"

#include "dates/DayNumber.h"
#include "gedcom/GedDate7.h"
#include "gedcom/GedMapper.h"

#include <QFile>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::GedImportFixture;

// A GEDCOM 7 file with the given header lines (after GEDC) and records.
QByteArray File7(const QByteArray& records, const QByteArray& header = {},
                 const QByteArray& version = "7.0") {
  // There is no CHAR line. For example, File7("0 @I1@ INDI\n") gives "0 HEAD\n1 GEDC\n2 VERS
  // 7.0\n0 @I1@ INDI\n0 TRLR\n".
  return "0 HEAD\n1 GEDC\n2 VERS " + version + "\n" + header + records + "0 TRLR\n";
}

// ImportText, Value, Rows, Count, result and the log readers come from GedImportFixture; the
// helpers below query the tables it filled.
class Ged7 : public ::testing::Test, public GedImportFixture {
protected:
  QVariant Person(int code, const char* field) {
    // The field name is quoted with QuoteIdent because columns such as "Birth date~D" contain
    // spaces and a tilde.
    return Value(QStringLiteral("SELECT ") + QuoteIdent(QString::fromLatin1(field)) +
                     QStringLiteral(" FROM People WHERE Code = ?1"),
                 {code});
  }
  // Returns the note texts of one owner, identified by record type and code, in Code order.
  QStringList NotesOf(const char* type, int code) {
    QStringList out;
    for (const QVariantList& r : Rows(QStringLiteral("SELECT Notes FROM Notes WHERE RecordType = "
                                                     "?1 AND RecordCode = ?2 ORDER BY Code"),
                                      {QString::fromLatin1(type), code}))
      out << r[0].toString();
    return out;
  }
  // Links of a kind as "PersFam>ChildMarr".
  QStringList Links(const char* type) {
    QStringList out;
    for (const QVariantList& r :
         Rows(QStringLiteral("SELECT PersFam, ChildMarr FROM Links WHERE RecType = ?1 "
                             "ORDER BY PersFam, ChildMarr"),
              {QString::fromLatin1(type)}))
      out << QStringLiteral("%1>%2").arg(r[0].toInt()).arg(r[1].toInt());
    return out;
  }
  // On failure, prints the logged errors joined by '|'.
  void ExpectNoErrors() { EXPECT_EQ(result.ErrorCount, 0) << LogErrors().join('|').toStdString(); }
};

TEST_F(Ged7, TheVersionIsReadFromTheHeader) {
  // The cases are plain 7.0, 7.0 after a UTF-8 byte order mark, a 7.0.14 header that still reads
  // as 7.0, a 5.5.1 header, and a header with no GEDC, which falls back to 5.5.
  const struct {
    QByteArray Text;
    const char* Version;
  } cases[] = {
      {File7("0 @I1@ INDI\n"), "GEDCOM 7.0"},
      {"\xEF\xBB\xBF" + File7("0 @I1@ INDI\n"), "GEDCOM 7.0"},
      {File7("0 @I1@ INDI\n", {}, "7.0.14"), "GEDCOM 7.0"},
      {"0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR ANSI\n0 @I1@ INDI\n0 TRLR\n",
       "GEDCOM 5.5.1"},
      {"0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n0 TRLR\n", "GEDCOM 5.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    const GedImportResult r = ImportText(c.Text);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Version, QString::fromLatin1(c.Version));
    // The version appears in both the first statistics line and the first header line, with
    // slightly different wording.
    EXPECT_EQ(r.Stats1().value(0), QStringLiteral("Read as ") + QString::fromLatin1(c.Version));
    EXPECT_EQ(r.HeaderLines.value(0), QStringLiteral("Read as: ") + QString::fromLatin1(c.Version));
    EXPECT_EQ(Count("People"), 1);
    ExpectNoErrors();
  }
}

// "@@" at the start of a payload stands for one "@"; elsewhere "@" is itself (5.5 halves every
// "@@").
TEST_F(Ged7, AtSignsFollowTheVersion) {
  // "@@home and a@@b" keeps only its leading "@@" as one "@", and CONT "@@x" gives "@x". The lines
  // are joined with CRLF.
  ASSERT_TRUE(
      ImportText(File7("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE @@home and a@@b\n2 CONT @@x\n"))
          .Ok());
  EXPECT_EQ(NotesOf("P", 1), QStringList{QStringLiteral("@home and a@@b\r\n@x")});
  ExpectNoErrors();
  // The same NOTE read as 5.5 halves both pairs.
  ASSERT_TRUE(
      ImportText(testing::Ged("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE @@home and a@@b\n")).Ok());
  EXPECT_EQ(NotesOf("P", 1), QStringList{QStringLiteral("@home and a@b")});
}

// A family whose partner or child is unknown points to "@VOID@": no error, nothing linked.
TEST_F(Ged7, VoidPointersLinkNothing) {
  // The FAMC, HUSB and CHIL lines all point to @VOID@, and PHRASE lines hang under two of them.
  ASSERT_TRUE(ImportText(File7("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 FAMS @F1@\n"
                               "1 FAMC @VOID@\n2 PEDI BIRTH\n"
                               "0 @F1@ FAM\n1 HUSB @VOID@\n2 PHRASE Unknown father\n"
                               "1 WIFE @I1@\n1 CHIL @VOID@\n2 PHRASE Stillborn child\n"))
                  .Ok());
  ExpectNoErrors();
  // The only link is Ann as a partner of family 1. The void FAMC adds no child link, so no F links
  // exist.
  EXPECT_EQ(Links("P"), QStringList{QStringLiteral("1>1")});
  EXPECT_TRUE(Links("F").isEmpty());
  EXPECT_EQ(Count("Families"), 1);
}

// Shared notes are note records; a note's translation is no part of it.
TEST_F(Ged7, SharedNotesAndNotes) {
  // A shared note with a translation is cited by the person. The person also has a note of their
  // own, in HTML, with a translation of its own.
  ASSERT_TRUE(ImportText(File7("0 @N1@ SNOTE Shared text\n1 CONT line two\n1 LANG en\n"
                               "1 TRAN Geteilter Text\n2 LANG de\n"
                               "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SNOTE @N1@\n"
                               "1 NOTE <p>Own</p>\n2 MIME text/html\n2 TRAN Eigene\n3 LANG de\n"))
                  .Ok());
  ExpectNoErrors();
  // The person's notes are kept together, as for a 5.5 file.
  const QString notes = NotesOf("P", 1).join('|');
  // The shared note's CONT line is joined with CRLF, as in 5.5.
  EXPECT_TRUE(notes.contains(QStringLiteral("Shared text\r\nline two"))) << qPrintable(notes);
  EXPECT_TRUE(notes.contains(QStringLiteral("<p>Own</p>"))) << qPrintable(notes);
  EXPECT_FALSE(notes.contains(QStringLiteral("Geteilter"))) << qPrintable(notes);
  EXPECT_FALSE(notes.contains(QStringLiteral("Eigene"))) << qPrintable(notes);
}

// Extension tags, named in the header's schema or not, at any level: counted, logged as
// passed over, and no error.
TEST_F(Ged7, ExtensionTagsAreCountedNotErrors) {
  // The schema in the header names only _SKYPEID; the other underscore tags are unknown. _LOC
  // forms a whole record of its own at level 0.
  const GedImportResult r = ImportText(
      File7("0 @I1@ INDI\n1 NAME Ann /Lee/\n2 _RUFNAME Annie\n1 _SKYPEID ann.lee\n"
            "1 _MYTAG y\n2 _SUB z\n2 NOTE inside\n1 BIRT\n2 DATE 1 JAN 1900\n3 _EXACT Y\n"
            "0 @X1@ _LOC\n1 NAME Leiden\n",
            "1 SCHMA\n2 TAG _SKYPEID http://xmlns.com/foaf/0.1/skypeID\n"));
  ASSERT_TRUE(r.Ok());
  ExpectNoErrors();
  EXPECT_EQ(r.ExtensionCount, 5);
  // The count is also the last line of the statistics.
  EXPECT_EQ(r.Stats1().last(), QStringLiteral("5 extension tags"));
  const QString log = LogText();
  EXPECT_TRUE(log.contains(QStringLiteral("Extension tag _SKYPEID (named in the header's schema)")))
      << qPrintable(log);
  EXPECT_TRUE(log.contains(QStringLiteral("Extension tag _MYTAG passed over"))) << qPrintable(log);
  // The standard lines among the extensions are still read into the usual fields.
  EXPECT_EQ(Person(1, "Surname").toString(), QStringLiteral("Lee"));
  EXPECT_EQ(Person(1, "Birth date~D").toString(), QStringLiteral("1 Jan 1900"));
  EXPECT_EQ(Count("People"), 1);
}

// Structures GEDCOM 7 added are read without error and leave the charts' fields alone: the
// first translation of a name is no second name, a non-event no event.
TEST_F(Ged7, NewStructuresAreReadAndIgnored) {
  // The name has a TYPE and a Cyrillic translation, SEX is X, and there is a NO DEAT with a date,
  // plus EXID, UID and CREA.
  ASSERT_TRUE(
      ImportText(File7("0 @I1@ INDI\n1 NAME Ivan /Petrov/\n2 TYPE BIRTH\n2 TRAN Иван /Петров/\n"
                       "3 LANG ru\n3 GIVN Иван\n1 SEX X\n1 NO DEAT\n2 DATE TO 1900\n"
                       "1 EXID 123\n2 TYPE http://example.org\n1 UID 0e4e7e1c-8e5f-4f1e\n"
                       "1 CREA\n2 DATE 1 JAN 2020\n"))
          .Ok());
  ExpectNoErrors();
  // The given part is taken up to the slash, trailing space included.
  EXPECT_EQ(Person(1, "Firstnames").toString(), QStringLiteral("Ivan "));
  EXPECT_EQ(Person(1, "Surname").toString(), QStringLiteral("Petrov"));
  EXPECT_FALSE(Person(1, "Male").isValid()) << "X says neither male nor female";
  // NO DEAT with DATE TO 1900 says the death did not happen, so no death date is stored.
  EXPECT_FALSE(Person(1, "Death date~D").isValid());
  // The translated name adds no alias row.
  EXPECT_EQ(Count("Aliases"), 0);
}

// GEDCOM 7 has no CONC: a CONC line is reported as 5.5 reports a tag out of place.
TEST_F(Ged7, ConcIsNoLongerAllowed) {
  ASSERT_TRUE(ImportText(File7("0 @I1@ INDI\n1 NOTE abc\n2 CONC def\n")).Ok());
  // The CONC line is the only error, and the import still succeeds.
  EXPECT_EQ(LogErrors(), QStringList{QStringLiteral("CONC tag invalid")});
}

// A remarriage and a couple of two women: every family is a couple, whatever the sexes.
TEST_F(Ged7, RemarriageAndSameSexCouple) {
  // Ann is the wife of both F1 and F2. F2's HUSB is Cleo, a woman.
  ASSERT_TRUE(ImportText(File7("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
                               "0 @I2@ INDI\n1 NAME Bob /Ray/\n1 SEX M\n1 FAMS @F1@\n"
                               "0 @I3@ INDI\n1 NAME Cleo /Fox/\n1 SEX F\n1 FAMS @F2@\n"
                               "0 @I4@ INDI\n1 NAME Dan /Ray/\n1 FAMC @F1@\n"
                               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I4@\n"
                               "1 MARR\n2 DATE 1 JUN 1950\n"
                               "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I1@\n1 MARR\n2 DATE 2 JUL 1990\n"))
                  .Ok());
  ExpectNoErrors();
  // For "P" the first number is the person and the second the family: Ann is in 1 and 2, Bob in 1,
  // Cleo in 2. For "F", family 1 has child 4, Dan.
  EXPECT_EQ(Links("P"), (QStringList{"1>1", "1>2", "2>1", "3>2"}));
  EXPECT_EQ(Links("F"), QStringList{"1>4"});
  // The second marriage's date is stored on the second family.
  EXPECT_EQ(
      Value(QStringLiteral("SELECT \"Marriage date~D\" FROM Families WHERE Code = 2")).toString(),
      QStringLiteral("2 Jul 1990"));
}

// One date case: the GEDCOM 7 value, an optional phrase, the expected text column, and the date
// whose day number the ~J column should hold.
struct Date7Case {
  const char* Value;
  const char* Phrase;   // a PHRASE line under the date, or nullptr
  const char* Text;     // Birth date~D
  int Day, Month, Year; // the day number's date (English calendar change); 0: none
};

// Makes gtest name a failing case by its date value.
void PrintTo(const Date7Case& c, std::ostream* os) {
  *os << "\"" << c.Value << "\"";
}

class Ged7Dates : public ::testing::TestWithParam<Date7Case>, public GedImportFixture {};

TEST_P(Ged7Dates, BecomeTheProgramsDates) {
  const Date7Case& c = GetParam();
  // The PHRASE goes one level under DATE, at level 3.
  QByteArray records = QByteArray("0 @I1@ INDI\n1 BIRT\n2 DATE ") + c.Value + "\n";
  if (c.Phrase)
    records += QByteArray("3 PHRASE ") + c.Phrase + "\n";
  ASSERT_TRUE(ImportText(File7(records)).Ok());
  EXPECT_EQ(result.ErrorCount, 0) << LogErrors().join('|').toStdString();
  // ~D holds the date as text, and ~J holds the day number used for sorting.
  const QVariantList row = Rows(QStringLiteral("SELECT \"Birth date~D\", \"Birth date~J\" FROM "
                                               "People WHERE Code = 1"))
                               .value(0);
  ASSERT_EQ(row.size(), 2);
  EXPECT_EQ(row[0].toString(), QString::fromUtf8(c.Text));
  if (c.Year != 0) {
    // The day number of the expected date is taken under the same English calendar change the
    // import uses.
    const int plain = DayNumber(CivilDate{c.Day, c.Month, c.Year, true}, kEnglishCalendarChange);
    const QString text = QString::fromLatin1(c.Text);
    // Dates shown as "AFT" expect one day more and "BEF" one day less. For example, "AFT 1900"
    // expects DayNumber(1 Jan 1900) + 1, and "BET 1850 AND 1860", shown "AFT 1850", expects
    // DayNumber(1 Jan 1850) + 1.
    const int adjust = text.startsWith(QLatin1String("AFT"))   ? 1
                       : text.startsWith(QLatin1String("BEF")) ? -1
                                                               : 0;
    EXPECT_EQ(row[1].toInt(), plain + adjust);
  } else {
    // A date that is only a phrase has no day number, so the column is null.
    EXPECT_FALSE(row[1].isValid());
  }
}

// GREGORIAN and JULIAN dates show under the English change, for example Gregorian 1 Jan 1700 as
// "22 Dec 1699". CAL becomes EST, BET..AND keeps its lower bound as AFT, FROM keeps the start, and
// TO becomes BEF. A phrase is the text only when the value is empty.
INSTANTIATE_TEST_SUITE_P(
    Forms, Ged7Dates,
    ::testing::Values(Date7Case{"6 MAY 1900", nullptr, "6 May 1900", 6, 5, 1900},
                      Date7Case{"GREGORIAN 6 MAY 1900", nullptr, "6 May 1900", 6, 5, 1900},
                      Date7Case{"GREGORIAN 1 JAN 1700", nullptr, "22 Dec 1699", 22, 12, 1699},
                      Date7Case{"JULIAN 1 JAN 1800", nullptr, "12 Jan 1800", 12, 1, 1800},
                      Date7Case{"JULIAN 1 MAR 1800", nullptr, "13 Mar 1800", 13, 3, 1800},
                      Date7Case{"JULIAN 1700", nullptr, "1700", 1, 1, 1700},
                      Date7Case{"FRENCH_R 18 BRUM 8", nullptr, "9 Nov 1799", 9, 11, 1799},
                      Date7Case{"FRENCH_R VEND 1", nullptr, "Sep 1792", 1, 9, 1792},
                      Date7Case{"HEBREW 1 TSH 5785", nullptr, "3 Oct 2024", 3, 10, 2024},
                      Date7Case{"BEF JAN 1900", nullptr, "BEF Jan 1900", 1, 1, 1900},
                      Date7Case{"AFT 1900", nullptr, "AFT 1900", 1, 1, 1900},
                      Date7Case{"ABT 1850", nullptr, "ABT 1850", 1, 1, 1850},
                      Date7Case{"CAL 1850", nullptr, "EST 1850", 1, 1, 1850},
                      Date7Case{"EST 1850", nullptr, "EST 1850", 1, 1, 1850},
                      Date7Case{"BET 1850 AND 1860", nullptr, "AFT 1850", 1, 1, 1850},
                      Date7Case{"FROM 1900 TO 1910", nullptr, "1900", 1, 1, 1900},
                      Date7Case{"FROM 3 MAR 1900", nullptr, "3 Mar 1900", 3, 3, 1900},
                      Date7Case{"TO 1910", nullptr, "BEF 1910", 1, 1, 1910},
                      Date7Case{"", "Spring of the flood", "Spring of the flood", 0, 0, 0},
                      Date7Case{"1 JAN 1900", "New Year's Day", "1 Jan 1900", 1, 1, 1900}));

TEST(Ged7DateText, BeforeTheCommonEraAndUnreadableValues) {
  // "BCE" becomes "B.C." and a JULIAN prefix is dropped. Values with no valid reading, such as an
  // unknown calendar, a missing era, a non-Hebrew month or a BET without AND, come back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"44 BCE", "44 B.C."},
      {"ABT 15 MAR 44 BCE", "ABT 15 MAR 44 B.C."},
      {"JULIAN 15 MAR 44 BCE", "15 MAR 44 B.C."},
      {"FRENCH_R 1 VEND 1 BCE", "FRENCH_R 1 VEND 1 BCE"}, // no such era
      {"HEBREW 1 JAN 5785", "HEBREW 1 JAN 5785"},         // no Hebrew month
      {"_MYCAL 1 X 1", "_MYCAL 1 X 1"},
      {"BET 1850", "BET 1850"},
      {"", ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(Gedcom7DateToClassic(QString::fromLatin1(in), kEnglishCalendarChange),
              QString::fromLatin1(out))
        << in;
  // Adar II exists only in leap years; 5784 was one, 5785 is not.
  EXPECT_GT(HebrewCount(1, 7, 5784), 0);
  // A missing date gives -1 instead of a count.
  EXPECT_EQ(HebrewCount(1, 7, 5785), -1);
  // Days 5 and 6 of month 13 in year 3 are consecutive counts, while year 2 has no day 6 in that
  // month.
  EXPECT_EQ(FrenchRepublicanCount(6, 13, 3) - FrenchRepublicanCount(5, 13, 3), 1);
  EXPECT_EQ(FrenchRepublicanCount(6, 13, 2), -1);
}

// The grammar of GEDCOM 7 comes from the standard's own structure grammar: the copy the program
// installs is that file, and the lines of both versions that mean the same share their actions.
TEST(Ged7Grammar, BuiltFromTheStandardsStructureGrammar) {
  QFile installed(QStringLiteral(SYLVORAN_DATA_DIR "/gedcom7/grammar.gedstruct"));
  QFile reference(
      QStringLiteral(SYLVORAN_SOURCE_DIR "/../shared/reference/gedcom-7/grammar.gedstruct"));
  ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
  const QByteArray text = installed.readAll();
  // The installed grammar is compared with the reference copy only when that copy can be opened.
  if (reference.open(QIODevice::ReadOnly)) {
    EXPECT_EQ(text, reference.readAll()) << "the installed grammar differs from the standard's";
  }

  TGedGrammar classic;
  ASSERT_TRUE(classic.Load(testing::GrammarPath()));
  TGedGrammar g7;
  // The 5.5 grammar is passed in so that GEDCOM 7 lines meaning the same thing take its action
  // codes.
  ASSERT_TRUE(g7.LoadGedStruct(text, classic)) << qPrintable(g7.Error());

  // Walks down from the root, taking at each tag the first child that Accepts it, and returns null
  // when any step finds none.
  const auto find = [](const TGedGrammar& g, std::initializer_list<const char*> path) {
    const TGmrNode* node = &g.Root();
    for (const char* tag : path) {
      const TGmrNode* next = nullptr;
      for (const auto& child : node->Children) {
        if (child->Accepts(QByteArray(tag))) {
          next = child.get();
          break;
        }
      }
      if (!next)
        return static_cast<const TGmrNode*>(nullptr);
      node = next;
    }
    return node;
  };
  // Each of these paths must exist in both grammars with the same Code.
  const std::initializer_list<const char*> shared[] = {{"INDI", "NAME"},
                                                       {"INDI", "BIRT", "DATE"},
                                                       {"INDI", "DEAT", "PLAC"},
                                                       {"INDI", "FAMS"},
                                                       {"FAM", "HUSB"},
                                                       {"FAM", "MARR", "DATE"},
                                                       {"INDI", "NOTE", "CONT"},
                                                       {"SOUR", "TITL"},
                                                       {"HEAD", "GEDC", "VERS"},
                                                       {"INDI", "SOUR", "PAGE"},
                                                       {"TRLR"}};
  for (const auto& path : shared) {
    const TGmrNode* a = find(classic, path);
    const TGmrNode* b = find(g7, path);
    ASSERT_TRUE(a && b) << *path.begin() << " ... " << *(path.end() - 1);
    EXPECT_EQ(a->Code, b->Code) << *path.begin() << " ... " << *(path.end() - 1);
  }
  // A shared note is a note record for the mapper; what 5.5 lacks is read and ignored.
  const TGmrNode* snote = find(g7, {"SNOTE"});
  ASSERT_TRUE(snote);
  EXPECT_EQ(snote->MapperTag, QByteArray("NOTE"));
  EXPECT_EQ(snote->Code, find(classic, {"NOTE"})->Code);
  // These GEDCOM 7 paths exist in the grammar but carry kReadAndIgnored, which agrees with
  // NewStructuresAreReadAndIgnored and VoidPointersLinkNothing.
  for (const auto& path : {std::initializer_list<const char*>{"INDI", "NAME", "TRAN"},
                           {"INDI", "NO"},
                           {"INDI", "UID"},
                           {"INDI", "EXID"},
                           {"HEAD", "SCHMA", "TAG"},
                           {"FAM", "HUSB", "PHRASE"}}) {
    const TGmrNode* node = find(g7, path);
    ASSERT_TRUE(node) << *(path.end() - 1);
    EXPECT_EQ(node->Code, TGmrNode::kReadAndIgnored) << *(path.end() - 1);
  }
  // CONC is absent under NOTE, which is why ConcIsNoLongerAllowed logs it as invalid.
  EXPECT_EQ(find(g7, {"INDI", "NOTE", "CONC"}), nullptr);
  // Every action is one the mapper knows.
  std::vector<const TGmrNode*> todo{&g7.Root()};
  // Iterative depth-first walk over every node. Only nodes with Level 0 or more have their code
  // checked.
  while (!todo.empty()) {
    const TGmrNode* n = todo.back();
    todo.pop_back();
    if (n->Level >= 0) {
      EXPECT_TRUE(TGedMapper::IsKnownCode(n->Code)) << n->Tags.front().constData() << n->Code;
    }
    for (const auto& c : n->Children)
      todo.push_back(c.get());
  }
}

} // namespace
} // namespace sylvoran
