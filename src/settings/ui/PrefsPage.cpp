/*
 * Runs every registered refresher with the Loading flag raised, and gives each page the object
 * name its tab is known by.
 */
#include "settings/ui/PrefsPage.h"

namespace sylvoran {

void PrefsContext::Refresh() {
  Loading = true;
  for (const auto& refresh : Refreshers) {
    refresh();
  }
  Loading = false;
}

TPrefsPage::TPrefsPage(PrefsContext& context, const char* name, QWidget* parent)
    : QWidget(parent), ctx_(context), bind_(context, this) {
  setObjectName(QString::fromLatin1(name));
}

} // namespace sylvoran
