#pragma once

// "Import profiles": named files that each hold a complete set of import options, and the
// name of the one loaded.

#include "settings/ImportProfiles.h"
#include "settings/ui/PrefsPage.h"

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace sylvoran {

class TImportProfilesPage : public TPrefsPage {
  Q_OBJECT
public:
  TImportProfilesPage(PrefsContext& context, ImportProfiles profiles, QWidget* parent);

  void PageShown() override { FillSetupsList(); }

  void ImportSetupHasChanged();
  void FillSetupsList();

  // The profile commands; an empty optional asks the user for the name.
  void LoadProfile();
  void SaveProfile();
  void SaveProfileAs(const std::optional<QString>& answer);
  void RenameProfile(const std::optional<QString>& answer);
  void DeleteProfile();

  QListWidget* SetupsList() const { return setupsList_; }
  QLineEdit* LoadedProfileBox() const { return loadedBox_; }

private:
  // The profile chosen in the list; empty when none is.
  QString SelectedSetup() const;
  void CheckSetupBtns();
  bool ConfirmOverwrite(const QString& name);
  bool CheckProfileName(const QString& name);

  ImportProfiles profiles_;
  QListWidget* setupsList_ = nullptr;
  QLineEdit* loadedBox_ = nullptr;
  QPushButton* loadBtn_ = nullptr;
  QPushButton* saveBtn_ = nullptr;
  QPushButton* renameBtn_ = nullptr;
  QPushButton* deleteBtn_ = nullptr;
};

} // namespace sylvoran
