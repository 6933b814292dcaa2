#pragma once

#include "chart/ChartText.h"
#include "chart/Geometry.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace sylvoran {

// Cursors of the drawing area and the handles. The numbered ones are the program's own
// cursors; the others are the platform's standard shapes.
enum class EditorCursor : int {
  Default = 0,
  HandOpen = 1,       // over an element that is not selected, or only attached
  HandClosed = 2,     // while the selection is dragged
  HandSelected = 3,   // over a selected element; after a move
  PageSelect = 5,     // "Select pages" tool at rest
  PageSelectDown = 6, // "Select pages" tool, button held
  Scroll = 7,         // right-button panning
  HandleArrow = 8,    // the normal cursor of every handle
  Rotate = 9,         // right-dragging a corner of a text element
  Curve = 10,         // dragging a handle of a curved line
  Knot = 11,          // line-end handles in join mode
  Cross = 20,
  IBeam = 21,
  SizeNESW = 22,
  SizeNWSE = 23,
  SizeAll = 24,
  Hourglass = 25,
};

// What the editor asks of the window beyond EditorHost: cursors, the scroll timer, the pop-up
// menu, status texts and a few window services. The main window implements it; tests record
// the calls.
class EditorView {
public:
  virtual ~EditorView() = default;

  virtual void SetAreaCursor(EditorCursor cursor) = 0;
  virtual EditorCursor AreaCursor() const = 0;
  // The cursor the six handles show: HandleArrow, or Knot for the line ends in join mode.
  virtual void SetLineEndHandleCursor(EditorCursor cursor) { (void)cursor; }

  // The automatic-scroll timer: ScrollTimerTick every 100 ms while started.
  virtual void StartScrollTimer() = 0;
  virtual void StopScrollTimer() = 0;

  // Opens the drawing area's pop-up menu at a drawing-area pixel.
  virtual void ShowPopupMenu(QPoint areaPixel) = 0;
  virtual void SetMouseCapture(bool on) { (void)on; }
  virtual void SetHintsEnabled(bool on) { (void)on; }
  // Moves the mouse pointer to a drawing-area pixel (paste placement).
  virtual void MovePointerTo(QPoint areaPixel) { (void)areaPixel; }
  // Where the pointer is, in drawing-area pixels, when it is over the drawing area.
  virtual std::optional<QPoint> PointerInArea() const { return std::nullopt; }

  // Status bar: panel 0 from a drawing-area pixel, or any panel's text.
  virtual void UpdateStatusCoords(int x, int y) = 0;
  virtual void ShowStatusText(int panel, const QString& text) {
    (void)panel;
    (void)text;
  }

  // Top-left pixel of a shown handle (tags 1 to 6), none when hidden.
  virtual std::optional<QPoint> HandlePosition(int tag) const = 0;

  virtual bool LongOperationRunning() const { return false; }
  virtual void SetModified() = 0;
  // The window origin moved (scroll state, navigator).
  virtual void ScrollStateChanged() {}
  // Middle button: 100 % centred on a chart point.
  virtual void ZoomOneToOne(ChartPoint centre) { (void)centre; }
  // The enlarged-text window shows `text` near a drawing-area pixel, or hides.
  virtual void ShowEnlargedText(const TChartText* text, QPoint areaPixel) {
    (void)text;
    (void)areaPixel;
  }
  virtual void HideEnlargedText() {}
  // One page of the page grid in chart units; empty when there is no page grid.
  virtual QSize PageSizeChart() const { return {}; }
  // The colour palette's current line colour changed (line style dialog).
  virtual void SetPaletteLineColour(TColour colour) { (void)colour; }
  virtual void Beep() {}
  virtual void FocusChart() {}
  // Undo and Redo are disabled while the in-place editor is open; afterwards the history
  // decides again.
  virtual void SetUndoEnabled(bool undo, bool redo) {
    (void)undo;
    (void)redo;
  }
};

// The in-place text editor as the editor sees it. The window's adapter forwards to the editor
// widget; tests use a fake.
class TextEditorPort {
public:
  virtual ~TextEditorPort() = default;
  virtual bool IsOpen() const = 0;
  // The element being edited; none while a new text is typed or when closed.
  virtual TChartText* EditedText() const = 0;
  // Starts a new text with its first character at a drawing-area pixel.
  virtual void BeginNewText(QPoint areaPixel, const TTextDefaults& defaults, int defaultWidth) = 0;
  virtual void BeginEditText(TChartText* text) = 0;
  // Closes the editor; without `cancel` the text is stored.
  virtual void Finish(bool cancel) = 0;

  virtual bool HasText() const = 0;
  virtual bool HasSelectedText() const = 0;
  virtual bool CanUndo() const = 0;
  virtual bool Wrap() const = 0;
  virtual int Alignment() const = 0;
  virtual void SetWrap(bool wrap) = 0;
  virtual void SetAlignment(int alignment) = 0;
  // The editor's font at 100 %, and whether the user changed it while editing.
  virtual TFontInfo Font() const = 0;
  virtual bool FontChanged() const = 0;
  // Takes a font at 100 % and notes that the font changed.
  virtual void SetFont(const TFontInfo& font) = 0;
  virtual void SelectAll() = 0;
  virtual void DeleteKey() = 0;
  // Undoes the editor's own typing.
  virtual void UndoTyping() {}
  // The clipboard commands on the editor's text.
  virtual void CutText() {}
  virtual void CopyText() {}
  virtual void PasteText() {}
};

} // namespace sylvoran
