/*
 * Builds the "Import profiles" page: a list of saved profiles held in profiles_, a read-only box
 * with the loaded profile's name, and five buttons. Load, Save and Delete connect straight to
 * their members. Save as and Rename pass std::nullopt, so they ask for a name in a dialog, while a
 * given answer skips the dialog. loadedBox_ follows ctx_.Prefs.ImportSetupName, and
 * ImportSetupHasChanged empties both when an option changes. CheckSetupBtns runs after each change
 * to enable the buttons from the selection and the loaded name.
 */
#include "settings/ui/ImportProfilesPage.h"

#include "messages/Catalogue.h"
#include "settings/ui/PrefsWidgets.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace sylvoran {

using namespace prefsui;

TImportProfilesPage::TImportProfilesPage(PrefsContext& context, ImportProfiles profiles,
                                         QWidget* parent)
    : TPrefsPage(context, "ImportSetupsSheet", parent), profiles_(std::move(profiles)) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(
      Explanation("ProfilesInfo",
                  tr("You can store all the settings related to importing trees in separate "
                     "profiles. This allows you to change all of the options at once simply by "
                     "loading in a particular profile. Please see the help file for a list of "
                     "options included in a profile."),
                  this),
      0, 0, 1, 3);
  grid->addWidget(Named(new QLabel(tr("Import profiles"), this), "SetupsLabel"), 1, 0);
  setupsList_ = new QListWidget(this);
  setupsList_->setObjectName(QStringLiteral("SetupsList"));
  connect(setupsList_, &QListWidget::itemSelectionChanged, this, [this] { CheckSetupBtns(); });
  grid->addWidget(setupsList_, 2, 0, 6, 1);
  grid->addWidget(Named(new QLabel(tr("Loaded profile"), this), "LoadedLabel"), 1, 1);
  loadedBox_ = new QLineEdit(this);
  loadedBox_->setObjectName(QStringLiteral("ImportSetupName"));
  loadedBox_->setReadOnly(true);
  grid->addWidget(loadedBox_, 1, 2);
  // A refresh of the context copies the stored profile name back into the box.
  ctx_.Refreshers.push_back([this] { loadedBox_->setText(ctx_.Prefs.ImportSetupName); });
  struct Btn {
    const char* Caption;
    const char* Name;
    const char* Explain;
    QPushButton** Store;
    void (TImportProfilesPage::*Run)();
  };
  QPushButton* saveAs = nullptr;
  // Buttons go in rows from 2 in table order. Store receives the created button, and Run is null
  // for the two actions connected after the loop because they take an argument.
  const Btn buttons[] = {
      {"Load", "LoadSetupBtn", "Load this profile", &loadBtn_, &TImportProfilesPage::LoadProfile},
      {"Save", "SaveSetupBtn", "Save current options as selected profile", &saveBtn_,
       &TImportProfilesPage::SaveProfile},
      {"Save as", "SaveAsSetupBtn", "Save current options as a new profile", &saveAs, nullptr},
      {"Rename", "RenameSetupBtn", "Change the name of the selected profile", &renameBtn_, nullptr},
      {"Delete", "DeleteSetupBtn", "Delete the selected profile", &deleteBtn_,
       &TImportProfilesPage::DeleteProfile},
  };
  int row = 2;
  for (const Btn& b : buttons) {
    auto* btn = new QPushButton(tr(b.Caption), this);
    btn->setObjectName(QString::fromLatin1(b.Name));
    btn->setAutoDefault(false);
    *b.Store = btn;
    grid->addWidget(btn, row, 1);
    auto* explain = new QLabel(tr(b.Explain), this);
    // The explanation label takes the button's name with "Btn" replaced by "Info", so
    // "LoadSetupBtn" gives "LoadSetupInfo".
    explain->setObjectName(QString::fromLatin1(b.Name).replace(QLatin1String("Btn"), "Info"));
    grid->addWidget(explain, row, 2);
    if (b.Run) {
      connect(btn, &QPushButton::clicked, this, b.Run);
    }
    ++row;
  }
  connect(saveAs, &QPushButton::clicked, this, [this] { SaveProfileAs(std::nullopt); });
  connect(renameBtn_, &QPushButton::clicked, this, [this] { RenameProfile(std::nullopt); });
  // The stretch row after the last button keeps the buttons packed at the top.
  grid->setRowStretch(row, 1);
}

