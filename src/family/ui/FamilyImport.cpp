/*
 * Runs the import commands: the session opens the family database, the root-selection dialog is
 * shown, and on OK the file is opened again and a TreeBuildRequest goes to the window's builder
 * inside a progress display. ImportOlbranFile and PreviousImport both end in ExtractTree. The
 * dialog's options are kept in Options, so the next dialog starts from them. The chosen root is
 * written back to the session, where PreviousImport finds it.
 */
#include "family/ui/FamilyImport.h"

#include "family/JetFamilySource.h"
#include "family/ui/RootSelectionDialog.h"
#include "messages/Catalogue.h"
#include "messages/ProgressService.h"

#include <QFileInfo>

namespace sylvoran {

FamilyImport::FamilyImport(FamilyFileSession& session, RootSelectionDialog& dialog,
                           ProgressService& progress)
    : session_(session), dialog_(dialog), progress_(progress) {
  // The default shows the dialog modally and takes only OK as acceptance.
  ShowDialog = [](RootSelectionDialog& d) { return d.exec() == QDialog::Accepted; };
}

bool FamilyImport::ImportOlbranFile(const QString& path, ImportKind kind) {
  // A file that fails to open stops here, before the previous import is overwritten.
  if (!session_.OpenOlbranDatabase(path, false, false))
    return false;
  session_.SetPrevImport(QFileInfo(path).fileName(), kind);
  return ExtractTree(kind, session_.RootRecordNumber());
}

bool FamilyImport::ExtractTree(ImportKind kind, RecordId root) {
  const FamilySource* source = session_.Source();
  if (!source)
    return false;
  const QString caption = session_.RootDialogCaption(kind);
  dialog_.Prepare(kind, source, root, caption, Options,
                  ProfileNames ? ProfileNames() : QStringList(),
                  CurrentProfile ? CurrentProfile() : QString());
  // A null ShowDialog counts as a cancel, so nothing is built.
  if (!ShowDialog || !ShowDialog(dialog_))
    return false;
  Options = dialog_.Options();
  // The root is stored even when the reopening below fails.
  session_.SetRootRecordNumber(dialog_.SelectedRin());

  // Every table is needed from here on.
  const QString file = session_.CurrentFamilyFile();
  if (!session_.OpenOlbranDatabase(file, true, false))
    return false;

  const Catalogue& cat = Catalogue::Current();
  progress_.BeginProgress(
      session_.ProgressMaximum(),
      FillPlaceholders(cat.Str(Str::Arranging), {FamilyFileSession::KindWord(kind)}), true);
  TreeBuildRequest request;
  request.Kind = kind;
  request.Root = dialog_.SelectedRin();
  request.Options = Options;
  request.Source = session_.Source();
  request.FamilyFile = file;
  // Drops as many leading characters as the catalogue's "Import" string has, so the caption must
  // begin with it.
  request.UndoCaption = caption.mid(cat.Str(Str::Import).size());
  bool built = false;
  // With no builder set the result is false, but the progress display is still closed.
  if (BuildTree)
    built = BuildTree(request);
  progress_.EndProgress(); // also when the builder failed
  return built;
}

bool FamilyImport::PreviousImport() {
  if (!session_.PrevImportEnabled())
    return false;
  // Opens with all tables before the dialog; ExtractTree opens the same file again after OK.
  if (!session_.OpenOlbranDatabase(session_.CurrentFamilyFile(), true, false))
    return false;
  return ExtractTree(session_.PrevImportKind(), session_.RootRecordNumber());
}

} // namespace sylvoran
