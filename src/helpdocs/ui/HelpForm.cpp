/*
 * The help window: a splitter with Contents, Index and Search tabs on the left and a QTextBrowser
 * with back, forward and contents-page buttons on the right. SetFolder loads a HelpLibrary,
 * refills the contents tree and index list from it and shows the remembered topic again. Every
 * tree and list item stores its topic number under kTopicRole, and clicking or activating one goes
 * through ShowTopic, which sets the browser's source. The browser's sourceChanged signal then runs
 * PageChanged, which updates topic_ and the tree's current item, so links followed inside pages
 * are tracked as well.
 */
#include "helpdocs/ui/HelpForm.h"

#include "messages/ui/WindowLanguage.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace sylvoran {

namespace {

// The item data role that holds a topic number on every contents, index and search item; the click
// handlers and PageChanged all read it back from here.
constexpr int kTopicRole = Qt::UserRole + 1;

} // namespace

// Example: screen x 0..1919, window width 600. With the owner at 0..999, x = 1000 and 1000 + 600
// fits, so the window goes on the right. With the owner at 0..1599, x = 1600 overflows and the
// left side gives -600, off screen, so x = 1920 - 600 = 1320, the screen's right edge.
QPoint HelpWindowPlace(const QRect& owner, const QSize& size, const QRect& screen) {
  // QRect::right() is the last pixel column, so the +1 gives the first column just past the owner;
  // the same +1 appears on every right or bottom edge below.
  int x = owner.right() + 1;
  if (x + size.width() > screen.right() + 1) {
    x = owner.left() - size.width();
    if (x < screen.left()) {
      x = screen.right() + 1 - size.width();
    }
  }
  // Clamps x onto the screen. When the window is wider than the screen, both bounds conflict and
  // std::max wins, which puts it at the screen's left edge.
  x = std::max(screen.left(), std::min(x, screen.right() + 1 - size.width()));
  // Aligned with the owner's top edge, raised so that the bottom fits, but never above the
  // screen's top.
  const int y = std::max(screen.top(), std::min(owner.top(), screen.bottom() + 1 - size.height()));
  return {x, y};
}

