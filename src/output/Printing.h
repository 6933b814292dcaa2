#pragma once

#include "output/Exporter.h"
#include "output/PageLoop.h"
#include "output/PageSetup.h"

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace sylvoran {

class ChartDocument;
class MessageService;
class ProgressService;

// What a printer reports about itself, as the printer check reads it. Lengths are tenths of a
// millimetre; a value the printer does not report is left out.
struct PrinterFacts {
  QString Name;
  bool PaperAccepted = true; // the page setup's paper, or a custom size of it
  std::optional<int64_t> MinWidth, MinHeight, MaxWidth, MaxHeight; // paper extents (portrait)
  double DpiX = 600;
  double DpiY = 600;
  // Unprintable strips at the paper's edges, as oriented.
  int64_t PhysLeft = 0, PhysTop = 0, PhysRight = 0, PhysBottom = 0;
};

// The lines of the printer check: paper not accepted, page smaller or larger than the
// printer's extents, margins inside the unprintable strips, the footer outside the bottom
// strip and margin. Each line ends in "\r\n"; none when all is well.
QStringList PrinterCheckLines(const PrinterFacts& facts, const PageLengths& page, bool portrait,
                              bool inches);

// Sets the printer to the page setup's paper and orientation and reads what it reports.
PrinterFacts QueryPrinter(QPrinter& printer, const FileSettings& settings);

// The check against the selected printer: asks "Continue?" with the collected lines (Yes goes
// on). With `offerPageSetup` the question also offers "Page setup", which gives
// `pageSetupChosen`.
bool CheckPrinter(QPrinter& printer, const FileSettings& settings, bool inches,
                  MessageService& messages, bool offerPageSetup = false,
                  bool* pageSetupChosen = nullptr);

// One print run of a chart: the page loop's job and the elements it draws.
struct ChartPrint {
  ChartPrint() = default;
  ChartPrint(const ChartPrint&) = delete; // the job refers to the element list
  ChartPrint& operator=(const ChartPrint&) = delete;

  std::vector<const TChartElement*> Elements;
  PrintJob Job;
};

// Prepares the print of the chart's pages as the request asks (pages, order, blank pages,
// footer): the page settings are checked and the pages chosen (PagesToOutput). False after the
// reason was shown.
bool PrepareChartPrint(ChartDocument& document, const ExportRequest& request,
                       MessageService& messages, ChartPrint& print);

// The sheets one copy of a job takes: the pages of its range that hold something, or every
// page of the range when blank pages are printed.
int64_t SheetsPerCopy(const PrintJob& job);

// Prints the chart's pages as the request asks (pages, order, blank pages, footer) with
// `copies` and `collate`, to a printer already set up and checked. `firstSheet` and
// `lastSheet` (1-based, counted within one copy; 0 for no limit) leave out the other sheets.
// False after the failure was shown; an abort is quiet.
bool PrintChart(QPrinter& printer, ChartDocument& document, const ExportRequest& request,
                int copies, bool collate, MessageService& messages, ProgressService& progress,
                int firstSheet = 0, int lastSheet = 0);

// Draws a prepared print on a printer (the print preview's), on the page setup's paper. The
// pages come out as printing gives them, one copy.
PrintResult DrawChartPrint(QPrinter& printer, const FileSettings& settings, ChartPrint& print,
                           ProgressService& progress);

// The command line's print: the chart's pages to a printer queue (the default queue when
// `queue` is empty), checked first; warnings of the check stop it.
bool PrintToQueue(const QString& queue, ChartDocument& document, const ExportRequest& request,
                  MessageService& messages);

// The pages a request outputs: its pages, else the chart's selected pages, else (when asked)
// every page that holds something. Shows the "select pages first" message (%s `verb`) when
// none and gives an empty range.
PageRange PagesToOutput(const ExportRequest& request, const PageGrid& grid,
                        MessageService& messages, const QString& verb);

} // namespace sylvoran
