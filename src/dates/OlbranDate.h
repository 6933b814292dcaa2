#pragma once

// The text of a date string stored in an Olbran family file. The string is read by position
// (counted from 1): 1 the modifier code, 2 the era flag ("1" BC; "0" AD with two-digit years
// completed; anything else AD), 3-4, 5-6, 7-10 day, month and year of the first date, 11-12,
// 13-14, 15-18 those of the second date (0 = not given), and free text from position 20 on.

#include "dates/DateSettings.h"

#include <string>
#include <string_view>

namespace sylvoran {

// The display text of a family-file date string in the given style, with the month, weekday and
// modifier words given.
std::string OlbranDateToText(std::string_view stored, DateStyle style, const DateWords& words,
                             const ModifierWords& modifiers, const CalendarChange& calendar);

// The same in the settings' output style.
std::string OlbranDateToText(std::string_view stored, const DateSettings& settings);

} // namespace sylvoran
