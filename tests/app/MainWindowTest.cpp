/*
 * Exercises the main window end to end through its public commands and synthetic Qt events: zoom
 * from the box, the wheel and the menu, progress with Escape, clearing and closing with the save
 * question, saving and opening chart files, drawing and moving with the mouse, command-line and
 * dropped GEDCOM imports, the View menu's tool windows and their stored places, the splash, the
 * palette and button icons. The shared fixture shows an 800 by 600 window with a scripted message
 * service. Its queued Answers reply to each question and its Log records every message, so tests
 * queue answers before the call and read the log after. The import tests build their own windows
 * on the real data folder and skip when the shared GEDCOM sample is absent.
 */
#include "app/MainWindow.h"
#include "app/ButtonBarActions.h"
#include "app/SplashWindow.h"
#include "app/ViewToolWindows.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/Outline.h"
#include "editor/ChartEditor.h"
#include "editor/ui/CommandActions.h"
#include "editor/ui/ViewToolForms.h"
#include "family/ui/RecordGridPanel.h"
#include "family/ui/RootSelectionDialog.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include "../support/TestServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
  // The window is shown and pending events processed, so visibility checks and the area's size
  // hold before any test runs; `messages` is declared first, so it outlives the window that uses
  // it.
  MainWindowTest() : window(messages, AppPaths{}) {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
  }
  testing::ScriptedMessageService messages;
  MainWindow window;
};

TEST_F(MainWindowTest, StartsUntitledAtHundredPercent) {
  EXPECT_EQ(window.windowTitle(), "Sylvoran Olbran Edition - (untitled)");
  EXPECT_EQ(window.StatusPanel(1)->text(), "Zoom:100%");
  EXPECT_EQ(window.StatusPanel(2)->text(), " Selected:0");
  // Save stays disabled until the chart is marked modified.
  EXPECT_FALSE(window.SaveAction()->isEnabled());
  window.SetModified();
  EXPECT_TRUE(window.SaveAction()->isEnabled());
  window.RefreshTitle();
  EXPECT_FALSE(window.Document().Modified);
}

TEST_F(MainWindowTest, ZoomBoxRefusesBadTextAndKeepsThePrevious) {
  // Zoom holds 100 divided by the percentage: 200 % gives 0.5, and 400 % gives 0.25.
  EXPECT_TRUE(window.ApplyZoomText("200"));
  EXPECT_EQ(window.StatusPanel(1)->text(), "Zoom:200%");
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.5f);
  // Above 400 %, too small, or not a number: each is refused, the box shows the previous text
  // again and the zoom does not move.
  for (const char* bad : {"400.1", "0.0005", "big"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(window.ApplyZoomText(bad));
    EXPECT_EQ(window.ZoomBox()->currentText(), "200");
    EXPECT_FLOAT_EQ(window.View().Zoom, 0.5f);
  }
  EXPECT_TRUE(window.ApplyZoomText("400"));
  window.ZoomIn();
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.25f) << "no step above 400 %";
  // ZoomOut from 400 % lands on 200 %, the next lower step.
  window.ZoomOut();
  EXPECT_EQ(window.StatusPanel(1)->text(), "Zoom:200%");
  window.ZoomNormal();
  EXPECT_EQ(window.StatusPanel(1)->text(), "Zoom:100%");
}

TEST_F(MainWindowTest, CtrlWheelZoomsInAwayFromTheUser) {
  // Builds a vertical wheel event at (100, 100) with the given delta, buttons and modifiers and
  // sends it straight to the chart area.
  const auto wheel = [&](int delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), buttons, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.Area(), &e);
  };
  wheel(120, Qt::NoButton, Qt::ControlModifier);
  // One notch of 120 with Ctrl multiplies Zoom by 0.94, about 106 %; forty notches of 1200 then
  // pin it at 0.25.
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.94f);
  for (int i = 0; i < 40; ++i) {
    wheel(1200, Qt::NoButton, Qt::ControlModifier);
  }
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.25f) << "never beyond 400 %";
  wheel(-1200, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.25f) << "no zoom while the left button is held";
  wheel(-120, Qt::NoButton, Qt::NoModifier);
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.25f) << "the plain wheel scrolls";
  // "Mouse wheel zooms" gives the plain wheel its zoom back; Shift still scrolls sideways.
  window.Prefs().WheelZooms = true;
  wheel(-120, Qt::NoButton, Qt::NoModifier);
  // With WheelZooms a notch toward the user divides by 0.94: 0.25 / 0.94 is about 0.266; Shift
  // still scrolls, leaving the zoom there.
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.25f / 0.94f);
  wheel(-120, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(window.View().Zoom, 0.25f / 0.94f);
}

