// The chart file writer against bytes written by hand from the file layout, and the reader on
// what the writer wrote.

#include "ChartBytes.h"
#include "document/ChartFile.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Bytes;
using testing::Common;
using testing::CommonPart;
using testing::Header;
using testing::SetCommon;

// Uses the version that ChooseFileVersion picks for this content. A failed write is reported, but
// whatever bytes were produced are still returned.
QByteArray Write(const ElementList& elements, const std::vector<TDBLink>& links = {},
                 const FileSettings& settings = {}) {
  ChartWriter out;
  ChartWriteOptions options;
  options.Version = ChooseFileVersion(elements, links, settings);
  EXPECT_TRUE(WriteChart(out, elements, links, settings, options));
  return out.Data();
}

// Compares with the position of the first difference, which tells the field.
void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected) {
  // Counts the matching bytes from the start. When one block is a prefix of the other, the offset
  // equals the shorter size, so only the size check fails.
  qsizetype at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    ++at;
  }
  EXPECT_EQ(actual.size(), expected.size());
  EXPECT_EQ(at, std::min(actual.size(), expected.size()))
      << "first difference at offset " << at << ": got "
      << actual.mid(at, 8).toHex(' ').toStdString() << ", expected "
      << expected.mid(at, 8).toHex(' ').toStdString();
}

TEST(ChartFileGolden, HeaderOfAnEmptyChartWithALink) {
  const std::vector<TDBLink> links{{QStringLiteral("C:\\fam.fdb"), 3, true}};
  Bytes expected;
  // Strings are written as a four-byte length and then their characters, just as the signature is.
  expected.hex("12000000").raw("##Sylvoran2_Data##"); // signature, length 18
  expected.hex("C2010000");                           // version 450
  expected.hex("00");                                 // mark
  // One link, written as its name and then its use count of 3. The link's third field, true, has
  // no bytes of its own here.
  expected.hex("01000000").hex("0A000000").raw("C:\\fam.fdb").hex("03000000");
  expected.hex("60000000 60000000");                   // 96 x 96 dpi
  expected.hex("FE000000 FE000000 FE000000 FE000000"); // margins
  expected.hex("B2000000").hex("04000000").raw("Rev:").hex("01 01").hex("02000000");
  expected.hex("01").hex("04000000").raw("Page").hex("00000000");
  expected.hex("0C000000").raw("A4 210x297mm").hex("35080000 990B0000").hex("01 00");
  expected.hex("00000000");                            // image folder
  expected.hex("14000000 14000000");                   // grid
  expected.hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF"); // no pages selected
  expected.hex("00000000");                            // no elements
  ExpectSameBytes(Write({}, links), expected);

  ChartFileData data;
  // Reading with default options gives default settings, so every byte from the dpi through the
  // selected pages is what the writer emits for FileSettings{}.
  ASSERT_EQ(ReadChart(expected, data, {}).Code, rcSuccess);
  EXPECT_TRUE(data.Elements.empty());
  ASSERT_EQ(data.Links.size(), 1u);
  EXPECT_EQ(data.Links[0].FileName, QStringLiteral("C:\\fam.fdb"));
  EXPECT_EQ(data.Links[0].UseCount, 3);
  EXPECT_EQ(data.Settings, FileSettings{});
}

// Make builds one element, and Record builds the bytes that element should write after the element
// count.
struct RecordCase {
  const char* Name;
  std::function<std::unique_ptr<TChartElement>()> Make;
  std::function<Bytes()> Record;
};

Common BoxCommon() {
  Common c;
  c.Kind = ekBox;
  c.Id = 7;
  // Colours are written least significant byte first, so 0xC0FFEE appears as EE FF C0 00.
  c.BrushColour = 0xC0FFEE;
  c.BrushPattern = 0;
  c.FillColour = 0xC0FFEE;
  c.PenStyle = 1;
  c.PenWidth = 2;
  c.PenColour = 0x0000FF;
  c.Left = 10;
  c.Top = 20;
  c.Width = 100;
  c.Height = 50;
  return c;
}

