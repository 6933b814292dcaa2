/*
 * Implements the database link dialog: the user chooses a linked family file, a record kind and a
 * record number, then edits the import format by dragging fields and data types into it. Prepare
 * loads a link into the controls, ApplyDatabase opens the chosen file through Opener, and
 * ApplyKind refreshes the kind's captions and lists. CheckCode looks the record up and enables the
 * format controls only when it is found. Opened sources are kept by file name and reused. On OK,
 * TryAccept checks the format, and Choice reads the result for ApplyTreeLink.
 */
#include "linkedtext/ui/TreeLinkForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include "family/ui/RecordPickerDialog.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "treeimport/BoxTextEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sylvoran {

DragList::DragList(const char* mime, QWidget* parent) : QListWidget(parent), mime_(mime) {
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

QStringList DragList::mimeTypes() const {
  return {QString::fromLatin1(mime_)};
}

// Items are sorted by row, so a multiple selection drops in list order rather than the order the
// items were clicked.
QMimeData* DragList::mimeData(const QList<QListWidgetItem*>& items) const {
  QList<QListWidgetItem*> sorted = items;
  std::sort(sorted.begin(), sorted.end(),
            [this](QListWidgetItem* a, QListWidgetItem* b) { return row(a) < row(b); });
  QStringList texts;
  for (QListWidgetItem* i : sorted)
    texts << (std::string_view(mime_) == kDataTypeMime ? QString::number(row(i)) : i->text());
  auto* data = new QMimeData;
  // Several items are joined by newlines into one payload of the list's own MIME type.
  data->setData(QString::fromLatin1(mime_), texts.join(u'\n').toUtf8());
  return data;
}

FormatMemo::FormatMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setAcceptDrops(true);
}

// A drag is accepted only when it carries field names or a data type row; anything else is
// ignored.
void FormatMemo::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasFormat(kFieldsMime) || e->mimeData()->hasFormat(kDataTypeMime))
    e->acceptProposedAction();
  else
    e->ignore();
}

void FormatMemo::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasFormat(kFieldsMime) || e->mimeData()->hasFormat(kDataTypeMime))
    e->acceptProposedAction();
  else
    e->ignore();
}

void FormatMemo::dropEvent(QDropEvent* e) {
  const QMimeData* m = e->mimeData();
  if (m->hasFormat(kFieldsMime) && OnFields) {
    // Fields go in at the character position under the drop point, not at the text cursor.
    const int at = cursorForPosition(e->position().toPoint()).position();
    OnFields(QString::fromUtf8(m->data(kFieldsMime)).split(u'\n', Qt::SkipEmptyParts), at);
  } else if (m->hasFormat(kDataTypeMime) && OnDataType) {
    OnDataType(QString::fromUtf8(m->data(kDataTypeMime)));
  } else {
    // The drop is also ignored when the matching callback is unset, leaving the text unchanged.
    e->ignore();
    return;
  }
  e->acceptProposedAction();
}

// Starts from the English texts of KindInfo and replaces each with its translation, keyed by the
// kind's prefix and the text's name.
LinkKindInfo KindTexts(LinkRecordKind kind) {
  // Keys "PersonSelectHint", "PersonCodeLabel", "PersonRecordLabel", "PersonDataType1", ...
  static const char* const kPrefix[] = {"Person", "Family", "Event"};
  LinkKindInfo texts = KindInfo(kind);
  const QByteArray prefix(kPrefix[std::clamp(int(kind), 0, 2)]);
  auto text = [&prefix](const char* key, const QString& english) {
    return LanguageText("TreeLinkForm", (prefix + key).constData(), english);
  };
  texts.SelectHint = text("SelectHint", texts.SelectHint);
  texts.CodeLabel = text("CodeLabel", texts.CodeLabel);
  texts.RecordLabel = text("RecordLabel", texts.RecordLabel);
  for (int i = 0; i < texts.DataTypes.size(); ++i) {
    // Data types are numbered from 1: the second family data type is looked up as
    // "FamilyDataType2".
    texts.DataTypes[i] = text("DataType" + QByteArray::number(i + 1), texts.DataTypes[i]);
  }
  return texts;
}

