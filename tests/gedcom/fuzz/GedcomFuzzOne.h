#pragma once

// One run of the GEDCOM reader and record mapper over arbitrary bytes, shared by the libFuzzer
// target and by the test that replays the inputs that ever found a fault. A crash, a sanitizer
// report or a broken family model is a finding.

#include "dates/DateSettings.h"
#include "gedcom/GedImport.h"
#include "gedcom/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace sylvoran::fuzz {

class GedcomFuzzer {
public:
  // What the bytes are taken as: a file of any version, the records of a GEDCOM 7 file (its
  // header is put before them, so that every input reaches the GEDCOM 7 reader), or a GEDZIP
  // archive.
  enum class Input { Gedcom, Gedcom7, Gedzip };

  explicit GedcomFuzzer(const QString& grammar, Input input = Input::Gedcom) : input_(input) {
    paths_.GrammarFile = grammar;
    paths_.ErrorLog.clear(); // the log stays in memory
    importer_ = std::make_unique<TGedcomImporter>(paths_);
    // Dropping the indexes and making them again took a third of the time of a tiny input;
    // the reader and the mapper run the same either way.
    importer_->SetKeepIndexes(true);
    // One database in memory for every input, emptied before each import as the program
    // empties its own: a file on disk held the fuzzer to a few inputs a second, and a new
    // database per input spent most of its time making and reading the tables' schema.
    db_.OpenInMemory();
  }

  // Imports the bytes as a file; false when the import could not run at all.
  bool Run(const QByteArray& bytes) {
    const QString path = dir_.filePath(input_ == Input::Gedzip ? QStringLiteral("input.gdz")
                                                               : QStringLiteral("input.ged"));
    {
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
      if (input_ == Input::Gedcom7)
        f.write("0 HEAD\n1 GEDC\n2 VERS 7.0\n");
      f.write(bytes);
    }
    TTempDatabase& db = db_;
    if (importer_->PrepareDatabase(db, path, QString(), nullptr) != GedDatabaseChoice::Import)
      return false;
    GedImportOptions options;
    options.DupTagsFirst = (bytes.size() % 2) == 0; // both ways of treating repeated tags
    const GedImportResult r = importer_->ImportGEDCOM(db, path, options, dates_, nullptr, nullptr);
    if (r.Result == GedImportResult::Status::GrammarError)
      std::abort(); // the grammar must always load
    CheckFamilyModel(db);
    return true;
  }

private:
  static qint64 One(TTempDatabase& db, const char* sql) {
    SqlStmt q = db.Db().Prepare(QString::fromLatin1(sql));
    return q.Next() ? q.Int(0) : -1;
  }

  // What the completion promises: a child in at most one family, at most two partners in a
  // family, every link between stored records.
  static void CheckFamilyModel(TTempDatabase& db) {
    if (One(db, "SELECT COUNT(*) FROM (SELECT ChildMarr FROM Links WHERE RecType = 'F' "
                "GROUP BY ChildMarr HAVING COUNT(*) > 1)") != 0 ||
        One(db, "SELECT COUNT(*) FROM (SELECT ChildMarr FROM Links WHERE RecType = 'P' "
                "GROUP BY ChildMarr HAVING COUNT(*) > 2)") != 0 ||
        One(db, "SELECT COUNT(*) FROM Links l WHERE NOT EXISTS (SELECT 1 FROM People p WHERE "
                "p.Code = CASE l.RecType WHEN 'F' THEN l.ChildMarr ELSE l.PersFam END)") != 0 ||
        One(db, "SELECT COUNT(*) FROM Links l WHERE NOT EXISTS (SELECT 1 FROM Families f WHERE "
                "f.Code = CASE l.RecType WHEN 'F' THEN l.PersFam ELSE l.ChildMarr END)") != 0 ||
        !db.HasTables())
      std::abort();
  }

  Input input_;
  QTemporaryDir dir_;
  GedImportPaths paths_;
  DateSettings dates_;
  std::unique_ptr<TGedcomImporter> importer_;
  TTempDatabase db_;
};

} // namespace sylvoran::fuzz
