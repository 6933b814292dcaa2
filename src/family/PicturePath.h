#pragma once

#include <QString>

namespace sylvoran {

// Folders the picture folder markers of a family file stand for.
struct PictureFolders {
  QString Documents;
  QString Pictures;
  QString Desktop;
  QString FamilyFileFolder;
  QString DefaultMediaFolder; // "[fs122]" of the family file, as stored
  // The user's folders from QStandardPaths, with the given family file and media folder.
  static PictureFolders ForUser(const QString& familyFile, const QString& defaultMediaFolder);
};

// The local path of a picture: the stored folder ("PicPath"), a backslash unless it ends with
// one, and the file name ("PicName"). A folder holding "[" has its markers replaced, found
// without regard to case: "[my documents]", "[my pictures]", "[desktop]",
// "[family file folder]", and, only when the default media folder is not empty,
// "[default media folder]" (that folder without its last character) and "[mydocslftpath]"
// (the documents folder and "\Olbran Family Tree"). Backslashes become the local separator.
QString ResolvePicturePath(const QString& folder, const QString& name,
                           const PictureFolders& folders);

} // namespace sylvoran
