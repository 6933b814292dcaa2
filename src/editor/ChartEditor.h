#pragma once

#include "chart/ChartElement.h"
#include "chart/ChartIndex.h"
#include "chart/ChartText.h"
#include "chart/EditorHost.h"
#include "chart/Selection.h"
#include "chart/ViewTransform.h"
#include "editor/CommandStates.h"
#include "editor/CommandTable.h"
#include "editor/EditorView.h"
#include "editor/FormatChoices.h"
#include "editor/HandleGeometry.h"

#include <QPoint>
#include <QRect>
#include <Qt>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

namespace sylvoran {

class ChartDocument;
class EditCommands;
class EditorDialogs;
class FormatCommands;
class MessageService;
class TextFinder;
struct Preferences;

// Tools of the Tools menu.
enum ToolNumber : int {
  tlPointer = 0,
  tlLine = 1,
  tlEllipse = 2,
  tlRoundRect = 3,
  tlRectangle = 4,
  tlText = 5,
  tlRightLine = 6,
  tlSelectPages = 7,
  tlCurvedLine = 8,
};

// What the pointer is doing; only one at a time.
enum class InteractionState {
  Idle,
  Moving,         // left press on an element: the selection follows the mouse
  RubberBand,     // left press on empty chart: a band selects what it meets
  Creating,       // left press with a drawing tool: a new element is drawn
  EditingText,    // the in-place text editor is open
  PageSelection,  // "Select pages" tool, button held
  Panning,        // right button held: pans past 20 pixels, else the pop-up menu
  HandleDrag,     // a handle of the single selected element is dragged
  PastePlacement, // pasted elements follow the mouse until the next click
};

// The drawing editor without a window: the current tool, the pointer's state machine over the
// drawing area and its handles, the selection helpers and the editing commands. The window
// translates its mouse, key and timer events (in drawing-area pixels) into the calls below,
// paints the chart and then PaintOverlay, and applies UpdateCommandStates to its items.
//
// References to elements are never kept across a change of the chart: the element under the
// pointer is found afresh at every press, and everything held during a drag is dropped when the
// document switches its live elements (undo, redo, new, open).
class ChartEditor {
public:
  ChartEditor(ChartDocument& document, Selection& selection, ViewTransform& view,
              Preferences& prefs, EditorHost& host, EditorView& window, MessageService& messages);
  ~ChartEditor();
  ChartEditor(const ChartEditor&) = delete;
  ChartEditor& operator=(const ChartEditor&) = delete;

  void SetTextEditor(TextEditorPort* editor) { textEditor_ = editor; }
  void SetDialogs(EditorDialogs* dialogs) { dialogs_ = dialogs; }
  // The environment the command state needs (clipboard formats, page breaks, ...).
  void SetEnvironment(std::function<CommandEnvironment()> env) { environment_ = std::move(env); }

  // ---- what the editor works on ----
  ChartDocument& Document() { return doc_; }
  Selection& Sel() { return sel_; }
  ViewTransform& View() { return view_; }
  Preferences& Prefs() { return prefs_; }
  EditorHost& Host() { return host_; }
  EditorView& Window() { return window_; }
  MessageService& Messages() { return messages_; }
  TextEditorPort* TextEditor() { return textEditor_; }
  EditorDialogs* Dialogs() { return dialogs_; }
  EditContext Context();

  // ---- tools ----
  int CurrentTool() const { return tool_; }
  // Chooses a tool (the menu items and buttons of the Tools menu).
  void SelectTool(int tool);
  EditorCursor ToolCursor() const { return toolCursor_; }

  // ---- events from the drawing area, in its pixels ----
  void MousePress(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers mods);
  void MouseMove(QPoint pixel, Qt::KeyboardModifiers mods);
  void MouseRelease(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers mods);
  // Replaces the press of the second click of a double click.
  void DoubleClick(QPoint pixel, Qt::KeyboardModifiers mods);
  // Keys that reach the main window; true when the key was used.
  bool KeyPress(int key, Qt::KeyboardModifiers mods);
  void KeyRelease(int key, Qt::KeyboardModifiers mods);
  // The automatic-scroll timer (100 ms).
  void ScrollTimerTick();
  // Paints the outlines being dragged, the rubber band or the element being drawn, and the
  // page range being selected, over the chart (drawing-area pixels).
  void PaintOverlay(QPainter& painter) const;
  // The spatial index of the chart's elements, brought in step with the document's change
  // count first; the view and the magnifier draw through it.
  const ChartIndex& DrawingIndex() const;
  // The index when it is in step with the chart already, else none (nothing is read).
  const ChartIndex* DrawingIndexIfInStep() const;

