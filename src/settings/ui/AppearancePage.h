#pragma once

// "Appearance": the snap grid, the enlarged text, and how the chart is displayed.

#include "settings/ui/PrefsPage.h"

#include <vector>

class QCheckBox;
class QPushButton;

namespace sylvoran {

class TAppearancePage : public TPrefsPage {
  Q_OBJECT
public:
  TAppearancePage(PrefsContext& context, QWidget* parent);

  void WindowShowing() override;

private:
  QWidget* MakeGridGroup();
  QWidget* MakeEnlargeGroup();
  QWidget* MakeDisplayGroup();
  void UpdateEnabling();
  void GridSpacingChanged();

  QCheckBox* gridVisCB_ = nullptr;
  QWidget* gridSample_ = nullptr;
  QPushButton* getGridBtn_ = nullptr;
  std::vector<QWidget*> gridSpacingWidgets_;
  std::vector<QWidget*> gridDisplayWidgets_;
  std::vector<QWidget*> enlargeWidgets_;
};

} // namespace sylvoran
