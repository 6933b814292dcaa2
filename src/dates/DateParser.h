#pragma once

// Reading a typed date (or a GEDCOM date already put into "DD MMM YYYY" form) into a date
// record: qualifier, era, day, month and year in one of the formats 0 to 5, unknown parts,
// and phrases that begin with an apostrophe.

#include "dates/DateRec.h"
#include "dates/DateStyle.h"
#include "dates/DateWords.h"
#include "dates/DayNumber.h"

#include <array>
#include <string>
#include <string_view>

namespace sylvoran {

enum class DateError : uint8_t {
  None,
  EntryRequired,            // "Date entry required"
  PhraseEmpty,              // "Date phrase empty"
  Invalid,                  // "Invalid date"
  NothingBetweenSeparators, // "Nothing between separators"
  TooManySeparators,        // "Too many \"%s\" separators" (%s: the separator)
  FormatInvalid,            // "Date format invalid"
  YearMissing,              // "Year missing"
  YearInvalid,              // "Year invalid"
  MonthInvalid,             // "Month invalid"
  DayInvalid,               // "Day invalid"
  InCalendarGap,            // "Date does not exist. It is between the Julian/Gregorian ..."
  Count
};

// The error texts by DateError; a language may replace them. "%s" stands for the separator.
using DateErrorTexts = std::array<std::string, size_t(DateError::Count)>;
const DateErrorTexts& EnglishDateErrorTexts();

// The text of an error, with the separator put in where the text asks for it. Empty for None.
std::string DateErrorText(DateError error, char32_t separator,
                          const DateErrorTexts& texts = EnglishDateErrorTexts());

// Reads at most the first 60 characters of the text into the record and computes its day number
// under the calendar change. The month names and qualifier words come from `words`; the style
// gives the format (0 to 5), the separator and nothing else. An empty text is accepted, as a
// cleared record, unless a date is required. A phrase ("'" and up to 60 characters) gets the day
// number 2147483647. On failure the record is cleared and the error says why; the first failing
// step wins.
DateError ParseDateText(TDateRec& rec, std::string_view text, const DateWords& words, bool required,
                        DateStyle style, const CalendarChange& calendar);

// As ParseDateText, with the error as text (empty on success).
bool ParseDate(TDateRec& rec, std::string_view text, std::string& error, const DateWords& words,
               bool required, DateStyle style, const CalendarChange& calendar,
               const DateErrorTexts& texts = EnglishDateErrorTexts());

} // namespace sylvoran
