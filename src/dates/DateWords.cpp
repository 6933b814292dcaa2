/*
 * Provides the built-in word tables as function-local statics built on first use, and checks a
 * user's month names. A month is read by its first three characters, case-folded. CheckMonthNames
 * therefore compares those folded starts and reports the first problem it meets. MonthNamesMessage
 * fills the "%s" markers of the message text with the names involved.
 */
#include "dates/DateWords.h"

#include "dates/DateUtf8.h"

namespace sylvoran {

namespace {

// Index 0 is January; February always has 28 days here.
constexpr int kCommonMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The first three characters of a name, case-folded.
std::u32string FoldedStart(std::string_view name) {
  std::u32string out;
  // Stops after three characters or at the end of the name, so a shorter name gives fewer than
  // three and counts as TooShort. A malformed byte still counts as one character.
  for (size_t pos = 0; pos < name.size() && out.size() < 3;)
    out += utf8::FoldCase(utf8::DecodeNext(name, pos));
  return out;
}

// Replaces at most two "%s" markers in order, first then second. A third "%s" or a lone "%" is
// copied unchanged.
std::string ReplaceMarkers(std::string_view text, std::string_view first, std::string_view second) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && used < 2) {
      out += used == 0 ? first : second;
      ++used;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

} // namespace

int DaysInCommonMonth(int month) {
  return month >= 1 && month <= 12 ? kCommonMonthDays[month - 1] : 0;
}

const DateWords& EnglishDateWords() {
  static const DateWords words{
      {"January", "February", "March", "April", "May", "June", "July", "August", "September",
       "October", "November", "December"},
      {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      {"ABT", "AFT", "BEF", "EST", ""}};
  return words;
}

const DateWords& GedcomDateWords() {
  // The weekday names are copied from the English table on the first call.
  static const DateWords words{
      {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
      EnglishDateWords().Weekdays,
      {"ABT", "AFT", "BEF", "EST", ""}};
  return words;
}

const ModifierWords& EnglishModifierWords() {
  static const ModifierWords words{"Abt",       "Cir",      "Bef",         "After",
                                   "Between",   "and",      "WFT Est",     "Unknown",
                                   "Dead",      "Deceased", "Child",       "Infant",
                                   "Stillborn", "Young",    "Submitted",   "Est",
                                   "Cleared",   "Cal",      "Uncleared",   "Completed",
                                   "Cancelled", "BIC",      "DNS",         "DNS/CAN",
                                   "See notes", "Pre-1970", "Done",        "Private",
                                   "Banns",     "Lic",      "Not married", "Never married",
                                   "Q",         "From",     "To",          "to",
                                   "or",        "?"};
  return words;
}

std::string LimitDateName(std::string_view name) {
  return std::string(utf8::CutToChars(name, kMaxDateNameChars));
}

// Each month is compared only with earlier ones. For example, if month 5 were "Marz" it would
// clash with "March" and give SameStart, 5, 3.
MonthNamesCheck CheckMonthNames(const MonthNames& names) {
  std::u32string starts[12];
  for (int m = 0; m < 12; ++m) {
    starts[m] = FoldedStart(names[size_t(m)]);
    // A too-short name is reported before any clash for that month, and checking stops at the
    // first problem.
    if (starts[m].size() < 3)
      return {MonthNamesProblem::TooShort, m + 1, 0};
    for (int other = 0; other < m; ++other)
      if (starts[other] == starts[m])
        return {MonthNamesProblem::SameStart, m + 1, other + 1};
  }
  return {};
}

std::string MonthNamesMessage(const MonthNamesCheck& check, const MonthNames& names,
                              const MonthNamesTexts& texts) {
  // A month number outside 1..12 gives an empty name instead of indexing the array.
  const auto name = [&](int month) -> std::string_view {
    return month >= 1 && month <= 12 ? std::string_view(names[size_t(month - 1)]) : "";
  };
  switch (check.Problem) {
  case MonthNamesProblem::TooShort:
    return ReplaceMarkers(texts.TooShort, name(check.Month), {});
  case MonthNamesProblem::SameStart:
    // The earlier month fills the first "%s" and the later one the second.
    return ReplaceMarkers(texts.SameStart, name(check.OtherMonth), name(check.Month));
  case MonthNamesProblem::None:
    break;
  }
  // A check with no problem gives an empty message.
  return {};
}

} // namespace sylvoran
