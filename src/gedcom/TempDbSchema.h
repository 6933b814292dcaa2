#pragma once

// The table layout of the temporary database: every table with its fields, types, sizes and
// indexes, in one table that the database is created from. Nothing else names a column in SQL.

#include <QString>
#include <QStringList>

#include <vector>

namespace sylvoran {

enum class TempFieldType {
  String,   // up to Size characters
  Integer,  // 32-bit
  SmallInt, // 16-bit
  Boolean,
  Float,
  Date,  // kept empty by the program's own writes (the companions hold the date)
  Bytes, // exactly Size bytes
  Memo,
  Blob,
  Graphic,
  AutoInc, // an integer numbered when the row is added
};

struct TempFieldDef {
  QString Name;
  TempFieldType Type = TempFieldType::String;
  int Size = 0;
};

struct TempIndexDef {
  QString Name; // "Primary" for the primary index
  QStringList Fields;
  bool Primary = false;
  bool Unique = false;
  bool CaseInsensitive = false;
};

struct TempTableDef {
  QString Name;        // table name ("People")
  QString Description; // "HBPro People"
  std::vector<TempFieldDef> Fields;
  std::vector<TempIndexDef> Indexes;

  const TempFieldDef* Field(const QString& name) const; // ignoring case
};

// The thirteen tables in the order they are created: People, Aliases, Families, Links, Sources,
// Documents, Repositories, Pictures, Objects, Notes, UFields, Layers, PLayers.
const std::vector<TempTableDef>& TempSchema();
const TempTableDef* TempTable(const QString& name);

// The four fields of a date field X: X, X~D (display text), X~J (day number), X~B (record).
inline QString DateTextField(const QString& x) {
  return x + QStringLiteral("~D");
}
inline QString DateDayField(const QString& x) {
  return x + QStringLiteral("~J");
}
inline QString DateRecField(const QString& x) {
  return x + QStringLiteral("~B");
}

// The SQL that creates a table and its indexes (identifiers quoted, from the schema only).
QStringList CreateTableSql(const TempTableDef& table);
// The SQL that creates the table's secondary indexes, and the names of those indexes.
QStringList CreateIndexSql(const TempTableDef& table);
QStringList SecondaryIndexNames(const TempTableDef& table);

// Quotes an identifier for SQL: "name" with every inner quote doubled.
QString QuoteIdent(const QString& name);

} // namespace sylvoran
