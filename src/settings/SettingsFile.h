#pragma once

// The settings file "Sylvoran.ini": where it is read from, and how changes are committed.
//
// Reading takes the user's file, or the system-wide one when the user has none. A damaged file
// (binary bytes, over-long lines, too large) gives what could be read, the defaults for the rest,
// and a copy of it is kept beside it as "Sylvoran.ini.damaged" before anything is written over
// it. Every commit reads the file again, lets the caller change it and writes it whole in one
// step, so that what another writer put there meanwhile is kept.

#include "settings/IniFile.h"
#include "settings/Preferences.h"

#include <QString>

#include <functional>

namespace sylvoran {

struct AppPaths;

class TSettingsFile {
public:
  // `userFile` is read and written; `systemFile` (may be empty) is only read, when the user's
  // file does not exist.
  TSettingsFile(QString userFile, QString systemFile = {});

  // Reads the file. Safe to call again.
  void Load();

  const TIniFile& Ini() const { return ini_; }
  // True when the user's own file existed at the last Load().
  bool UserFileExisted() const { return userExisted_; }
  // The file the last Load() read; empty when none existed.
  const QString& LoadedFrom() const { return loadedFrom_; }
  const TIniFile::ReadReport& Report() const { return report_; }
  // Where the copy of a damaged file was kept; empty when none was needed.
  const QString& DamagedCopy() const { return damagedCopy_; }
  const QString& UserFile() const { return userFile_; }

  // Reads the user's file again (or keeps what Load() read when it is still missing), applies
  // `change`, and writes the whole file in one step. False with the reason in `error`; the old
  // file is then left as it was.
  bool Commit(const std::function<void(TIniFile&)>& change, QString* error = nullptr);

  static QString DamagedName(const QString& file) { return file + QStringLiteral(".damaged"); }

private:
  void KeepDamagedCopy(const QString& file);

  QString userFile_;
  QString systemFile_;
  TIniFile ini_;
  TIniFile::ReadReport report_;
  QString loadedFrom_;
  QString damagedCopy_;
  bool userExisted_ = false;
};

// The user's preferences as the settings file holds them, for a job without a window (the
// defaults where the file has nothing, or when there is no settings folder). Only reads.
Preferences ReadUserPreferences(const AppPaths& paths);

} // namespace sylvoran
