/*
 * Implements the editor test fixture. It builds a ChartEditor over an 800x600 view with the grid
 * and text enlargement off, and wires in the fake text editor and scripted dialogs. Helpers add
 * chart elements straight to the document and drive the editor with mouse events in pixels.
 * FakeTextEditor::Finish records an undo step, then updates, deletes or creates a text. The
 * destructor detaches and resets the editor first: members die in reverse order, so textEditor
 * would otherwise go while the editor still pointed at it.
 */
#include "EditorFixture.h"

#include "editor/Describe.h"
#include "editor/HandleGeometry.h"

#include <cmath>

namespace sylvoran::testing {

void FakeTextEditor::Finish(bool cancel) {
  if (!Open) {
    return;
  }
  // Closed and cleared before the document changes, so the editor sees no open edit while it
  // deletes or selects.
  Open = false;
  TChartText* text = Edited;
  Edited = nullptr;
  // Cancel only shows the hidden text again; no undo step and no modified flag.
  if (cancel) {
    if (text) {
      text->Visible = true;
    }
    return;
  }
  if (text) {
    text->Visible = true;
    // The undo step is recorded before the text changes, so it holds the old state and the old
    // description.
    editor_.RecordUndo(uaEdit, DescribeElement(*text));
    if (Text.isEmpty()) {
      editor_.DeleteElement(text);
    } else {
      text->Text = Text;
      // The font is copied only if SetFont was called, so an unchanged edit keeps the text's own
      // font.
      if (Changed) {
        text->Font = FontValue;
      }
      text->Alignment = static_cast<uint8_t>(Align);
      text->WordWrap = WrapFlag ? 1 : 0;
      text->CalcLayout();
      editor_.SelectWithJoinedLines(*text);
    }
  } else if (!Text.isEmpty()) {
    auto fresh = std::make_unique<TChartText>(-1);
    fresh->Font = FontValue;
    fresh->Text = Text;
    // NewTextAt is in drawing-area pixels and is converted to chart units through the view.
    fresh->Left = editor_.View().ScreenToChartX(NewTextAt.x());
    fresh->Top = editor_.View().ScreenToChartY(NewTextAt.y());
    editor_.RecordUndo(uaAdd, DescribeElement(*fresh));
    fresh->CalcLayout();
    editor_.Document().AddElement(std::move(fresh));
  }
  editor_.SetModified();
}

EditorFixture::EditorFixture() {
  // The area size must be set before the view extent is recomputed from it.
  view.SetAreaSize(800, 600);
  view.UpdateViewExtent();
  // Preferences are set before the editor is built, so it starts with them.
  prefs.GridOn = false;
  prefs.EnlargeText = false;
  editor = std::make_unique<ChartEditor>(doc, sel, view, prefs, host, window, messages);
  textEditor = std::make_unique<FakeTextEditor>(*editor);
  editor->SetTextEditor(textEditor.get());
  editor->SetDialogs(&dialogs);
}

EditorFixture::~EditorFixture() {
  editor->SetTextEditor(nullptr);
  editor.reset();
}

TChartShape* EditorFixture::AddBox(int32_t left, int32_t top, int32_t width, int32_t height,
                                   uint8_t kind) {
  auto box = std::make_unique<TChartShape>(-1);
  box->ShapeKind = kind;
  box->Left = left;
  box->Top = top;
  box->Width = width;
  box->Height = height;
  box->Fill.Style = fpSolid;
  // AddElement returns the stored element, which is cast back to its known type.
  return static_cast<TChartShape*>(doc.AddElement(std::move(box)));
}

TChartLine* EditorFixture::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  auto line = std::make_unique<TChartLine>(-1);
  line->SetPoints(x1, y1, x2, y2);
  return static_cast<TChartLine*>(doc.AddElement(std::move(line)));
}

TChartText* EditorFixture::AddText(int32_t left, int32_t top, const QString& text) {
  auto t = std::make_unique<TChartText>(-1);
  t->Text = text;
  t->Left = left;
  t->Top = top;
  t->CalcLayout();
  return static_cast<TChartText*>(doc.AddElement(std::move(t)));
}

TChartArc* EditorFixture::AddArc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bulge) {
  auto arc = std::make_unique<TChartArc>(-1);
  arc->StartX = x1;
  arc->StartY = y1;
  arc->EndX = x2;
  arc->EndY = y2;
  arc->Straight = 1;
  if (bulge != 0) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double len = std::hypot(dx, dy);
    // The handle sits `bulge` units from the chord's midpoint along the normal (-dy, dx)/len. For
    // (0,0) to (100,0) with bulge 20: dx=100, dy=0, len=100, so the handle is (50, 20).
    const ChartPoint handle{Round32((x1 + x2) / 2.0 - dy / len * bulge),
                            Round32((y1 + y2) / 2.0 + dx / len * bulge)};
    const ArcGeometry g = BendByHandle({x1, y1}, {x2, y2}, handle);
    arc->StartX = g.Start.X;
    arc->StartY = g.Start.Y;
    arc->EndX = g.End.X;
    arc->EndY = g.End.Y;
    arc->BoxLeft = g.Box.Left;
    arc->BoxTop = g.Box.Top;
    arc->BoxRight = g.Box.Right;
    arc->BoxBottom = g.Box.Bottom;
    arc->Straight = g.Straight ? 1 : 0;
  }
  // Bounds are recomputed after the geometry is set, whichever branch ran.
  arc->UpdateBounds(EditContext{});
  return static_cast<TChartArc*>(doc.AddElement(std::move(arc)));
}

void EditorFixture::Join(TChartLine* line, bool atStart, TChartElement* element) {
  element->AddJoin(line, atStart);
}

void EditorFixture::Press(QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButton button) {
  editor->MousePress(button, p, mods);
}

void EditorFixture::Move(QPoint p, Qt::KeyboardModifiers mods) {
  editor->MouseMove(p, mods);
}

void EditorFixture::Release(QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButton button) {
  editor->MouseRelease(button, p, mods);
}

void EditorFixture::Click(QPoint p, Qt::KeyboardModifiers mods) {
  // The move comes first, so the editor knows the pointer position before the press, as with a
  // real mouse.
  Move(p, mods);
  Press(p, mods);
  Release(p, mods);
}

void EditorFixture::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods,
                         Qt::MouseButton button) {
  Move(from, mods);
  Press(from, mods, button);
  Move(to, mods);
  Release(to, mods, button);
}

QPoint EditorFixture::HandlePoint(int tag) const {
  // EXPECT rather than ASSERT, so the test continues and still gets a position for a hidden
  // handle.
  EXPECT_TRUE(host.HandleShown[tag]) << "handle " << tag << " is not shown";
  // The middle of the handle: a line end's hot spot, one pixel off a corner's.
  const QSize size = host.HandleSize();
  return host.HandlePos[tag] + QPoint(size.width() / 2, size.height() / 2);
}

void EditorFixture::SelectOnly(std::initializer_list<TChartElement*> elements) {
  // The old selection is cleared first; handles are placed once, after all elements are selected.
  editor->DeselectAll();
  for (TChartElement* e : elements) {
    editor->SelectWithJoinedLines(*e);
  }
  editor->PlaceSingleHandles();
}

std::vector<TChartElement*> EditorFixture::Chart() const {
  std::vector<TChartElement*> out;
  for (const auto& up : doc.Elements()) {
    out.push_back(up.get());
  }
  return out;
}

} // namespace sylvoran::testing
