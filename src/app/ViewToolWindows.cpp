/*
 * Owns the main window's floating tool windows (navigator, palette, magnifier) and the ruler that
 * lies on the drawing area, together with their View menu toggles and the button bar's pop-up
 * menu. Each tool reports back through callbacks, and the Hidden callbacks uncheck the toggle
 * unless the window was hidden only because the main window was minimized. Saved places are
 * applied the first time any floating window is shown (placed_). After that, each move or resize
 * restarts a single-shot timer that stores the places and writes the settings. Visibility is
 * restored by a queued call that runs once construction has returned.
 */
#include "app/ViewToolWindows.h"

#include "app/ButtonBarActions.h"
#include "app/MainWindow.h"
#include "app/OutputActions.h"
#include "app/SettingsActions.h"
#include "chart/ChartElement.h"
#include "document/ChartDocument.h"
#include "document/ui/HistoryForm.h"
#include "editor/ChartEditor.h"
#include "editor/CommandTable.h"
#include "editor/Describe.h"
#include "editor/FormatCommands.h"
#include "editor/ViewTools.h"
#include "editor/ui/ChartView.h"
#include "editor/ui/CommandActions.h"
#include "editor/ui/ScaleForm.h"
#include "editor/ui/ViewToolForms.h"
#include "messages/ui/HelpRequest.h"
#include "output/PageBreaks.h"
#include "output/PageGrid.h"
#include "output/PageSetup.h"
#include "settings/Preferences.h"
#include "treeimport/ui/GetStylesDialog.h"

#include <QAction>
#include <QColorDialog>
#include <QDateTime>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

namespace sylvoran {

ViewToolWindows::ViewToolWindows(MainWindow& window) : QObject(&window), window_(window) {
  CreateWindows();
  CreateMenuItems();
  // The windows that were open last time open again once the main window is up.
  QMetaObject::invokeMethod(
      this, [this] { RestoreVisibility(); }, Qt::QueuedConnection);
  // The main window's state changes tell when to hide and reshow the tool windows.
  window_.installEventFilter(this);
}

bool ViewToolWindows::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Events from the main window and the three floating windows arrive here. Floating windows count
  // only once places are applied and while visible, and each event restarts the timer, so a single
  // write follows the last move by kSavePlacesDelayMs.
  if (watched == &window_) {
    if (type == QEvent::WindowStateChange) {
      MainWindowMinimized(window_.isMinimized());
    }
  } else if (placed_ && (type == QEvent::Move || type == QEvent::Resize) &&
             static_cast<QWidget*>(watched)->isVisible()) {
    // A tool window moved or resized: its place is written a moment later.
    saveTimer_->start();
  }
  return QObject::eventFilter(watched, event);
}

void ViewToolWindows::MainWindowMinimized(bool minimized) {
  if (minimized) {
    // Only the navigator, magnifier and palette are hidden; the ruler lies on the drawing area and
    // goes with it. A window already in the list is not added twice.
    for (QWidget* w : {static_cast<QWidget*>(magnifier_), static_cast<QWidget*>(nav_),
                       static_cast<QWidget*>(palette_)}) {
      if (w->isVisible() && std::find(hiddenByMinimize_.begin(), hiddenByMinimize_.end(), w) ==
                                hiddenByMinimize_.end()) {
        hiddenByMinimize_.push_back(w);
        // Hidden for a while, not switched off: the View menu keeps its check.
        minimizing_ = true;
        w->hide();
        minimizing_ = false;
      }
    }
    return;
  }
  // The list is emptied before the windows reappear, so a second restore shows nothing again.
  const std::vector<QWidget*> shown = std::exchange(hiddenByMinimize_, {});
  for (QWidget* w : shown) {
    w->show();
  }
}

QAction* ViewToolWindows::Toggle(const char* objectName) const {
  // Looks an action up by its object name among the window's children; null when none has that
  // name.
  return window_.findChild<QAction*>(QString::fromLatin1(objectName));
}

