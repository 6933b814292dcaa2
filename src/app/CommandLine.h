#pragma once

#include <QString>
#include <QStringList>

namespace sylvoran {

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
  QString ExportTo;     // --export OUT
  QString GedcomImport; // --import FILE
  QString UpdateChart;  // --update CHART.syd
  QString Error;        // a usage error to report

  bool Headless() const {
    return ShowVersion || ShowHelp || !ExportTo.isEmpty() || !GedcomImport.isEmpty() ||
           !UpdateChart.isEmpty() || !Error.isEmpty();
  }
};

// Reads the arguments after the program name.
CommandLine ParseCommandLine(const QStringList& args);

// The text of --help.
QString CommandLineHelp();

} // namespace sylvoran
