#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sylvoran {

class TextFinder;

// The modeless find dialog: a text, "Match case" and "Find next". Showing it starts the search
// over at the first element.
class FindTextDialog final : public QDialog {
  Q_OBJECT
public:
  FindTextDialog(TextFinder& finder, QWidget* parent = nullptr);

  QLineEdit* FindEdit = nullptr;
  QCheckBox* MatchCaseCB = nullptr;
  QPushButton* FindNextBtn = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TextFinder& finder_;
};

} // namespace sylvoran