TreeLinkForm::TreeLinkForm(MessageService& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
  setObjectName("TreeLinkForm");
  setWindowTitle(tr("Olbran database link"));
  auto* top = new QVBoxLayout(this);

  auto* dbLabel = new QLabel(tr("&Database that this text is linked to"), this);
  top->addWidget(dbLabel);
  auto* dbRow = new QHBoxLayout;
  dbCombo_ = new QComboBox(this);
  dbCombo_->setObjectName("DBCombo");
  dbCombo_->setMinimumContentsLength(40);
  dbCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  dbLabel->setBuddy(dbCombo_);
  browseBtn_ = new QPushButton(tr("&Browse"), this);
  browseBtn_->setObjectName("BrowseBtn");
  browseBtn_->setToolTip(tr("Browse additional databases"));
  clearBtn_ = new QPushButton(tr("&Clear"), this);
  clearBtn_->setObjectName("ClearBtn");
  clearBtn_->setToolTip(tr("Clear the whole link"));
  dbRow->addWidget(dbCombo_, 1);
  dbRow->addWidget(browseBtn_);
  dbRow->addWidget(clearBtn_);
  top->addLayout(dbRow);

  auto* recordRow = new QHBoxLayout;
  auto* kinds = new QGroupBox(this);
  auto* kindsLayout = new QVBoxLayout(kinds);
  personRB_ = new QRadioButton(tr("&Person"), kinds);
  familyRB_ = new QRadioButton(tr("&Family"), kinds);
  eventRB_ = new QRadioButton(tr("&Event"), kinds);
  personRB_->setObjectName("PersonRB");
  familyRB_->setObjectName("FamilyRB");
  eventRB_->setObjectName("EventRB");
  kindsLayout->addWidget(personRB_);
  kindsLayout->addWidget(familyRB_);
  kindsLayout->addWidget(eventRB_);
  recordRow->addWidget(kinds);
  auto* grid = new QGridLayout;
  codeLabel_ = new QLabel(tr("Person &RIN"), this);
  codeEdit_ = new QLineEdit(this);
  codeEdit_->setObjectName("CodeEdit");
  codeLabel_->setBuddy(codeEdit_);
  selectBtn_ = new QPushButton(tr("&Select"), this);
  selectBtn_->setObjectName("SelectBtn");
  recordLabel_ = new QLabel(tr("Person"), this);
  // The record kind sets these two captions (KindTexts).
  MarkUntranslated(codeLabel_);
  MarkUntranslated(recordLabel_);
  recordDisplay_ = new QLineEdit(this);
  recordDisplay_->setObjectName("RecordDisplay");
  recordDisplay_->setReadOnly(true);
  lockedCB_ = new QCheckBox(tr("&Locked"), this);
  lockedCB_->setObjectName("LockedCB");
  grid->addWidget(codeLabel_, 0, 0);
  grid->addWidget(codeEdit_, 0, 1);
  grid->addWidget(selectBtn_, 0, 2);
  grid->addWidget(recordLabel_, 1, 0);
  grid->addWidget(recordDisplay_, 1, 1, 1, 2);
  grid->addWidget(lockedCB_, 2, 1);
  recordRow->addLayout(grid, 1);
  top->addLayout(recordRow);

  auto* lists = new QGridLayout;
  dataTypeLabel_ = new QLabel(tr("Data &types"), this);
  dataTypeList_ = new DragList(kDataTypeMime, this);
  dataTypeList_->setObjectName("LinkDataTypeList");
  dataTypeLabel_->setBuddy(dataTypeList_);
  fieldLabel_ = new QLabel(tr("Fields a&vailable - drag fields into the Import Format box."), this);
  fieldList_ = new DragList(kFieldsMime, this);
  fieldList_->setObjectName("FieldList");
  fieldList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fieldLabel_->setBuddy(fieldList_);
  formatLabel_ = new QLabel(tr("&Import format"), this);
  formatMemo_ = new FormatMemo(this);
  formatMemo_->setObjectName("FormatMemo");
  formatLabel_->setBuddy(formatMemo_);
  lists->addWidget(dataTypeLabel_, 0, 0);
  lists->addWidget(dataTypeList_, 1, 0);
  lists->addWidget(fieldLabel_, 2, 0);
  lists->addWidget(fieldList_, 3, 0);
  lists->addWidget(formatLabel_, 0, 1);
  lists->addWidget(formatMemo_, 1, 1, 3, 1);
  lists->setColumnStretch(1, 1);
  top->addLayout(lists, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  okBtn_ = buttons->button(QDialogButtonBox::Ok);
  okBtn_->setObjectName("OkBtn");
  top->addWidget(buttons);

  // OK goes through TryAccept, which may keep the dialog open; Cancel closes it at once.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Choosing a file from the list opens it if it has not been tried yet.
  connect(dbCombo_, &QComboBox::activated, this, [this](int) { ApplyDatabase(true); });
  // Only the button being turned on reacts, so a change of kind runs ApplyKind once rather than
  // once per toggled button.
  connect(personRB_, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      ApplyKind();
  });
  connect(familyRB_, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      ApplyKind();
  });
  connect(eventRB_, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      ApplyKind();
  });
  // Every edit of the number looks the record up again.
  connect(codeEdit_, &QLineEdit::textChanged, this, [this] { CheckCode(); });
  connect(selectBtn_, &QPushButton::clicked, this, [this] { SelectRecord(); });
  connect(clearBtn_, &QPushButton::clicked, this, [this] { Clear(); });
  connect(browseBtn_, &QPushButton::clicked, this, [this] {
    const QString file = AskFamilyFile ? AskFamilyFile() : QString();
    if (!file.isEmpty())
      Browse(file);
  });
  formatMemo_->OnFields = [this](const QStringList& names, int at) { DropFields(names, at); };
  // The dropped payload is a row number; text that is not a number becomes 0.
  formatMemo_->OnDataType = [this](const QString& row) { DropDataType(row.toInt()); };
  resize(620, 480);
  SetHelpTopic(this, 19); // F1: "Database link"
  KeepTranslated(this);
}

