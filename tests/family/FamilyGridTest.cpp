/*
 * Tests the in-memory grid helpers without a family file. ParseRin turns code box text into a
 * record number, SortPersonGrid and SortFamilyGrid order rows, FindByPrefix searches the column
 * the grid is sorted by, FindByRin finds a row's index, and ResolvePicturePath replaces folder
 * markers. The table-driven tests run each case under SCOPED_TRACE so a failure names its input.
 * Each search case sorts a fresh copy of the rows first, because FindByPrefix expects rows already
 * in that grid order.
 */
#include "family/FamilyGrid.h"
#include "family/PicturePath.h"

#include <QDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Only optionally signed decimal integers, with surrounding spaces, give a record number. Trailing
// text, SQL-like text, hexadecimal, a decimal fraction and the eleven-digit value all give none.
TEST(FamilyGrid, CodeBoxAcceptsOnlyNumbers) {
  const struct {
    const char* Text;
    std::optional<RecordId> Rin;
  } cases[] = {
      {"12", 12},
      {" 7 ", 7},
      {"+5", 5},
      {"-3", -3},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"1 OR 1=1", std::nullopt},
      {"1; DROP TABLE tblIR", std::nullopt},
      {"99999999999", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseRin(QString::fromLatin1(c.Text)), c.Rin);
  }
}

// Five unsorted rows with mixed case, an apostrophe, an empty place and a non-ASCII initial.
QList<PersonGridRow> People() {
  QList<PersonGridRow> rows;
  auto add = [&](RecordId id, const char* sur, const char* given, const char* place) {
    PersonGridRow r;
    r.Idir = id;
    r.Surname = QString::fromUtf8(sur);
    r.GivenName = QString::fromUtf8(given);
    r.Location = QString::fromUtf8(place);
    rows.append(r);
  };
  add(1, "Smithers", "Al", "Bath");
  add(2, "O'Brien", "Pat", "");
  add(3, "smith", "Zoe", "york");
  add(4, "Smith", "Adam", "Bath");
  add(5, "Ödegaard", "Ole", "Oslo");
  return rows;
}

TEST(FamilyGrid, SearchMovesToFirstMatchIgnoringCaseInGridOrder) {
  QList<PersonGridRow> rows = People();
  SortPersonGrid(rows, PersonGridOrder::Surname);
  // O'Brien, Smith Adam, smith Zoe, Smithers, Ödegaard
  ASSERT_EQ(rows[1].Idir, 4);
  // Matching ignores case and returns the first hit in sorted order. "SMI" finds Smith Adam before
  // Smithers, "smithe" skips both Smiths, and "ö" reaches Ödegaard at the end. An empty prefix, or
  // an order without a search field, finds nothing.
  const struct {
    PersonGridOrder Order;
    const char* Prefix;
    RecordId Found; // 0: none
  } cases[] = {
      {PersonGridOrder::Surname, "SMI", 4},   {PersonGridOrder::Surname, "smithe", 1},
      {PersonGridOrder::Surname, "o'b", 2}, // a quote is just a character
      {PersonGridOrder::Surname, "ö", 5},     {PersonGridOrder::Surname, "x", 0},
      {PersonGridOrder::Surname, "", 0},      {PersonGridOrder::GivenName, "z", 3},
      {PersonGridOrder::BirthPlace, "BA", 1}, // two in Bath: the lower RIN first
      {PersonGridOrder::Rin, "1", 0},         // no search field
      {PersonGridOrder::BirthDate, "1", 0},   // no search field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prefix);
    QList<PersonGridRow> sorted = People();
    SortPersonGrid(sorted, c.Order);
    const int i = FindByPrefix(sorted, c.Order, QString::fromUtf8(c.Prefix));
    // A negative index means no match and is compared as RIN 0.
    EXPECT_EQ(i < 0 ? 0 : sorted[i].Idir, c.Found);
  }
  EXPECT_FALSE(HasSearchField(PersonGridOrder::Rin));
  EXPECT_FALSE(HasSearchField(PersonGridOrder::BirthDate));
  EXPECT_TRUE(HasSearchField(FamilyGridOrder::WifeName));
  EXPECT_FALSE(HasSearchField(FamilyGridOrder::MarriageDate));
  // rows is still the surname-sorted list, so RIN 5 (Ödegaard) sits at index 4; an absent RIN
  // gives -1.
  EXPECT_EQ(FindByRin(rows, 5), 4);
  EXPECT_EQ(FindByRin(rows, 42), -1);
}

TEST(FamilyGrid, FamilySearchUsesTheSortColumnsSurname) {
  QList<FamilyGridRow> rows(2);
  rows[0].Idmr = 1;
  rows[0].HusbSurname = QStringLiteral("Adams");
  rows[0].WifeSurname = QStringLiteral("Young");
  rows[1].Idmr = 2;
  rows[1].HusbSurname = QStringLiteral("young");
  rows[1].WifeSurname = QStringLiteral("Adams");
  // Sorting by wife surname puts family 2 (wife Adams) first.
  SortFamilyGrid(rows, FamilyGridOrder::WifeName);
  EXPECT_EQ(rows[0].Idmr, 2);
  // In that order, "YO" in the wife column matches Young at index 1, while the husband column
  // matches "young" at index 0, ignoring case.
  EXPECT_EQ(FindByPrefix(rows, FamilyGridOrder::WifeName, QStringLiteral("YO")), 1);
  EXPECT_EQ(FindByPrefix(rows, FamilyGridOrder::HusbandName, QStringLiteral("YO")), 0);
  EXPECT_EQ(FindByPrefix(rows, FamilyGridOrder::Rin, QStringLiteral("1")), -1);
}

// Bracketed markers are replaced ignoring case, backslashes become separators, and the file name
// is appended after one slash; results are compared in native separators.
TEST(PicturePath, MarkersAndSeparators) {
  PictureFolders f;
  f.Documents = QStringLiteral("/home/u/Documents");
  f.Pictures = QStringLiteral("/home/u/Pictures");
  f.Desktop = QStringLiteral("/home/u/Desktop");
  f.FamilyFileFolder = QStringLiteral("/data/trees");
  f.DefaultMediaFolder = QStringLiteral("/media/tree/");
  // A copy without a default media folder, whose marker must then stay as text.
  PictureFolders noMedia = f;
  noMedia.DefaultMediaFolder.clear();
  // An empty folder still yields "/a.jpg", and a drive path keeps its drive letter.
  const struct {
    const char* Folder;
    const PictureFolders* Folders;
    const char* Path;
  } cases[] = {
      {"[My Documents]\\photos", &f, "/home/u/Documents/photos/a.jpg"},
      {"[my pictures]\\", &f, "/home/u/Pictures/a.jpg"},
      {"[DESKTOP]", &f, "/home/u/Desktop/a.jpg"},
      {"[family file folder]\\pics", &f, "/data/trees/pics/a.jpg"},
      {"[default media folder]\\x", &f, "/media/tree/x/a.jpg"},
      {"[mydocslftpath]", &f, "/home/u/Documents/Olbran Family Tree/a.jpg"},
      // Without a default media folder its markers stay.
      {"[default media folder]\\x", &noMedia, "[default media folder]/x/a.jpg"},
      {"C:\\Photos", &f, "C:/Photos/a.jpg"},
      {"", &f, "/a.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Folder);
    EXPECT_EQ(
        ResolvePicturePath(QString::fromLatin1(c.Folder), QStringLiteral("a.jpg"), *c.Folders),
        QDir::toNativeSeparators(QString::fromLatin1(c.Path)));
  }
}

} // namespace
} // namespace sylvoran
