/*
 * Tests text elements: line splitting, word wrap, rotated corners, hit tests, drawing, format
 * summaries, linked text, and the stored record across file versions. Most tests start from
 * TwoLines, which sets the font, text, position and rotation and calls CalcLayout. Lines, sizes
 * and corners are valid only after that call, and tests that move the text or set a wrap width
 * call it again. The expected numbers depend on the Liberation Sans metrics, so SetUp skips every
 * test when those fonts cannot be loaded. GoldenText writes records for each version branch by
 * hand, and these are compared with what ReadElementRecord and WriteToStream produce.
 */
#include "chart/ChartStream.h"
#include "chart/ChartText.h"
#include "chart/ElementFactory.h"
#include "chart/Selection.h"
#include "chart/TextMetrics.h"
#include "chart/ViewTransform.h"

#include "../support/TestServices.h"
#include "ChartTestSupport.h"

#include <QTextLayout>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Canvas;

class TextTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Skipping stops the fixed pixel counts below from failing on a machine with other fonts.
    if (!testing::LoadTestFonts()) {
      GTEST_SKIP() << "the Liberation fonts (fonts-liberation2) are not installed";
    }
  }

  // "Hello" over "World wide" in 12-point Liberation Sans: 80 pixels wide, lines of 17 + 1
  // pixels and a descent of 3.
  static std::unique_ptr<TChartText> TwoLines(int rotation = 0) {
    auto t = std::make_unique<TChartText>(1);
    t->Font = testing::TestFont(12);
    t->Text = QStringLiteral("Hello\r\nWorld wide");
    t->Left = 100;
    t->Top = 100;
    t->Rotation = static_cast<int16_t>(rotation);
    // CalcLayout splits the text at CR LF and fills in TextWidth, Width, Height and the four
    // corners. Drawing or hit-testing before this call would use empty values.
    t->CalcLayout();
    return t;
  }
};

TEST_F(TextTest, TwoLinesWithoutWrapOrRotation) {
  auto t = TwoLines();
  ASSERT_EQ(t->Lines, (QStringList{"Hello", "World wide"}));
  ASSERT_EQ(t->TextWidth, 80) << "the font's metrics changed";
  const TextMetrics m = MeasureFont(ToQFont(t->Font));
  EXPECT_EQ(t->Width, 82);
  // With a descent of 3, a line height of 17 and a leading of 1, the height is 3 + 2 × (17 + 1) =
  // 39. The width is the 80-pixel text plus 2.
  EXPECT_EQ(t->Height, m.Descent + 2 * (m.Height + m.Leading));
  EXPECT_EQ(t->Height, 39);
  EXPECT_EQ(t->TopCorner, (ChartPoint{0, 0}));
  EXPECT_EQ(t->RightCorner, (ChartPoint{82, 0}));
  EXPECT_EQ(t->LeftCorner, (ChartPoint{0, 39}));
  EXPECT_EQ(t->BottomCorner, (ChartPoint{82, 39}));
  EXPECT_EQ(t->TextOffsetX, 0);
}

TEST_F(TextTest, RotatedCorners) {
  struct Case {
    int Rotation;
    ChartPoint Top, Right, Bottom, Left;
    int32_t Width, Height, OffX, OffY;
  } const cases[] = {
      {450, {57, 0}, {84, 28}, {28, 85}, {0, 57}, 84, 85, 0, 57},
      {900, {39, 0}, {39, 80}, {0, 80}, {0, 0}, 39, 80, 0, 80},
      {1800, {80, 0}, {80, 39}, {0, 39}, {0, 0}, 80, 39, 80, 39},
      {2700, {39, 0}, {39, 80}, {0, 80}, {0, 0}, 39, 80, 39, 0},
      {-900, {39, 0}, {39, 80}, {0, 80}, {0, 0}, 39, 80, 39, 0},
      {3599, {0, 0}, {80, 0}, {80, 39}, {0, 39}, 80, 39, 0, 0},
      {3600 + 900, {39, 0}, {39, 80}, {0, 80}, {0, 0}, 39, 80, 0, 80},
  };
  // The corners are offsets from Left and Top, inside the rotated bounding box. At 900 the box is
  // 39 wide and 80 high and the text origin is at (0, 80), its bottom-left corner. At 1800 the
  // origin is (80, 39). Rotations of 2700 and -900 give the same result, and 4500 matches 900.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rotation);
    auto t = TwoLines(c.Rotation);
    ASSERT_EQ(t->TextWidth, 80);
    EXPECT_EQ(t->TopCorner, c.Top);
    EXPECT_EQ(t->RightCorner, c.Right);
    EXPECT_EQ(t->BottomCorner, c.Bottom);
    EXPECT_EQ(t->LeftCorner, c.Left);
    EXPECT_EQ(t->Width, c.Width);
    EXPECT_EQ(t->Height, c.Height);
    EXPECT_EQ(t->TextOffsetX, c.OffX);
    EXPECT_EQ(t->TextOffsetY, c.OffY);
  }
  // Rotations are kept modulo 3600.
  auto t = TwoLines();
  // SetRotation brings the angle into 0 to 3599: -900 becomes 2700, and 4050 becomes 450.
  t->SetRotation({}, -900);
  EXPECT_EQ(t->Rotation, 2700);
  t->SetRotation({}, 3600 + 450);
  EXPECT_EQ(t->Rotation, 450);
}

