/*
 * Builds the shared test family file. WriteFamilyFixture feeds rows, table by table, into a
 * FamilyFileBuilder and saves the result, so tests across the suite read the same people,
 * families, children, events and pictures. Every row goes through one local lambda, which skips
 * tables listed in omit and records a gtest failure, with the builder's last error, when Add
 * refuses a row. The version argument changes the row shapes. From 8 on, people and families get
 * an ID column and events are linked through tblEX rows; older versions keep owner, order and
 * privacy in tblER itself.
 */
#include "FamilyFixture.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace sylvoran::test {

// Day and month are zero-padded to two digits and the year to four. Example: StoredDate(3, 4,
// 1850) joins "00", "03", "04", "1850" and "00000000" into the 18-character "000304185000000000".
QString StoredDate(int day, int month, int year) {
  // Modifier "0", era "0", the date, and an empty second date.
  return QStringLiteral("00") + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + QStringLiteral("00000000");
}

namespace {

// One person row to write. Place is written as IDLRBirth even when it is 0 or names no tblLR row
// (99), and each date field holds an Sd value.
struct Person {
  int Idir;
  const char* Surname;
  const char* Given;
  int Gender;
  int BirthSD; // 0: none
  int ChrisSD;
  int Place;
};

// Packs a date as YYYYMMDD so that numeric order is date order: Sd(3, 4, 1850) is 18500403.
int Sd(int d, int m, int y) {
  return y * 10000 + m * 100 + d;
}

// Unpacks a packed date into StoredDate: 18500403 gives day 3, month 4 and year 1850. Zero gives a
// null QString.
QString DateOf(int sd) {
  return sd ? StoredDate(sd % 100, (sd / 100) % 100, sd / 10000) : QString();
}

} // namespace

