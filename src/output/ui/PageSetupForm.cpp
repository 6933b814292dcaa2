/*
 * Builds two Qt dialogs: a small form that names and sizes a user-defined paper, and the page
 * setup form with margins, footer, paper list, measure, print options and printer.
 * TPageSetupForm::Load fills the widgets from FileSettings and PageChoices, Store writes them
 * back, and Validate checks the typed lengths and runs the page check before OK or printer setup
 * may go on. A filling_ flag stops the list and orientation handlers from reacting while the form
 * sets its own widgets. Row 0 of the paper list is the custom size, which typing a width or height
 * rewrites; the list's context menu adds, edits or deletes user papers through TCustomPaperForm.
 */
#include "output/ui/PageSetupForm.h"

#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

constexpr int kHelpTopic = 8; // "Page setup"

// Every length field is capped at 90 pixels wide; the paper name field lifts the cap after
// creation.
QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMaximumWidth(90);
  return e;
}

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template <typename T> T* Named(T* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

// A caption whose mnemonic moves the focus to `buddy`.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

// Shared warning for an entry that does not parse or is out of range, used by both dialogs.
void ShowPositiveNumberWarning(MessageService& messages) {
  messages.ShowMessage(Catalogue::Current().Msg(Msg::PositiveNumber), MessageKind::Warning,
                       ButtonOK);
}

// A small picture of a sheet in portrait or landscape with lines of text on it.
QPixmap SheetPicture(bool portrait) {
  // The sheet is centred in a 64 x 64 transparent pixmap. Portrait: 44 x 60 at (10, 2), bottom()
  // is 61, so lines are drawn at y = 10, 16, ... 52, eight in all; landscape: 60 x 44 at (2, 10),
  // bottom() is 53, lines at 18 to 42, five in all.
  const QSize size = portrait ? QSize(44, 60) : QSize(60, 44);
  QPixmap pm(64, 64);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  const QRect sheet(QPoint((64 - size.width()) / 2, (64 - size.height()) / 2), size);
  p.fillRect(sheet, Qt::white);
  p.setPen(Qt::black);
  p.drawRect(sheet.adjusted(0, 0, -1, -1));
  p.setPen(Qt::gray);
  for (int y = sheet.top() + 8; y < sheet.bottom() - 6; y += 6) {
    p.drawLine(sheet.left() + 6, y, sheet.right() - 6, y);
  }
  return pm;
}

} // namespace

// ---------------------------------------------------------------- TCustomPaperForm

TCustomPaperForm::TCustomPaperForm(const PaperList& papers, bool inches, MessageService& messages,
                                   QWidget* parent)
    : QDialog(parent), papers_(papers), inches_(inches), messages_(messages) {
  setObjectName("CustomPaperForm");
  setWindowTitle(tr("User-defined paper size"));
  auto* form = new QFormLayout(this);
  PaperNameEdit = Edit("PaperNameEdit", this);
  // The paper name needs the full row, unlike the numeric fields.
  PaperNameEdit->setMaximumWidth(QWIDGETSIZE_MAX);
  WidthEdit = Edit("WidthEdit", this);
  HeightEdit = Edit("HeightEdit", this);
  // The unit label follows the measure passed in and does not change while the form is open.
  const QString unit = inches ? tr("In") : tr("mm");
  auto withUnit = [&](QLineEdit* e) {
    auto* row = new QHBoxLayout;
    row->addWidget(e);
    row->addWidget(new QLabel(unit, this));
    row->addStretch();
    return row;
  };
  form->addRow(tr("&Paper name"), PaperNameEdit);
  form->addRow(tr("&Width"), withUnit(WidthEdit));
  form->addRow(tr("H&eight"), withUnit(HeightEdit));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TCustomPaperForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TCustomPaperForm::reject);
  SetHelpTopic(this, 27); // F1: "User-defined paper size"
  form->addRow(buttons);
}

