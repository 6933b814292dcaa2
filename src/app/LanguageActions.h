#pragma once

#include "app/AppPaths.h"
#include "helpdocs/ui/HelpForm.h"
#include "messages/Catalogue.h"
#include "messages/ui/LanguageForm.h"
#include "settings/ImportOptions.h"

#include <QObject>
#include <QPointer>

#include <array>

class QMenu;

namespace sylvoran {

class MainWindow;
class MessageService;
struct Preferences;

// The seven default box-text templates of a catalogue: name, child's name (the name's
// template when the catalogue has none), person details, marriage details, marriage
// indicator, events and address.
std::array<QStringList, ImportTemplate::Count> CatalogueTemplates(const Catalogue& catalogue);

// What a change of language does to the preferences: the stamp text, the date words, the
// calendar change and (English and German only) the date output style follow `catalogue`.
// The box-text templates are not touched here.
void ApplyLanguageDefaults(Preferences& prefs, const Catalogue& catalogue, int language);

// The language dialog, the switch of language at run time and the help window of the main
// window.
class LanguageActions : public QObject {
  Q_OBJECT
public:
  LanguageActions(MainWindow& window, MessageService& messages, AppPaths paths);
  ~LanguageActions() override;

  // Adds "&Language..." to `options` and the help commands to `help`.
  void AddMenuItems(QMenu* options, QMenu* help);

  // At start: the catalogue and the window texts of the language in the preferences. A
  // language file that cannot be read gives a message and the English texts.
  void ApplyStartLanguage();

  // Switches to `language` (the OK of the language dialog). The same language changes
  // nothing. Box-text templates the user has changed are replaced only when the user agrees.
  // Returns false when nothing changed.
  bool SwitchLanguage(int language);

  // Opens the language dialog and switches to the language chosen.
  void LanguageCommand();

  // The help window at `topic` (0: the contents page).
  void ShowHelp(int topic);
  THelpForm* HelpWindow() const { return help_; }

private:
  void ReadLanguageFile(int language);

  MainWindow& window_;
  MessageService& messages_;
  AppPaths paths_;
  QPointer<THelpForm> help_;
  QPointer<TLanguageForm> dialog_;
};

} // namespace sylvoran
