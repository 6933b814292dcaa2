#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sylvoran {

class ChartDocument;

// "Linked Olbran databases": the family files of the chart with their counts of linked
// elements, and "&Replace" to point an entry at a moved file.
class LinksForm final : public QDialog {
  Q_OBJECT
public:
  explicit LinksForm(ChartDocument& document, QWidget* parent = nullptr);

  // Refills the list from the chart.
  void Refresh();
  // Runs after a replacement (the window marks the chart modified).
  std::function<void()> OnReplaced;
  // Asks for a family file for "&Browse", preset to a name; empty when cancelled.
  std::function<QString(const QString&)> AskFamilyFile;

  void ChooseEntry(int row);
  void SetNewName(const QString& name);
  bool Replace();

  QListWidget* DBListBox() const { return list_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QPushButton* ReplaceButton() const { return replaceBtn_; }
  QPushButton* BrowseButton() const { return browseBtn_; }

private:
  void UpdateButtons();

  ChartDocument& document_;
  QListWidget* list_;
  QLabel* withLabel_;
  QLineEdit* nameEdit_;
  QPushButton* browseBtn_;
  QPushButton* replaceBtn_;
};

} // namespace sylvoran
