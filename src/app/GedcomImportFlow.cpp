#include "app/GedcomImportFlow.h"

#include "family/TempDbSource.h"
#include "gedcom/TempDatabase.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <QDir>

#include <utility>

namespace sylvoran {

namespace {

// The switches of the options window: as the preferences keep them, as the import reads them.
constexpr std::pair<bool GedcomImportSettings::*, bool GedImportOptions::*> kSwitches[] = {
    {&GedcomImportSettings::DisplayStatistics, &GedImportOptions::DisplayStats},
    {&GedcomImportSettings::AddNotes, &GedImportOptions::AddNotes},
    {&GedcomImportSettings::AddErrorFile, &GedImportOptions::AddErrFile},
    {&GedcomImportSettings::InvalidDatesAsText, &GedImportOptions::InvalidDates},
    {&GedcomImportSettings::SpaceConcs, &GedImportOptions::SpaceCONCs},
    {&GedcomImportSettings::CapitaliseSurnames, &GedImportOptions::Caps},
    {&GedcomImportSettings::DuplicateTagsFirst, &GedImportOptions::DupTagsFirst},
};

} // namespace

GedImportOptions ToGedImportOptions(const GedcomImportSettings& s) {
  GedImportOptions o;
  for (const auto& [kept, used] : kSwitches)
    o.*used = s.*kept;
  o.IBMCodePage = s.IbmCodePage;
  return o;
}

GedcomImportSettings ToGedcomImportSettings(const GedImportOptions& o) {
  GedcomImportSettings s;
  for (const auto& [kept, used] : kSwitches)
    s.*kept = o.*used;
  s.IbmCodePage = o.IBMCodePage;
  return s;
}

GedcomImportFlow::GedcomImportFlow(AppPaths paths, MessageService& messages,
                                   ProgressService& progress, GedcomImportWindows windows)
    : paths_(std::move(paths)), messages_(messages), progress_(progress),
      windows_(std::move(windows)),
      importer_(
          GedImportPaths{paths_.GrammarFile(), paths_.GedcomErrorLog(), paths_.TempDbFolder}) {}

GedcomImportFlow::Outcome GedcomImportFlow::Open(const QString& file, const DateSettings& dates,
                                                 GedcomImportSettings& settings, bool interactive) {
  Outcome out;
  QDir().mkpath(paths_.DocumentsFolder);
  TTempDatabase db;
  if (!db.Open(paths_.TempDbFolder)) {
    out.Error = db.LastError();
    return out;
  }
  const GedDatabaseChoice choice = importer_.PrepareDatabase(db, file, lastImported_, &messages_);
  if (choice == GedDatabaseChoice::Cancel) {
    // Either the user cancelled the question or the database could not be made ready.
    out.Error = db.LastError();
    out.Quiet = out.Error.isEmpty();
    return out;
  }
  if (choice == GedDatabaseChoice::Import) {
    // The database is being emptied: until this import completes it holds no file's records.
    lastImported_.clear();
    GedImportOptions options = ToGedImportOptions(settings);
    GedOptionsQuestion ask;
    if (interactive && windows_.AskOptions) {
      ask = [this, &file](GedImportOptions& o, const QStringList& header, bool codePage) {
        return windows_.AskOptions(file, o, header, codePage);
      };
    }
    // A missing part is asked for whenever there is a window, with or without the options.
    importer_.AskNextPart = windows_.AskNextPart;
    const GedImportResult result =
        importer_.ImportGEDCOM(db, file, options, dates, &messages_, &progress_, interactive, ask);
    // The window keeps its choices between imports, the file's own adjustments included.
    settings = ToGedcomImportSettings(options);
    switch (result.Result) {
    case GedImportResult::Status::Done:
      break;
    case GedImportResult::Status::Cancelled:
    case GedImportResult::Status::Aborted:
    case GedImportResult::Status::GrammarError: // shown by the import
      out.Quiet = true;
      return out;
    case GedImportResult::Status::OpenFailed:
    case GedImportResult::Status::NotGedcom:
    case GedImportResult::Status::DatabaseError:
      out.Error = result.Error;
      return out;
    }
    lastImported_ = file;
    if (interactive && windows_.Chime)
      windows_.Chime();
    if (interactive && options.DisplayStats && windows_.ShowStatistics)
      windows_.ShowStatistics(result);
  }
  db.Close();
  out.Source = TempDbSource::Open(paths_.TempDbFolder, file, dates.Calendar, &out.Error);
  return out;
}

} // namespace sylvoran
