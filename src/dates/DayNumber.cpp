/*
 * Converts dates to Julian and Gregorian day counts and back, and joins the two counts into one
 * day number that is split at a CalendarChange. Shift turns a date into the March-based year and
 * month that the forward formulas use, and FromShifted inverts them. Every count is computed in 64
 * bits before Clamp32 narrows it to int32. Decoding first clamps its input to ValidDayNumberRange,
 * and the record functions strip the qualifier and check the range before they decode.
 */
#include "dates/DayNumber.h"

#include "dates/DateWords.h"

#include <algorithm>
#include <cstdint>

namespace sylvoran {

namespace {

// The month counted from March (March 0 ... February 11) and the year shifted so that it starts
// in March and every year of the range is positive (1 BC is the astronomical year 0).
struct Shifted {
  int64_t C;
  int64_t A;
};

// Example: 15 Feb 1 AD gives A 11, b 1 and C 12000, while 15 Mar 1 AD gives A 0 and C 12001 and 15
// Mar 1 BC gives C 12000, so January and February count with the year before.
Shifted Shift(const CivilDate& date) {
  const int64_t a = ((int64_t(date.Month) + 9) % 12 + 12) % 12;
  const int64_t b = (a + 1) / 11;
  const int64_t c = date.IsAD ? int64_t(date.Year) - b + 12000 : 12001 - b - int64_t(date.Year);
  return {c, a};
}

int64_t Julian64(const CivilDate& date) {
  const Shifted s = Shift(date);
  // Example: 14 Sep 1752 has C 13752 and A 6, which gives 5022918 + 243 + 14 - 365 = 5022810.
  return s.C * 1461 / 4 + (s.A * 153 + 297) / 5 + date.Day - 365;
}

int64_t Gregorian64(const CivilDate& date) {
  const Shifted s = Shift(date);
  // The century corrections turn the Julian count into the Gregorian one: for 14 Sep 1752 this is
  // 5022810 + 34 - 137 + 92 = 5022799.
  return Julian64(date) + (s.C / 400 - s.C / 100) + 92;
}

int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The date of a shifted year and a day offset (0-based) within it, counted from 1 March.
CivilDate FromShifted(int64_t c, int64_t dayOfYear) {
  // This inverts the month term: day 0 gives 1 March, and day 306 gives a = 10, which is 1 January
  // of the next year number.
  const int64_t a = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * a + 2) / 5 + 1;
  const int64_t month = a < 10 ? a + 3 : a - 9;
  const int64_t year = c + (a >= 10 ? 1 : 0);
  CivilDate date;
  date.Day = int(day);
  date.Month = int(month);
  if (year > 12000) {
    date.Year = int(year - 12000);
    date.IsAD = true;
  } else {
    date.Year = int(12001 - year);
    date.IsAD = false;
  }
  return date;
}

constexpr CivilDate kFirstDate{1, 1, 9999, false};
constexpr CivilDate kLastDate{31, 12, 9999, true};

int64_t ClampToRange(int64_t count) {
  const DayNumberRange range = ValidDayNumberRange();
  return std::clamp<int64_t>(count, range.Min, range.Max);
}

} // namespace

int32_t JulianCount(const CivilDate& date) {
  return Clamp32(Julian64(date));
}

int32_t GregorianCount(const CivilDate& date) {
  return Clamp32(Gregorian64(date));
}

DayNumberRange ValidDayNumberRange() {
  // Computed once; each end takes the wider of the two calendars' counts.
  static const DayNumberRange range{
      Clamp32(std::min(Julian64(kFirstDate), Gregorian64(kFirstDate))),
      Clamp32(std::max(Julian64(kLastDate), Gregorian64(kLastDate)))};
  return range;
}

CivilDate DateFromJulianCount(int32_t count) {
  // J = floor(1461 C / 4) + floor((153 A + 2) / 5) + D - 306.
  const int64_t z = ClampToRange(count) + 305;
  const int64_t c = (4 * z + 3) / 1461;
  return FromShifted(c, z - 1461 * c / 4);
}

CivilDate DateFromGregorianCount(int32_t count) {
  // G = 365 C + C/4 - C/100 + C/400 + floor((153 A + 2) / 5) + D - 214.
  const int64_t z = ClampToRange(count) + 213;
  const int64_t centuries = (4 * z + 3) / 146097;
  const int64_t inCentury = z - 146097 * centuries / 4;
  const int64_t years = (4 * inCentury + 3) / 1461;
  return FromShifted(100 * centuries + years, inCentury - 1461 * years / 4);
}

bool IsGregorianDate(const CivilDate& date, const CalendarChange& calendar) {
  return Gregorian64(date) >= calendar.FirstGregorian;
}

