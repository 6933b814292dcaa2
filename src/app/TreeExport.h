#pragma once

#include "app/CommandLine.h"

namespace sylvoran {

class MessageService;
struct AppPaths;

// The command-line export of a tree drawn from genealogy data: reads INPUT (a GEDCOM file
// through the temporary database, or a family file), builds the chart of the person named with
// "-p" (the file's first person without it) and writes the export file. 0 on success, 1 when the
// input cannot be read or the output cannot be written, 2 for a chart kind not available here.
int ExportTreeJob(const CommandLine& commandLine, const AppPaths& paths, MessageService& messages);

// A file that holds genealogy data rather than a chart (".ged" or ".fdb").
bool IsGenealogyFile(const QString& fileName);

} // namespace sylvoran