TEST_F(TextTest, HitAndRectangleTestsFollowTheRotatedShape) {
  auto t = TwoLines(450);
  // At 450 the top corner is at (57, 0), so (1, 1) inside the 84-by-85 box lies in the empty
  // triangle left of the text.
  EXPECT_TRUE(t->HitTest({100 + 1, 100 + 1}, nullptr) == false)
      << "inside the bounding box, outside the text";
  TChartElement* hit = nullptr;
  EXPECT_TRUE(t->HitTest({100 + 42, 100 + 42}, &hit));
  EXPECT_EQ(hit, t.get()) << "the text element hit is the text itself";
  // (84, 40) lies on the box's right edge, past the right corner at (84, 28) in the direction the
  // text slants.
  EXPECT_FALSE(t->HitTest({100 + 84, 100 + 40}, nullptr)) << "the far edge is outside";

  // With the flag false the bounding box is enough to count as a hit. With it true, the 10-by-10
  // square in the empty corner misses the rotated text.
  EXPECT_TRUE(t->IntersectsRect({100, 100, 110, 110}, false));
  EXPECT_FALSE(t->IntersectsRect({100, 100, 110, 110}, true)) << "only the empty corner";
  EXPECT_TRUE(t->IntersectsRect({135, 135, 145, 145}, true)) << "a corner of it in the text";
  EXPECT_TRUE(t->IntersectsRect({90, 140, 200, 141}, true)) << "a strip across the text";
  EXPECT_TRUE(t->IntersectsRect({95, 150, 105, 160}, true)) << "holds the left corner";

  auto flat = TwoLines();
  EXPECT_TRUE(flat->HitTest({100, 100}, nullptr));
  // Left plus Width is 182, which lies just outside, so the right edge is exclusive.
  EXPECT_FALSE(flat->HitTest({182, 120}, nullptr));
}

TEST_F(TextTest, WordWrapKeepsLinesWithinTheWidthAndScalesWithTheText) {
  auto t = std::make_unique<TChartText>(1);
  t->Font = testing::TestFont(12);
  t->Text = QStringLiteral("one two three four five six seven eight nine ten");
  t->WordWrap = 1;
  t->TextWidth = 120;
  t->CalcLayout();
  ASSERT_GT(t->Lines.size(), 2);
  const QFont f = ToQFont(t->Font);
  for (const QString& line : t->Lines) {
    EXPECT_LE(LineWidth(f, line), 120) << line.toStdString();
  }
  // Joining the lines and collapsing spaces gives the original text, which shows no word was
  // split.
  EXPECT_EQ(t->Lines.join(QString()).simplified(), t->Text) << "breaks fall between words";
  const QStringList before = t->Lines;
  const int32_t width = t->TextWidth;
  t->CalcLayout();
  EXPECT_EQ(t->Lines, before) << "laying out again changes nothing";
  EXPECT_EQ(t->TextWidth, width);

  // Doubling turns size 12 into 24 and height -16 into -32. The wrap width scales with the font,
  // so the same words fall on each line.
  t->ScaleAbout({}, 0, 0, 2, 2);
  EXPECT_EQ(t->Font.Height, -32);
  EXPECT_EQ(t->Font.Size, 24);
  EXPECT_EQ(t->Lines, before) << "the wrap width scales with the font";
  // A scale of 0.01 would round the height to 0, and it is held at -1 instead.
  t->ScaleAbout({}, 0, 0, 0.01, 0.01);
  EXPECT_EQ(t->Font.Height, -1) << "never below one pixel";
}

