/*
 * Checks that a TDateRec turns into its fixed stored bytes and back. SerializeDateRec writes the
 * 70-byte layout, which is 4 + 1 + 60 + 1 + 3 + 1 bytes. DeserializeDateRec reads that layout or
 * the 72-byte form, and it refuses a short or null buffer, a phrase length over 60, qualifier 5
 * and flags other than 0 or 1, leaving its output cleared. SetPhrase is checked for cutting only
 * at whole UTF-8 characters, and stored phrase bytes that are not UTF-8 are read as Windows-1252.
 */
#include "dates/DateRec.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace sylvoran {
namespace {

// Builds a stored image with every byte zero except the listed offset/value pairs, so each case
// lists only its nonzero bytes; a later pair for the same offset overwrites an earlier one.
std::array<uint8_t, kDateRecStoredSize>
Bytes(std::initializer_list<std::pair<size_t, uint8_t>> set) {
  std::array<uint8_t, kDateRecStoredSize> b{};
  for (const auto& [at, value] : set)
    b[at] = value;
  return b;
}

// The stored bytes, written by hand from the layout: day number (little-endian), phrase length,
// 60 phrase bytes, qualifier, the three unknown flags, one reserved zero byte.
TEST(DateRecTest, GoldenBytes) {
  TDateRec christmas; // ABT 25 Dec 1999, day number 5113115 = 0x004E051B
  christmas.DayNumber = 5113115;
  christmas.Qualifier = QualifierAbout;
  christmas.DayUnknown = christmas.MonthUnknown = christmas.YearUnknown = false;

  TDateRec year; // 1900 alone, day number 5076598 = 0x004D7676
  year.DayNumber = 5076598;
  year.MonthUnknown = year.DayUnknown = true;
  year.YearUnknown = false;

  // SetPhrase also sets the day number, and the expected bytes below show it stored as 0x7FFFFFFF.
  TDateRec phrase;
  SetPhrase(phrase, "youth");

  // A default record is the cleared form: day number 0, qualifier 4 and all three unknown flags
  // set.
  TDateRec cleared;

  struct Case {
    const char* Name;
    TDateRec Rec;
    std::array<uint8_t, kDateRecStoredSize> Expected;
  } const cases[] = {
      {"date", christmas, Bytes({{0, 0x1B}, {1, 0x05}, {2, 0x4E}, {3, 0x00}, {65, 0}})},
      {"year", year, Bytes({{0, 0x76}, {1, 0x76}, {2, 0x4D}, {65, 4}, {66, 1}, {67, 1}})},
      {"phrase", phrase,
       Bytes({{0, 0xFF},
              {1, 0xFF},
              {2, 0xFF},
              {3, 0x7F},
              {4, 5},
              {5, 'y'},
              {6, 'o'},
              {7, 'u'},
              {8, 't'},
              {9, 'h'},
              {65, 4},
              {66, 1},
              {67, 1},
              {68, 1}})},
      {"cleared", cleared, Bytes({{65, 4}, {66, 1}, {67, 1}, {68, 1}})},
  };
  // Each case checks both directions: serializing gives exactly the hand-written bytes, and those
  // bytes read back to a record equal to the one serialized.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(SerializeDateRec(c.Rec), c.Expected);
    TDateRec back;
    ASSERT_TRUE(DeserializeDateRec(c.Expected.data(), c.Expected.size(), back));
    EXPECT_EQ(back, c.Rec);
    // The full 72-byte form reads the same.
    std::vector<uint8_t> full(c.Expected.begin(), c.Expected.end());
    // The two bytes past the stored size are zero padding that reading accepts and ignores.
    full.resize(kDateRecSize, 0);
    ASSERT_TRUE(DeserializeDateRec(full.data(), full.size(), back));
    EXPECT_EQ(back, c.Rec);
  }
}

TEST(DateRecTest, NegativeDayNumberIsTwosComplement) {
  TDateRec rec;
  rec.DayNumber = -2;
  // -2 is written as the four little-endian bytes of its two's complement, FE FF FF FF, and reads
  // back as -2 rather than as a large positive number.
  const auto bytes = SerializeDateRec(rec);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[3], 0xFF);
  TDateRec back;
  ASSERT_TRUE(DeserializeDateRec(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.DayNumber, -2);
}

