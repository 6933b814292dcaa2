#pragma once

#include "app/CommandLine.h"
#include "app/CoreJobs.h"
#include "family/FamilyFileSession.h"

#include <memory>

namespace sylvoran {

class ChartDocument;
class FamilySource;
class MessageService;
class ProgressService;
struct AppPaths;
struct Preferences;

// Builds, for a job without a window, the chart of a tree drawn from genealogy data: reads the
// input (a GEDCOM file through the temporary database, or a family file) and draws the tree of
// the person named with "-p" (the file's first person without it) into `document`. 0 on success,
// 1 when the input cannot be read, and
// kExitWrittenWithErrors when the chart was drawn but cut short by an error (the caller still
// writes it).
int DrawTreeForJob(const CommandLine& commandLine, const AppPaths& paths, MessageService& messages,
                   ChartDocument& document);

// Opens genealogy data for a tree: a family file directly, a GEDCOM file by importing it into
// the temporary database first. Null, with the reason in `error`, when it cannot be read.
// `warning` receives what the user must know about data that was read only in part (a split
// GEDCOM file whose next part is missing).
std::unique_ptr<FamilySource> OpenGenealogySource(const QString& input, const AppPaths& paths,
                                                  const Preferences& prefs,
                                                  MessageService& messages,
                                                  ProgressService& progress, QString* error,
                                                  QString* warning = nullptr);

// The chart kind of the command line's "-d", "-a" and "-w" (descendant without one).
ImportKind ImportKindOf(ChartKind kind);

// A file that holds genealogy data rather than a chart (".ged", ".gdz" or ".fdb").
bool IsGenealogyFile(const QString& fileName);
// A family file (".fdb"); any other genealogy file is read as GEDCOM.
bool IsFamilyFile(const QString& fileName);

} // namespace sylvoran