// Numbers are written little-endian in two's complement. Left -5 appears as FB FF FF FF, the
// rotation of 900 as the two bytes 84 03, font height -16 as F0 FF FF FF, and record id 42 as 2A
// 00 00 00.
const RecordCase kRecords[] = {
    {"box",
     [] {
       auto box = std::make_unique<TChartShape>(7);
       SetCommon(*box, BoxCommon());
       box->ShapeKind = skRoundRect;
       return std::unique_ptr<TChartElement>(std::move(box));
     },
     [] {
       Bytes b;
       b.hex("00").hex("07000000").hex("EEFFC000").hex("00").hex("EEFFC000");
       b.hex("01000000 02000000 FF000000");          // pen
       b.hex("0A000000 14000000 64000000 32000000"); // rectangle
       b.hex("00000000");                            // no joins
       b.hex("02");                                  // rounded rectangle
       return b;
     }},
    {"line",
     [] {
       auto line = std::make_unique<TChartLine>(8);
       Common c;
       c.Kind = ekLine;
       c.Id = 8;
       c.Left = -5;
       c.Top = 0;
       c.Width = 30;
       c.Height = 40;
       SetCommon(*line, c);
       line->StartX = -5;
       line->StartY = 40;
       line->EndX = 25;
       line->EndY = 0;
       return std::unique_ptr<TChartElement>(std::move(line));
     },
     [] {
       Bytes b;
       b.hex("01 08000000 FFFFFF00 01 FFFFFF00 00000000 01000000 00000000");
       b.hex("FBFFFFFF 00000000 1E000000 28000000 00000000");
       b.hex("FBFFFFFF 28000000 19000000 00000000"); // start and end points
       b.hex("00000000 00000000");                   // ends not joined
       return b;
     }},
    {"text with a link",
     [] {
       auto text = std::make_unique<TChartText>(3);
       Common c;
       c.Kind = ekText;
       c.Id = 3;
       c.Left = 1;
       c.Top = 2;
       c.Width = 40;
       c.Height = 30;
       SetCommon(*text, c);
       text->Text = QStringLiteral("Ann\r\nBo");
       text->Lines = QStringList{QStringLiteral("Ann"), QStringLiteral("Bo")};
       text->Alignment = taCentre;
       text->WordWrap = 0;
       text->TextWidth = 40;
       text->Rotation = 900;
       text->TextOffsetX = 1;
       text->TextOffsetY = 2;
       text->TopCorner = {0, 0};
       text->RightCorner = {40, 0};
       text->LeftCorner = {0, 30};
       text->BottomCorner = {40, 30};
       text->Font.Charset = 0;
       text->Font.Colour = 0x0000FF;
       text->Font.Style = fsBold | fsUnderline;
       text->Font.Height = -16;
       text->Font.Size = 12;
       text->Font.Pitch = 2;
       text->Font.Name = QStringLiteral("Arial");
       text->Link.DatabaseIndex = 0;
       text->Link.TableName = QStringLiteral("tblIR");
       text->Link.RecordId = 42;
       text->Link.ImportFormat = QStringLiteral("<Name>");
       text->Link.Locked = 0;
       return std::unique_ptr<TChartElement>(std::move(text));
     },
     [] {
       Bytes b;
       b.hex("02 03000000 FFFFFF00 01 FFFFFF00 00000000 01000000 00000000");
       b.hex("01000000 02000000 28000000 1E000000 00000000");
       b.hex("07000000").raw("Ann\r\nBo");
       b.hex("02000000").hex("03000000").raw("Ann").hex("02000000").raw("Bo");
       b.hex("02 00");                               // centred, no wrap
       b.hex("28000000").hex("8403");                // width 40, rotation 900
       b.hex("01000000 02000000");                   // offset
       b.hex("00000000 00000000 28000000 00000000"); // top, right corner
       b.hex("00000000 1E000000 28000000 1E000000"); // left, bottom corner
       b.hex("00 FF000000 05 F0FFFFFF 0C000000 02"); // font
       b.hex("05000000").raw("Arial");
       b.hex("00000000").hex("05000000").raw("tblIR"); // link
       b.hex("2A000000").hex("06000000").raw("<Name>").hex("00");
       return b;
     }},
    {"group",
     [] {
       auto group = std::make_unique<TChartGroup>(10);
       Common c;
       c.Kind = ekGroup;
       c.Id = 10;
       c.Width = 20;
       c.Height = 10;
       SetCommon(*group, c);
       auto box = std::make_unique<TChartShape>(11);
       Common bc;
       bc.Id = 11;
       bc.Width = 20;
       bc.Height = 10;
       SetCommon(*box, bc);
       // The member is added and its Parent set directly, without AddChild or CalcGroupBounds. The
       // group keeps the bounds set above, and the member's record follows the count of one inside
       // the group's record.
       group->Children.push_back(std::move(box));
       group->Children.back()->Parent = group.get();
       return std::unique_ptr<TChartElement>(std::move(group));
     },
     [] {
       Bytes b;
       b.hex("03 0A000000 FFFFFF00 01 FFFFFF00 00000000 01000000 00000000");
       b.hex("00000000 00000000 14000000 0A000000 00000000");
       b.hex("01000000"); // one member
       b.hex("00 0B000000 FFFFFF00 01 FFFFFF00 00000000 01000000 00000000");
       b.hex("00000000 00000000 14000000 0A000000 00000000 00");
       return b;
     }},
    {"picture",
     [] {
       auto image = std::make_unique<TChartImage>(4);
       Common c;
       c.Kind = ekImage;
       c.Id = 4;
       c.Width = 2;
       c.Height = 1;
       SetCommon(*image, c);
       image->SourceFile = QStringLiteral("C:\\pics\\ann.jpg");
       // Two pixels in one row: 6 bytes of colour padded to 8. The file size is then 14 + 40 + 8 =
       // 62, which is 3E. Bitmap pixels are stored blue, green, red, so 0x11, 0x22, 0x33 is
       // written as 33 22 11.
       image->Picture = TPicture::FromBmp(testing::TinyBmp(2, 0x11, 0x22, 0x33));
       return std::unique_ptr<TChartElement>(std::move(image));
     },
     [] {
       Bytes b;
       b.hex("04 04000000 FFFFFF00 01 FFFFFF00 00000000 01000000 00000000");
       b.hex("00000000 00000000 02000000 01000000 00000000");
       b.hex("0F000000").raw("C:\\pics\\ann.jpg");
       // The bitmap file: file header, information header, two pixels and padding.
       b.hex("424D 3E000000 00000000 36000000");
       b.hex("28000000 02000000 01000000 0100 1800 00000000 08000000");
       b.hex("00000000 00000000 00000000 00000000");
       b.hex("332211 332211 0000");
       return b;
     }},
    {"curved line",
     [] {
       auto arc = std::make_unique<TChartArc>(5);
       Common c;
       c.Kind = ekArc;
       c.Id = 5;
       c.Width = 20;
       c.Height = 20;
       SetCommon(*arc, c);
       arc->StartX = 0;
       arc->StartY = 10;
       arc->EndX = 10;
       arc->EndY = 0;
       arc->BoxLeft = 0;
       arc->BoxTop = 0;
       arc->BoxRight = 20;
       arc->BoxBottom = 20;
       arc->Straight = 0;
       return std::unique_ptr<TChartElement>(std::move(arc));
     },
     [] {
       Bytes b;
       b.hex("05 05000000 FFFFFF00 01 FFFFFF00 00000000 01000000 00000000");
       b.hex("00000000 00000000 14000000 14000000 00000000");
       b.hex("00000000 0A000000 0A000000 00000000");
       b.hex("00000000 00000000 14000000 14000000");
       b.hex("00");
       return b;
     }},
};

