// The database link dialog's decisions: the import format check, storing a link with its use
// counts and undo step, and the record shown for a number.

#include "FamilyFileBuilder.h"

#include "chart/ChartText.h"
#include "dates/DateSettings.h"
#include "document/ChartDocument.h"
#include "family/JetFamilySource.h"
#include "linkedtext/LinkedDatabases.h"
#include "linkedtext/TreeLinkEdit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Each case gives a format, the expected verdict and the exact fault text. "<'LocationBirth>"
// passes although the list holds only "IDLRBirth", yet "<'Unknown>" fails, so a quoted name is
// checked by its own rule. An unclosed "<Surname" fails with an empty detail.
TEST(ImportFormatCheck, FindsTheFirstFault) {
  const QStringList fields = {"IDIR", "Surname", "GivenName", "BirthD", "IDLRBirth"};
  struct Case {
    const char* Format;
    bool Ok;
    const char* Detail;
  } cases[] = {
      {"<GivenName> <Surname>", true, ""},
      {"b. <BirthD> <'LocationBirth>\r\n", true, ""},
      {"<SURNAME>", true, ""}, // capitals still name the field
      {"plain text", true, ""},
      {"<GivenName <Surname>", false, "Unexpected \"<\" found in \"ame <Surna\""},
      {"Name> x", false, "Unexpected \">\" found in \"Name> x\""},
      {"<Nickname>", false, "Unknown field \"<Nickname>\""},
      {"<'Unknown>", false, "Unknown field \"<'Unknown>\""},
      {"<Surname", false, ""},
  };
  // The quoted window in a fault text runs from four characters before the stray sign to five
  // after it. In "<GivenName <Surname>" the second "<" is at index 11, which gives indices 7 to
  // 16, "ame <Surna". For "Name> x" the window is cut at both ends of the text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    const FormatCheck r = CheckImportFormat(QString::fromUtf8(c.Format), fields);
    EXPECT_EQ(r.Ok, c.Ok);
    EXPECT_EQ(r.Detail, QString::fromUtf8(c.Detail));
  }
}

// One text is relinked to the second file, then to a file found by browsing, then unlinked, and
// finally taken back through undo. Each ApplyTreeLink call must be a single undo step that covers
// both the link and the use counts it moves.
TEST(TreeLinkApply, MovesUseCountsAndRecordsOneStep) {
  ChartDocument doc;
  // The use counts start in line with the one existing link: file 0 is used once and file 1 is
  // unused.
  doc.DatabaseList() = {TDBLink{"/a.fdb", 1, false}, TDBLink{"/b.fdb", 0, false}};
  auto made = std::make_unique<TChartText>(-1);
  made->Text = QStringLiteral("John Smith");
  made->Link = TTreeLink{0, "tblIR", 1, "<Surname>", 1};
  auto* text = static_cast<TChartText*>(doc.AddElement(std::move(made)));

  // Relinked to the second file: the first file's count falls to 0, the second rises.
  LinkChoice choice{1, {}, LinkRecordKind::Family, 10, "<HusbSurname>", false};
  ApplyTreeLink(doc, *text, choice);
  // UndoIndex 1 shows that the link change and both count changes went into one step; the undos at
  // the end restore the counts as well.
  EXPECT_EQ(doc.UndoIndex(), 1);
  EXPECT_EQ(doc.DatabaseList()[0].UseCount, 0);
  EXPECT_EQ(doc.DatabaseList()[1].UseCount, 1);
  // The Family kind gives the table "tblMR", and the record number and format are taken from the
  // choice.
  EXPECT_EQ(text->Link, (TTreeLink{1, "tblMR", 10, "<HusbSurname>", 0}));
  EXPECT_EQ(text->Text, "John Smith"); // the text waits for the next update

  // A file found with "&Browse" is appended with count 1.
  ApplyTreeLink(doc, *text, LinkChoice{2, "/c.fdb", LinkRecordKind::Event, 5, "<Desc>", true});
  ASSERT_EQ(doc.DatabaseList().size(), 3u);
  // The new entry starts with count 1 for this text, and the file it left drops back to 0.
  EXPECT_EQ(doc.DatabaseList()[2], (TDBLink{"/c.fdb", 1, false}));
  EXPECT_EQ(doc.DatabaseList()[1].UseCount, 0);
  EXPECT_EQ(text->Link.TableName, "tblER");
  EXPECT_EQ(LinkedDatabaseLine(doc.DatabaseList()[2]), "/c.fdb (1)");

  // Unlinked: the count falls, nothing else of the link matters.
  ApplyTreeLink(doc, *text, LinkChoice{});
  EXPECT_EQ(text->Link.DatabaseIndex, -1);
  EXPECT_EQ(doc.DatabaseList()[2].UseCount, 0);

  // The three undos, one for each ApplyTreeLink, go back past the unlink, the browse and the
  // relink to the first link, with file 0's count at 1 again.
  doc.Undo();
  doc.Undo();
  doc.Undo();
  auto* back = static_cast<TChartText*>(doc.Elements()[0].get());
  EXPECT_EQ(back->Link.DatabaseIndex, 0);
  EXPECT_EQ(doc.DatabaseList()[0].UseCount, 1);
}

