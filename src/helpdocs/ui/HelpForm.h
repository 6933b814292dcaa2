#pragma once

#include "helpdocs/HelpLibrary.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QKeyEvent;
class QUrl;
class QPoint;
class QRect;
class QSize;

namespace sylvoran {

// Where the help window of `size` (its frame included) goes beside the window `owner` (its
// frame): on the right where `screen` (the free area of the owner's screen) has room, else on
// the left, else at the screen's right edge; always wholly on `screen` as far as it fits.
QPoint HelpWindowPlace(const QRect& owner, const QSize& size, const QRect& screen);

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

  // Puts the window beside `owner` on the owner's screen, made smaller where the screen is.
  void PlaceBeside(const QWidget* owner);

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

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void FillContents();
  void FillIndex();
  void FilterIndex(const QString& text);
  void PageChanged(const QUrl& source);

  HelpLibrary library_;
  int topic_ = 0;
};

} // namespace sylvoran
