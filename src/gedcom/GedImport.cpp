/*
 * Imports a GEDCOM file into the temporary database in one transaction. ImportGEDCOM loads the 5.5
 * grammar, begins the transaction, drops import indexes and starts the mapper; a GEDZIP archive is
 * first unpacked to a temporary copy. The reader checks the header, the version picks the grammar,
 * Walk feeds the mapper, and unless the import was aborted TGedCompletion resolves
 * cross-references, checks integrity and updates descriptions, after which archive pictures are
 * stored. Each exit once the mapper has begun drops its work tables, restores indexes and commits;
 * the result carries counts, codes and the error log text.
 */
#include "gedcom/GedImport.h"

#include "gedcom/GedCompletion.h"
#include "gedcom/GedErrorLog.h"
#include "gedcom/GedReader.h"
#include "gedcom/GedTexts.h"
#include "gedcom/GedZip.h"
#include "gedcom/TempDatabase.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace sylvoran {

namespace {

// The words after a count: the catalogue's singular for 1 ("1 error found"), else its plural.
QString CountWords(int count, Msg::Id one, Str::Id many) {
  // Example: 1 with LineRead gives the catalogue's singular text, 0 or 5 the plural from Str.
  const Catalogue& c = Catalogue::Current();
  return count == 1 ? c.Msg(one).Message : c.Str(many);
}

} // namespace

// Statistics lines: version when known, then lines, tags and errors, and extension tags only for a
// "GEDCOM 7" version.
QStringList GedImportResult::Stats1() const {
  const Catalogue& c = Catalogue::Current();
  QStringList lines;
  if (!Version.isEmpty())
    lines << FillPlaceholders(c.Str(Str::GedcomReadAs), {Version});
  lines << QString::number(LineCount) + CountWords(LineCount, Msg::LineRead, Str::LinesRead)
        << QString::number(TagCount) + CountWords(TagCount, Msg::TagProcessed, Str::TagsProcessed)
        << QString::number(ErrorCount) + CountWords(ErrorCount, Msg::ErrorFound, Str::ErrorsFound);
  // Extension tags are allowed in GEDCOM 7: counted apart from the errors.
  if (Version.startsWith(QLatin1String("GEDCOM 7")))
    lines << QString::number(ExtensionCount) + c.Str(Str::ExtensionTags);
  return lines;
}

// One line per record kind that received records, e.g. "12 INDI" followed by the plural words.
QStringList GedImportResult::Stats2() const {
  QStringList lines;
  for (const TNextCode& nc : Codes) {
    if (nc.Count > 0)
      lines << QString::number(nc.Count) + QLatin1Char(' ') + QString::fromLatin1(nc.Tag) +
                   CountWords(nc.Count, Msg::RecordOne, Str::Records);
  }
  return lines;
}

// Kept in a "gedcom7" folder beside the 5.5 grammar file.
QString GedImportPaths::StructGrammar() const {
  return QFileInfo(GrammarFile).dir().filePath(QStringLiteral("gedcom7/grammar.gedstruct"));
}

