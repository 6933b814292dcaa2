/*
 * Drives the editor's view windows as real widgets and checks both what they show and what they
 * change in the document and editor. The widgets are the palette, the chart view's scroll bars,
 * the navigation control with its joystick and zoom box, the magnifier and the ruler, plus the
 * palette colour and scale-to-fit commands. The helpers build mouse and key events in a widget's
 * own pixels and deliver them at once with sendEvent, and Wait spins the event loop so the
 * widgets' timers can fire. Results are read from undo steps, repeat actions, preferences and the
 * callbacks each widget reports through.
 */
#include "EditorFixture.h"

#include "chart/Outline.h"
#include "editor/FormatCommands.h"
#include "editor/ViewTools.h"
#include "editor/ui/ChartView.h"
#include "editor/ui/ViewToolForms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

namespace sylvoran::testing {
namespace {

class ViewWindows : public EditorFixture {};

// Mouse and keyboard events sent straight to a widget, in its own pixels.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  // A release reports no button held; a press or double click reports its own button. A move names
  // no button but keeps it held, so every move made here is a drag.
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  // The global position is derived from the widget, so it matches the local one for handlers that
  // read either.
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void SendPress(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonPress, at, b);
}
void SendRelease(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonRelease, at, b);
}
void SendClick(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
  SendPress(w, at, b);
  SendRelease(w, at, b);
}
void SendClick(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
  SendClick(w, w->rect().center(), b);
}
// Sends press, release, double click and release, the order in which a real double click arrives,
// so the widget can tell it apart from two clicks.
void SendDoubleClick(QWidget* w, QPoint at) {
  SendClick(w, at);
  Mouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  SendRelease(w, at);
}
// Only a key press is sent; no release follows.
void Return(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}
// Processes events in slices of up to 10 ms until the time has passed, so timers started by the
// widgets get to fire.
void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}
// Processing events after show lets the widget become visible and take its geometry before the
// test uses it.
void Show(QWidget& w) {
  w.show();
  QApplication::processEvents();
}

TEST_F(ViewWindows, PaletteColoursTheSelectionOrTheDefaults) {
  TChartShape* a = AddBox(0, 0, 10, 10);
  TChartShape* b = AddBox(20, 0, 10, 10);
  // A profile name is set so that the change of defaults can be seen to clear it.
  prefs.ImportSetupName = "Mine";

  // Nothing selected: the default colours change and no undo step is recorded.
  editor->Formatting().PaletteColour(MakeColour(255, 0, 0), false);
  editor->Formatting().PaletteColour(MakeColour(0, 0, 255), true);
  EXPECT_EQ(prefs.DefaultLineStyle.Colour, MakeColour(255, 0, 0));
  EXPECT_EQ(prefs.DefaultFillColour, MakeColour(0, 0, 255));
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_TRUE(prefs.ImportSetupName.isEmpty()) << "the loaded profile no longer matches";
  // The repeat action holds the last colour given, here the fill.
  EXPECT_EQ(editor->Repeat().Kind, rkFillColour);

  // With a selection: one "colour" step each, and the elements take the colour.
  SelectOnly({a, b});
  editor->Formatting().PaletteColour(MakeColour(0, 128, 0), false);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(LastUndoCaption(), "colour");
  EXPECT_EQ(a->Pen.Colour, MakeColour(0, 128, 0));
  EXPECT_EQ(b->Pen.Colour, MakeColour(0, 128, 0));
  // Repeat now holds the line colour with its value, and the window's recent line colours end with
  // it.
  EXPECT_EQ(editor->Repeat().Kind, rkLineColour);
  EXPECT_EQ(editor->Repeat().LineColour, MakeColour(0, 128, 0));
  ASSERT_FALSE(window.PaletteLineColours.empty());
  EXPECT_EQ(window.PaletteLineColours.back(), MakeColour(0, 128, 0));
  editor->Formatting().PaletteColour(MakeColour(255, 255, 0), true);
  EXPECT_EQ(a->FillColour, MakeColour(255, 255, 0));
  // The fill colour counts as a second undo step of its own.
  EXPECT_EQ(UndoSteps(), 2);
  EXPECT_TRUE(doc.Modified);
}

