#pragma once

#include "chart/ui/SylvoranEdit.h"
#include "editor/EditorView.h"

#include <QString>

namespace sylvoran {

class ChartEditor;

// Joins the in-place text editor widget to the chart editor: the chart editor reaches the
// widget through TextEditorPort, and the widget reaches the chart through TextEditHost. The
// widget should be a child of the drawing area, so that its position is in drawing-area pixels.
class TextEditorAdapter final : public TextEditorPort, public TextEditHost {
public:
  TextEditorAdapter(ChartEditor& editor, TSylvoranEdit& edit);
  ~TextEditorAdapter() override;

  // TextEditorPort
  bool IsOpen() const override;
  TChartText* EditedText() const override;
  void BeginNewText(QPoint areaPixel, const TTextDefaults& defaults, int defaultWidth) override;
  void BeginEditText(TChartText* text) override;
  void Finish(bool cancel) override;
  bool HasText() const override;
  bool HasSelectedText() const override;
  bool CanUndo() const override;
  bool Wrap() const override;
  int Alignment() const override;
  void SetWrap(bool wrap) override;
  void SetAlignment(int alignment) override;
  TFontInfo Font() const override;
  bool FontChanged() const override;
  void SetFont(const TFontInfo& font) override;
  void SelectAll() override;
  void DeleteKey() override;
  void UndoTyping() override;
  void CutText() override;
  void CopyText() override;
  void PasteText() override;

  // TextEditHost
  EditContext EditingContext() override;
  QPoint DrawingAreaOffset() const override;
  void DeselectAll() override;
  void TakeUndoSnapshot(bool adding) override;
  void DeleteText(TChartText* text) override;
  TChartText* AddText(std::unique_ptr<TChartText> text) override;
  void SetModified() override;
  void SetUndoEnabled(bool undo, bool redo) override;
  void RestoreUndoCaptions() override;
  void UpdateCommands() override;
  void FocusChart() override;
  int DefaultRotation() const override;

private:
  ChartEditor& editor_;
  TSylvoranEdit& edit_;
  QString editedDescription_; // the edited text as it was, for the "edit" undo step
};

} // namespace sylvoran
