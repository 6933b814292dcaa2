/*
 * Builds the fixed layout of the temporary database once and turns it into SQL text. BuildSchema
 * lists thirteen tables, each with its fields and indexes, and TempSchema keeps that list for the
 * life of the program. TempTable and TempTableDef::Field find tables and fields by name without
 * regard to case. CreateTableSql gives a CREATE TABLE statement carrying the primary key, followed
 * by CreateIndexSql's statements for the secondary indexes. SecondaryIndexNames gives the same
 * "Table_Index" names that CreateIndexSql creates, so dropping and restoring indexes stay in step
 * only while the two name them alike.
 */
#include "gedcom/TempDbSchema.h"

namespace sylvoran {

namespace {

using T = TempFieldType;

// Each date takes four columns in a row: the date itself, then its text (up to 60 characters), its
// day number and its record (70 bytes), named by DateTextField, DateDayField and DateRecField.
// TTempDatabase::TableColumns treats a user-defined field as a date when the same three companion
// names exist.
void AddDate(std::vector<TempFieldDef>& f, const QString& x) {
  f.push_back({x, T::Date, 0});
  f.push_back({DateTextField(x), T::String, 60});
  f.push_back({DateDayField(x), T::Integer, 0});
  f.push_back({DateRecField(x), T::Bytes, 70});
}

// The primary key is unique and never case-insensitive. Keys are split on ';', so a field name
// cannot hold a semicolon; "PersonCode;Date of change~J;Order" gives three keys.
TempIndexDef Primary(const QString& fields) {
  return {QStringLiteral("Primary"), fields.split(';'), true, true, false};
}
// Always a secondary index. It is created as "Table_name" and is dropped by DropImportIndexes when
// its table is one an import fills.
TempIndexDef Index(const QString& name, const QString& fields, bool unique, bool nocase) {
  return {name, fields.split(';'), false, unique, nocase};
}

// The order of the tables here is the order in which CreateTempTables creates them and
// RestoreIndexes walks them.
std::vector<TempTableDef> BuildSchema() {
  std::vector<TempTableDef> s;

  { // People: 39 fields
    TempTableDef t{QStringLiteral("People"), QStringLiteral("HBPro People"), {}, {}};
    auto& f = t.Fields;
    f.push_back({QStringLiteral("Code"), T::Integer, 0});
    f.push_back({QStringLiteral("Description"), T::String, 120});
    f.push_back({QStringLiteral("Surname"), T::String, 60});
    f.push_back({QStringLiteral("Firstnames"), T::String, 60});
    f.push_back({QStringLiteral("Male"), T::Boolean, 0});
    AddDate(f, QStringLiteral("Birth date"));
    f.push_back({QStringLiteral("Birth place"), T::String, 60});
    AddDate(f, QStringLiteral("Christening date"));
    f.push_back({QStringLiteral("Christening place"), T::String, 60});
    AddDate(f, QStringLiteral("Death date"));
    f.push_back({QStringLiteral("Death place"), T::String, 60});
    AddDate(f, QStringLiteral("Burial date"));
    f.push_back({QStringLiteral("Burial place"), T::String, 60});
    f.push_back({QStringLiteral("Tag"), T::SmallInt, 0});
    AddDate(f, QStringLiteral("Search date"));
    f.push_back({QStringLiteral("Search place"), T::String, 60});
    f.push_back({QStringLiteral("Dead"), T::Boolean, 0});
    AddDate(f, QStringLiteral("Change date"));
    f.push_back({QStringLiteral("Changed"), T::Boolean, 0});
    f.push_back({QStringLiteral("Soundex"), T::String, 4});
    f.push_back({QStringLiteral("Metaphone"), T::String, 10});
    // Only the first index is primary. Index names are prefixed with the table's name, so People's
    // IdxSoundex and Aliases' IdxSoundex do not clash in SQLite's single namespace for indexes. In
    // IdxBirthDate only Surname and Firstnames are String fields and get NOCASE; the "~J" keys are
    // never String or Memo fields, so they keep the default collation.
    t.Indexes = {
        Primary(QStringLiteral("Code")),
        Index(QStringLiteral("IdxBirthDate"),
              QStringLiteral("Birth date~J;Christening date~J;Surname;Firstnames"), false, true),
        Index(QStringLiteral("IdxBirthPlace"),
              QStringLiteral("Birth place;Birth date~J;Christening date~J;Surname"), false, true),
        Index(QStringLiteral("IdxFirstNames"), QStringLiteral("Firstnames;Surname;Search date~J"),
              false, true),
        Index(QStringLiteral("IdxSurname"), QStringLiteral("Surname;Firstnames;Search date~J"),
              false, true),
        Index(QStringLiteral("IdxSearchDate"), QStringLiteral("Search date~J;Surname;Firstnames"),
              false, true),
        Index(QStringLiteral("IdxSearchPlace"),
              QStringLiteral("Search place;Search date~J;Surname"), false, true),
        Index(QStringLiteral("IdxChange"), QStringLiteral("Change date~J;Code"), false, false),
        Index(QStringLiteral("IdxSoundex"),
              QStringLiteral("Soundex;Surname;Firstnames;Search date~J"), false, true),
        Index(QStringLiteral("IdxMetaphone"),
              QStringLiteral("Metaphone;Surname;Firstnames;Search date~J"), false, true),
    };
    s.push_back(std::move(t));
  }
  { // Aliases
    TempTableDef t{QStringLiteral("Aliases"), QStringLiteral("HBPro Aliases"), {}, {}};
    // Unlike AddDate, these date companions are listed by hand, with the "~J" column placed before
    // Order. Order is AutoInc, which only declares the column INTEGER; with a primary key of three
    // columns, SQLite fills in no values for it.
    t.Fields = {
        {QStringLiteral("PersonCode"), T::Integer, 0},
        {QStringLiteral("Date of change~J"), T::Integer, 0},
        {QStringLiteral("Order"), T::AutoInc, 0},
        {QStringLiteral("Date of change"), T::Date, 0},
        {QStringLiteral("Date of change~D"), T::String, 60},
        {QStringLiteral("Date of change~B"), T::Bytes, 70},
        {QStringLiteral("Surname"), T::String, 60},
        {QStringLiteral("Firstnames"), T::String, 60},
        {QStringLiteral("Soundex"), T::String, 4},
        {QStringLiteral("Metaphone"), T::String, 10},
    };
    // The primary key lets one person have several aliases, told apart by change day and Order.
    t.Indexes = {
        Primary(QStringLiteral("PersonCode;Date of change~J;Order")),
        Index(QStringLiteral("SurnIdx"), QStringLiteral("PersonCode;Surname;Order"), false, true),
        Index(QStringLiteral("IdxSoundex"), QStringLiteral("Soundex;Surname;Firstnames"), false,
              true),
        Index(QStringLiteral("IdxMetaphone"), QStringLiteral("Metaphone;Surname;Firstnames"), false,
              true),
    };
    s.push_back(std::move(t));
  }
  { // Families: 24 fields
    TempTableDef t{QStringLiteral("Families"), QStringLiteral("HBPro Families"), {}, {}};
    auto& f = t.Fields;
    f.push_back({QStringLiteral("Code"), T::Integer, 0});
    f.push_back({QStringLiteral("Description"), T::String, 120});
    AddDate(f, QStringLiteral("Marriage date"));
    f.push_back({QStringLiteral("Marriage place"), T::String, 60});
    AddDate(f, QStringLiteral("Divorce date"));
    f.push_back({QStringLiteral("Divorce place"), T::String, 60});
    f.push_back({QStringLiteral("FamRect"), T::Integer, 0});
    f.push_back({QStringLiteral("FamRectX"), T::Integer, 0});
    f.push_back({QStringLiteral("FamRectY"), T::Integer, 0});
    f.push_back({QStringLiteral("FamRectName"), T::String, 100});
    f.push_back({QStringLiteral("Fathers name"), T::String, 60});
    f.push_back({QStringLiteral("Mothers name"), T::String, 60});
    AddDate(f, QStringLiteral("Change date"));
    f.push_back({QStringLiteral("Changed"), T::Boolean, 0});
    f.push_back({QStringLiteral("Layer"), T::Integer, 0});
    t.Indexes = {
        Primary(QStringLiteral("Code")),
        Index(QStringLiteral("IdxMarrDate"), QStringLiteral("Marriage date~J;Marriage place"),
              false, true),
        Index(QStringLiteral("IdxMarrPlace"), QStringLiteral("Marriage place;Marriage date~J"),
              false, true),
        Index(QStringLiteral("IdxFather"), QStringLiteral("Fathers name;Marriage date~J"), false,
              true),
        Index(QStringLiteral("IdxMother"), QStringLiteral("Mothers name;Marriage date~J"), false,
              true),
        Index(QStringLiteral("IdxChange"), QStringLiteral("Change date~J;Code"), false, false),
        Index(QStringLiteral("IdxLayer"), QStringLiteral("Layer;Code"), false, false),
    };
    s.push_back(std::move(t));
  }
  { // Links
    TempTableDef t{QStringLiteral("Links"), QStringLiteral("HBPro People/Family links"), {}, {}};
    // With the primary key on RecType, PersFam and ChildMarr, a person–family pair appears at most
    // once for each RecType. Order is a REAL column, so a new link can be ordered between two
    // others without renumbering them.
    t.Fields = {
        {QStringLiteral("RecType"), T::String, 1},    {QStringLiteral("PersFam"), T::Integer, 0},
        {QStringLiteral("ChildMarr"), T::Integer, 0}, {QStringLiteral("Order"), T::Float, 0},
        {QStringLiteral("Definite"), T::Boolean, 0},
    };
    t.Indexes = {
        Primary(QStringLiteral("RecType;PersFam;ChildMarr")),
        Index(QStringLiteral("CFMIdx"), QStringLiteral("RecType;ChildMarr"), false, false),
        Index(QStringLiteral("OrderIdx"), QStringLiteral("RecType;PersFam;Order"), false, false),
    };
    s.push_back(std::move(t));
  }
  { // Sources: the source citations
    TempTableDef t{QStringLiteral("Sources"), QStringLiteral("HBPro Source citations"), {}, {}};
    t.Fields = {
        {QStringLiteral("Order"), T::Integer, 0},      {QStringLiteral("RecordType"), T::String, 1},
        {QStringLiteral("RecordCode"), T::Integer, 0}, {QStringLiteral("FieldName"), T::String, 30},
        {QStringLiteral("Document"), T::Integer, 0},   {QStringLiteral("Page"), T::String, 60},
        {QStringLiteral("Quay"), T::SmallInt, 0},      {QStringLiteral("Notes"), T::Memo, 0},
    };
    // A primary key of one column declared INTEGER makes that column SQLite's rowid, so inserting
    // NULL there gets a new number. The same holds for the Code keys of People, Families,
    // Documents, Repositories and Layers.
    t.Indexes = {
        Primary(QStringLiteral("Order")),
        Index(QStringLiteral("RecordIdx"), QStringLiteral("RecordType;RecordCode;FieldName;Order"),
              false, false),
        Index(QStringLiteral("QuayIdx"), QStringLiteral("RecordType;RecordCode;FieldName;Quay"),
              false, false),
        Index(QStringLiteral("SourceIdx"), QStringLiteral("Document;Page;Order"), false, false),
        Index(QStringLiteral("FieldIdx"), QStringLiteral("RecordType;FieldName;Order"), false,
              false),
    };
    s.push_back(std::move(t));
  }
  { // Documents: the sources
    TempTableDef t{QStringLiteral("Documents"), QStringLiteral("HBPro Source documents"), {}, {}};
    t.Fields = {
        {QStringLiteral("Code"), T::Integer, 0},
        {QStringLiteral("Title"), T::String, 60},
        {QStringLiteral("Author"), T::String, 60},
        {QStringLiteral("Publication"), T::Memo, 0},
        {QStringLiteral("Repository"), T::Integer, 0},
        {QStringLiteral("Repositorys ref"), T::String, 60},
        {QStringLiteral("Media"), T::String, 60},
        {QStringLiteral("Notes"), T::Memo, 0},
    };
    t.Indexes = {
        Primary(QStringLiteral("Code")),
        Index(QStringLiteral("TitleIdx"), QStringLiteral("Title;Code"), false, true),
        Index(QStringLiteral("RepoIdx"), QStringLiteral("Repository;Code"), false, false),
    };
    s.push_back(std::move(t));
  }
  { // Repositories
    TempTableDef t{
        QStringLiteral("Repositories"), QStringLiteral("HBPro Source repositories"), {}, {}};
    t.Fields = {
        {QStringLiteral("Code"), T::Integer, 0},  {QStringLiteral("Name"), T::String, 60},
        {QStringLiteral("Address"), T::Memo, 0},  {QStringLiteral("Phone"), T::String, 20},
        {QStringLiteral("Email"), T::String, 60}, {QStringLiteral("Web site"), T::String, 60},
        {QStringLiteral("Notes"), T::Memo, 0},
    };
    t.Indexes = {
        Primary(QStringLiteral("Code")),
        Index(QStringLiteral("NameIdx"), QStringLiteral("Name;Code"), false, true),
    };
    s.push_back(std::move(t));
  }
  { // Pictures
    TempTableDef t{QStringLiteral("Pictures"), QStringLiteral("HBPro Pictures"), {}, {}};
    t.Fields = {
        {QStringLiteral("RecordType"), T::String, 1},
        {QStringLiteral("RecordCode"), T::Integer, 0},
        {QStringLiteral("Code"), T::Integer, 0},
        {QStringLiteral("Order"), T::Float, 0},
        {QStringLiteral("InPrints"), T::Boolean, 0},
        {QStringLiteral("Description"), T::String, 150},
        {QStringLiteral("Filename"), T::String, 60},
        {QStringLiteral("Width"), T::SmallInt, 0},
        {QStringLiteral("Height"), T::SmallInt, 0},
        {QStringLiteral("Image"), T::Graphic, 0},
    };
    // CodeIdx makes a picture's Code unique across all records, while the primary key is only
    // unique within a record. OrderIdx rejects two pictures of one record with the same Order.
    t.Indexes = {
        Primary(QStringLiteral("RecordType;RecordCode;Code")),
        Index(QStringLiteral("CodeIdx"), QStringLiteral("Code"), true, false),
        Index(QStringLiteral("OrderIdx"), QStringLiteral("RecordType;RecordCode;Order"), true,
              false),
    };
    s.push_back(std::move(t));
  }
  { // Objects
    TempTableDef t{QStringLiteral("Objects"), QStringLiteral("HBPro OLE Objects"), {}, {}};
    t.Fields = {
        {QStringLiteral("RecordType"), T::String, 1},
        {QStringLiteral("RecordCode"), T::Integer, 0},
        {QStringLiteral("Code"), T::AutoInc, 0},
        {QStringLiteral("Order"), T::Float, 0},
        {QStringLiteral("Description"), T::String, 150},
        {QStringLiteral("Object"), T::Blob, 0},
    };
    // As in Pictures, two objects of one record cannot share an Order value.
    t.Indexes = {
        Primary(QStringLiteral("RecordType;RecordCode;Code")),
        Index(QStringLiteral("OrderIdx"), QStringLiteral("RecordType;RecordCode;Order"), true,
              false),
    };
    s.push_back(std::move(t));
  }
  { // Notes
    TempTableDef t{QStringLiteral("Notes"), QStringLiteral("HBPro Notes"), {}, {}};
    t.Fields = {
        {QStringLiteral("RecordType"), T::String, 1},
        {QStringLiteral("RecordCode"), T::Integer, 0},
        {QStringLiteral("Code"), T::AutoInc, 0},
        {QStringLiteral("Description"), T::String, 60},
        {QStringLiteral("PrivacyLevel"), T::SmallInt, 0},
        {QStringLiteral("Notes"), T::Memo, 0},
    };
    // Notes has a primary key only; CreateIndexSql gives it no statements.
    t.Indexes = {Primary(QStringLiteral("RecordType;RecordCode;Code"))};
    s.push_back(std::move(t));
  }
  { // UFields: the user-defined fields
    TempTableDef t{QStringLiteral("UFields"), QStringLiteral("HBPro User-defined fields"), {}, {}};
    t.Fields = {
        {QStringLiteral("RecType"), T::String, 1}, {QStringLiteral("FieldName"), T::String, 25},
        {QStringLiteral("GEDTag1"), T::String, 5}, {QStringLiteral("GEDTag2"), T::String, 5},
        {QStringLiteral("GEDTag3"), T::String, 5}, {QStringLiteral("PrivacyLevel"), T::SmallInt, 0},
    };
    // One row per record type and field name; GEDIdx finds a field by its up to three GEDCOM tags.
    t.Indexes = {
        Primary(QStringLiteral("RecType;FieldName")),
        Index(QStringLiteral("GEDIdx"), QStringLiteral("RecType;GEDTag1;GEDTag2;GEDTag3"), false,
              false),
    };
    s.push_back(std::move(t));
  }
  { // Layers
    TempTableDef t{QStringLiteral("Layers"), QStringLiteral("HBPro Layers"), {}, {}};
    t.Fields = {{QStringLiteral("Code"), T::Integer, 0},
                {QStringLiteral("Description"), T::String, 60}};
    // DescIdx is unique and case-insensitive, so two layers whose descriptions differ only in case
    // are rejected.
    t.Indexes = {Primary(QStringLiteral("Code")),
                 Index(QStringLiteral("DescIdx"), QStringLiteral("Description"), true, true)};
    s.push_back(std::move(t));
  }
  { // PLayers
    TempTableDef t{QStringLiteral("PLayers"), QStringLiteral("HBPro Person Layers"), {}, {}};
    t.Fields = {{QStringLiteral("PersonCode"), T::Integer, 0},
                {QStringLiteral("LayerCode"), T::Integer, 0}};
    // The primary key stops a person from being placed in the same layer twice; LayerIdx lists the
    // people of a layer.
    t.Indexes = {Primary(QStringLiteral("PersonCode;LayerCode")),
                 Index(QStringLiteral("LayerIdx"), QStringLiteral("LayerCode"), false, false)};
    s.push_back(std::move(t));
  }
  return s;
}

// Maps a field type to the column type named in CREATE TABLE. Sizes never reach the SQL, so
// lengths are not enforced by SQLite. Under SQLite's affinity rules "DATE" gives NUMERIC affinity.
QString SqlType(TempFieldType t) {
  switch (t) {
  case T::String:
  case T::Memo:
    return QStringLiteral("TEXT");
  case T::Integer:
  case T::SmallInt:
  case T::Boolean:
  case T::AutoInc:
    return QStringLiteral("INTEGER");
  case T::Float:
    return QStringLiteral("REAL");
  case T::Date:
    return QStringLiteral("DATE");
  case T::Bytes:
  case T::Blob:
  case T::Graphic:
    return QStringLiteral("BLOB");
  }
  // Reached only for a value outside the enumerators; such a column is declared TEXT.
  return QStringLiteral("TEXT");
}

} // namespace

// A linear search for the first field whose name matches regardless of case; null when there is
// none.
const TempFieldDef* TempTableDef::Field(const QString& name) const {
  for (const TempFieldDef& f : Fields) {
    if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
      return &f;
  }
  return nullptr;
}

// Built on the first call, with thread-safe initialization of a function-local static. The vector
// never changes afterwards, so the pointers TempTable and Field return stay valid until the
// program ends.
const std::vector<TempTableDef>& TempSchema() {
  static const std::vector<TempTableDef> schema = BuildSchema();
  return schema;
}

// Null for a table the schema does not know. RowCount then falls back to asking the database
// whether the table exists.
const TempTableDef* TempTable(const QString& name) {
  for (const TempTableDef& t : TempSchema()) {
    if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
      return &t;
  }
  return nullptr;
}

// Every double quote inside the name is doubled and the whole is wrapped in double quotes, so any
// name, spaces included, is used as an identifier. For example, a"b becomes "a""b".
QString QuoteIdent(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// The first statement creates the table and the rest create its secondary indexes. For Layers this
// gives CREATE TABLE "Layers" ("Code" INTEGER, "Description" TEXT, PRIMARY KEY ("Code")), then
// CREATE UNIQUE INDEX IF NOT EXISTS "Layers_DescIdx" ON "Layers" ("Description" COLLATE NOCASE).
QStringList CreateTableSql(const TempTableDef& table) {
  QStringList sql;
  QStringList cols;
  for (const TempFieldDef& f : table.Fields)
    cols << QuoteIdent(f.Name) + QLatin1Char(' ') + SqlType(f.Type);
  // Each primary index adds one PRIMARY KEY clause after the columns; every table in BuildSchema
  // has exactly one primary index.
  for (const TempIndexDef& ix : table.Indexes) {
    if (!ix.Primary)
      continue;
    QStringList keys;
    for (const QString& k : ix.Fields)
      keys << QuoteIdent(k);
    cols << QStringLiteral("PRIMARY KEY (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  sql << QStringLiteral("CREATE TABLE ") + QuoteIdent(table.Name) + QStringLiteral(" (") +
             cols.join(QStringLiteral(", ")) + QLatin1Char(')');
  sql << CreateIndexSql(table);
  return sql;
}

// These names must match the ones built in CreateIndexSql, or DropImportIndexes would drop
// nothing, because it uses DROP INDEX IF EXISTS.
QStringList SecondaryIndexNames(const TempTableDef& table) {
  QStringList names;
  for (const TempIndexDef& ix : table.Indexes) {
    if (!ix.Primary)
      names << table.Name + QLatin1Char('_') + ix.Name;
  }
  return names;
}

// IF NOT EXISTS lets RestoreIndexes run again over a table whose indexes still exist. It also lets
// CreateTableSql's statements run after a table was dropped, since dropping a table drops its
// indexes too.
QStringList CreateIndexSql(const TempTableDef& table) {
  QStringList sql;
  for (const TempIndexDef& ix : table.Indexes) {
    if (ix.Primary)
      continue;
    QStringList keys;
    for (const QString& k : ix.Fields) {
      const TempFieldDef* f = table.Field(k);
      // A key that names no field of the table, or a field that is not String or Memo, keeps the
      // default binary collation even in a case-insensitive index.
      const bool text = f && (f->Type == T::String || f->Type == T::Memo);
      keys << QuoteIdent(k) +
                  (ix.CaseInsensitive && text ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    sql << QStringLiteral("CREATE ") + (ix.Unique ? QStringLiteral("UNIQUE ") : QString()) +
               QStringLiteral("INDEX IF NOT EXISTS ") +
               QuoteIdent(table.Name + QLatin1Char('_') + ix.Name) + QStringLiteral(" ON ") +
               QuoteIdent(table.Name) + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) +
               QLatin1Char(')');
  }
  return sql;
}

} // namespace sylvoran
