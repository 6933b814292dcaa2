/*
 * Reads written family files through JetFamilySource and FamilyFileSession. FamilyFileTest writes
 * the same family as version 7 and version 8, opens it and reads its settings in SetUp, and each
 * parameterised test expects identical grids, links, events, pictures and field values from both
 * layouts. Standalone tests damage a file to see library warnings captured as read problems and
 * parse version texts. They also exercise the session: which tables opening needs, the bad-file
 * warning, when a connection and root survive a reopen, previous-import texts and the progress
 * maximum.
 */
#include "FamilyFixture.h"

#include "family/FamilyFileSession.h"
#include "family/FamilyGrid.h"
#include "family/JetFamilySource.h"
#include "messages/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace sylvoran {
namespace {

using test::WriteFamilyFixture;

// Records every message and answers OK.
class RecordingMessages final : public MessageService {
public:
  // Kind is kept so tests can check the warning's severity; the trailing integers are ignored.
  ModalResult ShowErrorHelp(const QString& message, const QString& info, const QString& todo,
                            MessageKind kind, int, int) override {
    Shown.append({message, info, todo, kind});
    return ModalResult::OK;
  }
  struct Shown_ {
    QString Message, Info, Todo;
    MessageKind Kind;
  };
  QList<Shown_> Shown;
};

// Reduces grid rows to their RINs in order, so a whole ordering compares in one EXPECT_EQ.
std::vector<RecordId> Ids(const QList<PersonGridRow>& rows) {
  std::vector<RecordId> ids;
  for (const auto& r : rows)
    ids.push_back(r.Idir);
  return ids;
}
std::vector<RecordId> Ids(const QList<FamilyGridRow>& rows) {
  std::vector<RecordId> ids;
  for (const auto& r : rows)
    ids.push_back(r.Idmr);
  return ids;
}

// The same family written as a version 7 file (events in "tblER") and a version 8 file
// (links in "tblEX"): every query must answer the same.
class FamilyFileTest : public ::testing::TestWithParam<int> {
protected:
  // Any failure to write, open or read settings stops the test before it queries the source.
  // Settings are read here, so every test can ask for Version and DefaultMediaFolder.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = WriteFamilyFixture(dir_.filePath(QStringLiteral("family.fdb")), GetParam());
    QString error;
    source_ = JetFamilySource::Open(path_, &error);
    ASSERT_TRUE(source_) << qPrintable(error);
    ASSERT_TRUE(source_->ReadSettings(&error)) << qPrintable(error);
  }
  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<JetFamilySource> source_;
};

TEST_P(FamilyFileTest, ReadsVersionAndMediaFolder) {
  EXPECT_EQ(source_->Version(), GetParam());
  EXPECT_EQ(source_->DefaultMediaFolder(), QStringLiteral("/media/tree/"));
  // Every table the version's list requires must open.
  for (const QString& t : JetFamilySource::RequiredTables(GetParam())) {
    SCOPED_TRACE(qPrintable(t));
    EXPECT_TRUE(source_->OpenTable(t));
  }
}

TEST_P(FamilyFileTest, PersonGridInEveryOrderListsPeopleWithoutBirthPlace) {
  const struct {
    PersonGridOrder Order;
    std::vector<RecordId> Expected;
  } cases[] = {
      {PersonGridOrder::Rin, {1, 2, 3, 4, 5, 6, 7}},
      // Surname then given name, ignoring case: Adams, Brown, jones, Smith Anne/bob/Eve/John.
      {PersonGridOrder::Surname, {5, 7, 2, 3, 4, 6, 1}},
      // Given name then surname: Anne, bob, Carol, Eve, John, Mary, Zed.
      {PersonGridOrder::GivenName, {3, 4, 7, 6, 1, 2, 5}},
      // Birth sort date, then christening: no dates first (6, then 5 with a christening).
      {PersonGridOrder::BirthDate, {6, 5, 1, 2, 7, 4, 3}},
      // Place: missing places first (4's place is not in tblLR, 6 has none), then Bath,
      // London, york.
      {PersonGridOrder::BirthPlace, {4, 6, 3, 1, 5, 2, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Order));
    const QList<PersonGridRow> rows = source_->PersonGrid(c.Order);
    EXPECT_EQ(Ids(rows), c.Expected);
  }
  // In RIN order John is index 0, bob 3 and Zed 4.
  const QList<PersonGridRow> rows = source_->PersonGrid(PersonGridOrder::Rin);
  ASSERT_EQ(rows.size(), 7);
  EXPECT_EQ(rows[0].Location, QStringLiteral("London, England"));
  EXPECT_EQ(rows[0].BirthD, test::StoredDate(3, 4, 1850));
  EXPECT_EQ(rows[3].Location, QString()); // bob: place 99 does not exist
  // Zed's missing birth sort date reads as kNoSortDate, while his christening date text is still
  // read.
  EXPECT_EQ(rows[4].BirthSD, kNoSortDate);
  EXPECT_EQ(rows[4].ChrisD, test::StoredDate(9, 9, 1860));
}

