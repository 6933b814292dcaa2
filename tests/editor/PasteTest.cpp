// Paste through the editor: what the clipboard offers becomes elements that follow the mouse,
// a click places them, Esc takes them out again.

#include "EditorFixture.h"
#include "chart/ChartImage.h"
#include "document/ClipboardCodec.h"
#include "editor/PasteCommands.h"

#include <limits>

namespace sylvoran::testing {
namespace {

// Adds three helpers to the editor fixture for the paste tests. They build an offer from elements
// the way Copy encodes them, take the serialized chart for comparison, and finish a placement.
class Paste : public EditorFixture {
protected:
  // The clipboard block of the selected elements, as Copy writes it.
  ClipboardOffer CopyOf(std::initializer_list<TChartElement*> elements) {
    // Selecting first matches the editor state of a real copy, but the encoder is handed the
    // elements directly, in the order given.
    SelectOnly(elements);
    std::vector<const TChartElement*> selection(elements.begin(), elements.end());
    ClipboardOffer offer;
    // HasChart holds whether encoding succeeded. A failed encode fails the test through the check
    // below, yet the offer is still returned.
    offer.HasChart = EncodeChartSelection(selection, doc.DatabaseList(), doc.Settings, offer.Chart);
    EXPECT_TRUE(offer.HasChart);
    // Leaves the editor with no selection, so the paste starts from a clean state.
    editor->DeselectAll();
    return offer;
  }

  // The whole chart as bytes, used to compare before and after an operation. A failed call fails
  // the test and returns the array as the call left it.
  QByteArray ChartBytes() {
    QByteArray bytes;
    EXPECT_TRUE(doc.ChartBytes(bytes));
    return bytes;
  }