// A word too long for the width breaks after a comma or semicolon inside it when it has one
// ("Berkshire,England" as places are often written), not at whichever letter the width ends.
TEST_F(TextTest, WordWrapBreaksLongWordsAfterTheirPunctuation) {
  const QFont f = ToQFont(testing::TestFont(12));
  const struct {
    const char* Text;
    const char* Fits; // what the line's width holds
    QStringList Lines;
  } cases[] = {
      {"Berkshire,England", "Berkshire,Engl", {"Berkshire,", "England"}},
      {"Windsor;Berkshire", "Berkshire,Engl", {"Windsor;", "Berkshire"}},
      {"Reading,Berkshire,England", "Reading,Berkshire,Eng", {"Reading,Berkshire,", "England"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // The width is measured from a sample string, so the point where the line ends matches the
    // font.
    const int width = LineWidth(f, QString::fromLatin1(c.Fits));
    // "Berkshire,Engl" fits but the whole word does not, so the break falls after the comma
    // instead of after "Engl". In the third case the break falls after the last comma that fits.
    const QStringList lines = LayoutLines(f, {QString::fromLatin1(c.Text)}, width, true);
    EXPECT_EQ(lines, c.Lines);
  }
  // Without punctuation a word longer than the line still breaks where the line ends.
  const int width = LineWidth(f, QStringLiteral("Berkshire"));
  // Here no punctuation is inside the word, so the line breaks at the last letter that fits. The
  // pieces must join back to the word unchanged.
  const QStringList cut = LayoutLines(f, {QStringLiteral("Berkshireshireshire")}, width, true);
  ASSERT_GT(cut.size(), 1);
  EXPECT_EQ(cut.join(QString()), QStringLiteral("Berkshireshireshire"));
}

// A long text is wrapped line by line from the part of it a line can need: the lines are the
// ones a layout of the whole paragraph gives, in narrow and wide boxes.
TEST_F(TextTest, LongTextsWrapAsTheWholeParagraphDoes) {
  const QFont f = ToQFont(testing::TestFont(12));
  QString text;
  for (int i = 0; text.size() < 3000; ++i) {
    // The multiplier scatters the numbers, which gives words of different lengths over roughly
    // 3000 characters.
    text += QStringLiteral("Ann%1 Berkshire, England; ").arg(i * 7919 % 1000);
  }
  text += QStringLiteral("end");
  // The three widths cover a line narrower than most words, one near a single place name, and one
  // holding several words.
  for (const char* fits :
       {"Ann", "Berkshire, England;", "Ann12 Berkshire, England; Ann34 Windsor"}) {
    SCOPED_TRACE(fits);
    const int width = LineWidth(f, QString::fromLatin1(fits));
    QStringList whole;
    QTextLayout layout(text, f, MeasureDevice());
    QTextOption option;
    // This wrap mode breaks at word boundaries when it can and anywhere otherwise. Its result is
    // the reference that LayoutLines must equal.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      whole << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    EXPECT_EQ(LayoutLines(f, {text}, width, true), whole);
  }
}

TEST_F(TextTest, PixelsInsideTheTextBoxOnly) {
  {
    Canvas c(300, 300);
    auto t = TwoLines();
    t->Left = 20;
    t->Top = 30;
    t->CalcLayout();
    t->Draw(c.Context());
    // Lines are 18 pixels apart, so the first line covers y 30 to 47 and the second starts at 48.
    EXPECT_GT(c.InkIn(QRect(20, 30, 40, 18)), 20) << "the first line";
    EXPECT_GT(c.InkIn(QRect(20, 48, 82, 18)), 40) << "the second line";
    EXPECT_EQ(c.InkOutside(QRect(20, 30, t->Width, t->Height)), 0);
  }
  {
    Canvas c(300, 300);
    auto t = TwoLines(900);
    t->Left = 20;
    t->Top = 30;
    t->Draw(c.Context());
    EXPECT_GT(c.InkIn(QRect(20, 30, 39, 80)), 40);
    EXPECT_EQ(c.InkOutside(QRect(20, 30, t->Width, t->Height)), 0);
    // Read upwards: the first line is at the left, near the bottom.
    EXPECT_GT(c.InkIn(QRect(20, 75, 18, 35)), 0);
    // The text reads upwards from the bottom-left, so the short first line ink stops below y 70.
    EXPECT_EQ(c.InkIn(QRect(20, 30, 18, 40)), 0) << "'Hello' is shorter than the box";
  }
  {
    Canvas c(300, 300);
    auto t = TwoLines();
    t->Left = 20;
    t->Top = 30;
    t->Alignment = taRight;
    t->CalcLayout();
    t->Draw(c.Context());
    // Right alignment moves "Hello" to the end of the 82-pixel line, which leaves x 20 to 57
    // blank.
    EXPECT_EQ(c.InkIn(QRect(20, 30, 38, 18)), 0) << "'Hello' stands at the right";
    EXPECT_GT(c.InkIn(QRect(62, 30, 40, 18)), 20);
  }
  {
    Canvas c(300, 300);
    auto t = TwoLines();
    t->Visible = false;
    t->Draw(c.Context());
    EXPECT_EQ(c.InkIn(QRect(0, 0, 300, 300)), 0);
  }
  {
    // At 50 % the text shrinks with the view.
    Canvas c(300, 300, 2.0);
    auto t = TwoLines();
    t->Left = 40;
    t->Top = 60;
    t->Draw(c.Context());
    // At scale 2.0, position (40, 60) maps to pixel (20, 30), and the 82-by-39 box becomes 41 by
    // 20.
    EXPECT_GT(c.InkIn(QRect(20, 30, 41, 20)), 20);
    EXPECT_EQ(c.InkOutside(QRect(20, 30, 41, 20)), 0);
  }
}

TEST_F(TextTest, SummariesAndFind) {
  auto a = TwoLines();
  auto b = TwoLines();
  b->Font.Style = fsBold;
  b->Font.Colour = 0x0000FF;
  b->Alignment = taCentre;
  TFontSummary s;
  ASSERT_TRUE(a->GetFontInfo(s));
  EXPECT_EQ(s.Size, 12);
  EXPECT_EQ(s.Regular, 1);
  // The line height is the font height plus the leading, 17 + 1.
  EXPECT_EQ(s.LineHeight, 18);
  b->MergeFontInfo(s);
  EXPECT_EQ(s.Regular, 2);
  EXPECT_EQ(s.Bold, 2);
  EXPECT_EQ(s.Italic, 0);
  // The colours differ, so the summary reports kMixedColour. The name agrees and is kept.
  EXPECT_EQ(s.Colour, kMixedColour);
  EXPECT_EQ(s.Name, QStringLiteral("Liberation Sans"));
  int align = 0;
  ASSERT_TRUE(a->GetAlignment(align));
  b->MergeAlignment(align);
  EXPECT_EQ(align, taMixed);
  TFormatSummary f;
  a->MergeFormat(f);
  b->MergeFormat(f);
  EXPECT_TRUE(f.HasText);
  EXPECT_EQ(f.TextColour, kMixedColour);

  ChartRect where;
  // With false the search ignores case, so "WORLD" is found. The rectangle returned is the whole
  // element, 100 to 182 by 100 to 139.
  EXPECT_TRUE(a->FindText(QStringLiteral("WORLD"), false, &where));
  EXPECT_EQ(where, (ChartRect{100, 100, 182, 139}));
  EXPECT_FALSE(a->FindText(QStringLiteral("WORLD"), true, nullptr));
  EXPECT_TRUE(a->FindText(QStringLiteral("World"), true, nullptr));

  // With true only the line colour changes, and the font colour stays black. With false the text
  // takes the colour too.
  a->SetLineColour({}, 0x00FF00, true);
  EXPECT_EQ(a->Font.Colour, kBlack) << "line only";
  a->SetLineColour({}, 0x00FF00, false);
  EXPECT_EQ(a->Font.Colour, 0x00FF00u);
}

class FakeLinks final : public LinkedTextSource {
public:
  // Only database index 0 is updated. Each text built reads "Record" followed by the link's record
  // id.
  bool ShouldUpdate(int32_t index) const override { return index == 0; }
  bool BuildText(const TTreeLink& link, QString& text) override {
    text = QStringLiteral("Record %1").arg(link.RecordId);
    return true;
  }
};

TEST_F(TextTest, LinkedTextUpdatesUnlockedTextsOnly) {
  FakeLinks links;
  auto t = TwoLines();
  t->Link = {0, QStringLiteral("tblIR"), 42, QStringLiteral("%n"), 1};
  // The last link field, 1, locks the text, so it is left alone.
  EXPECT_FALSE(t->UpdateLinkedText(&links)) << "locked";
  t->Link.Locked = 0;
  EXPECT_TRUE(t->UpdateLinkedText(&links));
  EXPECT_EQ(t->Text, QStringLiteral("Record 42"));
  // After the new text is set, CalcLayout runs again, so Lines holds the single new line.
  EXPECT_EQ(t->Lines, QStringList{QStringLiteral("Record 42")}) << "laid out again";
  t->Link.DatabaseIndex = 1;
  t->Text = QStringLiteral("kept");
  // Once the link points at database 1, ShouldUpdate refuses it and the text "kept" stays.
  EXPECT_FALSE(t->UpdateLinkedText(&links)) << "its database is not being updated";
}

// A text record written by hand from the file layout.
QByteArray GoldenText(int version) {
  ChartWriter w;
  w.Version = version;
  w.WriteByte(2);
  // From version 400 an int32 id follows the kind byte, and an int32 follows the geometry.
  if (version >= 400) {
    w.WriteInt32(5);
  }
  w.WriteUInt32(0xFFFFFF);
  w.WriteByte(fpClear);
  w.WriteUInt32(0xFFFFFF);
  // Before version 300 this block is 10 zero bytes instead of 12.
  if (version >= 300) {
    w.WriteBytes(QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12));
  } else {
    w.WriteBytes(QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10));
  }
  for (int32_t v : {100, 100, 82, 39}) {
    w.WriteInt32(v);
  }
  if (version >= 400) {
    w.WriteInt32(0);
  }
  w.WriteString(QStringLiteral("Hello\r\nWorld wide"));
  w.WriteInt32(2);
  w.WriteString(QStringLiteral("Hello"));
  w.WriteString(QStringLiteral("World wide"));
  w.WriteByte(taCentre);
  w.WriteByte(0);
  // From version 300 come the text width 80, a 16-bit rotation of 0, two int32 offsets and the
  // four corners of the unrotated layout.
  if (version >= 300) {
    w.WriteInt32(80);
    w.WriteInt16(0);
    w.WriteInt32(0);
    w.WriteInt32(0);
    for (int32_t v : {0, 0, 82, 0, 0, 39, 82, 39}) {
      w.WriteInt32(v);
    }
  }
  w.WriteByte(0);          // charset
  w.WriteUInt32(0x0000FF); // colour
  w.WriteByte(fsItalic);
  // The reader takes the height from size 12, which gives -16 and ignores the stored -99.
  w.WriteInt32(-99); // height, overridden by the size
  w.WriteInt32(12);
  w.WriteByte(0);
  w.WriteString(QStringLiteral("Liberation Sans"));
  w.WriteInt32(0); // link
  w.WriteString(QStringLiteral("tblIR"));
  w.WriteInt32(7);
  w.WriteString(QStringLiteral("<name>"));
  w.WriteByte(0);
  return w.Data();
}