TEST_F(MainWindowTest, ZoomWithNothingSelectedKeepsTheViewCentre) {
  window.View().WindowOrigin = {5000, 7000};
  // Recomputes the visible extent for the new origin, which VisibleCentre reads.
  window.UpdateViewExtent();
  const ChartPoint before = window.View().VisibleCentre();
  window.ApplyZoomText("50");
  const ChartPoint after = window.View().VisibleCentre();
  // A zoom with nothing selected keeps the centre within one chart unit.
  EXPECT_NEAR(after.X, before.X, 1);
  EXPECT_NEAR(after.Y, before.Y, 1);
}

TEST_F(MainWindowTest, ClearChartAsksTheSaveQuestion) {
  // One element plus SetModified makes the chart one that asks before clearing.
  auto line = std::make_unique<TChartLine>(0, &window.Document().NextElementId());
  window.Document().AddElement(std::move(line));
  window.SetModified();

  messages.Answers = {ModalResult::Cancel};
  EXPECT_FALSE(window.ClearChart(true));
  EXPECT_EQ(window.Document().Elements().size(), 1u);

  // "Yes" with a save that fails keeps the chart.
  window.SaveHandler = [] { return false; };
  messages.Answers = {ModalResult::Yes};
  EXPECT_FALSE(window.ClearChart(true));
  EXPECT_EQ(window.Document().Elements().size(), 1u);

  messages.Answers = {ModalResult::No};
  EXPECT_TRUE(window.ClearChart(true));
  EXPECT_TRUE(window.Document().Elements().empty());
  // A cleared chart starts its element numbering again at 1.
  EXPECT_EQ(window.Document().NextElementId(), 1);
  // There are three questions for the three calls; the last call below adds none.
  EXPECT_EQ(messages.Log.size(), 3u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Confirm);
  EXPECT_EQ(messages.Log[0].Buttons, ButtonYes | ButtonNo | ButtonCancel);

  EXPECT_TRUE(window.ClearChart(true)) << "an unmodified chart asks nothing";
  EXPECT_EQ(messages.Log.size(), 3u);
}

TEST_F(MainWindowTest, ClosingWithAnUnsavedChartCanBeCancelled) {
  window.SetModified();
  messages.Answers = {ModalResult::Cancel};
  // close() returns false when Cancel keeps the window; No discards the changes and lets it close.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  messages.Answers = {ModalResult::No};
  EXPECT_TRUE(window.close());
}

TEST_F(MainWindowTest, EscapeAbortsAndOtherKeysAreSwallowed) {
  // A progress of 100 steps that Escape is expected to abort.
  window.BeginProgress(100, "Importing", true);
  // Keys arrive while the operation lets events run.
  QTimer::singleShot(0, [&] {
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // A plain key aimed at the zoom box while the operation runs is swallowed; the box text
    // checked at the end confirms it.
    QApplication::sendEvent(window.ZoomBox(), &a);
    EXPECT_FALSE(window.AbortRequested()) << "other keys do nothing";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.Area(), &esc);
  });
  int steps = 0;
  QElapsedTimer timer;
  timer.start();
  // Steps until one is refused after the abort; the 5-second limit ends the loop if Escape never
  // takes effect.
  while (window.StepProgress(steps) && timer.elapsed() < 5000) {
    ++steps;
    QApplication::processEvents();
  }
  EXPECT_TRUE(window.AbortRequested());
  EXPECT_FALSE(window.InProgress()) << "a refused step ends the operation";
  EXPECT_TRUE(window.StepProgress(0)) << "outside an operation a step goes on";
  EXPECT_EQ(window.ZoomBox()->currentText(), "100") << "the swallowed key changed nothing";
}