TEST_P(FamilyFileTest, FamilyGridInEveryOrderListsFamiliesWithoutPlace) {
  const struct {
    FamilyGridOrder Order;
    std::vector<RecordId> Expected;
  } cases[] = {
      {FamilyGridOrder::Rin, {10, 11, 12}},
      {FamilyGridOrder::HusbandName, {12, 10, 11}}, // Adams; Smith John twice, by RIN
      {FamilyGridOrder::WifeName, {11, 10, 12}},    // Brown, jones, Smith
      {FamilyGridOrder::MarriageDate, {12, 10, 11}},
      {FamilyGridOrder::MarriagePlace, {11, 12, 10}}, // place 77 missing, London, york
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Order));
    EXPECT_EQ(Ids(source_->FamilyGrid(c.Order)), c.Expected);
  }
}

TEST_P(FamilyFileTest, MarriagesChildrenAndParents) {
  // John's marriages come in HusbOrder order, family 10 before 11, though 11 is written first.
  const QList<MarriageLink> john = source_->Marriages(1, SpouseRole::Husband);
  ASSERT_EQ(john.size(), 2);
  EXPECT_EQ(john[0].Family, 10);
  EXPECT_EQ(john[0].Wife, 2);
  EXPECT_EQ(john[0].Order, 1);
  EXPECT_EQ(john[1].Family, 11);
  EXPECT_EQ(john[1].Order, 2);
  // The role selects the spouse column, so looking John up as a wife finds nothing.
  EXPECT_TRUE(source_->Marriages(1, SpouseRole::Wife).isEmpty());
  const QList<MarriageLink> carol = source_->Marriages(7, SpouseRole::Wife);
  ASSERT_EQ(carol.size(), 1);
  EXPECT_EQ(carol[0].Husband, 1);

  // Children come in child Order: person 4, then person 3.
  const QList<ChildLink> kids = source_->Children(10);
  ASSERT_EQ(kids.size(), 2);
  EXPECT_EQ(kids[0].Child, 4);
  EXPECT_EQ(kids[1].Child, 3);
  EXPECT_TRUE(source_->Children(11).isEmpty());

  EXPECT_EQ(source_->ParentFamily(3), std::optional<RecordId>(10)); // the first of two rows
  // John has no child row, so he has no parent family.
  EXPECT_EQ(source_->ParentFamily(1), std::nullopt);
}

