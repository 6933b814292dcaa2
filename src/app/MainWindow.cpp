/*
 * Implements the editor's main window. It owns the chart document, the selection, the view
 * transform and the preferences, builds the `ChartEditor` over them, and provides the view, handle
 * and progress hooks the editor calls back into. The constructor wires the chart view, the
 * text-edit overlay, the format dialogs, the command actions, the GEDCOM import flow and the
 * command environment. It then creates the menus and status bar and reads the settings last.
 * Commands run through `editor_->Commands()`, and `UpdateCommands` recomputes their states after
 * each change. Long operations run between `BeginProgress` and `EndProgress`, which disable input
 * and filter keys so that only Escape aborts.
 */
#include "app/MainWindow.h"
#include "app/LinkedTextActions.h"
#include "app/PictureActions.h"
#include "family/FileDrop.h"
#include "treeimport/PictureFile.h"

#include "app/AboutBox.h"
#include "app/ClipboardActions.h"
#include "app/LanguageActions.h"
#include "app/OutputActions.h"
#include "app/SettingsActions.h"
#include "messages/ui/WindowLanguage.h"

#include "app/TreeExport.h"
#include "family/FamilySource.h"
#include "family/ui/RootSelectionDialog.h"
#include "gedcom/ui/GedImportForm.h"
#include "gedcom/ui/GedStatsForm.h"
#include "gedcom/ui/NextGedForm.h"
#include "treeimport/TreeChart.h"

#include "app/AppIcons.h"
#include "app/ViewToolWindows.h"
#include "chart/ChartElement.h"
#include "chart/Grid.h"
#include "chart/Outline.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "chart/ui/SylvoranEdit.h"
#include "document/ClipboardCodec.h"
#include "editor/ChartEditor.h"
#include "editor/ViewTools.h"
#include "editor/ui/ChartView.h"
#include "editor/ui/CommandActions.h"
#include "editor/ui/EditorCursors.h"
#include "editor/ui/FormatDialogs.h"
#include "editor/ui/TextEditorAdapter.h"
#include "editor/ui/TextOverForm.h"
#include "messages/Catalogue.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace sylvoran {

// ---------------------------------------------------------------- MainWindow

