// Reading chart files: old versions, other resolutions, other programs' files, damaged files.

#include "../support/TestServices.h"
#include "ChartBytes.h"
#include "document/ChartFile.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Bytes;
using testing::Common;
using testing::CommonPart;
using testing::Header;
using testing::ScriptedMessageService;

// Fields 1 to 22 as a file of the given version lays them out, with A4 paper (paper number 9
// below version 300).
Bytes OldHeader(int32_t version) {
  // Builds the settings of an old file from fixed values that differ from a new chart's, so each
  // can be checked after reading: margins 100, 200, 300, 400, footer distance 150, footer "Rev 2",
  // number text "Seite".
  Bytes b;
  // Signature, version, a zero byte and a link count of 0, as in Header.
  b.str("##Sylvoran2_Data##").i32(version).u8(0).i32(0);
  // Only version 300 and above store the writing machine's resolution; older files have none.
  if (version >= 300) {
    b.i32(96).i32(96);
  }
  b.i32(100).i32(200).i32(300).i32(400).i32(150).str("Rev 2").u8(0).u8(1).i32(1);
  b.u8(0).str("Seite").i32(2);
  // From 300 the paper is a name plus width and height; below 300 it is a paper number plus a
  // stored size.
  if (version >= 300) {
    b.str("Letter 8.5x11in").i32(2159).i32(2794);
  } else {
    b.i32(9).i32(2100).i32(2970);
  }
  // Portrait 0, auto update 1, the image folder, grid 10 x 15, then the four selected page values
  // 0, 0, 1, 2, of which the last is SelPageBottom.
  b.u8(0).u8(1).str("C:\\Bilder").i32(10).i32(15).i32(0).i32(0).i32(1).i32(2);
  return b;
}

// Id keeps the Common default of 1; CommonPart writes it only for version 400 and above, so older
// records carry no id at all.
Common BoxRecord(int32_t left, int32_t top, int32_t width, int32_t height) {
  Common c;
  c.Kind = ekBox;
  c.Left = left;
  c.Top = top;
  c.Width = width;
  c.Height = height;
  return c;
}

// The own part of a text record after the common part, in the layout of `version`.
Bytes& TextPart(Bytes& b, const char* text, int version) {
  // The text, a count of 1, the text again, centre alignment and a flag byte.
  b.str(text).i32(1).str(text).u8(taCentre).u8(1);
  // Version 300 added a block of layout numbers; below it the reader derives the layout itself,
  // which Version250 checks through TextWidth and BottomCorner.
  if (version >= 300) {
    b.i32(50).i16(0).i32(0).i32(0);
    b.i32(0).i32(0).i32(50).i32(0).i32(0).i32(20).i32(50).i32(20);
  }
  // Font fields, among them italic style, size -13 and the name "Times New Roman" that the tests
  // read back.
  b.u8(0).i32(0).u8(fsItalic).i32(-13).i32(10).u8(0).str("Times New Roman");
  // Database link with index -1 and empty names; OutOfRangeValuesThatCanBeMended shows -1 as the
  // index of an unlinked text.
  return b.i32(-1).str("").i32(0).str("").u8(1);
}

// Calls ReadChart with default options apart from the message service, which stays null unless a
// test passes one.
ChartReadResult Read(const QByteArray& bytes, ChartFileData& data,
                     ScriptedMessageService* messages = nullptr) {
  ChartReadOptions options;
  options.Messages = messages;
  return ReadChart(bytes, data, options);
}