// Qt::Window makes this a top-level window even when it has a parent.
THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(tr("Sylvoran help"));
  resize(900, 620);

  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("Tabs"));
  ContentsTab = new QWidget;
  ContentsTab->setObjectName(QStringLiteral("ContentsTab"));
  IndexTab = new QWidget;
  IndexTab->setObjectName(QStringLiteral("IndexTab"));
  SearchTab = new QWidget;
  SearchTab->setObjectName(QStringLiteral("SearchTab"));
  Tabs->addTab(ContentsTab, tr("&Contents"));
  Tabs->addTab(IndexTab, tr("&Index"));
  Tabs->addTab(SearchTab, tr("&Search"));

  ContentsTree = new QTreeWidget(ContentsTab);
  ContentsTree->setObjectName(QStringLiteral("ContentsTree"));
  ContentsTree->setHeaderHidden(true);
  auto* contentsLayout = new QVBoxLayout(ContentsTab);
  contentsLayout->addWidget(ContentsTree);

  IndexEdit = new QLineEdit(IndexTab);
  IndexEdit->setObjectName(QStringLiteral("IndexEdit"));
  IndexEdit->setClearButtonEnabled(true);
  IndexList = new QListWidget(IndexTab);
  IndexList->setObjectName(QStringLiteral("IndexList"));
  auto* indexLabel = new QLabel(tr("&Type the word you are looking for:"), IndexTab);
  indexLabel->setBuddy(IndexEdit);
  auto* indexLayout = new QVBoxLayout(IndexTab);
  indexLayout->addWidget(indexLabel);
  indexLayout->addWidget(IndexEdit);
  indexLayout->addWidget(IndexList);

  SearchEdit = new QLineEdit(SearchTab);
  SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
  SearchEdit->setClearButtonEnabled(true);
  SearchBtn = new QPushButton(tr("&Find"), SearchTab);
  SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
  SearchList = new QListWidget(SearchTab);
  SearchList->setObjectName(QStringLiteral("SearchList"));
  auto* searchLabel = new QLabel(tr("&Words to search for:"), SearchTab);
  searchLabel->setBuddy(SearchEdit);
  auto* searchLayout = new QVBoxLayout(SearchTab);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(SearchEdit, 1);
  searchRow->addWidget(SearchBtn);
  searchLayout->addWidget(searchLabel);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(SearchList);

  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("Browser"));
  // Links to outside addresses are handed to the system, while local page links still open in
  // Browser.
  Browser->setOpenExternalLinks(true);
  BackBtn = new QPushButton(tr("&Back"), this);
  BackBtn->setObjectName(QStringLiteral("BackBtn"));
  ForwardBtn = new QPushButton(tr("&Forward"), this);
  ForwardBtn->setObjectName(QStringLiteral("ForwardBtn"));
  HomeBtn = new QPushButton(tr("C&ontents page"), this);
  HomeBtn->setObjectName(QStringLiteral("HomeBtn"));
  // Both buttons start disabled; the backwardAvailable and forwardAvailable connections below
  // switch them on once there is history.
  BackBtn->setEnabled(false);
  ForwardBtn->setEnabled(false);

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BackBtn);
  buttons->addWidget(ForwardBtn);
  buttons->addWidget(HomeBtn);
  buttons->addStretch();
  rightLayout->addLayout(buttons);
  rightLayout->addWidget(Browser, 1);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(Tabs);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 640});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);

  connect(BackBtn, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(ForwardBtn, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(HomeBtn, &QPushButton::clicked, this, [this] { ShowTopic(HelpTopic::Contents); });
  connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QWidget::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QWidget::setEnabled);
  connect(Browser, &QTextBrowser::sourceChanged, this, &THelpForm::PageChanged);
  auto openItem = [this](int topic) { ShowTopic(topic); };
  // Activation covers the keyboard and double-click, and the click handler lets a single click
  // open a page too.
  connect(ContentsTree, &QTreeWidget::itemActivated, this,
          [openItem](QTreeWidgetItem* item) { openItem(item->data(0, kTopicRole).toInt()); });
  connect(ContentsTree, &QTreeWidget::itemClicked, this,
          [openItem](QTreeWidgetItem* item) { openItem(item->data(0, kTopicRole).toInt()); });
  for (QListWidget* list : {IndexList, SearchList}) {
    connect(list, &QListWidget::itemActivated, this,
            [openItem](QListWidgetItem* item) { openItem(item->data(kTopicRole).toInt()); });
    connect(list, &QListWidget::itemClicked, this,
            [openItem](QListWidgetItem* item) { openItem(item->data(kTopicRole).toInt()); });
  }
  connect(IndexEdit, &QLineEdit::textChanged, this, &THelpForm::FilterIndex);
  // Return opens the current item, which FilterIndex has set to the first visible match.
  connect(IndexEdit, &QLineEdit::returnPressed, this, [this] {
    if (QListWidgetItem* item = IndexList->currentItem()) {
      ShowTopic(item->data(kTopicRole).toInt());
    }
  });
  connect(SearchBtn, &QPushButton::clicked, this, [this] { RunSearch(SearchEdit->text()); });
  connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { RunSearch(SearchEdit->text()); });
  KeepTranslated(this);
}

// Escape without modifiers closes the window. Every other key goes to QWidget.
void THelpForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window, as it does a dialog (the controls leave it to the window).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Without an owner, the primary screen's free area stands in for the owner's frame.
// HelpWindowPlace then finds no room on either side and puts the window at the right edge,
// top-aligned.
void THelpForm::PlaceBeside(const QWidget* owner) {
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    return;
  }
  const QRect free = screen->availableGeometry();
  // The frame the window manager adds, as far as it is known yet.
  const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
  // Only shrinks the window, never enlarges it, so that the window with its frame fits the free
  // area.
  resize(std::min(width(), free.width() - frame.width()),
         std::min(height(), free.height() - frame.height()));
  const QRect ownerFrame = owner ? owner->frameGeometry() : free;
  // For a top-level window, move() places the outer frame, so the frame-included size is the size
  // that gets placed.
  move(HelpWindowPlace(ownerFrame, size() + frame, free));
}

void THelpForm::SetFolder(const QString& folder) {
  library_ = HelpLibrary::Load(folder);
  // Lets page names without a folder, such as "topic8.html", be found in the new folder.
  Browser->setSearchPaths({folder});
  // Drops back/forward entries that point at the previous folder's pages.
  Browser->clearHistory();
  FillContents();
  FillIndex();
  SearchList->clear();
  // Keeps the current topic when the new language has it; otherwise ShowTopic falls back to the
  // contents page.
  ShowTopic(topic_);
}