void ViewToolWindows::CreateWindows() {
  ChartEditor& editor = window_.Editor();
  nav_ = new TNavControl(&window_);
  // The navigator's scrolling, joystick and zoom-step requests and its typed zoom text are passed
  // on to the window.
  nav_->Scroll = [this](int direction) { ScrollBy(direction); };
  nav_->JoystickMoved = [this](QPoint offset) { JoystickTick(offset); };
  nav_->ZoomStep = [this](bool in) {
    if (in) {
      window_.ZoomIn();
    } else {
      window_.ZoomOut();
    }
  };
  nav_->ApplyZoom = [this](const QString& text) { return window_.ApplyZoomText(text); };
  nav_->Hidden = [this] {
    if (!minimizing_) {
      navAction_->setChecked(false);
    }
  };
  SetHelpTopic(nav_, 45); // F1: "Zooming"

  // The ruler is a child of the drawing area, not a floating window; it sends its text to status
  // field 0 and its axis lines to the chart area.
  ruler_ = new TRulerForm(editor, window_.Area());
  ruler_->Status = [this](const QString& text) { window_.ShowStatusText(0, text); };
  ruler_->SwitchedOff = [this] { rulerAction_->setChecked(false); };
  ruler_->AxisLines = [this](std::optional<QPoint> origin) {
    window_.ChartArea().SetAxisLines(origin);
  };
  SetHelpTopic(ruler_, 44); // F1: "The ruler"

  magnifier_ = new TMagnifierForm(editor, window_.ChartArea(), &window_);
  magnifier_->Hidden = [this] {
    if (!minimizing_) {
      magnifierAction_->setChecked(false);
    }
  };
  // Page breaks are drawn over the magnifier in the magnifier's own origin, zoom and size, and
  // only while page breaks are shown.
  magnifier_->PaintExtra = [this](QPainter& painter, const ViewTransform& view) {
    const OutputActions& output = window_.Output();
    if (output.PageBreaksShown()) {
      PaintPageBreaks(
          painter, output.Grid(), PageRange::FromSettings(window_.Document().Settings),
          PageBreakView{view.WindowOrigin, view.Zoom, QSize(view.AreaWidth, view.AreaHeight)});
    }
  };
  SetHelpTopic(magnifier_, 43); // F1: "The magnifier"

  palette_ = new TPalette(&window_);
  palette_->ColourChosen = [this](TColour colour, bool fill) {
    window_.Editor().Formatting().PaletteColour(colour, fill);
    window_.UpdateCommands();
  };
  // A cancelled colour dialog gives an invalid colour and so no choice.
  palette_->AskColour = [this](TColour start) -> std::optional<TColour> {
    const QColor c = QColorDialog::getColor(ToQColor(start), palette_);
    if (!c.isValid()) {
      return std::nullopt;
    }
    return FromQColor(c);
  };
  palette_->Hidden = [this] {
    if (!minimizing_) {
      paletteAction_->setChecked(false);
    }
  };

  // A tool window moved or resized is written to the settings a moment later, not only at exit.
  saveTimer_ = new QTimer(this);
  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(kSavePlacesDelayMs);
  // Each expiry stores the places and writes the settings at once.
  connect(saveTimer_, &QTimer::timeout, this, [this] {
    StorePlaces();
    window_.Settings().WriteNow();
  });
  // Moves and resizes of the three floating windows reach eventFilter from here on.
  for (QWidget* tool : {static_cast<QWidget*>(nav_), static_cast<QWidget*>(palette_),
                        static_cast<QWidget*>(magnifier_)}) {
    tool->installEventFilter(this);
  }

  // The ruler lies on the drawing area and is painted with it; asking it to paint again here
  // would paint the area beneath it again, and so on without end.
  window_.ChartArea().AfterPaint = [this] {
    if (magnifier_->isVisible()) {
      magnifier_->Refresh();
    }
  };
}