TEST_F(TextTest, RecordsOfEveryVersion) {
  // The three versions cover every branch in GoldenText: both optional int32s, the 12-byte block
  // with the layout fields, and the 10-byte block without them.
  for (int version : {450, 399, 299}) {
    SCOPED_TRACE(version);
    ChartReader in(GoldenText(version));
    in.Version = version;
    auto e = ReadElementRecord(in);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Kind, ekText);
    auto* t = static_cast<TChartText*>(e.get());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(t->Text, QStringLiteral("Hello\r\nWorld wide"));
    EXPECT_EQ(t->Lines.size(), 2);
    EXPECT_EQ(t->Alignment, taCentre);
    EXPECT_EQ(t->Font.Size, 12);
    EXPECT_EQ(t->Font.Height, -16) << "the size wins over the height";
    EXPECT_EQ(t->Font.Style, fsItalic);
    EXPECT_EQ(t->Link, (TTreeLink{0, QStringLiteral("tblIR"), 7, QStringLiteral("<name>"), 0}));
    EXPECT_EQ(t->RightCorner, (ChartPoint{82, 0}));
    EXPECT_EQ(t->BottomCorner, (ChartPoint{82, 39}));
    if (version < 300) {
      // Records before version 300 store no text width, so the rectangle's width of 82 stands in
      // for it.
      EXPECT_EQ(t->TextWidth, 82) << "old records take the width of the rectangle";
    } else {
      EXPECT_EQ(t->TextWidth, 80);
    }
  }
  ChartReader in(GoldenText(450));
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  auto& t = static_cast<TChartText&>(*e);
  // The height is set back to the stored value so that writing the record reproduces the golden
  // bytes exactly.
  t.Font.Height = -99; // written as kept
  ChartWriter out;
  ASSERT_TRUE(t.WriteToStream(out));
  EXPECT_EQ(out.Data(), GoldenText(450));

  // Every cut of the record fails cleanly.
  const QByteArray whole = GoldenText(450);
  // Every seventh cut, starting at zero bytes, must return nullptr, whether the cut falls within
  // the header, a string or the trailing link.
  for (qsizetype n = 0; n < whole.size(); n += 7) {
    ChartReader cut(whole.left(n));
    EXPECT_EQ(ReadElementRecord(cut), nullptr) << n;
  }
}

