/*
 * Builds the root-person dialog: a person grid with, beside it, the import profile list and groups
 * of option controls. Prepare copies a RootSelectionOptions into the controls, fills the profile
 * list, shows or enables controls by import kind and reloads the grid. Options() reads the
 * controls back over the copy kept in base_, so fields without a control pass through unchanged.
 * Toggling a generation, layout or alignment radio button or the picture check box reruns
 * UpdateControls, which enables dependent controls, relabels the first alignment choice and
 * redraws the layout picture. Choosing a profile only emits ProfileChosen; the caller loads it and
 * calls Requery.
 */
#include "family/ui/RootSelectionDialog.h"

#include "messages/ui/WindowLanguage.h"

#include "family/PersonGridModel.h"
#include "family/ui/LayoutPicture.h"
#include "family/ui/RecordGridPanel.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

// Size the layout picture is drawn at; the label's minimum size adds 4 pixels each way.
const QSize kLayoutPictureSize(96, 72);

// Creates a captioned check box under `parent` with the object name `name`, read as Latin-1.
QCheckBox* Check(const QString& text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QRadioButton* Radio(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

} // namespace

// Every control gets a fixed caption and object name here; KeepTranslated is called last, once all
// of them exist.
RootSelectionDialog::RootSelectionDialog(MessageService& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), model_(std::make_unique<PersonGridModel>()) {
  setObjectName(QStringLiteral("RootSelectionDialog"));
  panel_ = new RecordGridPanel(model_.get(), this);

  // Options.
  auto* options = new QGroupBox(QStringLiteral("Options"), this);
  options->setObjectName(QStringLiteral("OptionsGroup"));
  // A '&' in a caption marks the keyboard accelerator letter.
  person_ = Check(QStringLiteral("&Person details"), "PersonCB", options);
  marriage_ = Check(QStringLiteral("&Marriage details"), "MarriageCB", options);
  events_ = Check(QStringLiteral("Events"), "EventsCB", options);
  connect_ = Check(QStringLiteral("Connect m&ulti marriages"), "MarrLineCB", options);
  keepPrivate_ = Check(QStringLiteral("&Keep births private"), "PrivateCB", options);
  privateRecords_ = Check(QStringLiteral("Private records"), "PrivRecCB", options);
  group_ = Check(QStringLiteral("&Group tree elements"), "GroupCB", options);
  stats_ = Check(QStringLiteral("A&dd statistics"), "StatsCB", options);
  dups_ = Check(QStringLiteral("&Flag duplicates"), "DupsCB", options);
  boxed_ = Check(QStringLiteral("Boxed"), "BoxCB", options);
  join_ = Check(QStringLiteral("Join lines"), "JoinCB", options);
  auto* optionsLayout = new QVBoxLayout(options);
  // The order of this list is the order of the boxes in the group.
  for (QCheckBox* box : {person_, marriage_, events_, connect_, keepPrivate_, privateRecords_,
                         group_, stats_, dups_, boxed_, join_})
    optionsLayout->addWidget(box);

  profiles_ = new QComboBox(this);
  profiles_->setObjectName(QStringLiteral("ProfileList"));
  auto* profileLabel = new QLabel(QStringLiteral("Import profile"), this);
  profileLabel->setBuddy(profiles_);

  // Generations.
  auto* gens = new QGroupBox(QStringLiteral("Generations"), this);
  gens->setObjectName(QStringLiteral("GensGroup"));
  expand_ = Radio(QStringLiteral("E&xpand to"), "ExpandRB", gens);
  all_ = Radio(QStringLiteral("&All"), "AllRB", gens);
  generations_ = new QSpinBox(gens);
  generations_->setObjectName(QStringLiteral("GensSpin"));
  // Prepare clamps a negative Generations to 0 before setting it.
  generations_->setRange(0, 999);
  auto* gensLayout = new QGridLayout(gens);
  gensLayout->addWidget(expand_, 0, 0);
  gensLayout->addWidget(generations_, 0, 1);
  auto* gensLabel = new QLabel(QStringLiteral("generations"), gens);
  gensLabel->setObjectName(QStringLiteral("GensLabel"));
  gensLayout->addWidget(gensLabel, 0, 2);
  gensLayout->addWidget(all_, 1, 0);

  // Layout.
  extend_ = new QGroupBox(QStringLiteral("Layout"), this);
  extend_->setObjectName(QStringLiteral("ExtendGroup"));
  vertical_ = Radio(QStringLiteral("&Vertically"), "VertRB", extend_);
  horizontal_ = Radio(QStringLiteral("Hori&zontally"), "HorzRB", extend_);
  auto* extendLayout = new QVBoxLayout(extend_);
  extendLayout->addWidget(vertical_);
  extendLayout->addWidget(horizontal_);
  align_ = new QGroupBox(QStringLiteral("Align tree"), this);
  align_->setObjectName(QStringLiteral("AlignGroup"));
  // Taken from the catalogue because UpdateControls swaps it for the Top caption when Horizontally
  // is checked; this first text is the vertical case.
  left_ = Radio(Catalogue::Current().Str(Str::LeftAccel), "LeftRB", align_);
  centre_ = Radio(QStringLiteral("Ce&ntre"), "CentreRB", align_);
  auto* alignLayout = new QVBoxLayout(align_);
  alignLayout->addWidget(left_);
  alignLayout->addWidget(centre_);
  // Titled "Layout" like extend_; Prepare shows only one of the two for a kind.
  wheel_ = new QGroupBox(QStringLiteral("Layout"), this);
  wheel_->setObjectName(QStringLiteral("WheelGroup"));
  extraWidth_ = new QSpinBox(wheel_);
  extraWidth_->setObjectName(QStringLiteral("ExtraWidthSpin"));
  extraWidth_->setRange(0, 99999);
  auto* wheelLayout = new QHBoxLayout(wheel_);
  auto* extraLabel = new QLabel(QStringLiteral("Extra width"), wheel_);
  extraLabel->setBuddy(extraWidth_);
  wheelLayout->addWidget(extraLabel);
  wheelLayout->addWidget(extraWidth_);
  layoutPicture_ = new QLabel(this);
  layoutPicture_->setObjectName(QStringLiteral("LayoutPicture"));
  layoutPicture_->setAlignment(Qt::AlignCenter);
  layoutPicture_->setFrameShape(QFrame::StyledPanel);
  layoutPicture_->setMinimumSize(kLayoutPictureSize + QSize(4, 4));

  // Pictures.
  auto* pics = new QGroupBox(QStringLiteral("Pictures"), this);
  pics->setObjectName(QStringLiteral("PicsGroup"));
  pictures_ = Check(QStringLiteral("&Include"), "PicsCB", pics);
  pictureMax_ = new QSpinBox(pics);
  pictureMax_->setObjectName(QStringLiteral("PicMaxSpin"));
  // Max width/height cannot go below 2.
  pictureMax_->setRange(2, 99999);
  printFlag_ = Check(QStringLiteral("Must have print flag"), "PicFlagCB", pics);
  fullSize_ = Check(QStringLiteral("Full resolution"), "FullSizeCB", pics);
  auto* picsLayout = new QGridLayout(pics);
  picsLayout->addWidget(pictures_, 0, 0, 1, 2);
  auto* maxLabel = new QLabel(QStringLiteral("Max width/height"), pics);
  maxLabel->setBuddy(pictureMax_);
  picsLayout->addWidget(maxLabel, 1, 0);
  picsLayout->addWidget(pictureMax_, 1, 1);
  picsLayout->addWidget(printFlag_, 2, 0, 1, 2);
  picsLayout->addWidget(fullSize_, 3, 0, 1, 2);

  // Right-hand column: profile, options, generations, the layout row, pictures, then stretch to
  // keep them at the top.
  auto* side = new QVBoxLayout;
  side->addWidget(profileLabel);
  side->addWidget(profiles_);
  side->addWidget(options);
  side->addWidget(gens);
  auto* layoutRow = new QHBoxLayout;
  layoutRow->addWidget(extend_);
  layoutRow->addWidget(align_);
  layoutRow->addWidget(wheel_);
  layoutRow->addWidget(layoutPicture_);
  side->addLayout(layoutRow);
  side->addWidget(pics);
  side->addStretch(1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* top = new QHBoxLayout;
  top->addWidget(panel_, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(panel_, &RecordGridPanel::Activated, this, [this] { TryAccept(); });
  // Only these seven buttons drive UpdateControls, the ones whose state it reads. A change in a
  // radio group emits toggled on both buttons, so it can run twice. It reads the controls each
  // time, so the second run gives the same result.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           all_, expand_, vertical_, horizontal_, left_, centre_, pictures_})
    connect(b, &QAbstractButton::toggled, this, [this] { UpdateControls(); });
  // activated fires on a user choice only, not on the setCurrentIndex in Prepare, so preparing the
  // dialog does not ask for a profile load.
  connect(profiles_, &QComboBox::activated, this,
          [this](int index) { emit ProfileChosen(profiles_->itemText(index)); });
  resize(900, 560);
  KeepTranslated(this);
}

// Same order as the record picker: the panel goes while model_ still exists.
RootSelectionDialog::~RootSelectionDialog() {
  delete panel_; // before the model it shows
  panel_ = nullptr;
}

void RootSelectionDialog::Prepare(ImportKind kind, const FamilySource* source, RecordId rin,
                                  const QString& caption, const RootSelectionOptions& o,
                                  const QStringList& profiles, const QString& currentProfile) {
  // kind_ and source_ are kept for LayoutPicture and Requery.
  kind_ = kind;
  source_ = source;
  // Fields without a control survive here so Options() can return them unchanged.
  base_ = o;
  selected_ = -1;
  setWindowTitle(caption);

  person_->setChecked(o.PersonDetails);
  marriage_->setChecked(o.MarriageDetails);
  events_->setChecked(o.Events);
  connect_->setChecked(o.ConnectMarriages);
  keepPrivate_->setChecked(o.KeepBirthsPrivate);
  privateRecords_->setChecked(o.PrivateRecords);
  group_->setChecked(o.Group);
  stats_->setChecked(o.Statistics);
  dups_->setChecked(o.FlagDuplicates);
  boxed_->setChecked(o.Boxed);
  join_->setChecked(o.JoinLines);
  all_->setChecked(o.AllGenerations);
  // Each radio pair is set from one option, so one button per group ends up checked.
  expand_->setChecked(!o.AllGenerations);
  // A negative count shows as 0, and Options() then reads back 0.
  generations_->setValue(std::max(0, o.Generations));
  vertical_->setChecked(o.Vertical);
  horizontal_->setChecked(!o.Vertical);
  centre_->setChecked(o.Centre);
  left_->setChecked(!o.Centre);
  extraWidth_->setValue(o.ExtraWidth);
  pictures_->setChecked(o.Pictures);
  pictureMax_->setValue(o.PictureMax);
  printFlag_->setChecked(o.PicturePrintFlag);
  fullSize_->setChecked(o.FullSize);

  profiles_->clear();
  profiles_->addItems(profiles);
  // indexOf gives -1 when currentProfile is not in the list, which leaves the combo box with no
  // current item.
  profiles_->setCurrentIndex(static_cast<int>(profiles.indexOf(currentProfile)));

  // Per kind.
  const bool wheel = kind == ImportKind::Wheel;
  // Connect multi marriages applies to descendant trees only. The wheel chart also hides the
  // direction and alignment groups, shows Extra width and disables Join lines.
  connect_->setEnabled(kind == ImportKind::Descendant);
  extend_->setVisible(!wheel);
  align_->setVisible(!wheel);
  wheel_->setVisible(wheel);
  join_->setEnabled(!wheel);
  // Called explicitly because setChecked emits toggled only on a change. The new kind alone can
  // change the picture without any button changing.
  UpdateControls();

  // The grid is reloaded last, with `rin` preselected.
  panel_->Reload(source, rin);
}

void RootSelectionDialog::SetDateSettings(const DateSettings& settings) {
  model_->SetDateSettings(settings);
}

void RootSelectionDialog::Requery() {
  // Keeps the person on the current row. With no current index, row() is -1 and is passed to RinAt
  // as is.
  panel_->Reload(source_, model_->RinAt(panel_->Grid()->currentIndex().row()));
}

void RootSelectionDialog::UpdateControls() {
  // The count is editable only with Expand to checked.
  generations_->setEnabled(!all_->isChecked());
  const bool pics = pictures_->isChecked();
  pictureMax_->setEnabled(pics);
  printFlag_->setEnabled(pics);
  fullSize_->setEnabled(pics);
  // The first alignment choice reads Top for horizontal trees and Left for vertical ones.
  left_->setText(
      Catalogue::Current().Str(horizontal_->isChecked() ? Str::TopAccel : Str::LeftAccel));
  // The picture follows the controls as they are now, through Options(), not base_.
  layoutPicture_->setPixmap(
      QPixmap::fromImage(DrawLayoutPicture(LayoutPicture(), kLayoutPictureSize)));
}

RootSelectionOptions RootSelectionDialog::Options() const {
  // Starting from base_ keeps the values with no control here; each field with a control is
  // overwritten below.
  RootSelectionOptions o = base_;
  o.PersonDetails = person_->isChecked();
  o.MarriageDetails = marriage_->isChecked();
  o.Events = events_->isChecked();
  o.ConnectMarriages = connect_->isChecked();
  o.KeepBirthsPrivate = keepPrivate_->isChecked();
  o.PrivateRecords = privateRecords_->isChecked();
  o.Group = group_->isChecked();
  o.Statistics = stats_->isChecked();
  o.FlagDuplicates = dups_->isChecked();
  o.Boxed = boxed_->isChecked();
  o.JoinLines = join_->isChecked();
  o.AllGenerations = all_->isChecked();
  // Read even when All is checked; the spin box keeps its last value.
  o.Generations = generations_->value();
  o.Vertical = vertical_->isChecked();
  o.Centre = centre_->isChecked();
  o.ExtraWidth = extraWidth_->value();
  o.Pictures = pictures_->isChecked();
  o.PictureMax = pictureMax_->value();
  o.PicturePrintFlag = printFlag_->isChecked();
  o.FullSize = fullSize_->isChecked();
  return o;
}

int RootSelectionDialog::LayoutPicture() const {
  // Uses the current control values with the kind set by Prepare.
  return Options().LayoutPicture(kind_);
}

// Same check as the record picker, but the message is shown as a warning.
bool RootSelectionDialog::TryAccept() {
  const std::optional<RecordId> rin = panel_->CheckedRin();
  if (!rin) {
    const MessageText& text = Catalogue::Current().Msg(Msg::InvalidRin);
    messages_.ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Warning, ButtonOK, 0);
    // Focus returns to the Code box; the dialog stays open.
    panel_->FocusCode();
    return false;
  }
  selected_ = *rin;
  accept();
  return true;
}

} // namespace sylvoran
