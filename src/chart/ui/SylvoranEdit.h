#pragma once

#include "chart/ChartElement.h"
#include "chart/ChartText.h"

#include <QPlainTextEdit>
#include <memory>

namespace sylvoran {

// What the in-place text editor needs from the window that shows the chart.
class TextEditHost {
public:
  virtual ~TextEditHost() = default;
  // Selection, view and window of the chart being edited.
  virtual EditContext EditingContext() = 0;
  // Position of the drawing area inside the editor's parent widget.
  virtual QPoint DrawingAreaOffset() const { return {}; }
  virtual void DeselectAll() = 0;
  // Forgets the element under the pointer (it may be about to change or go).
  virtual void ClearHotElement() {}
  // Takes an undo snapshot before a text is changed ("edit") or added ("add").
  virtual void TakeUndoSnapshot(bool adding) = 0;
  // Deselects the text, takes it out of the chart and destroys it.
  virtual void DeleteText(TChartText* text) = 0;
  // Adds a new text (id -1) to the chart, giving it an id; returns it.
  virtual TChartText* AddText(std::unique_ptr<TChartText> text) = 0;
  virtual void SetModified() = 0;
  virtual void SetUndoEnabled(bool undo, bool redo) = 0;
  // The Undo and Redo captions return to what the undo history says.
  virtual void RestoreUndoCaptions() = 0;
  virtual void UpdateCommands() = 0;
  // The chart window takes the keyboard focus back.
  virtual void FocusChart() = 0;
  virtual int DefaultRotation() const { return 0; }
};

// The borderless multi-line editor laid over a text element while the user types into it.
// Enter finishes, Ctrl+Enter (or Shift+Enter) starts a new line, Escape cancels. The text is
// shown at the current zoom and wraps as the element does.
class TSylvoranEdit : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TSylvoranEdit(QWidget* parent = nullptr);

  void SetHost(TextEditHost* host) { host_ = host; }

  int CharWidth = 0;  // width of "W" in the editor's font
  int MinWidth = 0;   // 10 x CharWidth
  int LineHeight = 0; // text height plus external leading
  bool CharTyped = false;
  bool FontChanged = false; // the user changed the font while editing

  // Takes the font at 100 %, shown at the current zoom. With recalc, CalcDimensions.
  void SetFont(const TFontInfo& font, bool recalc);
  // The font at 100 % (never rounded through the zoom).
  const TFontInfo& FullFont() const { return fullFont_; }
  void SetWrap(bool wrap, bool recalc);
  void SetAlign(int alignment, bool recalc);
  bool Wrap() const { return wrap_; }
  int Align() const { return alignment_; }
  // Fits the editor to its text: without wrap the widest line sets the width; the number of
  // lines sets the height.
  void CalcDimensions();
  // The offset of the first character's top-left corner inside the editor.
  QPoint TextOrigin() const;
  // Width available to the text, in pixels.
  int TextAreaWidth() const;

  // Starts editing an existing text element.
  void BeginEditText(TChartText* text);
  // Starts typing a new text at a (snapped) point of the drawing area, in window pixels.
  void BeginNewText(QPoint windowPoint, const TTextDefaults& defaults, int defaultWidth);
  // Ends editing: hides the editor and, unless cancelled, writes the text back (an emptied
  // text is deleted; a new text is added when it holds anything).
  void FinishEditingText(bool cancel);

  TChartText* EditedText() const { return editedText_; }
  bool Editing() const { return editing_; }
  // The editor's text with hard line breaks as "\r\n" (soft wraps are not breaks).
  QString TextForElement() const;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  float Zoom() const;
  void ApplyWidth(int textAreaWidth);

  TextEditHost* host_ = nullptr;
  TChartText* editedText_ = nullptr;
  bool editing_ = false;
  bool wrap_ = true;
  int alignment_ = taLeft;
  TFontInfo fullFont_;
};

} // namespace sylvoran