bool IsInCalendarGap(const CivilDate& date, const CalendarChange& calendar) {
  const int64_t g = Gregorian64(date);
  return g > calendar.LastJulian && g < calendar.FirstGregorian;
}

int32_t DayNumber(const CivilDate& date, const CalendarChange& calendar) {
  const int64_t g = Gregorian64(date);
  // With the English change, 2 Sep 1752 has the Gregorian count 5022787, which is below 5022799,
  // so its Julian count 5022798 is used and 14 Sep follows as 5022799.
  return Clamp32(g < calendar.FirstGregorian ? Julian64(date) : g);
}

CivilDate DecodeDayNumber(int32_t dayNumber, const CalendarChange& calendar) {
  return dayNumber < calendar.FirstGregorian ? DateFromJulianCount(dayNumber)
                                             : DateFromGregorianCount(dayNumber);
}

bool IsLeapYear(int year, bool isAD, bool gregorian) {
  // For years before Christ the rule applies to the year minus one (1 BC is a leap year).
  const int64_t y = isAD ? int64_t(year) : int64_t(year) - 1;
  if (y % 4 != 0)
    return false;
  return !gregorian || y % 100 != 0 || y % 400 == 0;
}

int DaysInMonth(int month, int year, bool isAD, bool gregorian) {
  const int days = DaysInCommonMonth(month);
  return month == 2 && IsLeapYear(year, isAD, gregorian) ? days + 1 : days;
}

int WeekdayOfDayNumber(int32_t dayNumber) {
  // Adding 7 before the second modulo keeps negative numbers in range: day number 0 gives 7 and
  // day number 1 gives 1.
  const int64_t r = ((int64_t(dayNumber) - 1) % 7 + 7) % 7;
  return int(r) + 1;
}

int32_t PlainDayNumber(const TDateRec& rec) {
  int64_t n = rec.DayNumber;
  if (rec.Qualifier == QualifierAfter)
    n -= 1;
  else if (rec.Qualifier == QualifierBefore)
    n += 1;
  // The clamp stops the adjustment from overflowing at either end of int32.
  return Clamp32(n);
}

namespace {

bool HasDecodableNumber(const TDateRec& rec) {
  if (IsPhrase(rec) || IsEmptyDate(rec))
    return false;
  const int32_t n = PlainDayNumber(rec);
  const DayNumberRange range = ValidDayNumberRange();
  return n >= range.Min && n <= range.Max;
}

} // namespace

bool DecodeDate(const TDateRec& rec, CivilDate& date, const CalendarChange& calendar) {
  if (!HasDecodableNumber(rec))
    return false;
  date = DecodeDayNumber(PlainDayNumber(rec), calendar);
  return true;
}

int DateWeekday(const TDateRec& rec) {
  return HasDecodableNumber(rec) ? WeekdayOfDayNumber(PlainDayNumber(rec)) : 0;
}

bool IsUsableCalendarChange(const CalendarChange& calendar) {
  const int64_t gMin = Gregorian64(kFirstDate);
  const int64_t gMax = Gregorian64(kLastDate);
  // This is the largest Gregorian count still read in the Julian calendar, taken in 64 bits so
  // that FirstGregorian - 1 cannot overflow.
  const int64_t lastG =
      std::min<int64_t>(calendar.LastJulian, int64_t(calendar.FirstGregorian) - 1);
  if (lastG < gMin)
    return true; // no date is read in the Julian calendar
  const CivilDate last = lastG >= gMax ? kLastDate : DateFromGregorianCount(int32_t(lastG));
  // Every Julian day number must lie below the first Gregorian one, or two dates would share a
  // number; the English change gives 5022798 < 5022799.
  return Julian64(last) < calendar.FirstGregorian;
}

bool IsExactCalendarChange(const CalendarChange& calendar) {
  const int64_t gMin = Gregorian64(kFirstDate);
  const int64_t gMax = Gregorian64(kLastDate);
  if (calendar.FirstGregorian <= gMin)
    return true; // every date is Gregorian
  if (calendar.LastJulian >= gMax && int64_t(calendar.FirstGregorian) > gMax)
    return Julian64(kLastDate) < calendar.FirstGregorian; // every date is Julian
  if (calendar.LastJulian >= calendar.FirstGregorian || calendar.LastJulian < gMin)
    return false;
  const CivilDate last = DateFromGregorianCount(calendar.LastJulian);
  // For the English change, 2 Sep 1752 has the Julian count 5022798, one below 5022799.
  return Julian64(last) + 1 == calendar.FirstGregorian;
}

CalendarChange CalendarChangeAfter(const CivilDate& lastJulianDate) {
  return CalendarChange{Clamp32(Julian64(lastJulianDate) + 1), GregorianCount(lastJulianDate)};
}

} // namespace sylvoran