TEST_P(FamilyFileTest, EventsInOrderWithPrivacyAndOwners) {
  // Person 1's events come sorted by Order as 30, 31, 32, though written 31, 30, 32. Event 32 is
  // private through EventExclude in version 7 and through the tblEX Private column in version 8.
  const QList<EventLink> events = source_->Events(OwnerKind::Person, 1);
  ASSERT_EQ(events.size(), 3);
  EXPECT_EQ(events[0].Event, 30);
  EXPECT_EQ(events[1].Event, 31);
  EXPECT_EQ(events[2].Event, 32);
  EXPECT_FALSE(events[0].Private);
  EXPECT_TRUE(events[2].Private);
  const QList<EventLink> family = source_->Events(OwnerKind::Family, 10);
  ASSERT_EQ(family.size(), 1);
  EXPECT_EQ(family[0].Event, 33);
  // No event belongs to a family 1, so the owner kind and the id select together.
  EXPECT_TRUE(source_->Events(OwnerKind::Family, 1).isEmpty());

  const FamilyRecord e = source_->Event(30);
  EXPECT_EQ(e.Text(u"Desc"), QStringLiteral("Carpenter"));
  EXPECT_EQ(source_->EventTypeText(e.Int(u"IDET")), QStringLiteral("Occupation"));

  // Must answer IDMR 10 in both layouts, even though version 8 stores this owner as 210.
  const auto owner = source_->OwnerOfEvent(33);
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->Kind, OwnerKind::Family);
  EXPECT_EQ(owner->Owner, std::optional<RecordId>(10));
  const auto personOwner = source_->OwnerOfEvent(31);
  ASSERT_TRUE(personOwner);
  EXPECT_EQ(personOwner->Kind, OwnerKind::Person);
  EXPECT_EQ(personOwner->Owner, std::optional<RecordId>(1));
  // An unknown event has no owner.
  EXPECT_FALSE(source_->OwnerOfEvent(999));
}

TEST_P(FamilyFileTest, PicturesInOrderWithResolvedPaths) {
  // Pictures come sorted by Order, so a.png (Order 1) precedes b.jpg.
  const QList<PictureLink> pics = source_->Pictures(OwnerKind::Person, 1);
  ASSERT_EQ(pics.size(), 2);
  EXPECT_EQ(pics[0].Name, QStringLiteral("a.png"));
  EXPECT_TRUE(pics[0].Print);
  // The expected folder is the canonical one, so a temporary directory reached through a link
  // still compares equal.
  const QString folder = QFileInfo(path_).canonicalPath();
  EXPECT_EQ(pics[0].FilePath, QDir::toNativeSeparators(folder + QStringLiteral("/pics/a.png")));
  EXPECT_EQ(pics[1].Name, QStringLiteral("b.jpg"));
  EXPECT_FALSE(pics[1].Print);
  // Folder keeps its stored backslashes; only FilePath is normalised.
  EXPECT_EQ(pics[1].Folder, QStringLiteral("C:\\Photos\\"));
  EXPECT_EQ(pics[1].FilePath, QDir::toNativeSeparators(QStringLiteral("C:/Photos/b.jpg")));
  const QList<PictureLink> family = source_->Pictures(OwnerKind::Family, 10);
  ASSERT_EQ(family.size(), 1);
  EXPECT_EQ(family[0].Name, QStringLiteral("wedding.jpg"));
  EXPECT_TRUE(source_->Pictures(OwnerKind::Person, 2).isEmpty());
}

TEST_P(FamilyFileTest, FieldValuesByNameInAnyCase) {
  const FamilyRecord john = source_->Person(1);
  ASSERT_FALSE(john.IsNull());
  for (const char16_t* name : {u"Surname", u"surname", u"SURNAME", u"sUrNaMe"}) {
    SCOPED_TRACE(QString::fromUtf16(name).toStdString());
    EXPECT_EQ(john.Value(name), QVariant(QStringLiteral("Smith")));
  }
  EXPECT_EQ(john.Int(u"idlrbirth"), 1);
  EXPECT_EQ(john.Value(u"Flagged"), QVariant(true));
  EXPECT_EQ(john.Text(u"NOTES"), QStringLiteral("First line\r\nSecond line"));
  EXPECT_EQ(john.Kind(u"notes"), FieldKind::Memo);
  EXPECT_FALSE(john.HasField(u"NoSuchField"));
  EXPECT_FALSE(john.Value(u"NoSuchField").isValid());
  EXPECT_FALSE(john.Value(u"DeathD").isValid()); // NULL

  // Table names also match ignoring case. IDIR comes first in the field list, and an unknown table
  // gives an empty list.
  const QStringList fields = source_->FieldNames(QStringLiteral("TBLIR"));
  EXPECT_EQ(fields.first(), QStringLiteral("IDIR"));
  EXPECT_TRUE(fields.contains(QStringLiteral("GivenName")));
  EXPECT_TRUE(source_->FieldNames(QStringLiteral("tblXX")).isEmpty());

  EXPECT_EQ(source_->LocationText(1), QStringLiteral("London, England"));
  EXPECT_EQ(source_->LocationText(1, true), QStringLiteral("London"));
  EXPECT_EQ(source_->LocationText(2, true), QStringLiteral("york")); // empty short name
  EXPECT_EQ(source_->LocationText(99), QString());
  EXPECT_EQ(source_->TempleText(1), QStringLiteral("Logan"));
  EXPECT_EQ(source_->MarStatusText(source_->Family(10).Int(u"IDMS")), QStringLiteral("Married"));
  EXPECT_EQ(source_->Address(john.Int(u"IDAR")).Text(u"city"), QStringLiteral("Bath"));
  EXPECT_TRUE(source_->Person(42).IsNull());
  EXPECT_TRUE(source_->Record(QStringLiteral("nonsense"), 1).IsNull());
  // The raw row count includes the IDIR 0 row that the person grid leaves out.
  EXPECT_EQ(source_->RowCount(QStringLiteral("tblIR")), 8);
}

