/*
 * Builds the button-bar customising dialog: two drag-and-drop lists, position and size choices,
 * and OK, Cancel and Help. Prepare wraps the current bar in a ButtonBarLists model with the look
 * callback, then Refill rebuilds both lists from that model, so the list widgets never edit their
 * own items. A drag ends in ButtonListWidget::dropEvent, which reaches the dialog's Drop through
 * the Dropped callback. Drop asks the model to move the selected names, refills both lists and
 * reselects the moved entries. Bar, Position and SmallButtons read back the result, and the lists
 * stay empty until Prepare has run.
 */
#include "editor/ui/CustomButtonForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

// Help topic number handed to ConnectHelpButton for this dialog's Help button.
constexpr int kHelpTopic = 21;
// Row height in pixels, used for every entry's size hint and by RowAt when the list is empty.
constexpr int kItemHeight = 20;

} // namespace

// A list of the dialog: entries are dragged out of it to the other list (or along the bar
// list); a drop is handed to the dialog, which moves the entries and fills both lists again.
class ButtonListWidget final : public QListWidget {
public:
  // marksRow decides whether this list draws the insertion line while a drag hovers over it; the
  // dialog sets it only for the bar list, where the drop row matters.
  ButtonListWidget(bool marksRow, QWidget* parent) : QListWidget(parent), marksRow_(marksRow) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Nothing is ever taken away by the drag itself: the dialog moves the entries.
    setDefaultDropAction(Qt::CopyAction);
    // The built-in indicator is off because paintEvent draws its own line from mark_.
    setDropIndicatorShown(false);
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
  }

  // Whether a drag from `source` may end here.
  std::function<bool(QListWidget* source)> Accepts;
  // Called with the source list and the computed row after an accepted drop; when it is unset,
  // drops are accepted but do nothing.
  std::function<void(QListWidget* source, int row)> Dropped;

