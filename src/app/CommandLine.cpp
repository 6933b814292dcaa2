/*
 * Turns the program's arguments into a CommandLine record and builds the --help text.
 * ParseCommandLine walks the arguments once. It takes the long job options and their values itself
 * and collects every other word into a list. ParseChartOptions then reads that list as the
 * window's chart options and file. For a job without a window, CheckJobWords checks that same list
 * word by word, and a chain of cross-option rules sets Error from the first rule that fails. An
 * error found during the walk returns at once, so fields for later arguments keep their defaults.
 */
#include "app/CommandLine.h"

#include "output/ExportFormats.h"

namespace sylvoran {

namespace {

// The window's options: "-d", "-a", "-w", "-o", "-p N" (also "-pN"), last argument the file.
void ParseChartOptions(const QStringList& args, CommandLine& cl) {
  // An empty list sets nothing; ChartFile and Kind keep their defaults.
  if (args.isEmpty()) {
    return;
  }
  // A first word without a leading dash is the chart file, and every later word is ignored:
  // ["tree.syd", "-d"] just opens tree.syd.
  if (!args.first().startsWith('-')) {
    cl.ChartFile = args.first();
    return;
  }
  if (args.size() < 2) {
    return; // options without a file to act on
  }
  ChartKind kind = ChartKind::None;
  // The loop stops before the last word, which is kept as the file. Of several kind options the
  // last one wins, so "-d -a x.ged" gives Ancestral.
  for (int i = 0; i + 1 < args.size(); ++i) {
    // Only the first two characters decide, so a word such as "-dx" counts as "-d" here.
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
      // "-p5" gives "5". A bare "-p" takes the next word only if that word is not the last: in
      // ["-d", "-p", "x.ged"], i is 1 and i + 2 is 3, so number stays empty and is refused.
      QString number = opt.mid(2).trimmed();
      if (number.isEmpty() && i + 2 < args.size()) {
        number = args[++i].trimmed();
      }
      bool ok = false;
      const int n = number.toInt(&ok);
      // Zero and negative numbers are refused like non-numbers: "-p 0" gives PersonNumber -1 and
      // BadPersonNumber "0".
      ok = ok && n >= 1;
      cl.PersonNumber = ok ? n : -1;
      // Set even when the number is unreadable, so ParseCommandLine can refuse the -p of an export
      // or print.
      cl.PersonNumberGiven = true;
      cl.BadPersonNumber = ok ? QString() : number;
    }
  }
  cl.Kind = kind;
  // The file is only taken when a kind option was seen. "-o x.ged" alone leaves both ChartFile and
  // ImportFile empty.
  if (kind != ChartKind::None) {
    cl.ImportFile = args.last();
  }
}

// The window's own options, compared without case as they always were ("-D" is "-d"); "-p"
// may carry its number ("-p5").
bool IsChartOption(const QString& arg) {
  // Any word whose first two characters match passes, for example "-platform" (head "-p"). A job
  // without a window checks such words again with IsExactChartOption.
  const QString head = arg.trimmed().toLower().left(2);
  return head == "-d" || head == "-a" || head == "-w" || head == "-o" || head == "-p";
}

// The window's options as a job without a window takes them, exactly: "-d", "-a", "-w", "-o"
// (in any case), "-p" followed by the number or with its digits joined ("-p5"). Anything else
// that begins with "-" (Qt's "-platform", "-display", "-style" ...) is no option of ours.
bool IsExactChartOption(const QString& arg) {
  const QString opt = arg.trimmed().toLower();
  if (opt == "-d" || opt == "-a" || opt == "-w" || opt == "-o" || opt == "-p") {
    return true;
  }
  // What remains to accept is "-p" with its number joined on.
  if (!opt.startsWith(QLatin1String("-p")) || opt.size() < 3) {
    return false;
  }
  // After "-p", only digits are allowed, with one sign at position 2. "-p12" and "-p-3" pass here,
  // while "-pa" and "-p1x" fail; "-p-3" is refused later as a person number.
  for (qsizetype i = 2; i < opt.size(); ++i) {
    if (!opt[i].isDigit() && !(i == 2 && (opt[i] == '-' || opt[i] == '+'))) {
      return false;
    }
  }
  return true;
}

// The words left for the window's options of a job without a window: only our options and at
// most one input file. A usage error, or empty when they are fine.
QString CheckJobWords(const QStringList& rest, bool takesInput) {
  int files = 0;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QString& a = rest[i];
    // Checked before takesInput, so an empty word is always reported as such.
    if (a.isEmpty()) {
      return QStringLiteral("An empty argument is no file name.");
    }
    // --import and --update take no input here, so any leftover word at all is refused.
    if (!takesInput) {
      return QStringLiteral("Unexpected argument \"%1\".").arg(a);
    }
    // ParseCommandLine put "-p" and the word after it into rest as a pair, so a following "-1" is
    // not mistaken for an unknown option.
    if (a.trimmed().toLower() == "-p") {
      ++i; // its number, checked with the person number
      continue;
    }
    // A lone "-" is no option; it is counted as a file.
    if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      if (!IsExactChartOption(a)) {
        return QStringLiteral("Unknown option \"%1\".").arg(a);
      }
      continue;
    }
    // Counts every word that is not an option, whether it is a chart file or the file after a kind
    // option. "--export out.x a.syd b.syd" fails at "b.syd".
    if (++files > 1) {
      return QStringLiteral("Unexpected argument \"%1\": only one input file is taken.").arg(a);
    }
  }
  return {};
}

