/*
 * Builds the "get default styles from selection" dialog: a wrapped explanation, seven check boxes
 * and OK, Cancel and Help buttons. Ask makes the form on the stack and passes the offer to
 * SetOffer, which enables only the boxes the offer allows. It then runs the dialog modally and
 * returns Choice on OK, or nothing on any other close. Choice counts a box only when it is both
 * enabled and checked.
 */
#include "editor/ui/GetStylesForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace sylvoran {

TGetStylesForm::TGetStylesForm(QWidget* parent) : QDialog(parent) {
  setObjectName("GetStylesForm");
  setWindowTitle(tr("Get default styles from selection"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      tr("Here you can set the default format settings to be the same as the styles of the "
         "currently selected chart elements. Select which styles you wish to change."),
      this);
  text->setObjectName("Label1");
  text->setWordWrap(true);
  layout->addWidget(text);
  // Creates each box as a child of the dialog, stores it into the member passed by reference,
  // gives it an object name equal to the member's name and appends it to the column.
  auto box = [&](QCheckBox*& field, const char* name, const QString& caption) {
    field = new QCheckBox(caption, this);
    field->setObjectName(QString::fromLatin1(name));
    layout->addWidget(field);
  };
  box(FontCB, "FontCB", tr("Font"));
  box(AlignCB, "AlignCB", tr("Text alignment"));
  box(WrapCB, "WrapCB", tr("Word wrapping"));
  box(LineStyleCB, "LineStyleCB", tr("Line style"));
  box(LineColorCB, "LineColorCB", tr("Line colour"));
  box(PatternCB, "PatternCB", tr("Fill pattern"));
  box(FillColorCB, "FillColorCB", tr("Fill colour"));
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ConnectHelpButton(buttons, kHelpTopic);
  KeepTranslated(this);
}

// A disabled box is also unchecked, so a tick left from an earlier SetOffer call cannot survive
// once its style is no longer offered.
void TGetStylesForm::SetOffer(const GetStylesOffer& o) {
  // Pairs each box with its flag in the offer; a box missing here would keep whatever enabled
  // state it last had.
  const std::pair<QCheckBox*, bool> boxes[] = {
      {FontCB, o.Font},
      {AlignCB, o.Alignment},
      {WrapCB, o.WordWrap},
      {LineStyleCB, o.LineStyle},
      {LineColorCB, o.LineColour},
      {PatternCB, o.Pattern},
      {FillColorCB, o.FillColour},
  };
  for (const auto& [box, enabled] : boxes) {
    box->setEnabled(enabled);
    if (!enabled) {
      box->setChecked(false);
    }
  }
}

GetStylesChoice TGetStylesForm::Choice() const {
  // Requiring both states means a box disabled by SetOffer reads false even if something checks it
  // afterwards.
  auto on = [](const QCheckBox* b) { return b->isEnabled() && b->isChecked(); };
  // The braces fill GetStylesChoice in order, so this list must keep the order of that type's
  // fields.
  return {on(FontCB),      on(AlignCB),   on(WrapCB),     on(LineStyleCB),
          on(LineColorCB), on(PatternCB), on(FillColorCB)};
}

std::optional<GetStylesChoice> TGetStylesForm::Ask(QWidget* parent, const GetStylesOffer& offer) {
  TGetStylesForm form(parent);
  form.SetOffer(offer);
  // Cancel, the Help-free close button and Escape all end with a result other than Accepted, so
  // they all yield nothing.
  if (form.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return form.Choice();
}

} // namespace sylvoran
