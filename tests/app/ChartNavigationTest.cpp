// Finding one's way round a chart in the main window: "Whole chart", the wheel and the
// touchpad, the scroll bars, the page keys, the magnifier, paste placement and a second tree
// import, driven with real events through the window as a user drives them.

#include "app/MainWindow.h"
#include "app/OutputActions.h"
#include "app/ViewToolWindows.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "editor/ChartEditor.h"
#include "editor/CommandTable.h"
#include "editor/ui/ChartView.h"
#include "editor/ui/ViewToolForms.h"
#include "family/ui/RootSelectionDialog.h"
#include "output/PageGrid.h"

#include "../support/TestServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace sylvoran {
namespace {

class ChartNavigation : public ::testing::Test {
protected:
  ChartNavigation() : window(messages, AppPaths{}) {
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
  }

  TChartShape* AddBox(int32_t left, int32_t top, int32_t width = 150, int32_t height = 60) {
    auto box = std::make_unique<TChartShape>(0, &window.Document().NextElementId());
    box->Left = left;
    box->Top = top;
    box->Width = width;
    box->Height = height;
    auto* raw = static_cast<TChartShape*>(window.Document().AddElement(std::move(box)));
    window.InvalidateDrawingArea();
    return raw;
  }

  // A wide, short chart along the top of the chart like an imported descendant tree: a row
  // of boxes with their names, starting at the import's start point.
  void AddWideTree() {
    for (int i = 0; i < 60; ++i) {
      AddBox(30 + i * 500, 100 + (i % 3) * 200);
      auto text = std::make_unique<TChartText>(0, &window.Document().NextElementId());
      text->Left = 40 + i * 500;
      text->Top = 110 + (i % 3) * 200;
      text->Text = QStringLiteral("WWWWWWWWWW");
      text->Font.Size = 12;
      text->CalcLayout();
      window.Document().AddElement(std::move(text));
    }
    window.InvalidateDrawingArea();
  }

  QWidget* Area() { return window.Area(); }
  const ViewTransform& View() { return window.View(); }
  QScrollBar* HBar() { return window.ChartArea().HorizontalBar(); }
  QScrollBar* VBar() { return window.ChartArea().VerticalBar(); }

  void Wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier,
             QPoint pixels = QPoint()) {
    QWheelEvent e(QPointF(at), QPointF(Area()->mapToGlobal(at)), pixels, angle, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(Area(), &e);
  }
  // The mouse as the drawing area sees it while it holds the mouse (a paste being placed):
  // `at` is in the drawing area's pixels, outside it for a click elsewhere in the window.
  void Mouse(QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), QPointF(Area()->mapToGlobal(at)), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(Area(), &e);
  }
  void Click(QPoint at) {
    Mouse(QEvent::MouseMove, at);
    Mouse(QEvent::MouseButtonPress, at);
    Mouse(QEvent::MouseButtonRelease, at);
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(Area(), &e);
  }
  // Where a chart point shows, in drawing-area pixels (not rounded).
  QPointF PixelOf(double x, double y) {
    const double zoom = View().Zoom;
    return {(x - View().WindowOrigin.X) / zoom, (y - View().WindowOrigin.Y) / zoom};
  }

  testing::ScriptedMessageService messages;
  MainWindow window;
};