  // The move first makes the floating elements follow the pointer to p. The press and release at
  // the same point then drop them there and end the placement.
  void PlaceAt(QPoint p) {
    Move(p);
    Press(p);
    Release(p);
  }
};

// The three originals sit at indices 0 to 2, and placing the paste appends three copies after
// them.
TEST_F(Paste, CopiesGetNewIdsAndTheirLineJoinsTheCopies) {
  TChartShape* a = AddBox(10, 10, 40, 20);
  TChartShape* b = AddBox(100, 10, 40, 20);
  TChartLine* line = AddLine(30, 30, 120, 30);
  Join(line, true, a);
  Join(line, false, b);
  const ClipboardOffer offer = CopyOf({a, b, line});
  // Every id the paste hands out must be at least this value, so no copy reuses an original's id.
  const int32_t next = doc.NextElementId();

  ASSERT_EQ(PasteOffer(*editor, offer), PasteOutcome::Placing);
  EXPECT_EQ(editor->State(), InteractionState::PastePlacement);
  PlaceAt({300, 300});
  // The copies are appended in copy order, so index 3 is a's copy, 4 is b's and 5 is the line's.
  ASSERT_EQ(doc.Elements().size(), 6u);
  auto* a2 = doc.Elements()[3].get();
  auto* b2 = doc.Elements()[4].get();
  auto* line2 = static_cast<TChartLine*>(doc.Elements()[5].get());
  for (TChartElement* e : {a2, b2, static_cast<TChartElement*>(line2)}) {
    EXPECT_GE(e->Id, next);
    EXPECT_TRUE(e->Visible);
  }
  // The counter has moved past every id given out, so the next element made cannot take the copied
  // line's id.
  EXPECT_GT(doc.NextElementId(), line2->Id);
  // The copied line's ends name the copies' ids, not those of a and b.
  EXPECT_EQ(line2->StartElementId, a2->Id);
  EXPECT_EQ(line2->EndElementId, b2->Id);
  ASSERT_EQ(a2->Joins.size(), 1u);
  EXPECT_EQ(a2->Joins[0].Line, line2);
  ASSERT_EQ(a->Joins.size(), 1u);
  EXPECT_EQ(a->Joins[0].Line, line) << "the original is joined to its own line only";
  // An empty string means the invariant check found nothing wrong with ids and joins after the
  // paste.
  EXPECT_EQ(CheckStateInvariants(doc.State()), QString());
  // One undo step takes the whole paste away.
  EXPECT_EQ(LastUndoCaption(), "paste");
  // Undo removes all three copies at once and leaves the three originals.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Elements().size(), 3u);
}

TEST_F(Paste, EscapeLeavesTheChartAsItWasAndNothingToRedo) {
  TChartShape* a = AddBox(10, 10, 40, 20);
  TChartText* t = AddText(10, 60, QStringLiteral("Ann"));
  doc.DatabaseList().push_back({QStringLiteral("/data/Family.fdb"), 1, false});
  t->Link.DatabaseIndex = 0;
  const ClipboardOffer offer = CopyOf({a, t});
  // After the rename, the copied link matches no entry in the list.
  doc.DatabaseList()[0].FileName = QStringLiteral("/data/Other.fdb"); // the paste adds a link
  // Bytes, next id and undo count are taken before the paste starts, so Escape can be checked
  // against all three.
  const QByteArray before = ChartBytes();
  const int32_t next = doc.NextElementId();
  const int steps = UndoSteps();

  ASSERT_EQ(PasteOffer(*editor, offer), PasteOutcome::Placing);
  Move({200, 200});
  // KeyPress returns true when the editor takes the key; during placement, Escape ends it without
  // placing anything.
  EXPECT_TRUE(editor->KeyPress(Qt::Key_Escape, Qt::NoModifier));
  EXPECT_EQ(ChartBytes(), before);
  EXPECT_EQ(doc.NextElementId(), next);
  EXPECT_EQ(UndoSteps(), steps);
  // Nothing to redo shows the cancelled paste was never recorded and then undone.
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.DatabaseList().size(), 1u) << "the pasted links were merged anyway";
}

TEST_F(Paste, LinksMergeWhenPlaced) {
  TChartText* t = AddText(10, 60, QStringLiteral("Ann"));
  doc.DatabaseList().push_back({QStringLiteral("/data/Family.fdb"), 1, false});
  t->Link.DatabaseIndex = 0;
  const ClipboardOffer offer = CopyOf({t});
  // The chart now knows the file under other capitals, and another file first.
  doc.DatabaseList() = {{QStringLiteral("/data/Second.fdb"), 0, false},
                        {QStringLiteral("/DATA/family.FDB"), 1, false}};
  // The chart's own text is pointed at index 1 so it keeps its file after the list is reordered.
  t->Link.DatabaseIndex = 1;
  ASSERT_EQ(PasteOffer(*editor, offer), PasteOutcome::Placing);
  PlaceAt({300, 300});
  ASSERT_EQ(doc.DatabaseList().size(), 2u);
  // The two names differ only in letter case, so the pasted link merges into entry 1 instead of
  // adding a third entry, and its use count rises from 1 to 2.
  EXPECT_EQ(doc.DatabaseList()[1].UseCount, 2);
  auto* pasted = static_cast<TChartText*>(doc.Elements().back().get());
  // The pasted text's link is remapped to the merged entry's position, not kept at the index 0 it
  // had when copied.
  EXPECT_EQ(pasted->Link.DatabaseIndex, 1);
}

TEST_F(Paste, TextAndPictureBecomeElements) {
  prefs.DefaultWordWrap = true;
  prefs.TextWidth = 120;
  ClipboardOffer text;
  text.HasText = true;
  text.Text = QStringLiteral("From another program, a line long enough to wrap\nsecond\n");
  ASSERT_EQ(PasteOffer(*editor, text), PasteOutcome::Placing);
  PlaceAt({300, 300});
  ASSERT_EQ(doc.Elements().size(), 1u);
  ASSERT_EQ(doc.Elements()[0]->Kind, ekText);
  auto* t = static_cast<TChartText*>(doc.Elements()[0].get());
  // The trailing newline is dropped, and the line break that remains is stored as CR LF.
  EXPECT_EQ(t->Text, QStringLiteral("From another program, a line long enough to wrap\r\nsecond"));
  EXPECT_TRUE(t->WordWrap);
  // A width of 120 breaks the long first line into several, so more than two lines prove wrapping
  // took place.
  EXPECT_LE(t->TextWidth, 120);
  EXPECT_GT(t->Lines.size(), 2u) << "not wrapped at the default width";
  EXPECT_EQ(LastUndoCaption(), "paste");

  ClipboardOffer picture;
  // The image element takes the picture's size in pixels, 37 by 23, as its width and height.
  picture.Picture = QImage(37, 23, QImage::Format_RGB32);
  picture.Picture.fill(Qt::green);
  ASSERT_EQ(PasteOffer(*editor, picture), PasteOutcome::Placing);
  PlaceAt({100, 100});
  ASSERT_EQ(doc.Elements().size(), 2u);
  ASSERT_EQ(doc.Elements()[1]->Kind, ekImage);
  EXPECT_EQ(doc.Elements()[1]->Width, 37);
  EXPECT_EQ(doc.Elements()[1]->Height, 23);

  // The own format wins over text and picture; text over picture.
  ClipboardOffer both = picture;
  // The copy of picture keeps its image and gains text, so this offer has both and no chart block.
  both.HasText = true;
  both.Text = QStringLiteral("words");
  ASSERT_EQ(PasteOffer(*editor, both), PasteOutcome::Placing);
  PlaceAt({100, 100});
  // A text element as the last element shows the text was chosen over the picture.
  EXPECT_EQ(doc.Elements().back()->Kind, ekText);
}

TEST_F(Paste, UnusableClipboardsLeaveNoUndoStep) {
  AddBox(10, 10, 40, 20);
  ClipboardOffer damaged;
  damaged.HasChart = true;
  // A chart block whose content cannot be decoded, so the paste reports Damaged.
  damaged.Chart = QByteArray("##Sylvoran2_Data## but then nothing sensible");
  damaged.HasText = true; // a damaged block is not replaced by the text beside it
  damaged.Text = QStringLiteral("x");
  // An offer with no chart, no text and no picture gives Nothing.
  ClipboardOffer empty;
  const int steps = UndoSteps();
  EXPECT_EQ(PasteOffer(*editor, damaged), PasteOutcome::Damaged);
  EXPECT_EQ(PasteOffer(*editor, empty), PasteOutcome::Nothing);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(doc.Elements().size(), 1u);
  // Neither failure leaves the editor in placement.
  EXPECT_FALSE(editor->Pasting());

  const ClipboardOffer offer = CopyOf({doc.Elements()[0].get()});
  // With the counter one below the int32 maximum, the paste reports IdsExhausted and adds neither
  // elements nor an undo step.
  doc.NextElementId() = std::numeric_limits<int32_t>::max() - 1;
  EXPECT_EQ(PasteOffer(*editor, offer), PasteOutcome::IdsExhausted);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(doc.Elements().size(), 1u);
}

TEST_F(Paste, NewElementsArePlacedLikeAPaste) {
  ElementList made;
  auto image = std::make_unique<TChartImage>(-1);
  image->Width = 50;
  image->Height = 30;
  made.push_back(std::move(image));
  int placed = 0;
  // Elements made elsewhere go through the same placement. The undo action, the caption and the
  // callback given here take effect when the click places them, and the callback runs once.
  PlaceNewElements(*editor, std::move(made), uaAdd, QStringLiteral("image"),
                   [&placed] { ++placed; });
  EXPECT_EQ(editor->State(), InteractionState::PastePlacement);
  PlaceAt({200, 150});
  EXPECT_EQ(placed, 1);
  ASSERT_EQ(doc.Elements().size(), 1u);
  EXPECT_TRUE(doc.Elements()[0]->Visible);
  // Undoing the placement removes the image again.
  EXPECT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Elements().empty());
}

} // namespace
} // namespace sylvoran::testing
