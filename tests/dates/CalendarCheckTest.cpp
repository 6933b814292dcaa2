/*
 * Tests CheckCalendarChange, which validates a pair of texts giving the last Julian and the first
 * Gregorian date of a calendar change, always read as DD MMM YYYY with the given month words. Each
 * result reports an error kind, the field at fault, a message, a help topic and, on failure,
 * longer explanation texts; on success it carries the calendar change itself. The rows show the
 * checks' order: parsing and exactness of each field first, then the ordering of the two dates,
 * the size of the gap, and finally whether the first Gregorian date really follows the last Julian
 * one.
 */
#include "dates/CalendarCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace sylvoran {
namespace {

// Each row gives both texts and the error, field and message expected; accepted rows are real
// changes whose dates differ by 11, 10 and 11 days.
TEST(CalendarCheckTest, Pairs) {
  struct Case {
    const char* Last;
    const char* First;
    CalendarCheckError Error;
    CalendarField Field;
    std::string Message;
  } const cases[] = {
      {"2 Sep 1752", "14 Sep 1752", CalendarCheckError::None, CalendarField::None, ""},
      {"4 Oct 1582", "15 Oct 1582", CalendarCheckError::None, CalendarField::None, ""},
      {"18 feb 1700", "1 mar 1700", CalendarCheckError::None, CalendarField::None, ""},
      {"", "14 Sep 1752", CalendarCheckError::ParseFailed, CalendarField::LastJulian,
       "Date entry required"},
      {"2 Sep 1752", "14-Sep-1752", CalendarCheckError::ParseFailed, CalendarField::FirstGregorian,
       "Invalid date"},
      {"29 Feb 1700", "11 Mar 1700", CalendarCheckError::ParseFailed, CalendarField::LastJulian,
       "Day invalid"}, // read in the Gregorian calendar
      // Read in the Gregorian calendar, so not refused as a day of the gap.
      {"5 Sep 1752", "14 Sep 1752", CalendarCheckError::WrongOffset, CalendarField::FirstGregorian,
       "First Gregorian date must be the day after the last Julian date"},
      {"Sep 1752", "14 Sep 1752", CalendarCheckError::NotExact, CalendarField::LastJulian,
       "This date must be exact"},
      {"2 Sep 1752", "1752", CalendarCheckError::NotExact, CalendarField::FirstGregorian,
       "This date must be exact"},
      {"ABT 2 Sep 1752", "14 Sep 1752", CalendarCheckError::NotExact, CalendarField::LastJulian,
       "This date must be exact"},
      {"'the old style", "14 Sep 1752", CalendarCheckError::NotExact, CalendarField::LastJulian,
       "This date must be exact"},
      {"3 ? 1752", "14 Sep 1752", CalendarCheckError::NotExact, CalendarField::LastJulian,
       "This date must be exact"},
      {"14 Sep 1752", "2 Sep 1752", CalendarCheckError::NotBefore, CalendarField::LastJulian,
       "Last Julian date must be less than first Gregorian date"},
      {"14 Sep 1752", "14 Sep 1752", CalendarCheckError::NotBefore, CalendarField::LastJulian,
       "Last Julian date must be less than first Gregorian date"},
      {"2 Sep 1752", "23 Sep 1752", CalendarCheckError::GapTooLarge, CalendarField::FirstGregorian,
       "First Gregorian date must not be more than 20 days after last Julian date"},
      // Two days on one number, or real days left out.
      {"4 Oct 1582", "14 Oct 1582", CalendarCheckError::WrongOffset, CalendarField::FirstGregorian,
       "First Gregorian date must be the day after the last Julian date"},
      {"18 Feb 1700", "3 Mar 1700", CalendarCheckError::WrongOffset, CalendarField::FirstGregorian,
       "First Gregorian date must be the day after the last Julian date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Last) + " / " + c.First);
    // EnglishDateWords supplies the month names used to read both texts.
    const CalendarCheckResult r = CheckCalendarChange(c.Last, c.First, EnglishDateWords());
    EXPECT_EQ(r.Error, c.Error);
    EXPECT_EQ(r.Field, c.Field);
    EXPECT_EQ(r.Message, c.Message);
    // The help topic is 13 for every outcome, success included.
    EXPECT_EQ(r.HelpTopic, 13);
    // A success must give a change that IsExactCalendarChange accepts, and a failure must always
    // explain itself in MoreInfo.
    if (r.Ok())
      EXPECT_TRUE(IsExactCalendarChange(r.Calendar));
    else
      EXPECT_FALSE(r.MoreInfo.empty());
  }
}

TEST(CalendarCheckTest, ResultAndTexts) {
  const CalendarCheckResult ok =
      CheckCalendarChange("2 Sep 1752", "14 Sep 1752", EnglishDateWords());
  ASSERT_TRUE(ok.Ok());
  // The English pair must give the same constant that the formatter and parser tests use as their
  // calendar change.
  EXPECT_EQ(ok.Calendar, kEnglishCalendarChange);

  // A parse failure in either field gives the fixed format explanation and instruction texts
  // checked below.
  const CalendarCheckResult parse = CheckCalendarChange("2 Sep 1752", "x", EnglishDateWords());
  EXPECT_EQ(parse.MoreInfo,
            "The dates for the adoption of the Gregorian calendar must be entered in the format DD "
            "MMM YYYY (eg. 2 Sep 1752) irrespective of the date format settings.");
  EXPECT_EQ(parse.WhatToDo, "When you click \"OK\" the invalid date will be highlighted. Enter a "
                            "valid date using the format DD MMM YYYY");

  const CalendarCheckResult wrong =
      CheckCalendarChange("4 Oct 1582", "14 Oct 1582", EnglishDateWords());
  // For a wrong offset MoreInfo names both the entered last Julian date and the date the first
  // Gregorian one should be: the day after 4 Oct 1582 is 15 Oct 1582.
  EXPECT_NE(wrong.MoreInfo.find("4 Oct 1582"), std::string::npos);
  EXPECT_NE(wrong.MoreInfo.find("15 Oct 1582"), std::string::npos);
  EXPECT_EQ(wrong.WhatToDo,
            "Re-enter the correct dates for the adoption of the Gregorian calendar");
}

} // namespace
} // namespace sylvoran
