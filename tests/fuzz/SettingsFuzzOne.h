#pragma once

// One run of the settings file reader over arbitrary bytes, shared by the libFuzzer target and
// by the test that replays the inputs that ever found a fault. The bytes are read as the
// settings file and as an import profile (both INI files read through the one table of keys);
// what was read, written back and read again must read the same. A crash, a sanitizer report
// or a false result is a finding.

#include "settings/FileSettings.h"
#include "settings/IniFile.h"
#include "settings/Preferences.h"
#include "settings/SettingsSchema.h"

namespace sylvoran::fuzz {

inline QByteArray ReadAndWriteSettings(const TIniFile& ini) {
  Preferences prefs;
  ReadPreferences(ini, prefs);
  ReadImportOptions(ini, prefs);
  FileSettings settings;
  ReadFileSettings(ini, settings);
  TIniFile written;
  WritePreferences(written, prefs);
  WriteImportOptions(written, prefs);
  WriteFileSettings(written, settings);
  return written.Serialize();
}

inline bool RunSettings(const QByteArray& bytes) {
  TIniFile ini;
  ini.Parse(bytes);
  const QByteArray written = ReadAndWriteSettings(ini);
  TIniFile again;
  again.Parse(written);
  return ReadAndWriteSettings(again) == written;
}

} // namespace sylvoran::fuzz
