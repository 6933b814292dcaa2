#pragma once

#include "app/CommandLine.h"

#include <memory>

namespace sylvoran {

// The exit code of a job that wrote its output although errors were reported on the way.
constexpr int kExitWrittenWithErrors = 3;

class FamilySource;
class MessageService;
class ProgressService;
struct AppPaths;
struct DateSettings;

// The command-line export of a tree drawn from genealogy data: reads INPUT (a GEDCOM file
// through the temporary database, or a family file), builds the chart of the person named with
// "-p" (the file's first person without it) and writes the export file. 0 on success, 1 when the
// input cannot be read or the output cannot be written, 2 for a chart kind not available here,
// kExitWrittenWithErrors when the file was written but the tree was cut short by an error.
int ExportTreeJob(const CommandLine& commandLine, const AppPaths& paths, MessageService& messages);

// Opens genealogy data for a tree: a family file directly, a GEDCOM file by importing it into
// the temporary database first. Null, with the reason in `error`, when it cannot be read.
std::unique_ptr<FamilySource> OpenGenealogySource(const QString& input, const AppPaths& paths,
                                                  const DateSettings& dates,
                                                  MessageService& messages,
                                                  ProgressService& progress, QString* error);

// A file that holds genealogy data rather than a chart (".ged" or ".fdb").
bool IsGenealogyFile(const QString& fileName);
// A family file (".fdb"); any other genealogy file is read as GEDCOM.
bool IsFamilyFile(const QString& fileName);

} // namespace sylvoran
