/*
 * Tests the family-file view that TempDbSource gives over a temporary database built from GEDCOM.
 * The fixture writes GEDCOM text to a file and imports it into a TTempDatabase. It then closes
 * that database and reopens the same folder as a source. Each test reads people, families, links,
 * selection grids and table details, and compares them with the input records, using DateText and
 * LocationText for readable values. One test checks the date strings FamilyDateString builds from
 * serialized date records, and one walks the generations of a torture-test file when that file is
 * present.
 */
#include "family/TempDbSource.h"

#include "dates/DateParser.h"
#include "dates/DateSettings.h"
#include "dates/OlbranDate.h"
#include "gedcom/GedImport.h"
#include "gedcom/TempDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace sylvoran {
namespace {

// Imports GEDCOM text (or a file) into a temporary database and opens it as a family source.
class TempDbSourceTest : public ::testing::Test {
protected:
  // Every path points inside the test's own temporary directory, except the grammar, which comes
  // from the installed data folder.
  void SetUp() override {
    paths.GrammarFile = QStringLiteral(SYLVORAN_DATA_DIR "/GED55.GMR");
    paths.ErrorLog = dir.filePath(QStringLiteral("GedErr.txt"));
    paths.TempFolder = dir.filePath(QStringLiteral("Sylvoran_Temp"));
  }

  // Steps run in order: open the temporary database, check that PrepareDatabase picks a fresh
  // import, import, close, then open the folder as a source. A failing ASSERT here returns from
  // this helper only, and `source` stays unset.
  void ImportFile(const QString& path) {
    GedImportOptions options;
    TTempDatabase db;
    ASSERT_TRUE(db.Open(paths.TempFolder));
    TGedcomImporter importer(paths);
    // Passing an empty list and a null callback means PrepareDatabase must choose Import without
    // being asked; any other choice fails the test.
    ASSERT_EQ(importer.PrepareDatabase(db, path, {}, nullptr), GedDatabaseChoice::Import);
    ASSERT_TRUE(importer.ImportGEDCOM(db, path, options, dates, nullptr, nullptr).Ok());
    // The database is closed before TempDbSource::Open reads the same folder.
    db.Close();
    QString error;
    source = TempDbSource::Open(paths.TempFolder, path, dates.Calendar, &error);
    ASSERT_TRUE(source) << error.toStdString();
  }

