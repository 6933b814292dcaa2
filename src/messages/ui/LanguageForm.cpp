/*
 * Shows a modal dialog with two radio buttons, English and German, in an exclusive group, plus OK
 * and Cancel. The caller sets the current language, runs the dialog and reads the choice back as a
 * number. The group and the first button are named so the language file can translate their
 * captions. The two button captions are fixed names that always stay in their own language.
 */
#include "messages/ui/LanguageForm.h"

#include "messages/ui/WindowLanguage.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sylvoran {

TLanguageForm::TLanguageForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LanguageForm"));
  setWindowTitle(tr("Language"));
  auto* group = new QGroupBox(tr("Language"), this);
  group->setObjectName(QStringLiteral("LangGroup"));
  // The names of the languages are written in their own language and stay so.
  LangRB1 = new QRadioButton(QStringLiteral("English"), group);
  LangRB1->setObjectName(QStringLiteral("LangRB1"));
  LangRB2 = new QRadioButton(QStringLiteral("Deutsch"), group);
  LangRB2->setObjectName(QStringLiteral("LangRB2"));
  auto* buttons = new QButtonGroup(this);
  // The ids mirror the language numbers, although SelectedLanguage reads each button's checked
  // state directly.
  buttons->addButton(LangRB1, 1);
  buttons->addButton(LangRB2, 2);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(LangRB1);
  groupLayout->addWidget(LangRB2);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // English is checked until SetLanguage says otherwise.
  LangRB1->setChecked(true);
  setMinimumWidth(260);
  KeepTranslated(this);
}

void TLanguageForm::SetLanguage(int language) {
  // The other catalogue languages have no button: none is selected for them.
  QButtonGroup* group = LangRB1->group();
  // An exclusive group never lets the checked button be cleared. Turning exclusivity off briefly
  // lets, for example, language 3 leave both buttons unchecked.
  group->setExclusive(false);
  LangRB1->setChecked(language == 1);
  LangRB2->setChecked(language == 2);
  group->setExclusive(true);
}

int TLanguageForm::SelectedLanguage() const {
  if (LangRB1->isChecked()) {
    return 1;
  }
  // With both unchecked the result is 0, so a caller can tell "no choice" apart from English.
  return LangRB2->isChecked() ? 2 : 0;
}

} // namespace sylvoran
