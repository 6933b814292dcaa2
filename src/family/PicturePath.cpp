/*
 * Turns a stored picture folder and file name into a local path. PictureFolders::ForUser gathers
 * the folders that the markers stand for. ResolvePicturePath replaces the markers, appends a
 * separator and the name, and then converts the separators to the platform's own.
 */
#include "family/PicturePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sylvoran {

namespace {

// Each case-insensitive match is replaced in place. Scanning resumes after the inserted text, so a
// replacement that itself contains the marker cannot make the loop run forever.
void ReplaceMarker(QString& text, const QString& marker, const QString& with) {
  qsizetype at = 0;
  while ((at = text.indexOf(marker, at, Qt::CaseInsensitive)) >= 0) {
    text.replace(at, marker.size(), with);
    at += with.size(); // the replacement is never scanned again
  }
}

} // namespace

PictureFolders PictureFolders::ForUser(const QString& familyFile,
                                       const QString& defaultMediaFolder) {
  PictureFolders f;
  f.Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  f.Pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  f.Desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  f.FamilyFileFolder = familyFile.isEmpty() ? QString() : QFileInfo(familyFile).absolutePath();
  f.DefaultMediaFolder = defaultMediaFolder;
  return f;
}

QString ResolvePicturePath(const QString& folder, const QString& name,
                           const PictureFolders& folders) {
  QString path = folder;
  // Every marker starts with '[', so a folder without one skips all replacements.
  if (path.contains(QLatin1Char('['))) {
    ReplaceMarker(path, QStringLiteral("[my documents]"), folders.Documents);
    ReplaceMarker(path, QStringLiteral("[my pictures]"), folders.Pictures);
    ReplaceMarker(path, QStringLiteral("[desktop]"), folders.Desktop);
    ReplaceMarker(path, QStringLiteral("[family file folder]"), folders.FamilyFileFolder);
    if (!folders.DefaultMediaFolder.isEmpty()) {
      ReplaceMarker(path, QStringLiteral("[default media folder]"),
                    folders.DefaultMediaFolder.chopped(1));
      ReplaceMarker(path, QStringLiteral("[mydocslftpath]"),
                    folders.Documents + QStringLiteral("\\Olbran Family Tree"));
    }
  }
  // A folder that already ends in either kind of separator gets none added.
  if (!path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('\\');
  path += name;
  // Every separator becomes '/' first, so that QDir::toNativeSeparators can turn them all into the
  // platform's own. For example, folder "[desktop]" with Desktop "/home/u/Desktop" and name
  // "a.jpg" gives "/home/u/Desktop\a.jpg", and then "/home/u/Desktop/a.jpg".
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::toNativeSeparators(path);
}

} // namespace sylvoran