// `editing` is the list row being edited, or negative for a new paper; it is kept for the name
// check in accept. For a new paper with an empty name the size fields stay blank rather than
// showing zero.
void TCustomPaperForm::Load(const QString& name, int32_t width, int32_t height, int editing) {
  editing_ = editing;
  PaperNameEdit->setText(name);
  WidthEdit->setText(editing < 0 && name.isEmpty() ? QString() : ToUnitsStr(width, inches_, false));
  HeightEdit->setText(editing < 0 && name.isEmpty() ? QString()
                                                    : ToUnitsStr(height, inches_, false));
}

QString TCustomPaperForm::PaperName() const {
  return PaperNameEdit->text().trimmed();
}

// Checks run in order (name, then width, then height); the first failure shows a warning, moves
// the focus to that field and leaves the dialog open. width_ may already hold the new width when
// the height fails, but the dialog is then not accepted.
void TCustomPaperForm::accept() {
  const Catalogue& cat = Catalogue::Current();
  switch (papers_.CheckName(PaperName(), editing_)) {
  case PaperList::NameCheck::Asterisk:
    messages_.ShowMessage(cat.Msg(Msg::PaperNameAsterisk), MessageKind::Warning, ButtonOK);
    PaperNameEdit->setFocus();
    return;
  case PaperList::NameCheck::Exists:
    messages_.ShowMessage(cat.Msg(Msg::PaperNameExists), MessageKind::Warning, ButtonOK);
    PaperNameEdit->setFocus();
    return;
  case PaperList::NameCheck::Ok:
    break;
  }
  for (QLineEdit* e : {WidthEdit, HeightEdit}) {
    const auto v = UnitsToLength(e->text(), inches_);
    if (!v || !PaperList::SizeAllowed(*v)) {
      // Only a parsed value above kMaxPaperLength gets the too-large message, which shows
      // kPaperLimitShown in the current unit; any other rejection, including a parsed value that
      // SizeAllowed refuses below the maximum, gets the positive-number warning.
      if (v && *v > kMaxPaperLength) {
        messages_.ShowMessage(
            FillMessage(cat.Msg(e == WidthEdit ? Msg::PageWidthTooLarge : Msg::PageHeightTooLarge),
                        {ToUnitsStr(kPaperLimitShown, inches_, true)}),
            MessageKind::Warning, ButtonOK);
      } else {
        ShowPositiveNumberWarning(messages_);
      }
      e->setFocus();
      return;
    }
    (e == WidthEdit ? width_ : height_) = static_cast<int32_t>(*v);
  }
  QDialog::accept();
}

// ---------------------------------------------------------------- TPageSetupForm