// Names the instances v7 and v8 in test output.
INSTANTIATE_TEST_SUITE_P(Versions, FamilyFileTest, ::testing::Values(7, 8),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

// libmdb writes its warnings about a damaged file to the standard error stream; they are caught
// and kept as the source's own problems, and nothing reaches the stream raw.
TEST(DamagedFamilyFile, LibraryWarningsBecomeReadProblems) {
  QTemporaryDir dir;
  const QString path = WriteFamilyFixture(dir.filePath(QStringLiteral("damaged.fdb")), 8);
  {
    // Every data page of the user tables claims to belong to a table that does not exist (the
    // catalog's own pages, which belong to page 2, stay).
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    int damaged = 0;
    // Only whole pages are examined; a trailing partial page is left alone.
    for (qsizetype page = 0; page + 4096 <= bytes.size(); page += 4096) {
      if (bytes[page] == 0x01 && bytes[page + 1] == 0x01 && bytes[page + 4] != 0x02) {
        bytes[page + 4] = char(0x7F);
        ++damaged;
      }
    }
    // Proves the damage hit at least one page, without which the rest of the test would show
    // nothing.
    ASSERT_GT(damaged, 0);
    f.seek(0);
    // The same number of bytes is written back from the start, so the file keeps its length.
    f.write(bytes);
  }
  QString error;
  std::unique_ptr<JetFamilySource> source = JetFamilySource::Open(path, &error);
  ASSERT_TRUE(source) << qPrintable(error);
  // Opening alone reads no damaged rows, so there are no problems yet.
  EXPECT_TRUE(source->ReadProblems().isEmpty());

  // The standard error stream, as the test sees it, while the damaged rows are read.
  std::fflush(stderr);
  // stderr is redirected at the descriptor level into a temporary file, which catches anything the
  // library writes to it; the saved descriptor restores it afterwards.
  const int saved = ::dup(STDERR_FILENO);
  std::FILE* seen = std::tmpfile();
  ASSERT_NE(seen, nullptr);
  ::dup2(::fileno(seen), STDERR_FILENO);
  const QList<PersonGridRow> people = source->PersonGrid(PersonGridOrder::Rin);
  // Flushing before the restore makes any buffered warning land in the temporary file.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::rewind(seen);
  char buffer[256] = {};
  // At most 255 bytes are read, so buffer stays zero-terminated for the failure message.
  const size_t printed = std::fread(buffer, 1, sizeof buffer - 1, seen);
  std::fclose(seen);

  EXPECT_EQ(printed, 0u) << buffer;
  EXPECT_LT(people.size(), 7) << "the damaged pages were skipped";
  ASSERT_FALSE(source->ReadProblems().isEmpty());
  EXPECT_TRUE(source->ReadProblems().front().contains(QStringLiteral("page")))
      << source->ReadProblems().front().toStdString();
  EXPECT_LE(source->ReadProblems().size(), 20) << "each warning once, a few at most";
}

TEST(FamilyFileVersion, LeadingNumberOfTheSetting) {
  const struct {
    const char* Text;
    int Version;
  } cases[] = {{"7", 7}, {"10", 10}, {"8.0", 8}, {" 9 ", 9}, {"x9", 0}, {"", 0}};
  // Only a leading integer after trimming counts: "8.0" is 8, and "x9" and an empty text give 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(JetFamilySource::ParseVersion(QString::fromLatin1(c.Text)), c.Version);
  }
}

