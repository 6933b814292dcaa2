#pragma once

// Small UTF-8 helpers for the date engine, which links no text library: counting and cutting by
// characters (code points), whole-character cuts by bytes, and a simple case folding that covers
// the Latin, Greek and Cyrillic letters used by month names and qualifier words.

#include <cstddef>
#include <string>
#include <string_view>

namespace sylvoran::utf8 {

// Returned by DecodeNext for a byte that does not start a well-formed sequence.
inline constexpr char32_t kInvalid = 0xFFFFFFFFu;

// The code point that starts at byte `pos`; `pos` moves past it. A malformed sequence gives
// kInvalid and moves `pos` by one byte. `pos` must be below text.size().
char32_t DecodeNext(std::string_view text, size_t& pos);

// Appends the UTF-8 form of a code point (an invalid one as U+FFFD).
void Append(std::string& out, char32_t c);
std::string FromCodePoint(char32_t c);

// Number of characters; a malformed byte counts as one character.
size_t CountChars(std::string_view text);

// The first `count` characters of the text (the whole text when it is shorter).
std::string_view CutToChars(std::string_view text, size_t count);

// The longest prefix of at most `maxBytes` bytes that does not cut a character in half.
std::string_view CutToBytes(std::string_view text, size_t maxBytes);

// True when the text is well-formed UTF-8.
bool IsValid(std::string_view text);

// A character's case-folded form (lower case) for case-insensitive comparison.
char32_t FoldCase(char32_t c);

// True when `text` begins with `prefix`, ignoring case. An empty prefix matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// True when both texts are equal, ignoring case.
bool EqualNoCase(std::string_view a, std::string_view b);

// Blanks are the space and the control characters below it.
constexpr bool IsBlank(char32_t c) {
  return c <= U' ';
}

// The text without blanks at either end.
std::string_view Trim(std::string_view text);

} // namespace sylvoran::utf8
