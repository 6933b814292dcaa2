/*
 * Holds the thirteen format patterns and turns them into display names. It matches typed names
 * back to a format and converts the output style to and from its settings-file text. The blanks in
 * a pattern stand for the separator. DateFormatName puts the separator in; MatchDateFormatName
 * treats each blank as a wildcard that must be the same character every time.
 */
#include "dates/DateStyle.h"

#include "dates/DateUtf8.h"

#include <array>
#include <charconv>

namespace sylvoran {

namespace {

// Indexed by format number; the first six are the formats that can also be read.
constexpr std::array<std::string_view, kDateFormatCount> kPatterns = {
    "DD MM YYYY",  "DD MMM YYYY",  "MM DD YYYY",   "MMM DD YYYY",       "YYYY MM DD",
    "YYYY MMM DD", "DD MMMM YYYY", "MMMM DD YYYY", "WWWW DD MMMM YYYY", "WWWW MMMM DD YYYY",
    "MMM YYYY",    "YYYY MMM",     "YYYY"};

constexpr std::string_view kSpaceSetting = "<space>";

} // namespace

std::string_view DateFormatPattern(int format) {
  if (format < 0 || format >= kDateFormatCount)
    return {};
  return kPatterns[size_t(format)];
}

std::string DateFormatName(DateStyle style) {
  std::string name;
  for (const char c : DateFormatPattern(style.Format)) {
    if (c == ' ')
      utf8::Append(name, style.Separator);
    else
      name += c;
  }
  return name;
}

// Tries formats in order and returns the first match. Pattern letters are compared exactly, case
// included. For example, "DD/MMM/YYYY" fails format 0 at its third M (not "/") and matches format
// 1 with "/".
bool MatchDateFormatName(std::string_view text, int& format, char32_t& separator) {
  for (int f = 0; f < kDateFormatCount; ++f) {
    const std::string_view pattern = kPatterns[size_t(f)];
    size_t pos = 0;
    size_t i = 0;
    bool ok = true;
    char32_t remembered = 0;
    bool any = false;
    for (; i < pattern.size() && pos < text.size(); ++i) {
      const char32_t c = utf8::DecodeNext(text, pos);
      const char32_t p = pattern[i] == ' ' ? U'?' : char32_t(pattern[i]);
      // A letter that matches moves on. A blank takes any character the first time and afterwards
      // only that same character.
      if (c == p && p != U'?')
        continue;
      if (p != U'?' || (any && c != remembered)) {
        ok = false;
        break;
      }
      remembered = c;
      any = true;
    }
    // Both pattern and text must be used up, so "YYYY" matches only format 12 and never a longer
    // pattern that begins with YYYY.
    if (ok && i == pattern.size() && pos == text.size()) {
      format = f;
      // Only the year-only pattern has no blank, and it reports "?" as its separator.
      separator = any ? remembered : U'?';
      return true;
    }
  }
  return false;
}

// Any text that is not a whole number in 0..12 after trimming, an empty one included, gives the
// default format 6.
int DateFormatFromSetting(std::string_view value) {
  value = utf8::Trim(value);
  int format = -1;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), format);
  if (ec != std::errc() || end != value.data() + value.size() || format < 0 ||
      format >= kDateFormatCount)
    return kDefaultOutputFormat;
  return format;
}

// Decodes one character and requires it to be the whole value, so "--" or a malformed byte reads
// as a space.
char32_t DateSeparatorFromSetting(std::string_view value) {
  if (value == kSpaceSetting || value.empty())
    return U' ';
  size_t pos = 0;
  const char32_t c = utf8::DecodeNext(value, pos);
  if (pos != value.size() || c == utf8::kInvalid)
    return U' ';
  return c;
}

// A space goes out as "<space>"; any other character goes out as its UTF-8 form, which
// DateSeparatorFromSetting reads back.
std::string DateSeparatorToSetting(char32_t separator) {
  if (separator == U' ')
    return std::string(kSpaceSetting);
  return utf8::FromCodePoint(separator);
}

} // namespace sylvoran
