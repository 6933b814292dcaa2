#pragma once

#include "settings/Preferences.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace sylvoran {

// "Prepare chart for sending": how many pictures the chart has attached to full-sized files,
// the folder to copy them to, and whether to copy the chart too and clear the folder first.
class TPrepareForm final : public QDialog {
  Q_OBJECT
public:
  TPrepareForm(QWidget* parent, int imageCount, const PrepareSettings& settings, bool warnClear);

  PrepareSettings Settings() const;
  // False once the user ticked "Don't warn me about this again." when asked.
  bool WarnClear() const { return warnClear_; }

  void accept() override;

private:
  QLineEdit* dirEdit_ = nullptr;
  QCheckBox* copyChart_ = nullptr;
  QCheckBox* clear_ = nullptr;
  bool warnClear_ = true;
};

} // namespace sylvoran