// While the text editor is open, the colour goes to its font and the chart is untouched, so no
// undo step is recorded.
TEST_F(ViewWindows, PaletteGoesToTheOpenTextEditor) {
  textEditor->Open = true;
  editor->Formatting().PaletteColour(MakeColour(128, 0, 128), false);
  EXPECT_EQ(textEditor->Font().Colour, MakeColour(128, 0, 128));
  EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(ViewWindows, ScaleToFitScalesAboutTheTopLeftInOneUndoStep) {
  TChartShape* a = AddBox(100, 100, 100, 100);
  TChartShape* b = AddBox(300, 500, 100, 100);
  ScaleRequest half;
  half.Mode = ScaleMode::Percent;
  half.Percent = 50;
  // With false the whole chart is scaled about its top-left corner (100,100). a keeps its left at
  // 100 while its width halves to 50. b's left, 200 from the corner, becomes 100 + 100 = 200, and
  // its top becomes 100 + 200 = 300.
  ASSERT_TRUE(editor->Formatting().ScaleToFit(false, half));
  EXPECT_EQ(a->GetLeft(), 100);
  EXPECT_EQ(a->GetRight(), 150);
  EXPECT_EQ(b->GetLeft(), 200) << "distances from the corner halve";
  EXPECT_EQ(b->GetTop(), 300);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(LastUndoCaption(), "scale");
  editor->Commands().Run(Cmd::Undo);
  EXPECT_EQ(Chart().at(1)->GetLeft(), 300) << "undo restores the chart in one step";
  EXPECT_EQ(Chart().at(1)->GetRight(), 400);

  ScaleRequest fit;
  fit.Mode = ScaleMode::FitInto;
  fit.PageWidth = 1000;
  fit.PageHeight = 1000;
  // With true only the selection is scaled, so an empty selection makes the call fail.
  SelectOnly({});
  EXPECT_FALSE(editor->Formatting().ScaleToFit(true, fit)) << "nothing selected";
}

TEST_F(ViewWindows, PaletteCellsClickDoubleClickAndPanels) {
  TPalette palette;
  std::vector<std::pair<TColour, bool>> chosen;
  palette.ColourChosen = [&](TColour c, bool fill) { chosen.emplace_back(c, fill); };
  int asked = 0;
  palette.AskColour = [&](TColour) -> std::optional<TColour> {
    ++asked;
    return MakeColour(1, 2, 3);
  };
  // Cell 4 with the left button chooses red as a line colour; cell 12 with the right button
  // chooses blue as a fill colour.
  palette.ClickCell(4, Qt::LeftButton);
  palette.ClickCell(12, Qt::RightButton);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0], std::make_pair(MakeColour(255, 0, 0), false));
  EXPECT_EQ(chosen[1], std::make_pair(MakeColour(0, 0, 255), true));

  // Cell 16 is the first custom cell, and it holds no colour yet.
  palette.ClickCell(16, Qt::LeftButton);
  EXPECT_EQ(chosen.size(), 2u) << "an empty custom cell does nothing";
  palette.DoubleClickCell(3);
  EXPECT_EQ(asked, 0) << "fixed cells are not edited";
  // Double clicking the custom cell asks for a colour and stores the answer in custom colour 0.
  palette.DoubleClickCell(16);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(palette.CustomColour(0), MakeColour(1, 2, 3));
  palette.ClickCell(16, Qt::LeftButton);
  EXPECT_EQ(chosen.back(), std::make_pair(MakeColour(1, 2, 3), false));

  // A double click with the mouse never applies the colour of its first click.
  Show(palette);
  // After the double click has filled cell 17, the wait lets queued events and timers run before
  // the count is checked, so a delayed single click would show up.
  const QPoint cell = palette.CellRect(17).center();
  const size_t before = chosen.size();
  SendClick(&palette, cell);
  SendDoubleClick(&palette, cell);
  Wait(250);
  EXPECT_EQ(chosen.size(), before);
  EXPECT_EQ(asked, 2);

  // The current colours: none hides a panel; pressing a panel copies it to a custom cell.
  palette.ShowColours(std::nullopt, MakeColour(255, 255, 0));
  EXPECT_FALSE(palette.FillPanel()->isVisible());
  EXPECT_TRUE(palette.LinePanel()->isVisible());
  // A right press on the line panel puts yellow into custom colour 1.
  SendPress(palette.LinePanel(), QPoint(2, 2), Qt::RightButton);
  EXPECT_EQ(palette.CustomColour(1), MakeColour(255, 255, 0));
}

