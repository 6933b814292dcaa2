#pragma once

#include "app/CommandLine.h"
#include "family/FamilyFileSession.h"

#include <memory>

namespace sylvoran {

class FamilySource;
class MessageService;
class ProgressService;
struct AppPaths;
struct DateSettings;

// The command-line export of a tree drawn from genealogy data: reads INPUT (a GEDCOM file
// through the temporary database, or a family file), builds the chart of the person named with
// "-p" (the file's first person without it) and writes the export file. 0 on success, 1 when the
// input cannot be read or the output cannot be written. "-d" (or no kind) draws a descendant
// tree, "-a" an ancestral tree, "-w" a wheel chart.
int ExportTreeJob(const CommandLine& commandLine, const AppPaths& paths, MessageService& messages);

// Opens genealogy data for a tree: a family file directly, a GEDCOM file by importing it into
// the temporary database first. Null, with the reason in `error`, when it cannot be read.
std::unique_ptr<FamilySource> OpenGenealogySource(const QString& input, const AppPaths& paths,
                                                  const DateSettings& dates,
                                                  MessageService& messages,
                                                  ProgressService& progress, QString* error);

// The chart kind of the command line's "-d", "-a" and "-w" (descendant without one).
ImportKind ImportKindOf(ChartKind kind);

// A file that holds genealogy data rather than a chart (".ged" or ".fdb").
bool IsGenealogyFile(const QString& fileName);
// A family file (".fdb"); any other genealogy file is read as GEDCOM.
bool IsFamilyFile(const QString& fileName);

} // namespace sylvoran
