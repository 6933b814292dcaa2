#include "dates/OlbranDate.h"

#include <gtest/gtest.h>

#include <string>

namespace sylvoran {
namespace {

// Renders with the English words, modifier words and calendar change, in format 6 with a space and
// no zero padding unless another style is given.
std::string Text(std::string_view stored, DateStyle style = {6, U' ', false}) {
  return OlbranDateToText(stored, style, EnglishDateWords(), EnglishModifierWords(),
                          kEnglishCalendarChange);
}

TEST(OlbranDateTest, StoredStrings) {
  struct Case {
    std::string Stored;
    std::string Text;
  } const cases[] = {
      {"", ""},
      // The word alone for strings shorter than 18 characters.
      {"a", "Dead"},
      {"e", "Stillborn"},
      {"?", "Unknown"},
      {"b", "Deceased"},
      {"g", "Submitted"},
      {"h", "Cleared"},
      {"i", "Uncleared"},
      {"v", "Never married"},
      {"6", ""},
      {"10251219990000000", "Abt"}, // 17 characters
      // Dates.
      {"102512199900000000", "Abt 25 December 1999"},
      {"100000000000000000", "Abt ????"},
      {"301503006500000000", "Bef 15 March 1965"},
      {"300000006500000000", "Bef 65"},
      {"500101190031121905", "Between 1 January 1900 and 31 December 1905"},
      {"500000190000000005", "Between 1900 and 1905"},
      {"500101175000000060", "Between 1 January 1750 and 1760"},
      {"500000006500000070", "Between 65 and 1970"},
      {"100101006500000000", "Abt 1 January 1965"},
      {"220101006500000000", "Cir 1 January 65"}, // era "2": no completion
      {"420101190000000000", "After 1 January 1900"},
      {"820101190000000000", "WFT Est 1 January 1900"},
      {"?20101190000000000", "1 January 1900 ?"},
      {"g20101190000000000", "Est 1 January 1900"},
      {"h20101190000000000", "Cal 1 January 1900"},
      {"F20101190000000000", "From 1 January 1900"},
      {"T20101190000000000", "To 1 January 1900"},
      {"M20101190001011901", "1 January 1900 to 1 January 1901"},
      {"|20101190001011901", "1 January 1900 or 1 January 1901"},
      {"x20101190001011901", "1 January 1900-1 January 1901"},
      {"<20101190000000000", "<1 January 1900>"},
      {"<10101050000000000", "<1 January 500 BC>"},
      {"620101050000000000", "1 January 500 BC"},
      {"110101050000000000", "Abt 1 January 500 BC"},
      {"710101050000000000", "1 January 500"},
      {"b20003190000000000", "March Q 1900"},
      {"b20003000000000000", "March Q ????"},
      {"120003000000000000", "Abt March ????"},
      {"120300000000000000", "Abt 3 ? ????"},
      // Text after the date stands in for it.
      {"102512199900000000 free text", "free text"},
      {"102512199900000000 f\xC3\xBCr", "f\xC3\xBCr"},
      // Something that is not a number: the string from its second character on.
      {"10a512199900000000", "0a512199900000000"},
      {"10251219990000000\xC3\xA9", "0251219990000000\xC3\xA9"},
      {"10 512199900000000", "0 512199900000000"},
      {"1025121999-1000000 text", "025121999-1000000 text"},
  };
  // Trace of 500101190031121905: '5' gives Between/and, '0' the era, 01 01 1900 the first date and
  // 31 12 1905 the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    // Length is in bytes: 17 digits plus the two bytes of é make 19, long enough for a date, but
    // the 18th byte is no digit, so the fallback text is shown.
    EXPECT_EQ(Text(c.Stored), c.Text);
  }
}

// Numbers out of range and odd lengths write what is there without reaching past a table.
TEST(OlbranDateTest, OutOfRangeNumbers) {
  struct Case {
    std::string Stored;
    DateStyle Style;
    std::string Text;
  } const cases[] = {
      {"101513199900000000", {6, U' ', false}, "Abt 15 13 1999"},
      {"101599199900000000", {1, U' ', false}, "Abt 15 99 1999"},
      {"109912199900000000", {8, U' ', false}, "Abt 99 December 1999"},
      {"b20000190000000000", {6, U' ', false}, "? Q 1900"},
      {"b20013190000000000", {6, U' ', false}, "13 Q 1900"},
      {"b20013190000000000", {1, U' ', false}, "13 Q 1900"},
      // A string that ends right after the character following the date shows the date.
      {"102512199900000000 ", {6, U' ', false}, "Abt 25 December 1999"},
  };
  // A month of 13 or 99 has no name, so the number itself is written in every format; day 99 is
  // written as it stands.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    EXPECT_EQ(Text(c.Stored, c.Style), c.Text);
  }
}

TEST(OlbranDateTest, OutputStyles) {
  struct Case {
    std::string Stored;
    DateStyle Style;
    std::string Text;
  } const cases[] = {
      {"102512199900000000", {8, U' ', false}, "Abt Saturday 25 December 1999"},
      {"102512199900000000", {1, U'-', false}, "Abt 25-Dec-1999"},
      {"100503199900000000", {0, U'.', true}, "Abt 05.03.1999"},
      {"100503000000000000", {4, U'-', false}, "Abt 3-5"},    // year left out where it opens
      {"100003000000000000", {11, U' ', false}, "Abt ? Mar"}, // "?" in format 11
      {"100000000000000000", {12, U' ', false}, "Abt ????"},
      {"100003000000000000", {10, U' ', false}, "Abt Mar ????"},
      {"100012199900000000", {8, U' ', false}, "Abt December 1999"}, // no weekday without day
      {"b20003190000000000", {1, U' ', false}, "Mar Q 1900"},
      {"b20003190000000000", {4, U' ', true}, "03 Q 1900"},
      // The weekday is that of the plain date in its calendar.
      {"302909175200000000", {8, U' ', false}, "Bef Friday 29 September 1752"},
      {"302908175200000000", {8, U' ', false}, "Bef Saturday 29 August 1752"},
  };
  // Format 8 adds the weekday only when day, month and year are all known. The weekday follows the
  // calendar in force: 29 Sep 1752 falls after the English change and is Gregorian, while 29 Aug
  // 1752 is Julian.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored + " format " + std::to_string(c.Style.Format));
    EXPECT_EQ(Text(c.Stored, c.Style), c.Text);
  }
}

TEST(OlbranDateTest, UsesTheSettings) {
  DateSettings settings;
  settings.Output = {1, U' ', false};
  settings.Modifiers[0] = "Etwa";
  settings.Words.Months[11] = "Dezember";
  // This overload takes style, modifier words and month names from the settings; format 1 shortens
  // Dezember to its first three characters.
  EXPECT_EQ(OlbranDateToText("102512199900000000", settings), "Etwa 25 Dez 1999");
  // An empty modifier word drops both the word and the space that would follow it.
  settings.Modifiers[0] = "";
  EXPECT_EQ(OlbranDateToText("102512199900000000", settings), "25 Dez 1999");
}

} // namespace
} // namespace sylvoran
