#pragma once

// The main window's side of the settings: the settings file read at start and written at close
// (with the window placement and the recent files), the default file settings of new charts,
// the preferences window and the menu items and button that open it on each page.

#include "settings/AppPaths.h"
#include "settings/FileSettings.h"
#include "settings/SettingsFile.h"

#include <QObject>

#include <memory>

class QMenu;
class QToolBar;

namespace sylvoran {

class MainWindow;
class MessageService;
class RootSelectionDialog;
class TPrefsForm;

class SettingsActions : public QObject {
  Q_OBJECT
public:
  SettingsActions(MainWindow& window, const AppPaths& paths, MessageService& messages);
  ~SettingsActions() override;

  // Reads the settings file into the window's preferences and the default file settings of
  // the open chart, applies the language and the window placement. Before the first paint.
  void ReadAtStart();
  // Writes the preferences, the recent files and the window placement. A failure is shown and
  // returned.
  bool WriteAtClose();
  // Writes the preferences as they are now (after a dialog changed them); a failure is shown.
  bool WriteNow();
  // Writes the open chart's file settings as the defaults of new charts.
  bool SaveFileSettings();
  // The default file settings as the settings file holds them (for New).
  FileSettings DefaultFileSettings() const;

  // Opens the preferences window on a page (-1: the page in front when it was last closed).
  void OpenPreferences(int page);
  TPrefsForm& Form();

  // The import profiles for the root-selection dialog; choosing one there loads it.
  QStringList ProfileNames() const;
  void ConnectProfiles(RootSelectionDialog& dialog);

  void AddMenuItems(QMenu* options);
  // The preferences button; its pop-up is the pages menu of AddMenuItems (called first).
  void AddButton(QToolBar* bar);

  TSettingsFile& File() { return file_; }

private:
  // False when the program was given no settings folder (tests): nothing is read or written.
  bool HasFile() const;
  void ApplyHints(bool on);

  MainWindow& window_;
  AppPaths paths_;
  MessageService& messages_;
  TSettingsFile file_;
  TPrefsForm* form_ = nullptr;
  QMenu* pages_ = nullptr; // the menu of the preference pages
  bool hintsOn_ = true;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sylvoran
