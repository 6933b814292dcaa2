#pragma once

#include <QString>
#include <QStringList>

namespace sylvoran {

// The environment variables that hold the passwords of an encrypted PDF file written without a
// window, when no --pdf-password-file is given.
inline constexpr char kPdfUserPasswordVariable[] = "SYLVORAN_PDF_USER_PASSWORD";
inline constexpr char kPdfOwnerPasswordVariable[] = "SYLVORAN_PDF_OWNER_PASSWORD";

enum class ChartKind { None, Descendant, Ancestral, Wheel };

// What the program was asked to do on its command line.
struct CommandLine {
  // The window's own arguments: a chart file to open, or chart-kind options and a GEDCOM file.
  QString ChartFile;
  ChartKind Kind = ChartKind::None;
  int PersonNumber = -1;   // -p N; -1 when absent or unreadable
  QString BadPersonNumber; // what followed -p when it is no person number (1 and up)
  bool PersonNumberGiven = false;
  bool OptionO = false; // -o, passed on to the import
  QString ImportFile;   // the GEDCOM (or family) file to import with Kind

  // Jobs that run without a window.
  bool ShowVersion = false;
  bool ShowHelp = false;
  QString ExportTo;      // --export OUT
  bool Print = false;    // --print: the chart's pages to a printer queue
  QString PrintQueue;    // -P QUEUE with --print; empty for the default queue
  bool HasPages = false; // --pages L,T,R,B: first and last page column and row
  int PagesLeft = 0, PagesTop = 0, PagesRight = 0, PagesBottom = 0;
  QString GedcomImport;    // --import FILE
  QString UpdateChart;     // --update CHART.syd
  QString PdfPasswordFile; // --pdf-password-file FILE: the PDF passwords (user, owner)
  QString Error;           // a usage error to report

  bool Headless() const {
    return ShowVersion || ShowHelp || !ExportTo.isEmpty() || Print || !GedcomImport.isEmpty() ||
           !UpdateChart.isEmpty() || !Error.isEmpty();
  }
};

// Reads the arguments after the program name. A job without a window takes only this
// program's options: an empty argument, an argument it does not know (Qt's own options such as
// "-platformpluginpath DIR" among them) and a second input file are usage errors.
CommandLine ParseCommandLine(const QStringList& args);

// The text of --help.
// The export formats as --help lists them.
QString ExportFormatList();

QString CommandLineHelp();

} // namespace sylvoran
