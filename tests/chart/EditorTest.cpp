/*
 * Drives the in-place text editor through synthetic key events against a fake chart host, then
 * checks both the editor widget and the chart text element. FakeTextHost owns the elements and
 * counts each callback (deselections, undo snapshots, modifications, deletions, focus), so tests
 * can assert exactly which calls the editor made and how often. Each test starts an edit with
 * BeginEditText or BeginNewText, types, and ends with Return, keypad Enter or Escape. The fixture
 * skips when the Liberation fonts cannot be loaded, so metric-based sizes hold on every machine.
 */
#include "chart/ChartText.h"
#include "chart/Selection.h"
#include "chart/TextMetrics.h"
#include "chart/ViewTransform.h"
#include "chart/ui/SylvoranEdit.h"

#include "../support/TestServices.h"
#include "ChartTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// The chart window around the editor: it owns the elements and records what is asked of it.
class FakeTextHost final : public TextEditHost {
public:
  Selection Sel;
  ViewTransform View;
  testing::RecordingEditorHost Window;
  std::vector<std::unique_ptr<TChartElement>> Elements;
  // Both host.AddText and the fixture's TChartText constructor draw from this counter, so the
  // first text created in a test gets id 100.
  int32_t NextId = 100;
  std::vector<bool> Snapshots; // true: "add", false: "edit"
  int Modified = 0;
  int Deleted = 0;
  int Deselections = 0;
  int Focused = 0;
  bool UndoEnabled = true;

  FakeTextHost() { View.SetAreaSize(800, 600); }

  EditContext EditingContext() override { return {&Sel, &View, &Window}; }
  void DeselectAll() override { ++Deselections; }
  void TakeUndoSnapshot(bool adding) override { Snapshots.push_back(adding); }
  void DeleteText(TChartText* text) override {
    text->Detach(EditingContext());
    auto it = std::find_if(Elements.begin(), Elements.end(),
                           [&](const auto& e) { return e.get() == text; });
    // On failure the ASSERT returns from DeleteText, so the erase and the count are skipped.
    ASSERT_NE(it, Elements.end());
    Elements.erase(it); // destroyed here: the editor must not touch it afterwards
    ++Deleted;
  }
  TChartText* AddText(std::unique_ptr<TChartText> text) override {
    // Only -1 marks an id still to assign. Any other id, including one already drawn from the
    // counter, is kept.
    if (text->Id == -1) {
      text->Id = NextId++;
    }
    TChartText* raw = text.get();
    Elements.push_back(std::move(text));
    return raw;
  }
  void SetModified() override { ++Modified; }
  void SetUndoEnabled(bool undo, bool) override { UndoEnabled = undo; }
  void RestoreUndoCaptions() override {}
  void UpdateCommands() override {}
  void FocusChart() override { ++Focused; }

  // Assumes every stored element is a text. at() throws on an index past the end.
  TChartText* Text(size_t i) { return static_cast<TChartText*>(Elements.at(i).get()); }
};

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!testing::LoadTestFonts()) {
      GTEST_SKIP() << "the Liberation fonts (fonts-liberation2) are not installed";
    }
    area.resize(800, 600);
    // The editor is parented to area, which deletes it, so the test never frees this pointer.
    editor = new TSylvoranEdit(&area);
    editor->SetHost(&host);
  }

  TChartText* AddText(const QString& text, bool wrap = false, int32_t width = 0) {
    // Id 0 draws the next id from host.NextId.
    auto t = std::make_unique<TChartText>(0, &host.NextId);
    t->Font = testing::TestFont(12);
    t->Text = text;
    t->Left = 100;
    t->Top = 80;
    t->WordWrap = wrap ? 1 : 0;
    t->TextWidth = width;
    // CalcLayout fills Lines and Width, which tests read straight after adding the text.
    t->CalcLayout();
    return host.AddText(std::move(t));
  }

  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // sendEvent delivers synchronously, so each key's effect is visible when Key returns.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(editor, &release);
  }
  void Type(const QString& s) {
    // Letters map to Qt::Key_A through Key_Z by their offset from 'A' (for example, 'w' becomes
    // Key_A+22, which is Key_W), and every other character maps to Key_Space. The event text
    // carries the actual character.
    for (QChar c : s) {
      Key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, Qt::NoModifier,
          QString(c));
    }
  }

  QWidget area;
  FakeTextHost host;
  TSylvoranEdit* editor = nullptr;
};