TEST_F(TextTest, UnicodeTextSurvivesVersion460) {
  auto t = TwoLines();
  // The text holds non-Latin-1 letters and a CJK character, so the version 460 string encoding
  // must carry all of them through unchanged.
  t->Text = QStringLiteral("Øresund \u0141\u00f3d\u017a \u4e2d");
  ChartWriter out;
  out.Version = 460;
  t->WriteToStream(out);
  ChartReader in(out.Data());
  in.Version = 460;
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(static_cast<TChartText*>(e.get())->Text, t->Text);
}

TEST_F(TextTest, ReadingAtAnotherResolutionRescalesAndLaysOut) {
  ChartReader in(GoldenText(450));
  in.ScaleX = 0.8;
  in.ScaleY = 0.8;
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  auto* t = static_cast<TChartText*>(e.get());
  // A scale of 0.8 turns Left 100 into 80. The width is laid out again from the text and stays 82
  // instead of becoming 65.
  EXPECT_EQ(t->Left, 80);
  EXPECT_EQ(t->Width, 82) << "laid out again with this machine's font";
}

TEST_F(TextTest, CloneSharesTheTextAndCopiesEverything) {
  auto t = TwoLines(450);
  t->Link = {2, QStringLiteral("tblMR"), 9, QStringLiteral("x"), 0};
  CopyXRefList xref;
  auto c = t->Clone(&xref);
  auto* copy = static_cast<TChartText*>(c.get());
  // The same character buffer shows the QString was shared implicitly. A later edit to either text
  // copies it then.
  EXPECT_EQ(copy->Text.constData(), t->Text.constData()) << "shared, not copied";
  ChartWriter a, b;
  t->WriteToStream(a);
  copy->WriteToStream(b);
  EXPECT_EQ(a.Data(), b.Data());
  // The link is recorded once in the cross-reference list.
  ASSERT_EQ(xref.size(), 1u);
}

