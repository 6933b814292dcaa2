#pragma once

#include "treeimport/SelectionStyles.h"

#include <QDialog>

class QCheckBox;

namespace sylvoran {

// "Get visual styles from selection", shown by the Preferences button "Get styles": one check
// box per style; a box is enabled only when the selection offers an unmixed value for it, and a
// disabled box is unchecked.
class TGetStylesDialog : public QDialog {
  Q_OBJECT
public:
  explicit TGetStylesDialog(const TSelectionStyles& styles, QWidget* parent = nullptr);

  // The ticked boxes.
  TStyleChoice Choice() const;

  // The check boxes, for tests: "Names", "Person details", "Marriage details", "Text
  // alignment", "Word wrapping", "Normal", "Marriage", "Probable", "Box style".
  QCheckBox* NamesCB = nullptr;
  QCheckBox* DetailsCB = nullptr;
  QCheckBox* MarriageFontCB = nullptr;
  QCheckBox* AlignCB = nullptr;
  QCheckBox* WrapCB = nullptr;
  QCheckBox* NormalCB = nullptr;
  QCheckBox* MarriageLineCB = nullptr;
  QCheckBox* ProbableCB = nullptr;
  QCheckBox* BoxCB = nullptr;
};

// Shows the dialog for the selection and, on OK, copies the ticked styles into `options`.
// False when cancelled.
bool GetStylesFromSelection(const std::vector<const TChartElement*>& selection,
                            ImportOptions& options, QWidget* parent = nullptr);

} // namespace sylvoran
