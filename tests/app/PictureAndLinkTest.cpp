// The window's picture and linked-text commands: a picture file or a scan arrives selected in
// the middle of the view as one undo step, a damaged file or a failed scan gives its message
// and changes nothing, a scan runs on a worker thread and can be cancelled, the scanner is
// remembered by name, dropped pictures land at the drop point, and `sylvoran --update`
// refreshes a chart's linked text from a changed family file.

#include "../support/ScriptedScanner.h"
#include "../support/TestServices.h"
#include "FamilyFileBuilder.h"

#include "app/LinkedTextActions.h"
#include "app/MainWindow.h"
#include "app/PictureActions.h"
#include "chart/ChartImage.h"
#include "chart/ChartText.h"
#include "editor/ChartEditor.h"
#include "linkedtext/ui/LinksForm.h"
#include "linkedtext/ui/TreeLinkForm.h"
#include "linkedtext/ui/UpdTxtForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Tests that need these picture files skip themselves when the directory is absent, so the rest of
// the suite still runs without it.
const QString kPictures = QStringLiteral(SYLVORAN_TESTDATA_DIR "/pictures");

class PictureCommandTest : public ::testing::Test {
protected:
  // The window is resized, shown and given one round of events before any test runs, because the
  // tests read the visible centre and convert screen points, and both depend on the view's real
  // geometry.
  PictureCommandTest() : window(messages, AppPaths{}) {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    // The tests use this pointer without checking it, so the window must own a child object with
    // exactly this name.
    actions = window.findChild<PictureActions*>("PictureActions");
    // The scanner's ownership moves into the actions object; the raw pointer stays behind so each
    // test can script devices and results, and it stays valid only while the actions object holds
    // the scanner.
    auto s = std::make_unique<testing::ScriptedScanner>();
    scanner = s.get();
    actions->ScannerDevice = std::move(s);
    // The source selection takes the device it offers first.
    actions->AskScanner = [](const std::vector<ScannerDevice>&, int offered) {
      // Returning the index it was offered means the remembered device is used without a question.
      return std::optional<int>(offered);
    };
  }

  // A new picture follows the mouse like a paste: a click where it stands puts it down.
  void PlacePending() {
    ChartEditor& editor = window.Editor();
    // Anything but paste placement returns at once, so this can follow an import that placed
    // nothing.
    if (editor.State() != InteractionState::PastePlacement)
      return;
    // The newest element is taken to be the pending picture; its centre is summed in int64_t so
    // that Left + Width / 2 cannot overflow int32_t before it is turned into screen coordinates
    // (Left 1000, Width 100 gives 1050).
    const TChartElement& e = *window.Document().Elements().back();
    const QPoint at(window.View().ChartToScreenX(int64_t{e.Left} + e.Width / 2),
                    window.View().ChartToScreenY(int64_t{e.Top} + e.Height / 2));
    editor.MousePress(Qt::LeftButton, at, Qt::NoModifier);
    editor.MouseRelease(Qt::LeftButton, at, Qt::NoModifier);
  }

  // Keeps only the picture elements, in the document's order, and skips every other kind of
  // element.
  std::vector<TChartImage*> Pictures() {
    std::vector<TChartImage*> out;
    for (const auto& e : window.Document().Elements()) {
      if (auto* p = dynamic_cast<TChartImage*>(e.get()))
        out.push_back(p);
    }
    return out;
  }

  testing::ScriptedMessageService messages;
  MainWindow window;
  PictureActions* actions = nullptr;
  testing::ScriptedScanner* scanner = nullptr;
};