TEST_F(TextTest, HandlesGoToTheCorners) {
  Selection sel;
  testing::RecordingEditorHost host;
  ViewTransform view;
  view.SetAreaSize(800, 600);
  const EditContext ctx{&sel, &view, &host};
  auto t = TwoLines(900);
  t->Select(ctx, false, false);
  ASSERT_NE(t->Outline, nullptr);
  // Selecting creates the outline, which copies the rotation and corners, so the handles follow
  // the rotated shape.
  EXPECT_EQ(t->Outline->Rotation, 900);
  EXPECT_EQ(t->Outline->BottomCorner, (ChartPoint{0, 80}));
  t->PlaceHandles(ctx);
  // The top corner of the 900 rotation is (39, 0), so the top-left handle sits at Left + 39 - 1
  // and Top - 1.
  EXPECT_EQ(host.HandlePos[HandleTL], QPoint(100 + 39 - 1, 100 - 1)) << "at the top corner";
  // The bottom-right handle is worked out from the bottom of the 80-pixel-high rotated box.
  // Starting from Left = 100 and Top = 100, the expected position comes to (95, 175).
  EXPECT_EQ(host.HandlePos[HandleBR], QPoint(100 + 1 - 7 + 1, 100 + 80 + 1 - 7 + 1));
}

} // namespace
} // namespace sylvoran
