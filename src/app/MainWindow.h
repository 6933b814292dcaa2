#pragma once

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/GedcomImportFlow.h"
#include "chart/EditorHost.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"
#include "document/ChartDocument.h"
#include "editor/EditorView.h"
#include "family/FamilyFileSession.h"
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
class SettingsActions;
class PictureActions;
class ClipboardActions;
class OutputActions;
class RootSelectionDialog;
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
  const AppPaths& Paths() const { return paths_; }
  EditContext Context();
  // The drawing area (the chart view's canvas) and the chart view with its scroll bars.
  QWidget* Area() const;
  ChartView& ChartArea() const { return *chartView_; }
  ViewToolWindows& ViewTools() { return *viewTools_; }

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
  // Applies a zoom percentage already known to be in range, with the same centre rule.
  void ApplyZoomPercent(double percent, std::optional<ChartPoint> clicked = std::nullopt);
  void ZoomIn();
  void ZoomOut();
  void ZoomNormal();
  // Fits the whole chart into the window ("Whole chart").
  void ZoomWholeChart();
  // Zooms by `factor` (the percentage is multiplied by it, within 0.001 and 400 %) keeping the
  // chart point under the drawing-area pixel `pixel` where it is: the wheel with Ctrl, a pinch.
  void ZoomAt(double factor, QPointF pixel);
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
  // Draws the chart of the kind (descendant tree, ancestral tree, wheel chart) of a person from
  // a GEDCOM or family file onto the chart; with `askRoot` the root-selection dialog chooses
  // the person (`person` preselected). A GEDCOM file imported `interactive`ly shows the
  // import's options and statistics windows. A chart drawn becomes the previous import.
  bool ImportTree(ImportKind kind, const QString& fileName, int person, bool askRoot,
                  bool interactive = true);
  bool ImportDescendantTree(const QString& fileName, int person, bool askRoot,
                            bool interactive = true) {
    return ImportTree(ImportKind::Descendant, fileName, person, askRoot, interactive);
  }
  // The GEDCOM import of the window (its windows can be replaced in tests).
  GedcomImportFlow& GedcomImport() { return *gedcom_; }
  // "&Descendant tree...", "&Ancestral tree...", "&Wheel chart...": a file, then ImportTree.
  void ImportCommand(ImportKind kind);
  void DescendantTreeCommand() { ImportCommand(ImportKind::Descendant); }
  // "(Previous import)" (F3): the file and kind of the last import again, with its root
  // preselected in the root selection. False when there is none or nothing was drawn.
  bool PreviousImportCommand();
  // The caption of the "(Previous import)" command ("Descendant tree from X.ged").
  QString PreviousImportCaption() const;
  // Its hint: "Import " and the kind and file, or "Previous import".
  QString PreviousImportHint() const;
  // A file dropped on the window: genealogy data becomes the chart kind the user chooses, a
  // chart file is opened after the save question.
  void DropFile(const QString& file);
  // Asks which chart a dropped GEDCOM file becomes; none when cancelled. Replaceable in tests.
  std::function<std::optional<ImportKind>()> AskDroppedTreeKind;
  // Shows the root selection modally; true on OK. Replaceable in tests.
  std::function<bool(RootSelectionDialog&)> ShowRootSelection;
  void UndoCommand();
  void RedoCommand();
  // Asks for a file name to save under; empty when cancelled. Replaceable in tests.
  std::function<QString()> AskSaveFileName;
  std::function<QString()> AskOpenFileName;
  // How charts are opened (the update of linked text on opening is set here).
  OpenChartOptions ChartOpenOptions;

  // EditorHost
  void MyInvalidateRect(const QRect& pixels, bool repaint) override;
  void InvalidateDrawingArea() override;
  void ShowHandle(int tag, QPoint topLeft) override;
  void HideHandle(int tag) override;
  bool IsHandleVisible(const QRect& rect) const override;
  void UpdateCommands() override;
  void SetHandleRound(int tag, bool round) override;
  QSize HandleSize() const override { return QSize(prefs_.HandleSize, prefs_.HandleSize); }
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
  std::optional<QPoint> PointerInArea() const override;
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
  SettingsActions& Settings() { return *settings_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateMenus();
  void CreateImportMenu(QMenu* file);
  void RefreshPreviousImport();
  void RebuildRecentMenu();
  void AfterChartReplaced();
  void DeselectAll();
  void CreateStatusBar();
  struct ZoomAnchor {
    double ChartX = 0; // the chart point, between units
    double ChartY = 0;
    QPointF Pixel; // stays under this drawing-area pixel
  };
  void SetZoom(double percent, std::optional<ChartPoint> clicked, std::optional<ZoomAnchor> anchor);
  // The anchor of the last zoom about a pixel, and the view it left: turning the wheel again at
  // the same pixel of an unmoved view keeps the same chart point, so that rounding the window
  // origin to whole chart units does not add up from notch to notch.
  std::optional<ZoomAnchor> lastAnchor_;
  ChartPoint lastAnchorOrigin_{};
  float lastAnchorZoom_ = 0;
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
  OutputActions* output_ = nullptr;       // owned as a child object
  ClipboardActions* clipboard_ = nullptr; // owned as a child object
  LanguageActions* language_ = nullptr;
  TGEDImportForm* gedImportForm_ = nullptr; // made at the first import, keeps its choices
  SettingsActions* settings_ = nullptr;     // the settings file and the preferences window
  PictureActions* pictures_ = nullptr;
  struct PreviousImport {
    QString Path; // empty: none
    ImportKind Kind = ImportKind::Descendant;
    RecordId Root = -1;
  } previousImport_;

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

  friend class SettingsActions;
};

} // namespace sylvoran
