#pragma once

#include "app/CommandLine.h"

namespace sylvoran {

class MessageService;
struct AppPaths;

// The jobs without a window that draw: --export OUT and --print, from a chart file or from a
// GEDCOM or family file with a chart kind. An application object must exist. Gives the exit
// code: 0 done, 1 failed (the message texts on standard error), 2 not available.
int RunOutputJob(const CommandLine& commandLine, const AppPaths& paths, MessageService& messages);

} // namespace sylvoran