TPageSetupForm::TPageSetupForm(MessageService& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
  setObjectName("PageSetupForm");
  setWindowTitle(Catalogue::Current().Str(Str::PageSetup));
  // Layout: margins at (0,0), paper at (0,1), footer at (1,0) spanning rows 1 and 2, measure and
  // options at (1,1), printer at (2,1), buttons across row 3.
  auto* grid = new QGridLayout(this);

  // Margins.
  auto* margins = Named(new QGroupBox(tr("Margins"), this), "MarginsGroup");
  auto* mf = new QFormLayout(margins);
  TopEdit = Edit("TopEdit", margins);
  LeftEdit = Edit("LeftEdit", margins);
  RightEdit = Edit("RightEdit", margins);
  BottomEdit = Edit("BottomEdit", margins);
  mf->addRow(tr("&Top"), TopEdit);
  mf->addRow(tr("&Left"), LeftEdit);
  mf->addRow(tr("&Right"), RightEdit);
  mf->addRow(tr("&Bottom"), BottomEdit);
  grid->addWidget(margins, 0, 0);

  // Footer.
  auto* footer = Named(new QGroupBox(tr("Page footer"), this), "FooterGroup");
  auto* ff = new QGridLayout(footer);
  FooterDist = Edit("FooterDist", footer);
  FooterCB = Named(new QCheckBox(tr("Include re&vision"), footer), "FooterCB");
  DateCB = Named(new QCheckBox(tr("With &date"), footer), "DateCB");
  FooterText = Edit("FooterText", footer);
  FooterLeftRB = Named(new QRadioButton(tr("Le&ft"), footer), "FooterLeftRB");
  FooterCentreRB = Named(new QRadioButton(tr("&Centre"), footer), "FooterCentreRB");
  FooterRightRB = Named(new QRadioButton(tr("R&ight"), footer), "FooterRightRB");
  NumberCB = Named(new QCheckBox(tr("Include page n&umbers"), footer), "NumberCB");
  NumberText = Edit("NumberText", footer);
  NumberLeftRB = Named(new QRadioButton(tr("Left"), footer), "NumberLeftRB");
  NumberCentreRB = Named(new QRadioButton(tr("Centre"), footer), "NumberCentreRB");
  NumberRightRB = Named(new QRadioButton(tr("Right"), footer), "NumberRightRB");
  // All six alignment buttons share one parent, so the two button groups keep each trio exclusive
  // on its own instead of making all six one exclusive set.
  auto* fg = new QButtonGroup(this);
  for (QRadioButton* b : {FooterLeftRB, FooterCentreRB, FooterRightRB}) {
    fg->addButton(b);
  }
  auto* ng = new QButtonGroup(this);
  for (QRadioButton* b : {NumberLeftRB, NumberCentreRB, NumberRightRB}) {
    ng->addButton(b);
  }
  ff->addWidget(Caption(tr("Distance from b&ottom of page"), FooterDist, footer), 0, 0, 1, 2);
  ff->addWidget(FooterDist, 0, 2);
  ff->addWidget(FooterCB, 1, 0);
  ff->addWidget(DateCB, 1, 1);
  ff->addWidget(Caption(tr("Te&xt"), FooterText, footer), 2, 0);
  ff->addWidget(FooterText, 2, 1, 1, 2);
  ff->addWidget(FooterLeftRB, 3, 0);
  ff->addWidget(FooterCentreRB, 3, 1);
  ff->addWidget(FooterRightRB, 3, 2);
  ff->addWidget(NumberCB, 4, 0, 1, 2);
  ff->addWidget(Caption(tr("Pr&efix"), NumberText, footer), 5, 0);
  ff->addWidget(NumberText, 5, 1, 1, 2);
  ff->addWidget(NumberLeftRB, 6, 0);
  ff->addWidget(NumberCentreRB, 6, 1);
  ff->addWidget(NumberRightRB, 6, 2);
  grid->addWidget(footer, 1, 0, 2, 1);
  // Every toggle re-runs UpdateAlignmentEnabling, so the footer text and the page number can never
  // be given the same alignment.
  for (QRadioButton* b :
       {FooterLeftRB, FooterCentreRB, FooterRightRB, NumberLeftRB, NumberCentreRB, NumberRightRB}) {
    connect(b, &QRadioButton::toggled, this, [this] { UpdateAlignmentEnabling(); });
  }

  // Paper.
  auto* paper = Named(new QGroupBox(tr("Paper"), this), "PaperGroup");
  auto* pg = new QGridLayout(paper);
  PaperListBox = Named(new QListWidget(paper), "PaperList");
  PaperListBox->setToolTip(tr("Right-click to edit"));
  PaperListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  PaperListBox->setMinimumWidth(220);
  WidthEdit = Edit("WidthEdit", paper);
  HeightEdit = Edit("HeightEdit", paper);
  PortraitRB = Named(new QRadioButton(tr("&Portrait"), paper), "PortraitRB");
  LandscapeRB = Named(new QRadioButton(tr("L&andscape"), paper), "LandscapeRB");
  OrientationPicture = Named(new QLabel(paper), "OrientationPicture");
  pg->addWidget(PaperListBox, 0, 0, 4, 1);
  pg->addWidget(Caption(tr("&Width"), WidthEdit, paper), 0, 1);
  pg->addWidget(WidthEdit, 0, 2);
  pg->addWidget(Caption(tr("Hei&ght"), HeightEdit, paper), 1, 1);
  pg->addWidget(HeightEdit, 1, 2);
  pg->addWidget(PortraitRB, 2, 1);
  pg->addWidget(LandscapeRB, 3, 1);
  pg->addWidget(OrientationPicture, 2, 2, 2, 1);
  grid->addWidget(paper, 0, 1);
  // Without the filling_ guard, FillPaperList's clear and refill, and PaperSizeTyped's switch to
  // row 0, would call ShowPaperSize and overwrite the size fields mid-fill or while the user
  // types.
  connect(PaperListBox, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) {
      ShowPaperSize();
    }
  });
  connect(PaperListBox, &QListWidget::customContextMenuRequested, this,
          &TPageSetupForm::PaperListMenu);
  // textEdited fires only for user edits, not for setText, so ShowPaperSize writing these fields
  // does not loop back into PaperSizeTyped.
  connect(WidthEdit, &QLineEdit::textEdited, this, [this] { PaperSizeTyped(); });
  connect(HeightEdit, &QLineEdit::textEdited, this, [this] { PaperSizeTyped(); });
  // Fires for both orientation buttons, because LandscapeRB checked means PortraitRB unchecked;
  // the shown width and height swap.
  connect(PortraitRB, &QRadioButton::toggled, this, [this] {
    if (!filling_) {
      ShowPaperSize();
    }
  });

  // Measure and options.
  auto* measure = Named(new QGroupBox(tr("Measure"), this), "MeasureGroup");
  auto* ml = new QHBoxLayout(measure);
  InchesRB = Named(new QRadioButton(tr("I&nches"), measure), "InchesRB");
  MMRB = Named(new QRadioButton(tr("&mm"), measure), "MMRB");
  ml->addWidget(InchesRB);
  ml->addWidget(MMRB);
  // MMRB shares the measure box with InchesRB, so choosing mm untoggles InchesRB and arrives here
  // with `on` false.
  connect(InchesRB, &QRadioButton::toggled, this, [this](bool on) {
    if (!filling_) {
      MeasureChanged(on);
    }
  });
  auto* options = Named(new QGroupBox(tr("Options"), this), "OptionsGroup");
  auto* ol = new QVBoxLayout(options);
  AccDownRB = Named(new QRadioButton(tr("Print across then down"), options), "AccDownRB");
  DownAccRB = Named(new QRadioButton(tr("Print down then across"), options), "DownAccRB");
  BlankCB = Named(new QCheckBox(tr("Print blank pages"), options), "BlankCB");
  ol->addWidget(AccDownRB);
  ol->addWidget(DownAccRB);
  ol->addWidget(BlankCB);
  auto* right = new QVBoxLayout;
  right->addWidget(measure);
  right->addWidget(options);
  grid->addLayout(right, 1, 1);

  auto* printer = Named(new QGroupBox(tr("Printer settings"), this), "PrinterGroup");
  auto* prl = new QHBoxLayout(printer);
  PrinterDesc = Named(new QLabel(printer), "PrinterDesc");
  MarkUntranslated(PrinterDesc); // the printer's name, set at run time
  auto* setup = Named(new QPushButton(tr("&Setup"), printer), "SetupBtn");
  prl->addWidget(PrinterDesc, 1);
  prl->addWidget(setup);
  grid->addWidget(printer, 2, 1);
  // Printer setup opens only when the current values pass Validate; the callback's return value
  // becomes the printer description. With no callback set the button does nothing.
  connect(setup, &QPushButton::clicked, this, [this] {
    if (Validate() && OnPrinterSetup) {
      PrinterDesc->setText(OnPrinterSetup());
    }
  });

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPageSetupForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TPageSetupForm::reject);
  ConnectHelpButton(buttons, kHelpTopic);
  grid->addWidget(buttons, 3, 0, 1, 2);
  KeepTranslated(this);
}

