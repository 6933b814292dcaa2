#pragma once

// The linked-text commands of the main window: "&Database link...", "Update te&xt" (F9),
// "&Linked databases...", the update when a chart that asks for it is opened, and the
// command-line job that updates a chart file without a window.

#include <QObject>
#include <QString>

namespace sylvoran {

class LinksForm;
class MainWindow;
class MessageService;
class TreeLinkForm;
class UpdTxtForm;

class LinkedTextActions final : public QObject {
  Q_OBJECT
public:
  explicit LinkedTextActions(MainWindow& window);

  // Registers the commands of the window and the update on opening.
  static LinkedTextActions* Install(MainWindow& window);

  void DatabaseLink();
  void UpdateText();
  void LinkedDatabases();

  // The dialogs, made at first use and kept.
  TreeLinkForm& LinkForm();
  UpdTxtForm& UpdateForm();
  LinksForm& DatabasesForm();

private:
  MainWindow& window_;
  TreeLinkForm* linkForm_ = nullptr;
  UpdTxtForm* updateForm_ = nullptr;
  LinksForm* linksForm_ = nullptr;
  QString familyFolder_; // where the family file dialog opens: the last file's folder
};

// `sylvoran --update CHART.syd`: updates every linked text of the chart from its family files
// and saves the chart in place when a text changed. Prints how many texts changed and which
// files failed. 0 when every file was read, 1 when the chart or a family file could not be
// read or the chart could not be saved.
int RunUpdateChartJob(const QString& chartFile, MessageService& messages);

} // namespace sylvoran
