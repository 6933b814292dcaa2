#pragma once

// The one place that knows the program's folders. Every module gets its folders from here
// (through its caller); none computes one itself.
//
//   settings   $XDG_CONFIG_HOME/Sylvoran/            Sylvoran.ini and the import profiles
//   system     $XDG_CONFIG_DIRS/Sylvoran/             a settings file for all users, read when
//                                                     the user has none (/etc/xdg/Sylvoran)
//   data       $XDG_DATA_HOME/Sylvoran/               per-user data: the temporary database
//   documents  ~/Documents/Sylvoran Olbran Edition/   charts and the GEDCOM error log
//   install    share/sylvoran beside the program      grammar, language files, help pages

#include <QString>
#include <QStringList>

namespace sylvoran {

struct AppPaths {
  QString DataFolder;                // installed data: grammar file, language files, help pages
  QString SettingsFolder;            // per-user settings file and import profiles
  QString UserDataFolder;            // per-user data of the program
  QString DocumentsFolder;           // charts and the GEDCOM error log
  QString TempDbFolder;              // the temporary database of the GEDCOM import
  QStringList SystemSettingsFolders; // read-only settings for all users, in order of preference

  QString SettingsFile() const;
  // The first system-wide settings file that exists; empty when there is none.
  QString SystemSettingsFile() const;
  QString ProfilesFolder() const { return SettingsFolder; }
  QString GrammarFile() const;
  QString GedcomErrorLog() const;

  // XDG folders through QStandardPaths; SYLVORAN_DATA_DIR overrides the install data folder.
  static AppPaths Compute();
};

} // namespace sylvoran