TEST_F(MainWindowTest, ProgressMaximumIsNeverZero) {
  // A maximum of 0, whether given at the start or set later, still lets every step go on.
  window.BeginProgress(0, "Nothing", false);
  EXPECT_TRUE(window.StepProgress(0));
  window.SetProgressMax(0);
  EXPECT_TRUE(window.StepProgress(5));
  window.EndProgress();
  window.EndProgress(); // a second end is harmless
  EXPECT_FALSE(window.InProgress());
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

TEST_F(MainWindowTest, SaveAsOpenAndUndoThroughTheFileCommands) {
  QTemporaryDir dir;
  const QString file = dir.filePath("family");
  // Returns the path without an extension; the save adds .syd and stores the absolute path.
  window.AskSaveFileName = [&] { return file; };
  auto box = std::make_unique<TChartShape>(0, &window.Document().NextElementId());
  box->Left = 10;
  box->Top = 20;
  box->Width = 100;
  box->Height = 50;
  window.Document().CopyElementList(uaAdd, "add");
  window.Document().AddElement(std::move(box));
  window.SetModified();

  ASSERT_TRUE(window.SaveAsCommand());
  EXPECT_EQ(window.Document().ChartFileName, QFileInfo(file + ".syd").absoluteFilePath());
  EXPECT_FALSE(window.Document().Modified);
  EXPECT_TRUE(window.windowTitle().endsWith("family.syd"));

  ASSERT_TRUE(window.NewCommand()) << "an unmodified chart asks nothing";
  EXPECT_TRUE(window.Document().Elements().empty());
  // Reading the file back gives the one 100-wide box and one entry in the recent files.
  ASSERT_TRUE(window.OpenFile(file + ".syd"));
  ASSERT_EQ(window.Document().Elements().size(), 1u);
  EXPECT_EQ(window.Document().Elements()[0]->Width, 100);
  EXPECT_EQ(window.Document().RecentFiles.size(), 1);

  // A cancelled Save as saves nothing and the question stops the New that asked.
  window.SetModified();
  window.AskSaveFileName = [] { return QString(); };
  // Without a file name, saving must go through Save as, whose dialog now returns nothing.
  window.Document().ChartFileName.clear();
  // Yes to the save question leads to the cancelled Save as, so New returns false and the box
  // stays.
  messages.Answers = {ModalResult::Yes};
  EXPECT_FALSE(window.NewCommand());
  EXPECT_EQ(window.Document().Elements().size(), 1u);
}

TEST_F(MainWindowTest, ABrokenFileLeavesTheOpenChartAlone) {
  QTemporaryDir dir;
  QFile bad(dir.filePath("bad.syd"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The file begins like a chart file but holds nothing valid after that.
  bad.write("##Sylvoran2_Data## but not really");
  bad.close();
  window.Document().AddElement(
      std::make_unique<TChartShape>(0, &window.Document().NextElementId()));
  EXPECT_FALSE(window.OpenFile(bad.fileName()));
  // The failed open leaves the element already on the chart and reports a warning.
  EXPECT_EQ(window.Document().Elements().size(), 1u);
  ASSERT_FALSE(messages.Log.empty());
  EXPECT_EQ(messages.Log.back().Kind, MessageKind::Warning);
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  // Local and global positions both come from `p`; sendEvent delivers the event at once, without
  // the event queue.
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, QPoint to) {
  SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // Moves through the midpoint before the end, so the widget sees motion with the left button
  // held, as in a real drag.
  SendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST_F(MainWindowTest, TheMouseDrawsMovesAndUndoPutsBack) {
  window.Editor().Commands().Run(Cmd::ToolRectangle);
  // With the rectangle tool, a 100 by 60 pixel drag draws one box.
  Drag(window.Area(), QPoint(100, 100), QPoint(200, 160));
  ASSERT_EQ(window.Document().Elements().size(), 1u);
  const TChartElement* box = window.Document().Elements()[0].get();
  EXPECT_EQ(box->Kind, ekBox);
  const int32_t left = box->Left;
  EXPECT_TRUE(window.Document().Modified);

  window.Editor().Commands().Run(Cmd::ToolPointer);
  // The pointer drag starts inside the new box and moves 40 pixels right; at 100 % that is 40
  // chart units.
  Drag(window.Area(), QPoint(150, 130), QPoint(190, 150));
  EXPECT_EQ(window.Document().Elements()[0]->Left, left + 40);

  // The first undo takes back the move, the second the drawing; redo draws it again.
  window.UndoCommand();
  EXPECT_EQ(window.Document().Elements()[0]->Left, left);
  window.UndoCommand();
  EXPECT_TRUE(window.Document().Elements().empty());
  window.RedoCommand();
  EXPECT_EQ(window.Document().Elements().size(), 1u);
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

TEST(MainWindowImport, TheCommandLineDrawsADescendantTreeFromGedcom) {
  const QString ged = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/TGC55CLF.ged");
  // Depends on the shared GEDCOM sample; without it the test is skipped rather than failed.
  if (!QFileInfo::exists(ged)) {
    GTEST_SKIP() << "shared test data not found: " << ged.toStdString();
  }
  QTemporaryDir dir;
  // Documents, user data and the temporary database all go into the temporary directory; data
  // comes from the real data folder.
  AppPaths paths;
  paths.DataFolder = QStringLiteral(SYLVORAN_DATA_DIR "/");
  paths.DocumentsFolder = dir.filePath("docs/");
  paths.UserDataFolder = dir.filePath("user/");
  paths.TempDbFolder = dir.filePath("temp/");
  testing::ScriptedMessageService messages;
  MainWindow window(messages, paths);
  window.resize(800, 600);

  // "-d" with the sample file draws its descendant tree in one call.
  CommandLine cl = ParseCommandLine({"-d", "-p", "1", ged});
  window.HandleCommandLine(cl);
  EXPECT_FALSE(window.Document().Elements().empty());
  EXPECT_TRUE(window.Document().Modified);
  EXPECT_TRUE(window.Document().CanUndo()) << "the import is one undo step";
  // The view goes to the new tree: the first selected box lies in the middle of the window.
  const Selection& sel = window.Sel();
  ASSERT_FALSE(sel.SelectedOutlines.empty());
  const TChartElement* first = sel.SelectedOutlines.front()->Element;
  const ViewTransform& v = window.View();
  // The centre of the first selected box, by integer halving of its width and height.
  const int32_t cx = first->GetLeft() + (first->GetRight() - first->GetLeft()) / 2;
  const int32_t cy = first->GetTop() + (first->GetBottom() - first->GetTop()) / 2;
  EXPECT_GE(cx, v.WindowOrigin.X);
  EXPECT_LE(cx, v.VisibleRight);
  EXPECT_GE(cy, v.WindowOrigin.Y);
  EXPECT_LE(cy, v.VisibleBottom);
  window.UndoCommand();
  EXPECT_TRUE(window.Document().Elements().empty());

  // A file that cannot be read gives a message and changes nothing.
  EXPECT_FALSE(window.ImportDescendantTree(dir.filePath("missing.ged"), 1, false));
  ASSERT_FALSE(messages.Log.empty());
  EXPECT_EQ(messages.Log.back().Kind, MessageKind::Error);
}

TEST(MainWindowImport, EveryKindIsImportedAndTheLastOneRepeatsOnF3) {
  const QString ged = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/TGC55CLF.ged");
  if (!QFileInfo::exists(ged)) {
    GTEST_SKIP() << "shared test data not found: " << ged.toStdString();
  }
  QTemporaryDir dir;
  AppPaths paths;
  paths.DataFolder = QStringLiteral(SYLVORAN_DATA_DIR "/");
  paths.DocumentsFolder = dir.filePath("docs/");
  paths.UserDataFolder = dir.filePath("user/");
  paths.TempDbFolder = dir.filePath("temp/");
  testing::ScriptedMessageService messages;
  MainWindow window(messages, paths);
  window.resize(800, 600);
  int rootQuestions = 0;
  // Counts each root question and accepts the preselected person, so the test can tell when the
  // root was asked for.
  window.ShowRootSelection = [&](RootSelectionDialog& dialog) {
    ++rootQuestions;
    return dialog.TryAccept(); // OK on the preselected person
  };

  auto* previous = window.findChild<QAction*>("Previousimport1");
  ASSERT_NE(previous, nullptr);
  // Before any import the F3 item is disabled and shows its placeholder text.
  EXPECT_FALSE(previous->isEnabled());
  EXPECT_EQ(previous->text(), QStringLiteral("(Previous import)"));
  EXPECT_EQ(previous->shortcut(), QKeySequence(Qt::Key_F3));
  for (const char* name : {"Descendanttree1", "Ancestraltree1", "Wheelchart1"}) {
    QAction* action = window.findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_TRUE(action->isEnabled()) << name;
  }

  // "-a" and "-w" draw their charts; each becomes the previous import.
  const std::pair<const char*, const char*> kinds[] = {{"-a", "Ancestral tree from TGC55CLF.ged"},
                                                       {"-w", "Wheel chart from TGC55CLF.ged"}};
  size_t before = 0;
  for (const auto& [option, caption] : kinds) {
    SCOPED_TRACE(option);
    // The file imported last is used again without reading it anew.
    messages.Answers.push_back(ModalResult::Yes);
    window.HandleCommandLine(ParseCommandLine({option, "-p", "1", ged}));
    // Each import adds to the chart, so the count must grow past the previous one.
    EXPECT_GT(window.Document().Elements().size(), before);
    before = window.Document().Elements().size();
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_EQ(previous->text(), QString::fromLatin1(caption));
  }
  // No root question was shown for the command-line imports; F3 below is expected to ask once.
  EXPECT_EQ(rootQuestions, 0);

  // F3: the wheel chart again, through the root selection.
  messages.Answers.push_back(ModalResult::Yes);
  EXPECT_TRUE(window.PreviousImportCommand());
  EXPECT_EQ(rootQuestions, 1);
  EXPECT_GT(window.Document().Elements().size(), before);
  // The undo caption is the wheel chart's, in lower case.
  EXPECT_EQ(window.Document().State().Description, QStringLiteral("wheel chart from TGC55CLF.ged"));
  for (const auto& shown : messages.Log)
    EXPECT_NE(shown.Kind, MessageKind::Error) << shown.Message.toStdString();
}

TEST(MainWindowImport, ADroppedGedcomFileBecomesTheChartKindChosen) {
  const QString ged = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/TGC55CLF.ged");
  if (!QFileInfo::exists(ged)) {
    GTEST_SKIP() << "shared test data not found: " << ged.toStdString();
  }
  QTemporaryDir dir;
  AppPaths paths;
  paths.DataFolder = QStringLiteral(SYLVORAN_DATA_DIR "/");
  paths.DocumentsFolder = dir.filePath("docs/");
  paths.UserDataFolder = dir.filePath("user/");
  paths.TempDbFolder = dir.filePath("temp/");
  testing::ScriptedMessageService messages;
  MainWindow window(messages, paths);
  window.resize(800, 600);
  GedcomImportWindows& gedWindows = window.GedcomImport().Windows();
  // Options are accepted as given, with no statistics and no chime, so the drop runs without real
  // windows.
  gedWindows.AskOptions = [](const QString&, GedImportOptions&, const QStringList&, bool) {
    return true;
  };
  gedWindows.ShowStatistics = [](const GedImportResult&) {};
  gedWindows.Chime = [] {};
  window.ShowRootSelection = [](RootSelectionDialog& dialog) {
    // Types 1 into the code box before accepting, choosing the root by its code.
    dialog.Panel()->CodeBox()->setText(QStringLiteral("1"));
    return dialog.TryAccept();
  };
  std::optional<ImportKind> answer;
  int asked = 0;
  // An empty optional stands for a cancelled question, after which the drop does nothing.
  window.AskDroppedTreeKind = [&] {
    ++asked;
    return answer;
  };
  auto drop = [&] { window.DropFile(ged); };
  drop(); // cancelled: nothing happens
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window.Document().Elements().empty());
  answer = ImportKind::Ancestral;
  drop();
  EXPECT_FALSE(window.Document().Elements().empty());
  EXPECT_EQ(window.Document().State().Description,
            QStringLiteral("ancestral tree from TGC55CLF.ged"));
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

void AddBoxAt(MainWindow& window, int32_t left, int32_t top) {
  auto box = std::make_unique<TChartShape>(0, &window.Document().NextElementId());
  box->Left = left;
  box->Top = top;
  box->Width = 100;
  box->Height = 50;
  window.Document().AddElement(std::move(box));
}

TEST_F(MainWindowTest, TypedZoomValuesApplyOnEnter) {
  struct Case {
    const char* Typed;
    float Zoom;
  };
  // Typed values need not be in the list; "5" is 5 %, not the list's 50.
  const Case cases[] = {{"33", 100.0f / 33}, {"4.5", 100.0f / 4.5f}, {"250", 0.4f}, {"5", 20.0f}};
  // Return is sent to the line edit itself, as typing would; the zoom follows the typed
  // percentage: 33 gives 100 / 33, 250 gives 0.4, and 5 gives 20.
  QLineEdit* edit = window.ZoomBox()->lineEdit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    edit->setText(c.Typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_FLOAT_EQ(window.View().Zoom, c.Zoom);
  }
  edit->setText("lots");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  EXPECT_EQ(window.ZoomBox()->currentText(), "5") << "a refused text gives the last one back";
  EXPECT_FLOAT_EQ(window.View().Zoom, 20.0f);
}

TEST_F(MainWindowTest, WholeChartShowsEveryElement) {
  window.ZoomWholeChart(); // an empty chart: nothing happens
  EXPECT_FLOAT_EQ(window.View().Zoom, 1.0f);
  AddBoxAt(window, 15000, 3000);
  AddBoxAt(window, 40000, 9000);
  // With boxes at (15000, 3000) and (40000, 9000), each 100 by 50, the view must reach right to
  // 40100 and down to 9050.
  window.ZoomWholeChart();
  const ViewTransform& v = window.View();
  EXPECT_LE(v.WindowOrigin.X, 15000);
  EXPECT_LE(v.WindowOrigin.Y, 3000);
  EXPECT_GE(v.VisibleRight, 40100);
  EXPECT_GE(v.VisibleBottom, 9050);
  EXPECT_LT(v.Percent(), 5.0);
}

TEST_F(MainWindowTest, ViewMenuTogglesFollowTheirWindows) {
  // Each View item starts unchecked and, once triggered, is checked and shows its window.
  for (const char* name : {"Nav1", "Colourpalette1", "Magnifier1", "Ruler1"}) {
    SCOPED_TRACE(name);
    QAction* toggle = window.findChild<QAction*>(name);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());
  }
  EXPECT_TRUE(window.ViewTools().Nav()->isVisible());
  EXPECT_TRUE(window.ViewTools().Ruler()->isVisible());
  // A window closed by its own means clears its item.
  window.ViewTools().Nav()->hide();
  EXPECT_FALSE(window.findChild<QAction*>("Nav1")->isChecked());
  window.ViewTools().Magnifier()->hide();
  EXPECT_FALSE(window.findChild<QAction*>("Magnifier1")->isChecked());
  // While the ruler is shown the status bar measures from its origin.
  window.UpdateStatusCoords(50 + 96, 50);
  EXPECT_EQ(window.StatusPanel(0)->text(), QString(" 1.00\" x 0.00\""));
  window.findChild<QAction*>("Ruler1")->trigger();
  window.UpdateStatusCoords(0, 0);
  EXPECT_EQ(window.StatusPanel(0)->text(), " X:0  Y:0");

  // Buttonbar1 toggles the tool bar both ways, and Coordinates1 hides the status bar.
  QAction* bar = window.findChild<QAction*>("Buttonbar1");
  bar->trigger();
  EXPECT_FALSE(window.findChild<QToolBar*>("ToolBar")->isVisible());
  bar->trigger();
  EXPECT_TRUE(window.findChild<QToolBar*>("ToolBar")->isVisible());
  window.findChild<QAction*>("Coordinates1")->trigger();
  EXPECT_FALSE(window.statusBar()->isVisible());
}

// Minimizing the main window hides the shown tool windows (their View items stay checked);
// restoring shows those again, and only those.
TEST_F(MainWindowTest, MinimizeHidesTheToolWindowsAndRestoreShowsThem) {
  window.findChild<QAction*>("Nav1")->trigger();
  window.findChild<QAction*>("Magnifier1")->trigger();
  ViewToolWindows& tools = window.ViewTools();
  ASSERT_TRUE(tools.Nav()->isVisible());
  // The palette was never shown, so the restore below must leave it hidden.
  ASSERT_FALSE(tools.Palette()->isVisible());

  window.setWindowState(window.windowState() | Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_FALSE(tools.Nav()->isVisible());
  EXPECT_FALSE(tools.Magnifier()->isVisible());
  EXPECT_FALSE(tools.Palette()->isVisible());
  // The items keep their check while hidden, so they record what to show again.
  EXPECT_TRUE(window.findChild<QAction*>("Nav1")->isChecked());
  EXPECT_TRUE(window.findChild<QAction*>("Magnifier1")->isChecked());
  // Closing now keeps the chart view control open for the next start.
  tools.StorePlaces();
  EXPECT_TRUE(window.Prefs().Windows.ShowNavigator);

  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_TRUE(tools.Nav()->isVisible());
  EXPECT_TRUE(tools.Magnifier()->isVisible());
  EXPECT_FALSE(tools.Palette()->isVisible());
  // A second restore shows nothing the user closed meanwhile.
  tools.Nav()->hide();
  // The first restore used up the remembered set, so a second call shows nothing the user has
  // hidden since.
  tools.MainWindowMinimized(false);
  EXPECT_FALSE(tools.Nav()->isVisible());
}

// The splash's "Show" check box goes to the preference as the splash closes, by its timer or
// by a click.
TEST(Splash, ShowCheckBoxBecomesThePreference) {
  QPixmap picture(120, 80);
  picture.fill(Qt::white);
  // Runs twice: once the user clears the box and clicks the splash, and once the timer closes it
  // with the box still ticked.
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    SplashWindow splash(picture, true);
    std::vector<bool> closed;
    // Collects each close report; exactly one entry, equal to the box state, is expected per pass.
    splash.Closed = [&](bool show) { closed.push_back(show); };
    splash.show();
    EXPECT_TRUE(splash.ShowBox()->isChecked());
    if (!keep) {
      splash.ShowBox()->click();
      EXPECT_FALSE(splash.ShowBox()->isChecked());
      EXPECT_TRUE(splash.isVisible()); // the check box does not close the splash
      const QPointF at(5, 5);
      // A left press at (5, 5) on the splash closes it.
      QMouseEvent press(QEvent::MouseButtonPress, at, splash.mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&splash, &press);
    } else {
      // The timer closes it (here made short).
      EXPECT_TRUE(splash.Timer()->isActive());
      EXPECT_EQ(splash.Timer()->interval(), SplashWindow::kShowMilliseconds);
      // Restarts the timer at 1 ms; the loop waits at most 5 seconds for it to close the splash.
      splash.Timer()->start(1);
      QElapsedTimer waited;
      waited.start();
      while (splash.isVisible() && waited.elapsed() < 5000) {
        QApplication::processEvents();
        QThread::msleep(5);
      }
    }
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(closed, std::vector<bool>{keep});
  }
}

TEST_F(MainWindowTest, PaletteClickColoursTheSelectedBox) {
  AddBoxAt(window, 100, 100);
  window.Editor().SelectWithJoinedLines(*window.Document().Elements()[0]);
  // A left click on the cell sets the selected box's line colour, as one undo step captioned
  // "colour".
  window.ViewTools().Palette()->ClickCell(4, Qt::LeftButton); // red
  EXPECT_EQ(static_cast<TChartShape*>(window.Document().Elements()[0].get())->Pen.Colour,
            MakeColour(255, 0, 0));
  EXPECT_EQ(window.Document().UndoCaption(), "colour");
  EXPECT_EQ(window.ViewTools().Palette()->LinePanel()->text(), "Line colour");
}

TEST(MainWindowIcons, ButtonsShowIconsFromTheThemeOrOurOwn) {
  testing::ScriptedMessageService messages;
  AppPaths paths;
  // The real data folder, so the window can load the icons it does not take from the theme.
  paths.DataFolder = QStringLiteral(SYLVORAN_DATA_DIR "/");
  MainWindow window(messages, paths);
  for (Cmd id : {Cmd::New, Cmd::Open, Cmd::Save, Cmd::Undo, Cmd::Cut, Cmd::ToolPointer,
                 Cmd::ToolLine, Cmd::ToolCurvedLine, Cmd::Group, Cmd::EnlargeText, Cmd::Print}) {
    SCOPED_TRACE(InfoOf(id).Name);
    EXPECT_FALSE(window.Actions().Action(id)->icon().isNull());
  }
  EXPECT_FALSE(window.findChild<QAction*>("WholeChartItem")->icon().isNull());
  // Every button the user can put on the bar, the extra ones too, shows a picture, not a word
  // (the preference pages' menu button is a word by design).
  const ButtonBarActions* bar = window.ViewTools().ButtonBar();
  for (const BarButton& b : bar->Layout()) {
    SCOPED_TRACE(b.Name.toStdString());
    // Separators have no action to check.
    if (!b.Separator && b.Name != QLatin1String("PrefsBtn")) {
      EXPECT_FALSE(bar->ActionOf(b.Name)->icon().isNull());
    }
  }
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

TEST_F(MainWindowTest, ToolWindowPlacesGoToThePreferencesAndComeBack) {
  ViewToolWindows& tools = window.ViewTools();
  window.findChild<QAction*>("Magnifier1")->trigger();
  tools.Magnifier()->Bigger();
  tools.Magnifier()->SetFactor(0.25);
  tools.Nav()->move(123, 45);
  // StorePlaces copies the magnifier's size and factor and the navigator's position into the
  // preferences.
  tools.StorePlaces();
  const WindowSettings stored = window.Prefs().Windows;
  EXPECT_EQ(stored.MagnifierSize, tools.Magnifier()->SideLength());
  EXPECT_DOUBLE_EQ(stored.MagnifierZoom, 0.25);
  EXPECT_EQ(stored.NavigatorPos, tools.Nav()->pos());

  window.Prefs().Windows.MagnifierSize = 1000; // a damaged value stays within the limits
  window.Prefs().Windows.MagnifierZoom = 0.5;
  window.Prefs().Windows.ShowPalette = true;
  // RestorePlaces clamps the size of 1000 to kMagnifierMaxSize and takes the factor as stored;
  // RestoreVisibility then shows the palette and checks its item.
  tools.RestorePlaces();
  EXPECT_EQ(tools.Magnifier()->SideLength(), kMagnifierMaxSize);
  EXPECT_DOUBLE_EQ(tools.Magnifier()->Factor(), 0.5);
  tools.RestoreVisibility();
  EXPECT_TRUE(tools.Palette()->isVisible());
  EXPECT_TRUE(window.findChild<QAction*>("Colourpalette1")->isChecked());
}

} // namespace
} // namespace sylvoran
