#pragma once

// The process-wide date settings: the output style, the month and weekday names, the user's
// qualifier words, the family-file modifier words and the calendar change. The settings file
// keeps them in the sections "Dates" and "DateMods"; reading and writing go through two small
// callbacks so that this module needs no settings library.

#include "dates/DateStyle.h"
#include "dates/DateWords.h"
#include "dates/DayNumber.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sylvoran {

struct DateSettings {
  DateStyle Output;                                 // "OPFormat", "OPSep", "OPZeros"
  DateWords Words = EnglishDateWords();             // "Month1".."Month12", "Day1".."Day7";
                                                    // the qualifier words are not stored
  ModifierWords Modifiers = EnglishModifierWords(); // section "DateMods", "Mod1".."Mod38"
  CalendarChange Calendar;                          // "Julian", "Greg"
  DateStyle CalendarStyle = kCalendarChangeStyle;   // not stored
  bool operator==(const DateSettings&) const = default;
};

inline constexpr std::string_view kDatesSection = "Dates";
inline constexpr std::string_view kDateModsSection = "DateMods";

// Gives the value stored under section and key, or nothing when the key is absent.
using DateSettingReader =
    std::function<std::optional<std::string>(std::string_view section, std::string_view key)>;
// Stores a value under section and key.
using DateSettingWriter =
    std::function<void(std::string_view section, std::string_view key, std::string_view value)>;

// Reads the stored settings over `settings`; an absent key keeps the value it had. Names are cut
// to 20 characters; a format outside the list reads as 6; a separator that is not one character
// reads as a space; booleans are "Y" and "N". A calendar change under which day numbers could no
// longer be decoded (two days on one number) is not taken: the pair keeps its previous value.
void ReadDateSettings(DateSettings& settings, const DateSettingReader& read);

// Writes every stored key.
void WriteDateSettings(const DateSettings& settings, const DateSettingWriter& write);

} // namespace sylvoran