bool TPageSetupForm::Inches() const {
  return InchesRB->isChecked();
}

// A list with no current row (-1) is treated as row 0, the custom size.
int TPageSetupForm::CurrentPaper() const {
  return std::max(0, PaperListBox->currentRow());
}

// `select` is clamped to the list, so -1 or a stale index selects row 0 or the last row.
void TPageSetupForm::FillPaperList(int select) {
  filling_ = true;
  PaperListBox->clear();
  for (int i = 0; i < papers_.Count(); ++i) {
    // The first entry is the custom size; its name is shown in the window's language.
    PaperListBox->addItem(
        i == 0 ? LanguageText("PageSetupForm", "CustomSizeText", papers_.DisplayName(i))
               : papers_.DisplayName(i));
  }
  PaperListBox->setCurrentRow(std::clamp(select, 0, papers_.Count() - 1));
  filling_ = false;
}

// Runs entirely under filling_, so no handler rewrites fields mid-load; ShowPaperSize and
// UpdateAlignmentEnabling run once at the end instead.
void TPageSetupForm::Load(const FileSettings& s, const PageChoices& c, const QString& printerDesc) {
  filling_ = true;
  papers_.SetUserPapers(c.UserPapers);
  InchesRB->setChecked(c.MeasureInches);
  MMRB->setChecked(!c.MeasureInches);
  inchesShown_ = c.MeasureInches;
  const bool in = c.MeasureInches;
  TopEdit->setText(ToUnitsStr(s.TopMargin, in, false));
  LeftEdit->setText(ToUnitsStr(s.LeftMargin, in, false));
  RightEdit->setText(ToUnitsStr(s.RightMargin, in, false));
  BottomEdit->setText(ToUnitsStr(s.BottomMargin, in, false));
  FooterDist->setText(ToUnitsStr(s.FooterDistance, in, false));
  FooterCB->setChecked(s.IncludeRevision);
  DateCB->setChecked(s.WithDate);
  FooterText->setText(s.FooterText);
  (s.FooterAlign == 0   ? FooterLeftRB
   : s.FooterAlign == 1 ? FooterCentreRB
                        : FooterRightRB)
      ->setChecked(true);
  NumberCB->setChecked(s.PageNumbers);
  NumberText->setText(s.NumberText);
  (s.NumberAlign == 0   ? NumberLeftRB
   : s.NumberAlign == 1 ? NumberCentreRB
                        : NumberRightRB)
      ->setChecked(true);
  PortraitRB->setChecked(s.Portrait);
  LandscapeRB->setChecked(!s.Portrait);
  AccDownRB->setChecked(c.PrintAcrossThenDown);
  DownAccRB->setChecked(!c.PrintAcrossThenDown);
  BlankCB->setChecked(c.PrintBlankPages);
  PrinterDesc->setText(printerDesc);
  // A stored paper name not in the list becomes the custom size with the stored width and height,
  // shown in row 0.
  int index = papers_.IndexOfPaperName(s.PaperName);
  if (index < 0) {
    index = 0;
    papers_.SetCustomSize(s.PaperWidth, s.PaperHeight);
  }
  FillPaperList(index);
  filling_ = false;
  ShowPaperSize();
  UpdateAlignmentEnabling();
}

