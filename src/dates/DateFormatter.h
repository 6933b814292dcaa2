#pragma once

// Writing a date record as display text in any of the thirteen formats.

#include "dates/DateRec.h"
#include "dates/DateStyle.h"
#include "dates/DateWords.h"
#include "dates/DayNumber.h"

#include <string>
#include <string_view>

namespace sylvoran {

// A display text holds at most this many characters.
inline constexpr int kMaxDateTextChars = 60;

// Written for a record that has a day or month but no year.
inline constexpr std::string_view kDateErrorText = "**Error";

// The display text of a record (at most 60 characters):
// - a phrase: its first `phraseLimit` characters;
// - an empty (cleared) record: the empty text;
// - a record with a day or month but no year, or a day number outside the valid range: "**Error";
// - a date: the qualifier word and a space, then the parts of the style's format, then " BC" for
//   a date before Christ. An unknown day is left out; an unknown month is written "?" when the
//   day is known; the weekday only when day, month and year are known.
std::string FormatDate(const TDateRec& rec, int phraseLimit, const DateWords& words,
                       DateStyle style, const CalendarChange& calendar);

// FormatDate with the limit capped at 60. With `markPhrase` a phrase is preceded by an
// apostrophe, so that ParseDate reads the text back as the same phrase.
std::string DateToText(const TDateRec& rec, int limit, bool markPhrase, const DateWords& words,
                       DateStyle style, const CalendarChange& calendar);

// The parts of a date given as numbers (0 = not given), written in the style: the form that
// family-file dates use. An unknown year is written "????" where it closes the text, left out
// where it opens it (formats 4 and 5) and "?" in format 11; the weekday is written only when all
// three are given. `isAD` selects the calendar for the weekday only (no " BC" is added).
std::string FormatDateParts(int day, int month, int year, bool isAD, const DateWords& words,
                            DateStyle style, const CalendarChange& calendar);

// A month (1..12) as the quarter form of family-file dates writes it: a number in formats 0, 2
// and 4, the full name in formats 6 to 9, the first three characters of the name otherwise.
// Month 0 (not given) is written "?", any other number outside 1..12 as that number.
std::string MonthText(int month, const DateWords& words, DateStyle style);

// The two sample dates of the preferences window in the given output style: "?-9-1998" (its day
// unknown) and "1-12-1998".
struct DateSamples {
  std::string First;
  std::string Second;
};
DateSamples SampleDates(DateStyle style, const DateWords& words, const CalendarChange& calendar);

// The two calendar-change dates as the preferences window shows them: each day number written
// as a Gregorian date in the calendar-change style.
struct CalendarChangeTexts {
  std::string LastJulian;
  std::string FirstGregorian;
};
CalendarChangeTexts FormatCalendarChange(const CalendarChange& calendar, const DateWords& words,
                                         DateStyle style = kCalendarChangeStyle);

} // namespace sylvoran