TEST_F(EditorTest, EnterFinishesTheEdit) {
  TChartText* t = AddText(QStringLiteral("Hello"));
  editor->BeginEditText(t);
  EXPECT_TRUE(editor->isVisibleTo(&area));
  EXPECT_FALSE(t->Visible) << "the element hides while it is edited";
  EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hello"));
  EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("Hello")) << "all selected";
  EXPECT_EQ(host.Deselections, 1);
  EXPECT_FALSE(host.UndoEnabled);
  // The editor's text sits where the element's text is drawn.
  EXPECT_EQ(editor->pos() + editor->TextOrigin(), QPoint(100, 80));

  // Because all of "Hello" starts selected, the first letter typed replaces it.
  Type(QStringLiteral("World"));
  EXPECT_EQ(editor->toPlainText(), QStringLiteral("World"));
  EXPECT_TRUE(host.UndoEnabled) << "the editor can undo the typing";
  Key(Qt::Key_Return);
  EXPECT_FALSE(editor->isVisibleTo(&area));
  EXPECT_FALSE(editor->Editing());
  EXPECT_EQ(t->Text, QStringLiteral("World"));
  EXPECT_TRUE(t->Visible);
  EXPECT_NE(t->Outline, nullptr) << "selected after the edit";
  EXPECT_EQ(t->Lines, QStringList{QStringLiteral("World")});
  // Finishing an existing text records a single "edit" snapshot.
  EXPECT_EQ(host.Snapshots, std::vector<bool>{false});
  EXPECT_EQ(host.Modified, 1);
  EXPECT_EQ(host.Focused, 1);
}

TEST_F(EditorTest, CtrlEnterBreaksTheLine) {
  TChartText* t = AddText(QStringLiteral("x"));
  editor->BeginEditText(t);
  // Measured before typing so the growth after Ctrl+Enter can be compared.
  const int oneLine = editor->height();
  Type(QStringLiteral("ab"));
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(editor->Editing()) << "Ctrl+Enter does not finish";
  EXPECT_GT(editor->height(), oneLine) << "the editor grows by a line";
  Type(QStringLiteral("cd"));
  // Keypad Enter finishes the edit the same way Return does, and the stored line break is "\r\n".
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(t->Text, QStringLiteral("ab\r\ncd"));
  EXPECT_EQ(t->Lines.size(), 2);
}

TEST_F(EditorTest, EscapeRestores) {
  TChartText* t = AddText(QStringLiteral("Keep\r\nme"));
  // Taken before editing so the test can show that Escape also restores the layout.
  const int32_t width = t->Width;
  editor->BeginEditText(t);
  Type(QStringLiteral("gone"));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisibleTo(&area));
  EXPECT_EQ(t->Text, QStringLiteral("Keep\r\nme"));
  EXPECT_EQ(t->Width, width);
  EXPECT_TRUE(t->Visible);
  EXPECT_TRUE(host.Snapshots.empty()) << "nothing to undo";
  EXPECT_EQ(host.Modified, 0);
}

TEST_F(EditorTest, EmptiedTextIsRemoved) {
  AddText(QStringLiteral("before"));
  TChartText* t = AddText(QStringLiteral("Doomed"));
  editor->BeginEditText(t);
  Key(Qt::Key_Backspace);
  EXPECT_TRUE(editor->toPlainText().isEmpty());
  Key(Qt::Key_Return); // the element is destroyed; AddressSanitizer watches the rest
  EXPECT_EQ(host.Deleted, 1);
  ASSERT_EQ(host.Elements.size(), 1u);
  EXPECT_EQ(host.Text(0)->Text, QStringLiteral("before"));
  EXPECT_EQ(editor->EditedText(), nullptr);
  EXPECT_EQ(host.Snapshots, std::vector<bool>{false}) << "deleting can be undone";
  EXPECT_EQ(host.Modified, 1);
  // The deleted element leaves no selection count behind.
  EXPECT_EQ(host.Sel.SelectedOtherCount, 0);
}