TreeLinkForm::~TreeLinkForm() = default;

void TreeLinkForm::Prepare(const std::vector<TDBLink>& databases, const TChartText& text,
                           const ImportOptions& import, const DateSettings& dates) {
  // The import templates and date settings are kept for DropDataType and for the record caption.
  import_ = import;
  dates_ = dates;
  dbCombo_->clear();
  for (const TDBLink& d : databases)
    dbCombo_->addItem(d.FileName);
  // Entries below this count are the chart's own databases, and any later entry was added with
  // Browse. Choice uses this count to tell them apart.
  databaseCount_ = int(databases.size());
  const TTreeLink& link = text.Link;
  // An index outside the list counts as no link, and then every other field of the link is
  // ignored.
  const bool linked = link.DatabaseIndex >= 0 && link.DatabaseIndex < databaseCount_;
  dbCombo_->setCurrentIndex(linked ? link.DatabaseIndex : -1);
  {
    // Signals are blocked while the controls are filled, so CheckCode and ApplyKind do not run on
    // half-set state. The single ApplyDatabase call at the end brings everything up to date.
    const QSignalBlocker b(codeEdit_);
    codeEdit_->setText(linked ? QString::number(link.RecordId) : QString());
  }
  const LinkRecordKind kind = linked ? KindOfTable(link.TableName) : LinkRecordKind::Person;
  {
    const QSignalBlocker b1(personRB_), b2(familyRB_), b3(eventRB_);
    personRB_->setChecked(kind == LinkRecordKind::Person);
    familyRB_->setChecked(kind == LinkRecordKind::Family);
    eventRB_->setChecked(kind == LinkRecordKind::Event);
  }
  lockedCB_->setChecked(linked && link.Locked);
  formatMemo_->setPlainText(
      linked ? QString(link.ImportFormat).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
             : QString());
  ApplyDatabase(true);
}

LinkRecordKind TreeLinkForm::Kind() const {
  if (familyRB_->isChecked())
    return LinkRecordKind::Family;
  if (eventRB_->isChecked())
    return LinkRecordKind::Event;
  return LinkRecordKind::Person;
}

const FamilySource* TreeLinkForm::Source() const {
  if (dbCombo_->currentIndex() < 0)
    return nullptr;
  // Sources are keyed by the file name shown, so a file that was never opened, or failed to open,
  // gives null.
  auto it = sources_.find(dbCombo_->currentText());
  return it == sources_.end() ? nullptr : it->second.get();
}

void TreeLinkForm::SetEnabledWhite(QWidget* w, bool on) {
  w->setEnabled(on);
  QPalette p = w->palette();
  p.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Button));
  w->setPalette(p);
}