namespace {

// The pictures of a GEDZIP archive that its people and families point to: each is copied from
// the archive into the database's pictures folder under a plain name of its own, and listed
// for its owner. A picture the archive lacks, or that would lie outside it, is logged.
void StoreArchivePictures(TTempDatabase& db, const TGEDReader& reader, TGedZip& zip,
                          TGedErrorLog& log) {
  if (reader.MediaLinks().empty() || db.Folder().isEmpty()) // a database in memory has none
    return;
  SqlDb& sql = db.Db();
  // Turns a record's tag and GEDCOM identifier into its code in Temp1.
  SqlStmt findCode = sql.Prepare(
      QStringLiteral("SELECT \"Code\" FROM Temp1 WHERE \"Tag\" = ?1 AND \"GEDXRef\" = ?2"));
  SqlStmt insert = sql.Prepare(QStringLiteral(
      "INSERT INTO \"Pictures\" (\"RecordType\", \"RecordCode\", \"Code\", \"Order\", "
      "\"InPrints\", \"Filename\") VALUES (?1, ?2, ?3, ?4, 1, ?5)"));
  QDir folder(db.PicturesFolder());
  folder.mkpath(QStringLiteral("."));
  QHash<QByteArray, QString> copied; // multimedia record to the picture's plain name
  QHash<QByteArray, int> orders;     // owner to its pictures so far
  int code = 0;
  for (const TGEDReader::MediaLink& link : reader.MediaLinks()) {
    const auto file = reader.MediaFiles().constFind(link.ObjectXRef);
    if (file == reader.MediaFiles().constEnd())
      continue;
    // Each multimedia record is copied once; "-" marks a failed copy, so later links to it are
    // skipped without trying again.
    QString name = copied.value(link.ObjectXRef);
    if (name.isEmpty()) {
      QByteArray bytes;
      if (!zip.ReadLinkedFile(*file, bytes)) {
        log.WriteLine(GedText(GedMsg::PictureNotTaken, *file, zip.Error()));
        copied.insert(link.ObjectXRef, QStringLiteral("-"));
        continue;
      }
      // A running number and the file's own name, cut to 60 characters: the third record
      // "photos/a.jpg" becomes "3_a.jpg". Failed copies count too, so no two names repeat.
      name = QStringLiteral("%1_%2")
                 .arg(copied.size() + 1)
                 .arg(QFileInfo(TGedZip::EntryName(*file)).fileName())
                 .left(60);
      QFile out(folder.filePath(name));
      // A failed write is not logged, only marked as failed.
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
          out.write(bytes) != bytes.size()) {
        copied.insert(link.ObjectXRef, QStringLiteral("-"));
        continue;
      }
      copied.insert(link.ObjectXRef, name);
    }
    if (name == QLatin1String("-"))
      continue;
    findCode.Reset();
    findCode.BindLatin1(1, link.RecordTag);
    findCode.Bind(2, QString::fromLatin1(link.RecordXRef));
    // An owner that is not in Temp1 gets no picture row.
    if (!findCode.Next())
      continue;
    const int owner = findCode.Int(0);
    const QByteArray ownerKey = link.RecordTag + ' ' + QByteArray::number(owner);
    // Order counts per owner (tag and code), starting at 1.
    const int order = ++orders[ownerKey];
    insert.Reset();
    // "F" for a family owner, "P" for any other tag.
    insert.Bind(1, link.RecordTag == "FAM" ? QStringLiteral("F") : QStringLiteral("P"));
    insert.Bind(2, owner);
    insert.Bind(3, ++code);
    insert.Bind(4, double(order));
    insert.Bind(5, name);
    insert.Exec();
  }
}

} // namespace

TGedcomImporter::TGedcomImporter(GedImportPaths paths) : paths_(std::move(paths)) {}

// Both grammars are cleared, so the next import reads them from the new paths.
void TGedcomImporter::ResetGEDCOMPaths(const GedImportPaths& paths) {
  paths_ = paths;
  grammar_.Clear();
  grammar7_.Clear();
}

// The GEDCOM 7 grammar takes its action codes from the 5.5 grammar, so that one is loaded first;
// once loaded, it is kept.
bool TGedcomImporter::LoadGrammar7(QString* error) {
  if (grammar7_.IsLoaded())
    return true;
  if (!LoadGrammar(error))
    return false;
  QFile file(paths_.StructGrammar());
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = paths_.StructGrammar() + QStringLiteral(": ") + file.errorString();
    return false;
  }
  const bool ok = grammar7_.LoadGedStruct(file.readAll(), grammar_);
  if (!ok && error)
    *error = grammar7_.Error();
  return ok;
}

bool TGedcomImporter::LoadGrammar(QString* error) {
  if (grammar_.IsLoaded())
    return true;
  const bool ok = grammar_.Load(paths_.GrammarFile);
  if (!ok && error)
    *error = grammar_.Error();
  return ok;
}

// With tables present and the same file as the last import, the user chooses: Yes keeps the data,
// No clears it, anything else cancels. Without a message service or last file, existing tables are
// simply cleared.
GedDatabaseChoice TGedcomImporter::PrepareDatabase(TTempDatabase& db, const QString& file,
                                                   const QString& lastImported,
                                                   MessageService* messages) {
  if (!db.IsOpen() && !db.Open(paths_.TempFolder))
    return GedDatabaseChoice::Cancel;
  if (db.HasTables()) {
    if (messages && !lastImported.isEmpty() &&
        QFileInfo(file).absoluteFilePath() == QFileInfo(lastImported).absoluteFilePath()) {
      const MessageText text = FillMessage(Catalogue::Current().Msg(Msg::GedcomAlreadyOpened),
                                           {QFileInfo(file).fileName()});
      const ModalResult r =
          messages->ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Confirm,
                                  ButtonYes | ButtonNo | ButtonCancel, 0);
      if (r == ModalResult::Yes)
        return GedDatabaseChoice::UseExisting;
      if (r != ModalResult::No)
        return GedDatabaseChoice::Cancel;
    }
    if (!db.ClearTempDatabase())
      return GedDatabaseChoice::Cancel;
  } else if (!db.CreateTempTables(3, 0)) {
    return GedDatabaseChoice::Cancel;
  }
  return GedDatabaseChoice::Import;
}

