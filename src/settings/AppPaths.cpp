/*
 * Works out the program's folders once, in Compute, and derives file paths from them. The install
 * data folder comes from SYLVORAN_DATA_DIR, else a folder set relative to the executable, else a
 * source-tree folder given at build time, else the executable's own folder. The settings,
 * user-data and documents folders come from QStandardPaths with fixed fallbacks under the home
 * folder. Every folder ends in '/', so the file accessors just append a file name.
 */
#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sylvoran {

namespace {

const char* const kFolderName = "Sylvoran";
const char* const kDocumentsName = "Sylvoran Olbran Edition";
const char* const kSettingsName = "Sylvoran.ini";

// An existing trailing slash is kept as it is, so "/usr/share/sylvoran" and "/usr/share/sylvoran/"
// both give the second form.
QString WithSlash(const QString& dir) {
  return dir.endsWith('/') ? dir : dir + '/';
}

QString FindDataFolder() {
  const QByteArray env = qgetenv("SYLVORAN_DATA_DIR");
  if (!env.isEmpty()) {
    return WithSlash(QString::fromLocal8Bit(env));
  }
  const QString exeDir =
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
#ifndef SYLVORAN_DATA_FROM_BIN
#define SYLVORAN_DATA_FROM_BIN "../share/sylvoran"
#endif
  // The literals join at compile time into "/../share/sylvoran"; beside /usr/bin that names
  // /usr/bin/../share/sylvoran, which canonicalPath turns into /usr/share/sylvoran.
  const QString installed = exeDir + "/" SYLVORAN_DATA_FROM_BIN;
  if (QDir(installed).exists()) {
    return WithSlash(QDir(installed).canonicalPath());
  }
#ifdef SYLVORAN_SOURCE_DATA_DIR
  if (QDir(QStringLiteral(SYLVORAN_SOURCE_DATA_DIR)).exists()) {
    return WithSlash(QStringLiteral(SYLVORAN_SOURCE_DATA_DIR));
  }
#endif
  return WithSlash(exeDir);
}

} // namespace

QString AppPaths::SettingsFile() const {
  return SettingsFolder + kSettingsName;
}

QString AppPaths::SystemSettingsFile() const {
  for (const QString& folder : SystemSettingsFolders) {
    const QString file = folder + kSettingsName;
    if (QFileInfo(file).isFile()) {
      return file;
    }
  }
  return {};
}

QString AppPaths::GrammarFile() const {
  return DataFolder + "GED55.GMR";
}

QString AppPaths::GedcomErrorLog() const {
  return DocumentsFolder + "GedErr.txt";
}

AppPaths AppPaths::Compute() {
  AppPaths p;
  p.DataFolder = FindDataFolder();

  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (config.isEmpty()) {
    config = QDir::homePath() + "/.config";
  }
  p.SettingsFolder = WithSlash(config) + kFolderName + '/';
  // The other configuration folders ($XDG_CONFIG_DIRS, /etc/xdg by default) come after the
  // user's own in this list.
  for (const QString& dir :
       QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    const QString folder = WithSlash(dir) + kFolderName + '/';
    // The user's own folder is skipped so that it is never also read as a system-wide one.
    if (folder != p.SettingsFolder) {
      p.SystemSettingsFolders << folder;
    }
  }

  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) {
    data = QDir::homePath() + "/.local/share";
  }
  p.UserDataFolder = WithSlash(data) + kFolderName + '/';
  p.TempDbFolder = p.UserDataFolder + "Sylvoran_Temp/";

  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Without a documents location, charts and the error log go into the user data folder.
  p.DocumentsFolder = docs.isEmpty() ? p.UserDataFolder : WithSlash(docs) + kDocumentsName + '/';
  // The folders are made when something is first written to them.
  return p;
}

} // namespace sylvoran
