#pragma once

// The command-line jobs that need neither a window nor a picture: version, help, usage errors
// and the GEDCOM import. They run in the small `sylvoran` program itself, which starts without
// loading the graphical libraries; everything else runs in the full program beside it.

#include "app/CommandLine.h"

namespace sylvoran {

extern const char* const kVersionText;

// The exit code of a job that wrote its output although errors were reported on the way.
constexpr int kExitWrittenWithErrors = 3;

// The arguments after the program name, as the command line gave them.
QStringList Arguments(int argc, char** argv);

// True for the jobs RunCoreJob does.
bool IsCoreJob(const CommandLine& cl);

// Runs one of those jobs and gives the program's exit code. Creates the core application when
// the job needs one (the import: folders and data files are found through it).
int RunCoreJob(const CommandLine& cl, int argc, char** argv);

struct AppPaths;

// Loads the message texts of the language the user's settings name, so that a job without a
// window reports in the language the window speaks.
void UseUserLanguage(const AppPaths& paths);

// Reads a GEDCOM file into the temporary database and prints the statistics window's lines.
// An application object must exist.
int RunGedcomImportJob(const QString& file);

} // namespace sylvoran
