#pragma once

#include "editor/FormatChoices.h"

#include <QDialog>
#include <optional>

class QCheckBox;

namespace sylvoran {

// "Get default styles from selection": one check box per default, enabled only where the
// selection has one common value.
class TGetStylesForm final : public QDialog {
  Q_OBJECT
public:
  static constexpr int kHelpTopic = 32;
  explicit TGetStylesForm(QWidget* parent = nullptr);

  void SetOffer(const GetStylesOffer& offer);
  GetStylesChoice Choice() const;

  static std::optional<GetStylesChoice> Ask(QWidget* parent, const GetStylesOffer& offer);

  QCheckBox* FontCB = nullptr;
  QCheckBox* AlignCB = nullptr;
  QCheckBox* WrapCB = nullptr;
  QCheckBox* LineStyleCB = nullptr;
  QCheckBox* LineColorCB = nullptr;
  QCheckBox* PatternCB = nullptr;
  QCheckBox* FillColorCB = nullptr;
};

} // namespace sylvoran
