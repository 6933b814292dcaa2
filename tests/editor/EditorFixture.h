/*
 * Declares the test doubles and fixture for editor tests. FakeEditorView records what the editor
 * asks of the window and answers handle positions from the RecordingEditorHost. FakeTextEditor
 * keeps an in-place text edit in plain fields. ScriptedDialogs returns preset answers and logs
 * every start value it receives. EditorFixture owns the document, selection, view, preferences,
 * host, messages and these doubles, plus the ChartEditor built over them. `window` takes
 * references to `host` and `doc`, so those must stay declared before it.
 */
#pragma once

#include "../support/TestServices.h"
#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/EditorDialogs.h"
#include "settings/Preferences.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace sylvoran::testing {

// The window as the editor sees it: records cursors, timer, pop-ups and status texts, and
// reports the handles the host was asked to show.
class FakeEditorView final : public EditorView {
public:
  FakeEditorView(RecordingEditorHost& host, ChartDocument& doc) : host_(host), doc_(doc) {}

  EditorCursor Cursor = EditorCursor::Default;
  EditorCursor LineEndCursor = EditorCursor::HandleArrow;
  bool TimerRunning = false;
  // Counts starts only. TimerRunning shows whether the last call was a start or a stop.
  int TimerStarts = 0;
  std::vector<QPoint> Popups;
  int ModifiedCalls = 0;
  QString StatusPanel0;
  QSize PageSize;
  bool LongOperation = false;
  std::vector<TColour> PaletteLineColours;

  void SetAreaCursor(EditorCursor cursor) override { Cursor = cursor; }
  EditorCursor AreaCursor() const override { return Cursor; }
  void SetLineEndHandleCursor(EditorCursor cursor) override { LineEndCursor = cursor; }
  void StartScrollTimer() override {
    TimerRunning = true;
    ++TimerStarts;
  }
  void StopScrollTimer() override { TimerRunning = false; }
  void ShowPopupMenu(QPoint areaPixel) override { Popups.push_back(areaPixel); }
  void UpdateStatusCoords(int, int) override {}
  void ShowStatusText(int panel, const QString& text) override {
    // Only panel 0 is kept; texts for other panels are dropped.
    if (panel == 0) {
      StatusPanel0 = text;
    }
  }
  std::optional<QPoint> HandlePosition(int tag) const override {
    // Only tags 1 to 6 are answered. The range check comes before reading HandleShown, so a bad
    // tag never indexes the host's arrays.
    if (tag < 1 || tag > 6 || !host_.HandleShown[tag]) {
      return std::nullopt;
    }
    return host_.HandlePos[tag];
  }
  bool LongOperationRunning() const override { return LongOperation; }
  // Sets the document flag as well, so tests can check either the call count or doc.Modified.
  void SetModified() override {
    ++ModifiedCalls;
    doc_.Modified = true;
  }
  // An empty QSize until a test sets PageSize.
  QSize PageSizeChart() const override { return PageSize; }
  void SetPaletteLineColour(TColour colour) override { PaletteLineColours.push_back(colour); }

private:
  RecordingEditorHost& host_;
  ChartDocument& doc_;
};

// A text editor that keeps its state in fields; finishing writes the text as the real one does.
class FakeTextEditor final : public TextEditorPort {
public:
  explicit FakeTextEditor(ChartEditor& editor) : editor_(editor) {}

  bool Open = false;
  // Null while open means a new text is being written; otherwise the text being edited.
  TChartText* Edited = nullptr;
  QString Text;
  bool WrapFlag = true;
  int Align = taLeft;
  TFontInfo FontValue;
  bool Changed = false;
  int SelectAllCalls = 0;
  int DeleteKeys = 0;
  QPoint NewTextAt;

