#pragma once

#include "family/FamilyFileSession.h"
#include "family/RootSelectionOptions.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace sylvoran {

class ProgressService;
class RootSelectionDialog;

// What the tree builders are asked to do after the root selection.
struct TreeBuildRequest {
  ImportKind Kind = ImportKind::Descendant;
  RecordId Root = -1;
  RootSelectionOptions Options;
  const FamilySource* Source = nullptr;
  QString FamilyFile;  // full path, for the chart's linked-database list
  QString UndoCaption; // the dialog's caption without "Import ": "descendant tree from X.fdb"
};

// The import commands of the main window: "&Descendant tree...", "&Ancestral tree...",
// "&Wheel chart..." (after the file dialog) and "(Previous import)" (F3). The window supplies
// the tree builder and the import profiles; this object owns the root-selection options.
class FamilyImport {
public:
  FamilyImport(FamilyFileSession& session, RootSelectionDialog& dialog, ProgressService& progress);

  // Builds the tree; runs inside the progress display. False when it failed or was aborted.
  std::function<bool(const TreeBuildRequest&)> BuildTree;
  // The names of the import profiles and the current one, for the dialog's list.
  std::function<QStringList()> ProfileNames;
  std::function<QString()> CurrentProfile;
  // Asks the dialog to be shown modally; true on OK. Replaceable in tests.
  std::function<bool(RootSelectionDialog&)> ShowDialog;

  RootSelectionOptions Options;

  // Opens the file, records the previous import and extracts a tree of the kind.
  bool ImportOlbranFile(const QString& path, ImportKind kind);
  // Shows the root selection for the kind with `root` preselected and, on OK, builds the tree.
  bool ExtractTree(ImportKind kind, RecordId root);
  // "(Previous import)": the current family file again, with the remembered kind and root.
  bool PreviousImport();

private:
  FamilyFileSession& session_;
  RootSelectionDialog& dialog_;
  ProgressService& progress_;
};

} // namespace sylvoran
