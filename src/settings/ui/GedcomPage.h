#pragma once

// "GEDCOM": the options of the GEDCOM import and the trees of the tags it knows. This edition
// never shows the page.

#include "settings/ui/PrefsPage.h"

class QTreeWidget;

namespace sylvoran {

class TGedcomPage : public TPrefsPage {
  Q_OBJECT
public:
  TGedcomPage(PrefsContext& context, QWidget* parent);

  void SetTagTrees(const TagTreeRows& person, const TagTreeRows& family);

private:
  QTreeWidget* personTags_ = nullptr;
  QTreeWidget* familyTags_ = nullptr;
};

} // namespace sylvoran
