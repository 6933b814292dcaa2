/*
 * Checks month-name validation and the fixed tables. Each name needs at least three characters,
 * and first three characters must differ when compared without case, also for letters beyond
 * ASCII. The tables cover common-year day counts, English modifier words, GEDCOM month codes and
 * the 20-character name limit.
 */
#include "dates/DateWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sylvoran {
namespace {

TEST(DateWordsTest, MonthNamesCheck) {
  struct Change {
    int Month;
    const char* Name;
  };
  struct Case {
    const char* Name;
    std::vector<Change> Changes;
    MonthNamesProblem Problem;
    int Offending;
    int Other;
    const char* Message;
  } const cases[] = {
      {"English", {}, MonthNamesProblem::None, 0, 0, ""},
      {"German", {{3, "M\xC3\xA4rz"}}, MonthNamesProblem::None, 0, 0, ""},
      {"short",
       {{5, "Ma"}},
       MonthNamesProblem::TooShort,
       5,
       0,
       "The month name \"Ma\" must have at least three characters"},
      {"empty",
       {{12, ""}},
       MonthNamesProblem::TooShort,
       12,
       0,
       "The month name \"\" must have at least three characters"},
      {"same start ignoring case",
       {{6, "JANuar"}},
       MonthNamesProblem::SameStart,
       6,
       1,
       "The month names \"January\" and \"JANuar\" begin with the same three characters"},
      {"same start beyond ASCII",
       {{3, "M\xC3\x84RZ"}, {4, "m\xC3\xA4rzen"}},
       MonthNamesProblem::SameStart,
       4,
       3,
       "The month names \"M\xC3\x84RZ\" and \"m\xC3\xA4rzen\" begin with the same three "
       "characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MonthNames names = EnglishDateWords().Months;
    for (const Change& change : c.Changes)
      names[size_t(change.Month - 1)] = change.Name;
    const MonthNamesCheck check = CheckMonthNames(names);
    EXPECT_EQ(check.Problem, c.Problem);
    // For a clash, Month is the later month and OtherMonth the earlier one it matches; a too-short
    // name has OtherMonth 0.
    EXPECT_EQ(check.Month, c.Offending);
    EXPECT_EQ(check.OtherMonth, c.Other);
    EXPECT_EQ(MonthNamesMessage(check, names), c.Message);
  }
}

TEST(DateWordsTest, Tables) {
  // Days are those of a common year, so February has 28, and months outside 1 to 12 give 0.
  EXPECT_EQ(DaysInCommonMonth(2), 28);
  EXPECT_EQ(DaysInCommonMonth(12), 31);
  EXPECT_EQ(DaysInCommonMonth(0), 0);
  EXPECT_EQ(DaysInCommonMonth(13), 0);
  EXPECT_EQ(EnglishModifierWords()[0], "Abt");
  EXPECT_EQ(EnglishModifierWords()[32], "Q");
  EXPECT_EQ(EnglishModifierWords()[37], "?");
  EXPECT_EQ(GedcomDateWords().Months[8], "SEP");
  // The limit counts characters, not bytes: é plus 25 x is 26 characters, cut to é plus 19 x, 20
  // characters.
  EXPECT_EQ(LimitDateName("\xC3\xA9" + std::string(25, 'x')), "\xC3\xA9" + std::string(19, 'x'));
}

} // namespace
} // namespace sylvoran
