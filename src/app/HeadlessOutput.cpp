#include "app/HeadlessOutput.h"

#include "app/AppPaths.h"
#include "app/TreeExport.h"
#include "document/ChartDocument.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "output/Exporter.h"
#include "output/PageLoop.h"
#include "output/Printing.h"
#include "settings/Preferences.h"

#include <cstdio>

namespace sylvoran {

namespace {

int LoadInput(const CommandLine& cl, const AppPaths& paths, MessageService& messages,
              ChartDocument& document) {
  if (cl.Kind != ChartKind::None || IsGenealogyFile(cl.ChartFile)) {
    return DrawTreeForJob(cl, paths, messages, document);
  }
  SilentProgress progress;
  OpenChartOptions options;
  options.AskNewerVersion = false;
  const int opened = document.OpenChart(cl.ChartFile, messages, progress, options);
  return opened == ocOpened || opened == ocOpenedChanged ? 0 : 1;
}

} // namespace

int RunOutputJob(const CommandLine& cl, const AppPaths& paths, MessageService& messages) {
  if (!cl.ExportTo.isEmpty() && !ExporterRegistry::Instance().ForFile(cl.ExportTo)) {
    ChartDocument empty;
    return WriteExport(cl.ExportTo, empty, messages); // says which names it writes
  }
  ChartDocument document;
  const int loaded = LoadInput(cl, paths, messages, document);
  if (loaded != 0 && loaded != kExitWrittenWithErrors) {
    return loaded;
  }
  const Preferences prefs;
  ExportRequest request;
  if (cl.HasPages) {
    request.Pages = {cl.PagesLeft, cl.PagesTop, cl.PagesRight, cl.PagesBottom};
  }
  request.AllPagesWhenNoneSelected = true;
  request.Order =
      prefs.Page.PrintAcrossThenDown ? PageOrder::AcrossThenDown : PageOrder::DownThenAcross;
  request.PrintBlankPages = prefs.Page.PrintBlankPages;
  request.FooterFont = FooterFontOf(prefs.FooterFont);
  request.Pdf = prefs.Pdf;
  const int written = !cl.ExportTo.isEmpty()
                          ? WriteExport(cl.ExportTo, document, messages, request)
                          : (PrintToQueue(cl.PrintQueue, document, request, messages) ? 0 : 1);
  if (written == 0 && loaded == kExitWrittenWithErrors) {
    std::fprintf(stderr, "%s was written, but part of the tree is missing (see above).\n",
                 qPrintable(cl.ExportTo.isEmpty() ? QStringLiteral("The printout") : cl.ExportTo));
    return kExitWrittenWithErrors;
  }
  return written;
}

} // namespace sylvoran
