#pragma once

#include "helpdocs/HelpLibrary.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QUrl;

namespace sylvoran {

// The help window: the pages of the current language with their contents, an index of words
// and a search over the text. It is made once and brought to the front for every request.
class THelpForm : public QWidget {
  Q_OBJECT
public:
  explicit THelpForm(QWidget* parent = nullptr);

  // Reads the pages of `folder` (see HelpFolder()); the page shown is kept when the new
  // language has it.
  void SetFolder(const QString& folder);
  const HelpLibrary& Library() const { return library_; }

  // Shows the page of `topic` (0: the contents page); a topic without a page shows the
  // contents page. Returns false in that case.
  bool ShowTopic(int topic);
  int CurrentTopic() const { return topic_; }

  // Runs the search of the "Search" tab.
  void RunSearch(const QString& words);

  QTabWidget* Tabs = nullptr;
  QWidget* ContentsTab = nullptr;
  QWidget* IndexTab = nullptr;
  QWidget* SearchTab = nullptr;
  QTreeWidget* ContentsTree = nullptr;
  QLineEdit* IndexEdit = nullptr;
  QListWidget* IndexList = nullptr;
  QLineEdit* SearchEdit = nullptr;
  QPushButton* SearchBtn = nullptr;
  QListWidget* SearchList = nullptr;
  QTextBrowser* Browser = nullptr;
  QPushButton* BackBtn = nullptr;
  QPushButton* ForwardBtn = nullptr;
  QPushButton* HomeBtn = nullptr;

private:
  void FillContents();
  void FillIndex();
  void FilterIndex(const QString& text);
  void PageChanged(const QUrl& source);

  HelpLibrary library_;
  int topic_ = 0;
};

} // namespace sylvoran