// The expected file for each case is the header for version 450, an element count of 1, and the
// record. The read-back checks only the kind and the id.
TEST(ChartFileGolden, OneRecordOfEachKind) {
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE(c.Name);
    ElementList elements;
    elements.push_back(c.Make());
    Bytes expected = Header(450);
    expected.i32(1).raw(c.Record());
    ExpectSameBytes(Write(elements), expected);

    // And the hand-written bytes read back to an element that writes them again.
    ChartFileData data;
    ASSERT_EQ(ReadChart(expected, data, {}).Code, rcSuccess);
    ASSERT_EQ(data.Elements.size(), 1u);
    EXPECT_EQ(data.Elements[0]->Kind, elements[0]->Kind);
    EXPECT_EQ(data.Elements[0]->Id, elements[0]->Id);
  }
}

TEST(ChartFileGolden, LineJoinedToTwoBoxes) {
  ElementList elements;
  elements.push_back(testing::MakeBox(1, 0, 0, 10, 10));
  elements.push_back(testing::MakeBox(2, 50, 0, 10, 10));
  auto line = std::make_unique<TChartLine>(3);
  line->StartX = 10;
  line->StartY = 5;
  line->EndX = 50;
  line->EndY = 5;
  line->Left = 10;
  line->Top = 5;
  line->Width = 40;
  line->Height = 0;
  elements[0]->AddJoin(line.get(), true);
  elements[1]->AddJoin(line.get(), false);
  elements.push_back(std::move(line));

  Bytes expected = Header(450);
  expected.i32(3);
  Common box1;
  box1.Id = 1;
  box1.Width = 10;
  box1.Height = 10;
  box1.BrushPattern = 1;
  box1.PenWidth = 0;
  // Each box's common part lists its join as the line's id 3 with the at-start flag: 1 for the
  // first box and 0 for the second.
  box1.Joins = {{3, 1}};
  Common box2 = box1;
  box2.Id = 2;
  box2.Left = 50;
  box2.Joins = {{3, 0}};
  // Boxes made by the constructor keep its defaults: clear white brush, solid black pen.
  for (Common* c : {&box1, &box2}) {
    c->BrushColour = elements[0]->Fill.Colour;
    c->BrushPattern = elements[0]->Fill.Style;
    c->FillColour = elements[0]->FillColour;
    c->PenWidth = elements[0]->Pen.Width;
  }
  // Each box record ends with a zero byte after its common part.
  CommonPart(expected, box1).u8(0);
  CommonPart(expected, box2).u8(0);
  Common lc;
  lc.Kind = ekLine;
  lc.Id = 3;
  lc.BrushColour = elements[2]->Fill.Colour;
  lc.BrushPattern = elements[2]->Fill.Style;
  lc.FillColour = elements[2]->FillColour;
  lc.PenWidth = elements[2]->Pen.Width;
  lc.Left = 10;
  lc.Top = 5;
  lc.Width = 40;
  // The line's record ends with its two points and then the ids of the elements at its start and
  // end, 1 and 2. The reader turns those ids back into StartElement and EndElement pointers.
  CommonPart(expected, lc).i32(10).i32(5).i32(50).i32(5).i32(1).i32(2);
  ExpectSameBytes(Write(elements), expected);

  ChartFileData data;
  ASSERT_EQ(ReadChart(expected, data, {}).Code, rcSuccess);
  ASSERT_EQ(data.Elements.size(), 3u);
  auto* read = static_cast<TChartLine*>(data.Elements[2].get());
  EXPECT_EQ(read->StartElement, data.Elements[0].get());
  EXPECT_EQ(read->EndElement, data.Elements[1].get());
  ASSERT_EQ(data.Elements[0]->Joins.size(), 1u);
  EXPECT_EQ(data.Elements[0]->Joins[0].Line, read);
  EXPECT_EQ(data.Elements[0]->Joins[0].AtStart, 1);
  ASSERT_EQ(data.Elements[1]->Joins.size(), 1u);
  EXPECT_EQ(data.Elements[1]->Joins[0].AtStart, 0);
}

