/*
 * Connects the chart editor to its dialogs. It registers itself with the editor for its whole
 * lifetime. Each format dialog opens modally through its own Ask, with parent_ as the owner. A
 * single find dialog is made on first use and reused after that.
 */
#include "editor/ui/FormatDialogs.h"

#include "editor/ChartEditor.h"
#include "editor/TextFinder.h"
#include "editor/ui/FindTextDialog.h"
#include "editor/ui/FontDialog.h"
#include "editor/ui/GetStylesForm.h"
#include "editor/ui/LineStyleForm.h"
#include "editor/ui/TextRotForm.h"

namespace sylvoran {

FormatDialogs::FormatDialogs(ChartEditor& editor, QWidget* parent)
    : editor_(editor), parent_(parent) {
  editor_.SetDialogs(this);
}

FormatDialogs::~FormatDialogs() {
  editor_.SetDialogs(nullptr);
  // The find dialog, if one was made, is deleted together with this object rather than being left
  // to parent_.
  delete find_.data();
}

std::optional<FontChoice> FormatDialogs::ChooseFont(const FontChoice& start) {
  return FontDialog::Ask(parent_, start);
}

std::optional<LineStyleChoice> FormatDialogs::ChooseLineStyle(const QString& caption,
                                                              const LineStyleDialogState& start) {
  return TLineStyleForm::Ask(parent_, caption, start);
}

std::optional<int> FormatDialogs::ChooseTextRotation(const QString& caption, int degrees) {
  return TTextRotForm::Ask(parent_, caption, degrees);
}

std::optional<GetStylesChoice> FormatDialogs::ChooseStylesToGet(const GetStylesOffer& offer) {
  return TGetStylesForm::Ask(parent_, offer);
}

FindTextDialog* FormatDialogs::FindDialog() {
  if (!find_) {
    find_ = new FindTextDialog(editor_.Finder(), parent_);
  }
  return find_;
}

void FormatDialogs::ShowFindDialog() {
  FindTextDialog* dialog = FindDialog();
  // Calling show, raise and activateWindow together opens a hidden dialog and also brings an
  // already open one to the front.
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

} // namespace sylvoran
