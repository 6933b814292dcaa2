#pragma once

// Day numbers: one continuous count of days across the Julian and the Gregorian calendar.
// Dates before the calendar change are counted in the Julian calendar, dates from it on in the
// Gregorian calendar, and the last Julian day and the first Gregorian day are consecutive.

#include "dates/DateRec.h"

#include <cstdint>

namespace sylvoran {

// The calendar change as two Gregorian counts (see GregorianCount): the first day of the new
// calendar, and the last day of the old one read as if it were a Gregorian date. A date whose
// Gregorian count lies strictly between the two does not exist.
struct CalendarChange {
  int32_t FirstGregorian = 5022799; // 14 Sep 1752
  int32_t LastJulian = 5022787;     // 2 Sep 1752 read in the Gregorian calendar
  bool operator==(const CalendarChange&) const = default;
};

// The English calendar change (2 and 14 September 1752).
inline constexpr CalendarChange kEnglishCalendarChange{5022799, 5022787};
// Every date is read in the Gregorian calendar.
inline constexpr CalendarChange kAllGregorian{-2147483647, -2147483647};

// A calendar date: day 1..31, month 1..12, year 1..9999 with its era (1 BC is the year before
// 1 AD; there is no year 0).
struct CivilDate {
  int Day = 1;
  int Month = 1;
  int Year = 1;
  bool IsAD = true;
  bool operator==(const CivilDate&) const = default;
};

// The Julian and the Gregorian count of a date (steps 1 to 4 of the day number).
int32_t JulianCount(const CivilDate& date);
int32_t GregorianCount(const CivilDate& date);

// The date a count stands for, read in the Julian or in the Gregorian calendar. Counts outside
// ValidDayNumberRange are brought into it first.
CivilDate DateFromJulianCount(int32_t count);
CivilDate DateFromGregorianCount(int32_t count);

// True when the date is read in the Gregorian calendar: its Gregorian count is not below the
// first Gregorian day.
bool IsGregorianDate(const CivilDate& date, const CalendarChange& calendar);

// True when the date falls into the days the calendar change left out.
bool IsInCalendarGap(const CivilDate& date, const CalendarChange& calendar);

// The day number of a plain date (no qualifier): the Julian count before the calendar change,
// the Gregorian count from it on.
int32_t DayNumber(const CivilDate& date, const CalendarChange& calendar);

// The date of a plain day number: the inverse of DayNumber for every existing date.
CivilDate DecodeDayNumber(int32_t dayNumber, const CalendarChange& calendar);

// The smallest and largest day number of a date from 1 Jan 9999 BC to 31 Dec 9999 AD, in either
// calendar.
struct DayNumberRange {
  int32_t Min;
  int32_t Max;
};
DayNumberRange ValidDayNumberRange();

// Leap years: Julian every fourth year (1 BC, 5 BC, 4 AD ...); Gregorian divisible by 4 and not
// by 100, or by 400 (for BC years the same rule applied to the year minus one).
bool IsLeapYear(int year, bool isAD, bool gregorian);
// The number of days of the month in that year and calendar; 0 for a month outside 1..12.
int DaysInMonth(int month, int year, bool isAD, bool gregorian);

// The weekday of a plain day number: 1 Sunday ... 7 Saturday.
int WeekdayOfDayNumber(int32_t dayNumber);

// The record's plain day number: its day number with the qualifier's adjustment taken off
// (after -1, before +1).
int32_t PlainDayNumber(const TDateRec& rec);

// The day, month, year and era of a record. False for a phrase, an empty record and a day number
// outside the valid range.
bool DecodeDate(const TDateRec& rec, CivilDate& date, const CalendarChange& calendar);

// The weekday index of a record (1 Sunday ... 7 Saturday; the qualifier does not change it).
// 0 for a phrase, an empty record or a day number outside the valid range.
int DateWeekday(const TDateRec& rec);

// True when DecodeDayNumber stays the inverse of DayNumber under this calendar change: the last
// Julian day's Julian count lies below the first Gregorian day. Settings read from a file are
// checked with it.
bool IsUsableCalendarChange(const CalendarChange& calendar);

// True when the two days are consecutive day numbers: the first Gregorian day is the real day
// after the last Julian day. The all-Gregorian pair counts as exact.
bool IsExactCalendarChange(const CalendarChange& calendar);

// The calendar change whose last Julian day is the given date (read in the Julian calendar), and
// whose first Gregorian day is the real day after it.
CalendarChange CalendarChangeAfter(const CivilDate& lastJulianDate);

} // namespace sylvoran
