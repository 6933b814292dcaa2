/*
 * Tests for reading date texts into TDateRec. ParseDateText returns a DateError and clears the
 * record on any error, while ParseDate returns a bool and fills an error text from a replaceable
 * table. Reading depends on the DateStyle's format and separator, the month and qualifier words,
 * whether an entry is required, and the calendar change that decides which calendar a date is read
 * in. Qualifiers, era marks, unknown days or months, phrases, the 60-character limit and
 * non-English words are covered as well as the day numbers stored.
 */
#include "dates/DateParser.h"

#include <gtest/gtest.h>

#include <string>

namespace sylvoran {
namespace {

// The names give the format number and separator; none of these styles asks for leading zeros.
constexpr DateStyle kF0Dash{0, U'-', false};
constexpr DateStyle kF0Space{0, U' ', false};
constexpr DateStyle kF1{1, U' ', false};
constexpr DateStyle kF2{2, U' ', false};
constexpr DateStyle kF3{3, U' ', false};
constexpr DateStyle kF4{4, U' ', false};
constexpr DateStyle kF5Dot{5, U'.', false};

// Date and the fields after it are checked only for rows that parse without error.
struct ParseCase {
  std::string Text;
  DateStyle Style;
  DateError Error;
  CivilDate Date{};
  int Qualifier = QualifierNone;
  bool DayUnknown = false;
  bool MonthUnknown = false;
};

ParseCase Ok(std::string text, DateStyle style, CivilDate date, int qualifier = QualifierNone,
             bool dayUnknown = false, bool monthUnknown = false) {
  return {std::move(text), style, DateError::None, date, qualifier, dayUnknown, monthUnknown};
}
// Error rows leave the date and flags at their defaults, since they are never compared.
ParseCase Err(std::string text, DateStyle style, DateError error) {
  return {std::move(text), style, error};
}

TEST(DateParserTest, Dates) {
  // Notable rows: only the first three letters of a month count, so DECIMAL reads as December; an
  // unknown day is stored as day 1 and a bare year as 1 January; 3–13 Sep 1752 fall in the English
  // change gap; 1 BC and 5 BC have a 29 February but 4 BC does not; years run from 1 to 9999; and
  // an empty text is no error when no entry is required.
  const ParseCase cases[] = {
      Ok("25 Dec 1999", kF1, {25, 12, 1999}), Ok("  25 december 1999  ", kF1, {25, 12, 1999}),
      Ok("25 DECIMAL 1999", kF1, {25, 12, 1999}), // only three letters count
      Ok("2 Sep 1752", kF1, {2, 9, 1752}), Ok("14 Sep 1752", kF1, {14, 9, 1752}),
      Ok("Dec 1900", kF1, {1, 12, 1900}, QualifierNone, true),
      Ok("?? Dec 1900", kF1, {1, 12, 1900}, QualifierNone, true),
      Ok("3 ? 1900", kF1, {3, 1, 1900}, QualifierNone, false, true),
      Ok("1900", kF1, {1, 1, 1900}, QualifierNone, true, true),
      Ok("ABT 3 Dec 1900", kF1, {3, 12, 1900}, QualifierAbout),
      Ok("abt1900", kF1, {1, 1, 1900}, QualifierAbout, true, true), // no word boundary needed
      Ok("AFT 1900", kF1, {1, 1, 1900}, QualifierAfter, true, true),
      Ok("BEF 1900", kF1, {1, 1, 1900}, QualifierBefore, true, true),
      Ok("EST 1900", kF1, {1, 1, 1900}, QualifierEstimated, true, true),
      Ok("1 BC", kF1, {1, 1, 1, false}, QualifierNone, true, true),
      Ok("1 B.C.", kF1, {1, 1, 1, false}, QualifierNone, true, true),
      Ok("1bc", kF1, {1, 1, 1, false}, QualifierNone, true, true),
      Ok("ABT 15 Mar 44 BC", kF1, {15, 3, 44, false}, QualifierAbout),
      Ok("1900 AD", kF1, {1, 1, 1900}, QualifierNone, true, true),
      Ok("1900 a.d.", kF1, {1, 1, 1900}, QualifierNone, true, true),
      Ok("25-12-1999", kF0Dash, {25, 12, 1999}),
      Ok("?-9-1998", kF0Dash, {1, 9, 1998}, QualifierNone, true),
      Ok("12 1999", kF0Space, {1, 12, 1999}, QualifierNone, true),
      Ok("12 25 1999", kF2, {25, 12, 1999}), Ok("Dec 25 1999", kF3, {25, 12, 1999}),
      Ok("1999 12 25", kF4, {25, 12, 1999}), Ok("1999 12", kF4, {1, 12, 1999}, QualifierNone, true),
      Ok("1999.Dec.25", kF5Dot, {25, 12, 1999}), Ok("1 Jan 9999 BC", kF1, {1, 1, 9999, false}),
      Ok("31 Dec 9999", kF1, {31, 12, 9999}),
      // February 29th by the calendar each date falls in (English change in 1752).
      Ok("29 Feb 1700", kF1, {29, 2, 1700}), // Julian leap year
      Ok("29 Feb 1600", kF1, {29, 2, 1600}), Ok("29 Feb 2000", kF1, {29, 2, 2000}),
      Ok("29 Feb 1 BC", kF1, {29, 2, 1, false}), Ok("29 Feb 5 BC", kF1, {29, 2, 5, false}),
      Err("29 Feb 1900", kF1, DateError::DayInvalid),
      Err("29 Feb 4 BC", kF1, DateError::DayInvalid),
      Err("29 Feb 1999", kF1, DateError::DayInvalid),
      Err("31 Nov 1999", kF1, DateError::DayInvalid),
      Err("3 Sep 1752", kF1, DateError::InCalendarGap),
      Err("13 Sep 1752", kF1, DateError::InCalendarGap),
      Err("", kF1, DateError::None), // nothing typed, nothing required
      Err("ABT", kF1, DateError::Invalid), Err("BC", kF1, DateError::Invalid),
      Err("25  Dec 1999", kF1, DateError::TooManySeparators),
      Err("1 2 3 4", kF1, DateError::TooManySeparators),
      Err("-12-1999", kF0Dash, DateError::NothingBetweenSeparators),
      Err("12--1999", kF0Dash, DateError::NothingBetweenSeparators),
      Err("1-12-", kF0Dash, DateError::NothingBetweenSeparators),
      Err("12-", kF0Dash, DateError::Invalid),
      Err("25 December 1999", {6, U' ', false}, DateError::FormatInvalid),
      Err("Dec ????", kF1, DateError::YearMissing), Err("????", kF1, DateError::YearMissing),
      Err("0", kF1, DateError::YearInvalid), Err("10000", kF1, DateError::YearInvalid),
      Err("99999999999999", kF1, DateError::YearInvalid),
      Err("13 1999", kF0Space, DateError::MonthInvalid),
      Err("Foo 1999", kF1, DateError::MonthInvalid), Err("De 1999", kF1, DateError::MonthInvalid),
      Err("32 Dec 1999", kF1, DateError::DayInvalid), Err("0 Dec 1999", kF1, DateError::DayInvalid),
      Err("xx Dec 1999", kF1, DateError::Invalid), Err("25 Dec 19x9", kF1, DateError::Invalid),
      Err("+5 Dec 1999", kF1, DateError::Invalid), Err("25 12 1999", kF1, DateError::MonthInvalid),
      Err("xx Foo 1999", kF1, DateError::Invalid), // the day is read before the month
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("\"" + c.Text + "\" format " + std::to_string(c.Style.Format));
    TDateRec rec;
    // A stale day number shows whether the parser overwrites or clears the record in every case.
    rec.DayNumber = 12345; // left over from an earlier use
    const DateError error =
        ParseDateText(rec, c.Text, EnglishDateWords(), false, c.Style, kEnglishCalendarChange);
    ASSERT_EQ(error, c.Error);
    // An empty text or any error must leave the record empty with the cleared day number.
    if (error != DateError::None || c.Text.empty()) {
      EXPECT_TRUE(IsEmptyDate(rec));
      EXPECT_EQ(rec.DayNumber, kClearedDayNumber);
      continue;
    }
    int32_t expected = DayNumber(c.Date, kEnglishCalendarChange);
    // AFT dates are stored one day later and BEF dates one day earlier than the date typed.
    expected += c.Qualifier == QualifierAfter ? 1 : c.Qualifier == QualifierBefore ? -1 : 0;
    EXPECT_EQ(rec.DayNumber, expected);
    EXPECT_EQ(rec.Qualifier, c.Qualifier);
    EXPECT_EQ(rec.DayUnknown, c.DayUnknown);
    EXPECT_EQ(rec.MonthUnknown, c.MonthUnknown);
    EXPECT_FALSE(rec.YearUnknown);
    EXPECT_TRUE(rec.Phrase.empty());
    CivilDate decoded;
    // DecodeDate must give back the typed date, so it undoes the qualifier shift.
    ASSERT_TRUE(DecodeDate(rec, decoded, kEnglishCalendarChange));
    EXPECT_EQ(decoded, c.Date);
  }
}

// 2 Sep 1752 and 14 Sep 1752 are consecutive day numbers, so the gap days have none; AFT 2 Sep
// 1752 therefore shares its number with 14 Sep 1752, and BEF 14 Sep 1752 with 2 Sep 1752, told
// apart only by the qualifier.
TEST(DateParserTest, LiteralDayNumbers) {
  struct Case {
    const char* Text;
    int32_t Number;
  } const cases[] = {
      {"25 Dec 1999", 5113115},    {"2 Sep 1752", 5022798},      {"14 Sep 1752", 5022799},
      {"AFT 2 Sep 1752", 5022799}, {"BEF 14 Sep 1752", 5022798},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TDateRec rec;
    ASSERT_TRUE(ParseDateText(rec, c.Text, EnglishDateWords(), true, kF1, kEnglishCalendarChange) ==
                DateError::None);
    EXPECT_EQ(rec.DayNumber, c.Number);
  }
}

// Blank text counts as empty, a lone apostrophe is an empty phrase, and the separator message
// quotes the style's own separator.
TEST(DateParserTest, ErrorTextsAreWordForWord) {
  struct Case {
    const char* Text;
    DateStyle Style;
    bool Required;
    const char* Error;
  } const cases[] = {
      {"", kF1, true, "Date entry required"},
      {"   ", kF1, true, "Date entry required"},
      {"'", kF1, false, "Date phrase empty"},
      {"'   ", kF1, false, "Date phrase empty"},
      {"ABT", kF1, false, "Invalid date"},
      {"-12-1999", kF0Dash, false, "Nothing between separators"},
      {"25  Dec 1999", kF1, false, "Too many \" \" separators"},
      {"1-1-1-1", kF0Dash, false, "Too many \"-\" separators"},
      {"1 Dec 1999", {7, U' ', false}, false, "Date format invalid"},
      {"????", kF1, false, "Year missing"},
      {"0", kF1, false, "Year invalid"},
      {"Foo 1999", kF1, false, "Month invalid"},
      {"32 Dec 1999", kF1, false, "Day invalid"},
      {"5 Sep 1752", kF1, false,
       "Date does not exist. It is between the Julian/Gregorian calendar change"},
      {"25 Dec 1999", kF1, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TDateRec rec;
    // A stale error text checks that success sets it to empty instead of leaving it alone.
    std::string error = "stale";
    const bool ok = ParseDate(rec, c.Text, error, EnglishDateWords(), c.Required, c.Style,
                              kEnglishCalendarChange);
    EXPECT_EQ(ok, std::string(c.Error).empty());
    EXPECT_EQ(error, c.Error);
  }
}

TEST(DateParserTest, ErrorTextsCanBeReplaced) {
  DateErrorTexts texts = EnglishDateErrorTexts();
  // The table is indexed by DateError, and %s is replaced by the style's separator.
  texts[size_t(DateError::TooManySeparators)] = "Zu viele \"%s\"-Trennzeichen";
  TDateRec rec;
  std::string error;
  EXPECT_FALSE(ParseDate(rec, "1.1.1.1", error, EnglishDateWords(), false, {0, U'.', true},
                         kEnglishCalendarChange, texts));
  EXPECT_EQ(error, "Zu viele \".\"-Trennzeichen");
}

// Blanks around the whole text are trimmed, but a blank right after the apostrophe belongs to the
// phrase. The phrase is cut to 60 characters without the apostrophe, and été plus a blank and 55
// z's is 59 characters though more bytes. Phrases always get the phrase day number and no
// qualifier.
TEST(DateParserTest, Phrases) {
  const std::string sixty(60, 'x');
  struct Case {
    std::string Text;
    std::string Phrase;
  } const cases[] = {
      {"'in his youth", "in his youth"},
      {"  'in his youth  ", "in his youth"},
      {"' leading blank kept", " leading blank kept"},
      {"'" + sixty, sixty},        // a 60-character phrase with its apostrophe
      {"'" + sixty + "yz", sixty}, // longer ones are cut to 60 characters
      {"'" + std::string(59, 'y'), std::string(59, 'y')},
      {"'\xC3\xA9t\xC3\xA9 " + std::string(55, 'z'), "\xC3\xA9t\xC3\xA9 " + std::string(55, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TDateRec rec;
    ASSERT_EQ(ParseDateText(rec, c.Text, EnglishDateWords(), true, kF1, kEnglishCalendarChange),
              DateError::None);
    EXPECT_EQ(rec.Phrase, c.Phrase);
    EXPECT_EQ(rec.DayNumber, kPhraseDayNumber);
    EXPECT_EQ(rec.Qualifier, QualifierNone);
  }
}

TEST(DateParserTest, OnlyTheFirstSixtyCharactersOfADateAreRead) {
  // What lies beyond the 60th character is never seen.
  TDateRec rec;
  // 11 characters of date and 49 blanks make exactly 60, so junk is never reached and the trailing
  // blanks are trimmed.
  EXPECT_EQ(ParseDateText(rec, "25 Dec 1999" + std::string(49, ' ') + "junk", EnglishDateWords(),
                          false, kF1, kEnglishCalendarChange),
            DateError::None);
  EXPECT_EQ(rec.DayNumber, 5113115);
  // With 48 blanks the j is the 60th character, so the run of blanks now separates two parts and
  // is refused.
  EXPECT_EQ(ParseDateText(rec, "25 Dec 1999" + std::string(48, ' ') + "junk", EnglishDateWords(),
                          false, kF1, kEnglishCalendarChange),
            DateError::TooManySeparators);
}

TEST(DateParserTest, EmptyQualifierWordMatchesNothing) {
  DateWords words = EnglishDateWords();
  // An empty qualifier word must never match, or every text would start with that qualifier.
  words.Qualifiers = {"", "", "BEF", "", ""};
  TDateRec rec;
  ASSERT_EQ(ParseDateText(rec, "1900", words, false, kF1, kEnglishCalendarChange), DateError::None);
  EXPECT_EQ(rec.Qualifier, QualifierNone);
  // Qualifier words are matched ignoring case, so bef reads as BEF.
  ASSERT_EQ(ParseDateText(rec, "bef 1900", words, false, kF1, kEnglishCalendarChange),
            DateError::None);
  EXPECT_EQ(rec.Qualifier, QualifierBefore);
}

TEST(DateParserTest, OtherLanguagesWordsIgnoringCase) {
  DateWords words = EnglishDateWords();
  // Months[2] is March; only its first three characters, mär, have to match, which is four bytes.
  words.Months[2] = "M\xC3\xA4rz";                            // März
  words.Qualifiers = {"OMK", "EFT", "F\xC3\x98R", "EST", ""}; // FØR
  struct Case {
    const char* Text;
    int Qualifier;
    int Month;
  } const cases[] = {
      {"f\xC3\xB8r 3 m\xC3\xA4r 1900", QualifierBefore, 3}, // før 3 mär 1900
      {"F\xC3\x98R 3 M\xC3\x84RZ 1900", QualifierBefore, 3},
      {"omk 3 dec 1900", QualifierAbout, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TDateRec rec;
    ASSERT_EQ(ParseDateText(rec, c.Text, words, false, kF1, kEnglishCalendarChange),
              DateError::None);
    EXPECT_EQ(rec.Qualifier, c.Qualifier);
    CivilDate date;
    ASSERT_TRUE(DecodeDate(rec, date, kEnglishCalendarChange));
    EXPECT_EQ(date.Month, c.Month);
  }
}

TEST(DateParserTest, GedcomTablesReadGedcomMonths) {
  TDateRec rec;
  ASSERT_EQ(ParseDateText(rec, "ABT 3 MAR 1900", GedcomDateWords(), false, kGedcomDateStyle,
                          kEnglishCalendarChange),
            DateError::None);
  EXPECT_EQ(rec.Qualifier, QualifierAbout);
  CivilDate date;
  ASSERT_TRUE(DecodeDate(rec, date, kEnglishCalendarChange));
  // The fourth CivilDate field true marks an AD date.
  EXPECT_EQ(date, (CivilDate{3, 3, 1900, true}));
}

TEST(DateParserTest, AllGregorianCalendarChangesLeapDays) {
  TDateRec rec;
  // Under kAllGregorian 1700 is not a leap year and 5 Sep 1752 is an ordinary day whose number is
  // its plain Gregorian count.
  EXPECT_EQ(ParseDateText(rec, "29 Feb 1700", EnglishDateWords(), false, kF1, kAllGregorian),
            DateError::DayInvalid);
  EXPECT_EQ(ParseDateText(rec, "5 Sep 1752", EnglishDateWords(), false, kF1, kAllGregorian),
            DateError::None);
  EXPECT_EQ(rec.DayNumber, GregorianCount({5, 9, 1752, true}));
}

} // namespace
} // namespace sylvoran