TEST_F(PictureCommandTest, PictureFileArrivesSelectedInTheMiddleAsOneStep) {
  if (!QDir(kPictures).exists())
    GTEST_SKIP() << "test pictures not found";
  // The centre is read before the import; a 100 by 100 picture is centred when Left + 50 and Top +
  // 50 match it.
  const ChartPoint centre = window.View().VisibleCentre();
  actions->AskPictureFile = [] { return kPictures + "/ImgFile.PNG"; };
  actions->ImageFromFile();
  ASSERT_EQ(Pictures().size(), 1u);
  TChartImage* p = Pictures()[0];
  EXPECT_EQ(window.Editor().State(), InteractionState::PastePlacement);
  EXPECT_FALSE(p->Visible); // until a click puts it down
  PlacePending();
  EXPECT_TRUE(p->Visible);
  EXPECT_EQ(p->Width, 100);
  EXPECT_EQ(p->Height, 100);
  EXPECT_NEAR(p->Left + 50, centre.X, 1);
  EXPECT_NEAR(p->Top + 50, centre.Y, 1);
  EXPECT_TRUE(p->IsSelected());
  EXPECT_TRUE(window.Document().Modified);
  // Undo index 1 shows that the import and the placing click together make one undo step, whose
  // description is "< " followed by the file name.
  EXPECT_EQ(window.Document().UndoIndex(), 1);
  EXPECT_EQ(window.Document().State().Description, "< ImgFile.PNG");
  EXPECT_EQ(window.Document().State().ActionCode, uaImportImage);
  EXPECT_TRUE(messages.Log.empty());

  window.UndoCommand();
  EXPECT_TRUE(Pictures().empty());

  // Cancelling the dialog does nothing.
  actions->AskPictureFile = [] { return QString(); };
  // An empty string from the file dialog counts as a cancel and adds nothing.
  actions->ImageFromFile();
  EXPECT_TRUE(Pictures().empty());
}

TEST_F(PictureCommandTest, DamagedPictureGivesTheMessageAndNothingElse) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("broken.jpg");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xff\xd8\xff\xe0 not really a jpeg");
  f.close();
  // The failed import returns false, leaves the undo index at 0 and the document unmodified, and
  // logs exactly one error.
  EXPECT_FALSE(actions->ImportPictureFile(bad));
  EXPECT_TRUE(Pictures().empty());
  EXPECT_EQ(window.Document().UndoIndex(), 0);
  EXPECT_FALSE(window.Document().Modified);
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Error);
  EXPECT_EQ(messages.Log[0].Message, "Could not import image file \"" + bad + "\".");
  EXPECT_TRUE(messages.Log[0].Todo.startsWith(u"Try a different image file"));
}

TEST_F(PictureCommandTest, ScannerSourceIsChosenOncePerRun) {
  // The remembered device "other:2" is second in the list, so the question must offer index 1; the
  // asker answers 0, so "flat:1" is scanned and then stored in the preferences.
  scanner->Present = {{"flat:1", "Maker Flatbed (flatbed scanner)"}, {"other:2", "Other"}};
  scanner->Next.Result = ScanResult::Status::Scanned;
  scanner->Next.Image = QImage(120, 80, QImage::Format_RGB32);
  scanner->Next.Image.fill(Qt::red);
  window.Prefs().ScannerDevice = "other:2"; // chosen in an earlier run
  int asked = 0;
  int offered = -1;
  actions->AskScanner = [&](const std::vector<ScannerDevice>&, int first) -> std::optional<int> {
    ++asked;
    offered = first;
    return 0;
  };
  // The first scan of the run asks, offering the device of the earlier run first. The real
  // worker thread and progress dialog run the scan.
  actions->ImageFromScanner();
  PlacePending();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(scanner->LastDevice, "flat:1");
  EXPECT_EQ(window.Prefs().ScannerDevice, "flat:1");
  ASSERT_EQ(Pictures().size(), 1u);
  EXPECT_EQ(Pictures()[0]->Width, 120);
  EXPECT_EQ(Pictures()[0]->Height, 80);
  // A scanned picture's undo description is "< " followed by the device's display name, not its
  // identifier.
  EXPECT_EQ(window.Document().State().Description, "< Maker Flatbed (flatbed scanner)");

  // The second scan goes straight to the device chosen before.
  actions->ImageFromScanner();
  PlacePending();
  // The count stays at 1 because the choice is asked once per PictureActions object, while the
  // scanner records a second scan.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(scanner->Scans, 2);
  EXPECT_EQ(Pictures().size(), 2u);

  // The next run asks again, with this run's choice first.
  PictureActions nextRun(window);
  // A fresh actions object with the same devices stands for the next run; the preferences now hold
  // "flat:1", so index 0 is offered first.
  auto nextScanner = std::make_unique<testing::ScriptedScanner>();
  nextScanner->Present = scanner->Present;
  nextRun.ScannerDevice = std::move(nextScanner);
  nextRun.AskScanner = [&](const std::vector<ScannerDevice>&, int first) -> std::optional<int> {
    ++asked;
    offered = first;
    return std::nullopt; // cancelled: nothing happens
  };
  nextRun.ImageFromScanner();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(Pictures().size(), 2u);
}

