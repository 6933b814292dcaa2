// The chart elements on the clipboard: writing the selection, reading it back as a paste, and
// mapping pasted database links onto the chart's.

#include "document/ClipboardCodec.h"
#include "ChartBytes.h"
#include "chart/Selection.h"
#include "document/ChartDocument.h"

#include <gtest/gtest.h>
#include <limits>

namespace sylvoran {
namespace {

using testing::MakeBox;
using testing::MakeLine;
using testing::MakeText;

// Two boxes joined by a line, a third box on its own.
struct JoinedChart {
  // Owns every element. The four pointers below are non-owning pointers into it, taken from
  // AddElement.
  ChartDocument doc;
  TChartElement* a = nullptr;
  TChartElement* b = nullptr;
  TChartElement* c = nullptr;
  TChartLine* line = nullptr;

  // Lays out the boxes at x 0, 100 and 200, each 40 by 20, with the line from (20, 20) to (120,
  // 20). The start of the line is joined to a and its end to b.
  JoinedChart() {
    a = doc.AddElement(MakeBox(-1, 0, 0, 40, 20));
    b = doc.AddElement(MakeBox(-1, 100, 0, 40, 20));
    c = doc.AddElement(MakeBox(-1, 200, 0, 40, 20));
    auto l = MakeLine(-1, 20, 20, 120, 20);
    // Both joins take l.get() before the line is moved into the document. Moving the unique_ptr
    // hands over the same object, so the joined pointer stays valid.
    a->AddJoin(l.get(), true);
    b->AddJoin(l.get(), false);
    // AddElement returns the base type. The cast is sound because the element just added is the
    // line built above.
    line = static_cast<TChartLine*>(doc.AddElement(std::move(l)));
  }
};

// Copies as the program does: the elements are selected first (joins are written only to
// selected lines and elements).
PastedChart CopyThenPaste(ChartDocument& doc, const std::vector<const TChartElement*>& selection) {
  // The selection exists only for the length of this copy. Selecting changes the element, so the
  // const pointers of the argument are cast back to mutable ones.
  Selection sel;
  const EditContext ctx{&sel, nullptr, nullptr};
  for (const TChartElement* e : selection) {
    const_cast<TChartElement*>(e)->Select(ctx, false, false);
  }
  QByteArray block;
  QString error;
  // Encodes with the document's own link table and settings. On failure, the error text is
  // appended to the test message.
  EXPECT_TRUE(EncodeChartSelection(selection, doc.DatabaseList(), doc.Settings, block, &error))
      << error.toStdString();
  PastedChart pasted;
  // Pasted elements are numbered from the document's next id, and the document itself is not
  // changed. A decode that is not Ok still returns the PastedChart as it was left.
  EXPECT_EQ(DecodeChartBlock(block, doc.NextElementId(), pasted), PasteDecodeResult::Ok);
  return pasted;
}

// Looks only at the top-level pasted elements and returns the first line, or nullptr when there is
// none.
const TChartLine* FindLine(const PastedChart& p) {
  for (const auto& e : p.Elements) {
    if (e->Kind == ekLine) {
      return static_cast<const TChartLine*>(e.get());
    }
  }
  return nullptr;
}

// Copies a, b and the line together. Each pasted element must get an id at least the chart's next
// id, and the paste's own counter must be one past the largest id it gave out. The pasted copies
// come back in selection order, so Elements[0] is a's copy and Elements[1] is b's. The pasted
// line's two ends must name those copies, not a and b.
TEST(ClipboardCodec, PastedCopiesGetNewIdsAndJoinEachOther) {
  JoinedChart chart;
  const int32_t next = chart.doc.NextElementId();
  PastedChart p = CopyThenPaste(chart.doc, {chart.a, chart.b, chart.line});
  ASSERT_EQ(p.Elements.size(), 3u);
  int32_t largest = 0;
  for (const auto& e : p.Elements) {
    EXPECT_GE(e->Id, next) << "a pasted element reuses an id of the chart";
    largest = std::max(largest, e->Id);
  }
  EXPECT_EQ(p.NextElementId, largest + 1);
  const TChartLine* line = FindLine(p);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->StartElementId, p.Elements[0]->Id);
  EXPECT_EQ(line->EndElementId, p.Elements[1]->Id);
  ASSERT_EQ(p.Elements[0]->Joins.size(), 1u);
  EXPECT_EQ(p.Elements[0]->Joins[0].Line, line);
  ASSERT_EQ(p.Elements[1]->Joins.size(), 1u);
  EXPECT_EQ(p.Elements[1]->Joins[0].Line, line);
  // The originals keep their own joins only.
  EXPECT_EQ(chart.a->Joins.size(), 1u);
  EXPECT_EQ(chart.a->Joins[0].Line, chart.line);
}

// Only a and the line are copied, so b is left behind. The pasted line's start names a's copy, and
// its end id becomes 0 because no copied element can take it. a's copy keeps its one join to the
// pasted line.
TEST(ClipboardCodec, JoinsToElementsLeftBehindAreNotCopied) {
  JoinedChart chart;
  PastedChart p = CopyThenPaste(chart.doc, {chart.a, chart.line});
  ASSERT_EQ(p.Elements.size(), 2u);
  const TChartLine* line = FindLine(p);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->StartElementId, p.Elements[0]->Id);
  EXPECT_EQ(line->EndElementId, 0) << "still joined to a box that was not copied";
  EXPECT_EQ(p.Elements[0]->Joins.size(), 1u);
}

