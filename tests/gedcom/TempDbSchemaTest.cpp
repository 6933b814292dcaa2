/*
 * Checks the schema of the temporary import database and the TTempDatabase class that builds and
 * maintains it. TempSchema describes the tables, their fields and indexes; the fixture opens a
 * database in a temporary folder and creates those tables, and the tests then use that file.
 * Clearing remakes the file but keeps the UFields and Layers rows, columns the user added, the
 * user_version and the indexes; it empties the pictures folder and is refused while another
 * connection holds a write transaction. The class caches each table's columns, and ForgetColumns
 * or ForgetColumnsIfChanged drop that cache so that a later lookup reads the schema again.
 */
#include "gedcom/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// The table order of TempSchema is fixed; tests compare it with an exact list.
TEST(TempDbSchema, TablesInTheirOrderWithTheirFields) {
  QStringList names;
  for (const TempTableDef& t : TempSchema())
    names << t.Name;
  EXPECT_EQ(names, (QStringList{"People", "Aliases", "Families", "Links", "Sources", "Documents",
                                "Repositories", "Pictures", "Objects", "Notes", "UFields", "Layers",
                                "PLayers"}));
  EXPECT_EQ(TempTable("People")->Fields.size(), 39u);
  EXPECT_EQ(TempTable("Families")->Fields.size(), 24u);
  // The table lookup ignores case: "people" finds the People table.
  EXPECT_EQ(TempTable("people")->Description, QStringLiteral("HBPro People"));
  // A date field is four fields in a row.
  const auto& f = TempTable("People")->Fields;
  // A date field is stored as four adjacent columns: the Date column itself, then its "~D" (size
  // 60), "~J" and "~B" (size 70) companions.
  EXPECT_EQ(f[5].Name, QStringLiteral("Birth date"));
  EXPECT_EQ(f[5].Type, TempFieldType::Date);
  EXPECT_EQ(f[6].Name, QStringLiteral("Birth date~D"));
  EXPECT_EQ(f[6].Size, 60);
  EXPECT_EQ(f[7].Name, QStringLiteral("Birth date~J"));
  EXPECT_EQ(f[8].Name, QStringLiteral("Birth date~B"));
  EXPECT_EQ(f[8].Size, 70);
}

class TempDb : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(dir.filePath("Sylvoran_Temp")));
    // A newly opened file has no tables until CreateTempTables runs.
    ASSERT_FALSE(db.HasTables());
    ASSERT_TRUE(db.CreateTempTables(3, 0));
  }
  QTemporaryDir dir;
  TTempDatabase db;
};

