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
    return BuildTreeChart(cl, paths, messages, document);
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
  if (const int rc = LoadInput(cl, paths, messages, document)) {
    return rc;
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
  if (!cl.ExportTo.isEmpty()) {
    return WriteExport(cl.ExportTo, document, messages, request);
  }
  return PrintToQueue(cl.PrintQueue, document, request, messages) ? 0 : 1;
}

} // namespace sylvoran
