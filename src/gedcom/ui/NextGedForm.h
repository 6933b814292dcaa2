#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sylvoran {

// The window that asks for the next part of a split GEDCOM file when it is not where the
// first part is: it names the part, and the user points to the folder that holds it.
class TNextGEDForm final : public QDialog {
  Q_OBJECT
public:
  explicit TNextGEDForm(QWidget* parent = nullptr);

  // The part as it was looked for: its name and its folder.
  void SetWantedPath(const QString& path);
  // The file name in the folder now entered.
  QString ChosenPath() const;

  // Shows the window modally, with the warning sound, for the part looked for at `wanted`.
  // The path to try next, or an empty text when the user cancels.
  QString Ask(const QString& wanted);

  // The folder selection behind "Browse": the folder chosen from `start`, or empty when the
  // user cancels it (replaceable in tests).
  std::function<QString(const QString& start)> ChooseFolder;

  QLabel* NotFoundLabel = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QLabel* InsertLabel = nullptr;
  QLineEdit* FolderEdit = nullptr;
  QPushButton* BrowseBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
};

} // namespace sylvoran