// The cases share one message log, and each failure appends exactly one entry, so the expected
// counts go 1, 2, 3, and a cancel leaves the count at 3.
TEST_F(PictureCommandTest, FailedCancelledAndMissingScans) {
  // No scanner at all.
  actions->ImageFromScanner();
  // With no devices present the command gives a warning and does not scan.
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Warning);

  // The scanner's own error as a warning.
  scanner->Present = {{"flat:1", "Flatbed"}};
  // A Failed result passes the scanner's own error text through unchanged as a warning.
  scanner->Next.Result = ScanResult::Status::Failed;
  scanner->Next.Error = "Document feeder jammed";
  actions->ImageFromScanner();
  ASSERT_EQ(messages.Log.size(), 2u);
  EXPECT_EQ(messages.Log[1].Message, "Document feeder jammed");
  EXPECT_EQ(messages.Log[1].Kind, MessageKind::Warning);

  // A scan without a picture.
  scanner->Next = ScanResult{ScanResult::Status::Scanned, QImage(), {}};
  // A Scanned status with a null image counts as a failed import: an error, not a warning.
  actions->ImageFromScanner();
  ASSERT_EQ(messages.Log.size(), 3u);
  EXPECT_EQ(messages.Log[2].Message, "Could not import scanned image.");
  EXPECT_EQ(messages.Log[2].Kind, MessageKind::Error);

  // Cancel while the scan runs: the window keeps handling events and the scan stops.
  scanner->WaitForCancel = true;
  // The Cancel button is pressed as soon as the progress dialog shows.
  QTimer poll;
  // ImageFromScanner does not return until the scan ends, so the click has to come from this timer
  // firing inside the progress dialog's event loop.
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&poll] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QProgressDialog*>(w);
      // Only a visible progress dialog counts, and its first push button is taken to be Cancel.
      auto* button = d && d->isVisible() ? d->findChild<QPushButton*>() : nullptr;
      if (button) {
        // The timer stops before the click, so a dialog that is still closing is not clicked a
        // second time.
        poll.stop();
        button->click();
      }
    }
  });
  poll.start();
  actions->ImageFromScanner();
  // A cancelled scan adds no message, no picture and no undo step.
  EXPECT_EQ(messages.Log.size(), 3u);
  EXPECT_TRUE(Pictures().empty());
  EXPECT_EQ(window.Document().UndoIndex(), 0);
}

