/*
 * Edits the list of text replacement rules in Preferences.Replace.Rules directly, one rule at a
 * time, through a list, a find field, a replace field, a case box and four buttons. Choosing a row
 * copies that rule into the fields. Typing in the replace field or clicking the case box writes
 * straight back into that rule, but only while the find field still holds the rule's find text.
 * Add, Delete, Up and Down change the vector and then rebuild the whole list from it, so list rows
 * and vector indexes always match. UpdateReplaceButtons is the single place that decides which
 * controls are enabled, and it is called after every change.
 */
#include "settings/ui/ReplaceTextPage.h"

#include "messages/ui/WindowLanguage.h"
#include "settings/ui/PrefsWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <utility>

namespace sylvoran {

using namespace prefsui;

TReplaceTextPage::TReplaceTextPage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "ReplaceSheet", parent) {
  auto* grid = new QGridLayout(this);
  ruleList_ = new QListWidget(this);
  ruleList_->setObjectName(QStringLiteral("ImpTextList"));
  // A right click on the list does not open a menu. It clears the selection and fields so that a
  // new rule can be typed.
  ruleList_->setContextMenuPolicy(Qt::CustomContextMenu);
  findEdit_ = new QLineEdit(this);
  findEdit_->setObjectName(QStringLiteral("ImpTextEdit"));
  withEdit_ = new QLineEdit(this);
  withEdit_->setObjectName(QStringLiteral("ReplaceEdit"));
  withLabel_ = new QLabel(tr("&Replace with"), this);
  withLabel_->setBuddy(withEdit_);
  caseCB_ = new QCheckBox(tr("C&ase sensitive"), this);
  caseCB_->setObjectName(QStringLiteral("CaseCB"));
  addBtn_ = new QPushButton(tr("&Add"), this);
  addBtn_->setObjectName(QStringLiteral("AddBtn"));
  addBtn_->setToolTip(tr("Add replacement"));
  delBtn_ = new QPushButton(tr("&Delete"), this);
  delBtn_->setObjectName(QStringLiteral("DelBtn"));
  upBtn_ = Named(new QPushButton(tr("Move up"), this), "UpBtn");
  downBtn_ = Named(new QPushButton(tr("Move down"), this), "DownBtn");
  // With auto-default off, pressing Enter in a field does not click one of these buttons.
  for (QPushButton* b : {addBtn_, delBtn_, upBtn_, downBtn_}) {
    b->setAutoDefault(false);
  }
  Connect();

  grid->addWidget(ruleList_, 0, 0, 7, 1);
  grid->addWidget(BuddyLabel(tr("&Imported text"), findEdit_), 0, 1);
  grid->addWidget(findEdit_, 0, 2);
  grid->addWidget(withLabel_, 1, 1);
  grid->addWidget(withEdit_, 1, 2);
  grid->addWidget(caseCB_, 2, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {addBtn_, delBtn_, upBtn_, downBtn_}) {
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 3, 1, 1, 2);
  grid->addWidget(
      bind_.Check("RepImpCB", tr("R&eplace during import"), PreferenceRow("Replace", "RepImpCB")),
      4, 1, 1, 2);
  grid->addWidget(
      bind_.Check("RepUpdCB", tr("Replace during &update"), PreferenceRow("Replace", "RepUpdCB")),
      5, 1, 1, 2);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  // Runs when the window loads its values. It rebuilds the list from the rules and empties the
  // fields, so no stale rule stays selected.
  ctx_.Refreshers.push_back([this] {
    FillRuleList();
    findEdit_->clear();
    withEdit_->clear();
    caseCB_->setChecked(false);
    UpdateReplaceButtons();
  });
}

void TReplaceTextPage::Connect() {
  connect(findEdit_, &QLineEdit::textEdited, this, [this] { UpdateReplaceButtons(); });
  connect(ruleList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SelectRule(ruleList_->row(item)); });
  connect(ruleList_, &QListWidget::customContextMenuRequested, this, [this] {
    // Ready for a new rule.
    ruleList_->setCurrentRow(-1);
    ruleList_->clearSelection();
    findEdit_->clear();
    withEdit_->clear();
    caseCB_->setChecked(false);
    UpdateReplaceButtons();
    findEdit_->setFocus();
  });
  // A changed find text means a different rule is being typed, so the selected rule is left alone
  // until the text matches its Find exactly again.
  auto ruleEdited = [this] {
    const int row = ruleList_->currentRow();
    auto& rules = ctx_.Prefs.Replace.Rules;
    if (row >= 0 && size_t(row) < rules.size() && rules[size_t(row)].Find == findEdit_->text()) {
      rules[size_t(row)].With = withEdit_->text();
      rules[size_t(row)].MatchCase = caseCB_->isChecked();
      UpdateRepDelBtnHint();
    }
  };
  connect(withEdit_, &QLineEdit::textEdited, this, ruleEdited);
  connect(caseCB_, &QCheckBox::clicked, this, ruleEdited);
  connect(addBtn_, &QPushButton::clicked, this, [this] { AddRule(); });
  connect(delBtn_, &QPushButton::clicked, this, [this] { DeleteRule(); });
  connect(upBtn_, &QPushButton::clicked, this, [this] { MoveRule(-1); });
  connect(downBtn_, &QPushButton::clicked, this, [this] { MoveRule(+1); });
}

