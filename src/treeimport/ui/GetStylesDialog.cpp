/*
 * Builds and runs the dialog in which the user picks which styles read from the selected chart
 * elements go into the import options. Each style has one check box, enabled only when the
 * selection offers that style, and every box starts unchecked. Choice counts a box only when it is
 * both enabled and checked. GetStylesFromSelection applies the choice only when the dialog is
 * accepted.
 */
#include "treeimport/ui/GetStylesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

QCheckBox* Box(const QString& caption, bool enabled, QLayout* layout) {
  auto* cb = new QCheckBox(caption);
  cb->setEnabled(enabled);
  // Every box starts unchecked, so nothing is copied unless the user ticks it.
  cb->setChecked(false);
  layout->addWidget(cb);
  return cb;
}

bool Ticked(const QCheckBox* cb) {
  // A disabled box never counts, even when checked.
  return cb->isEnabled() && cb->isChecked();
}

} // namespace

TGetStylesDialog::TGetStylesDialog(const TSelectionStyles& styles, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(tr("Get visual styles from selection"));
  auto* fonts = new QGroupBox(tr("Fonts"));
  auto* fontLayout = new QVBoxLayout(fonts);
  // All three font boxes hang on the one HasFont: a single font from the selection can go to any
  // of them.
  NamesCB = Box(tr("Names"), styles.HasFont, fontLayout);
  DetailsCB = Box(tr("Person details"), styles.HasFont, fontLayout);
  MarriageFontCB = Box(tr("Marriage details"), styles.HasFont, fontLayout);
  auto* text = new QGroupBox(tr("Text"));
  auto* textLayout = new QVBoxLayout(text);
  AlignCB = Box(tr("Text alignment"), styles.HasAlignment, textLayout);
  WrapCB = Box(tr("Word wrapping"), styles.HasWordWrap, textLayout);
  auto* lines = new QGroupBox(tr("Line styles"));
  auto* lineLayout = new QVBoxLayout(lines);
  NormalCB = Box(tr("Normal"), styles.HasLine, lineLayout);
  MarriageLineCB = Box(tr("Marriage"), styles.HasLine, lineLayout);
  ProbableCB = Box(tr("Probable"), styles.HasLine, lineLayout);
  // Box style has no frame of its own; it sits below the line styles in the right column.
  auto* other = new QVBoxLayout;
  BoxCB = Box(tr("Box style"), styles.HasBox, other);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(fonts);
  left->addWidget(text);
  auto* right = new QVBoxLayout;
  right->addWidget(lines);
  right->addLayout(other);
  right->addStretch();
  columns->addLayout(left);
  columns->addLayout(right);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* main = new QVBoxLayout(this);
  main->addLayout(columns);
  main->addWidget(buttons);
}

TStyleChoice TGetStylesDialog::Choice() const {
  TStyleChoice c;
  c.NamesFont = Ticked(NamesCB);
  c.DetailsFont = Ticked(DetailsCB);
  c.MarriageFont = Ticked(MarriageFontCB);
  c.Alignment = Ticked(AlignCB);
  c.WordWrap = Ticked(WrapCB);
  c.NormalLine = Ticked(NormalCB);
  c.MarriageLine = Ticked(MarriageLineCB);
  c.ProbableLine = Ticked(ProbableCB);
  c.Box = Ticked(BoxCB);
  return c;
}

bool GetStylesFromSelection(const std::vector<const TChartElement*>& selection,
                            ImportOptions& options, QWidget* parent) {
  const TSelectionStyles styles = ReadSelectionStyles(selection);
  TGetStylesDialog dialog(styles, parent);
  // Cancel or closing the dialog leaves options untouched.
  if (dialog.exec() != QDialog::Accepted)
    return false;
  ApplySelectionStyles(styles, dialog.Choice(), options);
  return true;
}

} // namespace sylvoran