MainWindow::MainWindow(MessageService& messages, AppPaths paths, QWidget* parent)
    : QMainWindow(parent), messages_(messages), paths_(std::move(paths)) {
  setObjectName("MainForm");
  setMinimumSize(310, 150);
  setAcceptDrops(true);
  // Handles are hidden before every document state change, so none is left at an outdated
  // position.
  document_.BeforeStateChange = [this] { HideHandles(); };
  editor_ =
      std::make_unique<ChartEditor>(document_, selection_, view_, prefs_, *this, *this, messages_);
  chartView_ = new ChartView(*editor_, this);
  setCentralWidget(chartView_);
  // Page breaks are drawn over the chart only once the output actions exist; `CreateMenus` creates
  // them.
  chartView_->PaintExtra = [this](QPainter& painter) {
    if (output_) {
      output_->PaintPageBreaks(painter);
    }
  };
  chartView_->ZoomAt = [this](double factor, QPointF pixel) { ZoomAt(factor, pixel); };
  chartView_->WheelZooms = [this] { return prefs_.WheelZooms; };
  // The text editor is a child of the drawing area and stays hidden until a text is edited.
  textEdit_ = new TSylvoranEdit(Area());
  textEdit_->hide();
  textAdapter_ = std::make_unique<TextEditorAdapter>(*editor_, *textEdit_);
  dialogs_ = std::make_unique<FormatDialogs>(*editor_, this);
  actions_ = std::make_unique<CommandActions>(editor_->Commands(), this);
  GedcomImportWindows gedWindows;
  gedWindows.AskOptions = [this](const QString& file, GedImportOptions& options,
                                 const QStringList& header, bool codePageEnabled) {
    // The import options dialog is created once and reused. It carries the file caption only while
    // it asks.
    if (!gedImportForm_) {
      gedImportForm_ = new TGEDImportForm(this);
    }
    gedImportForm_->SetFileCaption(file);
    const bool ok = gedImportForm_->Question()(options, header, codePageEnabled);
    gedImportForm_->SetFileCaption(QString());
    return ok;
  };
  gedWindows.ShowStatistics = [this](const GedImportResult& result) {
    TGEDStatsForm stats(this);
    stats.Fill(result);
    stats.exec();
  };
  gedWindows.Chime = [] { QApplication::beep(); };
  gedWindows.AskNextPart = [this](const QString& wanted) {
    TNextGEDForm form(this);
    return form.Ask(wanted);
  };
  gedcom_ = std::make_unique<GedcomImportFlow>(paths_, messages_, *this, std::move(gedWindows));
  // The environment is rebuilt on each state computation from the live clipboard, the output
  // actions and the previous import.
  editor_->SetEnvironment([this] {
    CommandEnvironment env;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    env.ClipboardHasText = mime && mime->hasText();
    env.ClipboardHasPicture = mime && mime->hasImage();
    env.ClipboardHasChart = mime && mime->hasFormat(QString::fromLatin1(kChartMimeType));
    env.PageBreaksShown = output_ && output_->PageBreaksShown();
    // Before the output actions exist, a printer is assumed to be available.
    env.PrinterAvailable = !output_ || output_->PrinterAvailable();
    env.HasPreviousImport = !previousImport_.Path.isEmpty();
    env.PreviousImportCaption = PreviousImportCaption();
    env.PreviousImportHint = PreviousImportHint();
    return env;
  });
  scrollTimer_ = new QTimer(this);
  // Ticks every 100 ms while the editor scrolls during a drag.
  scrollTimer_->setInterval(100);
  connect(scrollTimer_, &QTimer::timeout, this, [this] { editor_->ScrollTimerTick(); });
  // Must exist before `CreateMenus`, which calls `settings_->AddMenuItems` and `AddButton`.
  settings_ = new SettingsActions(*this, paths_, messages_);
  CreateMenus();
  CreateStatusBar();
  view_.SetAreaSize(Area()->width(), Area()->height());
  viewTools_ = new ViewToolWindows(*this);
  ApplyIcons(this, *actions_, paths_.DataFolder);
  sinceEvents_.start();
  document_.SetUndoLevels(prefs_.UndoLevels);
  document_.Settings = FileSettings{};
  SaveHandler = [this] { return SaveCommand(); };
  AskSaveFileName = [this] {
    return QFileDialog::getSaveFileName(this, Catalogue::Current().Str(Str::ChartNamePrompt),
                                        document_.ChartFileName,
                                        QStringLiteral("Sylvoran chart (*.syd)"));
  };
  AskOpenFileName = [this] {
    return QFileDialog::getOpenFileName(this, QString(), prefs_.ChartFolder,
                                        QStringLiteral("Sylvoran chart (*.syd);;All files (*)"));
  };
  // Both installers run after `CreateMenus`, because `LinkedTextActions::Install` looks up
  // "FileMenu" and "RecentMenu" by name.
  LinkedTextActions::Install(*this);
  pictures_ = PictureActions::Install(*this);
  RefreshTitle();
  UpdateCommands();
  resize(1000, 700);
  // The settings are read last, when the menus, the tool windows and the view exist to receive
  // them.
  settings_->ReadAtStart();
  MarkUntranslated(this); // the caption names the chart
  KeepTranslated(this);
}

MainWindow::~MainWindow() {
  // The settings object goes first and the event filter is removed. Then the actions, dialogs and
  // text adapter, all built over the editor, are destroyed before the editor itself.
  delete settings_;
  settings_ = nullptr;
  qApp->removeEventFilter(this);
  actions_.reset();
  dialogs_.reset();
  textAdapter_.reset();
  editor_.reset();
  selection_ = Selection{};
}

QWidget* MainWindow::Area() const {
  return chartView_->Canvas();
}

EditContext MainWindow::Context() {
  return EditContext{&selection_, &view_, this};
}