TEST_F(EditorTest, FontDoesNotDriftWithTheZoom) {
  host.View.Zoom = 3; // 33 %: a 16-pixel font is shown 5 pixels high
  TChartText* t = AddText(QStringLiteral("Zoomed"));
  editor->BeginEditText(t);
  // The 16-pixel font divided by zoom 3 gives 5 in integer division.
  EXPECT_EQ(editor->font().pixelSize(), 5);
  editor->FontChanged = true; // as if the font dialog had been used with the same font
  Type(QStringLiteral("Still"));
  Key(Qt::Key_Return);
  // The stored height comes from the unzoomed font, not from the editor's 5-pixel font scaled back
  // up to 15.
  EXPECT_EQ(t->Font.Height, -16) << "not 5 x 3";
  EXPECT_EQ(t->Font.Size, 12);
}

TEST_F(EditorTest, SoftWrapsStayOutOfTheText) {
  const QString words = QStringLiteral("one two three four five six seven eight");
  // A 90-wide text area forces these words onto several lines.
  TChartText* t = AddText(words, true, 90);
  ASSERT_GT(t->Lines.size(), 2);
  const QStringList lines = t->Lines;
  editor->BeginEditText(t);
  EXPECT_EQ(editor->TextAreaWidth(), t->TextWidth) << "the editor wraps at the text width";
  // The expected editor height is the line count times LineHeight, plus 4.
  EXPECT_EQ(editor->height(), lines.size() * editor->LineHeight + 4);
  Key(Qt::Key_Return);
  EXPECT_EQ(t->Text, words) << "no line breaks where the lines wrapped";
  EXPECT_EQ(t->Lines, lines);
}

TEST_F(EditorTest, GrowsWithWrappedTypingAndKeepsTheFirstLineInView) {
  TTextDefaults defaults;
  defaults.Font = testing::TestFont(12);
  defaults.WordWrap = true;
  // Shown so that the editor's viewport and scroll bar have real sizes for the checks below.
  area.show();
  editor->BeginNewText(QPoint(40, 60), defaults, 90);
  const int oneLine = editor->height();
  Type(QStringLiteral("one two three four five six seven eight nine ten"));
  EXPECT_GT(editor->height(), 3 * editor->LineHeight) << "grown by the wrapped lines";
  EXPECT_GT(editor->height(), oneLine);
  EXPECT_EQ(editor->verticalScrollBar()->value(), 0) << "the first line never scrolls away";
  EXPECT_EQ(editor->cursorRect(editor->textCursor()).bottom() < editor->viewport()->height(), true)
      << "the line being typed is inside the editor";
  // Ends the edit before the fixture is torn down.
  Key(Qt::Key_Escape);
}

TEST_F(EditorTest, TypingANewText) {
  TTextDefaults defaults;
  defaults.Font = testing::TestFont(10);
  defaults.WordWrap = false;
  defaults.Alignment = taCentre;
  // At zoom 2, screen point (40,60) maps to chart coordinates 40*2+1000 = 1080 and 60*2+2000 =
  // 2120, as the checks below expect.
  host.View.Zoom = 2; // 50 %
  host.View.WindowOrigin = {1000, 2000};
  editor->BeginNewText(QPoint(40, 60), defaults, 300);
  EXPECT_TRUE(editor->isVisibleTo(&area));
  EXPECT_EQ(editor->Align(), taCentre);
  Type(QStringLiteral("New"));
  EXPECT_GE(editor->width(), editor->MinWidth) << "at least ten characters wide";
  Key(Qt::Key_Return);
  ASSERT_EQ(host.Elements.size(), 1u);
  TChartText* t = host.Text(0);
  EXPECT_EQ(t->Id, 100) << "a new id from the chart";
  EXPECT_EQ(t->Text, QStringLiteral("New"));
  EXPECT_EQ(t->Left, 1000 + 80);
  EXPECT_EQ(t->Top, 2000 + 120);
  EXPECT_EQ(t->Font.Height, defaults.Font.Height);
  EXPECT_EQ(t->Alignment, taCentre);
  // A new text records an "add" snapshot (true) rather than an "edit" snapshot.
  EXPECT_EQ(host.Snapshots, std::vector<bool>{true});

  // An empty new text creates nothing.
  editor->BeginNewText(QPoint(40, 60), defaults, 300);
  // Return on an editor with no text adds no element.
  Key(Qt::Key_Return);
  EXPECT_EQ(host.Elements.size(), 1u);
}

} // namespace
} // namespace sylvoran
