/*
 * Builds the General preferences page as one column of check boxes plus an undo-level spin box,
 * each bound through bind_ to a row of the "Prefs" section. Only the hints box has an extra
 * action, which reports the new setting to the host.
 */
#include "settings/ui/GeneralPage.h"

#include "settings/ui/PrefsWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sylvoran {

using namespace prefsui;

TGeneralPage::TGeneralPage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "GeneralSheet", parent) {
  auto* v = new QVBoxLayout(this);
  // The host hears about the change only if it supplied HintsChanged, and the value it gets is
  // read from ctx_.Prefs.ShowHints rather than from the box.
  v->addWidget(bind_.Check("HintsCB", tr("Show hints"), PreferenceRow("Prefs", "Hints"), [this] {
    if (ctx_.Host.HintsChanged) {
      ctx_.Host.HintsChanged(ctx_.Prefs.ShowHints);
    }
  }));
  struct Option {
    const char* Name;
    const char* Caption;
    const char* Key;
  };
  static constexpr Option kOptions[] = {
      {"UpdatesCB", "Check for program updates automatically", "Updates"},
      {"AdjustGridCB", "Query grid spacing on import", "AdjustGrid"},
      {"ClearPrepCB", "Warn of clearing folder in \"Prepare to send\"", "ClearPrep"},
      {"SplashCB", "Show splash logo", "Splash"},
      {"HandleSnapCB", "Snap handles to cursor", "HandleSnap"},
      {"WheelZoomCB", "Mouse wheel zooms", "WheelZoom"},
  };
  // The boxes appear in the order of kOptions. Name is the widget's object name and Key is the
  // preference key it edits.
  for (const Option& o : kOptions) {
    v->addWidget(bind_.Check(o.Name, tr(o.Caption), PreferenceRow("Prefs", o.Key)));
  }
  auto* undo = new QHBoxLayout;
  undo->addWidget(Named(new QLabel(tr("Undo levels"), this), "UndoLabel"));
  // The spin box edits the preference stored under the key "UndoSpin".
  undo->addWidget(bind_.Spin("UndoSpin", PreferenceRow("Prefs", "UndoSpin")));
  undo->addStretch();
  v->addLayout(undo);
  v->addWidget(bind_.Check("ClearUndoCB", tr("Save clears undo history"),
                           PreferenceRow("Prefs", "ClearUndo")));
  v->addStretch();
}

} // namespace sylvoran
