/*
 * Opens genealogy input for jobs without a window and draws a tree chart from it.
 * OpenGenealogySource chooses by file suffix: a .fdb file is opened directly and its settings
 * table read, and anything else is imported as GEDCOM into the temporary database and opened from
 * there. DrawTreeForJob reads the user preferences, opens the source, picks the root person and
 * builds the chart into the document. It writes failures, damage and warnings to standard error
 * and turns the outcome into an exit code.
 */
#include "app/TreeExport.h"

#include "app/AppPaths.h"
#include "app/GedcomImportFlow.h"
#include "document/ChartDocument.h"
#include "editor/TreeApply.h"
#include "family/JetFamilySource.h"
#include "family/TempDbSource.h"
#include "gedcom/GedImport.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace sylvoran {

std::unique_ptr<FamilySource> OpenGenealogySource(const QString& input, const AppPaths& paths,
                                                  const Preferences& prefs,
                                                  MessageService& messages,
                                                  ProgressService& progress, QString* error,
                                                  QString* warning) {
  if (IsFamilyFile(input)) {
    // The settings table says which tables hold the events and where the pictures are.
    std::unique_ptr<JetFamilySource> family = JetFamilySource::Open(input, error);
    if (family && !family->ReadSettings(error))
      return nullptr;
    return family;
  }
  // The documents and temporary database folders are created if absent before the import runs.
  QDir().mkpath(paths.DocumentsFolder);
  QDir().mkpath(paths.TempDbFolder);
  GedImportOptions options = ToGedImportOptions(prefs.Gedcom);
  const GedImportPaths gedPaths{paths.GrammarFile(), paths.GedcomErrorLog(), paths.TempDbFolder};
  const GedImportResult result =
      RunGedcomImport(input, options, prefs.Dates, messages, progress, gedPaths);
  if (!result.Ok()) {
    if (error) {
      *error = result.Error;
    }
    return nullptr;
  }
  // A split file whose next part was not found still yields a source; the warning names the
  // missing part.
  if (warning && !result.MissingPart.isEmpty())
    *warning =
        FillPlaceholders(Catalogue::Current().Str(Str::GedcomPartMissing), {result.MissingPart});
  // The source reads the database the import just wrote, using the calendar from the date
  // preferences.
  return TempDbSource::Open(paths.TempDbFolder, input, prefs.Dates.Calendar, error);
}

bool IsFamilyFile(const QString& fileName) {
  return QFileInfo(fileName).suffix().compare(QLatin1String("fdb"), Qt::CaseInsensitive) == 0;
}

bool IsGenealogyFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  return suffix == QLatin1String("ged") || suffix == QLatin1String("gdz") ||
         suffix == QLatin1String("fdb");
}

ImportKind ImportKindOf(ChartKind kind) {
  switch (kind) {
  case ChartKind::Ancestral:
    return ImportKind::Ancestral;
  case ChartKind::Wheel:
    return ImportKind::Wheel;
  // None and Descendant both fall through to the descendant import.
  case ChartKind::None:
  case ChartKind::Descendant:
    break;
  }
  return ImportKind::Descendant;
}

int DrawTreeForJob(const CommandLine& cl, const AppPaths& paths, MessageService& messages,
                   ChartDocument& document) {
  // With no chart kind the chart file is the input; otherwise the import file is.
  const QString input = cl.Kind == ChartKind::None ? cl.ChartFile : cl.ImportFile;
  Preferences prefs = ReadUserPreferences(paths);
  SilentProgress importProgress;
  QString error;
  QString warning;
  std::unique_ptr<FamilySource> source =
      OpenGenealogySource(input, paths, prefs, messages, importProgress, &error, &warning);
  if (!source) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(input), qPrintable(error));
    return 1;
  }
  RecordId root = cl.PersonNumber;
  // A negative person number means none was given: the first person in Rin order becomes the root,
  // and a source with no people is an error.
  if (root < 0) {
    const QList<PersonGridRow> people = source->PersonGrid(PersonGridOrder::Rin);
    if (people.isEmpty()) {
      std::fprintf(stderr, "%s holds no people.\n", qPrintable(input));
      return 1;
    }
    root = people.front().Idir;
  }
  SilentProgress progress;
  const TreeChartResult built =
      BuildTreeChart(ImportKindOf(cl.Kind), *source, root, prefs, document, progress, messages);
  // Every status other than Built is reported as the person not being in the file, with exit code
  // 1.
  if (built.Result != TreeChartResult::Status::Built) {
    std::fprintf(stderr, "Person %d is not in %s.\n", static_cast<int>(root), qPrintable(input));
    return 1;
  }
  const QStringList problems = source->ReadProblems();
  for (const QString& problem : problems) {
    std::fprintf(stderr, "%s: damaged: %s\n", qPrintable(input), qPrintable(problem));
  }
  if (!warning.isEmpty())
    std::fprintf(stderr, "%s: %s\n", qPrintable(input), qPrintable(warning));
  // A chart that was built but is incomplete, damaged or only partly read gives
  // kExitWrittenWithErrors rather than 1.
  return built.Incomplete || !problems.isEmpty() || !warning.isEmpty() ? kExitWrittenWithErrors : 0;
}

} // namespace sylvoran