// Returns path unchanged so a caller can write and use the file in one expression. Failures
// surface only as non-fatal gtest expectations, so a test may go on with an incomplete file.
QString WriteFamilyFixture(const QString& path, int version, const QStringList& omit,
                           const QString& versionText) {
  FamilyFileBuilder b(version, omit);
  // Only a non-empty versionText is passed on to the builder.
  if (!versionText.isEmpty())
    b.SetVersionText(versionText);
  // The tests later read this back as the default media folder, and picture paths resolve against
  // it.
  b.AddSetting(QStringLiteral("[fs122]"), QStringLiteral("/media/tree/"));
  // Any version of 8 or more gets the newer layout, so a version 10 file also gets ID columns and
  // tblEX rows.
  const bool v8 = version >= 8;
  auto add = [&](const char* table, const QVariantMap& f) {
    // Omitting a table drops every row for it, which lets session tests check how opening reacts
    // to missing tables.
    if (omit.contains(QString::fromLatin1(table)))
      return;
    // A refused row is reported with the builder's message, and writing continues with the next
    // row.
    EXPECT_TRUE(b.Add(QString::fromLatin1(table), f)) << qPrintable(b.LastError());
  };

  add("tblLR", {{"IDLR", 1}, {"Location", "London, England"}, {"ShortName", "London"}});
  // A lower-case location with an empty short name; LocationText(2, true) is expected to fall back
  // to "york", and "york" sorts after London ignoring case.
  add("tblLR", {{"IDLR", 2}, {"Location", "york"}, {"ShortName", ""}});
  // Bath has no ShortName value at all.
  add("tblLR", {{"IDLR", 3}, {"Location", "Bath"}});

  // Eight rows: seven people plus an IDIR 0 row that the grids must not list, so tblIR holds 8
  // rows while person grids hold 7. Person 4's place 99 has no location, person 5 is only
  // christened, person 6 has neither date nor place, and the lower-case names exercise
  // case-insensitive sorting.
  const Person people[] = {
      {1, "Smith", "John", 0, Sd(3, 4, 1850), 0, 1},  {2, "jones", "Mary", 1, Sd(1, 1, 1852), 0, 2},
      {3, "Smith", "Anne", 1, Sd(5, 6, 1880), 0, 3},  {4, "Smith", "bob", 0, Sd(5, 6, 1878), 0, 99},
      {5, "Adams", "Zed", 0, 0, Sd(9, 9, 1860), 1},   {6, "Smith", "Eve", 1, 0, 0, 0},
      {7, "Brown", "Carol", 1, Sd(2, 2, 1855), 0, 2}, {0, "Nobody", "Zero", 0, 0, 0, 0},
  };
  for (const Person& p : people) {
    // Birth place is always written; dates are added only when set, so a missing date stays NULL
    // in the file.
    QVariantMap f{{"IDIR", p.Idir},
                  {"Surname", p.Surname},
                  {"GivenName", p.Given},
                  {"Gender", p.Gender},
                  {"IDLRBirth", p.Place}};
    if (p.BirthSD) {
      f["BirthD"] = DateOf(p.BirthSD);
      f["BirthSD"] = p.BirthSD;
    }
    if (p.ChrisSD) {
      f["ChrisD"] = DateOf(p.ChrisSD);
      f["ChrisSD"] = p.ChrisSD;
      // Every christened person is christened at location 1.
      f["IDLRChris"] = 1;
    }
    // Only John carries the memo, flag, living and address fields that the field-access test reads
    // back; the note keeps its CR LF line break.
    if (p.Idir == 1) {
      f["Notes"] = QStringLiteral("First line\r\nSecond line");
      f["Living"] = 0;
      f["IDAR"] = 1;
      f["Flagged"] = true;
    }
    // Version 8 person IDs are 100 + IDIR (John is 101), the numbering the event owner ids below
    // rely on.
    if (v8)
      f["ID"] = 100 + p.Idir;
    add("tblIR", f);
  }

  // Marriages, written out of order: John's second marriage comes first in the file.
  auto marriage = [&](int idmr, int h, int w, int ho, int wo, const char* hs, const char* hg,
                      const char* ws, const char* wg, int marSD, int place) {
    // Spouse names are copied into the family row itself, which the family grid sorts and searches
    // on; IDMS 1 is the single marriage status row.
    QVariantMap f{{"IDMR", idmr},        {"IDIRHusb", h},     {"IDIRWife", w},
                  {"HusbOrder", ho},     {"WifeOrder", wo},   {"HusbSurname", hs},
                  {"HusbGivenName", hg}, {"WifeSurname", ws}, {"WifeGivenName", wg},
                  {"IDLRMar", place},    {"IDMS", 1}};
    // Family 12 passes 0, so it gets no marriage date and sorts first by date.
    if (marSD) {
      f["MarD"] = DateOf(marSD);
      f["MarSD"] = marSD;
    }
    if (v8)
      f["ID"] = 200 + idmr;
    add("tblMR", f);
  };
  // Family 11 is written first but has HusbOrder 2, so it must follow family 10 among John's
  // marriages; its place 77 has no location row.
  marriage(11, 1, 7, 2, 1, "Smith", "John", "Brown", "Carol", Sd(1, 1, 1890), 77);
  marriage(10, 1, 2, 1, 1, "Smith", "John", "jones", "Mary", Sd(1, 5, 1875), 2);
  marriage(12, 5, 6, 1, 1, "Adams", "Zed", "Smith", "Eve", 0, 1);

  // Children of family 10 in the file's order 3, 4; in child order 4, 3. Person 3 also has a
  // second parent-family row (family 12) after the first.
  add("tblCR", {{"IDCR", 1}, {"IDMR", 10}, {"IDIR", 3}, {"Order", 2}});
  // Order 1 makes person 4 the first child even though its row follows person 3's.
  add("tblCR", {{"IDCR", 2}, {"IDMR", 10}, {"IDIR", 4}, {"Order", 1}});
  // Person 3's second parent-family row, after the row for family 10, which ParentFamily must
  // return.
  add("tblCR", {{"IDCR", 3}, {"IDMR", 12}, {"IDIR", 3}, {"Order", 1}});

  add("tblET", {{"IDET", 1}, {"EventType", "Occupation"}});
  add("tblET", {{"IDET", 2}, {"EventType", "Residence"}});
  add("tblMS", {{"IDMS", 1}, {"MarStatus", "Married"}});
  add("tblTR", {{"IDTR", 1}, {"Temple", "Logan"}});
  add("tblAR", {{"IDAR", 1}, {"Address1", "1 High St"}, {"City", "Bath"}, {"Private", 0}});
  // A folder beginning with the family file folder marker, resolved next to the written file.
  add("tblBP", {{"IDBP", 1}, {"PicPath", "[family file folder]\\pics"}});
  // A drive folder kept as written; only its separators change when it is resolved.
  add("tblBP", {{"IDBP", 2}, {"PicPath", "C:\\Photos\\"}});

  // Events: person 1 has three (Order 2, 1 and a private 3), family 10 one.
  struct Ev {
    int Ider, Kind, Owner, Order, Private, Type;
    const char* Desc;
  };
  // Order 2 is listed before Order 1, so readers must sort by Order rather than by row position;
  // event 32 is the private one.
  const Ev events[] = {{31, 0, 1, 2, 0, 2, "Bath"},
                       {30, 0, 1, 1, 0, 1, "Carpenter"},
                       {32, 0, 1, 3, 1, 1, "Secret"},
                       {33, 20, 10, 1, 0, 2, "Together"}};
  // Numbers the tblEX link rows from 1 as they are added.
  int idex = 1;
  for (const Ev& e : events) {
    QVariantMap f{{"IDER", e.Ider},
                  {"IDType", e.Kind},
                  {"IDET", e.Type},
                  {"Desc", e.Desc},
                  {"EventD", StoredDate(1, 1, 1900)},
                  {"IDLREvent", 1}};
    if (v8) {
      // Owners point at the version 8 ID columns: person 1 becomes 101, family 10 becomes 210.
      f["IDIDOwner"] = e.Kind == 0 ? 100 + e.Owner : 200 + e.Owner;
      add("tblEX", {{"IDEX", idex++},
                    {"IDType", e.Kind},
                    {"IDIR", e.Owner},
                    {"IDER", e.Ider},
                    {"IDERType", e.Kind},
                    {"Order", e.Order},
                    {"Private", e.Private}});
    } else {
      // Version 7 stores owner, order and privacy on the event row itself.
      f["IDIR"] = e.Owner;
      f["Order"] = e.Order;
      f["EventExclude"] = e.Private;
    }
    add("tblER", f);
  }

  // Pictures: person 1 has two (Order 2 then 1 in the file), family 10 one.
  add("tblBR", {{"IDBR", 1},
                {"IDType", 0},
                {"IDIR", 1},
                {"Order", 2},
                {"IDBPPic", 2},
                {"PicName", "b.jpg"},
                {"PicPrint", 0}});
  // The two person pictures differ in order, folder and print flag, so each must be read per row.
  add("tblBR", {{"IDBR", 2},
                {"IDType", 0},
                {"IDIR", 1},
                {"Order", 1},
                {"IDBPPic", 1},
                {"PicName", "a.png"},
                {"PicPrint", 1}});
  // IDType 20 with IDIR 10 attaches this picture to family 10, not to person 10.
  add("tblBR", {{"IDBR", 3},
                {"IDType", 20},
                {"IDIR", 10},
                {"Order", 1},
                {"IDBPPic", 1},
                {"PicName", "wedding.jpg"},
                {"PicPrint", 1}});

  // A failed save is only an expectation failure, and the path is returned anyway.
  EXPECT_TRUE(b.Save(path)) << qPrintable(b.LastError());
  return path;
}

} // namespace sylvoran::test
