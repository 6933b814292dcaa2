#pragma once

// Importing a GEDCOM file into the temporary database: loading the grammar, preparing the
// database, the walk of the file with the record mapper, the completion passes and the
// statistics.

#include "dates/DateSettings.h"
#include "gedcom/GedGrammar.h"
#include "gedcom/GedImportOptions.h"
#include "gedcom/GedMapper.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace sylvoran {

class MessageService;
class ProgressService;
class TTempDatabase;

// Where the import finds its grammar and writes its log and database. The caller takes them
// from the program's folders (AppPaths); this module knows no folder of its own.
struct GedImportPaths {
  QString GrammarFile; // the data folder's "GED55.GMR"
  QString ErrorLog;    // the documents folder's "GedErr.txt"; empty: the log is kept in memory
  QString TempFolder;  // the temporary database folder

  // The GEDCOM 7 structure grammar: "gedcom7/grammar.gedstruct" beside the grammar file.
  QString StructGrammar() const;
};

struct GedImportResult {
  enum class Status {
    Done,          // the file was read and completed (errors in the file are in the log)
    GrammarError,  // the grammar file is missing or bad: nothing was read
    OpenFailed,    // the first file could not be opened: nothing was read
    NotGedcom,     // the file does not begin with a GEDCOM header: nothing was read
    DatabaseError, // the temporary database could not be opened or written
    Cancelled,     // the user cancelled the options window
    Aborted,       // the user pressed Abort
  };
  Status Result = Status::Done;
  QString Error; // why, for GrammarError, OpenFailed, NotGedcom and DatabaseError

  int LineCount = 0;
  int TagCount = 0;
  int ErrorCount = 0;
  int ExtensionCount = 0;       // extension tags ("_TAG") passed over, which are no errors
  QString Version;              // the version read: "GEDCOM 7.0", "GEDCOM 5.5.1"
  std::vector<TNextCode> Codes; // FAM, INDI, OBJE, NOTE, REPO, SOUR, SUBN, SUBM
  QStringList SubmitterLines;
  QStringList HeaderLines;
  QString ErrorLogPath;
  QString ErrorLogText; // the log, when it was kept in memory
  // The part of a split file that was required but not found: the import holds only what
  // was read before it. Empty when the file was read to its end.
  QString MissingPart;

  bool Ok() const { return Result == Status::Done; }
  // The statistics window's lines: "N lines read", "N tags processed", "N errors found".
  QStringList Stats1() const;
  // One line "N TAG records" for each kind of record the import made, in the list's order.
  QStringList Stats2() const;
};

// What to do with a temporary database that already holds an import.
enum class GedDatabaseChoice { Import, UseExisting, Cancel };

class TGedcomImporter {
public:
  explicit TGedcomImporter(GedImportPaths paths);

  // Sets the paths and marks the grammar as not loaded.
  void ResetGEDCOMPaths(const GedImportPaths& paths);
  const GedImportPaths& Paths() const { return paths_; }

  // Loads the grammar unless it is loaded. False, with the reason, when it is missing or bad.
  bool LoadGrammar(QString* error = nullptr);
  const TGedGrammar& Grammar() const { return grammar_; }
  // Loads the GEDCOM 7 grammar (and the 5.5 grammar it takes its actions from) unless loaded.
  bool LoadGrammar7(QString* error = nullptr);
  const TGedGrammar& Grammar7() const { return grammar7_; }

  // Opens the temporary database and makes it ready for the import of `file`: when it already
  // holds the file imported last (`lastImported`) the user is asked whether to use it again
  // (only when `messages` is given); otherwise it is emptied, or created when it has no tables.
  GedDatabaseChoice PrepareDatabase(TTempDatabase& db, const QString& file,
                                    const QString& lastImported, MessageService* messages);

  // Runs one import into the prepared database. `options` may be changed by the options
  // window (interactive imports ask through `ask` at the first record) and by the file's source
  // system. The grammar error is shown through `messages` when given.
  GedImportResult ImportGEDCOM(TTempDatabase& db, const QString& file, GedImportOptions& options,
                               const DateSettings& dates, MessageService* messages,
                               ProgressService* progress, bool interactive = false,
                               GedOptionsQuestion ask = {});

  // Whether an import drops the secondary indexes of the tables it fills and makes them again
  // at its end (the default, much quicker for files of any real size). Kept, they are updated
  // row by row: quicker only for many tiny files imported one after another (the fuzz target).
  // The rows imported are the same either way; kept, the database's indexes are left as they
  // are.
  void SetKeepIndexes(bool keep) { keepIndexes_ = keep; }

  // Asked when the next part of a split file is not found: the path where it was looked for;
  // gives back the path to try instead, or an empty text to end the import with what was read.
  // Without it a missing part ends the import so (see GedImportResult::MissingPart).
  std::function<QString(const QString& wanted)> AskNextPart;

private:
  GedImportPaths paths_;
  TGedGrammar grammar_;
  TGedGrammar grammar7_;
  bool keepIndexes_ = false;
};

// The command-line import: prepares the temporary database of `paths` without asking, imports
// the file and gives the statistics. The result is not Ok() when the grammar is bad, the file
// cannot be opened or is no GEDCOM file, or the database cannot be written.
GedImportResult RunGedcomImport(const QString& path, GedImportOptions& options,
                                const DateSettings& dates, MessageService& messages,
                                ProgressService& progress, const GedImportPaths& paths);

} // namespace sylvoran
