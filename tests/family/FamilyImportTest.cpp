/*
 * Drives FamilyImport against a written version 8 file, with the dialog and the tree builder
 * replaced by lambdas. ShowDialog types a record number into the root selection panel and accepts
 * it, and BuildTree records each request. QuietMessages counts every message, and
 * RecordingProgress keeps how the progress display was started and how often it ended. The test
 * checks that the build runs while progress is open, that the session remembers root and caption,
 * and that a repeat import reuses them.
 */
#include "FamilyFixture.h"

#include "family/JetFamilySource.h"
#include "family/ui/FamilyImport.h"
#include "family/ui/RecordGridPanel.h"
#include "family/ui/RootSelectionDialog.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

class QuietMessages final : public MessageService {
public:
  ModalResult ShowErrorHelp(const QString&, const QString&, const QString&, MessageKind, int,
                            int) override {
    ++Count;
    return ModalResult::OK;
  }
  int Count = 0;
};

// Steps and abort checks always continue; Running shows whether a build happened between
// BeginProgress and EndProgress.
class RecordingProgress final : public ProgressService {
public:
  void BeginProgress(int maximum, const QString& caption, bool abortable) override {
    Maximum = maximum;
    Caption = caption;
    Abortable = abortable;
    Running = true;
  }
  void SetProgressMax(int) override {}
  bool StepProgress(int) override { return true; }
  bool AbortRequested() const override { return false; }
  void EndProgress() override {
    Running = false;
    ++Ends;
  }
  int Maximum = 0, Ends = 0;
  QString Caption;
  bool Abortable = false, Running = false;
};

TEST(FamilyImport, RootSelectionThenBuildInsideTheProgressDisplay) {
  QTemporaryDir dir;
  const QString path = test::WriteFamilyFixture(dir.filePath(QStringLiteral("Tree.fdb")), 8);
  QuietMessages messages;
  RecordingProgress progress;
  FamilyFileSession session(messages);
  RootSelectionDialog dialog(messages);
  FamilyImport import(session, dialog, progress);

  // typed and answer are captured by reference, so later assignments change what the dialog lambda
  // does.
  QString typed = QStringLiteral("4");
  bool answer = true;
  import.ShowDialog = [&](RootSelectionDialog & d) { if (!answer) return false;
  d.Panel()->CodeBox()->setText(typed);
  return d.TryAccept();
};
QList<TreeBuildRequest> built;
bool buildResult = true;
import.BuildTree = [&](const TreeBuildRequest& r) { EXPECT_TRUE(progress.Running);
EXPECT_TRUE(r.Source&& r.Source->HasTable(QStringLiteral("tblMS")));
built << r;
return buildResult;
}; // namespace

ASSERT_TRUE(import.ImportOlbranFile(path, ImportKind::Ancestral));
ASSERT_EQ(built.size(), 1);
EXPECT_EQ(built[0].Kind, ImportKind::Ancestral);
EXPECT_EQ(built[0].Root, 4);
EXPECT_EQ(built[0].UndoCaption, QStringLiteral("ancestral tree from Tree.fdb"));
EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import ancestral tree from Tree.fdb"));
EXPECT_EQ(progress.Caption, QStringLiteral("Arranging ancestral tree"));
EXPECT_EQ(progress.Maximum, 2); // 8 rows of "tblIR" / 4
EXPECT_TRUE(progress.Abortable);
EXPECT_EQ(session.RootRecordNumber(), 4);
EXPECT_EQ(session.PrevImportCaption(), QStringLiteral("Ancestral tree from Tree.fdb"));

// F3 repeats the kind with the remembered root preselected; a failing build still ends
// the progress display.
typed = QStringLiteral("4");
buildResult = false;
// A failing build makes PreviousImport return false, yet EndProgress must still run, raising Ends
// to 2.
EXPECT_FALSE(import.PreviousImport());
ASSERT_EQ(built.size(), 2);
EXPECT_EQ(built[1].Root, 4);
EXPECT_EQ(built[1].Kind, ImportKind::Ancestral);
EXPECT_EQ(progress.Ends, 2);
EXPECT_FALSE(progress.Running);

// Cancel builds nothing.
answer = false;
// The dialog lambda returns false before touching the panel, so nothing is built and no progress
// is started.
EXPECT_FALSE(import.ExtractTree(ImportKind::Wheel, 4));
EXPECT_EQ(built.size(), 2);
EXPECT_EQ(progress.Ends, 2);
} // namespace sylvoran

} // namespace
} // namespace sylvoran