void ViewToolWindows::CreateMenuItems() {
  QMenu* view = window_.findChild<QMenu*>(QStringLiteral("ViewMenu"));
  auto* bar = window_.findChild<QToolBar*>(QStringLiteral("ToolBar"));
  if (!view || !bar) {
    return;
  }
  QAction* whole = view->addAction(tr("&Whole chart"), &window_, &MainWindow::ZoomWholeChart);
  whole->setObjectName("WholeChartItem");
  whole->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  view->addSeparator();
  // Makes a checkable View item with the given object name and starting check.
  const auto toggle = [&](const char* name, const QString& caption, bool checked) {
    QAction* a = view->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
  };
  // The palette, navigator, ruler and magnifier start unchecked and the button and status bars
  // checked; RestoreVisibility later applies what the settings say.
  paletteAction_ = toggle("Colourpalette1", tr("&Colour palette"), false);
  navAction_ = toggle("Nav1", tr("Chart &view control"), false);
  buttonBarAction_ = toggle("Buttonbar1", tr("&Button bar"), true);
  statusBarAction_ = toggle("Coordinates1", tr("&Status bar"), true);
  rulerAction_ = toggle("Ruler1", tr("&Ruler"), false);
  magnifierAction_ = toggle("Magnifier1", tr("&Magnifier"), false);
  // Each floating toggle goes through ToggleWindow, which sets the check from the window's real
  // visibility.
  connect(paletteAction_, &QAction::triggered, this,
          [this](bool on) { ToggleWindow(palette_, paletteAction_, on); });
  connect(navAction_, &QAction::triggered, this,
          [this](bool on) { ToggleWindow(nav_, navAction_, on); });
  connect(magnifierAction_, &QAction::triggered, this,
          [this](bool on) { ToggleWindow(magnifier_, magnifierAction_, on); });
  connect(rulerAction_, &QAction::triggered, this, [this](bool on) {
    if (on) {
      // The ruler takes the measuring unit from the page preferences each time it is switched on.
      ruler_->Inches = window_.Prefs().Page.MeasureInches;
      ruler_->ShowRuler(true);
    } else {
      ruler_->hide();
    }
  });
  // Showing or hiding the bar changes the space around the drawing area, so a visible ruler is
  // shown again in a queued call, after that change has been handled.
  connect(buttonBarAction_, &QAction::triggered, this, [this, bar](bool on) {
    bar->setVisible(on);
    if (ruler_->isVisible()) {
      QMetaObject::invokeMethod(
          this, [this] { ruler_->ShowRuler(true); }, Qt::QueuedConnection);
    }
  });
  // The check follows the bar however it is hidden, so hiding it elsewhere unchecks the item.
  connect(bar, &QToolBar::visibilityChanged, buttonBarAction_, &QAction::setChecked);
  connect(statusBarAction_, &QAction::triggered, this, [this](bool on) {
    window_.statusBar()->setVisible(on);
    if (ruler_->isVisible()) {
      QMetaObject::invokeMethod(
          this, [this] { ruler_->ShowRuler(false); }, Qt::QueuedConnection);
    }
  });
  // The button bar's own pop-up menu.
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(bar, &QWidget::customContextMenuRequested, this,
          [this, bar](QPoint at) { ButtonBarPopup(bar->mapToGlobal(at)); });
  hideAction_ = new QAction(tr("&Hide"), this);
  hideAction_->setObjectName("Hidebuttonbar1");
  // Hide unchecks the View item and hides the bar.
  connect(hideAction_, &QAction::triggered, this, [this, bar] {
    buttonBarAction_->setChecked(false);
    bar->hide();
  });
  largeAction_ = new QAction(tr("&Large buttons"), this);
  largeAction_->setObjectName("Largeicons1");
  smallAction_ = new QAction(tr("&Small buttons"), this);
  smallAction_->setObjectName("Smallicons1");
  // Large and small are both checkable; SetSmallButtons keeps them opposite.
  for (QAction* a : {largeAction_, smallAction_}) {
    a->setCheckable(true);
  }
  connect(largeAction_, &QAction::triggered, this, [this] { SetSmallButtons(false); });
  connect(smallAction_, &QAction::triggered, this, [this] { SetSmallButtons(true); });
  // Applies the saved button size now that both actions exist to take the check.
  SetSmallButtons(window_.Prefs().Windows.SmallButtons);

  // "Customise button bar", from the View menu and the bar's pop-up.
  buttonBar_ = new ButtonBarActions(window_, bar);
  // The customising code reads and sets the icon size through this object.
  buttonBar_->SmallButtons = [this] { return small_; };
  buttonBar_->SetSmallButtons = [this](bool small) { SetSmallButtons(small); };
  buttonBar_->Changed = [this] {
    SetSmallButtons(small_); // a bar moved to another side takes the window's icon size
    if (ruler_->isVisible()) {
      QMetaObject::invokeMethod(
          this, [this] { ruler_->ShowRuler(false); }, Qt::QueuedConnection);
    }
  };
  CommandTable& table = window_.Editor().Commands();
  table.Set(Cmd::CustomiseButtonBar, [this] { buttonBar_->Customise(); });
  table.Set(Cmd::CustomisePopup, [this] { buttonBar_->Customise(); });
  // Customise is placed in the View menu just before the status bar item.
  view->insertAction(statusBarAction_, window_.Actions().Action(Cmd::CustomiseButtonBar));
  window_.Actions().Action(Cmd::CustomisePopup); // made now, so that it takes the command state

  // The undo history window and "Get visual styles" are reached from the menus.
  window_.Editor().Commands().Set(Cmd::UndoHistory, [this] { UndoHistory(); });
  window_.Editor().Commands().Set(Cmd::ScaleToFit, [this] { ScaleToFit(); });
  if (QMenu* options = window_.findChild<QMenu*>(QStringLiteral("OptionsMenu"))) {
    options->addSeparator();
    options
        ->addAction(tr("Get &visual styles from selection..."), this,
                    &ViewToolWindows::GetVisualStyles)
        ->setObjectName("GetVisualStyles1");
  }
}

