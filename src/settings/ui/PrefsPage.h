#pragma once

// What the pages of the preferences window share, and the page base class.

#include "messages/MessageService.h"
#include "settings/FileSettings.h"
#include "settings/Preferences.h"
#include "settings/ui/PrefsBinder.h"
#include "settings/ui/PrefsForm.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace sylvoran {

// The values the pages edit, the program around them, and the flag that tells their handlers
// that values are being shown rather than changed by the user.
struct PrefsContext {
  PrefsContext(Preferences& prefs, FileSettings& file, MessageService& messages, PrefsHost host,
               QWidget* window)
      : Prefs(prefs), File(file), Messages(messages), Host(std::move(host)), Window(window) {}

  Preferences& Prefs;
  FileSettings& File;
  MessageService& Messages;
  PrefsHost Host;
  QWidget* Window; // the preferences window: the parent of the dialogs the pages open

  // Set while the values are brought into the controls (SettingsLoading): the handlers then do
  // only their own display work.
  bool Loading = false;
  // One function per control or group that shows its value again, in the order they were made.
  std::vector<std::function<void()>> Refreshers;
  // Empties "Loaded profile" outside Loading: the import options no longer match the profile.
  std::function<void()> ImportSetupHasChanged;

  // Runs every refresher with Loading set.
  void Refresh();
};

// One page of the preferences window. The page's object name is the one the language files
// know its tab by.
class TPrefsPage : public QWidget {
  Q_OBJECT
public:
  TPrefsPage(PrefsContext& context, const char* name, QWidget* parent);

  // The window is about to be shown on some page: what depends on the main window is brought
  // up to date.
  virtual void WindowShowing() {}
  // The page came to the front.
  virtual void PageShown() {}

protected:
  PrefsContext& ctx_;
  PrefsBinder bind_;
};

} // namespace sylvoran
