#pragma once

// Helpers of the GEDCOM tests: fixture files in a temporary folder, an import into a
// temporary database there, and queries over the result.

#include "dates/DateSettings.h"
#include "gedcom/GedImport.h"
#include "gedcom/TempDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sylvoran::testing {

inline QString GrammarPath() {
  return QStringLiteral(SYLVORAN_DATA_DIR "/GED55.GMR");
}
inline QString TestdataPath(const char* name) {
  return QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/") + QString::fromUtf8(name);
}

// Dates written "3 Dec 1900" as the examples show them.
inline DateSettings TestDates() {
  DateSettings d;
  d.Output = DateStyle{1, U' ', false};
  return d;
}

class GedImportFixture {
public:
  GedImportFixture() {
    paths.GrammarFile = GrammarPath();
    paths.ErrorLog = dir.filePath(QStringLiteral("GedErr.txt"));
    paths.TempFolder = dir.filePath(QStringLiteral("Sylvoran_Temp"));
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  }

  // Imports a file; the database stays open for queries.
  GedImportResult Import(const QString& path) {
    db = std::make_unique<TTempDatabase>();
    importer = std::make_unique<TGedcomImporter>(paths);
    importer->AskNextPart = askNextPart;
    db->Open(paths.TempFolder);
    importer->PrepareDatabase(*db, path, QString(), nullptr);
    result = importer->ImportGEDCOM(*db, path, options, dates, nullptr, nullptr);
    return result;
  }

  // Imports GEDCOM text (lines joined with LF).
  GedImportResult ImportText(const QByteArray& text) {
    return Import(Write(QStringLiteral("test.ged"), text));
  }

  QString LogText() const {
    QFile f(paths.ErrorLog);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  }

  // The log's entries between its heading and its closing lines.
  QStringList LogErrors() const {
    QStringList out;
    for (const QString& line : LogText().split(QLatin1Char('\n'))) {
      if (line.startsWith(QStringLiteral("    *** ")))
        out << line.mid(8);
    }
    return out;
  }

  QVariant Value(const QString& sql, const QVariantList& args = {}) {
    SqlStmt q = db->Db().Prepare(sql);
    for (int i = 0; i < args.size(); ++i)
      q.BindValue(i + 1, args[i]);
    return q.Next() ? q.Value(0) : QVariant();
  }

  QList<QVariantList> Rows(const QString& sql, const QVariantList& args = {}) {
    QList<QVariantList> rows;
    SqlStmt q = db->Db().Prepare(sql);
    for (int i = 0; i < args.size(); ++i)
      q.BindValue(i + 1, args[i]);
    while (q.Next()) {
      QVariantList row;
      for (int c = 0; c < q.ColumnCount(); ++c)
        row << q.Value(c);
      rows << row;
    }
    return rows;
  }

  int Count(const QString& table) { return db->RowCount(table); }

  QTemporaryDir dir;
  GedImportPaths paths;
  GedImportOptions options;
  DateSettings dates = TestDates();
  std::function<QString(const QString& wanted)> askNextPart;
  std::unique_ptr<TTempDatabase> db;
  std::unique_ptr<TGedcomImporter> importer;
  GedImportResult result;
};

// A small GEDCOM file: a header naming the character set, the given records and a trailer.
inline QByteArray Ged(const QByteArray& records, const QByteArray& charset = "ANSI",
                      const QByteArray& source = "TEST") {
  return "0 HEAD\n1 SOUR " + source + "\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR " +
         charset + "\n" + records + "0 TRLR\n";
}

} // namespace sylvoran::testing
