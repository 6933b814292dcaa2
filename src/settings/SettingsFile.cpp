/*
 * Reads the settings into one TIniFile, from the user's file or, when that is missing, from the
 * system-wide one, and writes changes back only to the user's file. Load() clears what an earlier
 * load left behind. Commit() loads the user's file into the same TIniFile again, runs the caller's
 * change on it, creates the folder and saves.
 */
#include "settings/SettingsFile.h"

#include "messages/Catalogue.h"
#include "settings/AppPaths.h"
#include "settings/SettingsSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sylvoran {

TSettingsFile::TSettingsFile(QString userFile, QString systemFile)
    : userFile_(std::move(userFile)), systemFile_(std::move(systemFile)) {}

void TSettingsFile::KeepDamagedCopy(const QString& file) {
  const QString copy = DamagedName(file);
  // QFile::copy does not write over an existing file, so an older copy is removed first; a failed
  // copy leaves damagedCopy_ as it was.
  QFile::remove(copy);
  if (QFile::copy(file, copy)) {
    damagedCopy_ = copy;
  }
}

void TSettingsFile::Load() {
  damagedCopy_.clear();
  loadedFrom_.clear();
  userExisted_ = QFileInfo(userFile_).isFile();
  const QString from = userExisted_ ? userFile_ : systemFile_;
  if (from.isEmpty() || !QFileInfo(from).isFile()) {
    ini_ = TIniFile();
    report_ = TIniFile::ReadReport{};
    return;
  }
  report_ = ini_.Load(from);
  if (report_.Exists) {
    loadedFrom_ = from;
  }
  // Only the user's own file is written over later; the copy keeps what it held.
  if (report_.Damaged && userExisted_) {
    KeepDamagedCopy(userFile_);
  }
}

bool TSettingsFile::Commit(const std::function<void(TIniFile&)>& change, QString* error) {
  if (QFileInfo(userFile_).isFile()) {
    const TIniFile::ReadReport report = ini_.Load(userFile_);
    // At most one copy after each Load(): once damagedCopy_ is set, a file found damaged again is
    // not copied over it.
    if (report.Damaged && damagedCopy_.isEmpty()) {
      KeepDamagedCopy(userFile_);
    }
  }
  if (change) {
    change(ini_);
  }
  const QString folder = QFileInfo(userFile_).absolutePath();
  if (!QDir().mkpath(folder)) {
    if (error) {
      *error =
          FillPlaceholders(Catalogue::Current().Msg(Msg::CouldNotCreateFolder).Message, {folder});
    }
    return false;
  }
  return ini_.Save(userFile_, error);
}

Preferences ReadUserPreferences(const AppPaths& paths) {
  Preferences prefs;
  if (paths.SettingsFolder.isEmpty())
    return prefs;
  TSettingsFile file(paths.SettingsFile(), paths.SystemSettingsFile());
  file.Load();
  ReadPreferences(file.Ini(), prefs);
  return prefs;
}

} // namespace sylvoran