TEST_F(ChartNavigation, WholeChartPutsTheChartInTheMiddleAndFillsTheArea) {
  struct Case {
    const char* Name;
    ChartRect Box; // one box spanning the chart's extent
  } const cases[] = {
      {"wide and short at the top", {30, 100, 30000, 700}},
      {"tall and narrow at the left", {30, 100, 400, 60000}},
      {"far away", {2000000, 3000000, 2050000, 3020000}},
      {"a single small box", {0, 0, 150, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    window.Document().Clear();
    AddBox(c.Box.Left, c.Box.Top, c.Box.Right - c.Box.Left, c.Box.Bottom - c.Box.Top);
    window.ZoomWholeChart();
    const QPointF topLeft = PixelOf(c.Box.Left, c.Box.Top);
    const QPointF bottomRight = PixelOf(c.Box.Right, c.Box.Bottom);
    const QPointF centre = (topLeft + bottomRight) / 2;
    const double w = View().AreaWidth;
    const double h = View().AreaHeight;
    EXPECT_NEAR(centre.x(), w / 2, w * 0.02);
    EXPECT_NEAR(centre.y(), h / 2, h * 0.02);
    const double fill =
        std::max((bottomRight.x() - topLeft.x()) / w, (bottomRight.y() - topLeft.y()) / h);
    if (View().Percent() < ViewTransform::MaxPercent) {
      EXPECT_GE(fill, 0.9);
    }
    EXPECT_LE(fill, 1.0);
  }
}

TEST_F(ChartNavigation, CtrlWheelZoomsAboutThePointAUnderThePointer) {
  AddWideTree();
  for (const char* start : {"5", "200"}) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(window.ApplyZoomText(start));
    const double from = View().Percent();
    // The pointer over a box that is not in the middle of the window.
    window.ChartArea().CentreOn({5000, 400});
    const QPoint at = PixelOf(5100, 380).toPoint();
    ASSERT_TRUE(Area()->rect().contains(at));
    const double cx = View().WindowOrigin.X + at.x() * double(View().Zoom);
    const double cy = View().WindowOrigin.Y + at.y() * double(View().Zoom);
    int notches = 0;
    while (View().Percent() < 2 * from - 1e-9 && notches < 30) {
      Wheel(at, QPoint(0, 120), Qt::ControlModifier);
      ++notches;
      // The window origin is in whole chart units: above 100 % a unit is more than a pixel,
      // and the point may be off by half a unit either way, never more.
      const double tolerance = std::max(1.0, 0.5 / double(View().Zoom) + 1e-6);
      const QPointF now = PixelOf(cx, cy);
      EXPECT_NEAR(now.x(), at.x(), tolerance) << "notch " << notches;
      EXPECT_NEAR(now.y(), at.y(), tolerance) << "notch " << notches;
    }
    EXPECT_LE(notches, 12) << "the scale doubles within twelve notches";
    // Back out the same way: the point stays under the pointer.
    for (int i = 0; i < 3; ++i) {
      Wheel(at, QPoint(0, -120), Qt::ControlModifier);
    }
    EXPECT_LT(View().Percent(), 2 * from);
    EXPECT_NEAR(PixelOf(cx, cy).x(), at.x(), std::max(1.0, 0.5 / double(View().Zoom) + 1e-6));
  }
}

TEST_F(ChartNavigation, ThePlainWheelScrollsAndLeavesTheZoomAlone) {
  AddWideTree();
  window.ApplyZoomText("100");
  window.ChartArea().CentreOn({15000, 400});
  const float zoom = View().Zoom;
  const QPoint at(300, 200);
  struct Case {
    const char* Name;
    QPoint Angle;
    Qt::KeyboardModifiers Mods;
    int Dx; // sign of the origin's move
    int Dy;
  } const cases[] = {
      {"towards the user: down", {0, -120}, Qt::NoModifier, 0, 1},
      {"away from the user: up", {0, 120}, Qt::NoModifier, 0, -1},
      {"with Shift: sideways", {0, -120}, Qt::ShiftModifier, 1, 0},
      {"a horizontal wheel", {120, 0}, Qt::NoModifier, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const ChartPoint before = View().WindowOrigin;
    Wheel(at, c.Angle, c.Mods);
    EXPECT_FLOAT_EQ(View().Zoom, zoom);
    const int dx = View().WindowOrigin.X - before.X;
    const int dy = View().WindowOrigin.Y - before.Y;
    EXPECT_EQ((dx > 0) - (dx < 0), c.Dx) << dx;
    EXPECT_EQ((dy > 0) - (dy < 0), c.Dy) << dy;
    EXPECT_EQ(HBar()->value(), View().WindowOrigin.X) << "the bars follow";
    EXPECT_EQ(VBar()->value(), View().WindowOrigin.Y);
  }
  // A touchpad's small pixel steps add up instead of being lost.
  const ChartPoint before = View().WindowOrigin;
  for (int i = 0; i < 10; ++i) {
    Wheel(at, QPoint(0, -12), Qt::NoModifier, QPoint(0, -3));
  }
  EXPECT_EQ(View().WindowOrigin.Y - before.Y, 30);
  EXPECT_FLOAT_EQ(View().Zoom, zoom);
}

TEST_F(ChartNavigation, TheScrollBarsMirrorTheVisibleArea) {
  AddWideTree();
  const ChartRect extent{30, 100, 30000 - 500 + 30 + 150, 560 + 60};
  // After "Whole chart" the chart is in the middle of the window and both thumbs are in the
  // middle of their bars.
  window.ZoomWholeChart();
  for (QScrollBar* bar : {HBar(), VBar()}) {
    const int before = bar->value() - bar->minimum();
    const int after = bar->maximum() - bar->value();
    EXPECT_NEAR(before, after, 0.02 * (int64_t{bar->maximum()} - bar->minimum() + bar->pageStep()))
        << (bar == HBar() ? "horizontal" : "vertical");
  }
  for (const char* percent : {"5", "100", "400"}) {
    SCOPED_TRACE(percent);
    ASSERT_TRUE(window.ApplyZoomText(percent));
    window.ChartArea().CentreOn({12000, 300});
    for (QScrollBar* bar : {HBar(), VBar()}) {
      const bool horizontal = bar == HBar();
      SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
      const int32_t origin = horizontal ? View().WindowOrigin.X : View().WindowOrigin.Y;
      const int64_t span = horizontal ? int64_t{View().VisibleRight} - View().WindowOrigin.X
                                      : int64_t{View().VisibleBottom} - View().WindowOrigin.Y;
      EXPECT_EQ(bar->value(), origin) << "the thumb's place is the visible area's place";
      EXPECT_EQ(bar->pageStep(), span) << "the thumb's size is the visible share";
      // The range holds the chart and the visible area.
      EXPECT_LE(bar->minimum(), std::min<int64_t>(origin, horizontal ? extent.Left : extent.Top));
      EXPECT_GE(int64_t{bar->maximum()} + span,
                std::max<int64_t>(origin + span, horizontal ? extent.Right : extent.Bottom));

      // Moving the thumb moves the view the same way, by the same amount, and the thumb keeps
      // its size while the view stays on the chart.
      const int min = bar->minimum();
      const int max = bar->maximum();
      const int step = std::max(1, (max - min) / 4);
      for (int target : {min, min + step, max - step, max}) {
        bar->setValue(target);
        EXPECT_EQ(horizontal ? View().WindowOrigin.X : View().WindowOrigin.Y, target);
        EXPECT_EQ(bar->minimum(), min);
        EXPECT_EQ(bar->maximum(), max);
        EXPECT_EQ(bar->pageStep(), span);
      }
    }
  }
}

TEST_F(ChartNavigation, PageKeysScrollByAPageAndLeaveTheSelectionAlone) {
  AddWideTree();
  window.ApplyZoomText("100");
  window.ChartArea().CentreOn({15000, 400});
  window.Editor().Commands().Run(Cmd::SelectAll);
  const size_t selected = window.Sel().SelectedOutlines.size();
  ASSERT_GT(selected, 0u);
  const int64_t spanX = int64_t{View().VisibleRight} - View().WindowOrigin.X;
  ChartPoint before = View().WindowOrigin;
  Key(Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(View().WindowOrigin.X - before.X, spanX);
  EXPECT_EQ(View().WindowOrigin.Y, before.Y);
  before = View().WindowOrigin;
  Key(Qt::Key_PageUp, Qt::ShiftModifier);
  EXPECT_EQ(View().WindowOrigin.X - before.X, -spanX);
  // Vertically the chart is short: a page down stops at the end of the range.
  before = View().WindowOrigin;
  Key(Qt::Key_PageDown);
  EXPECT_GT(View().WindowOrigin.Y, before.Y);
  EXPECT_EQ(View().WindowOrigin.Y, VBar()->maximum());
  Key(Qt::Key_PageUp);
  EXPECT_EQ(View().WindowOrigin.Y, VBar()->minimum());
  Key(Qt::Key_End);
  EXPECT_EQ(View().WindowOrigin.X, HBar()->maximum());
  Key(Qt::Key_Home);
  EXPECT_EQ(View().WindowOrigin.X, HBar()->minimum());
  EXPECT_LE(View().WindowOrigin.X, 30) << "the chart's left end shows";
  EXPECT_EQ(window.Sel().SelectedOutlines.size(), selected);
}

TEST_F(ChartNavigation, TheZoomBoxShowsThePercentageAsTheStatusBarDoes) {
  AddWideTree();
  window.ZoomWholeChart();
  const double percent = View().Percent();
  ASSERT_LT(percent, 10.0);
  const QString shown = window.ZoomBox()->currentText();
  EXPECT_EQ(shown, QString::number(std::round(percent * 10) / 10)) << "one decimal below 10 %";
  window.ApplyZoomText("25");
  EXPECT_EQ(window.ZoomBox()->currentText(), "25");
  EXPECT_FLOAT_EQ(View().Zoom, 4.0f);
}

TEST_F(ChartNavigation, TheMagnifierOverABoxShowsIt) {
  AddWideTree();
  window.ZoomWholeChart();
  ASSERT_LT(View().Percent(), 10.0);
  window.findChild<QAction*>("Magnifier1")->trigger();
  TMagnifierForm* magnifier = window.ViewTools().Magnifier();
  ASSERT_TRUE(magnifier->isVisible());
  // Its centre over the middle of the tenth box.
  const QPoint box = PixelOf(30 + 9 * 500 + 75, 100 + 30).toPoint();
  magnifier->move(Area()->mapToGlobal(box) - QPoint(magnifier->width(), magnifier->height()) / 2);
  QApplication::processEvents();
  magnifier->Refresh();
  const QImage& picture = magnifier->Picture();
  int ink = 0;
  const int side = magnifier->width();
  for (int y = 10; y < side - 10; ++y) {
    for (int x = 10; x < side - 10; ++x) {
      const double dx = x - side / 2.0;
      const double dy = y - side / 2.0;
      if (dx * dx + dy * dy < (side / 2.0 - 8) * (side / 2.0 - 8) &&
          picture.pixelColor(x, y) != QColor(Qt::white)) {
        ++ink;
      }
    }
  }
  EXPECT_GT(ink, 100) << "the box and its text show under the magnifier";
}

// With the ruler and the magnifier shown, a window the user leaves alone paints nothing more.
TEST_F(ChartNavigation, AnIdleWindowWithTheViewToolsShownPaintsNothing) {
  AddWideTree();
  window.findChild<QAction*>("Ruler1")->trigger();
  window.findChild<QAction*>("Magnifier1")->trigger();
  ASSERT_TRUE(window.ViewTools().Magnifier()->isVisible());
  const auto wait = [](int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  };
  wait(100);
  struct PaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      Paints += e->type() == QEvent::Paint ? 1 : 0;
      return false;
    }
  } counter;
  Area()->installEventFilter(&counter);
  wait(300);
  Area()->removeEventFilter(&counter);
  EXPECT_EQ(counter.Paints, 0);
}

TEST_F(ChartNavigation, TheMagnifierShowsThePageBreaksUnderIt) {
  AddWideTree();
  window.Output().SetPageBreaksShown(true);
  ASSERT_TRUE(window.ApplyZoomText("100"));
  window.findChild<QAction*>("Magnifier1")->trigger();
  TMagnifierForm* magnifier = window.ViewTools().Magnifier();
  ASSERT_TRUE(magnifier->isVisible());
  // Its centre on the first page break right of the chart's origin, halfway down the page.
  const std::vector<int64_t> columns = window.Output().Grid().ColumnLines(1, 1000000);
  const std::vector<int64_t> rows = window.Output().Grid().RowLines(1, 1000000);
  ASSERT_FALSE(columns.empty());
  ASSERT_FALSE(rows.empty());
  const ChartPoint onBreak{static_cast<int32_t>(columns.front()),
                           static_cast<int32_t>(rows.front() / 2)};
  window.ChartArea().CentreOn(onBreak);
  const QPoint at = PixelOf(onBreak.X, onBreak.Y).toPoint();
  magnifier->move(Area()->mapToGlobal(at) - QPoint(magnifier->width(), magnifier->height()) / 2);
  QApplication::processEvents();
  magnifier->Refresh();
  const QImage& picture = magnifier->Picture();
  const int mid = magnifier->width() / 2;
  int red = 0;
  for (int y = mid - 40; y < mid + 40; ++y) {
    for (int x = mid - 3; x <= mid + 3; ++x) {
      const QColor c = picture.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 10) << "the dotted page break runs through the magnifier's middle";
}

// The elements of the chart as a comparable list: kind and bounds, in order.
std::vector<std::tuple<int, int32_t, int32_t, int32_t, int32_t, bool>>
Snapshot(const ChartDocument& doc) {
  std::vector<std::tuple<int, int32_t, int32_t, int32_t, int32_t, bool>> out;
  for (const auto& e : doc.Elements()) {
    out.emplace_back(e->Kind, e->GetLeft(), e->GetTop(), e->GetRight(), e->GetBottom(), e->Visible);
  }
  return out;
}

TEST_F(ChartNavigation, APasteShowsAtOnceAndOnlyAClickOnTheChartPlacesIt) {
  TChartShape* box = AddBox(200, 150, 200, 100);
  box->Fill.Style = fpSolid;
  box->FillColour = MakeColour(0, 0, 255);
  window.ApplyZoomText("100");
  window.ChartArea().CentreOn({300, 200});
  QApplication::processEvents();
  window.Editor().DeselectAll();
  window.Editor().SelectWithJoinedLines(*box);
  ASSERT_TRUE(window.Editor().Commands().Run(Cmd::Copy));
  window.Editor().DeselectAll();
  const auto before = Snapshot(window.Document());
  const ChartPoint origin = View().WindowOrigin;

  // Paste, then Esc: as it was.
  const QImage quiet = Area()->grab().toImage();
  ASSERT_TRUE(window.Editor().Commands().Run(Cmd::Paste));
  ASSERT_EQ(window.Editor().State(), InteractionState::PastePlacement);
  QApplication::processEvents();
  const QImage placing = Area()->grab().toImage();
  EXPECT_NE(placing, quiet) << "the pasted outline shows before the mouse moves";
  EXPECT_FALSE(window.StatusPanel(4)->text().isEmpty()) << "the status bar says what to do";
  Key(Qt::Key_Escape);
  EXPECT_EQ(Snapshot(window.Document()), before);
  EXPECT_EQ(window.Editor().State(), InteractionState::Idle);
  EXPECT_TRUE(window.StatusPanel(4)->text().isEmpty());

  // Paste, then a click on the menu bar (through the window, as the grabbed mouse sees it):
  // nothing is placed, and Esc still takes it back.
  ASSERT_TRUE(window.Editor().Commands().Run(Cmd::Paste));
  Click(Area()->mapFrom(&window, window.menuBar()->mapTo(&window, QPoint(20, 5))));
  QApplication::processEvents();
  for (const auto& e : window.Document().Elements()) {
    if (e->Visible) {
      EXPECT_GE(e->GetTop(), 0) << "nothing lands above the chart";
    }
  }
  size_t visible = 0;
  for (const auto& e : window.Document().Elements()) {
    visible += e->Visible ? 1 : 0;
  }
  EXPECT_EQ(visible, before.size()) << "the click on the menu bar placed nothing";
  Key(Qt::Key_Escape);
  EXPECT_EQ(Snapshot(window.Document()), before);

  // A click on the chart places it there, wherever the pointer was when the paste began: off
  // the drawing area (the outline starts in the middle), or over it left of and above the
  // chart's origin (the outline starts where the chart can reach, and follows the pointer
  // from then on).
  const struct {
    const char* Name;
    std::optional<QPoint> Pointer;
  } starts[] = {{"pointer off the area", std::nullopt}, {"pointer above the origin", QPoint(5, 5)}};
  size_t count = before.size();
  for (const auto& start : starts) {
    SCOPED_TRACE(start.Name);
    QCursor::setPos(start.Pointer ? Area()->mapToGlobal(*start.Pointer) : QPoint(-5000, -5000));
    Area()->setAttribute(Qt::WA_UnderMouse, start.Pointer.has_value());
    ASSERT_TRUE(window.Editor().Commands().Run(Cmd::Paste));
    const QPoint on(400, 300);
    Click(on);
    QApplication::processEvents();
    ASSERT_EQ(window.Document().Elements().size(), ++count);
    const TChartElement& pasted = *window.Document().Elements().back();
    EXPECT_TRUE(pasted.Visible);
    const QPointF centre = PixelOf((pasted.GetLeft() + pasted.GetRight()) / 2.0,
                                   (pasted.GetTop() + pasted.GetBottom()) / 2.0);
    EXPECT_NEAR(centre.x(), on.x(), 11) << "under the click, up to the grid's snap";
    EXPECT_NEAR(centre.y(), on.y(), 11) << "under the click, up to the grid's snap";
    EXPECT_EQ(View().WindowOrigin, origin);
  }
  Area()->setAttribute(Qt::WA_UnderMouse, false);
}

TEST_F(ChartNavigation, APasteNeverLandsLeftOfOrAboveTheChart) {
  TChartShape* box = AddBox(10, 10, 200, 100);
  window.ApplyZoomText("100");
  window.View().WindowOrigin = {-300, -300};
  window.UpdateViewExtent();
  window.InvalidateDrawingArea();
  window.Editor().DeselectAll();
  window.Editor().SelectWithJoinedLines(*box);
  ASSERT_TRUE(window.Editor().Commands().Run(Cmd::Copy));
  ASSERT_TRUE(window.Editor().Commands().Run(Cmd::Paste));
  Click(QPoint(5, 5)); // chart point (-295, -295)
  const TChartElement& pasted = *window.Document().Elements().back();
  EXPECT_TRUE(pasted.Visible);
  EXPECT_EQ(pasted.GetLeft(), 0);
  EXPECT_EQ(pasted.GetTop(), 0);
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

// A main window of its own folders, for importing trees from the shared test files.
class ChartNavigationImport : public ::testing::Test {
protected:
  static AppPaths Paths(const QTemporaryDir& dir) {
    AppPaths paths;
    paths.DataFolder = QStringLiteral(SYLVORAN_DATA_DIR "/");
    paths.DocumentsFolder = dir.filePath("docs/");
    paths.UserDataFolder = dir.filePath("user/");
    paths.TempDbFolder = dir.filePath("temp/");
    return paths;
  }
  // The shared test file's path; empty when the shared test data is missing.
  static QString TestFile(const char* name) {
    const QString path = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/") + QLatin1String(name);
    return QFileInfo::exists(path) ? path : QString();
  }

  QTemporaryDir dir;
  testing::ScriptedMessageService messages;
  MainWindow window{messages, Paths(dir)};
};

TEST_F(ChartNavigationImport, ASecondTreeGoesBelowTheFirstInOneUndoStep) {
  const QString ged = TestFile("TGC55CLF.ged");
  if (ged.isEmpty()) {
    GTEST_SKIP() << "shared test data not found";
  }
  window.resize(800, 600);
  const auto extent = [&](size_t from, size_t to) {
    ChartRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const auto& elements = window.Document().Elements();
    for (size_t i = from; i < to; ++i) {
      r.Left = std::min(r.Left, elements[i]->GetLeft());
      r.Top = std::min(r.Top, elements[i]->GetTop());
      r.Right = std::max(r.Right, elements[i]->GetRight());
      r.Bottom = std::max(r.Bottom, elements[i]->GetBottom());
    }
    return r;
  };

  window.HandleCommandLine(ParseCommandLine({"-d", "-p", "1", ged}));
  const size_t first = window.Document().Elements().size();
  ASSERT_GT(first, 0u);
  const ChartRect one = extent(0, first);
  // The file imported last is used again without reading it anew.
  messages.Answers.push_back(ModalResult::Yes);
  window.HandleCommandLine(ParseCommandLine({"-d", "-p", "1", ged}));
  const size_t both = window.Document().Elements().size();
  ASSERT_GT(both, first);
  const ChartRect two = extent(first, both);
  EXPECT_GT(two.Top, one.Bottom) << "the second tree lies below the first, apart from it";
  EXPECT_EQ(two.Bottom - two.Top, one.Bottom - one.Top) << "the same tree, only moved";
  EXPECT_EQ(two.Left, one.Left);
  // The view shows the new tree.
  const ChartPoint centre = window.View().VisibleCentre();
  EXPECT_GE(centre.Y, two.Top);
  EXPECT_LE(centre.Y, two.Bottom);
  // One undo step takes the second tree away and leaves the first where it was.
  window.UndoCommand();
  EXPECT_EQ(window.Document().Elements().size(), first);
  EXPECT_EQ(extent(0, first), one);
}

// The user's first minute: a descendant tree imported from the command line, then "Whole
// chart". Both thumbs sit in the middle of their bars and show the visible share.
TEST_F(ChartNavigationImport, AfterWholeChartBothThumbsShowTheWholeImportedTree) {
  const QString ged = TestFile("royal92.ged");
  if (ged.isEmpty()) {
    GTEST_SKIP() << "shared test data not found";
  }
  window.resize(1600, 950);
  window.show();
  QApplication::processEvents();
  window.HandleCommandLine(ParseCommandLine({"-d", "-p", "1", ged}));
  QApplication::processEvents();
  window.ZoomWholeChart();
  QApplication::processEvents();
  const ViewTransform& view = window.View();
  for (QScrollBar* bar : {window.ChartArea().HorizontalBar(), window.ChartArea().VerticalBar()}) {
    const bool horizontal = bar == window.ChartArea().HorizontalBar();
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    const int64_t span = horizontal ? int64_t{view.VisibleRight} - view.WindowOrigin.X
                                    : int64_t{view.VisibleBottom} - view.WindowOrigin.Y;
    const int64_t total = int64_t{bar->maximum()} - bar->minimum() + bar->pageStep();
    EXPECT_EQ(bar->pageStep(), span);
    EXPECT_EQ(bar->value(), horizontal ? view.WindowOrigin.X : view.WindowOrigin.Y);
    // The whole chart is shown: the thumb covers at least half of the bar and sits in its middle.
    EXPECT_GE(2 * bar->pageStep(), total) << bar->minimum() << ".." << bar->maximum();
    EXPECT_NEAR(bar->value() - bar->minimum(), bar->maximum() - bar->value(), 0.02 * total);
  }
}

} // namespace
} // namespace sylvoran
