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
class MainWindow;
class OutputActions;
class TGEDImportForm;
class TSylvoranEdit;
class TextEditorAdapter;
class ChartView;
class ViewToolWindows;
class TTextOverForm;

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
  // The drawing area (the chart view's canvas) and the chart view with its scroll bars.
  QWidget* Area() const;
  ChartView& ChartArea() const { return *chartView_; }
  ViewToolWindows& ViewTools() { return *viewTools_; }

  // Title and modified state.
  void RefreshTitle();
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
  // Fits the whole chart into the window ("Whole chart").
  void ZoomWholeChart();
  void WheelZoom(int delta);
  QString ZoomText() const;

  // Puts the first selected element (or the chart's first element) in the middle of the view.
  void CentreOnElement(bool selected);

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
  CommandActions& Actions() { return *actions_; }
  OutputActions& Output() { return *output_; }
  QSize PageSizeChart() const override;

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
  void ScrollStateChanged() override;
  void ShowEnlargedText(const TChartText* text, QPoint areaPixel) override;
  void HideEnlargedText() override;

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

  ChartView* chartView_ = nullptr;
  ViewToolWindows* viewTools_ = nullptr; // owned as a child object
  TTextOverForm* textOver_ = nullptr;    // the enlarged-text window
  EditorCursor areaCursor_ = EditorCursor::Default;
  QTimer* scrollTimer_ = nullptr;
  QMenu* popup_ = nullptr;
  std::unique_ptr<ChartEditor> editor_;
  TSylvoranEdit* textEdit_ = nullptr;
  std::unique_ptr<TextEditorAdapter> textAdapter_;
  std::unique_ptr<FormatDialogs> dialogs_;
  std::unique_ptr<CommandActions> actions_;
  std::unique_ptr<GedcomImportFlow> gedcom_;
  OutputActions* output_ = nullptr;         // owned as a child object
  TGEDImportForm* gedImportForm_ = nullptr; // made at the first import, keeps its choices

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
};

} // namespace sylvoran
