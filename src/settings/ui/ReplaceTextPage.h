#pragma once

// "Replace text": the replacement rules applied to imported and updated text, edited one rule
// at a time.

#include "settings/ui/PrefsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sylvoran {

class TReplaceTextPage : public TPrefsPage {
  Q_OBJECT
public:
  TReplaceTextPage(PrefsContext& context, QWidget* parent);

private:
  void Connect();
  void AddRule();
  void DeleteRule();
  void MoveRule(int by);
  void FillRuleList();
  void SelectRule(int row);
  void UpdateReplaceButtons();
  void UpdateRepDelBtnHint();

  QListWidget* ruleList_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
  QLineEdit* withEdit_ = nullptr;
  QLabel* withLabel_ = nullptr;
  QCheckBox* caseCB_ = nullptr;
  QPushButton* addBtn_ = nullptr;
  QPushButton* delBtn_ = nullptr;
  QPushButton* upBtn_ = nullptr;
  QPushButton* downBtn_ = nullptr;
};

} // namespace sylvoran
