#pragma once

// The check of the two calendar-change dates that the user types in the preferences window
// ("Last Julian" and "First Gregorian").

#include "dates/DateParser.h"

#include <string>
#include <string_view>

namespace sylvoran {

enum class CalendarCheckError {
  None,
  ParseFailed, // the date does not parse (the message is the parse error)
  NotExact,    // a phrase, a qualifier, or no day or month
  NotBefore,   // the last Julian date is not before the first Gregorian date
  GapTooLarge, // the first Gregorian date is more than 20 days after the last Julian date
  WrongOffset, // the first Gregorian date is not the real day after the last Julian date
};

enum class CalendarField { None, LastJulian, FirstGregorian };

// The English texts of the check's messages; a language may replace them. In WrongOffset's
// texts the first "%s" stands for the last Julian date and the second for the first Gregorian
// date that would follow it, both in the calendar-change style.
struct CalendarCheckTexts {
  std::string ParseMoreInfo =
      "The dates for the adoption of the Gregorian calendar must be entered in the format DD MMM "
      "YYYY (eg. 2 Sep 1752) irrespective of the date format settings.";
  std::string ParseWhatToDo = "When you click \"OK\" the invalid date will be highlighted. Enter "
                              "a valid date using the format DD MMM YYYY";
  std::string NotExact = "This date must be exact";
  std::string NotExactMoreInfo =
      "Date modifiers such ABT or BEF are not permitted in the dates for the adoption of the "
      "Gregorian calendar. Also, you must specify a particluar day so \"Jan 1583\" is not valid.";
  std::string NotBefore = "Last Julian date must be less than first Gregorian date";
  std::string NotBeforeMoreInfo = "You have made the Last Julian date come after the First "
                                  "Gregorian date which is impossible.";
  std::string ReEnterWhatToDo =
      "Re-enter the correct dates for the adoption of the Gregorian calendar";
  std::string GapTooLarge =
      "First Gregorian date must not be more than 20 days after last Julian date";
  std::string GapTooLargeMoreInfo =
      "You have made too large a gap between the end of the Julian calendar and the start of the "
      "Gregorian. The maximum gap is 20 days.";
  std::string WrongOffset = "First Gregorian date must be the day after the last Julian date";
  std::string WrongOffsetMoreInfo =
      "The day after %s in the Julian calendar is %s in the Gregorian calendar. Any other first "
      "Gregorian date would give two dates the same day number or leave out real days.";
};

struct CalendarCheckResult {
  CalendarCheckError Error = CalendarCheckError::None;
  CalendarField Field = CalendarField::None; // the field to select and focus afterwards
  std::string Message;                       // shown as a Warning with the OK button
  std::string MoreInfo;
  std::string WhatToDo;
  int HelpTopic = 13;
  CalendarChange Calendar; // the new setting when the check passed
  bool Ok() const { return Error == CalendarCheckError::None; }
};

// Parses both dates in the calendar-change style with a date required, every date read in the
// Gregorian calendar, and checks them in this order: each date parses and is exact (last Julian
// first), the last Julian date lies before the first Gregorian date, the gap is at most 20
// days, and the first Gregorian date is the real day after the last Julian date. When all pass,
// the result holds the new calendar change.
CalendarCheckResult CheckCalendarChange(std::string_view lastJulianText,
                                        std::string_view firstGregorianText, const DateWords& words,
                                        DateStyle style = kCalendarChangeStyle,
                                        const CalendarCheckTexts& texts = {},
                                        const DateErrorTexts& errors = EnglishDateErrorTexts());

} // namespace sylvoran