void TreeLinkForm::ApplyDatabase(bool open) {
  const bool chosen = dbCombo_->currentIndex() >= 0;
  codeLabel_->setEnabled(chosen);
  SetEnabledWhite(codeEdit_, chosen);
  personRB_->setEnabled(chosen);
  familyRB_->setEnabled(chosen);
  eventRB_->setEnabled(chosen);
  if (chosen && open) {
    const QString name = dbCombo_->currentText();
    // Each file name is tried at most once per form. A success is kept in sources_ and a failure
    // in failed_, so a bad file is not reopened on every selection.
    if (!sources_.count(name) && !failed_.count(name)) {
      QString error;
      std::unique_ptr<FamilySource> s = Opener ? Opener(name, &error) : nullptr;
      if (s)
        sources_[name] = std::move(s);
      else
        failed_[name] = true; // quiet: only the template controls stay disabled
    }
  }
  // Always ends by refreshing the kind, which in turn checks the record again.
  ApplyKind();
}

void TreeLinkForm::ApplyKind() {
  const LinkKindInfo& info = KindInfo(Kind());
  const LinkKindInfo texts = KindTexts(Kind());
  const bool chosen = dbCombo_->currentIndex() >= 0;
  selectBtn_->setToolTip(texts.SelectHint);
  // Select is offered only when a database is chosen and the kind has a picker; events have none.
  selectBtn_->setEnabled(chosen && info.CanSelect);
  codeLabel_->setText(texts.CodeLabel);
  recordLabel_->setText(texts.RecordLabel);
  dataTypeList_->clear();
  dataTypeList_->addItems(texts.DataTypes);
  fieldList_->clear();
  // With no database, or one that could not be opened, the field list is empty.
  fieldList_->addItems(LinkFieldList(chosen ? Source() : nullptr, Kind()));
  CheckCode();
}

void TreeLinkForm::CheckCode() {
  bool found = false;
  recordDisplay_->clear();
  if (const FamilySource* s = Source()) {
    bool number = false;
    // The number is read after trimming spaces. A non-number leaves the caption empty and the
    // format controls disabled.
    const RecordId id = codeEdit_->text().trimmed().toInt(&number);
    if (number) {
      const std::optional<QString> shown = LinkRecordDisplay(*s, Kind(), id, dates_);
      if (shown) {
        recordDisplay_->setText(*shown);
        found = true;
      }
    }
  }
  for (QWidget* w : {static_cast<QWidget*>(formatMemo_), static_cast<QWidget*>(dataTypeList_),
                     static_cast<QWidget*>(fieldList_)})
    SetEnabledWhite(w, found);
  formatLabel_->setEnabled(found);
  dataTypeLabel_->setEnabled(found);
  fieldLabel_->setEnabled(found);
  // OK stays enabled with no database so that the link can be cleared. With a database chosen, OK
  // needs a record that exists.
  okBtn_->setEnabled(dbCombo_->currentIndex() < 0 || found);
}

void TreeLinkForm::ChooseDatabase(int index, bool open) {
  dbCombo_->setCurrentIndex(index);
  ApplyDatabase(open);
}

void TreeLinkForm::ChooseKind(LinkRecordKind kind) {
  (kind == LinkRecordKind::Person   ? personRB_
   : kind == LinkRecordKind::Family ? familyRB_
                                    : eventRB_)
      ->setChecked(true);
}

void TreeLinkForm::SetCode(const QString& code) {
  codeEdit_->setText(code);
}

void TreeLinkForm::Browse(const QString& file) {
  int found = -1;
  // Names match ignoring case, and the last matching entry wins. An unknown file is appended after
  // the chart's databases.
  for (int i = 0; i < dbCombo_->count(); ++i) {
    if (dbCombo_->itemText(i).compare(file, Qt::CaseInsensitive) == 0)
      found = i;
  }
  if (found < 0) {
    dbCombo_->addItem(file);
    found = dbCombo_->count() - 1;
  }
  dbCombo_->setCurrentIndex(found);
  ApplyDatabase(true);
}

