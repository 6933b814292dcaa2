#include "dates/OlbranDate.h"

#include "dates/DateFormatter.h"
#include "dates/DateUtf8.h"

#include <string>

namespace sylvoran {

namespace {

// The fixed part of the string: code, era flag and two day/month/year triples.
constexpr size_t kFixedChars = 18;
// Free text starts at position 20 (index 19).
constexpr size_t kFreeTextIndex = 19;

struct CodeWords {
  std::string Word;
  std::string Joiner = "-";
};

// " word ", built by appending (GCC 12 warns wrongly about operator+ on a literal here).
std::string Spaced(const std::string& word) {
  std::string s;
  s.reserve(word.size() + 2);
  s.push_back(' ');
  s.append(word);
  s.push_back(' ');
  return s;
}

CodeWords WordsForCode(char32_t code, bool withDate, const ModifierWords& mods) {
  const auto mod = [&](int n) { return mods[size_t(n - 1)]; };
  CodeWords w;
  switch (code) {
  case U'1':
  case U'2':
  case U'3':
  case U'4':
    w.Word = mod(int(code - U'0'));
    break;
  case U'5':
    w.Word = mod(5);
    w.Joiner = Spaced(mod(6));
    break;
  case U'8':
    w.Word = mod(7);
    break;
  case U'<':
    w.Word.assign(1, '<');
    break;
  case U'?':
    w.Word = withDate ? mod(38) : mod(8);
    break;
  case U'M':
    w.Joiner = Spaced(mod(36));
    break;
  case U'|':
    w.Joiner = Spaced(mod(37));
    break;
  case U'a':
    w.Word = mod(9);
    break;
  case U'b':
    w.Word = withDate ? mod(33) : mod(10);
    break;
  case U'c':
  case U'd':
  case U'e':
  case U'f':
    w.Word = mod(11 + int(code - U'c'));
    break;
  case U'g':
    w.Word = withDate ? mod(16) : mod(15);
    break;
  case U'h':
    w.Word = withDate ? mod(18) : mod(17);
    break;
  case U'F':
    w.Word = mod(34);
    break;
  case U'T':
    w.Word = mod(35);
    break;
  default:
    if (code >= U'i' && code <= U'v')
      w.Word = mod(19 + int(code - U'i'));
    break; // "6", "7" and any other code have no word
  }
  return w;
}

// The number in characters [from, from + count) of the string; false when any is not a digit.
bool ReadDigits(const std::u32string& chars, size_t from, size_t count, int& value) {
  value = 0;
  for (size_t i = from; i < from + count; ++i) {
    const char32_t c = chars[i];
    if (c < U'0' || c > U'9')
      return false;
    value = value * 10 + int(c - U'0');
  }
  return true;
}

// The part of the UTF-8 string from character index `from` on.
std::string_view FromChar(std::string_view text, size_t from) {
  return text.substr(utf8::CutToChars(text, from).size());
}

} // namespace

std::string OlbranDateToText(std::string_view stored, DateStyle style, const DateWords& words,
                             const ModifierWords& modifiers, const CalendarChange& calendar) {
  if (stored.empty())
    return {};
  std::u32string chars;
  for (size_t pos = 0; pos < stored.size() && chars.size() <= kFreeTextIndex;)
    chars += utf8::DecodeNext(stored, pos);
  const char32_t code = chars[0];

  if (chars.size() < kFixedChars)
    return WordsForCode(code, false, modifiers).Word;

  int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
  if (!ReadDigits(chars, 2, 2, d1) || !ReadDigits(chars, 4, 2, m1) ||
      !ReadDigits(chars, 6, 4, y1) || !ReadDigits(chars, 10, 2, d2) ||
      !ReadDigits(chars, 12, 2, m2) || !ReadDigits(chars, 14, 4, y2))
    return std::string(FromChar(stored, 1));

  // A text after the date stands in for it. A string that ends right after the date (or after
  // the character that separates the text) shows the date.
  if (chars.size() > kFreeTextIndex)
    return std::string(FromChar(stored, kFreeTextIndex));

  const char32_t era = chars[1];
  const bool bc = (era == U'1' || code == U'6') && code != U'7';
  if (era == U'0') {
    if (y1 >= 1 && y1 <= 99 && (d1 > 0 || m1 > 0 || d2 > 0 || m2 > 0))
      y1 += 1900;
    if (y2 >= 1 && y2 <= 99)
      y2 += y1 >= 1000 ? y1 / 100 * 100 : 1900;
  }

  const CodeWords w = WordsForCode(code, true, modifiers);
  const std::string first = FormatDateParts(d1, m1, y1, !bc, words, style, calendar);
  std::string text;
  if (code == U'<') {
    text = "<" + first;
  } else if (w.Word.empty()) {
    text = first;
  } else if (code == U'?') {
    text = first + " " + w.Word;
  } else if (code == U'b') {
    text = MonthText(m1, words, style) + " " + w.Word + " " +
           (y1 > 0 ? std::to_string(y1) : std::string("????"));
  } else {
    text = w.Word + " " + first;
  }
  if (d2 > 0 || m2 > 0 || y2 > 0)
    text += w.Joiner + FormatDateParts(d2, m2, y2, !bc, words, style, calendar);
  if (bc)
    text += " BC";
  if (code == U'<')
    text += ">";
  return text;
}

std::string OlbranDateToText(std::string_view stored, const DateSettings& settings) {
  return OlbranDateToText(stored, settings.Output, settings.Words, settings.Modifiers,
                          settings.Calendar);
}

} // namespace sylvoran