GedImportResult TGedcomImporter::ImportGEDCOM(TTempDatabase& db, const QString& file,
                                              GedImportOptions& options, const DateSettings& dates,
                                              MessageService* messages, ProgressService* progress,
                                              bool interactive, GedOptionsQuestion ask) {
  GedImportResult result;
  QString grammarError;
  // The grammar is loaded before the transaction begins, so this exit has nothing to undo.
  if (!LoadGrammar(&grammarError)) {
    result.Result = GedImportResult::Status::GrammarError;
    result.Error = grammarError;
    if (messages) {
      const MessageText text =
          FillMessage(Catalogue::Current().Msg(Msg::GrammarFileError), {}, {paths_.GrammarFile});
      messages->ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Error, ButtonOK, 0);
    }
    return result;
  }
  if (!db.IsOpen() || !db.HasTables()) {
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = db.LastError();
    return result;
  }

  SqlDb& sql = db.Db();
  // Every write of the import goes into this one transaction.
  if (!sql.Begin()) {
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = sql.LastError();
    return result;
  }
  if (!keepIndexes_)
    db.DropImportIndexes();
  // Undoes DropImportIndexes; a table name is passed through to RestoreIndexes.
  const auto restoreIndexes = [&](const QString& table = QString()) {
    if (!keepIndexes_)
      db.RestoreIndexes(table);
  };
  TGedErrorLog log;
  TGedMapper mapper(db, options, dates);
  mapper.SetInteractive(interactive);
  mapper.AskOptions = std::move(ask);
  // The only exit that rolls back; ForgetColumns is called as well.
  if (!mapper.Begin()) {
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = sql.LastError();
    sql.Rollback();
    db.ForgetColumns();
    return result;
  }

  // A GEDZIP archive: its GEDCOM file is read from a copy, its pictures from the archive.
  std::unique_ptr<TGedZip> zip;
  // Declared outside the branch so the copy lives, and is removed, only when the import is over.
  QTemporaryFile unpacked(QDir::temp().filePath(QStringLiteral("sylvoran-gedzip-XXXXXX.ged")));
  QString readPath = file;
  if (TGedZip::IsGedzipFile(file)) {
    zip = std::make_unique<TGedZip>();
    QByteArray gedcom;
    const bool read = zip->Open(file) && zip->ReadGedcom(gedcom);
    const bool copied =
        read && unpacked.open() && unpacked.write(gedcom) == gedcom.size() && unpacked.flush();
    if (!copied) {
      result.Result = GedImportResult::Status::OpenFailed;
      // If the archive was read the copy failed, so the temporary file's error is shown; otherwise
      // the archive's.
      result.Error = FillPlaceholders(
          Catalogue::Current().Str(Str::GedzipDamaged),
          {QFileInfo(file).fileName(), read ? unpacked.errorString() : zip->Error()});
      mapper.DropWorkTables();
      restoreIndexes();
      sql.Commit();
      return result;
    }
    readPath = unpacked.fileName();
  }

  TGEDReader reader(log, progress);
  if (!reader.Open(readPath)) {
    result.Result = GedImportResult::Status::OpenFailed;
    result.Error = reader.OpenError();
    mapper.DropWorkTables();
    restoreIndexes();
    sql.Commit();
    return result;
  }
  if (zip) {
    // The copy has no continuation parts beside it; CollectMedia keeps the media links
    // StoreArchivePictures needs.
    reader.StopParts();
    reader.CollectMedia();
  }
  if (!reader.StartsWithHeader()) {
    result.Result = GedImportResult::Status::NotGedcom;
    result.Error = GedText(GedMsg::NoHeader);
    reader.Close();
    if (progress)
      progress->EndProgress(); // begun when the file was opened
    mapper.DropWorkTables();
    restoreIndexes();
    sql.Commit();
    return result;
  }
  // Only the first 20 characters of the header's version are used.
  const QByteArray version = reader.HeaderGedcomVersion().left(20);
  const bool version7 = version.startsWith("7.");
  if (version7) {
    if (!LoadGrammar7(&grammarError)) {
      result.Result = GedImportResult::Status::GrammarError;
      result.Error = grammarError;
      reader.Close();
      if (progress)
        progress->EndProgress();
      mapper.DropWorkTables();
      restoreIndexes();
      sql.Commit();
      if (messages) {
        const MessageText text = FillMessage(Catalogue::Current().Msg(Msg::GrammarFileError), {},
                                             {paths_.StructGrammar()});
        messages->ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Error, ButtonOK,
                                0);
      }
      return result;
    }
    reader.SetVersion7(dates.Calendar);
    // "7.0.14": the minor version says which rules apply; patches change none.
    const QList<QByteArray> parts = version.split('.');
    result.Version = QStringLiteral("GEDCOM ") + QString::fromLatin1(parts.value(0)) +
                     QLatin1Char('.') + QString::fromLatin1(parts.value(1));
  } else {
    // No version in the header is reported as 5.5.
    reader.PresetCharSetFromHeader();
    result.Version = QStringLiteral("GEDCOM ") +
                     (version.isEmpty() ? QStringLiteral("5.5") : QString::fromLatin1(version));
  }
  mapper.SetVersionText(result.Version);
  // Created only now, with the file known to be GEDCOM; if creation fails the log still counts
  // errors.
  log.Create(paths_.ErrorLog, file);
  result.ErrorLogPath = paths_.ErrorLog;

  reader.SetPartMissingHandler(AskNextPart);
  // The 5.5 or 7 grammar tree, as the version picked above.
  reader.Walk(version7 ? grammar7_.Root() : grammar_.Root(), mapper);
  mapper.Finish(reader);
  result.MissingPart = reader.MissingPart();
  if (!result.MissingPart.isEmpty()) {
    log.WriteLine(QString());
    log.WriteLine(GedText(GedMsg::PartMissing, result.MissingPart));
  }

  const bool cancelled = mapper.Cancelled();
  // Cancelled (by the mapper) and aborted (by the reader) are told apart in the final status.
  bool aborted = cancelled || reader.Aborted();
  if (aborted) {
    log.WriteLine(QString());
    log.WriteLine(GedText(GedMsg::AbortedByUser));
  } else {
    TGedCompletion completion(db, log, progress);
    log.WriteLine(QString());
    // Each pass title is written before its first error only.
    log.SetContextLine(GedText(GedMsg::CrossRefsTitle));
    log.SetCurrentLine({}, false);
    bool ok = completion.ResolveCrossReferences();
    // The checks and the descriptions look links up by family.
    restoreIndexes(QStringLiteral("Links"));
    log.WriteLine(QString());
    log.SetContextLine(GedText(GedMsg::IntegrityTitle));
    // With && a pass that fails skips the ones after it.
    ok = ok && completion.CheckIntegrity();
    log.ClearContextLine();
    ok = ok && completion.UpdateDescriptions();
    if (!ok)
      aborted = true;
    log.WriteLine(QString());
    log.WriteLine(QStringLiteral("---------------------"));
    log.WriteLine(QString::number(log.ErrorCount()) +
                  GedText(log.ErrorCount() == 1 ? GedMsg::ErrorFound : GedMsg::ErrorsFound));
    result.SubmitterLines = completion.SubmitterLines();
  }
  // Pictures are stored only for an import that ran to its end.
  if (zip && !aborted)
    StoreArchivePictures(db, reader, *zip, log);
  reader.Close();
  log.Close();
  if (progress)
    progress->EndProgress();
  mapper.DropWorkTables();
  restoreIndexes();
  // A failed commit sets the status to a database error, overriding Done.
  if (!sql.Commit()) {
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = sql.LastError();
  }

  // The counts are read after Close; the reader and the log still hold them.
  result.LineCount = reader.LineCount();
  result.TagCount = reader.TagCount;
  result.ExtensionCount = reader.ExtensionCount();
  result.ErrorCount = log.ErrorCount();
  result.Codes = mapper.NextCodes();
  result.HeaderLines = mapper.HeaderList();
  result.ErrorLogText = log.Text();
  // Only Done is replaced, so a failed commit keeps its database error.
  if (result.Result == GedImportResult::Status::Done && aborted)
    result.Result =
        cancelled ? GedImportResult::Status::Cancelled : GedImportResult::Status::Aborted;
  return result;
}

// A non-interactive import: PrepareDatabase gets no message service, so tables from an earlier
// import are cleared without asking.
GedImportResult RunGedcomImport(const QString& path, GedImportOptions& options,
                                const DateSettings& dates, MessageService& messages,
                                ProgressService& progress, const GedImportPaths& paths) {
  TGedcomImporter importer(paths);
  TTempDatabase db;
  if (!db.Open(paths.TempFolder) ||
      importer.PrepareDatabase(db, path, QString(), nullptr) != GedDatabaseChoice::Import) {
    GedImportResult result;
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = db.LastError();
    return result;
  }
  return importer.ImportGEDCOM(db, path, options, dates, &messages, &progress, false);
}

} // namespace sylvoran