TEST_F(PictureCommandTest, DroppedPicturesLandAtTheDropPoint) {
  if (!QDir(kPictures).exists())
    GTEST_SKIP() << "test pictures not found";
  QTemporaryDir dir;
  const QString notes = dir.filePath("notes.txt");
  QFile f(notes);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("words");
  f.close();
  // The text file yields no picture, so only the two picture files land; both arrive in one undo
  // step.
  actions->DropPictures({kPictures + "/ImgFile.GIF", notes, kPictures + "/ImgFile.TIF"},
                        QPoint(30, 40));
  const auto pictures = Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  const int32_t x = window.View().ScreenToChartX(30), y = window.View().ScreenToChartY(40);
  EXPECT_EQ(pictures[0]->Left, x);
  EXPECT_EQ(pictures[0]->Top, y);
  // Each later picture sits to the right of the one before: the first is 100 units wide and a
  // 5-unit gap follows, so with x = 200 the second Left is 305.
  EXPECT_EQ(pictures[1]->Left, x + 100 + 5);
  EXPECT_EQ(pictures[1]->Top, y);
  EXPECT_EQ(window.Document().UndoIndex(), 1);
  EXPECT_EQ(window.Document().State().ActionCode, uaFileDrop);
}

TEST_F(PictureCommandTest, LinkedDatabasesReplaceIsOneUndoStep) {
  QTemporaryDir dir;
  const QString moved = dir.filePath("moved.fdb");
  QFile f(moved);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The list entry shows the file name followed by the second field in brackets, as the expected
  // text "(2)" shows.
  window.Document().DatabaseList().push_back(TDBLink{"/gone/family.fdb", 2, false});
  window.Document().DatabaseList().push_back(TDBLink{"/tree.ged", 1, false});
  auto* actionsLink = window.findChild<LinkedTextActions*>("LinkedTextActions");
  ASSERT_TRUE(actionsLink);
  LinksForm& form = actionsLink->DatabasesForm();
  form.Refresh();
  ASSERT_EQ(form.DBListBox()->count(), 2);
  EXPECT_EQ(form.DBListBox()->item(0)->text(), "/gone/family.fdb (2)");

  // The .ged entry is not a family file, so the name box stays off.
  form.ChooseEntry(1); // not a family file: nothing to replace
  EXPECT_FALSE(form.NameEdit()->isEnabled());
  form.ChooseEntry(0);
  EXPECT_TRUE(form.NameEdit()->isEnabled());
  // Replace is enabled only when the new name is an existing file; the empty file "moved.fdb" was
  // created for exactly this reason.
  form.SetNewName(dir.filePath("missing.fdb"));
  EXPECT_FALSE(form.ReplaceButton()->isEnabled());
  form.SetNewName(moved);
  EXPECT_TRUE(form.ReplaceButton()->isEnabled());
  EXPECT_TRUE(form.Replace());
  EXPECT_EQ(form.DBListBox()->item(0)->text(), moved + " (2)");
  EXPECT_TRUE(window.Document().Modified);
  // Undo brings the old path back, so the replace was recorded as an undo step.
  window.UndoCommand();
  EXPECT_EQ(window.Document().DatabaseList()[0].FileName, "/gone/family.fdb");
}

TEST_F(PictureCommandTest, UpdateDialogOffersOnlyUsedDatabases) {
  UpdTxtForm form;
  // The entry whose second field is 0 is left out, and the list shows bare file names rather than
  // full paths.
  form.Prepare({TDBLink{"/a/one.fdb", 2, false}, TDBLink{"/b/unused.fdb", 0, false},
                TDBLink{"/c/three.fdb", 1, false}},
               false);
  ASSERT_EQ(form.DBList()->count(), 2);
  EXPECT_EQ(form.DBList()->item(0)->text(), "one.fdb");
  EXPECT_EQ(form.DBList()->item(1)->text(), "three.fdb");
  EXPECT_FALSE(form.SelectionRB()->isEnabled());
  EXPECT_FALSE(form.SelectionOnly());
  EXPECT_TRUE(form.AllDatabases());
  EXPECT_FALSE(form.DBList()->isEnabled());
  form.AllDBCB()->setChecked(false);
  EXPECT_TRUE(form.DBList()->isEnabled());
  form.DBList()->item(1)->setSelected(true);
  // The chosen indices refer to the full database list, not to the rows: row 1 is three.fdb, which
  // is entry 2.
  EXPECT_EQ(form.ChosenDatabases(), std::vector<int>{2});
}

