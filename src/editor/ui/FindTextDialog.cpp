/*
 * Builds the modeless find dialog around a shared TextFinder. Each time the dialog is shown, the
 * finder is restarted. Each Find Next click passes the entered text and the case flag to the
 * finder's FindNext.
 */
#include "editor/ui/FindTextDialog.h"

#include "messages/ui/WindowLanguage.h"

#include "editor/TextFinder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sylvoran {

FindTextDialog::FindTextDialog(TextFinder& finder, QWidget* parent)
    : QDialog(parent), finder_(finder) {
  setObjectName("FindTextDialog");
  setWindowTitle(tr("Find"));
  setModal(false);
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindEdit");
  MatchCaseCB = new QCheckBox(tr("Match &case"), this);
  MatchCaseCB->setObjectName("MatchCaseCB");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  FindNextBtn = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
  FindNextBtn->setObjectName("FindNextBtn");
  // Making Find Next the default button lets Enter in the text box run it.
  FindNextBtn->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(tr("Fi&nd what:"), FindEdit);
  layout->addLayout(form);
  layout->addWidget(MatchCaseCB);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FindNextBtn, &QPushButton::clicked, this, [this] {
    // An empty text is ignored, so FindNext is never called with nothing to find.
    if (!FindEdit->text().isEmpty()) {
      finder_.FindNext(FindEdit->text(), MatchCaseCB->isChecked());
    }
  });
  KeepTranslated(this);
}

void FindTextDialog::showEvent(QShowEvent* event) {
  // Restart runs before the base show handling, so the first Find Next after each opening begins
  // afresh.
  finder_.Restart();
  QDialog::showEvent(event);
}

} // namespace sylvoran