void TImportProfilesPage::ImportSetupHasChanged() {
  // Changes made while controls are filled from stored values do not count, so they leave the
  // loaded name alone.
  if (ctx_.Loading) {
    return;
  }
  ctx_.Prefs.ImportSetupName.clear();
  loadedBox_->clear();
  CheckSetupBtns();
}

void TImportProfilesPage::FillSetupsList() {
  setupsList_->clear();
  setupsList_->addItems(profiles_.List());
  CheckSetupBtns();
}

QString TImportProfilesPage::SelectedSetup() const {
  const QList<QListWidgetItem*> selected = setupsList_->selectedItems();
  // An empty string means nothing is selected, and every caller treats it that way.
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void TImportProfilesPage::CheckSetupBtns() {
  const bool selected = !SelectedSetup().isEmpty();
  loadBtn_->setEnabled(selected);
  renameBtn_->setEnabled(selected);
  deleteBtn_->setEnabled(selected);
  // Save needs a selection and an empty "Loaded profile" box.
  saveBtn_->setEnabled(selected && loadedBox_->text().isEmpty());
}

void TImportProfilesPage::LoadProfile() {
  const QString name = SelectedSetup();
  if (name.isEmpty()) {
    return;
  }
  QString error;
  // On failure the host's error text is shown as a warning, and the loaded name stays as it was.
  if (!profiles_.Load(name, ctx_.Prefs, &error)) {
    ctx_.Messages.ShowErrorHelp(error, {}, {}, MessageKind::Warning, ButtonOK, 0);
    return;
  }
  ctx_.Prefs.ImportSetupName = name;
  // Refresh runs the registered refreshers, so the pages show the loaded options and the box shows
  // the name set above.
  ctx_.Refresh();
  CheckSetupBtns();
}

void TImportProfilesPage::SaveProfile() {
  const QString name = SelectedSetup();
  if (name.isEmpty()) {
    return;
  }
  QString error;
  if (!profiles_.Save(name, ctx_.Prefs, &error)) {
    ctx_.Messages.ShowErrorHelp(error, {}, {}, MessageKind::Error, ButtonOK, 0);
    return;
  }
  ctx_.Prefs.ImportSetupName = name;
  loadedBox_->setText(name);
  CheckSetupBtns();
}

bool TImportProfilesPage::CheckProfileName(const QString& name) {
  // An empty name gets its own message. Forbidden and too-long names share the invalid-name
  // message, with an extra line added.
  switch (ImportProfiles::CheckName(name)) {
  case ProfileNameCheck::Ok:
    return true;
  case ProfileNameCheck::Empty:
    ctx_.Messages.ShowMessage(Catalogue::Current().Msg(Msg::ProfileNameRequired),
                              MessageKind::Warning, ButtonOK, 0);
    return false;
  case ProfileNameCheck::Forbidden:
  case ProfileNameCheck::TooLong:
    break;
  }
  // A profile is a file, so besides the characters the message lists a name must not hold
  // control characters and must fit in a file name.
  MessageText text = FillMessage(Catalogue::Current().Msg(Msg::InvalidProfileName), {name});
  // The extra rule is appended to the message's Info text on a new line.
  text.Info += QStringLiteral("\r\n") +
               FormText("ProfileNameRuleMore", tr("nor control characters, and must fit in a "
                                                  "file name."));
  ctx_.Messages.ShowMessage(text, MessageKind::Warning, ButtonOK, 0);
  return false;
}

bool TImportProfilesPage::ConfirmOverwrite(const QString& name) {
  // Only a Yes answer counts as permission to overwrite.
  return ctx_.Messages.ShowMessage(
             FillMessage(Catalogue::Current().Msg(Msg::OverwriteFile), {name}),
             MessageKind::Confirm, ButtonYes | ButtonNo, 0) == ModalResult::Yes;
}

void TImportProfilesPage::SaveProfileAs(const std::optional<QString>& answer) {
  QString name;
  if (answer) {
    name = *answer;
  } else {
    bool ok = false;
    name = QInputDialog::getText(ctx_.Window,
                                 FormText("SaveProfileCaption", tr("Save import profile")),
                                 FormText("SaveProfilePrompt", tr("Enter a name for this profile")),
                                 QLineEdit::Normal, {}, &ok);
    if (!ok) {
      return;
    }
  }
  // The name is trimmed before checking, so an answer of only spaces becomes empty and gets the
  // name-required message.
  name = name.trimmed();
  if (!CheckProfileName(name)) {
    return;
  }
  // Confirmation is asked only when a profile with that name already exists.
  if (profiles_.Exists(name) && !ConfirmOverwrite(name)) {
    return;
  }
  QString error;
  if (!profiles_.Save(name, ctx_.Prefs, &error)) {
    ctx_.Messages.ShowErrorHelp(error, {}, {}, MessageKind::Error, ButtonOK, 0);
    return;
  }
  ctx_.Prefs.ImportSetupName = name;
  loadedBox_->setText(name);
  // The list is refilled because a new name may have been added, and the refill also updates the
  // buttons.
  FillSetupsList();
}

void TImportProfilesPage::RenameProfile(const std::optional<QString>& answer) {
  const QString oldName = SelectedSetup();
  if (oldName.isEmpty()) {
    return;
  }
  QString name;
  if (answer) {
    name = *answer;
  } else {
    bool ok = false;
    name = QInputDialog::getText(
        ctx_.Window, FormText("RenameProfileCaption", tr("Rename import profile")),
        FormText("RenameProfilePrompt", tr("Enter a new name for the profile")) +
            QStringLiteral(" \"%1\"").arg(oldName),
        QLineEdit::Normal, {}, &ok);
    if (!ok) {
      return;
    }
  }
  name = name.trimmed();
  if (!CheckProfileName(name)) {
    return;
  }
  // The first attempt never replaces another profile. Only after the user confirms is the rename
  // retried with replacing allowed.
  ProfileRename result = profiles_.Rename(oldName, name, false);
  // Renaming onto another profile asks first; the rename then replaces it in one step.
  if (result == ProfileRename::TargetExists) {
    if (!ConfirmOverwrite(name)) {
      return;
    }
    result = profiles_.Rename(oldName, name, true);
  }
  switch (result) {
  case ProfileRename::Renamed:
    FillSetupsList();
    return;
  case ProfileRename::SameName:
    ctx_.Messages.ShowMessage(Catalogue::Current().Msg(Msg::ProfileNameSame), MessageKind::Warning,
                              ButtonOK, 0);
    return;
  case ProfileRename::OldMissing:
    ctx_.Messages.ShowMessage(
        FillMessage(Catalogue::Current().Msg(Msg::FileDoesNotExist), {profiles_.PathOf(oldName)}),
        MessageKind::Warning, ButtonOK, 0);
    return;
  case ProfileRename::CannotReplace: {
    // The catalogue's advice names a file manager of another system; ours says what to check.
    MessageText text =
        FillMessage(Catalogue::Current().Msg(Msg::FileNotOverwritten), {profiles_.PathOf(name)});
    text.Todo = FormText("NotReplacedTodo", tr("Check that you may write to the profile folder "
                                               "and that no other program is using the file."));
    ctx_.Messages.ShowMessage(text, MessageKind::Warning, ButtonOK, 0);
    return;
  }
  // These results end the rename without any message here.
  case ProfileRename::BadName:
  case ProfileRename::TargetExists:
    return;
  }
}

void TImportProfilesPage::DeleteProfile() {
  const QString name = SelectedSetup();
  if (name.isEmpty()) {
    return;
  }
  // A profile that no longer exists is ignored without a message.
  if (!profiles_.Exists(name)) {
    return;
  }
  if (ctx_.Messages.ShowMessage(FillMessage(Catalogue::Current().Msg(Msg::DeleteProfile), {name}),
                                MessageKind::Confirm, ButtonYes | ButtonNo,
                                0) != ModalResult::Yes) {
    return;
  }
  profiles_.Remove(name);
  FillSetupsList();
  // Deleting the loaded profile also clears the loaded name. The buttons are checked again because
  // the empty box changes whether Save is enabled.
  if (loadedBox_->text() == name) {
    ctx_.Prefs.ImportSetupName.clear();
    loadedBox_->clear();
    CheckSetupBtns();
  }
}

} // namespace sylvoran
