#pragma once

// The date style: which of the thirteen date formats, which separator character and whether day
// and month numbers get a leading zero. Every formatting and parsing call takes one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sylvoran {

inline constexpr int kDateFormatCount = 13;        // formats 0 to 12 can be written
inline constexpr int kParsableDateFormatCount = 6; // formats 0 to 5 can also be read
inline constexpr int kDefaultOutputFormat = 6;     // "DD MMMM YYYY"

struct DateStyle {
  int Format = kDefaultOutputFormat; // 0..12, see DateFormatPattern
  char32_t Separator = U' ';         // one character between the parts of a date
  bool LeadingZeros = false;         // day and month numbers below 10 written with a "0"

  // The packed style word: bits 0-7 the format, bits 8-15 the separator, bits 16-23 the
  // leading-zeros flag. Only separators up to U+00FF fit into the word; a wider one is packed
  // as a space.
  constexpr uint32_t Pack() const {
    const uint32_t sep = Separator <= 0xFF ? uint32_t(Separator) : uint32_t(U' ');
    return (uint32_t(Format) & 0xFFu) | (sep << 8) | (uint32_t(LeadingZeros ? 1 : 0) << 16);
  }
  static constexpr DateStyle Unpack(uint32_t word) {
    return DateStyle{int(word & 0xFFu), char32_t((word >> 8) & 0xFFu), ((word >> 16) & 0xFFu) != 0};
  }

  bool operator==(const DateStyle&) const = default;
};

// GEDCOM dates are read as "DD MMM YYYY" with a space and no leading zeros.
inline constexpr DateStyle kGedcomDateStyle{1, U' ', false};
// The calendar-change dates are shown and read in this style, whatever the output style.
inline constexpr DateStyle kCalendarChangeStyle{1, U' ', false};

// The pattern of a format ("DD MMM YYYY" for format 1); empty for a number outside 0..12.
std::string_view DateFormatPattern(int format);

// The name of the style's format as lists show it: the pattern with every blank replaced by the
// separator ("DD-MMM-YYYY" for format 1 with "-"). Empty for a format outside 0..12.
std::string DateFormatName(DateStyle style);

// Finds the first format whose name, written with any one separator, equals the text, and gives
// its number and the separator it was written with. The year-only format has no separator and
// gives "?". False when no format matches.
bool MatchDateFormatName(std::string_view text, int& format, char32_t& separator);

// The settings file's forms of the output style ("OPFormat", "OPSep", "OPZeros").
// A format read from the file that is negative or beyond the list reads as format 6.
int DateFormatFromSetting(std::string_view value);
// The separator is one character; a space is written "<space>", and any value that is not one
// character (or "<space>") reads as a space.
char32_t DateSeparatorFromSetting(std::string_view value);
std::string DateSeparatorToSetting(char32_t separator);

} // namespace sylvoran