// ---------------------------------------------------------------- sylvoran --update

QString Stored(int year) {
  // For 1850 this gives "0003041850" followed by eight zeros.
  return QStringLiteral("000304%1").arg(year) + QStringLiteral("00000000");
}

// Writes a family file that holds one person whose birth fields come from the year; for 1850,
// BirthSD is 1850 * 10000 + 403 = 18500403.
bool WriteFamily(const QString& path, int johnBorn) {
  FamilyFileBuilder b(10);
  bool ok = b.Add("tblIR", {{"IDIR", 1},
                            {"ID", 101},
                            {"Surname", "Smith"},
                            {"GivenName", "John"},
                            {"BirthD", Stored(johnBorn)},
                            {"BirthSD", johnBorn * 10000 + 403}});
  // Any existing file is removed first so that the save writes a fresh file; the result is false
  // if either Add or Save fails.
  QFile::remove(path);
  return ok && b.Save(path);
}

struct CommandRun {
  // An Exit of -1 means the process timed out or did not end normally.
  int Exit = -1;
  QString Out, Err;
};

CommandRun Sylvoran(const QTemporaryDir& home, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // HOME points to the temporary directory and XDG_DATA_HOME is removed, so the program's per-user
  // files resolve under that directory.
  env.insert("HOME", home.path());
  env.remove("XDG_DATA_HOME");
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(SYLVORAN_EXE), args);
  CommandRun r;
  // The wait is capped at 120000 ms, two minutes; on timeout the run comes back with Exit -1 and
  // no output.
  if (!p.waitForFinished(120000))
    return r;
  r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.Err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

TEST(UpdateCommand, RefreshesLinkedTextAndReportsFailedFiles) {
  QTemporaryDir home;
  const QString fdb = home.filePath("family.fdb");
  const QString chart = home.filePath("chart.syd");
  ASSERT_TRUE(WriteFamily(fdb, 1850));
  // The chart is first exported from the family file; the test then checks that the year appears
  // in the saved chart.
  CommandRun r = Sylvoran(home, {"--export", chart, "-d", "-p", "1", fdb});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  const QByteArray drawn = [&] {
    QFile f(chart);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_TRUE(drawn.contains("1850"));

  // Nothing changed: the chart is left as it was.
  r = Sylvoran(home, {"--update", chart});
  EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
  // An update with nothing new reports zero changes and still exits with 0.
  EXPECT_TRUE(r.Out.contains("0 linked texts changed")) << r.Out.toStdString();

  ASSERT_TRUE(WriteFamily(fdb, 1851));
  // After the year changes to 1851 exactly one linked text changes, and the old year disappears
  // from the saved chart.
  r = Sylvoran(home, {"--update", chart});
  EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains("1 linked text changed")) << r.Out.toStdString();
  QFile f(chart);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray updated = f.readAll();
  f.close();
  EXPECT_TRUE(updated.contains("1851"));
  EXPECT_FALSE(updated.contains("1850"));

  // A family file that has gone: named, exit 1, the chart untouched.
  ASSERT_TRUE(QFile::remove(fdb));
  // A missing family file makes the update exit with 1 and name the file's path on standard error,
  // and the chart's bytes stay as they were.
  r = Sylvoran(home, {"--update", chart});
  EXPECT_EQ(r.Exit, 1);
  EXPECT_TRUE(r.Err.contains(fdb)) << r.Err.toStdString();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), updated);

  // No chart at all.
  EXPECT_EQ(Sylvoran(home, {"--update", home.filePath("none.syd")}).Exit, 1);
  // With no chart argument at all the only check is a non-zero exit.
  EXPECT_NE(Sylvoran(home, {"--update"}).Exit, 0);
}

} // namespace
} // namespace sylvoran