void ViewToolWindows::ToggleWindow(QWidget* w, QAction* action, bool on) {
  if (on) {
    // The first show of any floating window applies all saved places. After showing, the magnifier
    // repaints, the navigator shows the current zoom and the command states are refreshed for the
    // palette.
    if (!placed_) {
      RestorePlaces();
    }
    w->show();
    w->raise();
    if (w == magnifier_) {
      magnifier_->Refresh();
    }
    if (w == nav_) {
      ZoomChanged();
    }
    if (w == palette_) {
      window_.UpdateCommands();
    }
  } else {
    w->hide();
  }
  // The check always follows the real visibility, so a window that did not show leaves the item
  // unchecked.
  action->setChecked(w->isVisible());
}

void ViewToolWindows::ButtonBarPopup(QPoint at) {
  // A stack menu run modally at the given point; the checks are refreshed from small_ before it
  // opens.
  QMenu menu(&window_);
  menu.addAction(hideAction_);
  menu.addSeparator();
  largeAction_->setChecked(!small_);
  smallAction_->setChecked(small_);
  menu.addAction(largeAction_);
  menu.addAction(smallAction_);
  menu.addSeparator();
  menu.addAction(window_.Actions().Action(Cmd::CustomisePopup));
  menu.exec(at);
}

void ViewToolWindows::SetSmallButtons(bool small) {
  small_ = small;
  window_.Prefs().Windows.SmallButtons = small;
  // Icons are 16 pixels square when small and 24 otherwise, on every toolbar of the window, and
  // the choice is written into the preferences.
  const int icon = small ? 16 : 24;
  for (QToolBar* bar : window_.findChildren<QToolBar*>()) {
    bar->setIconSize(QSize(icon, icon));
  }
  // Guarded for calls made before the actions exist.
  if (largeAction_) {
    largeAction_->setChecked(!small);
    smallAction_->setChecked(small);
  }
}

void ViewToolWindows::ScrollBy(int direction) {
  ViewTransform& view = window_.View();
  // The step grows with the zoom, twice the zoom giving twice the step, rounded half away from
  // zero.
  const int64_t step = RoundHalfAway(kScrollStep * static_cast<double>(view.Zoom));
  ChartPoint origin = view.WindowOrigin;
  // Direction 1 steps the vertical coordinate back, 2 the horizontal back, 3 the horizontal
  // forward and 4 the vertical forward, each with the area's extent on that axis; any other value
  // does nothing.
  switch (direction) {
  case 1:
    view.ChangeWindowOrigin(-step, origin.Y, view.AreaHeight);
    break;
  case 2:
    view.ChangeWindowOrigin(-step, origin.X, view.AreaWidth);
    break;
  case 3:
    view.ChangeWindowOrigin(step, origin.X, view.AreaWidth);
    break;
  case 4:
    view.ChangeWindowOrigin(step, origin.Y, view.AreaHeight);
    break;
  default:
    return;
  }
  window_.ChartArea().ScrollTo(origin);
}

