#pragma once

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/GedcomImportFlow.h"
#include "chart/EditorHost.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"
#include "document/ChartDocument.h"
#include "editor/EditorView.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "settings/Preferences.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTimer;
class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;
class QWidget;

namespace sylvoran {

class ChartEditor;
class CommandActions;
class FormatDialogs;
class LanguageActions;
class MainWindow;
class TGEDImportForm;
class TSylvoranEdit;
class TextEditorAdapter;

// The drawing surface. It translates Qt events and paints; the window does the work.
class DrawingArea : public QWidget {
  Q_OBJECT
public:
  explicit DrawingArea(MainWindow* owner);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  MainWindow* owner_;
};

// The main window: the open chart, its view and selection, menus, status bar and the
// progress protocol of long operations.
class MainWindow : public QMainWindow,
                   public EditorHost,
                   public EditorView,
                   public ProgressService {
  Q_OBJECT
public:
  MainWindow(MessageService& messages, AppPaths paths, QWidget* parent = nullptr);
  ~MainWindow() override;

  static constexpr const char* ProgramTitle = "Sylvoran Olbran Edition";

  ChartDocument& Document() { return document_; }
  ViewTransform& View() { return view_; }
  Selection& Sel() { return selection_; }
  Preferences& Prefs() { return prefs_; }
  EditContext Context();
  DrawingArea* Area() const { return area_; }

  // Title and modified state.
  void RefreshTitle();
  // After a change of language: the title, the zoom in the status bar and the commands.
  void RefreshCaptions();
  LanguageActions& Language() { return *language_; }
  void SetModified() override;

  // Empties the chart; with `ask` the save question comes first and "Cancel" stops it.
  bool ClearChart(bool ask);
  // The save question: true when the caller may go on (saved, or the user said No).
  bool AskSaveQuestion();
  // Saving is supplied by the chart-file code; false when it failed or was cancelled.
  std::function<bool()> SaveHandler;

  // View.
  void UpdateViewExtent();
  void UpdateStatusCoords(int x, int y) override;
  // Applies a zoom box text; false (and a beep) when it is refused. `clicked` keeps that chart
  // point in the middle instead of the selection's or the view's centre.
  bool ApplyZoomText(const QString& text, std::optional<ChartPoint> clicked = std::nullopt);
  void ZoomIn();
  void ZoomOut();
  void ZoomNormal();
  void WheelZoom(int delta);
  QString ZoomText() const;

  // Painting.
  void PaintDrawingArea(QPainter& painter, const QRect& clip);
  void DrawGrid(QPainter& painter);
  bool RedrawNeeded() const { return redrawNeeded_; }

  // Start-up work that needs the window to be visible, then the command line.
  void HandleCommandLine(const CommandLine& commandLine);

  // File commands. The file name is asked for here; the chart file code does the work.
  bool NewCommand();
  bool OpenCommand();
  bool OpenFile(const QString& fileName);
  bool SaveCommand();
  bool SaveAsCommand();
  // Draws the descendant tree of a person from a GEDCOM or family file onto the chart; with
  // `askRoot` the root-selection dialog chooses the person (`person` preselected). A GEDCOM
  // file imported `interactive`ly shows the import's options and statistics windows.
  bool ImportDescendantTree(const QString& fileName, int person, bool askRoot,
                            bool interactive = true);
  // The GEDCOM import of the window (its windows can be replaced in tests).
  GedcomImportFlow& GedcomImport() { return *gedcom_; }
  void DescendantTreeCommand();
  void UndoCommand();
  void RedoCommand();
  // Asks for a file name to save under; empty when cancelled. Replaceable in tests.
  std::function<QString()> AskSaveFileName;
  std::function<QString()> AskOpenFileName;

  // EditorHost
  void MyInvalidateRect(const QRect& pixels, bool repaint) override;
  void InvalidateDrawingArea() override;
  void ShowHandle(int tag, QPoint topLeft) override;
  void HideHandle(int tag) override;
  bool IsHandleVisible(const QRect& rect) const override;
  void UpdateCommands() override;
  void SetHandleRound(int tag, bool round) override;
  void HideHandles();
  ChartEditor& Editor() { return *editor_; }

  // EditorView
  void SetAreaCursor(EditorCursor cursor) override;
  EditorCursor AreaCursor() const override { return areaCursor_; }
  void StartScrollTimer() override;
  void StopScrollTimer() override;
  void ShowPopupMenu(QPoint areaPixel) override;
  void SetMouseCapture(bool on) override;
  void MovePointerTo(QPoint areaPixel) override;
  void ShowStatusText(int panel, const QString& text) override;
  std::optional<QPoint> HandlePosition(int tag) const override;
  bool LongOperationRunning() const override { return inProgress_; }
  void ZoomOneToOne(ChartPoint centre) override;
  void Beep() override;
  void FocusChart() override;
  const std::array<std::optional<QPoint>, 7>& Handles() const { return handles_; }

  // ProgressService
  void BeginProgress(int maximum, const QString& caption, bool abortable) override;
  void SetProgressMax(int maximum) override;
  bool StepProgress(int position) override;
  bool AbortRequested() const override { return abortRequested_; }
  void EndProgress() override;
  bool InProgress() const { return inProgress_; }
  void RequestAbort();

  QLabel* StatusPanel(int index) const { return panels_.at(index); }
  QComboBox* ZoomBox() const { return zoomBox_; }
  QAction* SaveAction() const { return saveAction_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateMenus();
  void RebuildRecentMenu();
  void AfterChartReplaced();
  void DeselectAll();
  void CreateStatusBar();
  void ProcessPendingEvents();

  MessageService& messages_;
  AppPaths paths_;
  ChartDocument document_;
  Selection selection_;
  ViewTransform view_;
  Preferences prefs_;

  DrawingArea* area_ = nullptr;
  QImage backBuffer_;
  QRect dirtyRect_;
  bool redrawNeeded_ = true;
  std::array<std::optional<QPoint>, 7> handles_{}; // by tag 1 to 6
  std::array<bool, 7> roundHandles_{};
  EditorCursor areaCursor_ = EditorCursor::Default;
  QTimer* scrollTimer_ = nullptr;
  QMenu* popup_ = nullptr;
  std::unique_ptr<ChartEditor> editor_;
  TSylvoranEdit* textEdit_ = nullptr;
  std::unique_ptr<TextEditorAdapter> textAdapter_;
  std::unique_ptr<FormatDialogs> dialogs_;
  std::unique_ptr<CommandActions> actions_;
  std::unique_ptr<GedcomImportFlow> gedcom_;
  LanguageActions* language_ = nullptr;
  TGEDImportForm* gedImportForm_ = nullptr; // made at the first import, keeps its choices
  QPoint lastMouse_;

  std::array<QLabel*, 5> panels_{};
  QProgressBar* progressBar_ = nullptr;
  QToolButton* abortBtn_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QString previousZoomText_ = QStringLiteral("100");
  QAction* saveAction_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QAction* zoomInAction_ = nullptr;
  QAction* zoomOutAction_ = nullptr;
  QWidget* toolBar_ = nullptr;

  bool inProgress_ = false;
  bool abortable_ = false;
  bool abortRequested_ = false;
  int progressMax_ = 0;
  QElapsedTimer sinceEvents_;
  bool closing_ = false;

  friend class DrawingArea;
};

} // namespace sylvoran
