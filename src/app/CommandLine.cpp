#include "app/CommandLine.h"

namespace sylvoran {

namespace {

// The window's options: "-d", "-a", "-w", "-o", "-p N" (also "-pN"), last argument the file.
void ParseChartOptions(const QStringList& args, CommandLine& cl) {
  if (args.isEmpty()) {
    return;
  }
  if (!args.first().startsWith('-')) {
    cl.ChartFile = args.first();
    return;
  }
  if (args.size() < 2) {
    return; // options without a file to act on
  }
  ChartKind kind = ChartKind::None;
  for (int i = 0; i + 1 < args.size(); ++i) {
    const QString opt = args[i].trimmed().toLower();
    const QString head = opt.left(2);
    if (head == "-d") {
      kind = ChartKind::Descendant;
    } else if (head == "-a") {
      kind = ChartKind::Ancestral;
    } else if (head == "-w") {
      kind = ChartKind::Wheel;
    } else if (head == "-o") {
      cl.OptionO = true;
    } else if (head == "-p") {
      QString number = opt.mid(2).trimmed();
      if (number.isEmpty() && i + 2 < args.size()) {
        number = args[++i].trimmed();
      }
      bool ok = false;
      const int n = number.toInt(&ok);
      cl.PersonNumber = ok ? n : -1;
    }
  }
  cl.Kind = kind;
  if (kind != ChartKind::None) {
    cl.ImportFile = args.last();
  }
}

} // namespace

CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine cl;
  QStringList rest;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--version" || a == "-v") {
      cl.ShowVersion = true;
    } else if (a == "--help" || a == "-h" || a == "-?") {
      cl.ShowHelp = true;
    } else if (a == "--export" || a == "--import") {
      if (i + 1 >= args.size()) {
        cl.Error = QStringLiteral("%1 needs a file name.").arg(a);
        return cl;
      }
      (a == "--export" ? cl.ExportTo : cl.GedcomImport) = args[++i];
    } else {
      rest << a;
    }
  }
  ParseChartOptions(rest, cl);
  if (!cl.ExportTo.isEmpty() && cl.ChartFile.isEmpty() && cl.ImportFile.isEmpty()) {
    cl.Error = QStringLiteral("--export needs an input file.");
  }
  return cl;
}

QString CommandLineHelp() {
  return QStringLiteral(
      "Usage: sylvoran [CHART.syd]\n"
      "       sylvoran -d|-a|-w [-o] [-p N] FILE.ged\n"
      "       sylvoran --export OUT [-d|-a|-w] [-p N] INPUT\n"
      "       sylvoran --import FILE.ged\n"
      "\n"
      "Draws family-tree charts and edits them.\n"
      "\n"
      "  CHART.syd          open a chart file\n"
      "  -d, -a, -w FILE    import FILE as a descendant tree, ancestral tree or wheel chart\n"
      "  -p N, -pN          the root person's number for the import\n"
      "  -o                 import with the options and statistics windows\n"
      "  --export OUT INPUT write OUT without a window; the kind follows OUT's extension\n"
      "                     (.syd chart file, .png or .bmp picture)\n"
      "  --import FILE.ged  read a GEDCOM file without a window and print its statistics\n"
      "  --version          print the version and exit\n"
      "  --help             print this text and exit\n"
      "\n"
      "Jobs without a window also run where no display is available.\n");
}

} // namespace sylvoran