void MainWindow::CreateMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("FileMenu");
  CommandTable& table = editor_->Commands();
  table.Set(Cmd::New, [this] { NewCommand(); });
  table.Set(Cmd::Open, [this] { OpenCommand(); });
  table.Set(Cmd::Save, [this] { SaveCommand(); });
  table.Set(Cmd::SaveAs, [this] { SaveAsCommand(); });
  file->addAction(actions_->Action(Cmd::New));
  file->addAction(actions_->Action(Cmd::Open));
  saveAction_ = actions_->Action(Cmd::Save);
  file->addAction(saveAction_);
  file->addAction(actions_->Action(Cmd::SaveAs));
  file->addSeparator();
  CreateImportMenu(file);
  file->addSeparator();
  recentMenu_ = file->addMenu(tr("&Recent files"));
  recentMenu_->setObjectName("RecentMenu");
  RebuildRecentMenu();
  file->addSeparator();
  file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close)
      ->setObjectName("ExitItem");

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->setObjectName("EditMenu");
  actions_->FillEditMenu(edit);
  QMenu* format = menuBar()->addMenu(tr("F&ormat"));
  format->setObjectName("FormatMenu");
  actions_->FillFormatMenu(format);
  QMenu* tools = menuBar()->addMenu(tr("&Tools"));
  tools->setObjectName("ToolsMenu");
  actions_->FillToolsMenu(tools);
  QMenu* options = menuBar()->addMenu(tr("O&ptions"));
  options->setObjectName("OptionsMenu");
  actions_->FillOptionsMenu(options);
  settings_->AddMenuItems(options);
  popup_ = new QMenu(this);
  popup_->setObjectName("DrawingPopup");
  actions_->FillPopupMenu(popup_);

  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->setObjectName("ViewMenu");
  view->addAction(tr("&Normal (100%)"), this, &MainWindow::ZoomNormal)->setObjectName("NormalItem");
  zoomInAction_ = view->addAction(tr("Zoom &in"), QKeySequence::ZoomIn, this, &MainWindow::ZoomIn);
  zoomInAction_->setObjectName("ZoomInItem");
  zoomOutAction_ =
      view->addAction(tr("Zoom &out"), QKeySequence::ZoomOut, this, &MainWindow::ZoomOut);
  zoomOutAction_->setObjectName("ZoomOutItem");

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->setObjectName("HelpMenu");
  help->addAction(Catalogue::Current().Str(Str::About) + " " + ProgramTitle + "...", this,
                  [this] { TAboutBox(this).exec(); })
      ->setObjectName("AboutItem");
  language_ = new LanguageActions(*this, messages_, paths_);
  language_->AddMenuItems(options, help);

  auto* bar = addToolBar(tr("Buttons"));
  bar->setObjectName("ToolBar");
  toolBar_ = bar;
  actions_->AddButtons(bar);
  settings_->AddButton(bar);
  output_ = new OutputActions(*this, messages_);
  output_->AddToMenus(file, options, bar);
  clipboard_ = new ClipboardActions(*this, messages_);
  QMenu* exportMenu = new QMenu(tr(InfoOf(Cmd::ExportMenu).Caption), this);
  exportMenu->setObjectName("Export1");
  file->insertMenu(actions_->Action(Cmd::PdfFile), exportMenu);
  clipboard_->Register(exportMenu);
  const QList<QAction*> items = file->actions();
  const qsizetype pdf = items.indexOf(actions_->Action(Cmd::PdfFile));
  file->insertAction(items.value(pdf + 1), actions_->Action(Cmd::PrepareToSend)); // after PDF
  // The zoom box has a bar of its own, so that it never falls off the end of the buttons.
  addToolBarBreak();
  bar = addToolBar(tr("Zoom"));
  bar->setObjectName("ZoomBar");
  bar->addAction(zoomOutAction_);
  zoomBox_ = new QComboBox(bar);
  zoomBox_->setObjectName("ZoomEdit");
  zoomBox_->setEditable(true);
  zoomBox_->setInsertPolicy(QComboBox::NoInsert);
  zoomBox_->addItems({"400", "200", "150", "100", "80", "50", "20", "10", "1"});
  zoomBox_->setCurrentText(previousZoomText_);
  zoomBox_->setMinimumContentsLength(7);
  // No completion: a typed "5" means 5 %, not the 50 of the list.
  zoomBox_->setCompleter(nullptr);
  connect(zoomBox_, &QComboBox::textActivated, this,
          [this](const QString& t) { ApplyZoomText(t); });
  // Typed values are applied on Enter; list entries come through textActivated above.
  connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    const QString typed = zoomBox_->currentText();
    if (zoomBox_->findText(typed) < 0) {
      ApplyZoomText(typed);
    }
  });
  bar->addWidget(zoomBox_);
  bar->addAction(zoomInAction_);
}

void MainWindow::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  // Five panels: pointer coordinates, zoom, selection count, the abort/progress holder, and the
  // operation caption, which takes the remaining width.
  const int widths[5] = {150, 80, 120, 200, 50};
  const char* texts[5] = {" X:0  Y:0", "Zoom:100%", "Selected:0", "", ""};
  for (int i = 0; i < 5; ++i) {
    if (i == 3) {
      auto* holder = new QWidget(bar);
      holder->setFixedWidth(widths[i]);
      auto* layout = new QHBoxLayout(holder);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(2);
      abortBtn_ = new QToolButton(holder);
      abortBtn_->setObjectName("AbortBtn");
      abortBtn_->setToolTip(tr("Abort"));
      abortBtn_->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
      abortBtn_->setEnabled(false);
      abortBtn_->hide();
      connect(abortBtn_, &QToolButton::clicked, this, &MainWindow::RequestAbort);
      progressBar_ = new QProgressBar(holder);
      progressBar_->setObjectName("ProgressBar");
      progressBar_->setTextVisible(false);
      progressBar_->hide();
      layout->addWidget(abortBtn_);
      layout->addWidget(progressBar_, 1);
      bar->addWidget(holder);
      // The progress slot has no label. Its null entry makes `ShowStatusText` and the other panel
      // writers skip it.
      panels_[i] = nullptr;
      continue;
    }
    auto* label = new QLabel(QString::fromLatin1(texts[i]), bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    MarkUntranslated(label); // written at run time
    label->setMinimumWidth(widths[i]);
    bar->addWidget(label, i == 4 ? 1 : 0);
    panels_[i] = label;
  }
}

