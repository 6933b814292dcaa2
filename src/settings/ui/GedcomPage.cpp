/*
 * Builds the GEDCOM import options page: six check boxes made from a table and bound to preference
 * rows, with two tag trees below them. SetTagTrees fills the trees later from flat lists of
 * (depth, caption) rows.
 */
#include "settings/ui/GedcomPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTreeWidget>

#include <algorithm>

namespace sylvoran {

TGedcomPage::TGedcomPage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "GEDCOMSheet", parent) {
  auto* grid = new QGridLayout(this);
  struct Option {
    const char* Name;
    const char* Caption;
    const char* Key;
  };
  static constexpr Option kOptions[] = {
      {"DisplayStatsCB", "Display &submitter/statistics when finished", "GEDIStats"},
      {"AddNotesCB", "Put additional data in &notes", "GEDINotes"},
      {"AddErrFileCB", "List additional data in &GEDERR.TXT", "GEDIErrFile"},
      {"InvalidDatesCB", "Convert invalid &dates to text", "GEDIDates"},
      {"SpaceCONCsCB", "Space out &CONCed data for notes", "GEDICONC"},
      {"CapsCB", "C&apitalise surnames", "GEDICaps"},
  };
  int row = 0;
  // Each option takes a whole row across both columns, so after the loop row points to the first
  // free row, where the two trees sit side by side.
  for (const Option& o : kOptions) {
    grid->addWidget(bind_.Check(o.Name, tr(o.Caption), PreferenceRow("Prefs", o.Key)), row++, 0, 1,
                    2);
  }
  personTags_ = new QTreeWidget(this);
  personTags_->setObjectName(QStringLiteral("P_GEDTagList"));
  personTags_->setHeaderLabel(tr("Person tags"));
  familyTags_ = new QTreeWidget(this);
  familyTags_->setObjectName(QStringLiteral("F_GEDTagList"));
  familyTags_->setHeaderLabel(tr("Family tags"));
  grid->addWidget(personTags_, row, 0);
  grid->addWidget(familyTags_, row, 1);
}

// The rows come in tree order, and each depth gives the item's level. The parents vector holds the
// most recent item at each level, so cutting it to the depth leaves the new item's parent at the
// back. For depths 0,1,1,0, A is top-level, B and C are children of A, and D is top-level again.
void TGedcomPage::SetTagTrees(const TagTreeRows& person, const TagTreeRows& family) {
  auto fill = [](QTreeWidget* tree, const TagTreeRows& rows) {
    // Clearing first makes a repeated call replace the trees rather than add to them.
    tree->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const auto& [depth, caption] : rows) {
      // A negative depth counts as 0. A depth deeper than the current chain cannot grow it, so
      // that item becomes a child of the deepest existing item.
      const size_t d = size_t(std::max(0, depth));
      parents.resize(std::min(parents.size(), d));
      QTreeWidgetItem* item =
          parents.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
      item->setText(0, caption);
      parents.push_back(item);
    }
  };
  fill(personTags_, person);
  fill(familyTags_, family);
}

} // namespace sylvoran
