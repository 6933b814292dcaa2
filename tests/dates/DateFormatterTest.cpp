/*
 * Tests for turning a date record (TDateRec: a day number with a qualifier, unknown-part flags and
 * an optional phrase) into text. FormatDate writes a record under a DateStyle (format number,
 * separator, leading zeros), a set of words and a calendar change, cut to a character limit;
 * DateToText does the same but can add the apostrophe that marks a phrase. Round trips through the
 * parser check that every parsable style reads back the same record, and SampleDates and
 * FormatCalendarChange give the texts shown in settings.
 */
#include "dates/DateFormatter.h"
#include "dates/DateParser.h"

#include <gtest/gtest.h>

#include <string>

namespace sylvoran {
namespace {

// Builds a record the way the parser stores it: an AFT date is kept one day later and a BEF date
// one day earlier than the date itself, and both dates were chosen as Saturdays for the weekday
// formats.
TDateRec MakeDate(CivilDate date, int qualifier = QualifierNone, bool dayUnknown = false,
                  bool monthUnknown = false) {
  TDateRec rec;
  rec.DayNumber = DayNumber(date, kEnglishCalendarChange) + (qualifier == QualifierAfter    ? 1
                                                             : qualifier == QualifierBefore ? -1
                                                                                            : 0);
  rec.Qualifier = uint8_t(qualifier);
  rec.DayUnknown = dayUnknown;
  rec.MonthUnknown = monthUnknown;
  rec.YearUnknown = false;
  return rec;
}

// Formats 0 to 12 vary the order of day, month and year, the month as number, short or long word,
// an added weekday, and finally month-and-year or year alone. The third style field adds leading
// zeros, as 3 becomes 03; 60 is the character limit.
TEST(DateFormatterTest, EveryFormat) {
  const TDateRec christmas = MakeDate({25, 12, 1999}); // a Saturday
  const TDateRec march = MakeDate({3, 3, 1900});       // a Saturday
  struct Case {
    int Format;
    const char* Christmas;
    const char* MarchDashZeros;
  } const cases[] = {
      {0, "25 12 1999", "03-03-1900"},
      {1, "25 Dec 1999", "03-Mar-1900"},
      {2, "12 25 1999", "03-03-1900"},
      {3, "Dec 25 1999", "Mar-03-1900"},
      {4, "1999 12 25", "1900-03-03"},
      {5, "1999 Dec 25", "1900-Mar-03"},
      {6, "25 December 1999", "03-March-1900"},
      {7, "December 25 1999", "March-03-1900"},
      {8, "Saturday 25 December 1999", "Saturday-03-March-1900"},
      {9, "Saturday December 25 1999", "Saturday-March-03-1900"},
      {10, "Dec 1999", "Mar-1900"},
      {11, "1999 Dec", "1900-Mar"},
      {12, "1999", "1900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    // The separator from the style replaces every gap, including the one after the weekday.
    EXPECT_EQ(FormatDate(christmas, 60, EnglishDateWords(), {c.Format, U' ', false},
                         kEnglishCalendarChange),
              c.Christmas);
    EXPECT_EQ(
        FormatDate(march, 60, EnglishDateWords(), {c.Format, U'-', true}, kEnglishCalendarChange),
        c.MarchDashZeros);
  }
}

// A missing day is left out, a missing month with a known day is shown as ?, and the era is added
// only for BC (the fourth CivilDate field false). The weekday is dropped when the day is unknown.
// AFT and BEF records are shown with the plain date, so the one-day shift is undone, and 29 Feb
// 1700 exists because it falls before the English change and so in the Julian calendar.
TEST(DateFormatterTest, UnknownPartsQualifiersAndEras) {
  struct Case {
    const char* Name;
    TDateRec Rec;
    DateStyle Style;
    const char* Text;
  } const cases[] = {
      {"qualifier", MakeDate({3, 12, 1900}, QualifierAbout), {1, U' ', false}, "ABT 3 Dec 1900"},
      {"no day", MakeDate({1, 12, 1900}, QualifierNone, true), {1, U' ', false}, "Dec 1900"},
      {"year only", MakeDate({1, 1, 1900}, QualifierNone, true, true), {1, U' ', false}, "1900"},
      {"BC", MakeDate({1, 1, 1900, false}, QualifierNone, true, true), {1, U' ', false}, "1900 BC"},
      {"day without month",
       MakeDate({3, 1, 1900}, QualifierNone, false, true),
       {1, U' ', false},
       "3 ? 1900"},
      {"day without month, year first",
       MakeDate({3, 1, 1900}, QualifierNone, false, true),
       {4, U'/', false},
       "1900/?/3"},
      {"no day, year first",
       MakeDate({1, 12, 1900}, QualifierNone, true),
       {5, U' ', false},
       "1900 Dec"},
      {"no weekday without day",
       MakeDate({1, 12, 1900}, QualifierNone, true),
       {8, U' ', false},
       "December 1900"},
      {"after keeps the plain date",
       MakeDate({25, 12, 1999}, QualifierAfter),
       {8, U' ', false},
       "AFT Saturday 25 December 1999"},
      {"before keeps the plain date",
       MakeDate({1, 1, 1900}, QualifierBefore, true, true),
       {1, U' ', false},
       "BEF 1900"},
      {"first day", MakeDate({1, 1, 9999, false}), {1, U' ', false}, "1 Jan 9999 BC"},
      {"Julian", MakeDate({29, 2, 1700}), {1, U' ', false}, "29 Feb 1700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FormatDate(c.Rec, 60, EnglishDateWords(), c.Style, kEnglishCalendarChange), c.Text);
  }
}

TEST(DateFormatterTest, RecordsThatAreNoDate) {
  const DateStyle style{1, U' ', false};
  TDateRec cleared;
  cleared.DayNumber = 777;
  // ClearDate must reset the record so it formats as nothing, whatever day number was left in it.
  ClearDate(cleared);
  EXPECT_EQ(FormatDate(cleared, 60, EnglishDateWords(), style, kEnglishCalendarChange), "");

  TDateRec noYear = MakeDate({3, 12, 1900});
  noYear.YearUnknown = true;
  // A record with an unknown year, or with a day number outside the valid range, formats as
  // **Error instead of a date.
  EXPECT_EQ(FormatDate(noYear, 60, EnglishDateWords(), style, kEnglishCalendarChange), "**Error");

  TDateRec wild = MakeDate({3, 12, 1900});
  wild.DayNumber = -40;
  EXPECT_EQ(FormatDate(wild, 60, EnglishDateWords(), style, kEnglishCalendarChange), "**Error");
}

TEST(DateFormatterTest, PhrasesAndTheMark) {
  TDateRec rec;
  SetPhrase(rec, "in his youth");
  const DateStyle style{1, U' ', false};
  EXPECT_EQ(FormatDate(rec, 60, EnglishDateWords(), style, kEnglishCalendarChange), "in his youth");
  // A phrase is cut to the limit: 6 characters give in his.
  EXPECT_EQ(FormatDate(rec, 6, EnglishDateWords(), style, kEnglishCalendarChange), "in his");
  EXPECT_EQ(DateToText(rec, 60, true, EnglishDateWords(), style, kEnglishCalendarChange),
            "'in his youth");
  EXPECT_EQ(DateToText(rec, 60, false, EnglishDateWords(), style, kEnglishCalendarChange),
            "in his youth");
  // The limit counts characters, not bytes.
  SetPhrase(rec, "\xC3\xA9t\xC3\xA9 1900");
  // é is two bytes, so three characters here are five bytes.
  EXPECT_EQ(FormatDate(rec, 3, EnglishDateWords(), style, kEnglishCalendarChange),
            "\xC3\xA9t\xC3\xA9");
  // The mark is added only to phrases.
  const TDateRec date = MakeDate({3, 12, 1900});
  EXPECT_EQ(DateToText(date, 60, true, EnglishDateWords(), style, kEnglishCalendarChange),
            "3 Dec 1900");
}

// Phrases of 59 and 60 characters (also of letters beyond ASCII) are written with their mark and
// read back whole.
TEST(DateFormatterTest, PhrasesRoundTripThroughText) {
  // 60 é's are 120 bytes, so this case fails if any step counts bytes instead of characters.
  const std::string phrases[] = {
      std::string(59, 'p'),
      std::string(60, 'p'),
      [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
          s += "\xC3\xA9"; // é
        return s;
      }(),
  };
  for (const std::string& phrase : phrases) {
    SCOPED_TRACE(phrase);
    TDateRec rec;
    SetPhrase(rec, phrase);
    // SetPhrase must keep a phrase of 60 characters whole.
    ASSERT_EQ(rec.Phrase, phrase);
    const std::string text =
        DateToText(rec, 60, true, EnglishDateWords(), kGedcomDateStyle, kEnglishCalendarChange);
    TDateRec back;
    ASSERT_EQ(ParseDateText(back, text, EnglishDateWords(), true, kGedcomDateStyle,
                            kEnglishCalendarChange),
              DateError::None);
    // The comparison covers the whole record, so the phrase day number and flags must also
    // survive.
    EXPECT_EQ(back, rec);
  }
}

// Dates written in a parsable style read back as the same record.
TEST(DateFormatterTest, DatesRoundTripThroughText) {
  // Only formats 0 to 5 are used, since the parser refuses format 6 and above as an invalid
  // format.
  const DateStyle styles[] = {{0, U'-', true}, {1, U' ', false}, {2, U'/', false},
                              {3, U'.', true}, {4, U'-', false}, {5, U' ', true}};
  const DayNumberRange range = ValidDayNumberRange();
  for (const DateStyle& style : styles) {
    SCOPED_TRACE(style.Format);
    int failures = 0;
    // Stepping 997 days covers the valid range in a few thousand dates; the 40-day margins keep
    // the one-day AFT and BEF shift inside the range, and each style stops after five failures to
    // keep the output short.
    for (int32_t n = range.Min + 40; n <= range.Max - 40 && failures < 5; n += 997) {
      CivilDate date = DecodeDayNumber(n, kEnglishCalendarChange);
      // The variant cycles 0 to 5: variant % 5 is passed as the qualifier code, and variant 5 also
      // marks the day as unknown.
      const int variant = (n / 997) % 6;
      if (variant == 5)
        date.Day = 1; // an unknown day counts as the first
      const TDateRec rec = MakeDate(date, variant % 5, variant == 5, false);
      const std::string text =
          DateToText(rec, 60, true, EnglishDateWords(), style, kEnglishCalendarChange);
      TDateRec back;
      std::string error;
      // ParseDate returns false and fills the error text when reading fails.
      if (!ParseDate(back, text, error, EnglishDateWords(), true, style, kEnglishCalendarChange) ||
          !(back == rec)) {
        ADD_FAILURE() << text << ": " << error;
        ++failures;
      }
    }
  }
}

TEST(DateFormatterTest, LongWordsAreCutToSixtyCharacters) {
  DateWords words = EnglishDateWords();
  words.Qualifiers[0] = std::string(30, 'q');
  words.Weekdays[6] = std::string(20, 'w');
  words.Months[11] = std::string(20, 'm');
  const std::string text = FormatDate(MakeDate({25, 12, 1999}, QualifierAbout), 60, words,
                                      {8, U' ', false}, kEnglishCalendarChange);
  // Qualifier, weekday, day, month and year would be 30 + 1 + 20 + 1 + 2 + 1 + 20 + 1 + 4 = 80
  // characters, so the text is cut to 60 in the middle of the month word.
  EXPECT_EQ(text.size(), 60u);
  EXPECT_EQ(text.substr(0, 52), std::string(30, 'q') + " " + std::string(20, 'w') + " ");
}

TEST(DateFormatterTest, Samples) {
  const DateSamples samples =
      SampleDates({1, U' ', false}, EnglishDateWords(), kEnglishCalendarChange);
  // The first sample is a month and year, the second a full date, both in the given style.
  EXPECT_EQ(samples.First, "Sep 1998");
  EXPECT_EQ(samples.Second, "1 Dec 1998");
  const DateSamples german =
      SampleDates({0, U'.', true}, EnglishDateWords(), kEnglishCalendarChange);
  // With format 0, a dot and leading zeros the samples become 09.1998 and 01.12.1998.
  EXPECT_EQ(german.First, "09.1998");
  EXPECT_EQ(german.Second, "01.12.1998");
}

TEST(DateFormatterTest, CalendarChangeIsShownAsGregorianDates) {
  const CalendarChangeTexts texts =
      FormatCalendarChange(kEnglishCalendarChange, EnglishDateWords());
  // The last Julian date is shown as 2 Sep 1752 though its day number is the one right before 14
  // Sep 1752.
  EXPECT_EQ(texts.LastJulian, "2 Sep 1752");
  EXPECT_EQ(texts.FirstGregorian, "14 Sep 1752");
}

} // namespace
} // namespace sylvoran