// ---------------------------------------------------------------- title and modified state

void MainWindow::RefreshTitle() {
  const QString name = document_.ChartFileName.isEmpty() ? Catalogue::Current().Str(Str::Untitled)
                                                         : document_.ChartFileName;
  setWindowTitle(QStringLiteral("%1 - %2").arg(ProgramTitle, name));
  // The title is refreshed after a clear, open or save, so the chart counts as unmodified and Save
  // is disabled. `RefreshCaptions` is the variant that keeps the state.
  document_.Modified = false;
  if (saveAction_) {
    saveAction_->setEnabled(false);
  }
}

void MainWindow::RefreshCaptions() {
  const QString name = document_.ChartFileName.isEmpty() ? Catalogue::Current().Str(Str::Untitled)
                                                         : document_.ChartFileName;
  setWindowTitle(QStringLiteral("%1 - %2").arg(ProgramTitle, name)); // keeps the modified state
  if (panels_[1]) {
    panels_[1]->setText(ZoomText());
  }
  UpdateCommands();
}

void MainWindow::SetModified() {
  // `NoteChange` runs on every call; the rest runs only on the first change since the chart was
  // last saved or replaced.
  document_.NoteChange();
  if (document_.Modified) {
    return;
  }
  document_.Modified = true;
  // Clearing `SaveAnswered` makes the close question come back after a new change.
  document_.SaveAnswered = false;
  if (saveAction_) {
    saveAction_->setEnabled(true);
  }
}

bool MainWindow::AskSaveQuestion() {
  if (!document_.Modified) {
    return true;
  }
  const ModalResult answer =
      messages_.ShowMessage(Catalogue::Current().Msg(Msg::ChartModified), MessageKind::Confirm,
                            ButtonYes | ButtonNo | ButtonCancel, 0);
  // No continues without saving, Yes continues only when the save succeeds, and Cancel or a closed
  // box stops the caller.
  switch (answer) {
  case ModalResult::No:
    return true;
  case ModalResult::Yes:
    // A save that fails or is cancelled keeps the chart: the operation that asked stops.
    return SaveHandler && SaveHandler();
  default:
    return false;
  }
}

bool MainWindow::ClearChart(bool ask) {
  if (ask && !AskSaveQuestion()) {
    return false;
  }
  DeselectAll();
  // The undo cache is cleared before the elements, so no undo step refers to the old chart.
  document_.ClearUndoCache();
  document_.Clear();
  UpdateCommands();
  RefreshTitle();
  return true;
}

void MainWindow::DeselectAll() {
  HideHandles();
  editor_->DeselectAll();
}

void MainWindow::AfterChartReplaced() {
  // The chart's own grid spacing is the one in use.
  prefs_.GridX = document_.Settings.GridX;
  prefs_.GridY = document_.Settings.GridY;
  const EditContext ctx = Context();
  for (const auto& e : document_.Elements()) {
    e->UpdateBounds(ctx);
  }
  InvalidateDrawingArea();
  UpdateCommands();
}

bool MainWindow::NewCommand() {
  if (!ClearChart(true)) {
    return false;
  }
  // `ClearChart` asks the save question; a cancel leaves the old chart in place.
  document_.New(settings_->DefaultFileSettings());
  AfterChartReplaced();
  return true;
}

bool MainWindow::OpenFile(const QString& fileName) {
  // The wait cursor is restored before any result is checked, so no return path leaves it on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = document_.Open(fileName, messages_, *this, ChartOpenOptions);
  QApplication::restoreOverrideCursor();
  // A failed or aborted open returns before the title, recent menu and view are refreshed.
  if (result == ocFailed || result == ocAborted) {
    return false;
  }
  RefreshTitle();
  // The open itself changed the chart, so it starts out modified.
  if (result == ocOpenedChanged) {
    SetModified();
  }
  RebuildRecentMenu();
  AfterChartReplaced();
  CentreOnElement(false);
  return true;
}

