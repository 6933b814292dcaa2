/*
 * Builds the GEDCOM import options dialog and moves a GedImportOptions value in and out of its
 * controls: SetOptions fills the controls and Options reads them back. Question wraps the whole
 * exchange in one callable that loads the options, header lines and code page state, runs the
 * dialog modally, and writes the choices back only when Continue is pressed. The header lines are
 * kept as the import gave them in headerLines_ and are re-rendered through TranslatedHeaderLine on
 * every WindowLanguage::Changed, so their labels follow the window's language. The constructor
 * ends by setting the plain title and default options, so the controls start in a defined state.
 */
#include "gedcom/ui/GedImportForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include "gedcom/GedCharset.h"
#include "messages/Catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

// The labels the import puts before the values of the file's header, by their keys in the
// window's block of the language files.
struct HeaderLabel {
  // Looked up in the "GEDImportForm" block of the language files.
  const char* Key;
  // Matched as the line's prefix with ": " appended, and also passed to LanguageText as the third
  // argument.
  const char* English;
};
constexpr HeaderLabel kHeaderLabels[] = {
    {"HeaderReadAs", "Read as"},
    {"HeaderSourceSystem", "Source system"},
    {"HeaderSourceVersion", "Source sys version"},
    {"HeaderSourceName", "Source sys name"},
    {"HeaderSourceProducer", "Source sys producer"},
    {"HeaderPhone", "Phone"},
    {"HeaderData", "Data"},
    {"HeaderDataDate", "Data date"},
    {"HeaderDataCopyright", "Data copyright"},
    {"HeaderDestination", "Destination system"},
    {"HeaderCreationDate", "File creation date"},
    {"HeaderFileName", "File name"},
    {"HeaderGedcomVersion", "GEDCOM version"},
    {"HeaderGedcomForm", "GEDCOM form"},
    {"HeaderCharacterSet", "Character set"},
};

// The line with its label in the current language; lines without a known label (the
// address of the source system) stay as they are.
QString TranslatedHeaderLine(const QString& line) {
  // The first label whose prefix matches is the one used.
  for (const HeaderLabel& label : kHeaderLabels) {
    // For example, "Source system: PAF" matches the prefix "Source system: ", and "PAF" is kept
    // unchanged after the translated label.
    const QString english = QLatin1String(label.English) + QStringLiteral(": ");
    if (line.startsWith(english)) {
      // Only the label part is translated; the value after the prefix is copied unchanged, with
      // the ": " separator put back.
      return LanguageText("GEDImportForm", label.Key, QLatin1String(label.English)) +
             QStringLiteral(": ") + line.mid(english.size());
    }
  }
  // Lines with no matching label are shown exactly as the import gave them.
  return line;
}

} // namespace

