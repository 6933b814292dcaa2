/*
 * Forwards calls between the chart editor and the in-place text edit widget. The constructor
 * registers the adapter with both sides, and the destructor withdraws it in reverse order. Editing
 * commands go to the widget, followed by CalcDimensions wherever the text may have changed. Host
 * calls from the widget go on to the editor, its document and its main window. editedDescription_
 * holds the element's description from before an edit begins, so the later undo step names the
 * element as it was.
 */
#include "editor/ui/TextEditorAdapter.h"

#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/Describe.h"
#include "settings/Preferences.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace sylvoran {

TextEditorAdapter::TextEditorAdapter(ChartEditor& editor, TSylvoranEdit& edit)
    : editor_(editor), edit_(edit) {
  edit_.SetHost(this);
  editor_.SetTextEditor(this);
}

TextEditorAdapter::~TextEditorAdapter() {
  editor_.SetTextEditor(nullptr);
  edit_.SetHost(nullptr);
}

bool TextEditorAdapter::IsOpen() const {
  return edit_.Editing();
}

TChartText* TextEditorAdapter::EditedText() const {
  return edit_.EditedText();
}

void TextEditorAdapter::BeginNewText(QPoint areaPixel, const TTextDefaults& defaults,
                                     int defaultWidth) {
  // A new text has no earlier state, so any description left from an earlier edit is cleared.
  editedDescription_.clear();
  edit_.BeginNewText(areaPixel, defaults, defaultWidth);
}

void TextEditorAdapter::BeginEditText(TChartText* text) {
  // A null element is ignored, and the widget is not opened.
  if (!text) {
    return;
  }
  // Taken before the widget starts changing the element, so that the undo caption describes the
  // old text.
  editedDescription_ = DescribeElement(*text);
  edit_.BeginEditText(text);
}

void TextEditorAdapter::Finish(bool cancel) {
  edit_.FinishEditingText(cancel);
}

bool TextEditorAdapter::HasText() const {
  return !edit_.toPlainText().isEmpty();
}

bool TextEditorAdapter::HasSelectedText() const {
  return edit_.textCursor().hasSelection();
}

bool TextEditorAdapter::CanUndo() const {
  return edit_.document()->isUndoAvailable();
}

bool TextEditorAdapter::Wrap() const {
  return edit_.Wrap();
}

int TextEditorAdapter::Alignment() const {
  return edit_.Align();
}

void TextEditorAdapter::SetWrap(bool wrap) {
  edit_.SetWrap(wrap, true);
}

void TextEditorAdapter::SetAlignment(int alignment) {
  edit_.SetAlign(alignment, true);
}

TFontInfo TextEditorAdapter::Font() const {
  return edit_.FullFont();
}

bool TextEditorAdapter::FontChanged() const {
  return edit_.FontChanged;
}

void TextEditorAdapter::SetFont(const TFontInfo& font) {
  edit_.SetFont(font, true);
  // Marks the font as changed so that FontChanged reports it after this call.
  edit_.FontChanged = true;
}

void TextEditorAdapter::SelectAll() {
  edit_.selectAll();
}

void TextEditorAdapter::DeleteKey() {
  // deleteChar removes the selection if there is one, otherwise the character after the cursor;
  // the copy is then set back on the widget.
  QTextCursor cursor = edit_.textCursor();
  cursor.deleteChar();
  edit_.setTextCursor(cursor);
  // The text has changed, so the widget recalculates its size; CopyText changes no text and so
  // skips this step.
  edit_.CalcDimensions();
}

void TextEditorAdapter::UndoTyping() {
  edit_.undo();
  edit_.CalcDimensions();
}

void TextEditorAdapter::CutText() {
  edit_.cut();
  edit_.CalcDimensions();
}

void TextEditorAdapter::CopyText() {
  edit_.copy();
}

void TextEditorAdapter::PasteText() {
  edit_.paste();
  edit_.CalcDimensions();
}

EditContext TextEditorAdapter::EditingContext() {
  return editor_.Context();
}

QPoint TextEditorAdapter::DrawingAreaOffset() const {
  // Always (0, 0): positions given to the widget are already in drawing-area pixels.
  return {};
}

void TextEditorAdapter::DeselectAll() {
  editor_.DeselectAll();
}

void TextEditorAdapter::TakeUndoSnapshot(bool adding) {
  if (adding) {
    // A temporary element that holds the typed text, built only to get a description for the "add"
    // undo step.
    TChartText sample(-1, nullptr);
    sample.Text = edit_.TextForElement();
    editor_.RecordUndo(uaAdd, DescribeElement(sample));
  } else {
    // The "edit" step uses the description taken in BeginEditText, which is empty for a new text.
    editor_.RecordUndo(uaEdit, editedDescription_);
  }
}

void TextEditorAdapter::DeleteText(TChartText* text) {
  editor_.DeleteElement(text);
}

TChartText* TextEditorAdapter::AddText(std::unique_ptr<TChartText> text) {
  // AddElement takes ownership of the element; its result is cast back to a TChartText.
  return static_cast<TChartText*>(editor_.Document().AddElement(std::move(text)));
}

void TextEditorAdapter::SetModified() {
  editor_.SetModified();
}

void TextEditorAdapter::SetUndoEnabled(bool undo, bool redo) {
  // The window's undo state is set first, then the editor refreshes its commands.
  editor_.Window().SetUndoEnabled(undo, redo);
  editor_.RefreshCommands();
}

void TextEditorAdapter::RestoreUndoCaptions() {
  editor_.RefreshCommands();
}

void TextEditorAdapter::UpdateCommands() {
  editor_.RefreshCommands();
}

void TextEditorAdapter::FocusChart() {
  editor_.Window().FocusChart();
}

int TextEditorAdapter::DefaultRotation() const {
  return editor_.Prefs().DefaultRotation;
}

} // namespace sylvoran
