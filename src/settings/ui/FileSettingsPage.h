#pragma once

// "File settings": the options every chart file keeps for itself, and saving them as the
// default of new charts.

#include "settings/ui/PrefsPage.h"

namespace sylvoran {

class TFileSettingsPage : public TPrefsPage {
  Q_OBJECT
public:
  TFileSettingsPage(PrefsContext& context, QWidget* parent);
};

} // namespace sylvoran
