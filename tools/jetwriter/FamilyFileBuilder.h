#pragma once

#include "JetWriter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace sylvoran {

// The tables and columns of a family file as this program reads them, for writing test and
// benchmark files. Version 8 and later files have the event-link table "tblEX" and the
// global "ID" numbers of people and marriages; older files keep the owner of an event in
// "tblER" itself.
struct FamilyTableSchema {
  QString Name;
  QList<JetColumn> Columns;
};
QList<FamilyTableSchema> FamilyFileSchema(int version);

// Writes a family file row by row. Rows are given as field name/value maps (names ignore
// case); fields left out get their default: 0 for record numbers and flags, -99999999 for
// sort dates ("...SD"), NULL for everything else.
class FamilyFileBuilder {
public:
  // version 0 writes no "Version" row. Tables named in `omit` are left out of the file.
  explicit FamilyFileBuilder(int version, const QStringList& omit = {});
  ~FamilyFileBuilder();

  // The "Version" setting as written (for example "10" or "8.0"); default: the number.
  void SetVersionText(const QString& text);
  // Another "tblHR" row.
  void AddSetting(const QString& item, const QString& setting);
  // Adds a row; false (with the reason in LastError()) for an unknown table or field or a
  // value that the column cannot hold.
  bool Add(const QString& table, const QVariantMap& fields);
  const QString& LastError() const { return error_; }

  bool Save(const QString& path);
  int Version() const { return version_; }

private:
  bool Flush();

  int version_ = 0;
  QString versionText_;
  bool versionWritten_ = false;
  QList<std::pair<QString, QString>> settings_;
  std::unique_ptr<JetWriter> writer_;
  struct TableInfo {
    int Handle = -1;
    QList<JetColumn> Columns;
    QHash<QString, int> ByName; // case-folded
  };
  QHash<QString, TableInfo> tables_; // by case-folded name
  QString error_;
};

} // namespace sylvoran