// A length field that does not parse keeps the old setting; parsed values are clamped to int32.
// Paper width and height are stored from the list entry in its own order, with orientation stored
// separately.
void TPageSetupForm::Store(FileSettings& s, PageChoices& c) const {
  const bool in = Inches();
  auto len = [&](const QLineEdit* e, int32_t old) {
    const auto v = UnitsToLength(e->text(), in);
    return v ? ClampToInt32(*v) : old;
  };
  s.TopMargin = len(TopEdit, s.TopMargin);
  s.LeftMargin = len(LeftEdit, s.LeftMargin);
  s.RightMargin = len(RightEdit, s.RightMargin);
  s.BottomMargin = len(BottomEdit, s.BottomMargin);
  s.FooterDistance = len(FooterDist, s.FooterDistance);
  s.IncludeRevision = FooterCB->isChecked();
  s.WithDate = DateCB->isChecked();
  s.FooterText = FooterText->text();
  // Alignment is stored as 0 left, 1 centre, 2 right; Load maps any value other than 0 or 1 to
  // right.
  s.FooterAlign = FooterLeftRB->isChecked() ? 0 : FooterCentreRB->isChecked() ? 1 : 2;
  s.PageNumbers = NumberCB->isChecked();
  s.NumberText = NumberText->text();
  s.NumberAlign = NumberLeftRB->isChecked() ? 0 : NumberCentreRB->isChecked() ? 1 : 2;
  const TLocalPaperSize& paper = papers_.At(CurrentPaper());
  s.PaperName = paper.Name;
  s.PaperWidth = paper.Width;
  s.PaperHeight = paper.Height;
  s.Portrait = PortraitRB->isChecked();
  c.MeasureInches = in;
  c.PrintAcrossThenDown = AccDownRB->isChecked();
  c.PrintBlankPages = BlankCB->isChecked();
  c.UserPapers = papers_.UserPapers();
}

