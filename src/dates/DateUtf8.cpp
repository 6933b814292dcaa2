/*
 * Implements the UTF-8 helpers on top of one decoder, DecodeNext, which the counting, cutting,
 * validating and comparing functions step through one character at a time. A malformed byte is
 * always a step of exactly one byte, so every loop advances and a bad byte counts as one
 * character. FoldCase lowers case by fixed code-point ranges and offsets rather than by a Unicode
 * table.
 */
#include "dates/DateUtf8.h"

namespace sylvoran::utf8 {

// The first byte sets the sequence length and the bits it contributes; `min` is the smallest code
// point that length may encode.
char32_t DecodeNext(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length = 0;
  char32_t c = 0;
  char32_t min = 0;
  // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF fall to the else branch, as do stray continuation bytes
  // 0x80 to 0xBF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    min = 0x10000;
  } else {
    ++pos;
    return kInvalid;
  }
  // A sequence cut off by the end of the text is rejected without reading past the end.
  if (pos + size_t(length) > text.size()) {
    ++pos;
    return kInvalid;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + size_t(i));
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kInvalid;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF and
  // surrogates.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kInvalid;
  }
  pos += size_t(length);
  return c;
}

void Append(std::string& out, char32_t c) {
  // Surrogates and values above U+10FFFF, kInvalid included, are written as U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    c = 0xFFFD;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string FromCodePoint(char32_t c) {
  std::string s;
  Append(s, c);
  return s;
}

size_t CountChars(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count)
    DecodeNext(text, pos);
  return count;
}

std::string_view CutToChars(std::string_view text, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n)
    DecodeNext(text, pos);
  return text.substr(0, pos);
}

// Stops before the first character whose last byte would lie beyond maxBytes. For example, "aé" (3
// bytes) cut to 2 bytes gives "a".
std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t next = pos;
    DecodeNext(text, next);
    if (next > maxBytes)
      break;
    pos = next;
  }
  return text.substr(0, pos);
}

bool IsValid(std::string_view text) {
  for (size_t pos = 0; pos < text.size();)
    if (DecodeNext(text, pos) == kInvalid)
      return false;
  return true;
}

char32_t FoldCase(char32_t c) {
  if (c < 0x80)
    return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  // Latin-1 capitals 0xC0 to 0xDE, except the multiplication sign at 0xD7, lie 0x20 below their
  // lower-case forms.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 0x20;
  if (c == 0x178)
    return 0xFF;
  if (c == 0x130)
    return U'i';
  // In these Latin Extended-A runs, capitals sit on even code points with lower case on the next
  // odd one. In the runs below, the pairing is shifted and capitals sit on odd code points.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return (c % 2 == 1) ? c + 1 : c;
  // Greek capitals fold by 0x20, skipping 0x3A2 where no capital exists. Final sigma 0x3C2 folds
  // to 0x3C3, so both sigmas compare equal.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
    return c + 0x20;
  if (c == 0x3C2)
    return 0x3C3;
  if (c == 0x386)
    return 0x3AC;
  // Accented Greek capitals: 0x388 to 0x38A move to 0x3AD to 0x3AF, and 0x38E and 0x38F move to
  // 0x3CD and 0x3CE.
  if (c >= 0x388 && c <= 0x38A)
    return c + 0x25;
  if (c == 0x38C)
    return 0x3CC;
  if (c == 0x38E || c == 0x38F)
    return c + 0x3F;
  // Cyrillic 0x410 to 0x42F fold by 0x20, and 0x400 to 0x40F fold by 0x50 to 0x450 to 0x45F.
  if (c >= 0x410 && c <= 0x42F)
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F)
    return c + 0x50;
  return c;
}

// Text that runs out before the prefix does means no match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  size_t t = 0;
  size_t p = 0;
  while (p < prefix.size()) {
    if (t >= text.size())
      return false;
    if (FoldCase(DecodeNext(text, t)) != FoldCase(DecodeNext(prefix, p)))
      return false;
  }
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size())
    if (FoldCase(DecodeNext(a, i)) != FoldCase(DecodeNext(b, j)))
      return false;
  // Equal only when both texts end together, so a proper prefix of the other text is not equal.
  return i == a.size() && j == b.size();
}

std::string_view Trim(std::string_view text) {
  // Blanks are single bytes, so trimming works on bytes.
  size_t begin = 0;
  size_t end = text.size();
  // Only bytes up to 0x20 are trimmed, so no byte of a multi-byte UTF-8 character is ever removed.
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20)
    ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20)
    --end;
  return text.substr(begin, end - begin);
}

} // namespace sylvoran::utf8
