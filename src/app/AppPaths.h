#pragma once

#include <QString>

namespace sylvoran {

// The folders and files the program uses, computed once at start.
struct AppPaths {
  QString DataFolder;      // installed data: grammar file, language files, help pages
  QString UserDataFolder;  // per-user data: settings file, import profiles
  QString DocumentsFolder; // charts and the GEDCOM error log
  QString TempDbFolder;    // the temporary database of the GEDCOM import

  QString SettingsFile() const;
  QString GrammarFile() const;
  QString GedcomErrorLog() const;

  // XDG folders through QStandardPaths; SYLVORAN_DATA_DIR overrides the data folder.
  static AppPaths Compute();
};

} // namespace sylvoran