protected:
  // Only drags whose source passes Source are taken. Any other drag, including one from outside
  // these two lists, is ignored, so no drop is offered.
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (Source(event)) {
      event->setDropAction(Qt::CopyAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

  void dragMoveEvent(QDragMoveEvent* event) override {
    if (!Source(event)) {
      SetMark(-1);
      event->ignore();
      return;
    }
    // The mark follows the pointer, and SetMark repaints only when the row actually changes.
    SetMark(RowAt(event->position().toPoint().y()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }

  // Clears the line when a drag leaves without dropping.
  void dragLeaveEvent(QDragLeaveEvent* event) override {
    SetMark(-1);
    event->accept();
  }

  // The drop is handled entirely here and QListWidget::dropEvent is never called, so the base
  // class never inserts or moves items; the dialog rebuilds both lists through Dropped instead.
  // The mark is cleared first, so the line disappears whatever happens next.
  void dropEvent(QDropEvent* event) override {
    QListWidget* source = Source(event);
    SetMark(-1);
    if (!source) {
      event->ignore();
      return;
    }
    const int row = RowAt(event->position().toPoint().y());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (Dropped) {
      Dropped(source, row);
    }
  }

  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (mark_ < 0) {
      return;
    }
    // The insertion row: a 2-pixel line above the row the entries go before.
    int y = 0;
    // A mark equal to count() means after the last entry, so the line goes under that entry's
    // bottom edge; in an empty list it stays at y 0.
    if (mark_ < count()) {
      y = visualItemRect(item(mark_)).top();
    } else if (count() > 0) {
      y = visualItemRect(item(count() - 1)).bottom() + 1;
    }
    QPainter p(viewport());
    // The line covers y-1 to y+1, clamped so that a mark at the very top is not cut off above the
    // viewport.
    p.fillRect(QRect(0, std::max(0, y - 1), viewport()->width(), 2), palette().text());
  }

private:
  // A drag source counts only if it is a QListWidget that Accepts approves; with Accepts unset, no
  // source counts.
  QListWidget* Source(const QDropEvent* event) const {
    auto* source = qobject_cast<QListWidget*>(event->source());
    return source && Accepts && Accepts(source) ? source : nullptr;
  }

  // Turns a viewport y into a drop row. The first visible row and its top edge account for
  // scrolling, and the first item's height stands for every row because item sizes are uniform.
  // For example, if the view is scrolled so that row 3 starts at y -5 with height 20, a drop at y
  // 45 passes 50, 20, 3 and the count to DropRow.
  int RowAt(int y) const {
    const QModelIndex top = indexAt(QPoint(1, 1));
    const int topRow = top.isValid() ? top.row() : 0;
    const int offset = top.isValid() ? visualRect(top).top() : 0;
    const int height = count() > 0 ? visualItemRect(item(0)).height() : kItemHeight;
    return DropRow(y - offset, height, topRow, count());
  }

  void SetMark(int row) {
    // Lists without marksRow_ always keep -1, so they never draw a line.
    row = marksRow_ ? row : -1;
    if (row != mark_) {
      mark_ = row;
      viewport()->update();
    }
  }

  bool marksRow_;
  int mark_ = -1;
};

TCustomButtonForm::TCustomButtonForm(QWidget* parent) : QDialog(parent) {
  setObjectName("CustomButtonForm");
  setWindowTitle(tr("Customise button bar"));
  auto* layout = new QVBoxLayout(this);

  auto* available = new ButtonListWidget(false, this);
  auto* onBar = new ButtonListWidget(true, this);
  AvailableList = available;
  BarList = onBar;
  AvailableList->setObjectName("AvailableList");
  BarList->setObjectName("BarList");
  // The available list accepts drops only from the bar list, so it cannot be reordered; the bar
  // list accepts drops from both lists. Both callbacks call Drop with their own list as the
  // target.
  available->Accepts = [this](QListWidget* source) { return source == BarList; };
  onBar->Accepts = [this](QListWidget* source) {
    return source == AvailableList || source == BarList;
  };
  available->Dropped = [this](QListWidget* source, int row) { Drop(source, AvailableList, row); };
  onBar->Dropped = [this](QListWidget* source, int row) { Drop(source, BarList, row); };

  auto* lists = new QGridLayout;
  auto* availableLabel = new QLabel(tr("Extra buttons available"), this);
  availableLabel->setBuddy(AvailableList);
  auto* barLabel = new QLabel(tr("Buttons on the button bar now"), this);
  barLabel->setBuddy(BarList);
  lists->addWidget(availableLabel, 0, 0);
  lists->addWidget(barLabel, 0, 1);
  lists->addWidget(AvailableList, 1, 0);
  lists->addWidget(BarList, 1, 1);
  for (QListWidget* list : {AvailableList, BarList}) {
    list->setMinimumSize(220, 300);
  }
  layout->addLayout(lists);
  auto* hint =
      new QLabel(tr("Drag buttons from one list to the other to customise the button bar"), this);
  hint->setObjectName("HintLabel");
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* choices = new QHBoxLayout;
  auto* position = new QGroupBox(tr("Button bar position "), this);
  position->setObjectName("PositionGroup");
  auto* positionLayout = new QGridLayout(position);
  const auto radio = [](QWidget* parent, const char* name, const QString& text) {
    auto* rb = new QRadioButton(text, parent);
    rb->setObjectName(QString::fromLatin1(name));
    return rb;
  };
  TopRB = radio(position, "TopRB", tr("Top"));
  BottomRB = radio(position, "BottomRB", tr("Bottom"));
  LeftRB = radio(position, "LeftRB", tr("Left"));
  RightRB = radio(position, "RightRB", tr("Right"));
  // Top and Small are the defaults if the dialog is shown without Prepare; Prepare overrides both.
  TopRB->setChecked(true);
  positionLayout->addWidget(TopRB, 0, 0);
  positionLayout->addWidget(BottomRB, 1, 0);
  positionLayout->addWidget(LeftRB, 0, 1);
  positionLayout->addWidget(RightRB, 1, 1);
  choices->addWidget(position);
  auto* size = new QGroupBox(tr("Button size "), this);
  size->setObjectName("SizeGroup");
  auto* sizeLayout = new QVBoxLayout(size);
  LargeRB = radio(size, "LargeRB", tr("Large"));
  SmallRB = radio(size, "SmallRB", tr("Small"));
  SmallRB->setChecked(true);
  sizeLayout->addWidget(LargeRB);
  sizeLayout->addWidget(SmallRB);
  choices->addWidget(size);
  layout->addLayout(choices);

  // Holds the text of the space entry in the current language; never shown.
  spaceText_ = new QLabel(tr("<space>"), this);
  spaceText_->setObjectName("SpaceText");
  spaceText_->setTextFormat(Qt::PlainText);
  spaceText_->hide();

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ConnectHelpButton(buttons, kHelpTopic);
  layout->addWidget(buttons);
  KeepTranslated(this);
}

TCustomButtonForm::~TCustomButtonForm() = default;

QString TCustomButtonForm::SpaceText() const {
  return spaceText_->text();
}

void TCustomButtonForm::Prepare(const std::vector<BarButton>& bar, LookOf look, ToolBarPosition at,
                                bool small) {
  // look_ is stored first because the name lambda given to ButtonBarLists reads look_ whenever it
  // is called. The lambda falls back to the raw name when no look was given.
  look_ = std::move(look);
  lists_ = std::make_unique<ButtonBarLists>(
      bar, [this](const QString& name) { return look_ ? look_(name).Text : name; }, SpaceText());
  switch (at) {
  case ToolBarPosition::Top:
    TopRB->setChecked(true);
    break;
  case ToolBarPosition::Bottom:
    BottomRB->setChecked(true);
    break;
  case ToolBarPosition::Left:
    LeftRB->setChecked(true);
    break;
  case ToolBarPosition::Right:
    RightRB->setChecked(true);
    break;
  }
  (small ? SmallRB : LargeRB)->setChecked(true);
  // Refill has to follow the replacement of lists_, because it reads the new model.
  Refill();
}

void TCustomButtonForm::Refill() {
  // Entries without a picture keep their text in line with the others.
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  const QIcon none(blank);
  // Every entry keeps its name in Qt::UserRole, and Drop reads names back from there, because the
  // shown text may be a translation or the shared space text. Spaces and separators all show the
  // same space text with the blank icon.
  const auto fill = [this, &none](QListWidget* list, const std::vector<QString>& names) {
    list->clear();
    for (const QString& name : names) {
      auto* item = new QListWidgetItem(list);
      if (ButtonBarLists::IsSpace(name) || lists_->IsSeparator(name)) {
        item->setText(SpaceText());
        item->setIcon(none);
      } else {
        const BarButtonLook l = look_ ? look_(name) : BarButtonLook{name, {}};
        item->setText(l.Text);
        item->setIcon(l.Icon.isNull() ? none : l.Icon);
      }
      item->setData(Qt::UserRole, name);
      item->setSizeHint(QSize(0, kItemHeight));
    }
  };
  // Before Prepare, lists_ is null and both lists are simply emptied.
  fill(AvailableList, lists_ ? lists_->Available() : std::vector<QString>{});
  fill(BarList, lists_ ? lists_->OnBar() : std::vector<QString>{});
}

// Rows past the end are skipped because item() returns null for them.
void TCustomButtonForm::Select(QListWidget* list, const std::vector<int>& rows) {
  list->clearSelection();
  for (int r : rows) {
    if (QListWidgetItem* item = list->item(r)) {
      item->setSelected(true);
    }
  }
}

// Does nothing before Prepare or when the source list has no selection. Names are collected before
// the move, because Refill clears both lists and deletes their items.
void TCustomButtonForm::Drop(QListWidget* source, QListWidget* target, int row) {
  if (!lists_) {
    return;
  }
  std::vector<int> rows;
  for (int r = 0; r < source->count(); ++r) {
    if (source->item(r)->isSelected()) {
      rows.push_back(r);
    }
  }
  if (rows.empty()) {
    return;
  }
  // The moved entries stay selected in their new list.
  std::vector<QString> moved;
  for (int r : rows) {
    moved.push_back(source->item(r)->data(Qt::UserRole).toString());
  }
  // New bar entries are found by position. The bar grew by `added` entries, which are selected
  // starting at the drop row clamped to the old bar length. For example, with a bar of 5 entries,
  // a drop at row 7 that adds two entries selects rows 5 and 6.
  if (source == AvailableList && target == BarList) {
    const size_t before = lists_->OnBar().size();
    lists_->MoveToBar(rows, row);
    const size_t added = lists_->OnBar().size() - before;
    Refill();
    std::vector<int> inserted;
    for (size_t i = 0; i < added; ++i) {
      inserted.push_back(std::clamp(row, 0, static_cast<int>(before)) + static_cast<int>(i));
    }
    Select(BarList, inserted);
  } else if (source == BarList && target == AvailableList) {
    lists_->MoveToAvailable(rows);
    for (QString& name : moved) {
      if (lists_->IsSeparator(name)) {
        name.clear(); // back in the pool: the space entry stands for it
      }
    }
    Refill();
    // Returned entries are found by name, because their place in the available list comes from the
    // model and not from the drop row.
    std::vector<int> back;
    for (int r = 0; r < AvailableList->count(); ++r) {
      const QString name = AvailableList->item(r)->data(Qt::UserRole).toString();
      if (std::find(moved.begin(), moved.end(), name) != moved.end()) {
        back.push_back(r);
      }
    }
    Select(AvailableList, back);
  } else if (source == BarList && target == BarList) {
    lists_->MoveWithinBar(rows, row);
    Refill();
    // Reordered entries are also found by name, so any other bar entry with the same name as a
    // moved one gets selected as well.
    std::vector<int> placed;
    for (int r = 0; r < BarList->count(); ++r) {
      const QString name = BarList->item(r)->data(Qt::UserRole).toString();
      if (std::find(moved.begin(), moved.end(), name) != moved.end()) {
        placed.push_back(r);
      }
    }
    Select(BarList, placed);
  }
}

std::vector<BarButton> TCustomButtonForm::Bar() const {
  // Returns an empty bar before Prepare.
  return lists_ ? lists_->Bar() : std::vector<BarButton>{};
}

// Top is the fallback when none of the other three buttons is checked.
ToolBarPosition TCustomButtonForm::Position() const {
  if (BottomRB->isChecked()) {
    return ToolBarPosition::Bottom;
  }
  if (LeftRB->isChecked()) {
    return ToolBarPosition::Left;
  }
  if (RightRB->isChecked()) {
    return ToolBarPosition::Right;
  }
  return ToolBarPosition::Top;
}

bool TCustomButtonForm::SmallButtons() const {
  return SmallRB->isChecked();
}

} // namespace sylvoran