TEST_F(TempDb, CreatesEveryTableAndIndex) {
  EXPECT_TRUE(db.HasTables());
  EXPECT_TRUE(QFile::exists(dir.filePath("Sylvoran_Temp/temp.db")));
  // Every table's columns must appear in the file in the order of its field list.
  for (const TempTableDef& t : TempSchema()) {
    const QStringList cols = db.Db().Columns(t.Name);
    ASSERT_EQ(cols.size(), qsizetype(t.Fields.size())) << t.Name.toStdString();
    for (size_t i = 0; i < t.Fields.size(); ++i)
      EXPECT_EQ(cols[qsizetype(i)], t.Fields[i].Name);
  }
  // Automatic sqlite_ indexes are left out, so only named indexes are counted.
  SqlStmt q = db.Db().Prepare(QStringLiteral(
      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'"));
  ASSERT_TRUE(q.Next());
  int secondary = 0;
  for (const TempTableDef& t : TempSchema())
    secondary += int(t.Indexes.size()) - 1;
  EXPECT_EQ(q.Int(0), secondary);
  SqlStmt v = db.Db().Prepare(QStringLiteral("PRAGMA user_version"));
  ASSERT_TRUE(v.Next());
  // A newly created database carries user_version 300.
  EXPECT_EQ(v.Int(0), 300);
}

TEST_F(TempDb, NextFreeCode) {
  // NextFreeCode gives one more than the highest code in use: an empty table gives 1, and codes 1,
  // 2 and 7 give 8, not the gap at 3; each table counts separately.
  EXPECT_EQ(db.NextFreeCode(TempTableKind::Families), 1);
  for (int code : {1, 2, 7})
    ASSERT_TRUE(db.Db().Exec(QStringLiteral("INSERT INTO Families (Code) VALUES (%1)").arg(code)));
  EXPECT_EQ(db.NextFreeCode(TempTableKind::Families), 8);
  EXPECT_EQ(db.NextFreeCode(TempTableKind::People), 1);
}

TEST_F(TempDb, ClearingKeepsTheUserDefinedFieldsAndEmptiesPictures) {
  ASSERT_TRUE(db.Db().Exec(QStringLiteral("INSERT INTO People (Code) VALUES (1)")));
  ASSERT_TRUE(
      db.Db().Exec(QStringLiteral("INSERT INTO UFields (RecType, FieldName) VALUES ('P', 'X')")));
  ASSERT_TRUE(db.Db().Exec(QStringLiteral("INSERT INTO Layers (Code) VALUES (1)")));
  // The added column and the raised version 301 must both survive the clearing.
  ASSERT_TRUE(db.Db().Exec(QStringLiteral("ALTER TABLE People ADD COLUMN \"Occupation\" TEXT")));
  ASSERT_TRUE(db.Db().Exec(QStringLiteral("PRAGMA user_version = 301")));
  // A file in the pictures folder is deleted by clearing, but a subfolder is kept.
  QDir().mkpath(db.PicturesFolder());
  QDir().mkpath(db.PicturesFolder() + "/keep");
  QFile pic(db.PicturesFolder() + "/a.jpg");
  pic.open(QIODevice::WriteOnly);
  pic.close();
  ASSERT_TRUE(db.ClearTempDatabase());
  // People is emptied while the UFields and Layers rows are kept.
  EXPECT_EQ(db.RowCount("People"), 0);
  EXPECT_EQ(db.RowCount("UFields"), 1);
  EXPECT_EQ(db.RowCount("Layers"), 1);
  // The file is made anew: the user-defined field, the indexes and the version come along.
  db.ForgetColumns();
  EXPECT_GE(db.ColumnIndex("People", "Occupation"), 0);
  // Code 1 can be inserted again, so the remade People table is empty but present.
  EXPECT_TRUE(db.Db().Exec(QStringLiteral("INSERT INTO People (Code) VALUES (1)")));
  SqlStmt v = db.Db().Prepare(QStringLiteral("PRAGMA user_version"));
  ASSERT_TRUE(v.Next());
  EXPECT_EQ(v.Int(0), 301);
  SqlStmt ix = db.Db().Prepare(QStringLiteral(
      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'People_IdxSurname'"));
  ASSERT_TRUE(ix.Next());
  EXPECT_EQ(ix.Int(0), 1);
  EXPECT_FALSE(QFile::exists(db.PicturesFolder() + "/a.jpg"));
  EXPECT_TRUE(QDir(db.PicturesFolder() + "/keep").exists());
}

TEST_F(TempDb, ClearingCopiesKeptRowsWithoutFiringTriggers) {
  // A table and a trigger of the user's own: both survive, and copying the kept rows does not
  // run the trigger again.
  ASSERT_TRUE(db.Db().Exec(QStringLiteral("CREATE TABLE FieldLog (Name TEXT)")));
  ASSERT_TRUE(db.Db().Exec(QStringLiteral(
      "CREATE TRIGGER LogFields AFTER INSERT ON UFields BEGIN INSERT INTO FieldLog VALUES "
      "(NEW.FieldName); END")));
  ASSERT_TRUE(
      db.Db().Exec(QStringLiteral("INSERT INTO UFields (RecType, FieldName) VALUES ('P', 'X')")));
  // The user's trigger has fired once, for the row inserted here.
  ASSERT_EQ(db.RowCount("FieldLog"), 1);
  ASSERT_TRUE(db.ClearTempDatabase());
  EXPECT_EQ(db.RowCount("UFields"), 1);
  // Still one log row: copying the kept UFields row into the new file did not fire the trigger.
  EXPECT_EQ(db.RowCount("FieldLog"), 1);
  ASSERT_TRUE(
      db.Db().Exec(QStringLiteral("INSERT INTO UFields (RecType, FieldName) VALUES ('F', 'Y')")));
  // The trigger was carried into the new file and still fires on a new insert.
  EXPECT_EQ(db.RowCount("FieldLog"), 2);
}

TEST_F(TempDb, ClearingWaitsForAnotherWriterAndLeavesItsWorkAlone) {
  // A second program in the middle of writing: the database is neither replaced nor emptied.
  SqlDb other;
  ASSERT_TRUE(other.Open(dir.filePath("Sylvoran_Temp/temp.db")));
  // BEGIN IMMEDIATE takes the write lock at once, so clearing cannot start while it is held.
  ASSERT_TRUE(other.Exec(QStringLiteral("BEGIN IMMEDIATE")));
  ASSERT_TRUE(other.Exec(QStringLiteral("INSERT INTO People (Code) VALUES (7)")));
  // Clearing fails rather than replacing the file or deleting the other connection's uncommitted
  // row.
  EXPECT_FALSE(db.ClearTempDatabase());
  ASSERT_TRUE(other.Commit());
  // After the commit the other connection's row is there, so the failed clearing removed nothing.
  EXPECT_EQ(db.RowCount("People"), 1);
  EXPECT_TRUE(db.ClearTempDatabase());
  EXPECT_EQ(db.RowCount("People"), 0);
}

TEST_F(TempDb, ColumnsIncludeUserDefinedFields) {
  // A DATE column plus its three companion columns, as in the schema's own date fields.
  ASSERT_TRUE(db.Db().Exec(QStringLiteral("ALTER TABLE Families ADD COLUMN \"Banns\" DATE")));
  for (const char* c : {"Banns~D", "Banns~J", "Banns~B"})
    ASSERT_TRUE(db.Db().Exec(QStringLiteral("ALTER TABLE Families ADD COLUMN \"%1\" TEXT").arg(c)));
  db.ForgetColumns();
  const int i = db.ColumnIndex("Families", "banns");
  // Families has 24 schema fields (indexes 0 to 23), so the user's "Banns" is index 24; its three
  // companions are grouped with it, and the name lookup ignores case.
  ASSERT_EQ(i, 24);
  EXPECT_TRUE(db.Columns("Families")[i].UserDefined);
  EXPECT_EQ(db.Columns("Families")[i].Type, TempFieldType::Date);
  // An unknown column name gives -1.
  EXPECT_EQ(db.ColumnIndex("Families", "nothing"), -1);
}

// An import reads the columns again only when the schema changed since they were read: by this
// connection or by another program on the same file.
TEST_F(TempDb, ColumnsAreReadAgainWhenTheSchemaChanged) {
  // With no schema change, ForgetColumnsIfChanged keeps the column list it already has.
  const auto before = db.TableColumns("People");
  db.ForgetColumnsIfChanged();
  EXPECT_EQ(db.TableColumns("People"), before);
  ASSERT_TRUE(db.Db().Exec(QStringLiteral("ALTER TABLE People ADD COLUMN \"Occupation\" TEXT")));
  // A change made through this connection is noticed.
  db.ForgetColumnsIfChanged();
  EXPECT_GE(db.ColumnIndex("People", "Occupation"), 0);
  {
    // The other connection is closed at the end of the block, before the checks below.
    SqlDb other;
    ASSERT_TRUE(other.Open(dir.filePath("Sylvoran_Temp/") + TTempDatabase::kFileName));
    ASSERT_TRUE(other.Exec(QStringLiteral("ALTER TABLE People ADD COLUMN \"Religion\" TEXT")));
  }
  EXPECT_EQ(db.ColumnIndex("People", "Religion"), -1); // still the list read before
  // A change made by another connection to the same file is also noticed.
  db.ForgetColumnsIfChanged();
  EXPECT_GE(db.ColumnIndex("People", "Religion"), 0);
}

} // namespace
} // namespace sylvoran