void TReplaceTextPage::AddRule() {
  auto& rules = ctx_.Prefs.Replace.Rules;
  // Rules with an empty find text are never added, and the list stops growing at 1000 rules.
  if (findEdit_->text().isEmpty() || rules.size() >= 1000) {
    return;
  }
  const TReplacement rule{findEdit_->text(), withEdit_->text(), caseCB_->isChecked()};
  int row = ruleList_->currentRow();
  // With row 2 selected the new rule is inserted at index 2, pushing the old rule down. With
  // nothing selected it goes to the end.
  if (row < 0 || size_t(row) >= rules.size()) {
    rules.push_back(rule);
    row = int(rules.size()) - 1;
  } else {
    rules.insert(rules.begin() + row, rule);
  }
  FillRuleList();
  ruleList_->setCurrentRow(row);
  // The find text now matches a rule, so UpdateReplaceButtons would also leave Add disabled.
  addBtn_->setEnabled(false);
  UpdateReplaceButtons();
}

void TReplaceTextPage::DeleteRule() {
  const int row = ruleList_->currentRow();
  auto& rules = ctx_.Prefs.Replace.Rules;
  if (row < 0 || size_t(row) >= rules.size()) {
    return;
  }
  rules.erase(rules.begin() + row);
  FillRuleList();
  // After a delete nothing is selected, so the next Add appends.
  ruleList_->setCurrentRow(-1);
  caseCB_->setChecked(false);
  withEdit_->clear();
  findEdit_->clear();
  UpdateReplaceButtons();
  findEdit_->setFocus();
}

void TReplaceTextPage::MoveRule(int by) {
  const int row = ruleList_->currentRow();
  auto& rules = ctx_.Prefs.Replace.Rules;
  const int to = row + by;
  // Moving row 0 up (to -1) or the last row down (to the size) does nothing.
  if (row < 0 || to < 0 || size_t(to) >= rules.size()) {
    return;
  }
  std::swap(rules[size_t(row)], rules[size_t(to)]);
  FillRuleList();
  ruleList_->setCurrentRow(to);
  UpdateReplaceButtons();
  ruleList_->setFocus();
}

void TReplaceTextPage::FillRuleList() {
  // The list is rebuilt from the rules, so the current row is lost and each caller sets it again.
  ruleList_->clear();
  for (const TReplacement& rule : ctx_.Prefs.Replace.Rules) {
    ruleList_->addItem(rule.Find);
  }
}

void TReplaceTextPage::SelectRule(int row) {
  const auto& rules = ctx_.Prefs.Replace.Rules;
  if (row < 0 || size_t(row) >= rules.size()) {
    return;
  }
  findEdit_->setText(rules[size_t(row)].Find);
  withEdit_->setText(rules[size_t(row)].With);
  caseCB_->setChecked(rules[size_t(row)].MatchCase);
  UpdateReplaceButtons();
  addBtn_->setEnabled(false);
}

void TReplaceTextPage::UpdateReplaceButtons() {
  const QString text = findEdit_->text();
  const int row = ruleList_->currentRow();
  const bool selected = row >= 0 && row < ruleList_->count();
  bool known = false;
  for (const TReplacement& rule : ctx_.Prefs.Replace.Rules) {
    // The duplicate check ignores case even for case-sensitive rules, so "Smith" and "SMITH"
    // cannot both be added.
    known = known || rule.Find.compare(text, Qt::CaseInsensitive) == 0;
  }
  addBtn_->setEnabled(!text.isEmpty() && !known);
  // The replace field and case box are usable while a find text is typed or a rule is selected.
  const bool fields = !text.isEmpty() || selected;
  withEdit_->setEnabled(fields);
  withLabel_->setEnabled(fields);
  caseCB_->setEnabled(fields);
  delBtn_->setEnabled(selected);
  upBtn_->setEnabled(selected && row > 0);
  downBtn_->setEnabled(selected && row < ruleList_->count() - 1);
  UpdateRepDelBtnHint();
}

void TReplaceTextPage::UpdateRepDelBtnHint() {
  const int row = ruleList_->currentRow();
  const auto& rules = ctx_.Prefs.Replace.Rules;
  if (row < 0 || size_t(row) >= rules.size()) {
    // With a rule selected, the tooltip shows which rule Delete removes, for example: Remove "Wm."
    // = "William".
    delBtn_->setToolTip(LanguageText("PrefsForm_hints", "DelBtn", tr("Remove")));
    return;
  }
  delBtn_->setToolTip(QStringLiteral("%1 \"%2\" = \"%3\"")
                          .arg(LanguageText("PrefsForm_hints", "DelBtn", tr("Remove")),
                               rules[size_t(row)].Find, rules[size_t(row)].With));
}

} // namespace sylvoran