// A version-250 file stores no ids and no resolution and writes the pen colour before its style
// and width, as CommonPart's else branch lays it out.
TEST(ChartFileRead, Version250) {
  Bytes b = OldHeader(250);
  b.i32(3);
  Common box = BoxRecord(10, 20, 30, 40);
  box.PenStyle = 7; // not a code of the first versions: solid
  box.PenWidth = 3;
  box.PenColour = 0x123456;
  // The box record's own part is only its shape kind byte.
  CommonPart(b, box, 250).u8(skEllipse);
  Common text = BoxRecord(5, 6, 70, 20);
  text.Kind = ekText;
  TextPart(CommonPart(b, text, 250), "Old text", 250);
  Common line = BoxRecord(0, 0, 10, 10);
  line.Kind = ekLine;
  line.PenStyle = 3;
  // Below 400 a line record ends after its four coordinates, with no ids of joined elements.
  CommonPart(b, line, 250).i32(0).i32(0).i32(10).i32(10);

  ChartFileData data;
  ASSERT_EQ(Read(b, data).Code, rcSuccess);
  EXPECT_EQ(data.Version, 250);
  // The reading machine's resolution is assumed.
  EXPECT_EQ(data.ResolutionX, 96);
  EXPECT_EQ(data.Settings.LeftMargin, 100);
  EXPECT_EQ(data.Settings.BottomMargin, 400);
  EXPECT_EQ(data.Settings.FooterText, QStringLiteral("Rev 2"));
  EXPECT_EQ(data.Settings.NumberText, QStringLiteral("Seite"));
  // Paper number 9 is A4: the list's A4 entry.
  EXPECT_EQ(data.Settings.PaperName, QStringLiteral("A4 210x297mm"));
  // The stored 2100 x 2970 is not kept: a known paper number takes the size from the paper list,
  // here 2101 x 2969.
  EXPECT_EQ(data.Settings.PaperWidth, 2101);
  EXPECT_EQ(data.Settings.PaperHeight, 2969);
  EXPECT_EQ(data.Settings.ImageFolder, QStringLiteral("C:\\Bilder"));
  EXPECT_EQ(data.Settings.SelPageBottom, 2);

  ASSERT_EQ(data.Elements.size(), 3u);
  // With no ids in the file, the reader numbers the elements 1, 2, 3 in record order.
  EXPECT_EQ(data.Elements[0]->Id, 1);
  EXPECT_EQ(data.Elements[1]->Id, 2);
  EXPECT_EQ(data.Elements[2]->Id, 3);
  EXPECT_EQ(data.Elements[0]->Pen.Style, lsSolid);
  EXPECT_EQ(data.Elements[0]->Pen.Width, 3);
  EXPECT_EQ(data.Elements[0]->Pen.Colour, 0x123456u);
  EXPECT_EQ(static_cast<TChartShape&>(*data.Elements[0]).ShapeKind, skEllipse);
  const auto& t = static_cast<TChartText&>(*data.Elements[1]);
  EXPECT_EQ(t.Text, QStringLiteral("Old text"));
  EXPECT_EQ(t.Font.Name, QStringLiteral("Times New Roman"));
  // Without the layout block the text's width and bottom corner come from its box, here 70 x 20.
  EXPECT_EQ(t.TextWidth, t.Width);
  EXPECT_EQ(t.BottomCorner, (ChartPoint{t.Width, t.Height}));
  // Style 3 is a known code and is kept, whereas 7 above became solid.
  EXPECT_EQ(data.Elements[2]->Pen.Style, 3);
}

// Paper number 256 is in no list, so the reader falls back to the custom size and keeps the stored
// 1234 x 5678.
TEST(ChartFileRead, UnknownOldPaperTakesTheCustomSizeWithTheStoredSize) {
  Bytes b;
  b.str("##Sylvoran2_Data##").i32(200).u8(0).i32(0);
  // Zero margins and footer distance, empty footer text, zero flags and alignment, empty number
  // text and its alignment 0.
  b.i32(0).i32(0).i32(0).i32(0).i32(0).str("").u8(0).u8(0).i32(0).u8(0).str("").i32(0);
  b.i32(256).i32(1234).i32(5678); // a paper number nobody knows
  // Portrait, no auto update, no folder, grid 20 x 20, four unselected pages, and last the element
  // count 0.
  b.u8(1).u8(0).str("").i32(20).i32(20).i32(-1).i32(-1).i32(-1).i32(-1).i32(0);
  ChartFileData data;
  ASSERT_EQ(Read(b, data).Code, rcSuccess);
  EXPECT_EQ(data.Settings.PaperName, QStringLiteral("Custom size"));
  EXPECT_EQ(data.Settings.PaperWidth, 1234);
  EXPECT_EQ(data.Settings.PaperHeight, 5678);
}

// Below 400 a group record is followed by its member count and then by the member records
// themselves, nested inside it.
TEST(ChartFileRead, Version350GroupWithoutIds) {
  Bytes b = OldHeader(350);
  // Two top-level records, the group and the box after it; the group's members are not counted
  // here.
  b.i32(2);
  Common group = BoxRecord(0, 0, 100, 50);
  group.Kind = ekGroup;
  // Member count 2: the rectangle and the text right after this record belong to the group.
  CommonPart(b, group, 350).i32(2);
  CommonPart(b, BoxRecord(0, 0, 100, 20), 350).u8(skRectangle);
  Common text = BoxRecord(0, 30, 50, 20);
  text.Kind = ekText;
  TextPart(CommonPart(b, text, 350), "Member", 350);
  CommonPart(b, BoxRecord(200, 0, 10, 10), 350).u8(skRectangle);

  ChartFileData data;
  ASSERT_EQ(Read(b, data).Code, rcSuccess);
  // Letter and its size come from OldHeader's 300-and-above paper fields; portrait 0 and auto
  // update 1 from its flag bytes.
  EXPECT_EQ(data.Settings.PaperName, QStringLiteral("Letter 8.5x11in"));
  EXPECT_FALSE(data.Settings.Portrait);
  EXPECT_TRUE(data.Settings.AutoUpdate);
  ASSERT_EQ(data.Elements.size(), 2u);
  auto& g = static_cast<TChartGroup&>(*data.Elements[0]);
  ASSERT_EQ(g.Children.size(), 2u);
  // Each member points back to the group that holds it.
  EXPECT_EQ(g.Children[0]->Parent, &g);
  EXPECT_EQ(static_cast<TChartText&>(*g.Children[1]).Text, QStringLiteral("Member"));
  // Ids in record order, a group before its members.
  EXPECT_EQ(g.Id, 1);
  EXPECT_EQ(g.Children[0]->Id, 2);
  EXPECT_EQ(g.Children[1]->Id, 3);
  EXPECT_EQ(data.Elements[1]->Id, 4);
}