// A chart with every kind, joins, a linked text and a picture: what the writer wrote reads back
// to a chart that writes the same bytes.
TEST(ChartFileGolden, WriteReadWriteGivesIdenticalBytes) {
  ElementList elements;
  for (const RecordCase& c : kRecords) {
    elements.push_back(c.Make());
  }
  // Distinct ids in walk order, as after an open.
  RenumberElements(elements);
  auto box = testing::MakeBox(0, 300, 300, 40, 20);
  auto line = testing::MakeLine(0, 340, 310, 400, 310);
  box->AddJoin(line.get(), true);
  elements.push_back(std::move(box));
  elements.push_back(std::move(line));
  RenumberElements(elements);
  // Bounds as the reader computes them (a line's from its points).
  for (const auto& e : elements) {
    // The bounds are recomputed before writing, so the stored bounds match what the reader
    // derives. Otherwise the second write would differ.
    e->UpdateBounds(EditContext{});
  }
  const std::vector<TDBLink> links{{QStringLiteral("family.fdb"), 1, false}};
  FileSettings settings;
  // A non-ASCII footer, an image folder and a page selection test settings that differ from the
  // defaults.
  settings.FooterText = QStringLiteral("Rev: \u00e9t\u00e9 \u20ac");
  settings.ImageFolder = QStringLiteral("/home/ann/pictures");
  settings.SelPageLeft = 0;
  settings.SelPageTop = 1;
  settings.SelPageRight = 2;
  settings.SelPageBottom = 3;

  const QByteArray first = Write(elements, links, settings);
  ChartFileData data;
  ASSERT_EQ(ReadChart(first, data, {}).Code, rcSuccess);
  EXPECT_EQ(data.Version, 450);
  EXPECT_EQ(data.Settings, settings);
  // Writing the read-back elements, links and settings must give the first file byte for byte.
  ExpectSameBytes(Write(data.Elements, data.Links, data.Settings), first);
}

} // namespace
} // namespace sylvoran