void TreeLinkForm::Clear() {
  // Index -1 empties the combo, so Choice gives DatabaseIndex -1, which ApplyTreeLink treats as
  // unlinking.
  dbCombo_->setCurrentIndex(-1);
  {
    const QSignalBlocker b(codeEdit_);
    codeEdit_->clear();
  }
  // Checking Person runs ApplyKind through its toggle when Person was not already on.
  // ApplyDatabase below then refreshes everything without opening a file.
  personRB_->setChecked(true);
  lockedCB_->setChecked(false);
  formatMemo_->clear();
  ApplyDatabase(false);
}

void TreeLinkForm::DropFields(const QStringList& names, int position) {
  // Drops are refused while the memo is disabled, that is, while no record is found.
  if (!formatMemo_->isEnabled())
    return;
  QString insert;
  // Each name is wrapped as a reference with a leading space: fields A and B insert " <A> <B>".
  for (const QString& n : names)
    insert += QStringLiteral(" <") + n + u'>';
  QTextCursor c = formatMemo_->textCursor();
  // The position is clamped to the text, so a drop past the end inserts at the end.
  c.setPosition(std::clamp(position, 0, int(formatMemo_->toPlainText().size())));
  c.insertText(insert);
  formatMemo_->setTextCursor(c);
}

void TreeLinkForm::DropDataType(int row) {
  const LinkKindInfo& info = KindInfo(Kind());
  // The row must lie within the current kind's templates. The memo is replaced by that template's
  // lines, not added to.
  if (!formatMemo_->isEnabled() || row < 0 || size_t(row) >= info.Templates.size())
    return;
  const int t = info.Templates[size_t(row)];
  formatMemo_->setPlainText(import_.Templates[size_t(t)].join(QStringLiteral("\n")));
}

LinkChoice TreeLinkForm::Choice() const {
  LinkChoice c;
  c.DatabaseIndex = dbCombo_->currentIndex();
  // An index at or past the chart's database count is a file added with Browse, so its name is
  // passed on for ApplyTreeLink to append.
  if (c.DatabaseIndex >= databaseCount_)
    c.NewDatabase = dbCombo_->currentText();
  c.Kind = Kind();
  // A code that is not a number gives 0.
  c.RecordId = codeEdit_->text().trimmed().toInt();
  c.ImportFormat = TrimFormat(formatMemo_->toPlainText()).replace(u'\n', QStringLiteral("\r\n"));
  c.Locked = lockedCB_->isChecked();
  return c;
}

bool TreeLinkForm::TryAccept() {
  if (!okBtn_->isEnabled())
    return false;
  // With no database the format is not checked, so clearing a link never asks for confirmation.
  if (dbCombo_->currentIndex() >= 0) {
    const QString trimmed = TrimFormat(formatMemo_->toPlainText());
    // The memo shows the trimmed format before the check runs.
    if (trimmed != formatMemo_->toPlainText())
      formatMemo_->setPlainText(trimmed);
    const FamilySource* s = Source();
    const QStringList fields = s ? s->FieldNames(KindInfo(Kind()).Table) : QStringList();
    const FormatCheck check = CheckImportFormat(trimmed, fields);
    // An invalid format only asks for confirmation: Yes accepts it as it is, and any other answer
    // keeps the dialog open with focus on the format.
    if (!check.Ok) {
      const MessageText& text = Catalogue::Current().Msg(Msg::ImportFormatInvalid);
      const ModalResult answer = messages_.ShowMessage(
          FillMessage(text, {check.Detail}), MessageKind::Confirm, ButtonYes | ButtonNo, 19);
      formatMemo_->setFocus();
      if (answer != ModalResult::Yes)
        return false;
    }
  }
  accept();
  return true;
}

void TreeLinkForm::SelectRecord() {
  const FamilySource* s = Source();
  if (!s || Kind() == LinkRecordKind::Event)
    return;
  RecordPickerDialog picker(Kind() == LinkRecordKind::Person ? RecordPickerDialog::Kind::Person
                                                             : RecordPickerDialog::Kind::Family,
                            messages_, this);
  picker.SetDateSettings(dates_);
  bool number = false;
  // The picker opens at the typed record, or gets -1 when the code is not a number. A chosen
  // record is written into the code edit, which runs CheckCode.
  const RecordId preset = codeEdit_->text().trimmed().toInt(&number);
  if (const std::optional<RecordId> id = picker.Pick(s, number ? preset : -1))
    codeEdit_->setText(QString::number(*id));
}

} // namespace sylvoran
