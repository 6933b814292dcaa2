#include "app/HeadlessOutput.h"

#include "app/AppPaths.h"
#include "app/TreeExport.h"
#include "chart/TextMetrics.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "output/Exporter.h"
#include "output/PageLoop.h"
#include "output/PageSetup.h"
#include "output/Printing.h"
#include "settings/Preferences.h"
#include "settings/SaveFile.h"
#include "settings/SettingsFile.h"

#include <QFile>

#include <cstdio>
#include <limits>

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

// The exit code of a job whose command line asks for something it cannot do.
constexpr int kExitUsage = 2;

void Report(MessageService& messages, const MessageText& text) {
  messages.ShowMessage(text, MessageKind::Error, ButtonOK);
}

// The passwords of an encrypted PDF file: from the file named with --pdf-password-file (the
// user password on the first line, the owner password on the second), else from the
// environment; never from the command line, where every user of the machine can read them.
// False, after the message, when the settings ask for encryption and neither gives them.
bool ReadPdfPasswords(const CommandLine& cl, PdfSettings& pdf, MessageService& messages) {
  pdf.UserPassword.clear();
  pdf.OwnerPassword.clear();
  const Catalogue& cat = Catalogue::Current();
  if (!cl.PdfPasswordFile.isEmpty()) {
    QString error;
    QFile file(cl.PdfPasswordFile);
    if (!CheckRegularInput(cl.PdfPasswordFile, &error)) {
    } else if (!file.open(QIODevice::ReadOnly)) {
      error = file.errorString();
    } else {
      const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
      auto line = [&](int i) {
        QString text = i < lines.size() ? lines[i] : QString();
        if (text.endsWith(QLatin1Char('\r'))) {
          text.chop(1);
        }
        return text;
      };
      pdf.UserPassword = line(0);
      pdf.OwnerPassword = line(1);
      return true;
    }
    Report(messages,
           FillMessage(cat.Msg(Msg::PasswordFileUnreadable), {cl.PdfPasswordFile, error}));
    return false;
  }
  const bool user = qEnvironmentVariableIsSet(kPdfUserPasswordVariable);
  const bool owner = qEnvironmentVariableIsSet(kPdfOwnerPasswordVariable);
  if (user || owner) {
    pdf.UserPassword = qEnvironmentVariable(kPdfUserPasswordVariable);
    pdf.OwnerPassword = qEnvironmentVariable(kPdfOwnerPasswordVariable);
    return true;
  }
  if (!pdf.Encrypt) {
    return true;
  }
  Report(messages, FillMessage(cat.Msg(Msg::PdfPasswordsMissing), {},
                               {QLatin1String(kPdfUserPasswordVariable),
                                QLatin1String(kPdfOwnerPasswordVariable)}));
  return false;
}

// A range typed with --pages must lie on the chart's page grid, which ends where the chart's
// coordinates end, and hold no more pages than one output takes. Computed in 64 bits: the
// numbers may be anything a 32-bit integer holds.
bool CheckPageRange(const CommandLine& cl, const ChartDocument& document,
                    MessageService& messages) {
  const PageCheck check = CheckPageSettings(PageLengths::FromSettings(document.Settings));
  if (!check.ok()) {
    return true; // the export itself says what is wrong with the page settings
  }
  const PageGrid& grid = check.Grid;
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  const int64_t firstColumn = PageGrid::FloorDiv(lowest, grid.PageWidth());
  const int64_t lastColumn = PageGrid::FloorDiv(highest, grid.PageWidth());
  const int64_t firstRow = PageGrid::FloorDiv(lowest, grid.PageHeight());
  const int64_t lastRow = PageGrid::FloorDiv(highest, grid.PageHeight());
  const int64_t columns = int64_t{cl.PagesRight} - cl.PagesLeft + 1;
  const int64_t rows = int64_t{cl.PagesBottom} - cl.PagesTop + 1;
  const bool inside = cl.PagesLeft >= firstColumn && cl.PagesRight <= lastColumn &&
                      cl.PagesTop >= firstRow && cl.PagesBottom <= lastRow;
  // Both counts are below 2^32 here, so their product cannot overflow.
  if (inside && columns > 0 && rows > 0 && columns * rows <= kMaxOutputPages) {
    return true;
  }
  const QString range = QStringLiteral("%1,%2,%3,%4")
                            .arg(cl.PagesLeft)
                            .arg(cl.PagesTop)
                            .arg(cl.PagesRight)
                            .arg(cl.PagesBottom);
  Report(messages, FillMessage(Catalogue::Current().Msg(Msg::PagesOutsideChart), {range},
                               {QString::number(firstColumn), QString::number(lastColumn),
                                QString::number(firstRow), QString::number(lastRow),
                                QString::number(kMaxOutputPages)}));
  return false;
}

} // namespace

int RunOutputJob(const CommandLine& cl, const AppPaths& paths, MessageService& messages) {
  if (!cl.ExportTo.isEmpty() && !ExporterRegistry::Instance().ForFile(cl.ExportTo)) {
    ChartDocument empty;
    return WriteExport(cl.ExportTo, empty, messages); // says which names it writes
  }
  // The same settings as the window's: PDF options, page order, blank pages, footer font.
  Preferences prefs = ReadUserPreferences(paths);
  const Exporter* exporter =
      cl.ExportTo.isEmpty() ? nullptr : ExporterRegistry::Instance().ForFile(cl.ExportTo);
  if (exporter && qstrcmp(exporter->Format().Key, "pdf") == 0 &&
      !ReadPdfPasswords(cl, prefs.Pdf, messages)) {
    return kExitUsage;
  }
  ChartDocument document;
  const int loaded = LoadInput(cl, paths, messages, document);
  if (loaded != 0 && loaded != kExitWrittenWithErrors) {
    return loaded;
  }
  if (cl.HasPages && !CheckPageRange(cl, document, messages)) {
    return kExitUsage;
  }
  ExportRequest request;
  if (cl.HasPages) {
    request.Pages = {cl.PagesLeft, cl.PagesTop, cl.PagesRight, cl.PagesBottom};
  }
  request.AllPagesWhenNoneSelected = true;
  request.Order =
      prefs.Page.PrintAcrossThenDown ? PageOrder::AcrossThenDown : PageOrder::DownThenAcross;
  request.PrintBlankPages = prefs.Page.PrintBlankPages;
  request.FooterFont = ToQFont(prefs.FooterFont);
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