// Each test gets its own temporary folder. messages_ is declared before session_, so it exists
// when the session is constructed with it.
class SessionTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
  RecordingMessages messages_;
  FamilyFileSession session_{messages_};
};

TEST_F(SessionTest, VersionDecidesWhetherEventLinksAreNeeded) {
  const struct {
    int Version;
    const char* VersionText;
    QStringList Omit;
    bool Opens;
    int ReadVersion;
  } cases[] = {
      {7, "7", {QStringLiteral("tblEX")}, true, 7}, // old files have no link table
      {8, "8", {}, true, 8},
      {8, "8", {QStringLiteral("tblEX")}, false, 0},   // from version 8 it must exist
      {10, "10", {QStringLiteral("tblEX")}, false, 0}, // "10" is 10, not 1
      {0, "", {QStringLiteral("tblEX")}, true, 0},     // no "Version" row: version 0
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.VersionText);
    // Each case writes its own file (v0.fdb, v1.fdb, …), so no case reopens an earlier one.
    const QString path = Path("v") + QString::number(n++) + QStringLiteral(".fdb");
    test::WriteFamilyFixture(path, c.Version, c.Omit, QString::fromLatin1(c.VersionText));
    messages_.Shown.clear();
    // All tables are required and messages are quiet, yet a rejected file still shows exactly one
    // message.
    EXPECT_EQ(session_.OpenOlbranDatabase(path, true, true), c.Opens);
    // A failed open leaves no current file.
    EXPECT_EQ(session_.CurrentFamilyFile().isEmpty(), !c.Opens);
    EXPECT_EQ(messages_.Shown.size(), c.Opens ? 0 : 1);
    if (c.Opens) {
      EXPECT_EQ(session_.Version(), c.ReadVersion);
    }
  }
}

TEST_F(SessionTest, MissingTableIsRejectedWithTheMessageEvenWhenQuiet) {
  const QString path =
      test::WriteFamilyFixture(Path("nomarstatus.fdb"), 7, {QStringLiteral("tblMS")});
  // Only the settings and retrieve tables are needed without "all tables".
  EXPECT_TRUE(session_.OpenOlbranDatabase(path, false, true));
  EXPECT_TRUE(messages_.Shown.isEmpty());
  // Requiring all tables now rejects the file, with a Warning shown even in quiet mode.
  EXPECT_FALSE(session_.OpenOlbranDatabase(path, true, true));
  ASSERT_EQ(messages_.Shown.size(), 1);
  EXPECT_EQ(messages_.Shown[0].Kind, MessageKind::Warning);
  EXPECT_EQ(messages_.Shown[0].Message,
            path + QStringLiteral(" is not a valid Olbran family file."));
  EXPECT_EQ(messages_.Shown[0].Info,
            QStringLiteral("The Olbran database file does not contain the correct tables. The file "
                           "may not be a Olbran file even though it has a .fdb extension."));
  EXPECT_EQ(messages_.Shown[0].Todo,
            QStringLiteral("Try using \"File | File maintenance | Check/repair\" in Olbran."));
  // The rejected open also drops the connection made by the first open.
  EXPECT_TRUE(session_.CurrentFamilyFile().isEmpty());
  EXPECT_EQ(session_.Source(), nullptr);
}