// "L,T,R,B": four whole numbers, left not right of right, top not below bottom.
bool ParsePages(const QString& text, CommandLine& cl) {
  const QStringList parts = text.split(QLatin1Char(','));
  // "1,2,3" and "1,2,3,4,5" are refused.
  if (parts.size() != 4) {
    return false;
  }
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    // Each part is trimmed, so "0, 0, 2, 1" is accepted. toInt refuses anything that is not a
    // whole number within int range.
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) {
      return false;
    }
  }
  // Equal bounds are allowed and negatives too: "0,0,0,0" is a single page, while "3,0,2,0" is
  // refused.
  if (v[2] < v[0] || v[3] < v[1]) {
    return false;
  }
  // The fields are written only once the whole range has passed.
  cl.HasPages = true;
  cl.PagesLeft = v[0];
  cl.PagesTop = v[1];
  cl.PagesRight = v[2];
  cl.PagesBottom = v[3];
  return true;
}

} // namespace

// A malformed option returns at once with Error set and the remaining arguments unread. Otherwise
// the checks after the loop run on the full result.
CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine cl;
  QStringList rest;
  // Looked for before the walk, so "-P" means the printer queue wherever it stands, even before
  // "--print".
  const bool printing = args.contains(QStringLiteral("--print"));
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // These long and short forms match only exactly, with case.
    if (a == "--version" || a == "-v") {
      cl.ShowVersion = true;
    } else if (a == "--help" || a == "-h" || a == "-?") {
      cl.ShowHelp = true;
    } else if (a == "-p" || a == "-P") {
      // The person number follows as a word of its own, whatever it looks like ("-1" is a bad
      // number, not an option); -P with --print is the printer queue, handled below.
      if (!(a == "-P" && printing)) {
        // Without --print, "-P" joins "-p" as the person option, because ParseChartOptions
        // lowercases it.
        rest << a;
        if (i + 1 < args.size()) {
          rest << args[++i];
        }
        continue;
      }
      // The queue must be a non-empty word; a later -P replaces an earlier one.
      if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
        cl.Error = QStringLiteral("-P needs a printer queue.");
        return cl;
      }
      cl.PrintQueue = args[++i];
    } else if (a == "--update") {
      if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
        cl.Error = QStringLiteral("--update needs a chart file.");
        return cl;
      }
      cl.UpdateChart = args[++i];
    } else if (a == "--print") {
      cl.Print = true;
    } else if (a == "--export" || a == "--import" || a == "--pages" || a == "--pdf-password-file") {
      if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
        cl.Error = a == "--pages" ? QStringLiteral("--pages needs a range L,T,R,B.")
                                  : QStringLiteral("%1 needs a file name.").arg(a);
        return cl;
      }
      const QString value = args[++i];
      if (a == "--export") {
        cl.ExportTo = value;
      } else if (a == "--import") {
        cl.GedcomImport = value;
      } else if (a == "--pdf-password-file") {
        cl.PdfPasswordFile = value;
      } else if (!ParsePages(value, cl)) {
        cl.Error = QStringLiteral("--pages needs four whole numbers L,T,R,B (first and last page "
                                  "column and row), not \"%1\".")
                       .arg(value);
        return cl;
      }
    } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1 && !IsChartOption(a)) {
      cl.Error = QStringLiteral("Unknown option \"%1\".").arg(a);
      return cl;
    } else {
      rest << a;
    }
  }
  // Runs for jobs as well, since the job's input comes from ChartFile, or from Kind with
  // ImportFile.
  ParseChartOptions(rest, cl);
  const bool job =
      !cl.ExportTo.isEmpty() || cl.Print || !cl.GedcomImport.isEmpty() || !cl.UpdateChart.isEmpty();
  // Help and version skip the word check, so "--help --export out.x a b" still shows the help.
  if (job && !cl.ShowHelp && !cl.ShowVersion) {
    // --import and --update name their file themselves.
    cl.Error = CheckJobWords(rest, !cl.ExportTo.isEmpty() || cl.Print);
    if (!cl.Error.isEmpty()) {
      return cl;
    }
  }
  // Only the first rule that fails is reported. An export together with a print is reported before
  // a missing input.
  if (!cl.ExportTo.isEmpty() && cl.Print) {
    cl.Error = QStringLiteral("--export and --print cannot be used together.");
  } else if (!cl.ExportTo.isEmpty() && cl.ChartFile.isEmpty() && cl.ImportFile.isEmpty()) {
    cl.Error = QStringLiteral("--export needs an input file.");
  } else if (cl.Print && cl.ChartFile.isEmpty() && cl.ImportFile.isEmpty()) {
    cl.Error = QStringLiteral("--print needs an input file.");
  } else if (cl.HasPages && cl.ExportTo.isEmpty() && !cl.Print) {
    cl.Error = QStringLiteral("--pages goes with --export or --print.");
  } else if (!cl.PdfPasswordFile.isEmpty() && cl.ExportTo.isEmpty()) {
    cl.Error = QStringLiteral("--pdf-password-file goes with --export.");
  } else if ((!cl.ExportTo.isEmpty() || cl.Print) && cl.PersonNumberGiven && cl.PersonNumber < 1) {
    // The window starts at the file's first person instead; a job without a window must not
    // draw someone it was not asked for.
    cl.Error = QStringLiteral("-p needs a person number (a whole number from 1 up), not \"%1\".")
                   .arg(cl.BadPersonNumber);
  }
  return cl;
}