bool MainWindow::OpenCommand() {
  if (!AskSaveQuestion()) {
    return false;
  }
  const QString name = AskOpenFileName ? AskOpenFileName() : QString();
  return !name.isEmpty() && OpenFile(name);
}

bool MainWindow::SaveCommand() {
  if (document_.ChartFileName.isEmpty()) {
    return SaveAsCommand();
  }
  if (!document_.Save(messages_, *this, prefs_.SaveClearsUndo)) {
    return false;
  }
  RefreshTitle();
  UpdateCommands();
  return true;
}

bool MainWindow::SaveAsCommand() {
  QString name = AskSaveFileName ? AskSaveFileName() : QString();
  if (name.isEmpty()) {
    return false; // cancelled: nothing was saved
  }
  // ".syd" is added only when the name has no suffix: "tree" becomes "tree.syd", while "tree.bak"
  // is kept as typed.
  if (QFileInfo(name).suffix().isEmpty()) {
    name += QStringLiteral(".syd");
  }
  if (!document_.SaveAs(name, messages_, *this, prefs_.SaveClearsUndo)) {
    return false;
  }
  RefreshTitle();
  RebuildRecentMenu();
  UpdateCommands();
  return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Drops are ignored during a long operation or when the first URL is not a local file.
  if (urls.isEmpty() || !urls.front().isLocalFile() || inProgress_) {
    return;
  }
  event->acceptProposedAction();
  QStringList files;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) {
      files << url.toLocalFile();
    }
  }
  const FileDropPlan plan = PlanFileDrop(files, IsReadablePictureFile);
  // When the plan finds pictures, they are placed at the drop point and every other dropped file
  // is ignored. Otherwise only the first file is handled.
  if (!plan.Pictures.isEmpty()) {
    pictures_->DropPictures(plan.Pictures, Area()->mapFrom(this, event->position().toPoint()));
    return;
  }
  DropFile(urls.front().toLocalFile());
}

void MainWindow::UndoCommand() {
  editor_->Commands().Run(Cmd::Undo);
}

void MainWindow::RedoCommand() {
  editor_->Commands().Run(Cmd::Redo);
}

void MainWindow::RebuildRecentMenu() {
  if (!recentMenu_) {
    return;
  }
  recentMenu_->clear();
  // Each item captures its index. The menu is rebuilt after every open, since opening can reorder
  // the recent list.
  for (int i = 0; i < document_.RecentFiles.size(); ++i) {
    QAction* item = recentMenu_->addAction(document_.RecentFileCaption(i), this, [this, i] {
      if (!AskSaveQuestion()) {
        return;
      }
      const int result = document_.OpenRecent(i, messages_, *this, ChartOpenOptions);
      RebuildRecentMenu();
      if (result == ocOpened || result == ocOpenedChanged) {
        RefreshTitle();
        if (result == ocOpenedChanged) {
          SetModified();
        }
        AfterChartReplaced();
      }
    });
    MarkUntranslated(item);
  }
  recentMenu_->setEnabled(!document_.RecentFiles.isEmpty());
}

// ---------------------------------------------------------------- view

void MainWindow::UpdateViewExtent() {
  view_.UpdateViewExtent();
}

void MainWindow::UpdateStatusCoords(int x, int y) {
  // While a ruler measurement is active, its text replaces the coordinates in panel 0.
  if (const auto ruler = viewTools_ ? viewTools_->RulerStatus({x, y}) : std::nullopt) {
    ShowStatusText(0, *ruler);
    return;
  }
  if (panels_[0]) {
    panels_[0]->setText(
        QStringLiteral(" X:%1  Y:%2").arg(view_.ScreenToChartX(x)).arg(view_.ScreenToChartY(y)));
  }
}

QString MainWindow::ZoomText() const {
  return Catalogue::Current().Str(Str::Zoom) + ZoomPercentText(view_.Percent(), QLocale()) + "%";
}

bool MainWindow::ApplyZoomText(const QString& text, std::optional<ChartPoint> clicked) {
  const std::optional<double> percent = ParseZoomText(text, QLocale());
  // Unreadable text restores the last valid zoom text and beeps; the zoom stays unchanged.
  if (!percent) {
    zoomBox_->setEditText(previousZoomText_);
    QApplication::beep();
    return false;
  }
  SetZoom(*percent, clicked, std::nullopt);
  return true;
}

void MainWindow::ApplyZoomPercent(double percent, std::optional<ChartPoint> clicked) {
  SetZoom(std::clamp(percent, ViewTransform::MinPercent, ViewTransform::MaxPercent), clicked,
          std::nullopt);
}

