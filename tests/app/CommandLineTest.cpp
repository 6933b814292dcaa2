/*
 * Checks ParseCommandLine and CommandLineHelp by passing argument lists and comparing the fields
 * of the returned CommandLine: chart kind, person number, input and output files, job flags, page
 * range and Error. A run that starts a job (export, print, update, import) reports Headless(), and
 * a bad or empty value there sets Error. The same bad person number in a window run is ignored and
 * PersonNumber stays -1. SCOPED_TRACE prints the joined arguments so a failing row names itself.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Later kind options replace earlier ones ("-d -a" gives Ancestral), "-p5" works like "-p 5", "-D"
// with "-O" padded by spaces still parses, and "-pX" leaves the number at -1.
TEST(CommandLine, ChartOptionsAndFiles) {
  // One row: the arguments, then the expected Kind, PersonNumber, OptionO, ImportFile and
  // ChartFile.
  struct Case {
    QStringList Args;
    ChartKind Kind;
    int Person;
    bool O;
    QString Import;
    QString Chart;
  } const cases[] = {
      {{}, ChartKind::None, -1, false, "", ""},
      {{"family.syd"}, ChartKind::None, -1, false, "", "family.syd"},
      {{"-d", "tree.ged"}, ChartKind::Descendant, -1, false, "tree.ged", ""},
      {{"-a", "-p", "5", "tree.ged"}, ChartKind::Ancestral, 5, false, "tree.ged", ""},
      {{"-w", "-p5", "tree.ged"}, ChartKind::Wheel, 5, false, "tree.ged", ""},
      {{"-D", " -O ", "tree.ged"}, ChartKind::Descendant, -1, true, "tree.ged", ""},
      {{"-d", "-a", "tree.ged"}, ChartKind::Ancestral, -1, false, "tree.ged", ""},
      {{"-d", "-pX", "tree.ged"}, ChartKind::Descendant, -1, false, "tree.ged", ""},
      // A person number without a chart kind neither imports nor opens anything.
      {{"-p", "5", "tree.ged"}, ChartKind::None, 5, false, "", ""},
      {{"-d"}, ChartKind::None, -1, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const CommandLine cl = ParseCommandLine(c.Args);
    EXPECT_EQ(cl.Kind, c.Kind);
    EXPECT_EQ(cl.PersonNumber, c.Person);
    EXPECT_EQ(cl.OptionO, c.O);
    EXPECT_EQ(cl.ImportFile, c.Import);
    EXPECT_EQ(cl.ChartFile, c.Chart);
    // No row names a job option, so none of them may be headless.
    EXPECT_FALSE(cl.Headless());
  }
}

// A job without a window must not draw someone it was not asked for: a person number that is
// no whole number from 1 up is a usage error. The window keeps starting at the first person.
TEST(CommandLine, BadPersonNumbersStopAnExport) {
  // Text, empty, negative, zero, beyond int, fractional and missing values, each of which must
  // fail a job.
  const QStringList bad[] = {{"-p", "abc"},         {"-p", ""}, {"-p", "-1"}, {"-p", "0"},
                             {"-p", "99999999999"}, {"-p1.5"},  {"-p"}};
  for (const QStringList& person : bad) {
    SCOPED_TRACE(person.join(' ').toStdString());
    const CommandLine exp =
        ParseCommandLine(QStringList{"--export", "out.syd", "-d"} + person + QStringList{"x.ged"});
    EXPECT_FALSE(exp.Error.isEmpty());
    EXPECT_TRUE(exp.Headless());
    // Without --export the same value is dropped silently: no Error, PersonNumber -1 and the file
    // is still imported.
    const CommandLine window = ParseCommandLine(QStringList{"-d"} + person + QStringList{"x.ged"});
    EXPECT_TRUE(window.Error.isEmpty());
    EXPECT_EQ(window.PersonNumber, -1);
    EXPECT_EQ(window.ImportFile, "x.ged");
  }
  // 2147483647 is the largest int, so the top of the accepted range parses exactly.
  const CommandLine good =
      ParseCommandLine({"--export", "out.syd", "-d", "-p", "2147483647", "x.ged"});
  EXPECT_TRUE(good.Error.isEmpty());
  EXPECT_EQ(good.PersonNumber, 2147483647);
}

TEST(CommandLine, HeadlessJobs) {
  EXPECT_TRUE(ParseCommandLine({"--version"}).ShowVersion);
  EXPECT_TRUE(ParseCommandLine({"--help"}).ShowHelp);
  // Exporting a chart file rather than a tree: ExportTo holds the output and ChartFile the input.
  const CommandLine exp = ParseCommandLine({"--export", "out.png", "in.syd"});
  EXPECT_EQ(exp.ExportTo, "out.png");
  EXPECT_EQ(exp.ChartFile, "in.syd");
  EXPECT_TRUE(exp.Headless());
  const CommandLine tree = ParseCommandLine({"--export", "out.syd", "-d", "-p", "3", "x.ged"});
  EXPECT_EQ(tree.Kind, ChartKind::Descendant);
  EXPECT_EQ(tree.PersonNumber, 3);
  EXPECT_EQ(tree.ImportFile, "x.ged");
  EXPECT_EQ(ParseCommandLine({"--import", "x.ged"}).GedcomImport, "x.ged");
  // --export needs both an output and an input, so either one missing is an error.
  EXPECT_FALSE(ParseCommandLine({"--export"}).Error.isEmpty());
  EXPECT_FALSE(ParseCommandLine({"--export", "out.png"}).Error.isEmpty());
  EXPECT_TRUE(CommandLineHelp().contains("--export"));
  const CommandLine update = ParseCommandLine({"--update", "c.syd"});
  EXPECT_EQ(update.UpdateChart, "c.syd");
  EXPECT_TRUE(update.Headless());
  EXPECT_TRUE(update.ChartFile.isEmpty()); // not opened in a window
  EXPECT_FALSE(ParseCommandLine({"--update"}).Error.isEmpty());
  EXPECT_TRUE(CommandLineHelp().contains("--update"));
}

TEST(CommandLine, OutputJobsAndUsageErrors) {
  // With --print, "-P" takes the queue name instead of a person number.
  const CommandLine print = ParseCommandLine({"--print", "-P", "cups-pdf", "tree.syd"});
  EXPECT_TRUE(print.Print);
  EXPECT_EQ(print.PrintQueue, "cups-pdf");
  EXPECT_EQ(print.ChartFile, "tree.syd");
  EXPECT_TRUE(print.Headless());
  const CommandLine pages =
      ParseCommandLine({"--export", "t.pdf", "--pages", "-1, 0,2,3", "-d", "-p", "4", "x.ged"});
  EXPECT_TRUE(pages.Error.isEmpty()) << pages.Error.toStdString();
  EXPECT_TRUE(pages.HasPages);
  // The first number lands in PagesLeft and the fourth in PagesBottom.
  EXPECT_EQ(pages.PagesLeft, -1);
  EXPECT_EQ(pages.PagesBottom, 3);
  EXPECT_EQ(pages.PersonNumber, 4);
  // Without --print, "-P" is the person option as it always was (options ignore case).
  EXPECT_EQ(ParseCommandLine({"-d", "-P", "7", "x.ged"}).PersonNumber, 7);

  // Unknown options, --pages without --export, a first page number above the third, non-numeric
  // pages, --export with --print, and --print without a chart or a queue.
  const QStringList bad[] = {
      {"--bogus"},
      {"-x", "tree.syd"},
      {"--pages", "0,0,1,1", "tree.syd"},
      {"--export", "t.pdf", "--pages", "2,0,1,0", "tree.syd"},
      {"--export", "t.pdf", "--pages", "a,b,c,d", "tree.syd"},
      {"--export", "t.pdf", "--print", "tree.syd"},
      {"--print"},
      {"--print", "-P"},
  };
  for (const QStringList& args : bad) {
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_FALSE(ParseCommandLine(args).Error.isEmpty());
  }
  EXPECT_TRUE(CommandLineHelp().contains(".pdf PDF file"));
}

// A job without a window takes only our options, each with a value that is not empty. An empty
// name once opened the window, "-P \"\"" printed to the default queue and Qt's own options
// after the input were passed on to Qt.
TEST(CommandLine, JobsTakeOnlyOurOptionsAndNoEmptyNames) {
  // Each job option given an empty value, Qt's own options before or after the input, a second
  // input file, a chart kind after --import, and a password file with --print all must fail while
  // staying headless.
  const QStringList bad[] = {
      {"--export", "", "tree.syd"},
      {"--export", "out.pdf", ""},
      {"--import", ""},
      {"--update", ""},
      {"--print", "-P", "", "tree.syd"},
      {"--export", "out.pdf", "--pages", "", "tree.syd"},
      {"--export", "out.pdf", "--pdf-password-file", "", "tree.syd"},
      {"--export", "out.pdf", "tree.syd", "-platformpluginpath", "/tmp"},
      {"--export", "out.pdf", "tree.syd", "-platform", "xcb"},
      {"--export", "out.pdf", "-display", ":0", "tree.syd"},
      {"--print", "tree.syd", "-plugin", "x"},
      {"--export", "out.pdf", "tree.syd", "other.syd"},
      {"--update", "tree.syd", "other.syd"},
      {"--import", "x.ged", "-d"},
      {"--print", "--pdf-password-file", "pw", "tree.syd"},
  };
  for (const QStringList& args : bad) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CommandLine cl = ParseCommandLine(args);
    EXPECT_FALSE(cl.Error.isEmpty());
    EXPECT_TRUE(cl.Headless());
  }
  // Joined and case-swapped person options still work inside a job, and a password file is
  // accepted with --export.
  const QStringList good[] = {
      {"--export", "out.pdf", "-D", "-O", "-p5", "x.ged"},
      {"--export", "out.pdf", "-w", "-P", "7", "x.ged"},
      {"--export", "out.pdf", "--pdf-password-file", "pw", "tree.syd"},
      {"--print", "-P", "queue", "tree.syd"},
  };
  for (const QStringList& args : good) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // The message is streamed only on failure, and it comes from a second parse of the same
    // arguments.
    EXPECT_TRUE(ParseCommandLine(args).Error.isEmpty())
        << ParseCommandLine(args).Error.toStdString();
  }
  EXPECT_EQ(
      ParseCommandLine({"--export", "o.pdf", "--pdf-password-file", "pw", "t.syd"}).PdfPasswordFile,
      "pw");
  // The window still passes Qt's options on.
  EXPECT_TRUE(ParseCommandLine({"tree.syd", "-platform", "xcb"}).Error.isEmpty());
}

} // namespace
} // namespace sylvoran