// The phrase field holds 60 bytes of UTF-8 and never a character cut in half.
TEST(DateRecTest, PhraseFieldKeepsWholeCharacters) {
  const std::string e = "\xC3\xA9";            // é, two bytes
  const std::string euro = "\xE2\x82\xAC";     // €, three bytes
  const std::string clef = "\xF0\x9D\x84\x9E"; // 𝄞, four bytes
  struct Case {
    std::string Phrase;
    std::string Stored;
  } const cases[] = {
      {std::string(59, 'a'), std::string(59, 'a')},
      {std::string(60, 'a'), std::string(60, 'a')},
      {std::string(59, 'a') + e, std::string(59, 'a')},
      {std::string(58, 'a') + e, std::string(58, 'a') + e},
      {std::string(58, 'a') + euro, std::string(58, 'a')},
      {std::string(57, 'a') + euro, std::string(57, 'a') + euro},
      {std::string(57, 'a') + clef, std::string(57, 'a')},
      {std::string(56, 'a') + clef + "b", std::string(56, 'a') + clef},
  };
  // Trace for 59 'a' plus é: 61 bytes overflow the 60-byte field, so the whole two-byte é is
  // dropped and the length byte is 59; with 58 'a' the 60 bytes fit exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Phrase);
    TDateRec rec;
    SetPhrase(rec, c.Phrase);
    const auto bytes = SerializeDateRec(rec);
    EXPECT_EQ(bytes[4], c.Stored.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 5), bytes[4]), c.Stored);
    // Bytes after the stored phrase up to the qualifier at offset 65 must be zero, so no leading
    // bytes of a dropped character remain.
    for (size_t i = 5 + c.Stored.size(); i < 65; ++i)
      EXPECT_EQ(bytes[i], 0) << i;
    TDateRec back;
    ASSERT_TRUE(DeserializeDateRec(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.Phrase, c.Stored);
  }
}

TEST(DateRecTest, SetPhraseCutsToSixtyCharacters) {
  std::string longPhrase;
  for (int i = 0; i < 70; ++i)
    longPhrase += "\xC3\xA9";
  TDateRec rec;
  // 70 é are 140 bytes; SetPhrase keeps 60 characters (120 bytes), so the in-memory phrase can
  // exceed the 60-byte stored field, which trims it again when written.
  SetPhrase(rec, longPhrase);
  EXPECT_EQ(rec.Phrase, longPhrase.substr(0, 120));
  EXPECT_EQ(rec.DayNumber, kPhraseDayNumber);
  // An empty phrase returns the record to the cleared state, not to a phrase record with no text.
  SetPhrase(rec, "");
  EXPECT_TRUE(IsEmptyDate(rec));
  EXPECT_EQ(rec.DayNumber, kClearedDayNumber);
}

TEST(DateRecTest, BadStoredBytesAreRefused) {
  // good is the cleared record's image; each case spoils one byte, so that byte alone causes the
  // refusal.
  const auto good = Bytes({{65, 4}, {66, 1}, {67, 1}, {68, 1}});
  struct Case {
    const char* Name;
    size_t At;
    uint8_t Value;
  } const cases[] = {
      {"phrase length 61", 4, 61}, {"phrase length 255", 4, 255}, {"qualifier 5", 65, 5},
      {"day flag 2", 66, 2},       {"month flag 7", 67, 7},       {"year flag 255", 68, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto bytes = good;
    bytes[c.At] = c.Value;
    TDateRec rec;
    // A non-cleared starting value shows that a refused read still resets the output to the
    // cleared record.
    rec.DayNumber = 99;
    EXPECT_FALSE(DeserializeDateRec(bytes.data(), bytes.size(), rec));
    EXPECT_TRUE(IsEmptyDate(rec));
    EXPECT_EQ(rec.DayNumber, kClearedDayNumber);
  }
  TDateRec rec;
  // 69 bytes is one short of the stored size, and a null pointer is refused even with a size large
  // enough.
  EXPECT_FALSE(DeserializeDateRec(good.data(), 69, rec));
  EXPECT_FALSE(DeserializeDateRec(nullptr, 70, rec));
}

TEST(DateRecTest, NonUtf8PhraseReadsAsWindows1252) {
  // 0xE9 followed by 0x80 is not valid UTF-8, so the phrase is decoded as Windows-1252, where they
  // are é and €, and re-encoded as UTF-8.
  auto bytes = Bytes({{0, 0xFF},
                      {1, 0xFF},
                      {2, 0xFF},
                      {3, 0x7F},
                      {4, 3},
                      {5, 'a'},
                      {6, 0xE9},
                      {7, 0x80},
                      {65, 4},
                      {66, 1},
                      {67, 1},
                      {68, 1}});
  TDateRec rec;
  ASSERT_TRUE(DeserializeDateRec(bytes.data(), bytes.size(), rec));
  EXPECT_EQ(rec.Phrase, "a\xC3\xA9\xE2\x82\xAC"); // "aé€"
}

} // namespace
} // namespace sylvoran