// 399 is the last version before ids and join lists, so nothing in the file can join the line to
// the box.
TEST(ChartFileRead, Version399ReadsLinesUnjoined) {
  Bytes b = OldHeader(399);
  b.i32(2);
  CommonPart(b, BoxRecord(0, 0, 10, 10), 399).u8(skRectangle);
  Common line = BoxRecord(10, 5, 40, 0);
  line.Kind = ekLine;
  // The line runs from (10, 5) to (50, 5); end x 50 is checked below.
  CommonPart(b, line, 399).i32(10).i32(5).i32(50).i32(5);
  ChartFileData data;
  ASSERT_EQ(Read(b, data).Code, rcSuccess);
  ASSERT_EQ(data.Elements.size(), 2u);
  EXPECT_EQ(data.Elements[0]->Id, 1);
  EXPECT_EQ(data.Elements[1]->Id, 2);
  EXPECT_TRUE(data.Elements[0]->Joins.empty());
  const auto& l = static_cast<TChartLine&>(*data.Elements[1]);
  EXPECT_EQ(l.StartElement, nullptr);
  EXPECT_EQ(l.EndX, 50);
}

// A file from a machine of another resolution is rescaled by ours / its, halves away from zero.
TEST(ChartFileRead, OtherResolutionRescales) {
  // Each case gives the writer's resolution, a box's left, top, width and height and a line's
  // start and end, with the values expected after reading.
  struct Case {
    int32_t Dpi;
    int32_t In[4];
    int32_t Out[4];
    int32_t LineIn[4];
    int32_t LineOut[4];
  };
  // With the test machine at 96 dpi, as the expected values show, 120 dpi scales by 0.8: 33 gives
  // 26.4 and so 26, 7 gives 5.6 and so 6. At 192 dpi the factor is 0.5 and halves round away from
  // zero: 5 gives 3, -5 gives -3, -1 gives -1, 7 gives 4.
  const Case cases[] = {
      {120, {10, 25, 33, 7}, {8, 20, 26, 6}, {-33, -7, 50, 5}, {-26, -6, 40, 4}},
      {192, {5, -5, 3, -3}, {3, -3, 2, -2}, {-1, 1, 7, -7}, {-1, 1, 4, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dpi);
    Bytes b = Header(450, c.Dpi, c.Dpi);
    b.i32(2);
    Common box = BoxRecord(c.In[0], c.In[1], c.In[2], c.In[3]);
    box.Id = 1;
    // Shape kind 0 after the common part.
    CommonPart(b, box).u8(0);
    Common line;
    line.Kind = ekLine;
    line.Id = 2;
    CommonPart(b, line).i32(c.LineIn[0]).i32(c.LineIn[1]).i32(c.LineIn[2]).i32(c.LineIn[3]);
    // Start and end element ids 0: the line is joined to nothing.
    b.i32(0).i32(0);
    ChartFileData data;
    ScriptedMessageService messages;
    ASSERT_EQ(Read(b, data, &messages).Code, rcSuccess);
    const TChartElement& e = *data.Elements[0];
    EXPECT_EQ(e.Left, c.Out[0]);
    EXPECT_EQ(e.Top, c.Out[1]);
    EXPECT_EQ(e.Width, c.Out[2]);
    EXPECT_EQ(e.Height, c.Out[3]);
    const auto& l = static_cast<const TChartLine&>(*data.Elements[1]);
    EXPECT_EQ((ChartPoint{l.StartX, l.StartY}), (ChartPoint{c.LineOut[0], c.LineOut[1]}));
    EXPECT_EQ((ChartPoint{l.EndX, l.EndY}), (ChartPoint{c.LineOut[2], c.LineOut[3]}));
    // A rescaled file gives exactly one warning, and it names the file's resolution, such as
    // "120x120 dpi".
    ASSERT_EQ(messages.Log.size(), 1u);
    EXPECT_EQ(messages.Log[0].Kind, MessageKind::Warning);
    EXPECT_TRUE(messages.Log[0].Info.contains(QStringLiteral("%1x%1 dpi").arg(c.Dpi)));
  }
}

// Separates three outcomes: rcNotChartFile when no known signature fits, rcFirstVersion for the
// first version's signature, and rcReadError once this format's signature is found but later data
// is missing.
TEST(ChartFileRead, FilesThatAreNotChartFiles) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
    int Code;
  };
  // The first version starts with a two-byte length 17 and a 17-character signature; cut off after
  // eight characters it is a read error, not a foreign file, whereas a signature length of 1000
  // with five bytes behind it is not a chart file.
  const Case cases[] = {
      {"empty", QByteArray(), rcNotChartFile},
      {"short", QByteArray("abc"), rcNotChartFile},
      {"first version", QByteArray("\x11\x00", 2) + "##Sylvoran_Data##rest of it", rcFirstVersion},
      {"first version signature cut off", QByteArray("\x11\x00##Sylvor", 10), rcReadError},
      {"text file", QByteArray("Hello, this is not a chart file at all."), rcNotChartFile},
      {"other signature", Bytes().str("##Sylvoran3_Data##").i32(450).data(), rcNotChartFile},
      {"signature length past the end", Bytes().i32(1000).raw("##Syl").data(), rcNotChartFile},
      {"signature without version", Bytes().str("##Sylvoran2_Data##").data(), rcReadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChartFileData data;
    EXPECT_EQ(Read(c.Bytes, data).Code, c.Code);
  }
}