  bool IsOpen() const override { return Open; }
  TChartText* EditedText() const override { return Edited; }
  // The third argument is ignored. NewTextAt keeps the click pixel for Finish to convert.
  void BeginNewText(QPoint areaPixel, const TTextDefaults& defaults, int) override {
    Open = true;
    Edited = nullptr;
    Text.clear();
    FontValue = defaults.Font;
    WrapFlag = defaults.WordWrap;
    Align = defaults.Alignment;
    Changed = false;
    NewTextAt = areaPixel;
  }
  void BeginEditText(TChartText* text) override {
    Open = true;
    Edited = text;
    Text = text->Text;
    FontValue = text->Font;
    WrapFlag = text->WordWrap != 0;
    Align = text->Alignment;
    Changed = false;
    // The text is hidden while edited, and the chart selection is cleared.
    text->Visible = false;
    editor_.DeselectAll();
  }
  void Finish(bool cancel) override;
  bool HasText() const override { return !Text.isEmpty(); }
  bool HasSelectedText() const override { return false; }
  bool CanUndo() const override { return false; }
  bool Wrap() const override { return WrapFlag; }
  int Alignment() const override { return Align; }
  void SetWrap(bool wrap) override { WrapFlag = wrap; }
  void SetAlignment(int alignment) override { Align = alignment; }
  TFontInfo Font() const override { return FontValue; }
  bool FontChanged() const override { return Changed; }
  // Sets Changed, which decides whether Finish copies FontValue to an edited text.
  void SetFont(const TFontInfo& font) override {
    FontValue = font;
    Changed = true;
  }
  void SelectAll() override { ++SelectAllCalls; }
  void DeleteKey() override { ++DeleteKeys; }

private:
  ChartEditor& editor_;
};

// Answers the format dialogs from a script; an empty answer is Cancel.
class ScriptedDialogs final : public EditorDialogs {
public:
  // Each answer is returned as set; nullopt acts as Cancel. Set it before running the command that
  // opens the dialog.
  std::optional<FontChoice> FontAnswer;
  std::optional<LineStyleChoice> LineStyleAnswer;
  std::optional<int> RotationAnswer;
  std::optional<GetStylesChoice> GetStylesAnswer;
  // One entry per call, in call order. Captions is shared by the line style and rotation dialogs.
  std::vector<FontChoice> FontStarts;
  std::vector<LineStyleDialogState> LineStyleStarts;
  std::vector<QString> Captions;
  std::vector<int> RotationStarts;
  std::vector<GetStylesOffer> Offers;
  int FindDialogs = 0;

  std::optional<FontChoice> ChooseFont(const FontChoice& start) override {
    FontStarts.push_back(start);
    return FontAnswer;
  }
  std::optional<LineStyleChoice> ChooseLineStyle(const QString& caption,
                                                 const LineStyleDialogState& start) override {
    Captions.push_back(caption);
    LineStyleStarts.push_back(start);
    return LineStyleAnswer;
  }
  std::optional<int> ChooseTextRotation(const QString& caption, int degrees) override {
    Captions.push_back(caption);
    RotationStarts.push_back(degrees);
    return RotationAnswer;
  }
  std::optional<GetStylesChoice> ChooseStylesToGet(const GetStylesOffer& offer) override {
    Offers.push_back(offer);
    return GetStylesAnswer;
  }
  void ShowFindDialog() override { ++FindDialogs; }
};

// A chart with an editor over an 800 x 600 drawing area at 100 %, grid off.
class EditorFixture : public ::testing::Test {
protected:
  EditorFixture();
  ~EditorFixture() override;

  TChartShape* AddBox(int32_t left, int32_t top, int32_t width, int32_t height,
                      uint8_t kind = skRectangle);
  TChartLine* AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  TChartText* AddText(int32_t left, int32_t top, const QString& text);
  // A curved line from (x1, y1) to (x2, y2), bent so that its bulge lies `bulge` units off the
  // chord (0: straight).
  TChartArc* AddArc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bulge);
  // Joins one end of a line to an element.
  void Join(TChartLine* line, bool atStart, TChartElement* element);

  // Mouse in drawing-area pixels.
  void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton);
  void Move(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton);
  void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier,
            Qt::MouseButton button = Qt::LeftButton);
  // The pixel at the hot spot of a shown handle.
  QPoint HandlePoint(int tag) const;

  // Selects exactly these elements (with their joined lines), in this order.
  void SelectOnly(std::initializer_list<TChartElement*> elements);

  // The document's undo index, used as the count of recorded steps.
  int UndoSteps() const { return doc.UndoIndex(); }
  QString LastUndoCaption() const { return doc.UndoCaption(); }
  std::vector<TChartElement*> Chart() const;

  ChartDocument doc;
  Selection sel;
  ViewTransform view;
  Preferences prefs;
  RecordingEditorHost host;
  ScriptedMessageService messages;
  FakeEditorView window{host, doc};
  ScriptedDialogs dialogs;
  // Built in the constructor after the view and preferences are set up; reset explicitly in the
  // destructor.
  std::unique_ptr<ChartEditor> editor;
  std::unique_ptr<FakeTextEditor> textEditor;
};

} // namespace sylvoran::testing