// Example: if index.html links topic8.html and then topic1.html, the tree lists the contents page,
// page 8, page 1, and then the other pages in topic order. `add` skips duplicates and null pages,
// and a link to a page that was not loaded adds nothing.
void THelpForm::FillContents() {
  // The order of the contents page, then any page it does not list.
  ContentsTree->clear();
  std::vector<const HelpPage*> order;
  auto add = [&order](const HelpPage* p) {
    if (p && std::find(order.begin(), order.end(), p) == order.end()) {
      order.push_back(p);
    }
  };
  if (const HelpPage* contents = library_.Page(HelpTopic::Contents)) {
    add(contents);
    for (const QString& link : contents->Links) {
      for (const HelpPage& p : library_.Pages()) {
        // Links are matched to pages by bare file name, as written on the contents page.
        if (QFileInfo(p.File).fileName() == link) {
          add(&p);
        }
      }
    }
  }
  for (const HelpPage& p : library_.Pages()) {
    add(&p);
  }
  for (const HelpPage* p : order) {
    auto* item = new QTreeWidgetItem(ContentsTree, {p->Title});
    item->setData(0, kTopicRole, p->Topic);
  }
}

// A word listed by only one topic shows on its own. A word listed by several topics gets one entry
// per topic with the page title appended, e.g. "printing – Page setup" and "printing – Printing",
// so the entries can be told apart.
void THelpForm::FillIndex() {
  IndexList->clear();
  for (const auto& [word, topics] : library_.Index()) {
    for (int topic : topics) {
      const HelpPage* page = library_.Page(topic);
      const QString text =
          topics.size() > 1 && page ? QStringLiteral("%1 – %2").arg(word, page->Title) : word;
      auto* item = new QListWidgetItem(text, IndexList);
      item->setData(kTopicRole, topic);
    }
  }
  // Sorts by the shown text. The filter is then applied again so that typed text survives a
  // refill.
  IndexList->sortItems();
  FilterIndex(IndexEdit->text());
}

// Keeps the items whose text starts with the trimmed filter, ignoring case. An empty filter
// matches every item. The first match becomes current, and with no match the current item is
// cleared.
void THelpForm::FilterIndex(const QString& text) {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < IndexList->count(); ++i) {
    QListWidgetItem* item = IndexList->item(i);
    const bool match = item->text().startsWith(text.trimmed(), Qt::CaseInsensitive);
    item->setHidden(!match);
    if (match && !first) {
      first = item;
    }
  }
  IndexList->setCurrentItem(first);
}

// Results are listed by page title in the order Search returns them; an earlier result list is
// always cleared first.
void THelpForm::RunSearch(const QString& words) {
  SearchList->clear();
  for (int topic : library_.Search(words)) {
    const HelpPage* page = library_.Page(topic);
    auto* item = new QListWidgetItem(page->Title, SearchList);
    item->setData(kTopicRole, topic);
  }
}

// An unknown topic falls back to the contents page, and topic_ records that fallback. If even the
// contents page is missing, the browser is emptied.
bool THelpForm::ShowTopic(int topic) {
  QString file = library_.FileOf(topic);
  const bool found = !file.isEmpty();
  if (!found) {
    topic = HelpTopic::Contents;
    file = library_.FileOf(topic);
  }
  topic_ = topic;
  if (!file.isEmpty()) {
    // setSource emits sourceChanged, so PageChanged runs as well.
    Browser->setSource(QUrl::fromLocalFile(file));
  } else {
    Browser->clear();
  }
  return found;
}

// Matches the shown file to a page by file name only. A page outside the library leaves topic_ and
// the tree as they were.
void THelpForm::PageChanged(const QUrl& source) {
  const QString name = QFileInfo(source.toLocalFile()).fileName();
  for (const HelpPage& p : library_.Pages()) {
    if (QFileInfo(p.File).fileName() == name) {
      topic_ = p.Topic;
      for (int i = 0; i < ContentsTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ContentsTree->topLevelItem(i);
        if (item->data(0, kTopicRole).toInt() == p.Topic) {
          // Signals are blocked so that moving the selection is not reported to the tree's
          // listeners.
          const QSignalBlocker block(ContentsTree);
          ContentsTree->setCurrentItem(item);
        }
      }
      return;
    }
  }
}

} // namespace sylvoran
