/*
 * Turns date records and loose day, month and year numbers into display text. Each format is a row
 * of up to four parts in kFormatParts. A caller fills a PartValues, where 0 means not given;
 * WriteParts walks the row, skips what is missing and joins the rest with the style's separator.
 * FormatDate decodes the record through its calendar, wraps the parts in the qualifier word and "
 * BC", and cuts the whole to 60 characters. FormatDateParts, MonthText, SampleDates and
 * FormatCalendarChange reuse the same writers.
 */
#include "dates/DateFormatter.h"

#include "dates/DateUtf8.h"

#include <algorithm>
#include <array>

namespace sylvoran {

namespace {

enum class Part : uint8_t { End, Day, MonthNumber, MonthShort, MonthFull, Weekday, Year };

// Rows are indexed by style.Format. Rows with fewer than four parts are padded with End, which
// WriteParts skips.
constexpr std::array<std::array<Part, 4>, kDateFormatCount> kFormatParts = {{
    {Part::Day, Part::MonthNumber, Part::Year, Part::End},   // DD MM YYYY
    {Part::Day, Part::MonthShort, Part::Year, Part::End},    // DD MMM YYYY
    {Part::MonthNumber, Part::Day, Part::Year, Part::End},   // MM DD YYYY
    {Part::MonthShort, Part::Day, Part::Year, Part::End},    // MMM DD YYYY
    {Part::Year, Part::MonthNumber, Part::Day, Part::End},   // YYYY MM DD
    {Part::Year, Part::MonthShort, Part::Day, Part::End},    // YYYY MMM DD
    {Part::Day, Part::MonthFull, Part::Year, Part::End},     // DD MMMM YYYY
    {Part::MonthFull, Part::Day, Part::Year, Part::End},     // MMMM DD YYYY
    {Part::Weekday, Part::Day, Part::MonthFull, Part::Year}, // WWWW DD MMMM YYYY
    {Part::Weekday, Part::MonthFull, Part::Day, Part::Year}, // WWWW MMMM DD YYYY
    {Part::MonthShort, Part::Year, Part::End, Part::End},    // MMM YYYY
    {Part::Year, Part::MonthShort, Part::End, Part::End},    // YYYY MMM
    {Part::Year, Part::End, Part::End, Part::End},           // YYYY
}};

// What the parts writer needs; a value of 0 stands for "not given".
struct PartValues {
  int Day = 0;
  int Month = 0;
  int Year = 0;
  int Weekday = 0; // 1..7, or 0 for none
  // How an unknown year is written: the family-file form writes "????" where the year closes
  // the text, nothing where it opens it, "?" in format 11.
  bool FamilyYear = false;
};

void AppendNumber(std::string& out, int value, bool leadingZero) {
  if (leadingZero && value >= 0 && value < 10)
    out += '0';
  out += std::to_string(value);
}

// A month outside 1..12 is written as its number. The three-character form cuts by UTF-8
// characters, not bytes, so an accented name is never split inside a character.
std::string MonthName(int month, const DateWords& words, bool threeChars, bool leadingZeros) {
  if (month < 1 || month > 12) {
    std::string out;
    AppendNumber(out, month, leadingZeros);
    return out;
  }
  const std::string& name = words.Months[size_t(month - 1)];
  return threeChars ? std::string(utf8::CutToChars(name, 3)) : name;
}

std::string WriteParts(const PartValues& v, const DateWords& words, DateStyle style) {
  const int format = std::clamp(style.Format, 0, kDateFormatCount - 1);
  const auto& parts = kFormatParts[size_t(format)];
  std::string out;
  bool first = true;
  // The separator goes only between parts that are written, so a skipped part leaves no doubled or
  // leading separator. For example, format 1 with day 0, month 9 and year 1998 gives the short
  // month name, the separator, then "1998".
  const auto add = [&](const std::string& text) {
    if (!first)
      utf8::Append(out, style.Separator);
    out += text;
    first = false;
  };
  for (const Part part : parts) {
    std::string text;
    switch (part) {
    case Part::End:
      continue;
    case Part::Day:
      if (v.Day == 0)
        continue;
      AppendNumber(text, v.Day, style.LeadingZeros);
      break;
    case Part::MonthNumber:
    case Part::MonthShort:
    case Part::MonthFull:
      // With neither day nor month, the month part disappears. With a day but no month, it is
      // written "?": format 0 with day 5, year 1998 and separator "-" gives "5-?-1998".
      if (v.Month == 0) {
        if (v.Day == 0)
          continue;
        text = "?";
      } else if (part == Part::MonthNumber) {
        AppendNumber(text, v.Month, style.LeadingZeros);
      } else {
        text = MonthName(v.Month, words, part == Part::MonthShort, style.LeadingZeros);
      }
      break;
    case Part::Weekday:
      if (v.Weekday < 1 || v.Weekday > 7)
        continue;
      text = words.Weekdays[size_t(v.Weekday - 1)];
      break;
    case Part::Year:
      // Only FormatDateParts sets FamilyYear. For FormatDate a year of 0 simply drops the part.
      if (v.Year != 0)
        text = std::to_string(v.Year);
      else if (!v.FamilyYear)
        continue;
      else if (format == 11)
        text = "?";
      else if (format == 4 || format == 5)
        continue;
      else
        text = "????";
      break;
    }
    add(text);
  }
  return out;
}

// Resizes the string to the byte length of the cut prefix, so the string is trimmed in place
// rather than copied from a view into itself.
std::string CutText(std::string text, size_t chars) {
  const std::string_view cut = utf8::CutToChars(text, chars);
  text.resize(cut.size());
  return text;
}

} // namespace

std::string FormatDate(const TDateRec& rec, int phraseLimit, const DateWords& words,
                       DateStyle style, const CalendarChange& calendar) {
  // The limit is clamped to 0..60, so a negative limit gives the empty text.
  if (IsPhrase(rec))
    return std::string(utf8::CutToChars(rec.Phrase, size_t(std::clamp(phraseLimit, 0, 60))));
  if (IsEmptyDate(rec))
    return {};
  CivilDate date;
  if (rec.YearUnknown || !DecodeDate(rec, date, calendar))
    return std::string(kDateErrorText);

  std::string out;
  // QualifierNone and above mean no qualifier. A qualifier whose word is empty adds neither a word
  // nor a space.
  if (rec.Qualifier < QualifierNone && !words.Qualifiers[rec.Qualifier].empty()) {
    out = words.Qualifiers[rec.Qualifier];
    out += ' ';
  }
  PartValues values;
  values.Day = rec.DayUnknown ? 0 : date.Day;
  values.Month = rec.MonthUnknown ? 0 : date.Month;
  values.Year = date.Year;
  // The weekday is worked out only when the record fixes a single day. With an unknown day, format
  // 8 therefore starts with the full month name.
  if (!rec.DayUnknown && !rec.MonthUnknown)
    values.Weekday = DateWeekday(rec);
  out += WriteParts(values, words, style);
  if (!date.IsAD)
    out += " BC";
  return CutText(std::move(out), kMaxDateTextChars);
}

std::string DateToText(const TDateRec& rec, int limit, bool markPhrase, const DateWords& words,
                       DateStyle style, const CalendarChange& calendar) {
  // The cap is applied first and the apostrophe added afterwards. A 60-character phrase thus
  // becomes 61 characters, which the parser's phrase rule reads back whole.
  std::string text = FormatDate(rec, std::min(limit, kMaxDateTextChars), words, style, calendar);
  if (markPhrase && IsPhrase(rec))
    text.insert(text.begin(), '\'');
  return text;
}

std::string FormatDateParts(int day, int month, int year, bool isAD, const DateWords& words,
                            DateStyle style, const CalendarChange& calendar) {
  PartValues values;
  values.Day = std::max(day, 0);
  values.Month = std::max(month, 0);
  values.Year = std::max(year, 0);
  values.FamilyYear = true;
  if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1 && year <= 9999)
    values.Weekday = WeekdayOfDayNumber(DayNumber(CivilDate{day, month, year, isAD}, calendar));
  return WriteParts(values, words, style);
}

