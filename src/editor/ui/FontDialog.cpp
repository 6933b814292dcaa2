/*
 * Builds a font dialog in which every attribute can be left open. SetChoice loads a FontChoice,
 * showing each absent value as a blank box, no style row, a half-ticked effect or a "(mixed)"
 * colour. Choice reads the widgets back and leaves an attribute unset unless it holds a real
 * value. UpdateSample redraws the preview after each change, and colour_ and showEffects_ carry
 * the values that no widget holds. Ask runs this whole cycle modally.
 */
#include "editor/ui/FontDialog.h"

#include "messages/ui/WindowLanguage.h"

#include "chart/Colour.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

// A script entry: the charset number stored as the item's data, and the name shown after
// translation.
struct Script {
  int Charset;
  const char* Name;
};

constexpr Script kScripts[] = {
    {0, "Western"},   {1, "Default"},  {2, "Symbol"},     {161, "Greek"},
    {162, "Turkish"}, {186, "Baltic"}, {204, "Cyrillic"}, {238, "Central European"},
};

} // namespace

FontDialog::FontDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FontDialog");
  setWindowTitle(tr("Font"));
  FaceBox = new QFontComboBox(this);
  FaceBox->setObjectName("FaceBox");
  SizeBox = new QComboBox(this);
  SizeBox->setObjectName("SizeBox");
  // Editable so that sizes missing from the list can be typed; Choice and UpdateSample parse the
  // text.
  SizeBox->setEditable(true);
  for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
    SizeBox->addItem(QString::number(size));
  }
  StyleList = new QListWidget(this);
  StyleList->setObjectName("StyleList");
  // The row index is cast straight to FontStyleChoice, and UpdateSample reads rows 1 and 3 as bold
  // and rows 2 and 3 as italic, so this order matters.
  StyleList->addItems({tr("Regular"), tr("Bold"), tr("Italic"), tr("Bold Italic")});
  StyleList->setMaximumHeight(90);
  UnderlineCB = new QCheckBox(tr("&Underline"), this);
  UnderlineCB->setObjectName("UnderlineCB");
  StrikeOutCB = new QCheckBox(tr("Stri&keout"), this);
  StrikeOutCB->setObjectName("StrikeOutCB");
  ColourBtn = new QPushButton(this);
  ColourBtn->setObjectName("ColourBtn");
  ScriptBox = new QComboBox(this);
  ScriptBox->setObjectName("ScriptBox");
  for (const Script& s : kScripts) {
    ScriptBox->addItem(tr(s.Name), s.Charset);
  }
  Sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
  Sample->setObjectName("Sample");
  Sample->setMinimumSize(200, 50);
  Sample->setAlignment(Qt::AlignCenter);
  Sample->setFrameShape(QFrame::StyledPanel);

  auto* form = new QFormLayout;
  form->addRow(tr("&Font:"), FaceBox);
  form->addRow(tr("Font st&yle:"), StyleList);
  form->addRow(tr("&Size:"), SizeBox);
  auto* effects = new QGroupBox(tr("Effects"), this);
  effects->setObjectName("Effects");
  auto* effectsLayout = new QVBoxLayout(effects);
  effectsLayout->addWidget(StrikeOutCB);
  effectsLayout->addWidget(UnderlineCB);
  auto* colourRow = new QHBoxLayout;
  auto* colourLabel = new QLabel(tr("&Colour:"), effects);
  colourLabel->setBuddy(ColourBtn); // the label's accelerator moves to the button
  colourRow->addWidget(colourLabel);
  colourRow->addWidget(ColourBtn);
  effectsLayout->addLayout(colourRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(effects);
  auto* sampleLabel = new QLabel(tr("Sample"), this);
  sampleLabel->setObjectName("SampleLabel");
  layout->addWidget(sampleLabel);
  layout->addWidget(Sample);
  auto* scriptRow = new QFormLayout;
  scriptRow->addRow(tr("Sc&ript:"), ScriptBox);
  layout->addLayout(scriptRow);
  layout->addWidget(buttons);

  MarkUntranslated(Sample); // shows letters, not words
  KeepTranslated(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ColourBtn, &QPushButton::clicked, this, [this] {
    // With a mixed colour the picker opens on black. Cancelling the picker gives an invalid
    // colour, which leaves the choice unchanged.
    const QColor initial = colour_ ? ToQColor(*colour_) : QColor(Qt::black);
    const QColor c = QColorDialog::getColor(initial, this, tr("Colour"));
    if (c.isValid()) {
      PickColour(FromQColor(c));
    }
  });
  // A half-ticked effect becomes an ordinary two-state box at its first click.
  for (QCheckBox* box : {UnderlineCB, StrikeOutCB}) {
    connect(box, &QCheckBox::clicked, this, [this, box] {
      if (box->isTristate()) {
        box->setTristate(false);
        box->setCheckState(Qt::Checked);
      }
      UpdateSample();
    });
  }
  connect(FaceBox, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  connect(SizeBox, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  connect(StyleList, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
}

void FontDialog::PickColour(TColour colour) {
  colour_ = colour;
  ShowColour();
  UpdateSample();
}

void FontDialog::ShowColour() {
  if (colour_) {
    // A known colour shows as a swatch with no text. A mixed colour clears the style sheet and
    // shows the word instead.
    ColourBtn->setText(QString());
    ColourBtn->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(ToQColor(*colour_).name()));
  } else {
    ColourBtn->setStyleSheet(QString());
    ColourBtn->setText(tr("(mixed)"));
  }
}

void FontDialog::SetChoice(const FontChoice& c) {
  if (c.Name) {
    // The edit text is set to the name as given, so the box shows that name even when the font
    // list holds no exact match.
    FaceBox->setCurrentFont(QFont(*c.Name));
    FaceBox->setEditText(*c.Name);
  } else {
    FaceBox->setCurrentIndex(-1);
    FaceBox->setEditText(QString());
  }
  if (c.Size) {
    SizeBox->setEditText(QString::number(*c.Size));
  } else {
    SizeBox->setCurrentIndex(-1);
    SizeBox->setEditText(QString());
  }
  // Choice takes a style only when the current row is also selected, so clearing both the
  // selection and the current item leaves the style open.
  StyleList->clearSelection();
  StyleList->setCurrentRow(c.Style ? static_cast<int>(*c.Style) : -1);
  if (!c.Style) {
    StyleList->setCurrentItem(nullptr);
  }
  auto setEffect = [](QCheckBox* box, const std::optional<bool>& value) {
    // An absent value makes the box tristate and half-ticked; a known value makes it an ordinary
    // two-state box.
    box->setTristate(!value);
    box->setCheckState(!value ? Qt::PartiallyChecked : (*value ? Qt::Checked : Qt::Unchecked));
  };
  setEffect(UnderlineCB, c.Underline);
  setEffect(StrikeOutCB, c.StrikeOut);
  colour_ = c.Colour;
  ShowColour();
  int script = -1;
  // A charset missing from kScripts is appended as a generic entry so that it survives the round
  // trip. For instance, charset 100 becomes a new last item "Script 100" and is selected. No
  // charset leaves the index at -1, which Choice reads as open.
  if (c.Charset) {
    script = ScriptBox->findData(static_cast<int>(*c.Charset));
    if (script < 0) {
      ScriptBox->addItem(tr("Script %1").arg(*c.Charset), static_cast<int>(*c.Charset));
      script = ScriptBox->count() - 1;
    }
  }
  ScriptBox->setCurrentIndex(script);
  showEffects_ = c.ShowEffects;
  // Hiding the effects does not reset them, so Choice still reports their states.
  for (QWidget* w : {static_cast<QWidget*>(UnderlineCB), static_cast<QWidget*>(StrikeOutCB),
                     static_cast<QWidget*>(ColourBtn)}) {
    w->setVisible(c.ShowEffects);
  }
  UpdateSample();
}

FontChoice FontDialog::Choice() const {
  FontChoice c;
  const QString face = FaceBox->currentText().trimmed();
  if (!face.isEmpty()) {
    c.Name = face;
  }
  bool ok = false;
  // The size must parse as a positive whole number; text such as "10.5" or "0" leaves Size open.
  const int size = SizeBox->currentText().trimmed().toInt(&ok);
  if (ok && size > 0) {
    c.Size = size;
  }
  if (StyleList->currentItem() && StyleList->currentItem()->isSelected()) {
    c.Style = static_cast<FontStyleChoice>(StyleList->currentRow());
  }
  if (UnderlineCB->checkState() != Qt::PartiallyChecked) {
    c.Underline = UnderlineCB->checkState() == Qt::Checked;
  }
  if (StrikeOutCB->checkState() != Qt::PartiallyChecked) {
    c.StrikeOut = StrikeOutCB->checkState() == Qt::Checked;
  }
  c.Colour = colour_;
  if (ScriptBox->currentIndex() >= 0) {
    c.Charset = static_cast<uint8_t>(ScriptBox->currentData().toInt());
  }
  c.ShowEffects = showEffects_;
  return c;
}

void FontDialog::UpdateSample() {
  QFont f = Sample->font();
  const QString face = FaceBox->currentText().trimmed();
  if (!face.isEmpty()) {
    f.setFamily(face);
  }
  bool ok = false;
  // Sizes outside 1 to 199 leave the sample at the size it last had.
  const int size = SizeBox->currentText().toInt(&ok);
  if (ok && size > 0 && size < 200) {
    f.setPointSize(size);
  }
  const int style = StyleList->currentRow();
  // With no current style row, currentRow is -1 and the sample is plain; a half-ticked effect also
  // shows as off.
  f.setBold(style == 1 || style == 3);
  f.setItalic(style == 2 || style == 3);
  f.setUnderline(UnderlineCB->checkState() == Qt::Checked);
  f.setStrikeOut(StrikeOutCB->checkState() == Qt::Checked);
  Sample->setFont(f);
  QPalette pal = Sample->palette();
  // A mixed colour previews as black.
  pal.setColor(QPalette::WindowText, colour_ ? ToQColor(*colour_) : QColor(Qt::black));
  Sample->setPalette(pal);
}

std::optional<FontChoice> FontDialog::Ask(QWidget* parent, const FontChoice& start) {
  // The dialog lives on the stack for one modal run, and Choice reads it before it is destroyed.
  FontDialog dialog(parent);
  dialog.SetChoice(start);
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return dialog.Choice();
}

} // namespace sylvoran
