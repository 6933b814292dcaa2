/*
 * Builds the scale-to-fit dialog. One group chooses all elements or the selection, and a second
 * chooses the scaling mode, with its page and percent spin boxes and a keep-aspect check box.
 * Prepare disables the choices the caller cannot support and moves the check away from them.
 * UpdateDependents enables only the inputs of the chosen mode. It runs at construction, after
 * Prepare and on every mode toggle. SelectionOnly and Request read the result once the dialog has
 * closed.
 */
#include "editor/ui/ScaleForm.h"

#include "messages/ui/HelpRequest.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

// Every spin box accepts 1 to 400 and starts at the given value.
QSpinBox* Spin(QWidget* parent, const char* name, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(1, 400);
  s->setValue(value);
  return s;
}

} // namespace

TScaleForm::TScaleForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ScaleForm");
  setWindowTitle(tr("Scale to fit"));
  auto* layout = new QVBoxLayout(this);

  auto* which = new QGroupBox(tr("Which chart elements do you want to scale?"), this);
  auto* whichLayout = new QVBoxLayout(which);
  AllRB = new QRadioButton(tr("&All"), which);
  AllRB->setObjectName("AllRB");
  SelRB = new QRadioButton(tr("&Selection"), which);
  SelRB->setObjectName("SelRB");
  // Defaults: all elements, fit to the current page selection, keep aspect ratio on.
  AllRB->setChecked(true);
  whichLayout->addWidget(AllRB);
  whichLayout->addWidget(SelRB);
  layout->addWidget(which);

  auto* how = new QGroupBox(tr("How do you want to resize these elements?"), this);
  auto* grid = new QGridLayout(how);
  PageSelRB = new QRadioButton(tr("Fit the &current page selection"), how);
  PageSelRB->setObjectName("PageSelRB");
  NewPageRB = new QRadioButton(tr("&Fit into"), how);
  NewPageRB->setObjectName("NewPageRB");
  ZoomRB = new QRadioButton(tr("Sc&ale to"), how);
  ZoomRB->setObjectName("ZoomRB");
  PageSelRB->setChecked(true);
  WideSpin = Spin(how, "WideSpin", 1);
  TallSpin = Spin(how, "TallSpin", 1);
  ZoomSpin = Spin(how, "ZoomSpin", 100);
  wideLabel_ = new QLabel(tr("pages wide by"), how);
  tallLabel_ = new QLabel(tr("pages tall"), how);
  zoomLabel_ = new QLabel(tr("%  of original"), how);
  grid->addWidget(PageSelRB, 0, 0, 1, 5);
  grid->addWidget(NewPageRB, 1, 0);
  grid->addWidget(WideSpin, 1, 1);
  grid->addWidget(wideLabel_, 1, 2);
  grid->addWidget(TallSpin, 1, 3);
  grid->addWidget(tallLabel_, 1, 4);
  grid->addWidget(ZoomRB, 2, 0);
  grid->addWidget(ZoomSpin, 2, 1);
  grid->addWidget(zoomLabel_, 2, 2, 1, 3);
  RatioCB = new QCheckBox(tr("&Keep aspect ratio"), how);
  RatioCB->setObjectName("RatioCB");
  RatioCB->setChecked(true);
  grid->addWidget(RatioCB, 3, 0, 1, 5);
  layout->addWidget(how);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ConnectHelpButton(buttons, 18); // "Scale to fit"
  layout->addWidget(buttons);
  // toggled fires for the button losing the check as well as for the one gaining it;
  // UpdateDependents reads the states again each time, so both calls reach the same result.
  for (QRadioButton* rb : {PageSelRB, NewPageRB, ZoomRB}) {
    connect(rb, &QRadioButton::toggled, this, [this] { UpdateDependents(); });
  }
  UpdateDependents();
}

void TScaleForm::Prepare(bool haveSelection, bool havePageRange) {
  SelRB->setEnabled(haveSelection);
  // Without a selection the Selection button is disabled and the check moves to All, so no
  // disabled button is left checked.
  if (!haveSelection) {
    AllRB->setChecked(true);
  }
  PageSelRB->setEnabled(havePageRange);
  // When the page selection is not available and was chosen, the check moves to "Fit into".
  if (!havePageRange && PageSelRB->isChecked()) {
    NewPageRB->setChecked(true);
  }
  UpdateDependents();
}

void TScaleForm::UpdateDependents() {
  const bool pages = NewPageRB->isChecked();
  const bool zoom = ZoomRB->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(WideSpin), static_cast<QWidget*>(TallSpin),
                     static_cast<QWidget*>(wideLabel_), static_cast<QWidget*>(tallLabel_)}) {
    w->setEnabled(pages);
  }
  ZoomSpin->setEnabled(zoom);
  zoomLabel_->setEnabled(zoom);
  // Percent scaling always keeps the aspect ratio: the box is forced on and locked. Leaving
  // Percent unlocks the box but leaves it checked.
  if (zoom) {
    RatioCB->setChecked(true);
  }
  RatioCB->setEnabled(!zoom);
}

bool TScaleForm::SelectionOnly() const {
  // The enabled test means a Selection button that is checked but disabled still counts as "all".
  return SelRB->isChecked() && SelRB->isEnabled();
}

// For example, "Scale to" with 150 gives Mode Percent, Percent 150 and KeepAspect true, with the
// page counts left at their defaults.
ScaleRequest TScaleForm::Request() const {
  ScaleRequest r;
  if (ZoomRB->isChecked()) {
    r.Mode = ScaleMode::Percent;
  } else if (NewPageRB->isChecked()) {
    r.Mode = ScaleMode::FitInto;
    r.PagesWide = WideSpin->value();
    r.PagesTall = TallSpin->value();
  } else {
    r.Mode = ScaleMode::PageSelection;
  }
  // Percent is filled in for every mode, even when that mode does not use it.
  r.Percent = ZoomSpin->value();
  r.KeepAspect = RatioCB->isChecked();
  return r;
}

} // namespace sylvoran