std::string MonthText(int month, const DateWords& words, DateStyle style) {
  if (month == 0)
    return "?";
  // Formats 0, 2 and 4 write a number, and 6 to 9 the full name. Every other format, including 10
  // to 12, takes the short name.
  switch (style.Format) {
  case 0:
  case 2:
  case 4: {
    std::string out;
    AppendNumber(out, month, style.LeadingZeros);
    return out;
  }
  case 6:
  case 7:
  case 8:
  case 9:
    return MonthName(month, words, false, style.LeadingZeros);
  default:
    return MonthName(month, words, true, style.LeadingZeros);
  }
}

DateSamples SampleDates(DateStyle style, const DateWords& words, const CalendarChange& calendar) {
  // "?-9-1998" read with format 0 and "-": September 1998 with an unknown day.
  TDateRec first;
  // Day 1 stands in for the unknown day, just as the parser stores an unknown day as the first of
  // the month.
  first.DayNumber = DayNumber(CivilDate{1, 9, 1998, true}, calendar);
  first.MonthUnknown = false;
  first.YearUnknown = false;
  // "1-12-1998".
  TDateRec second;
  second.DayNumber = DayNumber(CivilDate{1, 12, 1998, true}, calendar);
  second.DayUnknown = false;
  second.MonthUnknown = false;
  second.YearUnknown = false;
  return {FormatDate(first, kMaxDateTextChars, words, style, calendar),
          FormatDate(second, kMaxDateTextChars, words, style, calendar)};
}

CalendarChangeTexts FormatCalendarChange(const CalendarChange& calendar, const DateWords& words,
                                         DateStyle style) {
  const auto write = [&](int32_t count) {
    TDateRec rec;
    rec.DayNumber = count;
    rec.DayUnknown = false;
    rec.MonthUnknown = false;
    rec.YearUnknown = false;
    // Formatting with kAllGregorian shows both day numbers as Gregorian dates, whatever calendar
    // change is set. Every part is known, so the weekday formats show a weekday.
    return FormatDate(rec, kMaxDateTextChars, words, style, kAllGregorian);
  };
  return {write(calendar.LastJulian), write(calendar.FirstGregorian)};
}

} // namespace sylvoran
