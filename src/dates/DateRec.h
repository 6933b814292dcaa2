#pragma once

// The date record: one parsed genealogical date (or a phrase standing in for one) with the day
// number that sorts it. The temporary database keeps the first 70 bytes of its 72-byte stored
// form in a binary companion field, so that stored form is a file format:
//
//   offset size field
//        0    4 DayNumber     signed, little-endian; 2147483647 for a phrase
//        4    1 PhraseLength  0 for a date, else the number of phrase bytes (1 to 60)
//        5   60 PhraseText    the phrase in UTF-8, never a character cut in half; zero-filled
//       65    1 Qualifier     0 about, 1 after, 2 before, 3 estimated, 4 none
//       66    1 DayUnknown    1 when no day was given
//       67    1 MonthUnknown  1 when no month was given
//       68    1 YearUnknown   1 when no year was given
//       69    3 reserved      zero; bytes 70 and 71 are not stored

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sylvoran {

// Qualifier numbers of a date record; they index the qualifier words.
enum DateQualifier : uint8_t {
  QualifierAbout = 0,
  QualifierAfter = 1,
  QualifierBefore = 2,
  QualifierEstimated = 3,
  QualifierNone = 4,
};

inline constexpr int32_t kPhraseDayNumber = 2147483647;
// The day number of a cleared (empty) record: below every real date.
inline constexpr int32_t kClearedDayNumber = 0;
inline constexpr size_t kDateRecSize = 72;
inline constexpr size_t kDateRecStoredSize = 70;
inline constexpr size_t kPhraseFieldBytes = 60;
// A phrase holds at most this many characters in memory; the stored field holds as many whole
// characters of it as fit into its 60 bytes.
inline constexpr size_t kMaxPhraseChars = 60;

struct TDateRec {
  int32_t DayNumber = kClearedDayNumber;
  std::string Phrase; // UTF-8; empty for a date, else at most kMaxPhraseChars characters
  uint8_t Qualifier = QualifierNone;
  bool DayUnknown = true;
  bool MonthUnknown = true;
  bool YearUnknown = true;

  bool operator==(const TDateRec&) const = default;
};

// Makes a cleared record: no phrase, qualifier none, day, month and year unknown, and the
// cleared day number.
void ClearDate(TDateRec& rec);

// Makes the record a phrase holding the first 60 characters of the text (the untouched text of a
// date that could not be read). An empty text clears the record.
void SetPhrase(TDateRec& rec, std::string_view text);

inline bool IsPhrase(const TDateRec& rec) {
  return !rec.Phrase.empty();
}

// True for a record that holds neither a phrase nor any part of a date.
inline bool IsEmptyDate(const TDateRec& rec) {
  return rec.Phrase.empty() && rec.DayUnknown && rec.MonthUnknown && rec.YearUnknown;
}

// The 70 stored bytes of the record.
std::array<uint8_t, kDateRecStoredSize> SerializeDateRec(const TDateRec& rec);

// Reads a record from its stored bytes (70, or the full 72). Returns false, with the record
// cleared, when there are fewer than 70 bytes or a field is out of its range (phrase length
// above 60, qualifier above 4, a flag other than 0 or 1). A phrase that is not well-formed UTF-8
// is read byte by byte as Windows-1252.
bool DeserializeDateRec(const uint8_t* data, size_t size, TDateRec& rec);

} // namespace sylvoran
