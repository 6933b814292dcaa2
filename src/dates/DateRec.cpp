/*
 * Builds cleared and phrase records and converts records to and from their 70 stored bytes.
 * SetPhrase and DeserializeDateRec both start from ClearDate, so any field they do not set keeps
 * its cleared value. Writing cuts the phrase by bytes on character boundaries. Reading takes the
 * phrase as UTF-8 when it is well-formed and otherwise maps it byte by byte through the
 * Windows-1252 table.
 */
#include "dates/DateRec.h"

#include "dates/DateUtf8.h"

#include <cstring>

namespace sylvoran {

namespace {

// Windows-1252 characters 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes one code point. Bytes 0x80 to 0x9F go through the table and every other byte
// keeps its own value, so the result is always well-formed UTF-8.
std::string FromCp1252(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    utf8::Append(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t(b));
  }
  return out;
}

} // namespace

void ClearDate(TDateRec& rec) {
  rec.DayNumber = kClearedDayNumber;
  rec.Phrase.clear();
  rec.Qualifier = QualifierNone;
  rec.DayUnknown = true;
  rec.MonthUnknown = true;
  rec.YearUnknown = true;
}

void SetPhrase(TDateRec& rec, std::string_view text) {
  // Clearing first means a phrase record keeps qualifier none and all three unknown flags set.
  ClearDate(rec);
  if (text.empty())
    return;
  rec.Phrase = std::string(utf8::CutToChars(text, kMaxPhraseChars));
  rec.DayNumber = kPhraseDayNumber;
}

std::array<uint8_t, kDateRecStoredSize> SerializeDateRec(const TDateRec& rec) {
  // The array starts zero-filled, so unused phrase bytes and the reserved byte stay zero.
  std::array<uint8_t, kDateRecStoredSize> out{};
  // The day number is cast to unsigned so the shifts write its two's-complement bytes
  // little-endian; the phrase number 2147483647 becomes FF FF FF 7F.
  const auto day = static_cast<uint32_t>(rec.DayNumber);
  for (int i = 0; i < 4; ++i)
    out[size_t(i)] = uint8_t(day >> (8 * i));
  // A phrase of 60 characters can be longer than 60 bytes. For example, 40 two-byte characters (80
  // bytes) are stored as only the first 30.
  const std::string_view phrase = utf8::CutToBytes(rec.Phrase, kPhraseFieldBytes);
  out[4] = uint8_t(phrase.size());
  std::memcpy(out.data() + 5, phrase.data(), phrase.size());
  out[65] = rec.Qualifier;
  out[66] = rec.DayUnknown ? 1 : 0;
  out[67] = rec.MonthUnknown ? 1 : 0;
  out[68] = rec.YearUnknown ? 1 : 0;
  return out;
}

bool DeserializeDateRec(const uint8_t* data, size_t size, TDateRec& rec) {
  ClearDate(rec);
  if (data == nullptr || size < kDateRecStoredSize)
    return false;
  const uint8_t length = data[4];
  // These checks accept exactly the ranges SerializeDateRec writes. Any failure returns a record
  // that is already cleared.
  if (length > kPhraseFieldBytes || data[65] > QualifierNone || data[66] > 1 || data[67] > 1 ||
      data[68] > 1)
    return false;
  uint32_t day = 0;
  for (int i = 0; i < 4; ++i)
    day |= uint32_t(data[i]) << (8 * i);
  rec.DayNumber = static_cast<int32_t>(day);
  const std::string_view phrase(reinterpret_cast<const char*>(data + 5), length);
  // Falls back to the byte table only when the stored bytes are not well-formed UTF-8.
  rec.Phrase = utf8::IsValid(phrase) ? std::string(phrase) : FromCp1252(phrase);
  rec.Qualifier = data[65];
  rec.DayUnknown = data[66] != 0;
  rec.MonthUnknown = data[67] != 0;
  rec.YearUnknown = data[68] != 0;
  return true;
}

} // namespace sylvoran
