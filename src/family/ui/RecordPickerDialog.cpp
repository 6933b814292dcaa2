/*
 * Shows a person or family grid in a dialog and returns the record number the user confirms. The
 * constructor picks the grid model by kind and puts a RecordGridPanel above OK and Cancel buttons.
 * Prepare sets the caption, clears the previous selection and reloads the panel. Pick runs
 * Prepare, then exec(). Both OK and activation in the panel go through TryAccept, which closes the
 * dialog only when the panel reports a checked record number.
 */
#include "family/ui/RecordPickerDialog.h"

#include "messages/ui/WindowLanguage.h"

#include "family/FamilyGridModel.h"
#include "family/PersonGridModel.h"
#include "family/ui/RecordGridPanel.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace sylvoran {

RecordPickerDialog::RecordPickerDialog(Kind kind, MessageService& messages, QWidget* parent)
    : QDialog(parent), kind_(kind), messages_(messages) {
  // model_ owns the model; the panel is only handed a raw pointer to it.
  if (kind == Kind::Person)
    model_ = std::make_unique<PersonGridModel>();
  else
    model_ = std::make_unique<FamilyGridModel>();
  setObjectName(kind == Kind::Person ? QStringLiteral("PersonForm") : QStringLiteral("FamilyForm"));
  panel_ = new RecordGridPanel(model_.get(), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_, 1);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(panel_, &RecordGridPanel::Activated, this, [this] { TryAccept(); });
  resize(640, 420);
  KeepTranslated(this);
}

// Deleting the panel here runs before the members are destroyed, so model_ still exists. Left to
// QDialog's child deletion, the panel would go after model_ is already destroyed.
RecordPickerDialog::~RecordPickerDialog() {
  delete panel_; // before the model it shows
  panel_ = nullptr;
}

void RecordPickerDialog::Prepare(const FamilySource* source, RecordId rin, const QString& caption) {
  const Catalogue& cat = Catalogue::Current();
  setWindowTitle(!caption.isEmpty()
                     ? caption
                     : cat.Str(kind_ == Kind::Person ? Str::SelectPerson : Str::SelectFamily));
  // Reset so SelectedRin() gives -1 until a record is accepted in this run.
  selected_ = -1;
  panel_->Reload(source, rin);
}

void RecordPickerDialog::SetDateSettings(const DateSettings& settings) {
  model_->SetDateSettings(settings);
}

std::optional<RecordId> RecordPickerDialog::Pick(const FamilySource* source, RecordId rin,
                                                 const QString& caption) {
  Prepare(source, rin, caption);
  if (exec() != QDialog::Accepted)
    return std::nullopt;
  // TryAccept stores selected_ just before accept(), so on Accepted this is the checked number.
  return selected_;
}

bool RecordPickerDialog::TryAccept() {
  // An empty result means the Code box does not name a row of the grid.
  const std::optional<RecordId> rin = panel_->CheckedRin();
  if (!rin) {
    const MessageText& text = Catalogue::Current().Msg(Msg::InvalidRin);
    messages_.ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Error, ButtonOK, 0);
    // Focus returns to the Code box for correction; the dialog stays open.
    panel_->FocusCode();
    return false;
  }
  selected_ = *rin;
  accept();
  return true;
}

} // namespace sylvoran