  InteractionState State() const;
  bool LeftDrag() const { return leftDrag_; }
  bool RightDrag() const { return rightDrag_; }
  bool Moved() const { return moved_; }
  int AutoScrollDirection() const { return autoScrollDir_; }
  bool JoinMode() const { return joinMode_; }
  // The element under the pointer at the last hover test (by id; 0 for none).
  int32_t HotElementId() const { return hotId_; }

  // ---- selection ----
  // Deselects everything (with joined lines), hides the handles and refreshes the commands.
  void DeselectAll();
  void SelectWithJoinedLines(TChartElement& element);
  // The single selected top-level element, or none.
  TChartElement* SingleSelected() const;
  // Places the handles of a single selected element.
  void PlaceSingleHandles();
  void HideHandles();
  // The topmost visible element under a chart point, skipping `skip`; `textHit` receives the
  // text element hit (a group reports the text inside it).
  TChartElement* HitTop(ChartPoint p, TChartElement** textHit = nullptr,
                        const TChartElement* skip = nullptr) const;

  // ---- changes ----
  // Records an undo step before a change.
  void RecordUndo(int actionCode, const QString& description);
  void SetModified();
  // Refreshes every menu item and button (through the window).
  void RefreshCommands();
  // Moves top-level elements by their own shifts; a line joined to a moved element that is not
  // itself moved has that end moved by its element's shift.
  void ShiftElements(const std::unordered_map<TChartElement*, ChartPoint>& shifts);
  // Closes the in-place editor when it is open.
  void FinishTextEditing(bool cancel);
  bool TextEditorOpen() const;
  // Deletes an element of the chart: deselects it, unties its joins (and those of its members)
  // and frees it. Used by Delete and by the text editor for an emptied text.
  void DeleteElement(TChartElement* element);

  // ---- paste placement ----
  // The pasted elements are added on top of the chart (invisible until placed), centred in the
  // window, selected and dragged with the mouse; the next left release places them (running
  // `onPlaced` first, which maps linked databases), Esc takes them out again and undoes the
  // "paste" step. The "paste" undo step is recorded by the caller before.
  void BeginPasting(std::vector<std::unique_ptr<TChartElement>> pasted,
                    std::function<void()> onPlaced = {});
  bool Pasting() const { return pasting_; }

  // ---- "Repeat format" ----
  RepeatFormat& Repeat() { return repeat_; }
  const RepeatFormat& Repeat() const { return repeat_; }
  // Sets the kind to repeat; the caller stores the value in Repeat().
  void EnableLastFormat(int kind);

  // ---- commands ----
  CommandTable& Commands() { return table_; }
  EditCommands& Editing() { return *editing_; }
  FormatCommands& Formatting() { return *formatting_; }
  TextFinder& Finder() { return *finder_; }
  EditorStatus Status() const;
  // UpdateCommandStates with the live inputs.
  CommandStates ComputeStates() const;

  // Runs before the document switches or frees its live elements.
  void BeforeStateChange();

  // The pixel press point as the handlers of the view see it (tests).
  QPoint PressPixel() const;

private:
  // Pointer helpers.
  ChartPoint ChartOf(QPoint pixel) const;
  QPoint PixelOf(ChartPoint p) const;
  ChartPoint Snap(ChartPoint p) const;
  void SetCursor(EditorCursor cursor);
  void Hover(QPoint pixel);
  void UpdateStatus(QPoint pixel);
  void HideEnlarged();

  // Left button.
  void LeftPress(QPoint pixel, Qt::KeyboardModifiers mods);
  void LeftMove(QPoint pixel);
  void LeftRelease(QPoint pixel, Qt::KeyboardModifiers mods);
  void EndLeftDrag();
  void BeginOutlineDrag();
  void MoveOutlines();
  void ApplyMove(bool moved);
  void RemoveOutlineImages();
  ChartRect BandRect() const; // from the press to the pointer, in chart units
  void UpdateBand();
  void UpdateNewElement();
  void FinishBand(Qt::KeyboardModifiers mods);
  void FinishNewElement();
  void FinishPageSelection();
  QPoint PageCell(QPoint pixel) const;
  void DemoteToAttached(TChartElement& line);
  bool LineJoinedToSelected(const TChartElement& e) const;