// Groups are created with id -1 here, just as their members are, so every id in the paste comes
// from DecodeChartBlock.
TEST(ClipboardCodec, GroupsTravelWithTheirMembersAndUnicodeTextSurvives) {
  ChartDocument doc;
  auto group = std::make_unique<TChartGroup>(-1);
  group->AddChild(MakeBox(-1, 0, 0, 10, 10));
  group->AddChild(MakeText(-1, QStringLiteral("Ŝtefan Łukasz 李"), 0, 20));
  group->CalcGroupBounds();
  TChartElement* g = doc.AddElement(std::move(group));
  PastedChart p = CopyThenPaste(doc, {g});
  ASSERT_EQ(p.Elements.size(), 1u);
  ASSERT_EQ(p.Elements[0]->Kind, ekGroup);
  const auto& members = static_cast<TChartGroup&>(*p.Elements[0]).Children;
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(static_cast<TChartText&>(*members[1]).Text, QStringLiteral("Ŝtefan Łukasz 李"));
  // The members were never given ids of their own: the paste numbers them after the chart's.
  TChartState state;
  // The state takes ownership of the pasted elements, so p.Elements must not be used after this
  // line. CheckStateInvariants returns an empty string when it finds nothing wrong.
  state.Elements = std::move(p.Elements);
  state.NextElementId = p.NextElementId;
  EXPECT_EQ(CheckStateInvariants(state), QString());
  ForEachElement(state.Elements,
                 [&](TChartElement& e) { EXPECT_GE(e.Id, doc.NextElementId()) << e.Id; });
}