// Joins one entry per export format as ".ext1/.ext2 Name", the entries separated by ", ". A format
// with extensions "a" and "b" and name "X" gives ".a/.b X".
QString ExportFormatList() {
  QStringList out;
  for (const ExportFormat& f : kExportFormats) {
    QStringList exts;
    for (const char* e : f.Extensions) {
      // Null extension entries are skipped.
      if (e) {
        exts << QLatin1Char('.') + QString::fromLatin1(e);
      }
    }
    out << exts.join(QLatin1Char('/')) + QLatin1Char(' ') + QString::fromUtf8(f.Name);
  }
  return out.join(QStringLiteral(", "));
}

// %1 takes the format list, and %2 and %3 take the names of the two password variables. Exit code
// 2 matches RunCoreJob's return for an Error, and 3 matches kExitWrittenWithErrors.
QString CommandLineHelp() {
  return QStringLiteral(
             "Usage: sylvoran [CHART.syd]\n"
             "       sylvoran -d|-a|-w [-o] [-p N] FILE.ged\n"
             "       sylvoran --export OUT [--pages L,T,R,B] [--pdf-password-file FILE]\n"
             "                        [-d|-a|-w -p N] INPUT\n"
             "       sylvoran --print [-P QUEUE] [--pages L,T,R,B] [-d|-a|-w -p N] INPUT\n"
             "       sylvoran --import FILE.ged\n"
             "       sylvoran --update CHART.syd\n"
             "\n"
             "Draws family-tree charts and edits them.\n"
             "\n"
             "  CHART.syd          open a chart file\n"
             "  -d, -a, -w FILE    import FILE as a descendant tree, ancestral tree or wheel "
             "chart\n"
             "  -p N, -pN          the root person's number for the import\n"
             "  -o                 import with the options and statistics windows\n"
             "  --export OUT INPUT write OUT without a window; the kind follows OUT's extension\n"
             "                     (%1)\n"
             "                     INPUT is a chart file, or a .ged, .gdz or .fdb file with -d,\n"
             "                     -a or -w and -p N\n"
             "  --print INPUT      print INPUT's pages to the default printer queue\n"
             "  -P QUEUE           with --print: the printer queue to use\n"
             "  --pages L,T,R,B    the pages to write or print: first and last page column and "
             "row;\n"
             "                     without it the chart's selected pages, or every page that\n"
             "                     holds something when none are selected\n"
             "  --pdf-password-file FILE\n"
             "                     with --export of an encrypted PDF file (as the PDF settings\n"
             "                     ask): FILE holds the user password on its first line and the\n"
             "                     owner password on its second; without it the passwords come\n"
             "                     from the environment variables %2 and\n"
             "                     %3\n"
             "  --import FILE.ged  read a GEDCOM file (or a .gdz archive) without a window and\n"
             "                     print its statistics\n"
             "  --update CHART.syd refresh the chart's linked text from its family files and save "
             "it\n"
             "  --version          print the version and exit\n"
             "  --help             print this text and exit\n"
             "\n"
             "Jobs without a window also run where no display is available.\n"
             "\n"
             "Exit status of jobs without a window:\n"
             "  0  done\n"
             "  1  the input could not be read or the output could not be written\n"
             "  2  a wrong command line (an unknown option, an unknown person number, a missing\n"
             "     file name)\n"
             "  3  the output was written, but errors were reported on the way and part of\n"
             "     the chart is missing\n")
      .arg(ExportFormatList(), QLatin1String(kPdfUserPasswordVariable),
           QLatin1String(kPdfOwnerPasswordVariable));
}

} // namespace sylvoran