// Builds a file of any version number in the 450 layout holding one text whose bytes are written
// as given, so a test chooses their encoding; all layout numbers are zero, the font is Arial and
// there is no database link.
Bytes OneTextFile(int32_t version, const QByteArray& text) {
  Bytes b = Header(version);
  b.i32(1);
  Common c;
  c.Kind = ekText;
  c.Id = 1;
  CommonPart(b, c);
  b.str(text).i32(0).u8(0).u8(0).i32(0).i16(0).i32(0).i32(0);
  for (int i = 0; i < 8; ++i) {
    b.i32(0);
  }
  b.u8(0).i32(0).u8(0).i32(-13).i32(10).u8(0).str("Arial");
  return b.i32(-1).str("").i32(0).str("").u8(1);
}

// 470 is above the program's own versions, so reading first asks with OK and Cancel.
TEST(ChartFileRead, NewerVersionAsksFirstAndReadsUtf8) {
  const QByteArray bytes = OneTextFile(470, QString::fromUtf8("Пётр").toUtf8());
  {
    SCOPED_TRACE("cancel");
    ScriptedMessageService messages;
    messages.Answers = {ModalResult::Cancel};
    ChartFileData data;
    const ChartReadResult r = Read(bytes, data, &messages);
    // Cancel stops the read with rcReadError and an empty error text.
    EXPECT_EQ(r.Code, rcReadError);
    EXPECT_TRUE(r.ErrorText.isEmpty());
    ASSERT_EQ(messages.Log.size(), 1u);
    EXPECT_EQ(messages.Log[0].Buttons, ButtonOK | ButtonCancel);
    // The question names the file's version and ends with V4.6.0.
    EXPECT_TRUE(messages.Log[0].Message.startsWith(
        QStringLiteral("You are about to open a V4.7.0 file.\r\n")));
    EXPECT_TRUE(messages.Log[0].Message.endsWith(QStringLiteral(" V4.6.0.")));
  }
  {
    SCOPED_TRACE("OK");
    ScriptedMessageService messages;
    messages.Answers = {ModalResult::OK};
    ChartFileData data;
    // After OK the text bytes are read as UTF-8 and the Cyrillic name comes back.
    ASSERT_EQ(Read(bytes, data, &messages).Code, rcSuccess);
    EXPECT_EQ(static_cast<TChartText&>(*data.Elements[0]).Text, QString::fromUtf8("Пётр"));
  }
  {
    // With AskNewerVersion off there is still one message, but with an OK button only, and the
    // read goes on.
    SCOPED_TRACE("without a window");
    ScriptedMessageService messages;
    ChartReadOptions options;
    options.Messages = &messages;
    options.AskNewerVersion = false;
    ChartFileData data;
    ASSERT_EQ(ReadChart(bytes, data, options).Code, rcSuccess);
    ASSERT_EQ(messages.Log.size(), 1u);
    EXPECT_EQ(messages.Log[0].Buttons, ButtonOK);
  }
}

