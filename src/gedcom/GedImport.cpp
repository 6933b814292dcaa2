#include "gedcom/GedImport.h"

#include "gedcom/GedCompletion.h"
#include "gedcom/GedErrorLog.h"
#include "gedcom/GedReader.h"
#include "gedcom/GedTexts.h"
#include "gedcom/TempDatabase.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sylvoran {

namespace {

// The words after a count: the catalogue's singular for 1 ("1 error found"), else its plural.
QString CountWords(int count, Msg::Id one, Str::Id many) {
  const Catalogue& c = Catalogue::Current();
  return count == 1 ? c.Msg(one).Message : c.Str(many);
}

} // namespace

QStringList GedImportResult::Stats1() const {
  return {QString::number(LineCount) + CountWords(LineCount, Msg::LineRead, Str::LinesRead),
          QString::number(TagCount) + CountWords(TagCount, Msg::TagProcessed, Str::TagsProcessed),
          QString::number(ErrorCount) + CountWords(ErrorCount, Msg::ErrorFound, Str::ErrorsFound)};
}

QStringList GedImportResult::Stats2() const {
  QStringList lines;
  for (const TNextCode& nc : Codes) {
    if (nc.Count > 0)
      lines << QString::number(nc.Count) + QLatin1Char(' ') + QString::fromLatin1(nc.Tag) +
                   CountWords(nc.Count, Msg::RecordOne, Str::Records);
  }
  return lines;
}

TGedcomImporter::TGedcomImporter(GedImportPaths paths) : paths_(std::move(paths)) {}

void TGedcomImporter::ResetGEDCOMPaths(const GedImportPaths& paths) {
  paths_ = paths;
  grammar_.Clear();
}

bool TGedcomImporter::LoadGrammar(QString* error) {
  if (grammar_.IsLoaded())
    return true;
  const bool ok = grammar_.Load(paths_.GrammarFile);
  if (!ok && error)
    *error = grammar_.Error();
  return ok;
}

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
  if (!sql.Begin()) {
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = sql.LastError();
    return result;
  }
  if (!keepIndexes_)
    db.DropImportIndexes();
  const auto restoreIndexes = [&](const QString& table = QString()) {
    if (!keepIndexes_)
      db.RestoreIndexes(table);
  };
  TGedErrorLog log;
  TGedMapper mapper(db, options, dates);
  mapper.SetInteractive(interactive);
  mapper.AskOptions = std::move(ask);
  if (!mapper.Begin()) {
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = sql.LastError();
    sql.Rollback();
    db.ForgetColumns();
    return result;
  }

  TGEDReader reader(log, progress);
  if (!reader.Open(file)) {
    result.Result = GedImportResult::Status::OpenFailed;
    result.Error = reader.OpenError();
    mapper.DropWorkTables();
    restoreIndexes();
    sql.Commit();
    return result;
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
  reader.PresetCharSetFromHeader();
  log.Create(paths_.ErrorLog, file);
  result.ErrorLogPath = paths_.ErrorLog;

  reader.Walk(grammar_.Root(), mapper);
  mapper.Finish(reader);

  const bool cancelled = mapper.Cancelled();
  bool aborted = cancelled || reader.Aborted();
  if (aborted) {
    log.WriteLine(QString());
    log.WriteLine(GedText(GedMsg::AbortedByUser));
  } else {
    TGedCompletion completion(db, log, progress);
    log.WriteLine(QString());
    log.SetContextLine(GedText(GedMsg::CrossRefsTitle));
    log.SetCurrentLine({}, false);
    bool ok = completion.ResolveCrossReferences();
    // The checks and the descriptions look links up by family.
    restoreIndexes(QStringLiteral("Links"));
    log.WriteLine(QString());
    log.SetContextLine(GedText(GedMsg::IntegrityTitle));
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
  reader.Close();
  log.Close();
  if (progress)
    progress->EndProgress();
  mapper.DropWorkTables();
  restoreIndexes();
  if (!sql.Commit()) {
    result.Result = GedImportResult::Status::DatabaseError;
    result.Error = sql.LastError();
  }

  result.LineCount = reader.LineCount();
  result.TagCount = reader.TagCount;
  result.ErrorCount = log.ErrorCount();
  result.Codes = mapper.NextCodes();
  result.HeaderLines = mapper.HeaderList();
  result.ErrorLogText = log.Text();
  if (result.Result == GedImportResult::Status::Done && aborted)
    result.Result =
        cancelled ? GedImportResult::Status::Cancelled : GedImportResult::Status::Aborted;
  return result;
}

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