// "tblIR" gives Person, "tblMR" gives Family, and any other name, even an unknown one such as
// "tblXX", gives Event. The Event kind cannot be selected and offers only template 5.
TEST(TreeLinkKinds, TablesAndTemplatesFollowTheKind) {
  EXPECT_EQ(KindOfTable("tblIR"), LinkRecordKind::Person);
  EXPECT_EQ(KindOfTable("tblMR"), LinkRecordKind::Family);
  EXPECT_EQ(KindOfTable("tblXX"), LinkRecordKind::Event);
  EXPECT_FALSE(KindInfo(LinkRecordKind::Event).CanSelect);
  EXPECT_EQ(KindInfo(LinkRecordKind::Event).Templates, std::vector<int>{5});
  EXPECT_EQ(KindInfo(LinkRecordKind::Family).Templates, (std::vector<int>{3, 4}));
}

// The file holds one person (IDIR 1, ID 101), one family, an event type, a location and an event
// whose owner field 101 matches the person's ID, tied to the person through tblEX. The test opens
// the source and reads its settings before any display call.
TEST(TreeLinkRecord, ShowsPeopleFamiliesAndEvents) {
  QTemporaryDir dir;
  const QString path = dir.filePath("f.fdb");
  FamilyFileBuilder b(10);
  ASSERT_TRUE(
      b.Add("tblIR", {{"IDIR", 1}, {"ID", 101}, {"Surname", "Smith"}, {"GivenName", "John"}}));
  ASSERT_TRUE(b.Add("tblMR", {{"IDMR", 10},
                              {"ID", 210},
                              {"HusbSurname", "Smith"},
                              {"HusbGivenName", "John"},
                              {"WifeSurname", "Jones"},
                              {"WifeGivenName", "Mary"}}));
  ASSERT_TRUE(b.Add("tblET", {{"IDET", 1}, {"EventType", "Occupation"}}));
  ASSERT_TRUE(b.Add("tblLR", {{"IDLR", 4}, {"Location", "Bath"}}));
  ASSERT_TRUE(b.Add("tblER", {{"IDER", 30},
                              {"IDType", 0},
                              {"IDIDOwner", 101},
                              {"IDET", 1},
                              {"EventD", "000101190000000000"},
                              {"IDLREvent", 4}}));
  ASSERT_TRUE(b.Add("tblEX", {{"IDEX", 1}, {"IDType", 0}, {"IDIR", 1}, {"IDER", 30}}));
  ASSERT_TRUE(b.Save(path)) << qPrintable(b.LastError());
  QString error;
  auto src = JetFamilySource::Open(path, &error);
  ASSERT_TRUE(src) << qPrintable(error);
  ASSERT_TRUE(src->ReadSettings(&error)) << qPrintable(error);
  const DateSettings dates;
  EXPECT_EQ(LinkRecordDisplay(*src, LinkRecordKind::Person, 1, dates), "John Smith");
  EXPECT_EQ(LinkRecordDisplay(*src, LinkRecordKind::Family, 10, dates), "John Smith = Mary Jones");
  const auto event = LinkRecordDisplay(*src, LinkRecordKind::Event, 30, dates);
  ASSERT_TRUE(event);
  // Only the two ends are checked, because the part in between is a date rendered through
  // DateSettings.
  EXPECT_TRUE(event->startsWith(u"[P1] Occupation, ")) << qPrintable(*event);
  EXPECT_TRUE(event->endsWith(u", Bath")) << qPrintable(*event);
  // An unknown record number gives an empty optional rather than an empty string.
  EXPECT_FALSE(LinkRecordDisplay(*src, LinkRecordKind::Person, 99, dates));

  // The Person list offers "'LocationBirth" in place of the raw "IDLRBirth" column. A null source
  // gives an empty list instead of failing.
  const QStringList fields = LinkFieldList(src.get(), LinkRecordKind::Person);
  EXPECT_TRUE(fields.contains("Surname"));
  EXPECT_TRUE(fields.contains("'LocationBirth"));
  EXPECT_FALSE(fields.contains("IDLRBirth"));
  EXPECT_TRUE(LinkFieldList(nullptr, LinkRecordKind::Person).isEmpty());
}

} // namespace
} // namespace sylvoran
