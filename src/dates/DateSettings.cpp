/*
 * Maps the date settings onto section and key pairs through the reader and writer callbacks. Month
 * and weekday keys are numbered from 1 (Month1 is January), modifier keys Mod1 to Mod38 sit in
 * "DateMods", and the rest are fixed names in "Dates". Reading overwrites only fields whose key is
 * present. The calendar pair is read into a copy and taken whole only when it passes
 * IsUsableCalendarChange.
 */
#include "dates/DateSettings.h"

#include "dates/DateUtf8.h"

#include <charconv>

namespace sylvoran {

namespace {

// Builds a numbered key; Key("Month", 3) gives "Month3".
std::string Key(std::string_view name, int n) {
  return std::string(name) + std::to_string(n);
}

// Accepts only a trimmed text that is entirely a decimal int32; a leading "+" or an overflowing
// value is refused. On failure `value` is left unchanged, so a bad entry keeps that half of the
// pair.
bool ReadInt32(std::string_view text, int32_t& value) {
  text = utf8::Trim(text);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    return false;
  value = v;
  return true;
}

} // namespace

void ReadDateSettings(DateSettings& settings, const DateSettingReader& read) {
  for (int m = 1; m <= 12; ++m)
    if (const auto v = read(kDatesSection, Key("Month", m)))
      settings.Words.Months[size_t(m - 1)] = LimitDateName(*v);
  for (int d = 1; d <= 7; ++d)
    if (const auto v = read(kDatesSection, Key("Day", d)))
      settings.Words.Weekdays[size_t(d - 1)] = LimitDateName(*v);

  // Both halves are updated in a copy before the check. A change may only be usable with both new
  // values, so checking each half alone could refuse a good pair.
  CalendarChange calendar = settings.Calendar;
  if (const auto v = read(kDatesSection, "Greg"))
    ReadInt32(*v, calendar.FirstGregorian);
  if (const auto v = read(kDatesSection, "Julian"))
    ReadInt32(*v, calendar.LastJulian);
  if (IsUsableCalendarChange(calendar))
    settings.Calendar = calendar;

  if (const auto v = read(kDatesSection, "OPSep"))
    settings.Output.Separator = DateSeparatorFromSetting(*v);
  if (const auto v = read(kDatesSection, "OPFormat"))
    settings.Output.Format = DateFormatFromSetting(*v);
  if (const auto v = read(kDatesSection, "OPZeros"))
    settings.Output.LeadingZeros = *v == "Y";

  for (int n = 1; n <= kModifierWordCount; ++n)
    if (const auto v = read(kDateModsSection, Key("Mod", n)))
      settings.Modifiers[size_t(n - 1)] = *v;
}

// Writes the same keys ReadDateSettings reads, with the format as a decimal number and leading
// zeros as "Y" or "N".
void WriteDateSettings(const DateSettings& settings, const DateSettingWriter& write) {
  for (int m = 1; m <= 12; ++m)
    write(kDatesSection, Key("Month", m), settings.Words.Months[size_t(m - 1)]);
  for (int d = 1; d <= 7; ++d)
    write(kDatesSection, Key("Day", d), settings.Words.Weekdays[size_t(d - 1)]);
  write(kDatesSection, "Greg", std::to_string(settings.Calendar.FirstGregorian));
  write(kDatesSection, "Julian", std::to_string(settings.Calendar.LastJulian));
  write(kDatesSection, "OPSep", DateSeparatorToSetting(settings.Output.Separator));
  write(kDatesSection, "OPFormat", std::to_string(settings.Output.Format));
  write(kDatesSection, "OPZeros", settings.Output.LeadingZeros ? "Y" : "N");
  for (int n = 1; n <= kModifierWordCount; ++n)
    write(kDateModsSection, Key("Mod", n), settings.Modifiers[size_t(n - 1)]);
}

} // namespace sylvoran
