#pragma once

// The tree import up to the chart elements: from a root person of a family data source (a Jet
// family file or the temporary database of a GEDCOM import) to the new elements of a
// descendant tree, an ancestral tree or a wheel chart. The layout of the kind walks the source
// and places the boxes, and one emitter makes the chart elements. Nothing here knows the chart
// document: putting the elements on a chart is the apply step's (editor/TreeApply.h).

#include "chart/ChartElement.h"
#include "family/FamilyFileSession.h"
#include "family/FamilySource.h"
#include "family/RootSelectionOptions.h"
#include "treeimport/TreeImport.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace sylvoran {

class MessageService;
class ProgressService;
struct Preferences;
struct RootSelectionSettings;

struct TreeLayoutOptions {
  // Dates the statistics box.
  QDate Today;
  TPictureHooks Pictures;
  // Generations below the root that are built at most before "This chart is too big to
  // import." (never more than TTreeImport::kMaxDepth).
  int DepthLimit = TTreeImport::kMaxDepth;
  // Runs its own progress display ("Arranging " and the kind, the rows of "tblIR" / 4,
  // abortable); off when the caller has begun one already.
  bool OwnProgress = true;
};

struct TreeLayoutResult {
  // The new top-level elements in order: the background first, behind everything, then the
  // statistics box and the tree. Their ids are the import's own, from 1 up to IdsUsed in the
  // order they were made; elements that take no id (the box groups) keep 0.
  std::vector<std::unique_ptr<TChartElement>> Elements;
  int32_t IdsUsed = 0;
  bool Aborted = false; // the user pressed Abort; what was built is in Elements
  // Part of the tree was left out ("This chart is too big to import.", or a problem in the
  // family file was shown).
  bool Incomplete = false;
  int People = 0;
  int Families = 0;
  int Generations = 0;
};

// Lays out the chart of the kind for `root` ("IDIR" of the family file, or the person code of
// the temporary database) with the settings and the line height in use, under the progress
// protocol, and makes its elements. Linked texts refer to the linked database `databaseIndex`.
TreeLayoutResult LayOutTree(ImportKind kind, const FamilySource& source, RecordId root,
                            const TreeImportSettings& settings, int32_t lineHeight,
                            int32_t databaseIndex, ProgressService& progress,
                            MessageService& messages, const TreeLayoutOptions& options = {});

// The root-selection dialog's options as the preferences keep them, and back.
RootSelectionSettings ToRootSelectionSettings(const RootSelectionOptions& options);
RootSelectionOptions ToRootSelectionOptions(const RootSelectionSettings& settings);

} // namespace sylvoran