// Clipboard data is outside input: anything unreadable gives nothing at all.
TEST(ClipboardCodec, DamagedBlocksPasteNothing) {
  // Encodes without a link table and without an error pointer. The resulting block is the good
  // input that the cases below damage.
  JoinedChart chart;
  QByteArray good;
  ASSERT_TRUE(EncodeChartSelection({chart.a, chart.b, chart.line}, {}, chart.doc.Settings, good));
  const QByteArray settingsEnd = good.left(good.size() - 1);
  const struct {
    const char* name;
    QByteArray data;
  } cases[] = {
      {"empty", {}},
      {"not a chart", QByteArray("hello, world, this is plain text")},
      {"cut short", good.left(good.size() - 3)},
      {"cut in the header", good.left(12)},
      {"last byte missing", settingsEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PastedChart p;
    // Puts a box in the output first, so each case also shows that a failed decode clears what was
    // already there.
    p.Elements.push_back(MakeBox(-1, 0, 0, 1, 1)); // must be cleared
    EXPECT_EQ(DecodeChartBlock(c.data, chart.doc.NextElementId(), p), PasteDecodeResult::Damaged);
    EXPECT_TRUE(p.Elements.empty());
    EXPECT_TRUE(p.Links.empty());
  }
  // Whatever one changed byte does, a result is either whole or nothing, never a crash.
  for (int i = 0; i < good.size(); ++i) {
    QByteArray bent = good;
    bent[i] = char(bent[i] ^ 0x5A);
    PastedChart p;
    const PasteDecodeResult r = DecodeChartBlock(bent, 10, p);
    if (r != PasteDecodeResult::Ok) {
      EXPECT_TRUE(p.Elements.empty()) << "byte " << i;
    }
  }
}

// In the joined chart, a has id 1 and the line has id 4.
TEST(ClipboardCodec, IdsPastTheLargestAreRefusedNotWrapped) {
  JoinedChart chart;
  QByteArray block;
  ASSERT_TRUE(EncodeChartSelection({chart.a, chart.line}, {}, chart.doc.Settings, block));
  const int32_t max = std::numeric_limits<int32_t>::max();
  PastedChart p;
  // With max - 2 as the next id, the copied ids cannot all fit in int32_t. The decode must report
  // IdsExhausted and leave p empty rather than wrap to negative ids.
  EXPECT_EQ(DecodeChartBlock(block, max - 2, p), PasteDecodeResult::IdsExhausted);
  EXPECT_TRUE(p.Elements.empty());
  // The line (id 4) becomes max - 1, the last id below the largest.
  EXPECT_EQ(DecodeChartBlock(block, max - 5, p), PasteDecodeResult::Ok);
  for (const auto& e : p.Elements) {
    EXPECT_GT(e->Id, 0);
  }
}

// The chart link Family.fdb starts with a use count of 2. Pasted index 0 names the same file in
// other letter case, so it maps onto chart index 0. Pasted index 1 is new and is appended as chart
// index 1. The count for index 0 ends at 2 + 2 = 4, one for the top-level text and one for the
// group member. Index 7 lies outside the pasted table and becomes -1, as does -1 itself. The chart
// keeps its own spelling of the name.
TEST(ClipboardCodec, PastedLinksMergeIgnoringCase) {
  std::vector<TDBLink> chartLinks{{QStringLiteral("/home/ann/Family.fdb"), 2, false}};
  const std::vector<TDBLink> pastedLinks{{QStringLiteral("/HOME/ann/family.FDB"), 0, false},
                                         {QStringLiteral("/home/ann/Other.fdb"), 0, false}};
  ElementList owned;
  auto linked = [&](int32_t index) {
    auto t = MakeText(-1, QStringLiteral("x"), 0, 0);
    t->Link.DatabaseIndex = index;
    return t;
  };
  owned.push_back(linked(0));
  owned.push_back(linked(1));
  owned.push_back(linked(-1));
  owned.push_back(linked(7)); // past the pasted table
  auto group = std::make_unique<TChartGroup>(-1);
  group->AddChild(linked(0));
  owned.push_back(std::move(group));
  // These are non-owning pointers. The owned list keeps the elements alive while MergePastedLinks
  // rewrites their link indexes in place.
  std::vector<TChartElement*> pasted;
  for (auto& e : owned) {
    pasted.push_back(e.get());
  }
  MergePastedLinks(chartLinks, pastedLinks, pasted);

  ASSERT_EQ(chartLinks.size(), 2u) << "a name differing only in case was added again";
  EXPECT_EQ(chartLinks[0].FileName, QStringLiteral("/home/ann/Family.fdb"));
  EXPECT_EQ(chartLinks[0].UseCount, 4);
  EXPECT_EQ(chartLinks[1].FileName, QStringLiteral("/home/ann/Other.fdb"));
  EXPECT_EQ(chartLinks[1].UseCount, 1);
  auto index = [](const TChartElement* e) {
    return static_cast<const TChartText*>(e)->Link.DatabaseIndex;
  };
  EXPECT_EQ(index(pasted[0]), 0);
  EXPECT_EQ(index(pasted[1]), 1);
  EXPECT_EQ(index(pasted[2]), -1);
  EXPECT_EQ(index(pasted[3]), -1);
  EXPECT_EQ(index(static_cast<TChartGroup*>(pasted[4])->Children[0].get()), 0);
}

// The chart link has a use count of 5, but the copy carries the table with counts of 0. Only a
// later merge counts the elements that are really pasted. The record id travels unchanged.
TEST(ClipboardCodec, LinkTableTravelsWithUseCountsZero) {
  ChartDocument doc;
  doc.DatabaseList().push_back({QStringLiteral("/data/Family.fdb"), 5, false});
  auto t = MakeText(-1, QStringLiteral("Ann"), 0, 0);
  t->Link.DatabaseIndex = 0;
  t->Link.TableName = QStringLiteral("tblIR");
  t->Link.RecordId = 12;
  TChartElement* text = doc.AddElement(std::move(t));
  PastedChart p = CopyThenPaste(doc, {text});
  ASSERT_EQ(p.Links.size(), 1u);
  EXPECT_EQ(p.Links[0].FileName, QStringLiteral("/data/Family.fdb"));
  EXPECT_EQ(p.Links[0].UseCount, 0);
  ASSERT_EQ(p.Elements.size(), 1u);
  EXPECT_EQ(static_cast<TChartText&>(*p.Elements[0]).Link.RecordId, 12);
}

// Every line break, whether \n, \r\n or a lone \r, becomes \r\n. Breaks and blank lines at the end
// are dropped, while a blank line inside the text is kept. For example, "windows\r\nends\r\n\r\n"
// loses both of its trailing breaks.
TEST(ClipboardCodec, PlainTextBecomesTextElementLines) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"one line", "one line"},
      {"two\nlines\n", "two\r\nlines"},
      {"windows\r\nends\r\n\r\n", "windows\r\nends"},
      {"old\rmac", "old\r\nmac"},
      {"keeps\n\ninner blank", "keeps\r\n\r\ninner blank"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFromClipboard(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  }
}

} // namespace
} // namespace sylvoran
