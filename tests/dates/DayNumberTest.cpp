#include "dates/DayNumber.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

TEST(DayNumberTest, KnownDayNumbers) {
  struct Case {
    CivilDate Date;
    int32_t Number;
  } const cases[] = {
      {{25, 12, 1999, true}, 5113115}, // Gregorian
      {{2, 9, 1752, true}, 5022798},   // last Julian day in England
      {{14, 9, 1752, true}, 5022799},  // first Gregorian day in England
      {{1, 1, 1, true}, JulianCount({1, 1, 1, true})},
      {{31, 12, 1, false}, JulianCount({1, 1, 1, true}) - 1}, // 1 BC is followed by 1 AD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Date.Day << "/" << c.Date.Month << "/" << c.Date.Year
                                      << (c.Date.IsAD ? " AD" : " BC"));
    EXPECT_EQ(DayNumber(c.Date, kEnglishCalendarChange), c.Number);
  }
  // The last Julian day read in the Gregorian calendar is the English "Julian" setting.
  EXPECT_EQ(GregorianCount({2, 9, 1752, true}), 5022787);
}

TEST(DayNumberTest, Weekdays) {
  EXPECT_EQ(WeekdayOfDayNumber(5113115), 7); // Saturday 25 Dec 1999
  // Wednesday 2 Sep 1752 (Julian) was followed by Thursday 14 Sep 1752.
  EXPECT_EQ(WeekdayOfDayNumber(5022798), 4);
  EXPECT_EQ(WeekdayOfDayNumber(5022799), 5);
  TDateRec after;
  after.DayNumber = 5113115 + 1;
  after.Qualifier = QualifierAfter;
  after.DayUnknown = after.MonthUnknown = after.YearUnknown = false;
  EXPECT_EQ(DateWeekday(after), 7);
  TDateRec cleared;
  EXPECT_EQ(DateWeekday(cleared), 0);
}

TEST(DayNumberTest, LeapYears) {
  struct Case {
    int Year;
    bool IsAD;
    bool JulianLeap;
    bool GregorianLeap;
  } const cases[] = {
      {1700, true, true, false}, {1900, true, true, false}, {1600, true, true, true},
      {2000, true, true, true},  {2024, true, true, true},  {1999, true, false, false},
      {1, false, true, true},    {4, false, false, false},  {5, false, true, true},
      {101, false, true, false}, {401, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Year << (c.IsAD ? " AD" : " BC"));
    EXPECT_EQ(IsLeapYear(c.Year, c.IsAD, false), c.JulianLeap);
    EXPECT_EQ(IsLeapYear(c.Year, c.IsAD, true), c.GregorianLeap);
  }
}

struct RoundTripRun {
  CalendarChange Calendar;
  int FirstYear; // negative for BC
  int LastYear;
};