// List entries hold the paper's width and height in portrait order; landscape swaps them for
// display, e.g. an entry of width 2100 and height 2970 shows width 2970 and height 2100.
void TPageSetupForm::ShowPaperSize() {
  const TLocalPaperSize& p = papers_.At(CurrentPaper());
  const bool portrait = PortraitRB->isChecked();
  const int32_t w = portrait ? p.Width : p.Height;
  const int32_t h = portrait ? p.Height : p.Width;
  WidthEdit->setText(ToUnitsStr(w, Inches(), false));
  HeightEdit->setText(ToUnitsStr(h, Inches(), false));
  OrientationPicture->setPixmap(SheetPicture(portrait));
}

// Typed values are in the shown orientation and are stored back into the custom entry in portrait
// order. Row 0 is selected under filling_, so ShowPaperSize does not reformat the text being
// typed.
void TPageSetupForm::PaperSizeTyped() {
  const auto w = UnitsToLength(WidthEdit->text(), Inches());
  const auto h = UnitsToLength(HeightEdit->text(), Inches());
  if (!w || !h) {
    return; // not a number yet
  }
  const bool portrait = PortraitRB->isChecked();
  papers_.SetCustomSize(ClampToInt32(portrait ? *w : *h), ClampToInt32(portrait ? *h : *w));
  filling_ = true;
  PaperListBox->setCurrentRow(0);
  filling_ = false;
}

// Each field is parsed in inchesShown_, the unit its text is written in, then rewritten in the new
// unit; text that does not parse is left as it stands. The early return keeps a repeated signal
// from converting twice. The paper size is re-shown from the list entry, not converted from its
// text.
void TPageSetupForm::MeasureChanged(bool inches) {
  if (inches == inchesShown_) {
    return;
  }
  for (QLineEdit* e : {TopEdit, LeftEdit, RightEdit, BottomEdit, FooterDist}) {
    if (const auto v = UnitsToLength(e->text(), inchesShown_)) {
      e->setText(ToUnitsStr(*v, inches, false));
    }
  }
  inchesShown_ = inches;
  ShowPaperSize();
}

// For each alignment, the footer button is disabled while the number button with that alignment is
// checked, and the other way round.
void TPageSetupForm::UpdateAlignmentEnabling() {
  const std::pair<QRadioButton*, QRadioButton*> pairs[] = {{FooterLeftRB, NumberLeftRB},
                                                           {FooterCentreRB, NumberCentreRB},
                                                           {FooterRightRB, NumberRightRB}};
  for (const auto& [footer, number] : pairs) {
    footer->setEnabled(!number->isChecked());
    number->setEnabled(!footer->isChecked());
  }
}

// Uses the row under the cursor, or the current row when the click misses an item. Edit and Delete
// are offered only for user-defined papers; the current display name is taken first so the
// selection can return to it.
void TPageSetupForm::PaperListMenu(const QPoint& pos) {
  const int row = PaperListBox->indexAt(pos).isValid() ? PaperListBox->indexAt(pos).row()
                                                       : PaperListBox->currentRow();
  const bool user = row >= 0 && papers_.At(row).UserDefined;
  QMenu menu(this);
  menu.addAction(tr("&Add..."));
  QAction* edit = user ? menu.addAction(tr("&Edit...")) : nullptr;
  QAction* del = user ? menu.addAction(tr("&Delete")) : nullptr;
  QAction* chosen = menu.exec(PaperListBox->mapToGlobal(pos));
  if (!chosen) {
    return;
  }
  const QString previous = papers_.DisplayName(CurrentPaper());
  // After a delete the list is refilled on row 0, the custom size.
  if (chosen == del) {
    papers_.Remove(row);
    FillPaperList(0);
    ShowPaperSize();
    return;
  }
  TCustomPaperForm form(papers_, Inches(), messages_, this);
  if (chosen == edit) {
    const TLocalPaperSize& p = papers_.At(row);
    form.Load(p.Name, p.Width, p.Height, row);
  } else {
    form.Load(QString(), 0, 0, -1);
  }
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  QString name = form.PaperName();
  if (chosen == edit) {
    papers_.Edit(row, name, form.PaperWidth(), form.PaperHeight());
  } else {
    // Add can still refuse the name as a duplicate; it returns the new entry's index, whose stored
    // name may differ from what was typed.
    const std::optional<int> added = papers_.Add(name, form.PaperWidth(), form.PaperHeight());
    if (!added) {
      messages_.ShowMessage(Catalogue::Current().Msg(Msg::PaperNameExists), MessageKind::Warning,
                            ButtonOK);
      return;
    }
    name = papers_.At(*added).Name;
  }
  // Selects the entry shown as '*' followed by the name; failing that, the paper shown before the
  // menu opened; failing both, -1, which FillPaperList clamps to row 0.
  int select = papers_.IndexOfDisplayName(QLatin1Char('*') + name);
  if (select < 0) {
    select = papers_.IndexOfDisplayName(previous);
  }
  FillPaperList(select);
  ShowPaperSize();
}