  // Wraps the records in a minimal 5.5 header (source TEST, ANSI character set) and a trailer, and
  // always writes them to the same t.ged file.
  void Import(const QByteArray& records) {
    const QString path = dir.filePath(QStringLiteral("t.ged"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0 HEAD\n1 SOUR TEST\n1 CHAR ANSI\n" + records + "0 TRLR\n");
    f.close();
    ImportFile(path);
  }

  // Turns a stored date string into display text under the fixture's DateSettings, such as "Abt
  // 1850" for the imported "ABT 1850".
  QString DateText(const QString& stored) {
    return QString::fromStdString(OlbranDateToText(stored.toStdString(), dates));
  }

  QTemporaryDir dir;
  GedImportPaths paths;
  DateSettings dates;
  // Set by ImportFile, and null until a test imports something.
  std::unique_ptr<TempDbSource> source;
};

// John and Mary are the couple of F1. Their children are listed Bob before Ann, although Ann has
// the lower record id. Birth places repeat London, and Mary's only date is a phrase.
const QByteArray kFamily =
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE ABT 1850\n2 PLAC London\n"
    "1 DEAT\n2 DATE 3 DEC 1900\n2 PLAC York\n1 FAMS @F1@\n1 NOTE Farmer\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 CHR\n2 DATE (about Easter)\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 BIRT\n2 DATE 1880\n2 PLAC London\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Bob /Smith/\n1 SEX M\n1 BIRT\n2 DATE BEF 1875\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n1 CHIL @I3@\n1 MARR\n2 DATE 1 JUN 1870\n"
    "2 PLAC Leeds\n1 DIV\n2 DATE AFT 1890\n";

TEST_F(TempDbSourceTest, PeopleUnderTheFamilyFileNames) {
  Import(kFamily);
  const FamilyRecord john = source->Person(1);
  ASSERT_FALSE(john.IsNull());
  EXPECT_EQ(john.Text(u"Surname"), QStringLiteral("Smith"));
  EXPECT_EQ(john.Text(u"givenname"), QStringLiteral("John"));
  // Gender 0 for a man and 1 for a woman, as Mary shows below.
  EXPECT_EQ(john.Int(u"Gender"), 0);
  // John has a death and reads Living 0. Mary has none and reads Living 1.
  EXPECT_EQ(john.Int(u"Living"), 0);
  EXPECT_EQ(DateText(john.Text(u"BirthD")), QStringLiteral("Abt 1850"));
  EXPECT_EQ(DateText(john.Text(u"DeathD")), QStringLiteral("3 December 1900"));
  EXPECT_EQ(source->LocationText(john.Int(u"IDLRBirth")), QStringLiteral("London"));
  EXPECT_EQ(source->LocationText(john.Int(u"IDLRDeath")), QStringLiteral("York"));
  EXPECT_EQ(john.Text(u"Notes"), QStringLiteral("Farmer"));
  EXPECT_LT(john.Int(u"BirthSD"), john.Int(u"DeathSD"));
  // John has no CHR line, so his christening sort date is kNoSortDate.
  EXPECT_EQ(john.Int(u"ChrisSD"), kNoSortDate);

  const FamilyRecord mary = source->Person(2);
  EXPECT_EQ(mary.Int(u"Gender"), 1);
  EXPECT_EQ(mary.Int(u"Living"), 1);
  EXPECT_EQ(DateText(mary.Text(u"ChrisD")), QStringLiteral("about Easter"));
  // Ann has no SEX line: she is no man, and with no family of her own she counts as one.
  EXPECT_EQ(source->Person(3).Int(u"Gender"), 0);
  // No record 99 exists, so the result is a null record rather than a failure.
  EXPECT_TRUE(source->Person(99).IsNull());
  EXPECT_EQ(source->RowCount(QString::fromLatin1(kPersonTable)), 4);
  EXPECT_EQ(source->LocationText(source->Person(3).Int(u"IDLRBirth")), QStringLiteral("London"));
  // London, York and Leeds give three rows. The second London, Ann's birth place, reuses John's
  // row.
  EXPECT_EQ(source->RowCount(QString::fromLatin1(kLocationTable)), 3);
}

TEST_F(TempDbSourceTest, FamiliesChildrenAndParents) {
  Import(kFamily);
  const QList<MarriageLink> asHusband = source->Marriages(1, SpouseRole::Husband);
  ASSERT_EQ(asHusband.size(), 1);
  EXPECT_EQ(asHusband[0].Family, 1);
  EXPECT_EQ(asHusband[0].Wife, 2);
  // John is only ever a husband, so asking for his marriages as wife yields nothing.
  EXPECT_TRUE(source->Marriages(1, SpouseRole::Wife).isEmpty());
  ASSERT_EQ(source->Marriages(2, SpouseRole::Wife).size(), 1);

  const FamilyRecord f = source->Family(1);
  EXPECT_EQ(f.Int(u"IDIRHusb"), 1);
  EXPECT_EQ(f.Int(u"IDIRWife"), 2);
  EXPECT_EQ(f.Text(u"HusbSurname"), QStringLiteral("Smith"));
  EXPECT_EQ(f.Text(u"WifeGivenName"), QStringLiteral("Mary"));
  EXPECT_EQ(DateText(f.Text(u"MarD")), QStringLiteral("1 June 1870"));
  // The DIV date fills the family's marriage-end date, so "AFT 1890" reads "After 1890".
  EXPECT_EQ(DateText(f.Text(u"MarEndD")), QStringLiteral("After 1890"));
  EXPECT_EQ(source->LocationText(f.Int(u"IDLRMar")), QStringLiteral("Leeds"));

  const QList<ChildLink> children = source->Children(1);
  ASSERT_EQ(children.size(), 2);
  // The CHIL lines name I4 before I3, so Bob comes first and carries the lower Order.
  EXPECT_EQ(children[0].Child, 4); // in the family's CHIL order
  EXPECT_EQ(children[1].Child, 3);
  EXPECT_LT(children[0].Order, children[1].Order);
  EXPECT_EQ(source->ParentFamily(3), std::optional<RecordId>(1));
  // John has no FAMC line, so he has no parent family.
  EXPECT_EQ(source->ParentFamily(1), std::nullopt);
  EXPECT_TRUE(source->Events(OwnerKind::Person, 1).isEmpty());
}

TEST_F(TempDbSourceTest, PartnersWithoutSexOrOfTheSameSex) {
  // F1 pairs a man with a woman who has no SEX line. F2 pairs two men, HUSB I3 and WIFE I4.
  Import("0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Wife /Nosex/\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 SEX M\n1 FAMS @F2@\n0 @I4@ INDI\n1 SEX M\n1 FAMS @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n");
  // Unlike Ann, who has no SEX line and no family, this woman is the WIFE of F1 and reads Gender
  // 1.
  EXPECT_EQ(source->Person(2).Int(u"Gender"), 1);
  ASSERT_EQ(source->Marriages(2, SpouseRole::Wife).size(), 1);
  const FamilyRecord same = source->Family(2);
  EXPECT_EQ(same.Int(u"IDIRHusb"), 3);
  // The same-sex couple keeps the husband and wife places the FAM record gives.
  EXPECT_EQ(same.Int(u"IDIRWife"), 4);
  EXPECT_EQ(source->Marriages(4, SpouseRole::Wife).size(), 1);
}

TEST_F(TempDbSourceTest, SelectionGrids) {
  Import(kFamily);
  const QList<PersonGridRow> bySurname = source->PersonGrid(PersonGridOrder::Surname);
  ASSERT_EQ(bySurname.size(), 4);
  // By surname Jones comes before Smith; among the Smiths Ann comes before Bob and John.
  EXPECT_EQ(bySurname[0].Idir, 2); // Jones
  EXPECT_EQ(bySurname[1].Idir, 3); // Smith, Ann
  EXPECT_EQ(bySurname[1].Location, QStringLiteral("London"));
  const QList<PersonGridRow> byBirth = source->PersonGrid(PersonGridOrder::BirthDate);
  // No birth date first (Mary, christened on a phrase), then 1850, 1875 before, 1880.
  std::vector<RecordId> ids;
  for (const auto& r : byBirth)
    ids.push_back(r.Idir);
  // Mary has no birth date and sorts first. Then come ABT 1850, BEF 1875 and 1880.
  EXPECT_EQ(ids, (std::vector<RecordId>{2, 1, 4, 3}));
  const QList<FamilyGridRow> families = source->FamilyGrid(FamilyGridOrder::Rin);
  ASSERT_EQ(families.size(), 1);
  EXPECT_EQ(families[0].HusbGivenName, QStringLiteral("John"));
  EXPECT_EQ(families[0].WifeSurname, QStringLiteral("Jones"));
  EXPECT_EQ(families[0].Location, QStringLiteral("Leeds"));
}

TEST_F(TempDbSourceTest, TablesAndFields) {
  Import(kFamily);
  for (const char* t : {"tblIR", "tblMR", "tblCR", "tblLR", "tblHR"})
    EXPECT_TRUE(source->HasTable(QString::fromLatin1(t))) << t;
  // No events were imported, so tblER is absent.
  EXPECT_FALSE(source->HasTable(QStringLiteral("tblER")));
  EXPECT_TRUE(source->FieldNames(QStringLiteral("tblIR")).contains(QStringLiteral("IDLRBirth")));
  EXPECT_EQ(source->Version(), 8);
  // tblCR holds one row per CHIL line; F1 has two.
  EXPECT_EQ(source->RowCount(QStringLiteral("tblCR")), 2);
  EXPECT_TRUE(source->DefaultMediaFolder().endsWith(QStringLiteral("Sylvoran_Temp/Pictures/")));
}

TEST_F(TempDbSourceTest, MissingDatabaseIsRefused) {
  QString error;
  // A folder with no database in it must return null and fill the error text.
  EXPECT_FALSE(TempDbSource::Open(dir.filePath(QStringLiteral("none")), {}, {}, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(TempDbSourceDates, FamilyFileStrings) {
  DateSettings english;
  // The stored strings follow the family file's layout: code, era, day, month, year, a second
  // date of zeros.
  TDateRec rec;
  std::string error;
  ASSERT_TRUE(ParseDate(rec, "ABT ?? ??? 1850", error, GedcomDateWords(), false, kGedcomDateStyle,
                        kEnglishCalendarChange));
  auto bytes = SerializeDateRec(rec);
  QByteArray stored(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  // FamilyDateString turns the serialized date record into the family file's string layout; the
  // expected string is compared whole.
  EXPECT_EQ(TempDbSource::FamilyDateString(stored), QStringLiteral("120000185000000000"));
  ASSERT_TRUE(ParseDate(rec, "?? ??? 44 BC", error, GedcomDateWords(), false, kGedcomDateStyle,
                        kEnglishCalendarChange));
  bytes = SerializeDateRec(rec);
  stored = QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  EXPECT_EQ(TempDbSource::FamilyDateString(stored), QStringLiteral("010000004400000000"));
  // The 44 BC string is read back by OlbranDateToText, which checks that the layout round-trips.
  EXPECT_EQ(OlbranDateToText("010000004400000000", english), "44 BC");
  SetPhrase(rec, "in his youth");
  bytes = SerializeDateRec(rec);
  stored = QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  // A phrase set on the record survives both the conversion and the reading back.
  EXPECT_EQ(OlbranDateToText(TempDbSource::FamilyDateString(stored).toStdString(), english),
            "in his youth");
  // Empty input gives a null string.
  EXPECT_EQ(TempDbSource::FamilyDateString(QByteArray()), QString());
}

// The torture test's family: five generations below the matriarch, and five generations of
// ancestors above each of the three children without SEX.
TEST_F(TempDbSourceTest, TortureTestGenerations) {
  // Skipped rather than failed when the test data folder lacks the file.
  const QString path = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/TGC55CLF.ged");
  if (!QFileInfo::exists(path))
    GTEST_SKIP() << "test file missing: " << path.toStdString();
  ImportFile(path);
  // Counts the levels from p down, p included, through each marriage and each child, keeping the
  // deepest branch. A Gender of 1 looks up marriages as wife, and any other value looks them up as
  // husband.
  std::function<int(RecordId)> descendants = [&](RecordId p) {
    const FamilyRecord person = source->Person(p);
    const SpouseRole role = person.Int(u"Gender") == 1 ? SpouseRole::Wife : SpouseRole::Husband;
    int deepest = 0;
    for (const MarriageLink& m : source->Marriages(p, role))
      for (const ChildLink& c : source->Children(m.Family))
        deepest = std::max(deepest, descendants(c.Child));
    return 1 + deepest;
  };
  // Counts the levels from p up, p included. A person without a parent family counts 1, and only
  // parent ids above zero are followed.
  std::function<int(RecordId)> ancestors = [&](RecordId p) {
    const std::optional<RecordId> fam = source->ParentFamily(p);
    if (!fam)
      return 1;
    const FamilyRecord f = source->Family(*fam);
    int deepest = 0;
    for (const char* side : {"IDIRHusb", "IDIRWife"}) {
      const RecordId parent = f.Int(QString::fromLatin1(side));
      if (parent > 0)
        deepest = std::max(deepest, ancestors(parent));
    }
    return 1 + deepest;
  };
  RecordId matriarch = 0;
  for (const PersonGridRow& r : source->PersonGrid(PersonGridOrder::Rin)) {
    // The last person in the grid with this given name is taken.
    if (r.GivenName == QLatin1String("Torture GEDCOM"))
      matriarch = r.Idir;
  }
  ASSERT_GT(matriarch, 0);
  // One is subtracted because the count includes the matriarch herself.
  EXPECT_EQ(descendants(matriarch) - 1, 5);
  for (const char* given : {"Chris Locked", "Sandy Privacy", "Pat Smith"}) {
    RecordId child = 0;
    for (const PersonGridRow& r : source->PersonGrid(PersonGridOrder::Rin))
      if (r.GivenName == QLatin1String(given))
        child = r.Idir;
    ASSERT_GT(child, 0) << given;
    EXPECT_EQ(ancestors(child) - 1, 5) << given;
  }
}

} // namespace
} // namespace sylvoran
