/*
 * Runs the command-line jobs that need no window: usage errors, help, version and a GEDCOM import
 * that prints its statistics. RunCoreJob tries them in that order and creates a QCoreApplication
 * only for the import. The import finds its folders through AppPaths, loads the user's language,
 * writes its statistics to stdout and writes its problems to stderr.
 */
#include "app/CoreJobs.h"

#include "app/AppPaths.h"
#include "dates/DateSettings.h"
#include "gedcom/GedImport.h"
#include "messages/Catalogue.h"
#include "messages/ConsoleMessageService.h"
#include "messages/ProgressService.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace sylvoran {

const char* const kVersionText = SYLVORAN_VERSION_TEXT;

QStringList Arguments(int argc, char** argv) {
  QStringList out;
  // Starts at 1 to skip the program name and decodes each word with the local 8-bit encoding.
  for (int i = 1; i < argc; ++i) {
    out << QString::fromLocal8Bit(argv[i]);
  }
  return out;
}

bool IsCoreJob(const CommandLine& cl) {
  // An --import combined with --export is no core job; it is left to the full program.
  return cl.ShowHelp || cl.ShowVersion || !cl.Error.isEmpty() ||
         (!cl.GedcomImport.isEmpty() && cl.ExportTo.isEmpty());
}

void UseUserLanguage(const AppPaths& paths) {
  const int language = ReadUserPreferences(paths).Language;
  // The table is loaded only when the user's language differs from the current one.
  if (language != Catalogue::Current().LanguageNumber()) {
    Catalogue::Current().LoadLanguageTable(language);
  }
}

int RunGedcomImportJob(const QString& file) {
  const AppPaths paths = AppPaths::Compute();
  UseUserLanguage(paths);
  // Both folders are made before the import; mkpath also succeeds when they exist already.
  QDir().mkpath(paths.DocumentsFolder);
  QDir().mkpath(paths.TempDbFolder);
  ConsoleMessageService messages;
  GedImportOptions options;
  const DateSettings dates;
  SilentProgress progress;
  const GedImportPaths gedPaths{paths.GrammarFile(), paths.GedcomErrorLog(), paths.TempDbFolder};
  const GedImportResult result =
      RunGedcomImport(file, options, dates, messages, progress, gedPaths);
  // An empty error text is replaced by a general sentence, and the exit code is 1.
  if (!result.Ok()) {
    const QString why =
        result.Error.isEmpty() ? QStringLiteral("the import did not complete.") : result.Error;
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(why));
    return 1;
  }
  for (const QString& line : result.Stats1() + result.Stats2()) {
    std::printf("%s\n", qPrintable(line));
  }
  // The statistics are printed before a missing part is reported and exit code 3 is given.
  if (!result.MissingPart.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(file),
                 qPrintable(FillPlaceholders(Catalogue::Current().Str(Str::GedcomPartMissing),
                                             {result.MissingPart})));
    return kExitWrittenWithErrors;
  }
  return 0;
}

int RunCoreJob(const CommandLine& cl, int argc, char** argv) {
  // Checked first, so an error wins over --help; the error and the help go to stderr with code 2.
  if (!cl.Error.isEmpty()) {
    std::fprintf(stderr, "%s\n\n%s", qPrintable(cl.Error), qPrintable(CommandLineHelp()));
    return 2;
  }
  if (cl.ShowHelp) {
    std::fputs(qPrintable(CommandLineHelp()), stdout);
    return 0;
  }
  if (cl.ShowVersion) {
    std::printf("%s\n", kVersionText);
    return 0;
  }
  // Created only here, after help and version have been printed without it.
  QCoreApplication app(argc, argv);
  return RunGedcomImportJob(cl.GedcomImport);
}

} // namespace sylvoran