// The versions this program writes itself (450, and 460 for texts outside the single-byte code
// page) open without a question, and so do their minor steps.
TEST(ChartFileRead, OwnVersionsOpenWithoutAQuestion) {
  // 450 and 459 decode strings from the single-byte code page, where byte E9 gives é; 460 and 469
  // decode UTF-8.
  const struct {
    int32_t Version;
    QByteArray Text;
    const char* Expected;
  } cases[] = {
      {450, "caf\xe9", "café"},
      {459, "caf\xe9", "café"},
      {460, QString::fromUtf8("Пётр").toUtf8(), "Пётр"},
      {469, QString::fromUtf8("Пётр").toUtf8(), "Пётр"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    ScriptedMessageService messages;
    ChartFileData data;
    ASSERT_EQ(Read(OneTextFile(c.Version, c.Text), data, &messages).Code, rcSuccess);
    // The streamed text is built only when the check fails, so front() is reached only on a
    // non-empty log.
    EXPECT_TRUE(messages.Log.empty()) << messages.Log.front().Message.toStdString();
    EXPECT_EQ(static_cast<TChartText&>(*data.Elements[0]).Text, QString::fromUtf8(c.Expected));
  }
}

// Whatever a user typed survives saving: 450 with single-byte strings when everything fits,
// else 460 with UTF-8.
TEST(ChartFileRead, VersionFollowsTheTextsOfTheChart) {
  // Each case sets one text and the footer, lets ChooseFileVersion pick the version, writes with
  // it and reads the result back.
  struct Case {
    const char* Name;
    QString Text;
    QString Footer;
    int32_t Version;
  };
  // En dash and euro sign still fit the single-byte code page, as the expected 450 shows;
  // Cyrillic, Greek and an emoji do not, whether in the text or in the footer alone.
  const Case cases[] = {
      {"plain", QStringLiteral("Ann"), QStringLiteral("Rev:"), 450},
      {"western accents and euro", QString::fromUtf8("Zoë – 5 €"), QString::fromUtf8("Été"), 450},
      {"cyrillic text", QString::fromUtf8("Пётр"), QStringLiteral("Rev:"), 460},
      {"greek footer", QStringLiteral("Ann"), QString::fromUtf8("Αναθ."), 460},
      {"emoji", QString::fromUtf8("Ann 🌳"), QStringLiteral("Rev:"), 460},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ElementList elements;
    elements.push_back(testing::MakeText(1, c.Text, 0, 0));
    FileSettings settings;
    settings.FooterText = c.Footer;
    const int32_t version = ChooseFileVersion(elements, {}, settings);
    EXPECT_EQ(version, c.Version);
    ChartWriter out;
    ChartWriteOptions options;
    options.Version = version;
    ASSERT_TRUE(WriteChart(out, elements, {}, settings, options));
    ScriptedMessageService messages; // answers OK to the newer-version question
    ChartFileData data;
    ASSERT_EQ(Read(out.Data(), data, &messages).Code, rcSuccess);
    // The text and footer come back unchanged at either version.
    EXPECT_EQ(static_cast<TChartText&>(*data.Elements[0]).Text, c.Text);
    EXPECT_EQ(data.Settings.FooterText, c.Footer);
  }
}

// Joins in a file: box 1, line 2, box 3. A join survives only when both sides agree.
TEST(ChartFileRead, JoinsNeedBothSides) {
  // Each case lists box 1's join entries, the line's own join entries and the element ids at the
  // line's start and end, with whether each end should end up joined.
  struct Case {
    const char* Name;
    std::vector<std::pair<int32_t, uint8_t>> Box1Joins;
    std::vector<std::pair<int32_t, uint8_t>> LineJoins;
    int32_t StartId;
    int32_t EndId;
    bool StartJoined;
    bool EndJoined;
  };
  const Case cases[] = {
      {"both sides", {{2, 1}}, {}, 1, 0, true, false},
      {"both ends to one box", {{2, 1}, {2, 0}}, {}, 1, 1, true, true},
      {"line names the box only", {}, {}, 1, 0, false, false},
      {"box names the line only", {{2, 1}}, {}, 0, 0, false, false},
      {"other end", {{2, 0}}, {}, 1, 0, false, false},
      {"join to a box", {{3, 1}}, {}, 0, 0, false, false},
      {"line joined to itself", {}, {{2, 1}}, 2, 0, false, false},
      {"unknown ids", {{99, 1}}, {}, 99, -4, false, false},
      {"repeated join", {{2, 1}, {2, 1}}, {}, 1, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes b = Header(450);
    b.i32(3);
    Common box1 = BoxRecord(0, 0, 10, 10);
    box1.Id = 1;
    box1.Joins = c.Box1Joins;
    CommonPart(b, box1).u8(0);
    Common line;
    line.Kind = ekLine;
    line.Id = 2;
    line.Joins = c.LineJoins;
    CommonPart(b, line).i32(10).i32(5).i32(50).i32(5).i32(c.StartId).i32(c.EndId);
    Common box3 = BoxRecord(50, 0, 10, 10);
    box3.Id = 3;
    CommonPart(b, box3).u8(0);

    ChartFileData data;
    ASSERT_EQ(Read(b, data).Code, rcSuccess);
    const auto& l = static_cast<const TChartLine&>(*data.Elements[1]);
    EXPECT_EQ(l.StartElement != nullptr, c.StartJoined);
    EXPECT_EQ(l.EndElement != nullptr, c.EndJoined);
    // Box 1 keeps one join per joined end and no more, so rejected and repeated entries leave no
    // trace.
    EXPECT_EQ(data.Elements[0]->Joins.size(),
              static_cast<size_t>(c.StartJoined) + static_cast<size_t>(c.EndJoined));
    // The line's own join list and box 3's stay empty in every case.
    EXPECT_TRUE(data.Elements[1]->Joins.empty());
    EXPECT_TRUE(data.Elements[2]->Joins.empty());
    TChartState state;
    state.Elements = std::move(data.Elements);
    // Renumbering sets the next free id before the state rules are checked; an empty string means
    // every rule holds.
    state.NextElementId = RenumberElements(state.Elements);
    EXPECT_EQ(CheckStateInvariants(state), QString());
  }
}

// Counts, lengths, indices and depths from the file are checked; a damaged file is a read
// error and never a crash.
TEST(ChartFileRead, DamagedFieldsAreReadErrors) {
  // A default 450 header followed by the element count; each case appends its records.
  auto withElements = [](int32_t count) {
    Bytes b = Header(450);
    return b.i32(count);
  };
  Common box = BoxRecord(0, 0, 10, 10);
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  std::vector<Case> cases;
  {
    Bytes b;
    b.str("##Sylvoran2_Data##").i32(450).u8(0).i32(0).i32(96).i32(96);
    // After the resolution come five zero fields and then the footer text with length -5.
    b.i32(0).i32(0).i32(0).i32(0).i32(0).i32(-5); // footer text of length -5
    cases.push_back({"negative string length", b});
  }
  {
    Bytes b;
    // A link count of 2^30 with no link data behind it.
    b.str("##Sylvoran2_Data##").i32(450).u8(0).i32(1 << 30);
    cases.push_back({"link count past the end", b});
  }
  // 1000 elements announced, none present.
  cases.push_back({"element count past the end", withElements(1000)});
  cases.push_back({"negative element count", withElements(-1)});
  // The trailing 0 is an empty element list, so only the resolution is at fault.
  cases.push_back({"resolution 0", Header(450, 0, 96).i32(0).data()});
  cases.push_back({"negative resolution", Header(450, 96, -96).i32(0).data()});
  {
    Bytes b = withElements(1);
    Common g = box;
    g.Kind = ekGroup;
    // A group announcing 2^28 members with none behind it.
    CommonPart(b, g).i32(1 << 28);
    cases.push_back({"member count past the end", b});
  }
  {
    Bytes b = withElements(1);
    Common odd = box;
    odd.Kind = 9;
    // Kind 9 is followed by 64 zero bytes, so the record does not merely run out of data.
    CommonPart(b, odd).u8(0).raw(QByteArray(64, '\0'));
    cases.push_back({"unknown kind", b});
  }
  {
    Bytes b = withElements(1);
    Common c = box;
    c.Joins = {{1, 1}};
    CommonPart(b, c);
    b.data();
    QByteArray bytes = b;
    // The entry is a 4-byte line id and a 1-byte flag; cutting 5 bytes leaves a count of 1 with no
    // entry.
    bytes.chop(5); // cut inside the join list
    cases.push_back({"join list cut short", bytes});
  }
  {
    Bytes b = withElements(1);
    Common g = box;
    g.Kind = ekGroup;
    // Each group holds one member, the next group, so the box sits 1000 levels deep; the expected
    // read error shows this depth is refused.
    for (int depth = 0; depth < 1000; ++depth) {
      CommonPart(b, g).i32(1);
    }
    CommonPart(b, box).u8(0);
    cases.push_back({"groups nested 1000 deep", b});
  }
  {
    Bytes b = withElements(1);
    Common pic = box;
    pic.Kind = ekImage;
    CommonPart(b, pic).str("x.bmp");
    // Headers of a 1 x 1 bitmap claiming a file size of 2^30 bytes.
    b.raw("BM").i32(1 << 30).i32(0).i32(54).i32(40).i32(1).i32(1);
    cases.push_back({"bitmap longer than the file", b});
  }
  {
    Bytes b = withElements(1);
    Common pic = box;
    pic.Kind = ekImage;
    CommonPart(b, pic).str("x.bmp");
    // A claimed file size of 10, less than its own 54 bytes of headers.
    b.raw("BM").i32(10).i32(0).i32(54).i32(40).i32(1).i32(1).raw(QByteArray(40, '\0'));
    cases.push_back({"bitmap shorter than its headers", b});
  }
  {
    Bytes b = withElements(1);
    Common t = box;
    t.Kind = ekText;
    // Text "x" followed by a display line count of 2^29.
    CommonPart(b, t).str("x").i32(1 << 29);
    cases.push_back({"display line count past the end", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChartFileData data;
    const ChartReadResult r = Read(c.Bytes, data);
    // Every damaged file gives rcReadError with a non-empty error text, unlike the cancelled
    // question, which leaves it empty.
    EXPECT_EQ(r.Code, rcReadError);
    EXPECT_FALSE(r.ErrorText.isEmpty());
  }
}

// Values that are out of range but can be corrected are set right and reading goes on.
TEST(ChartFileRead, OutOfRangeValuesThatCanBeMended) {
  Bytes b;
  // One database link, "fam.fdb", so only index 0 is valid.
  b.str("##Sylvoran2_Data##").i32(450).u8(0).i32(1).str("fam.fdb").i32(1);
  // Footer alignment 7 here and number alignment -3 after it are brought into range: 7 becomes 2
  // and -3 becomes 0.
  b.i32(96).i32(96).i32(0).i32(0).i32(0).i32(0).i32(0).str("").u8(0).u8(0).i32(7);
  b.u8(0).str("").i32(-3).str("A4 210x297mm").i32(2101).i32(2969).u8(1).u8(0).str("");
  // Both spacings become 1.
  b.i32(0).i32(-20); // grid spacing 0 and negative
  b.i32(-1).i32(-1).i32(-1).i32(-1);
  b.i32(2);
  // The first text links to index 0, the second to index 5, past the one-entry link table.
  for (int32_t index : {0, 5}) {
    Common t = BoxRecord(0, 0, 10, 10);
    t.Kind = ekText;
    t.Id = index + 1;
    CommonPart(b, t).str("x").i32(0).u8(0).u8(0).i32(0).i16(0).i32(0).i32(0);
    for (int i = 0; i < 8; ++i) {
      b.i32(0);
    }
    b.u8(0).i32(0).u8(0).i32(-13).i32(10).u8(0).str("Arial");
    // Link fields: database index, table "tblIR", a number 7, field "<Name>" and a flag.
    b.i32(index).str("tblIR").i32(7).str("<Name>").u8(0);
  }
  ChartFileData data;
  ASSERT_EQ(Read(b, data).Code, rcSuccess);
  EXPECT_EQ(data.Settings.GridX, 1);
  EXPECT_EQ(data.Settings.GridY, 1);
  EXPECT_EQ(data.Settings.FooterAlign, 2);
  EXPECT_EQ(data.Settings.NumberAlign, 0);
  // The first text's database is in the table; the second's is not, and it is unlinked.
  EXPECT_EQ(static_cast<TChartText&>(*data.Elements[0]).Link.DatabaseIndex, 0);
  EXPECT_EQ(static_cast<TChartText&>(*data.Elements[1]).Link.DatabaseIndex, -1);
}

// A chart with every kind of element, as written by the writer.
QByteArray FullChart() {
  // Ids start at 0 and RenumberElements assigns them once the chart is built; the writer then
  // stores one link, "fam.fdb", with default settings and options.
  ElementList elements;
  auto group = std::make_unique<TChartGroup>(0);
  group->AddChild(testing::MakeBox(0, 0, 0, 40, 20));
  // A two-line text below the box inside the group.
  group->AddChild(testing::MakeText(0, QStringLiteral("Ann Smith\r\n1901"), 0, 30));
  // Group bounds are computed from the children once both are added.
  group->CalcGroupBounds();
  elements.push_back(std::move(group));
  auto box = testing::MakeBox(0, 100, 0, 40, 20);
  // The line runs from the group box's right edge at (40, 10) to the outer box's left edge at
  // (100, 10).
  auto line = testing::MakeLine(0, 40, 10, 100, 10);
  // The line's start is joined to the box inside the group and its end to the outer box, so the
  // file holds joins from two group levels.
  static_cast<TChartGroup&>(*elements[0]).Children[0]->AddJoin(line.get(), true);
  box->AddJoin(line.get(), false);
  elements.push_back(std::move(box));
  elements.push_back(std::move(line));
  auto image = std::make_unique<TChartImage>(0);
  image->Width = 3;
  image->Height = 1;
  // A 3 x 1 bitmap built by TinyBmp.
  image->Picture = TPicture::FromBmp(testing::TinyBmp(3, 1, 2, 3));
  elements.push_back(std::move(image));
  auto arc = std::make_unique<TChartArc>(0);
  arc->BoxRight = 20;
  arc->BoxBottom = 20;
  arc->EndX = 20;
  arc->EndY = 10;
  elements.push_back(std::move(arc));
  RenumberElements(elements);
  ChartWriter out;
  EXPECT_TRUE(WriteChart(out, elements, {{QStringLiteral("fam.fdb"), 1, false}}, {}, {}));
  return out.Data();
}

// The full chart reads first, so each failure below comes from the cut alone.
TEST(ChartFileRead, EveryTruncationIsAReadError) {
  const QByteArray full = FullChart();
  {
    ChartFileData data;
    ASSERT_EQ(Read(full, data).Code, rcSuccess);
  }
  // Every prefix, from empty to one byte short, must be refused with one of the two codes.
  for (qsizetype length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    ChartFileData data;
    const int code = Read(full.left(length), data).Code;
    EXPECT_TRUE(code == rcReadError || code == rcNotChartFile) << code;
  }
}

// Flipped bytes may give another chart, but never a crash or a chart that breaks the rules.
TEST(ChartFileRead, FlippedBytesNeverBreakTheChart) {
  // Each byte is flipped three ways: all bits, the lowest bit and the highest bit.
  const QByteArray full = FullChart();
  for (qsizetype at = 0; at < full.size(); ++at) {
    for (uint8_t mask : {uint8_t{0xFF}, uint8_t{0x01}, uint8_t{0x80}}) {
      QByteArray bytes = full;
      bytes[at] = static_cast<char>(bytes[at] ^ mask);
      ChartFileData data;
      // A refused flip passes; only a successful read is checked further.
      if (Read(bytes, data).Code != rcSuccess) {
        continue;
      }
      TChartState state;
      state.Elements = std::move(data.Elements);
      // After renumbering, CheckStateInvariants must report nothing.
      state.NextElementId = RenumberElements(state.Elements);
      EXPECT_EQ(CheckStateInvariants(state), QString()) << "offset " << at;
    }
  }
}

// In paste mode the clipboard's ids are shifted by PasteNextElementId: 4 becomes 104, 6 becomes
// 106, and the next free id is 107.
TEST(ChartFileRead, PasteShiftsIdsPastTheChart) {
  ChartFileData data;
  ChartReadOptions options;
  options.Paste = true;
  options.PasteNextElementId = 100;
  ScriptedMessageService messages;
  options.Messages = &messages;
  // A clipboard image of a newer version from another resolution: no question, no scaling.
  Bytes b = Header(470, 120, 120);
  b.i32(2);
  Common box = BoxRecord(10, 10, 10, 10);
  box.Id = 4;
  box.Joins = {{6, 1}};
  CommonPart(b, box).u8(0);
  Common line;
  line.Kind = ekLine;
  line.Id = 6;
  CommonPart(b, line).i32(20).i32(15).i32(60).i32(15).i32(4).i32(0);
  ASSERT_EQ(ReadChart(b, data, options).Code, rcSuccess);
  EXPECT_TRUE(messages.Log.empty());
  EXPECT_EQ(data.Elements[0]->Id, 104);
  EXPECT_EQ(data.Elements[0]->Left, 10);
  EXPECT_EQ(data.Elements[1]->Id, 106);
  EXPECT_EQ(data.NextElementId, 107);
  const auto& l = static_cast<const TChartLine&>(*data.Elements[1]);
  // The join survives the shift with both sides rewritten to the new ids.
  EXPECT_EQ(l.StartElement, data.Elements[0].get());
  EXPECT_EQ(l.StartElementId, 104);
  EXPECT_EQ(data.Elements[0]->Joins[0].LineId, 106);
}

// With a Selection only the chosen element is written, but the link is still written, with a use
// count of 0 as no written element uses it.
TEST(ChartFileRead, ClipboardFormWritesTheSelectionWithUnusedLinks) {
  ElementList elements;
  elements.push_back(testing::MakeBox(1, 0, 0, 10, 10));
  elements.push_back(testing::MakeBox(2, 50, 0, 10, 10));
  const std::vector<TDBLink> links{{QStringLiteral("a.fdb"), 5, false}};
  const std::vector<const TChartElement*> selection{elements[1].get()};
  ChartWriter out;
  ChartWriteOptions options;
  options.Selection = &selection;
  ASSERT_TRUE(WriteChart(out, elements, links, {}, options));
  ChartFileData data;
  ChartReadOptions read;
  read.Paste = true;
  read.PasteNextElementId = 10;
  ASSERT_EQ(ReadChart(out.Data(), data, read).Code, rcSuccess);
  ASSERT_EQ(data.Links.size(), 1u);
  EXPECT_EQ(data.Links[0].UseCount, 0);
  ASSERT_EQ(data.Elements.size(), 1u);
  EXPECT_EQ(data.Elements[0]->Left, 50);
  // The box keeps its place, and its id 2 is shifted by PasteNextElementId 10 to 12.
  EXPECT_EQ(data.Elements[0]->Id, 12);
}

// Each digit of the version becomes one part, so 450 gives 4.5.0 and 1000 gives 1.0.0.0.
TEST(ChartFileRead, VersionText) {
  EXPECT_EQ(VersionText(450), QStringLiteral("4.5.0"));
  EXPECT_EQ(VersionText(460), QStringLiteral("4.6.0"));
  EXPECT_EQ(VersionText(1000), QStringLiteral("1.0.0.0"));
}

} // namespace
} // namespace sylvoran