TEST_F(ViewWindows, ChartViewScrollBarsReachAFarChartAndCentreOnIt) {
  ChartView chart(*editor);
  chart.resize(640, 480);
  Show(chart);
  TChartShape* far = AddBox(15000, 9000, 200, 100);
  AddBox(30000, 20000, 100, 100);
  // Tells the view the chart changed, so the bars take the new ranges.
  chart.InvalidateChart();
  EXPECT_EQ(chart.HorizontalBar()->minimum(), 0);
  // The bars must reach the second box's right and bottom edges, 30100 and 20100, less one window.
  EXPECT_GE(chart.HorizontalBar()->maximum(), 30100 - view.AreaWidth);
  EXPECT_GE(chart.VerticalBar()->maximum(), 20100 - view.AreaHeight);

  chart.HorizontalBar()->setValue(14000);
  // Setting the bar's value moves the view's window origin directly.
  EXPECT_EQ(view.WindowOrigin.X, 14000) << "the bar moves the window";

  SelectOnly({far});
  // The selected box's centre is 15000 + 200/2 = 15100 across and 9000 + 100/2 = 9050 down, and
  // afterwards the bar follows the new origin.
  chart.CentreOnElement(true);
  const ChartPoint centre = view.VisibleCentre();
  EXPECT_NEAR(centre.X, 15100, 1);
  EXPECT_NEAR(centre.Y, 9050, 1);
  EXPECT_EQ(chart.HorizontalBar()->value(), view.WindowOrigin.X);

  // The chart's first element when nothing is selected; nothing at all for an empty chart.
  chart.CentreOnElement(false);
  EXPECT_NEAR(view.VisibleCentre().X, 15100, 1);
  // After Clear the chart is empty, so centring leaves the window origin where it was.
  doc.Clear();
  const ChartPoint origin = view.WindowOrigin;
  chart.CentreOnElement(false);
  EXPECT_EQ(view.WindowOrigin, origin);
}

