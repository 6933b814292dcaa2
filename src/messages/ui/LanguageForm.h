#pragma once

#include <QDialog>

class QRadioButton;

namespace sylvoran {

// The language dialog: English or German for the windows, the messages and the help.
class TLanguageForm : public QDialog {
  Q_OBJECT
public:
  explicit TLanguageForm(QWidget* parent = nullptr);

  // Selects the radio button of `language` (1 English, 2 German; others select none).
  void SetLanguage(int language);
  // The tag of the selected radio button: 1 English, 2 German; 0 when none is selected.
  int SelectedLanguage() const;

  QRadioButton* LangRB1 = nullptr;
  QRadioButton* LangRB2 = nullptr;
};

} // namespace sylvoran
