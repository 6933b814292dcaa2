#pragma once

// "General": hints, questions and warnings, the splash logo, handles, the mouse wheel and the
// undo history.

#include "settings/ui/PrefsPage.h"

namespace sylvoran {

class TGeneralPage : public TPrefsPage {
  Q_OBJECT
public:
  TGeneralPage(PrefsContext& context, QWidget* parent);
};

} // namespace sylvoran