void ViewToolWindows::JoystickTick(QPoint offset) {
  ViewTransform& view = window_.View();
  // JoystickStep scales the offset by the zoom, and both axes move in one tick.
  const QPoint step = JoystickStep(offset, view.Zoom);
  ChartPoint origin = view.WindowOrigin;
  view.ChangeWindowOrigin(step.x(), origin.X, view.AreaWidth);
  view.ChangeWindowOrigin(step.y(), origin.Y, view.AreaHeight);
  window_.ChartArea().ScrollTo(origin);
}

void ViewToolWindows::ZoomChanged() {
  const ViewTransform& view = window_.View();
  // The navigator shows the zoom as percent text in the current locale, and its zoom buttons are
  // enabled as far as the zoom allows.
  nav_->ShowZoom(ZoomDisplayText(view.Percent(), QLocale()), ZoomInEnabled(view.Zoom),
                 ZoomOutEnabled(view.Zoom));
  ViewChanged();
}

void ViewToolWindows::ViewChanged() {
  // Only visible tools are refreshed.
  if (magnifier_->isVisible()) {
    magnifier_->Refresh();
  }
  if (ruler_->isVisible()) {
    ruler_->update();
  }
}

void ViewToolWindows::ShowPalette(const PaletteState& state) {
  palette_->setWindowTitle(state.Caption);
  palette_->ShowColours(state.Fill, state.Line);
}

void ViewToolWindows::SetBusy(bool busy) {
  for (QWidget* w : {static_cast<QWidget*>(nav_), static_cast<QWidget*>(palette_),
                     static_cast<QWidget*>(magnifier_)}) {
    w->setEnabled(!busy);
  }
}

std::optional<QString> ViewToolWindows::RulerStatus(QPoint pixel) const {
  // No ruler text while the ruler is hidden. Otherwise each axis gives its distance from the
  // ruler's origin in tenths, at the current zoom and the chart's screen resolution, formatted in
  // the unit the page preferences choose as " dx x dy".
  if (!ruler_->isVisible()) {
    return std::nullopt;
  }
  const ViewTransform& view = window_.View();
  const bool inches = window_.Prefs().Page.MeasureInches;
  const QPoint o = ruler_->Origin();
  const int64_t dx = RulerDistanceTenths(pixel.x(), o.x(), view.Zoom, kChartScreenDpi);
  const int64_t dy = RulerDistanceTenths(pixel.y(), o.y(), view.Zoom, kChartScreenDpi);
  return QStringLiteral(" %1 x %2").arg(ToUnitsStr(dx, inches, true), ToUnitsStr(dy, inches, true));
}

void ViewToolWindows::StorePlaces() {
  WindowSettings& w = window_.Prefs().Windows;
  // Tool windows never opened in this run still have the places, size and zoom they were
  // given at start, not the ones read: what the settings hold stays.
  if (placed_) {
    w.NavigatorPos = nav_->pos();
    w.PalettePos = palette_->pos();
    w.MagnifierPos = magnifier_->pos();
    w.MagnifierSize = magnifier_->SideLength();
    w.MagnifierZoom = magnifier_->Factor();
  }
  // A window hidden only while the main window is minimized counts as shown.
  const auto shown = [this](QWidget* tool) {
    return tool->isVisible() || std::find(hiddenByMinimize_.begin(), hiddenByMinimize_.end(),
                                          tool) != hiddenByMinimize_.end();
  };
  w.ShowNavigator = shown(nav_);
  w.ShowPalette = shown(palette_);
  // The bar flags follow the View checks and are false when those actions were never made.
  w.ShowToolBar = buttonBarAction_ && buttonBarAction_->isChecked();
  w.ShowStatusBar = statusBarAction_ && statusBarAction_->isChecked();
  if (buttonBar_) {
    buttonBar_->StoreInPreferences();
  }
}

