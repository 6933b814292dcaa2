#pragma once

#include "editor/ViewTools.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace sylvoran {

// "Scale to fit": which elements to scale and how: to the selected pages, into a number of
// pages, or by a percentage.
class TScaleForm final : public QDialog {
  Q_OBJECT
public:
  explicit TScaleForm(QWidget* parent = nullptr);

  // Prepares the choices before showing: "Selection" only with a selection, "Fit the current
  // page selection" only with a page range (else "Fit into" is chosen in its place).
  void Prepare(bool haveSelection, bool havePageRange);

  // What the user chose; the page size and the selected range are filled in by the caller.
  bool SelectionOnly() const;
  ScaleRequest Request() const;

  QRadioButton* AllRB = nullptr;
  QRadioButton* SelRB = nullptr;
  QRadioButton* PageSelRB = nullptr;
  QRadioButton* NewPageRB = nullptr;
  QRadioButton* ZoomRB = nullptr;
  QSpinBox* WideSpin = nullptr;
  QSpinBox* TallSpin = nullptr;
  QSpinBox* ZoomSpin = nullptr;
  QCheckBox* RatioCB = nullptr;

private:
  void UpdateDependents();
  QLabel* wideLabel_ = nullptr;
  QLabel* tallLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
};

} // namespace sylvoran
