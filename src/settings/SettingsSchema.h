#pragma once

// Every key of the settings file in one table: its section, name, kind, the field it fills, the
// range a number is brought into, and whether import profiles keep it too. Reading and writing
// are one loop over the table; the default of a key is the field's value in a default-made
// Preferences (or FileSettings). Lists and keys with an older form have a small reader and
// writer of their own in the table.

#include "settings/FileSettings.h"
#include "settings/IniFile.h"
#include "settings/Preferences.h"

#include <climits>
#include <span>
#include <string_view>
#include <variant>

namespace sylvoran {

// ---- Value encodings ----

// "Y" is true, anything else false; a missing key gives the default.
bool ReadYesNo(const TIniFile& ini, const QString& section, const QString& key, bool def);
void WriteYesNo(TIniFile& ini, const QString& section, const QString& key, bool value);
// Decimal text; a value that is not a number gives the default, a number outside the range is
// brought into it.
int32_t ReadInt(const TIniFile& ini, const QString& section, const QString& key, int32_t def,
                SpinRange range = {INT32_MIN, INT32_MAX});
// Red, green and blue as three numbers 0 to 255 separated by commas, red first. A missing part,
// a part that is not a number or lies outside 0 to 255 gives the default.
uint32_t ReadINIColor(const TIniFile& ini, const QString& section, uint32_t def,
                      const QString& key);
void WriteINIColor(TIniFile& ini, const QString& section, uint32_t colour, const QString& key);
// A font section: "Name", "Size", "Colour", "Style" (comma-separated words matched without
// regard to case) and "Script". Missing keys take the values of `def`.
FontSetting ReadINIFont(const TIniFile& ini, const QString& section, const FontSetting& def);
void WriteINIFont(TIniFile& ini, const FontSetting& font, const QString& section);
// Adds the style named by one word ("Bold", "Italic", "Underline", "Strikeout"); other words
// are ignored.
void AddINIFontStyle(const QString& word, FontSetting& font);
// Three keys: prefix + "Style", "Width", "Color".
LineStyleSetting ReadINILineStyle(const TIniFile& ini, const QString& section,
                                  const QString& prefix, const LineStyleSetting& def);
void WriteINILineStyle(TIniFile& ini, const QString& section, const LineStyleSetting& line,
                       const QString& prefix);

// ---- The table ----

enum class SettingType : uint8_t {
  YesNo,     // bool as "Y"/"N"
  Digit,     // bool as "1"/"0" (some import options)
  Int,       // int32_t
  Real,      // double, written with 5 decimals
  String,    // QString
  Colour,    // uint32_t as "r,g,b"
  Font,      // FontSetting; the key names the section
  LineStyle, // LineStyleSetting; the key is the prefix
  AlignTag,  // TextAlign as 1 left, 2 centre, 3 right
  Custom,    // read and written by the entry's own functions
};

// The field a key fills, as a function that finds it in the root; empty for a Custom key. The
// alternative held is the field's type, so a caller that asks for another type gets nothing.
template <class Root>
using SettingField =
    std::variant<std::monostate, bool& (*)(Root&), int32_t& (*)(Root&), double& (*)(Root&),
                 QString& (*)(Root&), uint32_t& (*)(Root&), FontSetting& (*)(Root&),
                 LineStyleSetting& (*)(Root&), TextAlign& (*)(Root&)>;

template <class Root> struct SettingKey {
  const char* Section;
  const char* Key;
  SettingType Type;
  SettingField<Root> Accessor{};
  SpinRange Range{INT32_MIN, INT32_MAX};
  bool DefaultOutside = false; // a number outside the range takes the default (list positions)
  bool Profile = false;        // import options: kept in import profiles too
  void (*ReadCustom)(const TIniFile&, Root&, const Root& defaults) = nullptr;
  void (*WriteCustom)(TIniFile&, const Root&) = nullptr;

  // The key's field in `root`, as type T; nullptr when the key's field has another type or the
  // key has no field of its own.
  template <class T> T* Field(Root& root) const {
    const auto* get = std::get_if<T& (*)(Root&)>(&Accessor);
    return get ? &(*get)(root) : nullptr;
  }
  template <class T> const T* Field(const Root& root) const {
    return Field<T>(const_cast<Root&>(root));
  }
};

std::span<const SettingKey<Preferences>> PreferenceKeys();
std::span<const SettingKey<FileSettings>> FileSettingKeys();

// The row of a key, by section and key as the file spells them (a font row by its section and
// an empty key); nullptr when the table has no such row.
const SettingKey<Preferences>* FindPreferenceKey(std::string_view section, std::string_view key);
const SettingKey<FileSettings>* FindFileSettingKey(std::string_view section, std::string_view key);

// ---- Reading and writing ----

// Reads every key of the settings file into `prefs` (a missing key gives its default), then
// brings every number into its range.
void ReadPreferences(const TIniFile& ini, Preferences& prefs);
// Writes every key; the PDF passwords and the obsolete section "Info" are removed, and so are
// the older forms of keys that were read.
void WritePreferences(TIniFile& ini, const Preferences& prefs);

// The import options and the date output style, as a profile or the settings file keeps them.
void ReadImportOptions(const TIniFile& ini, Preferences& prefs);
void WriteImportOptions(TIniFile& ini, const Preferences& prefs);

// The default settings of new charts.
void ReadFileSettings(const TIniFile& ini, FileSettings& settings);
void WriteFileSettings(TIniFile& ini, const FileSettings& settings);

// Sane limits for the counts read from the file: nothing larger is allocated or looped over.
inline constexpr int kMaxUserPapers = 200;
inline constexpr int kMaxReplacements = 1000;
inline constexpr int kMaxToolBarButtons = 200;
inline constexpr int kMaxRecentFileKeys = 100; // "File" keys looked at; at most six are kept
inline constexpr int kMaxTemplateLines = 100;
inline constexpr int kMaxStampLines = 100;

} // namespace sylvoran