void MainWindow::ZoomAt(double factor, QPointF pixel) {
  // `!(factor > 0)` also rejects NaN, and `isfinite` rejects infinity, so only real positive
  // factors zoom.
  if (!(factor > 0) || !std::isfinite(factor)) {
    return;
  }
  const double now = view_.Percent();
  const double next =
      std::clamp(now * factor, ViewTransform::MinPercent, ViewTransform::MaxPercent);
  // A relative tolerance: at the limit, clamping returns the same percentage and nothing is
  // redrawn.
  if (std::abs(next - now) < now * 1e-9) {
    return; // at the limit already
  }
  const double zoom = view_.Zoom;
  // The chart point under the pointer is the window origin plus the pixel offset times `Zoom`,
  // which is taken here as chart units per pixel.
  ZoomAnchor anchor{view_.WindowOrigin.X + pixel.x() * zoom,
                    view_.WindowOrigin.Y + pixel.y() * zoom, pixel};
  // If the pointer, the zoom and the origin are unchanged since the last wheel step, the stored
  // anchor is reused. Repeated steps then keep the same chart point rather than one recomputed
  // from rounded values.
  if (lastAnchor_ && lastAnchor_->Pixel == pixel && view_.Zoom == lastAnchorZoom_ &&
      view_.WindowOrigin.X == lastAnchorOrigin_.X && view_.WindowOrigin.Y == lastAnchorOrigin_.Y) {
    anchor = *lastAnchor_;
  }
  SetZoom(next, std::nullopt, anchor);
  lastAnchor_ = anchor;
  lastAnchorOrigin_ = view_.WindowOrigin;
  lastAnchorZoom_ = view_.Zoom;
}

void MainWindow::SetZoom(double percent, std::optional<ChartPoint> clicked,
                         std::optional<ZoomAnchor> anchor) {
  // The boxes show the percentage as the status bar does; the view keeps the exact value.
  previousZoomText_ = ZoomDisplayText(percent, QLocale());
  zoomBox_->setEditText(previousZoomText_);
  if (anchor) {
    view_.ZoomAbout(percent, anchor->ChartX, anchor->ChartY, anchor->Pixel.x(), anchor->Pixel.y());
  } else {
    ChartPoint centre = view_.VisibleCentre();
    if (clicked) {
      centre = *clicked;
    } else if (!selection_.SelectedOutlines.empty() &&
               selection_.SelectedOutlines.front()->Element) {
      const TChartElement* e = selection_.SelectedOutlines.front()->Element;
      // The midpoint is taken in 64 bits so that coordinates near the int32 limits do not
      // overflow.
      centre = {static_cast<int32_t>((int64_t{e->GetLeft()} + e->GetRight()) / 2),
                static_cast<int32_t>((int64_t{e->GetTop()} + e->GetBottom()) / 2)};
    }
    view_.SetZoomPercent(percent, centre);
  }
  if (panels_[1]) {
    panels_[1]->setText(ZoomText());
  }
  const EditContext ctx = Context();
  for (const auto& e : document_.Elements()) {
    e->UpdateBounds(ctx);
  }
  // Handles are drawn only for a single selected element, so only that one is re-placed.
  if (selection_.SelectedOutlines.size() == 1 && selection_.SelectedOutlines.front()->Element) {
    selection_.SelectedOutlines.front()->Element->PlaceHandles(ctx);
  }
  InvalidateDrawingArea();
  UpdateStatusCoords(chartView_->LastPointer().x(), chartView_->LastPointer().y());
  UpdateCommands();
  if (viewTools_) {
    viewTools_->ZoomChanged();
  }
}

namespace {

QString StepText(double percent) {
  // Whole values print as integers, so 150.0 becomes "150"; others use the locale's zoom-box form.
  // Either way the text passes through the same parser as typed input.
  if (percent == static_cast<double>(static_cast<int64_t>(percent))) {
    return QString::number(static_cast<int64_t>(percent));
  }
  return ZoomBoxText(percent, QLocale());
}

} // namespace

void MainWindow::ZoomIn() {
  if (const auto step = ZoomInStep(view_.Percent())) {
    ApplyZoomText(StepText(*step));
  }
}

void MainWindow::ZoomOut() {
  if (const auto step = ZoomOutStep(view_.Percent())) {
    ApplyZoomText(StepText(*step));
  }
}

void MainWindow::ZoomNormal() {
  ApplyZoomText(QStringLiteral("100"));
}