// Walks every existing day of the years: each gets the next day number after the day before it
// and decodes back to itself.
void ExpectEveryDayRoundTrips(const RoundTripRun& run) {
  SCOPED_TRACE(::testing::Message() << "first Gregorian " << run.Calendar.FirstGregorian);
  const CalendarChange& calendar = run.Calendar;
  const auto civil = [](int signedYear, int month, int day) {
    return CivilDate{day, month, signedYear > 0 ? signedYear : -signedYear, signedYear > 0};
  };
  int64_t previous = int64_t(DayNumber(civil(run.FirstYear, 1, 1), calendar)) - 1;
  int64_t days = 0;
  int failures = 0;
  for (int signedYear = run.FirstYear; signedYear <= run.LastYear && failures < 5; ++signedYear) {
    if (signedYear == 0)
      continue;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        const CivilDate date = civil(signedYear, month, day);
        const bool gregorian = IsGregorianDate(date, calendar);
        if (day > DaysInMonth(month, date.Year, date.IsAD, gregorian) ||
            IsInCalendarGap(date, calendar))
          continue;
        const int32_t n = DayNumber(date, calendar);
        ++days;
        if (n != previous + 1 || DecodeDayNumber(n, calendar) != date) {
          ADD_FAILURE() << day << "/" << month << "/" << date.Year << (date.IsAD ? " AD" : " BC")
                        << " has " << n << " after " << previous;
          ++failures;
        }
        previous = n;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(days, (run.LastYear - run.FirstYear) * 365);
}

// decode(encode(d)) = d for every day from 1 Jan 9999 BC to 31 Dec 9999 AD, with the English
// calendar change and with the Gregorian calendar throughout; and across two other changes.
TEST(DayNumberTest, EveryDayRoundTrips) {
  const RoundTripRun runs[] = {
      {kEnglishCalendarChange, -9999, 9999},
      {kAllGregorian, -9999, 9999},
      {{4960738, 4960727}, 1000, 2100}, // 4 Oct 1582 followed by 15 Oct 1582
      {{5003609, 5003598}, 1000, 2100}, // 18 Feb 1700 followed by 1 Mar 1700
  };
  for (const RoundTripRun& run : runs)
    ExpectEveryDayRoundTrips(run);
}

TEST(DayNumberTest, CalendarGap) {
  for (int day = 3; day <= 13; ++day) {
    SCOPED_TRACE(day);
    EXPECT_TRUE(IsInCalendarGap({day, 9, 1752, true}, kEnglishCalendarChange));
  }
  EXPECT_FALSE(IsInCalendarGap({2, 9, 1752, true}, kEnglishCalendarChange));
  EXPECT_FALSE(IsInCalendarGap({14, 9, 1752, true}, kEnglishCalendarChange));
  EXPECT_FALSE(IsGregorianDate({2, 9, 1752, true}, kEnglishCalendarChange));
  EXPECT_TRUE(IsGregorianDate({14, 9, 1752, true}, kEnglishCalendarChange));
}

TEST(DayNumberTest, CalendarChangePairs) {
  struct Case {
    const char* Name;
    CalendarChange Calendar;
    bool Usable;
    bool Exact;
  } const cases[] = {
      {"English", kEnglishCalendarChange, true, true},
      {"German", {4960870, 4960859}, true, true},
      {"Swedish", {5022967, 5022955}, true, true},
      {"18 Feb and 1 Mar 1700", {5003609, 5003598}, true, true},
      // 3 Mar 1700 leaves out two real days but still decodes.
      {"18 Feb and 3 Mar 1700", {5003611, 5003598}, true, false},
      // 4 Oct 1582 (Julian) and 14 Oct 1582 (Gregorian) would share one number.
      {"4 and 14 Oct 1582", {4960737, 4960727}, false, false},
      {"all Gregorian", kAllGregorian, true, true},
      {"all Julian", {2147483647, 2147483647}, true, true},
      {"reversed", {5022787, 5022799}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsUsableCalendarChange(c.Calendar), c.Usable);
    EXPECT_EQ(IsExactCalendarChange(c.Calendar), c.Exact);
  }
  EXPECT_EQ(CalendarChangeAfter({2, 9, 1752, true}), kEnglishCalendarChange);
  EXPECT_EQ(CalendarChangeAfter({4, 10, 1582, true}), (CalendarChange{4960738, 4960727}));
}

TEST(DayNumberTest, DecodeRejectsWhatIsNoDate) {
  const CalendarChange& cal = kEnglishCalendarChange;
  CivilDate date;
  TDateRec rec;
  EXPECT_FALSE(DecodeDate(rec, date, cal)); // cleared
  SetPhrase(rec, "in his youth");
  EXPECT_FALSE(DecodeDate(rec, date, cal));
  rec = TDateRec{};
  rec.YearUnknown = false;
  rec.DayNumber = -5;
  EXPECT_FALSE(DecodeDate(rec, date, cal));
  rec.DayNumber = 2147483646;
  EXPECT_FALSE(DecodeDate(rec, date, cal));
  // Qualifiers are taken off before decoding, also at the ends of the range.
  rec.DayNumber = DayNumber({1, 1, 9999, false}, cal) - 1;
  rec.Qualifier = QualifierBefore;
  ASSERT_TRUE(DecodeDate(rec, date, cal));
  EXPECT_EQ(date, (CivilDate{1, 1, 9999, false}));
  rec.DayNumber = DayNumber({31, 12, 9999, true}, cal) + 1;
  rec.Qualifier = QualifierAfter;
  ASSERT_TRUE(DecodeDate(rec, date, cal));
  EXPECT_EQ(date, (CivilDate{31, 12, 9999, true}));
}

} // namespace
} // namespace sylvoran