// Checks the four margins in order, the footer distance only when the revision or page numbers are
// on, then the paper size; negatives and unparsable text fail, zero passes. The first failure
// warns, focuses the field and gives no grid.
std::optional<PageGrid> TPageSetupForm::Validate() {
  const bool in = Inches();
  PageLengths l;
  QLineEdit* const fields[] = {TopEdit, LeftEdit, RightEdit, BottomEdit};
  int64_t* const values[] = {&l.TopMargin, &l.LeftMargin, &l.RightMargin, &l.BottomMargin};
  for (int i = 0; i < 4; ++i) {
    const auto v = UnitsToLength(fields[i]->text(), in);
    if (!v || *v < 0) {
      ShowPositiveNumberWarning(messages_);
      fields[i]->setFocus();
      fields[i]->selectAll();
      return std::nullopt;
    }
    *values[i] = *v;
  }
  l.FooterUsed = FooterCB->isChecked() || NumberCB->isChecked();
  if (l.FooterUsed) {
    const auto v = UnitsToLength(FooterDist->text(), in);
    if (!v || *v < 0) {
      ShowPositiveNumberWarning(messages_);
      FooterDist->setFocus();
      FooterDist->selectAll();
      return std::nullopt;
    }
    l.FooterDistance = *v;
  }
  const int paper = CurrentPaper();
  // A custom paper takes the width and height as typed, already in the shown orientation; a listed
  // paper takes its entry, swapped for landscape.
  l.CustomPaper = paper == 0;
  if (l.CustomPaper) {
    for (QLineEdit* e : {WidthEdit, HeightEdit}) {
      const auto v = UnitsToLength(e->text(), in);
      if (!v || *v < 0) {
        ShowPositiveNumberWarning(messages_);
        e->setFocus();
        return std::nullopt;
      }
      (e == WidthEdit ? l.PaperWidth : l.PaperHeight) = *v;
    }
  } else {
    const TLocalPaperSize& p = papers_.At(paper);
    const bool portrait = PortraitRB->isChecked();
    l.PaperWidth = portrait ? p.Width : p.Height;
    l.PaperHeight = portrait ? p.Height : p.Width;
  }
  const PageCheck check = CheckPageSettings(l);
  if (!check.ok()) {
    messages_.ShowMessage(PageCheckMessage(check, in), MessageKind::Warning, ButtonOK);
    // Any field the page check names other than width, height or top focuses the left margin.
    QLineEdit* focus = check.Field == PageField::Width    ? WidthEdit
                       : check.Field == PageField::Height ? HeightEdit
                       : check.Field == PageField::Top    ? TopEdit
                                                          : LeftEdit;
    focus->setFocus();
    focus->selectAll();
    return std::nullopt;
  }
  return check.Grid;
}

// OK closes only when Validate passes; nothing is stored here, the caller reads the values with
// Store.
void TPageSetupForm::accept() {
  if (Validate()) {
    QDialog::accept();
  }
}

} // namespace sylvoran