void MainWindow::ZoomWholeChart() {
  const std::optional<ChartRect> extent = BoundsOf(document_.Elements());
  if (!extent) {
    return;
  }
  const double percent = WholeChartPercent(*extent, view_.AreaWidth, view_.AreaHeight, 10);
  // The midpoint is computed as Left plus half the width in 64 bits, so wide extents cannot
  // overflow.
  const ChartPoint centre{
      static_cast<int32_t>(extent->Left + (int64_t{extent->Right} - extent->Left) / 2),
      static_cast<int32_t>(extent->Top + (int64_t{extent->Bottom} - extent->Top) / 2)};
  ApplyZoomPercent(percent, centre);
}

void MainWindow::CentreOnElement(bool selected) {
  chartView_->CentreOnElement(selected);
}

void MainWindow::ScrollStateChanged() {
  if (viewTools_) {
    viewTools_->ViewChanged();
  }
}

void MainWindow::ShowEnlargedText(const TChartText* text, QPoint areaPixel) {
  if (!text) {
    HideEnlargedText();
    return;
  }
  if (!textOver_) {
    textOver_ = new TTextOverForm(this);
  }
  textOver_->ShowText(*text, prefs_, Area()->mapToGlobal(areaPixel + QPoint(12, 16)));
}

void MainWindow::HideEnlargedText() {
  if (textOver_) {
    textOver_->HideText();
  }
}

// ---------------------------------------------------------------- painting

void MainWindow::MyInvalidateRect(const QRect& pixels, bool repaint) {
  // With `repaint` false the call does nothing.
  if (repaint) {
    chartView_->InvalidateRect(pixels);
  }
}

void MainWindow::InvalidateDrawingArea() {
  chartView_->InvalidateChart();
}

QSize MainWindow::PageSizeChart() const {
  // An empty size means no page grid is shown.
  if (!output_ || !output_->PageBreaksShown()) {
    return {};
  }
  const PageGrid grid = output_->Grid();
  return {grid.PageWidth(), grid.PageHeight()};
}

void MainWindow::ShowHandle(int tag, QPoint topLeft) {
  chartView_->ShowHandle(tag, topLeft);
}

void MainWindow::HideHandle(int tag) {
  chartView_->HideHandle(tag);
}

void MainWindow::HideHandles() {
  chartView_->HideHandles();
}

bool MainWindow::IsHandleVisible(const QRect& rect) const {
  return chartView_->IsHandleVisible(rect);
}

void MainWindow::SetHandleRound(int tag, bool round) {
  chartView_->SetHandleRound(tag, round);
}

// ---------------------------------------------------------------- EditorView

void MainWindow::SetAreaCursor(EditorCursor cursor) {
  areaCursor_ = cursor;
  Area()->setCursor(CursorOf(cursor));
}

void MainWindow::StartScrollTimer() {
  scrollTimer_->start();
}
void MainWindow::StopScrollTimer() {
  scrollTimer_->stop();
}

void MainWindow::ShowPopupMenu(QPoint areaPixel) {
  UpdateCommands();
  popup_->popup(Area()->mapToGlobal(areaPixel));
}

void MainWindow::SetMouseCapture(bool on) {
  if (on) {
    Area()->grabMouse();
  } else {
    Area()->releaseMouse();
  }
}

std::optional<QPoint> MainWindow::PointerInArea() const {
  const QWidget* area = Area();
  const QPoint at = area->mapFromGlobal(QCursor::pos());
  if (!area->isVisible() || !area->rect().contains(at) || !area->underMouse()) {
    return std::nullopt;
  }
  return at;
}

void MainWindow::MovePointerTo(QPoint areaPixel) {
  QCursor::setPos(Area()->mapToGlobal(areaPixel));
}

void MainWindow::ShowStatusText(int panel, const QString& text) {
  if (panel >= 0 && panel < static_cast<int>(panels_.size()) && panels_[panel]) {
    panels_[panel]->setText(text);
  }
}

std::optional<QPoint> MainWindow::HandlePosition(int tag) const {
  return chartView_->HandlePosition(tag);
}

void MainWindow::ZoomOneToOne(ChartPoint centre) {
  ApplyZoomText(QStringLiteral("100"), centre);
}
void MainWindow::Beep() {
  QApplication::beep();
}
void MainWindow::FocusChart() {
  Area()->setFocus();
}

void MainWindow::UpdateCommands() {
  // Skipped once closing has begun, while the settings are written and widgets are torn down.
  if (closing_) {
    return;
  }
  if (editor_ && actions_) {
    const CommandStates states = editor_->ComputeStates();
    actions_->Apply(states);
    if (panels_[2]) {
      panels_[2]->setText(states.SelectedText);
    }
    if (viewTools_) {
      viewTools_->ShowPalette(states.Palette);
    }
  }
  if (zoomInAction_) {
    // The zoom buttons follow the zoom limits, also when no editor exists.
    zoomInAction_->setEnabled(ZoomInEnabled(view_.Zoom));
    zoomOutAction_->setEnabled(ZoomOutEnabled(view_.Zoom));
  }
}

