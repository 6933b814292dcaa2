// ged2fdb INPUT.ged OUTPUT.fdb
//
// Reads a GEDCOM file into a temporary database (in a folder of its own, removed afterwards)
// and writes the people, families, child links, events and places it holds to a Jet family
// file, so that a descendant tree can be drawn from both and compared.

#include "FamilyExport.h"

#include "dates/DateSettings.h"
#include "family/TempDbSource.h"
#include "gedcom/GedImport.h"
#include "messages/ConsoleMessageService.h"
#include "messages/ProgressService.h"
#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Standard error, flushed after every message.
void Say(const QString& text) {
  QTextStream err(stderr);
  err << text << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
  using namespace sylvoran;
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    Say(QStringLiteral("usage: ged2fdb INPUT.ged OUTPUT.fdb"));
    return 2;
  }
  const QString input = QFileInfo(args[1]).absoluteFilePath();
  const QString output = QFileInfo(args[2]).absoluteFilePath();

  QTemporaryDir work;
  if (!work.isValid()) {
    Say(QStringLiteral("ged2fdb: cannot make a temporary folder"));
    return 1;
  }
  GedImportPaths paths;
  paths.GrammarFile = AppPaths::Compute().GrammarFile();
  if (!QFileInfo::exists(paths.GrammarFile))
    paths.GrammarFile = QStringLiteral(SYLVORAN_SOURCE_DATA_DIR "/GED55.GMR");
  paths.ErrorLog = work.filePath(QStringLiteral("GedErr.txt"));
  paths.TempFolder = work.filePath(QStringLiteral("Sylvoran_Temp"));

  GedImportOptions options;
  const DateSettings dates;
  ConsoleMessageService messages;
  SilentProgress progress;
  const GedImportResult imported =
      RunGedcomImport(input, options, dates, messages, progress, paths);
  if (!imported.Ok()) {
    Say(QStringLiteral("ged2fdb: %1: %2").arg(input, imported.Error));
    return 1;
  }
  QString error;
  const auto source = TempDbSource::Open(paths.TempFolder, input, dates.Calendar, &error);
  if (!source) {
    Say(QStringLiteral("ged2fdb: ") + error);
    return 1;
  }
  const FamilyExportResult written = WriteFamilyFile(*source, output);
  for (const QString& w : written.Warnings)
    Say(QStringLiteral("ged2fdb: ") + w);
  if (!written.Ok) {
    Say(QStringLiteral("ged2fdb: ") + written.Error);
    return 1;
  }
  Say(QStringLiteral("%1: %2 people, %3 families, %4 child links, %5 events, %6 places")
          .arg(output)
          .arg(written.People)
          .arg(written.Families)
          .arg(written.ChildLinks)
          .arg(written.Events)
          .arg(written.Places));
  return 0;
}