TEST_F(ViewWindows, JoystickAndScrollButtonsReportWhileHeld) {
  TNavControl nav;
  std::vector<QPoint> offsets;
  std::vector<int> scrolls;
  nav.JoystickMoved = [&](QPoint o) { offsets.push_back(o); };
  nav.Scroll = [&](int d) { scrolls.push_back(d); };
  Show(nav);
  Joystick* stick = nav.Stick();
  // A press 30 pixels right of the stick's centre reports that offset at once.
  const QPoint centre(Joystick::Size / 2, Joystick::Size / 2);
  SendPress(stick, centre + QPoint(30, 0));
  ASSERT_FALSE(offsets.empty());
  EXPECT_EQ(offsets.front(), QPoint(30, 0));
  QMouseEvent away(QEvent::MouseMove, QPointF(centre + QPoint(200, 0)), QPointF(), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(stick, &away);
  // During the 250 ms held at the rim, the repeat reports arrive on top of the first one from the
  // press.
  Wait(250);
  EXPECT_EQ(offsets.back(), QPoint(Joystick::Radius, 0)) << "the speed stops at the rim";
  const size_t ticks = offsets.size();
  EXPECT_GE(ticks, 2u) << "every 100 ms while held";
  SendRelease(stick, centre + QPoint(200, 0));
  Wait(250);
  EXPECT_EQ(offsets.size(), ticks) << "released: no more ticks";

  SendPress(stick, QPoint(1, 1));
  EXPECT_FALSE(stick->Active()) << "a press outside the round picture does nothing";

  // The right button scrolls with 3 and the up button with 1.
  SendClick(nav.Button("RightBtn"));
  SendClick(nav.Button("UpBtn"));
  EXPECT_EQ(scrolls, (std::vector<int>{3, 1}));
}

TEST_F(ViewWindows, ZoomBoxOfTheControlRestoresARefusedText) {
  TNavControl nav;
  std::vector<QString> applied;
  // The callback refuses the text "big" by returning false and accepts any other text.
  nav.ApplyZoom = [&](const QString& t) {
    applied.push_back(t);
    return t != "big";
  };
  // The box starts at 150, and a refused entry puts that text back.
  nav.ShowZoom("150", true, true);
  nav.ZoomEdit()->setText("big");
  Return(nav.ZoomEdit());
  EXPECT_EQ(nav.ZoomEdit()->text(), "150");
  nav.ZoomEdit()->setText("33");
  Return(nav.ZoomEdit());
  EXPECT_EQ(applied, (std::vector<QString>{"big", "33"}));
  // The one-to-one button applies "100".
  SendClick(nav.Button("OneToOneBtn"));
  EXPECT_EQ(applied.back(), "100");
  // With the second argument false, the zoom-in button is disabled.
  nav.ShowZoom("400", false, true);
  EXPECT_FALSE(nav.Button("InBtn")->isEnabled());
}

TEST_F(ViewWindows, MagnifierShowsTheChartUnderItEnlarged) {
  ChartView chart(*editor);
  chart.resize(600, 400);
  Show(chart);
  // A red filled box covers the whole 600 by 400 view.
  TChartShape* box = AddBox(0, 0, 600, 400);
  box->Fill.Style = fpSolid;
  box->FillColour = MakeColour(255, 0, 0);
  chart.InvalidateChart();

  TMagnifierForm magnifier(*editor, chart, nullptr);
  // Places the magnifier over canvas point (100,100), in screen coordinates.
  magnifier.move(chart.Canvas()->mapToGlobal(QPoint(100, 100)));
  Show(magnifier);
  magnifier.Refresh();
  const QImage& picture = magnifier.Picture();
  EXPECT_EQ(picture.pixelColor(magnifier.width() / 2, magnifier.height() / 2), QColor(255, 0, 0))
      << "the red box lies under the magnifier";
  EXPECT_EQ(picture.pixelColor(magnifier.width() / 2, 2), QColor(128, 0, 0)) << "maroon ring";

  for (int i = 0; i < 10; ++i) {
    magnifier.Bigger();
  }
  // Ten steps bigger end at the largest side.
  EXPECT_EQ(magnifier.SideLength(), kMagnifierMaxSize);
  // A factor of 0 is raised to the smallest allowed factor.
  magnifier.SetFactor(0.0);
  EXPECT_DOUBLE_EQ(magnifier.Factor(), kMagnifierMinFactor);
  view.SetZoomPercent(ViewTransform::MinPercent, {0, 0});
  magnifier.Refresh(); // the smallest zoom of the view draws without trouble
  view.SetZoomPercent(ViewTransform::MaxPercent, {0, 0});
  magnifier.Refresh();
}

TEST_F(ViewWindows, RulerReadingsFollowTheViewAndDraggingItAwaySwitchesItOff) {
  ChartView chart(*editor);
  chart.resize(600, 400);
  Show(chart);
  TRulerForm ruler(*editor, chart.Canvas());
  QString status;
  bool off = false;
  ruler.Status = [&](const QString& t) { status = t; };
  ruler.SwitchedOff = [&] { off = true; };
  // Once shown, the ruler covers the whole canvas, with its origin 50 pixels in from the top-left.
  ruler.ShowRuler(true);
  EXPECT_EQ(ruler.Origin(), QPoint(50, 50));
  EXPECT_EQ(ruler.geometry(), chart.Canvas()->rect());

  // The window now starts at chart point (1000,2000), so at zoom 1 the origin's 50 pixels read as
  // 1050 and 2050.
  view.WindowOrigin = {1000, 2000};
  view.UpdateViewExtent();
  // Grab the corner square and move it: both axes follow; the status reads chart units.
  SendPress(&ruler, QPoint(5, 5));
  EXPECT_EQ(status, " RX:1050  RY:2050");
  QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), ruler.mapToGlobal(QPointF(25, 15)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &move);
  // Dragging from (5,5) to (25,15) moves the origin by 20 and 10 pixels, to (70,60), and the
  // reading moves by the same number of chart units.
  EXPECT_EQ(ruler.Origin(), QPoint(70, 60));
  EXPECT_EQ(status, " RX:1070  RY:2060");
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(25, 15),
                      ruler.mapToGlobal(QPointF(25, 15)), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&ruler, &release);
  // Released inside the canvas, the ruler stays on.
  EXPECT_FALSE(off);
  EXPECT_TRUE(ruler.isVisible());

  // Off the drawing area: switched off.
  SendPress(&ruler, QPoint(60, 5));
  // Dragging 700 pixels right takes the point past the 600-pixel canvas.
  QMouseEvent far(QEvent::MouseMove, QPointF(60 + 700, 5), ruler.mapToGlobal(QPointF(760, 5)),
                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &far);
  QMouseEvent farRelease(QEvent::MouseButtonRelease, QPointF(760, 5),
                         ruler.mapToGlobal(QPointF(760, 5)), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
  QApplication::sendEvent(&ruler, &farRelease);
  // Releasing there reports the switch-off through the callback and hides the ruler.
  EXPECT_TRUE(off);
  EXPECT_FALSE(ruler.isVisible());
}

} // namespace
} // namespace sylvoran::testing