// An unreadable or absent file, unlike a missing table, shows nothing when quiet and one message
// starting with the path otherwise.
TEST_F(SessionTest, FileThatIsNotAFamilyFileShowsTheMessageUnlessQuiet) {
  QFile junk(Path("junk.fdb"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // Repeated 'x' bytes: a non-empty file that is not a database.
  junk.write(QByteArray(3 * 4096, 'x'));
  junk.close();
  for (const QString& path : {Path("junk.fdb"), Path("missing.fdb")}) {
    SCOPED_TRACE(qPrintable(path));
    messages_.Shown.clear();
    EXPECT_FALSE(session_.OpenOlbranDatabase(path, true, true));
    EXPECT_TRUE(messages_.Shown.isEmpty());
    EXPECT_FALSE(session_.OpenOlbranDatabase(path, true, false));
    ASSERT_EQ(messages_.Shown.size(), 1);
    EXPECT_TRUE(messages_.Shown[0].Message.startsWith(path));
    EXPECT_TRUE(session_.CurrentFamilyFile().isEmpty());
  }
}

TEST_F(SessionTest, SameFileKeepsConnectionAndRootAnotherFileForgetsThem) {
  const QString a = test::WriteFamilyFixture(Path("a.fdb"), 8);
  const QString upper = test::WriteFamilyFixture(Path("A.fdb"), 7);
  // A link to a.fdb, which SameFile must treat as the same file.
  ASSERT_TRUE(QFile::link(a, Path("link.fdb")));

  ASSERT_TRUE(session_.OpenOlbranDatabase(a, false, false));
  session_.SetRootRecordNumber(4);
  session_.SetPrevImport(QStringLiteral("a.fdb"), ImportKind::Ancestral);
  const JetFamilySource* first = session_.Source();

  // The same file by another name (a link) keeps everything.
  ASSERT_TRUE(session_.OpenOlbranDatabase(Path("link.fdb"), true, false));
  EXPECT_EQ(session_.Source(), first);
  EXPECT_EQ(session_.RootRecordNumber(), 4);
  EXPECT_TRUE(session_.PrevImportEnabled());

  // "A.fdb" differs from "a.fdb" only by case but is another file: a new connection.
  ASSERT_TRUE(session_.OpenOlbranDatabase(upper, true, false));
  // Version 7 shows the case-differing file really was opened.
  EXPECT_EQ(session_.Version(), 7);
  // -1 is the forgotten root.
  EXPECT_EQ(session_.RootRecordNumber(), -1);
  EXPECT_FALSE(session_.PrevImportEnabled());
  EXPECT_TRUE(FamilyFileSession::SameFile(a, Path("link.fdb")));
  EXPECT_FALSE(FamilyFileSession::SameFile(a, upper));
}

// With no import yet, the caption is a placeholder and the command is disabled. Afterwards the
// captions combine the import kind and the file name.
TEST_F(SessionTest, PreviousImportTexts) {
  EXPECT_EQ(session_.PrevImportCaption(), QStringLiteral("(Previous import)"));
  EXPECT_FALSE(session_.PrevImportEnabled());
  session_.SetPrevImport(QStringLiteral("MyTree.fdb"), ImportKind::Descendant);
  EXPECT_EQ(session_.PrevImportCaption(), QStringLiteral("Descendant tree from MyTree.fdb"));
  EXPECT_EQ(session_.PrevImportHint(), QStringLiteral("Import descendant tree from MyTree.fdb"));
  EXPECT_EQ(session_.RootDialogCaption(ImportKind::Wheel),
            QStringLiteral("Import wheel chart from MyTree.fdb"));
}

// A file with no rows. The maximum is at least 1 both with nothing open and with no people, unlike
// 2 for the 8 rows in the import test.
TEST_F(SessionTest, ProgressMaximumIsNeverZero) {
  FamilyFileBuilder empty(7);
  ASSERT_TRUE(empty.Save(Path("empty.fdb"))) << qPrintable(empty.LastError());
  EXPECT_EQ(session_.ProgressMaximum(), 1); // nothing open
  ASSERT_TRUE(session_.OpenOlbranDatabase(Path("empty.fdb"), true, false));
  EXPECT_EQ(session_.ProgressMaximum(), 1);
  EXPECT_TRUE(session_.Source()->PersonGrid(PersonGridOrder::Surname).isEmpty());
}

} // namespace
} // namespace sylvoran
