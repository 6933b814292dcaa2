#pragma once

// Import profiles: files "<name>.syp" in the profile folder, each holding a complete set of
// import options in the settings file's form. A profile's name becomes a file name, so a name
// typed by the user is checked before any file is touched.

#include "settings/Preferences.h"

#include <QString>
#include <QStringList>

namespace sylvoran {

enum class ProfileNameCheck {
  Ok,
  Empty,     // nothing left after trimming
  Forbidden, // one of \ / : . * ? " < > | or a control character
  TooLong,   // the file name would be longer than the file system allows
};

enum class ProfileRename {
  Renamed,
  SameName,      // equal to the old name when case is not told apart
  BadName,       // the new name does not pass CheckName
  OldMissing,    // no file of the old name
  TargetExists,  // a profile of the new name exists and `replace` was not given
  CannotReplace, // the file could not be renamed (over the other one)
};

class ImportProfiles {
public:
  static constexpr const char* kExtension = ".syp";
  static constexpr const char* kForbidden = "\\/:.*?\"<>|";
  static constexpr int kMaxFileNameBytes = 255;

  // An empty folder means no place for profiles: the list is empty and nothing is written.
  explicit ImportProfiles(QString folder);

  const QString& Folder() const { return folder_; }
  // The names of the profiles in the folder, sorted without regard to case.
  QStringList List() const;
  // Checks a name the user typed (after trimming).
  static ProfileNameCheck CheckName(const QString& name);
  QString PathOf(const QString& name) const;
  bool Exists(const QString& name) const;

  // Reads the import options of a profile into `prefs`; false when it cannot be read.
  bool Load(const QString& name, Preferences& prefs, QString* error = nullptr) const;
  // Writes the import options of `prefs` as the profile, in one step; entries of an existing
  // profile file that are not import options are kept.
  bool Save(const QString& name, const Preferences& prefs, QString* error = nullptr) const;
  // Gives a profile a new name. With `replace` an existing profile of the new name is replaced
  // in the same step (the rename itself replaces it, so there is never a moment without it).
  ProfileRename Rename(const QString& oldName, const QString& newName, bool replace) const;
  bool Remove(const QString& name) const;

private:
  QString folder_;
};

} // namespace sylvoran
