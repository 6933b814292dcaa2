/*
 * Checks three things: DateStyle's packed word, the mapping between a format number with a
 * separator and pattern names such as DD-MMM-YYYY, and parsing of stored setting strings. Bad
 * values fall back to format 6 and a space.
 */
#include "dates/DateStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace sylvoran {
namespace {

TEST(DateStyleTest, PackedWord) {
  const DateStyle style{9, U'-', true};
  // Trace: format 9 is the low byte, '-' (0x2D) the next and the zero-padding flag 1 the third;
  // 0x002006 unpacks to format 6, a space and no padding, equal to the default style.
  EXPECT_EQ(style.Pack(), 0x01'2D'09u);
  EXPECT_EQ(DateStyle::Unpack(0x01'2D'09u), style);
  EXPECT_EQ(DateStyle::Unpack(0x00'20'06u), DateStyle{});
}

TEST(DateStyleTest, NamesAndTheirMatch) {
  struct Case {
    int Format;
    char32_t Separator;
    const char* Name;
  } const cases[] = {
      {0, U' ', "DD MM YYYY"},  {1, U'-', "DD-MMM-YYYY"},
      {5, U'.', "YYYY.MMM.DD"}, {8, U'/', "WWWW/DD/MMMM/YYYY"},
      {10, U' ', "MMM YYYY"},   {11, U'\u00B7', "YYYY\xC2\xB7MMM"}, // a separator beyond ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The name joins the pattern fields with the separator, encoded as UTF-8 when beyond ASCII;
    // format 13 is past the list and gives an empty name.
    EXPECT_EQ(DateFormatName({c.Format, c.Separator, false}), c.Name);
    int format = -1;
    char32_t separator = 0;
    ASSERT_TRUE(MatchDateFormatName(c.Name, format, separator));
    EXPECT_EQ(format, c.Format);
    EXPECT_EQ(separator, c.Separator);
  }
  EXPECT_EQ(DateFormatName({13, U' ', false}), "");
}

TEST(DateStyleTest, MatchingOddNames) {
  int format = -1;
  char32_t separator = 0;
  // A single-field name has no separator to read, so matching reports '?'.
  ASSERT_TRUE(MatchDateFormatName("YYYY", format, separator));
  EXPECT_EQ(format, 12);
  EXPECT_EQ(separator, U'?');
  EXPECT_FALSE(MatchDateFormatName("DD-MM/YYYY", format, separator)); // two separators
  EXPECT_FALSE(MatchDateFormatName("DD MM YYY", format, separator));
  EXPECT_FALSE(MatchDateFormatName("", format, separator));
  EXPECT_FALSE(MatchDateFormatName("dd mm yyyy", format, separator));
}

TEST(DateStyleTest, SettingValues) {
  struct FormatCase {
    const char* Value;
    int Format;
  } const formats[] = {{"0", 0}, {"12", 12}, {"13", 6}, {"-1", 6}, {"abc", 6}, {"", 6}, {"3x", 6}};
  // Only whole decimal numbers 0 to 12 are taken; anything else, including trailing letters, gives
  // 6.
  for (const FormatCase& c : formats) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(DateFormatFromSetting(c.Value), c.Format);
  }
  struct SeparatorCase {
    const char* Value;
    char32_t Separator;
  } const separators[] = {
      {"<space>", U' '}, {"-", U'-'},  {".", U'.'},
      {"", U' '},        {"ab", U' '}, {"\xC3\xA9", U'\u00E9'},
  };
  // A separator must be one character, possibly multi-byte UTF-8 such as é; empty and longer
  // values give a space.
  for (const SeparatorCase& c : separators) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(DateSeparatorFromSetting(c.Value), c.Separator);
  }
  EXPECT_EQ(DateSeparatorToSetting(U' '), "<space>");
  EXPECT_EQ(DateSeparatorToSetting(U'/'), "/");
}

} // namespace
} // namespace sylvoran