void ViewToolWindows::RestorePlaces() {
  // Set first, so moves of the tool windows from now on are watched and stored.
  placed_ = true;
  const WindowSettings& w = window_.Prefs().Windows;
  // Default places: down the right edge of the main window.
  const QRect frame = window_.frameGeometry();
  const QRect screen = window_.screen() ? window_.screen()->availableGeometry() : frame;
  // A saved place is used unless the tool would not touch the main window's screen there; without
  // a screen the window's frame is used instead.
  const auto place = [&](QWidget* tool, const std::optional<QPoint>& pos, QPoint fallback) {
    QPoint p = pos.value_or(fallback);
    // A place off every screen (a monitor since removed) falls back to the default.
    if (!screen.intersects(QRect(p, tool->size()))) {
      p = fallback;
    }
    tool->move(p);
  };
  // The fallback places put the navigator 30 pixels in from the frame's right edge and 110 down,
  // and the palette below it at 140 plus the navigator's height plus 40. The magnifier's top-left
  // goes 130 pixels up and left of the frame's centre.
  place(nav_, w.NavigatorPos, frame.topRight() + QPoint(-nav_->width() - 30, 110));
  place(palette_, w.PalettePos,
        frame.topRight() + QPoint(-palette_->width() - 30, 140 + nav_->height() + 40));
  place(magnifier_, w.MagnifierPos, frame.center() - QPoint(130, 130));
  // The magnifier's side and zoom factor also come from the settings.
  magnifier_->SetSide(w.MagnifierSize);
  magnifier_->SetFactor(w.MagnifierZoom);
}

void ViewToolWindows::RestoreVisibility() {
  const WindowSettings& w = window_.Prefs().Windows;
  const bool small = w.SmallButtons; // before the bar is rebuilt with the size it has now
  if (buttonBar_) {
    buttonBar_->RestoreFromPreferences();
  }
  SetSmallButtons(small);
  if (QToolBar* bar = window_.findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
    bar->setVisible(w.ShowToolBar);
  }
  buttonBarAction_->setChecked(w.ShowToolBar);
  statusBarAction_->setChecked(w.ShowStatusBar);
  window_.statusBar()->setVisible(w.ShowStatusBar);
  // Only the navigator and the palette are reopened; the magnifier and ruler start hidden.
  if (w.ShowNavigator) {
    ToggleWindow(nav_, navAction_, true);
  }
  if (w.ShowPalette) {
    ToggleWindow(palette_, paletteAction_, true);
  }
}

void ViewToolWindows::UndoHistory() {
  ChartEditor& editor = window_.Editor();
  // The selection is cleared before the history dialog can move the document to another undo
  // state.
  editor.DeselectAll();
  THistoryForm form(&window_);
  SetHelpTopic(&form, 42); // F1: "Undo and the undo history"
  // Nothing changes when the dialog is cancelled. Otherwise every element's bounds are recomputed
  // in the editor's context, because the document may now be in another undo state. The chart is
  // then marked modified and repainted.
  if (!form.Execute(window_.Document(), QDateTime::currentDateTime())) {
    return;
  }
  const EditContext ctx = editor.Context();
  for (const auto& e : window_.Document().Elements()) {
    e->UpdateBounds(ctx);
  }
  window_.SetModified();
  window_.InvalidateDrawingArea();
  window_.UpdateCommands();
}

void ViewToolWindows::ScaleToFit() {
  ChartEditor& editor = window_.Editor();
  // Any text being edited is finished first, with false passed.
  editor.FinishTextEditing(false);
  const PageRange range = PageRange::FromSettings(window_.Document().Settings);
  TScaleForm form(&window_);
  // The dialog is told whether outlines are selected and whether a page range exists; its request
  // then gets the page size from the page grid.
  form.Prepare(!editor.Sel().SelectedOutlines.empty(), !range.Empty());
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  ScaleRequest request = form.Request();
  const PageGrid grid = window_.Output().Grid();
  request.PageWidth = grid.PageWidth();
  request.PageHeight = grid.PageHeight();
  // Fitting to the page selection takes its columns and rows from the range.
  if (request.Mode == ScaleMode::PageSelection) {
    request.PagesWide = range.Columns();
    request.PagesTall = range.Rows();
  }
  if (!editor.Formatting().ScaleToFit(form.SelectionOnly(), request)) {
    window_.Beep(); // nothing with a size to fit
  }
}

void ViewToolWindows::GetVisualStyles() {
  std::vector<const TChartElement*> selected;
  // Only the top-level selected elements are passed on, as const pointers.
  for (TChartElement* e : TopLevelSelected(window_.Sel())) {
    selected.push_back(e);
  }
  GetStylesFromSelection(selected, window_.Prefs().Import, &window_);
}

} // namespace sylvoran
