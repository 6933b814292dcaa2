/*
 * Checks that DateSettings survive being written through a callback into a flat store and read
 * back through ReadDateSettings. Keys are section and key joined by a slash. Each stored value
 * that is out of range, malformed or inconsistent is dropped in favour of its default, while valid
 * neighbours are kept.
 */
#include "dates/DateSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sylvoran {
namespace {

using Store = std::map<std::string, std::string>;

// The reader holds a reference to store, so the map must outlive every call; a missing key yields
// nullopt, and with nothing stored every setting keeps its default.
DateSettingReader ReaderOf(const Store& store) {
  return [&store](std::string_view section, std::string_view key) -> std::optional<std::string> {
    const auto it = store.find(std::string(section) + "/" + std::string(key));
    if (it == store.end())
      return std::nullopt;
    return it->second;
  };
}

TEST(DateSettingsTest, WriteThenReadKeepsEverything) {
  DateSettings settings;
  settings.Output = {0, U'.', true};
  settings.Words.Months[2] = "M\xC3\xA4rz";
  settings.Words.Weekdays[0] = "Sonntag";
  settings.Modifiers[37] = "oder?";
  settings.Calendar = {4960870, 4960859};
  Store store;
  WriteDateSettings(settings,
                    [&](std::string_view section, std::string_view key, std::string_view value) {
                      store[std::string(section) + "/" + std::string(key)] = std::string(value);
                    });
  // The sum counts each written key once: twelve months, seven weekdays, five Dates values and 38
  // modifiers. Key numbers are one-based, so Months[2] is Month3 and Modifiers[37] is Mod38.
  EXPECT_EQ(store.size(), 12u + 7u + 5u + 38u);
  EXPECT_EQ(store["Dates/OPSep"], ".");
  EXPECT_EQ(store["Dates/OPZeros"], "Y");
  EXPECT_EQ(store["Dates/Greg"], "4960870");
  EXPECT_EQ(store["Dates/Julian"], "4960859");
  EXPECT_EQ(store["Dates/Month3"], "M\xC3\xA4rz");
  EXPECT_EQ(store["DateMods/Mod38"], "oder?");
  DateSettings back;
  ReadDateSettings(back, ReaderOf(store));
  EXPECT_EQ(back, settings);

  // A space separator is written as the word <space> rather than a bare space.
  settings.Output.Separator = U' ';
  store.clear();
  WriteDateSettings(settings,
                    [&](std::string_view section, std::string_view key, std::string_view value) {
                      store[std::string(section) + "/" + std::string(key)] = std::string(value);
                    });
  EXPECT_EQ(store["Dates/OPSep"], "<space>");
}

TEST(DateSettingsTest, OddStoredValues) {
  struct Case {
    const char* Name;
    Store Stored;
    DateSettings Expected;
  };
  const DateSettings defaults;
  // with copies the defaults and applies one change, so each expected value differs from the
  // defaults only in the field under test.
  const auto with = [&](auto change) {
    DateSettings s = defaults;
    change(s);
    return s;
  };
  // The calendar pair is taken or dropped as a whole: one unparsable value, or two values giving
  // two days one number, leaves both at their defaults.
  const Case cases[] = {
      {"nothing stored", {}, defaults},
      {"format beyond the list", {{"Dates/OPFormat", "13"}}, defaults},
      {"negative format", {{"Dates/OPFormat", "-2"}}, defaults},
      {"format 3", {{"Dates/OPFormat", "3"}}, with([](DateSettings& s) { s.Output.Format = 3; })},
      {"long separator", {{"Dates/OPSep", "--"}}, defaults},
      {"zeros not Y", {{"Dates/OPZeros", "yes"}}, defaults},
      {"long month name",
       {{"Dates/Month1", "Januaryyyyyyyyyyyyyyyyyyyy"}},
       with([](DateSettings& s) { s.Words.Months[0] = "Januaryyyyyyyyyyyyyy"; })},
      // Two days on one number: the pair is not taken.
      {"overlapping calendar change",
       {{"Dates/Greg", "4960737"}, {"Dates/Julian", "4960727"}},
       defaults},
      {"calendar change not a number", {{"Dates/Greg", "x"}}, defaults},
      // A pair that leaves out days still decodes and is kept.
      {"calendar change with a gap",
       {{"Dates/Greg", "5003611"}, {"Dates/Julian", "5003598"}},
       with([](DateSettings& s) {
         s.Calendar = {5003611, 5003598};
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DateSettings settings;
    ReadDateSettings(settings, ReaderOf(c.Stored));
    EXPECT_EQ(settings, c.Expected);
  }
}

} // namespace
} // namespace sylvoran