TGEDImportForm::TGEDImportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GEDImportForm"));
  auto* top = new QVBoxLayout(this);

  auto* headerGroup = new QGroupBox(tr("File header details"), this);
  headerGroup->setObjectName(QStringLiteral("HeaderGroup"));
  auto* headerLayout = new QVBoxLayout(headerGroup);
  // The header text is read-only and not wrapped, so each header line stays on one row and can be
  // scrolled sideways.
  HeaderList = new QPlainTextEdit(headerGroup);
  HeaderList->setObjectName(QStringLiteral("HeaderList"));
  HeaderList->setReadOnly(true);
  HeaderList->setLineWrapMode(QPlainTextEdit::NoWrap);
  MarkUntranslated(HeaderList);
  headerLayout->addWidget(HeaderList);
  top->addWidget(headerGroup);

  DisplayStatsCB = new QCheckBox(tr("Display &submitter/statistics when finished"), this);
  DisplayStatsCB->setObjectName(QStringLiteral("DisplayStatsCB"));
  top->addWidget(DisplayStatsCB);

  auto* middle = new QHBoxLayout;
  auto* dataGroup = new QGroupBox(tr("Data"), this);
  dataGroup->setObjectName(QStringLiteral("DataGroup"));
  auto* dataLayout = new QVBoxLayout(dataGroup);
  AddNotesCB = new QCheckBox(tr("Put additional data in &notes"), dataGroup);
  AddErrFileCB = new QCheckBox(tr("List additional data in &GEDERR.TXT"), dataGroup);
  InvalidDatesCB = new QCheckBox(tr("Convert invalid &dates to text"), dataGroup);
  SpaceCONCsCB = new QCheckBox(tr("Space out &CONCed data for notes"), dataGroup);
  CapsCB = new QCheckBox(tr("C&apitalise surnames"), dataGroup);
  AddNotesCB->setObjectName(QStringLiteral("AddNotesCB"));
  AddErrFileCB->setObjectName(QStringLiteral("AddErrFileCB"));
  InvalidDatesCB->setObjectName(QStringLiteral("InvalidDatesCB"));
  SpaceCONCsCB->setObjectName(QStringLiteral("SpaceCONCsCB"));
  CapsCB->setObjectName(QStringLiteral("CapsCB"));
  for (QCheckBox* cb : {AddNotesCB, AddErrFileCB, InvalidDatesCB, SpaceCONCsCB, CapsCB})
    dataLayout->addWidget(cb);
  middle->addWidget(dataGroup);

  auto* right = new QVBoxLayout;
  auto* dupGroup = new QGroupBox(tr("Duplicate tags"), this);
  dupGroup->setObjectName(QStringLiteral("DupTagsGroup"));
  auto* dupLayout = new QVBoxLayout(dupGroup);
  // Both buttons share dupGroup as their parent, so they are mutually exclusive and SetOptions
  // leaves exactly one of them checked.
  DupTagsFirstRB = new QRadioButton(tr("Use &first occurrence"), dupGroup);
  DupTagsLastRB = new QRadioButton(tr("Use &last occurrence"), dupGroup);
  DupTagsFirstRB->setObjectName(QStringLiteral("DupTagsFirstRB"));
  DupTagsLastRB->setObjectName(QStringLiteral("DupTagsLastRB"));
  dupLayout->addWidget(DupTagsFirstRB);
  dupLayout->addWidget(DupTagsLastRB);
  right->addWidget(dupGroup);

  // Kept as a member so that SetCodePageEnabled can disable the whole group, not only the combo
  // box.
  codePageGroup_ = new QGroupBox(tr("IBM (DOS) character set code page"), this);
  codePageGroup_->setObjectName(QStringLiteral("CodePageGroup"));
  auto* cpLayout = new QVBoxLayout(codePageGroup_);
  IBMCodePage = new QComboBox(codePageGroup_);
  IBMCodePage->setObjectName(QStringLiteral("IBMCodePage"));
  // The position of the chosen caption is what Options stores in IBMCodePage, so the caption order
  // must match the code pages the import expects.
  IBMCodePage->addItems(IbmCodePageCaptions());
  cpLayout->addWidget(IBMCodePage);
  right->addWidget(codePageGroup_);
  middle->addLayout(right);
  top->addLayout(middle);

  WarningLabel = new QLabel(this);
  WarningLabel->setObjectName(QStringLiteral("WarningLabel"));
  WarningLabel->setAlignment(Qt::AlignCenter);
  WarningLabel->setWordWrap(true);
  WarningLabel->setStyleSheet(QStringLiteral("color: red"));
  top->addWidget(WarningLabel);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ContinueBtn = new QPushButton(tr("Continue"), this);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  HelpBtn = new QPushButton(tr("&Help"), this);
  ContinueBtn->setObjectName(QStringLiteral("ContinueBtn"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  // The default button, so pressing Enter continues the import.
  ContinueBtn->setDefault(true);
  buttons->addWidget(ContinueBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  top->addLayout(buttons);
  // accept and reject end exec() with Accepted or Rejected, which is the result Question tests.
  connect(ContinueBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // A caller-set OnHelp takes precedence; without one the window opens help topic 6 itself.
  connect(HelpBtn, &QPushButton::clicked, this, [this] {
    if (OnHelp)
      OnHelp(kHelpTopic);
    else
      OpenHelp(kHelpTopic);
  });
  SetHelpTopic(this, kHelpTopic);
  MarkTranslatedList(IBMCodePage);
  KeepTranslated(this);
  // The stored raw lines are shown again, so the header labels switch language together with the
  // rest of the window.
  connect(&WindowLanguage::Instance(), &WindowLanguage::Changed, this,
          [this] { SetHeaderLines(headerLines_); });

  // An empty path gives the plain title, and the default options give every control a defined
  // initial state.
  SetFileCaption({});
  SetOptions(GedImportOptions{});
}

void TGEDImportForm::SetOptions(const GedImportOptions& o) {
  DisplayStatsCB->setChecked(o.DisplayStats);
  AddNotesCB->setChecked(o.AddNotes);
  AddErrFileCB->setChecked(o.AddErrFile);
  InvalidDatesCB->setChecked(o.InvalidDates);
  SpaceCONCsCB->setChecked(o.SpaceCONCs);
  CapsCB->setChecked(o.Caps);
  DupTagsFirstRB->setChecked(o.DupTagsFirst);
  // Both buttons are set explicitly; when DupTagsFirst is false, checking Last unchecks First
  // through exclusivity.
  DupTagsLastRB->setChecked(!o.DupTagsFirst);
  // A position outside the list shows the first item.
  IBMCodePage->setCurrentIndex(
      o.IBMCodePage >= 0 && o.IBMCodePage < IBMCodePage->count() ? o.IBMCodePage : 0);
}

// Reads the options back from the controls, the counterpart of SetOptions.
GedImportOptions TGEDImportForm::Options() const {
  GedImportOptions o;
  o.DisplayStats = DisplayStatsCB->isChecked();
  o.AddNotes = AddNotesCB->isChecked();
  o.AddErrFile = AddErrFileCB->isChecked();
  o.InvalidDates = InvalidDatesCB->isChecked();
  o.SpaceCONCs = SpaceCONCsCB->isChecked();
  o.Caps = CapsCB->isChecked();
  // Only the first button is read; the "last" choice is simply DupTagsFirst being false.
  o.DupTagsFirst = DupTagsFirstRB->isChecked();
  // currentIndex() is -1 when nothing is selected (for example an empty list), and that becomes 0.
  o.IBMCodePage = qMax(0, IBMCodePage->currentIndex());
  return o;
}

// The title comes from the message catalogue, so "C:/a.ged" gives "<title> - C:/a.ged".
void TGEDImportForm::SetFileCaption(const QString& path) {
  const QString title = Catalogue::Current().Str(Str::ImportGedcom);
  setWindowTitle(path.isEmpty() ? title : title + QStringLiteral(" - ") + path);
}

// The untranslated lines are stored first, so a later language change can render them again.
void TGEDImportForm::SetHeaderLines(const QStringList& lines) {
  headerLines_ = lines;
  QStringList shown;
  for (const QString& line : lines) {
    shown << TranslatedHeaderLine(line);
  }
  // One header line per row of the text box.
  HeaderList->setPlainText(shown.join(QLatin1Char('\n')));
}

// Disables both the group box and the combo box.
void TGEDImportForm::SetCodePageEnabled(bool enabled) {
  codePageGroup_->setEnabled(enabled);
  IBMCodePage->setEnabled(enabled);
}

// An empty text clears the warning.
void TGEDImportForm::SetWarning(const QString& text) {
  WarningLabel->setText(text);
}

// The returned callable captures this, so the form must outlive every use of it.
GedOptionsQuestion TGEDImportForm::Question() {
  return [this](GedImportOptions& options, const QStringList& header, bool codePageEnabled) {
    SetOptions(options);
    SetHeaderLines(header);
    SetCodePageEnabled(codePageEnabled);
    // Blocks until the user chooses; on Cancel the caller's options are left untouched.
    if (exec() != QDialog::Accepted)
      return false;
    options = Options();
    return true;
  };
}

} // namespace sylvoran
