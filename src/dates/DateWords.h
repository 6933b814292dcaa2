#pragma once

// The words the date engine writes and reads: month names, weekday names and the qualifier
// words, and the 38 modifier words of family-file dates. All of them are injected tables, so a
// language can replace them; English defaults are built in.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sylvoran {

// Month and weekday names hold at most this many characters.
inline constexpr size_t kMaxDateNameChars = 20;

using MonthNames = std::array<std::string, 12>;    // January first
using WeekdayNames = std::array<std::string, 7>;   // Sunday first (weekday index 1)
using QualifierWords = std::array<std::string, 5>; // about, after, before, estimated, none ("")

inline constexpr int kModifierWordCount = 38;
using ModifierWords = std::array<std::string, kModifierWordCount>; // [0] is Mod1

// The tables one parse or format call uses.
struct DateWords {
  MonthNames Months;
  WeekdayNames Weekdays;
  QualifierWords Qualifiers;
  bool operator==(const DateWords&) const = default;
};

// The number of days of a month (1..12) in a common year; 0 for any other number.
int DaysInCommonMonth(int month);

// "January" ... "December", "Sunday" ... "Saturday", "ABT", "AFT", "BEF", "EST", "".
const DateWords& EnglishDateWords();
// The GEDCOM tables: months "JAN" ... "DEC", qualifiers "ABT", "AFT", "BEF", "EST", "";
// English weekday names.
const DateWords& GedcomDateWords();
// "Abt", "Cir", "Bef", ... "?": the family-file modifier words Mod1 to Mod38.
const ModifierWords& EnglishModifierWords();

// A month or weekday name cut to at most 20 characters.
std::string LimitDateName(std::string_view name);

// Month names are matched by their first three characters. A set of names is refused when a
// name is shorter than three characters or two names begin with the same three characters
// (ignoring case), because such a month could never be read back.
enum class MonthNamesProblem { None, TooShort, SameStart };
struct MonthNamesCheck {
  MonthNamesProblem Problem = MonthNamesProblem::None;
  int Month = 0;      // 1..12: the offending name (for SameStart the later of the two)
  int OtherMonth = 0; // SameStart: the earlier name it clashes with
  bool Ok() const { return Problem == MonthNamesProblem::None; }
};
MonthNamesCheck CheckMonthNames(const MonthNames& names);

// The English message for a failed month-name check ("%s" stands for the month's name).
struct MonthNamesTexts {
  std::string TooShort = "The month name \"%s\" must have at least three characters";
  std::string SameStart = "The month names \"%s\" and \"%s\" begin with the same three characters";
};
std::string MonthNamesMessage(const MonthNamesCheck& check, const MonthNames& names,
                              const MonthNamesTexts& texts = {});

} // namespace sylvoran