  // Right button.
  void RightPress(QPoint pixel);
  void RightMove(QPoint pixel);
  void RightRelease(QPoint pixel);

  // Handles.
  int HandleAt(QPoint pixel) const;
  void HandlePress(int tag, Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers mods);
  void HandleMove(QPoint pixel);
  void HandleRelease();
  void ApplyHandleDrag();
  void JoinTargetMove(ChartPoint p);
  void ClearJoinTarget();
  void FinishJoin();
  TChartElement* DraggedElement() const;

  // Automatic scrolling.
  void UpdateAutoScroll(QPoint pixel);
  bool AutoScrollStep();
  void StopAutoScroll();

  // Paste placement.
  void CancelPaste();
  // A move of the pasted elements, held back so that they stay at or right of and below 0.
  ChartPoint KeepPasteReachable(ChartPoint delta) const;

  void RegisterCommands();

  ChartDocument& doc_;
  Selection& sel_;
  ViewTransform& view_;
  Preferences& prefs_;
  EditorHost& host_;
  EditorView& window_;
  MessageService& messages_;
  TextEditorPort* textEditor_ = nullptr;
  EditorDialogs* dialogs_ = nullptr;
  std::function<CommandEnvironment()> environment_;

  int tool_ = tlPointer;
  EditorCursor toolCursor_ = EditorCursor::Default;
  InteractionState state_ = InteractionState::Idle;
  bool leftDrag_ = false;
  bool rightDrag_ = false;
  bool moved_ = false;
  bool panning_ = false; // the right drag went past 20 pixels
  bool editByDoubleClick_ = false;
  QPoint lastPixel_;      // the pointer at the last event
  ChartPoint pressChart_; // the press in chart units: drags are anchored there
  QPoint panPoint_;       // the stored point of a right drag
  int32_t hotId_ = 0;
  const TChartText* enlargedText_ = nullptr;  // compared only, never reached through
  std::unique_ptr<TChartElement> newElement_; // element being drawn, or the rubber band
  int32_t refId_ = 0;    // the element whose reference point is snapped during a move
  ChartPoint moveDelta_; // the snapped chart delta of the current move

  // Handle drags.
  int handleButton_ = 2; // 0 left, 1 right, 2 none
  int activeHandle_ = 0;
  QPoint grabOffset_;
  ChartPoint fixedEnd_;
  bool draggingStart_ = false;
  double startAngle_ = 0;
  double curveHeight_ = 0;
  ChartPoint chordMiddle_;
  int newRotation_ = 0;
  bool joinMode_ = false; // latched at the press on a line-end handle
  TChartElement* joinTarget_ = nullptr;
  bool joinTargetHadOutline_ = false;
  struct Follower {
    TChartElement* Line;
    bool AtStart;
  };
  std::vector<Follower> followers_;
  bool ctrlDown_ = false;

  // Page selection: start and current page cell.
  QPoint pageStart_;
  QPoint pageEnd_;

  int autoScrollDir_ = 0; // 0 none, 1 up, 2 left, 3 right, 4 down
  bool timerRunning_ = false;

  bool pasting_ = false;
  std::vector<TChartElement*> pasted_;
  std::function<void()> onPasted_;

  RepeatFormat repeat_;
  CommandTable table_;
  std::unique_ptr<EditCommands> editing_;
  std::unique_ptr<FormatCommands> formatting_;
  std::unique_ptr<TextFinder> finder_;
  std::function<void()> previousBeforeStateChange_;
  // See DrawingIndex; hit-testing brings it in step too, so it changes in const lookups.
  mutable ChartIndex index_;

  friend class EditCommands;
  friend class FormatCommands;
};

// The cursor of the drawing area for a tool.
EditorCursor CursorOfTool(int tool);

// Moves an element (a group with its members) by a chart delta and recomputes its bounds.
void MoveElementBy(TChartElement& element, ChartPoint delta, const EditContext& ctx);
// Moves one end of a straight line.
void MoveLineEnd(TChartElement& line, bool atStart, ChartPoint delta, const EditContext& ctx);
// The point a move snaps to the grid: a line's start, a curved line's second end, otherwise
// the top-left corner.
ChartPoint ReferencePoint(const TChartElement& element);

// One step of automatic scrolling in pixels.
inline constexpr int kScrollStep = 10;
// A right drag pans once the pointer is this far from the press, in x or y.
inline constexpr int kPanThreshold = 20;

} // namespace sylvoran
