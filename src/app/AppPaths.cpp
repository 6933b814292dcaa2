/*
 * Works out the program's folders: the data folder for the program's own files, and the per-user
 * folders for settings, documents and the temporary database. Each folder ends in a slash, so file
 * names are appended to it directly.
 */
#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace sylvoran {

namespace {

const char* const kProgramTitle = "Sylvoran Olbran Edition";

QString WithSlash(const QString& dir) {
  return dir.endsWith('/') ? dir : dir + '/';
}

// Tries, in order, the SYLVORAN_DATA_DIR variable, then share/sylvoran beside the executable's
// folder, then the source data folder if one was built in, and finally the executable's folder.
// For example, /usr/bin/sylvoran gives /usr/share/sylvoran/.
QString FindDataFolder() {
  const QByteArray env = qgetenv("SYLVORAN_DATA_DIR");
  if (!env.isEmpty()) {
    return WithSlash(QString::fromLocal8Bit(env));
  }
  const QString exeDir = QCoreApplication::applicationDirPath();
  const QString installed = exeDir + "/../share/sylvoran";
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
  return UserDataFolder + "Sylvoran.ini";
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
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // When the platform has no writable location, settings fall back to the data folder, and
  // documents fall back to the user folder in turn.
  p.UserDataFolder = data.isEmpty() ? p.DataFolder : WithSlash(data) + kProgramTitle + '/';
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  p.DocumentsFolder = docs.isEmpty() ? p.UserDataFolder : WithSlash(docs) + kProgramTitle + '/';
  p.TempDbFolder = p.UserDataFolder + "Sylvoran_Temp/";
  // The folders are created when something is first written to them.
  return p;
}

} // namespace sylvoran