// ---------------------------------------------------------------- long operations

void MainWindow::BeginProgress(int maximum, const QString& caption, bool abortable) {
  // The maximum is at least 1, because a `QProgressBar` with range 0..0 shows a busy indicator
  // instead of a bar.
  progressMax_ = std::max(1, maximum);
  progressBar_->setRange(0, progressMax_);
  progressBar_->setValue(0);
  progressBar_->show();
  if (panels_[4]) {
    panels_[4]->setText(caption);
  }
  inProgress_ = true;
  abortable_ = abortable;
  abortRequested_ = false;
  // Toolbars, the menu bar and the drawing area are disabled, and an application-wide event filter
  // is installed. Events are processed once so the disabled state shows before the work starts.
  for (QToolBar* b : findChildren<QToolBar*>()) {
    b->setEnabled(false);
  }
  menuBar()->setEnabled(false);
  Area()->setEnabled(false);
  if (viewTools_) {
    viewTools_->SetBusy(true);
  }
  abortBtn_->setEnabled(abortable);
  abortBtn_->setVisible(abortable);
  qApp->installEventFilter(this);
  ProcessPendingEvents();
}

void MainWindow::SetProgressMax(int maximum) {
  progressMax_ = std::max(1, maximum);
  progressBar_->setRange(0, progressMax_);
}

// Returns false once an abort is seen, and the progress has already been ended by then, so callers
// just stop. Outside a progress, every step succeeds.
bool MainWindow::StepProgress(int position) {
  if (!inProgress_) {
    return true;
  }
  if (abortRequested_) {
    EndProgress();
    return false;
  }
  progressBar_->setValue(std::clamp(position, 0, progressMax_));
  // Pending events run at most every 50 ms, so that progress costs little on fast steps.
  if (sinceEvents_.elapsed() >= 50) {
    ProcessPendingEvents();
  }
  if (abortRequested_) {
    // Abort pressed while events ran: the operation ends here, whatever the caller does next.
    EndProgress();
    return false;
  }
  return true;
}

void MainWindow::ProcessPendingEvents() {
  sinceEvents_.restart();
  QCoreApplication::processEvents();
}

void MainWindow::EndProgress() {
  // Repeated calls are harmless, since the aborting paths of `StepProgress` may already have ended
  // the progress.
  if (!inProgress_) {
    return;
  }
  inProgress_ = false;
  qApp->removeEventFilter(this);
  abortBtn_->setEnabled(false);
  abortBtn_->hide();
  progressBar_->setValue(0);
  progressBar_->hide();
  if (panels_[4]) {
    panels_[4]->clear();
  }
  for (QToolBar* b : findChildren<QToolBar*>()) {
    b->setEnabled(true);
  }
  menuBar()->setEnabled(true);
  Area()->setEnabled(true);
  if (viewTools_) {
    viewTools_->SetBusy(false);
  }
  UpdateCommands();
}

void MainWindow::RequestAbort() {
  abortRequested_ = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Key events are swallowed only while an abortable operation runs; mouse and other events pass
  // to the base class.
  if (inProgress_ && abortable_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
       event->type() == QEvent::ShortcutOverride)) {
    // During an abortable operation the keyboard only answers Escape.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      RequestAbort();
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- closing and start-up

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing is refused during a long operation.
  if (inProgress_) {
    event->ignore();
    return;
  }
  // After the save question has been answered for the current changes, the window closes without
  // asking again.
  if (!document_.SaveAnswered && !AskSaveQuestion()) {
    event->ignore();
    return;
  }
  // This stops `UpdateCommands` from touching actions while the settings are written and the
  // window closes.
  closing_ = true;
  if (viewTools_) {
    viewTools_->StorePlaces(); // before the settings are written, so that the places are kept
  }
  settings_->WriteAtClose(); // a failure is shown; the window closes all the same
  event->accept();
}

void MainWindow::HandleCommandLine(const CommandLine& commandLine) {
  // A chart file wins over an import. The root question is asked only without a person number, and
  // option O is passed as `interactive` to the import.
  if (!commandLine.ChartFile.isEmpty()) {
    OpenFile(commandLine.ChartFile);
  } else if (commandLine.Kind != ChartKind::None) {
    ImportTree(ImportKindOf(commandLine.Kind), commandLine.ImportFile, commandLine.PersonNumber,
               commandLine.PersonNumber < 0, commandLine.OptionO);
  }
  UpdateCommands();
}

} // namespace sylvoran
