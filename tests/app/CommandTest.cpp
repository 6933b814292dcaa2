// The `sylvoran` command run as a user runs it: the import in the small program, a chart export
// handed to the full one.
#include "FamilyFileBuilder.h"
#include "SyntheticFamily.h"
#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sylvoran {
namespace {

struct CommandRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

CommandRun RunCommand(const QTemporaryDir& home, const QStringList& args,
                      const QByteArray& input = {}, const QStringList& unset = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& name : unset) {
    env.remove(name);
  }
  env.insert(QStringLiteral("HOME"), home.path());
  env.remove(QStringLiteral("XDG_DATA_HOME"));
  env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(SYLVORAN_EXE), args);
  if (!input.isEmpty())
    p.write(input);
  p.closeWriteChannel();
  CommandRun r;
  if (!p.waitForFinished(120000))
    return r;
  r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.Err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

const QString kGedcom = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/REMARR.GED");

TEST(Command, ImportsAGedcomFileAndPrintsTheStatistics) {
  QTemporaryDir home;
  const CommandRun r = RunCommand(home, {QStringLiteral("--import"), kGedcom});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(r.Out.contains(QStringLiteral("lines read"))) << r.Out.toStdString();
  EXPECT_TRUE(r.Out.contains(QStringLiteral("INDI records"))) << r.Out.toStdString();
  EXPECT_EQ(RunCommand(home, {QStringLiteral("--import"), home.filePath("none.ged")}).ExitCode, 1);
}

TEST(Command, HandsAChartExportToTheFullProgram) {
  QTemporaryDir home;
  const QString out = home.filePath(QStringLiteral("tree.syd"));
  const CommandRun r = RunCommand(home, {QStringLiteral("--export"), out, QStringLiteral("-d"),
                                         QStringLiteral("-p"), QStringLiteral("1"), kGedcom});
  EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString();
  EXPECT_GT(QFileInfo(out).size(), 0);
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
  return path;
}

// "cat file.ged | sylvoran --import /dev/stdin": the pipe is read once and whole.
TEST(Command, ImportReadsAPipeWhole) {
  QTemporaryDir home;
  QByteArray ged = "0 HEAD\n1 CHAR ANSI\n";
  const int people = 3000; // several times what a pipe holds
  for (int i = 1; i <= people; ++i)
    ged += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Person /Number" +
           QByteArray::number(i) + "/\n1 BIRT\n2 PLAC Somewhere\n";
  ged += "0 TRLR\n";
  const CommandRun r =
      RunCommand(home, {QStringLiteral("--import"), QStringLiteral("/dev/stdin")}, ged);
  EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains(QStringLiteral("%1 INDI records").arg(people))) << r.Out.toStdString();
  EXPECT_TRUE(r.Out.contains(QStringLiteral("\n0 errors found"))) << r.Out.toStdString();
}

// royal92 cut between two records into "x.ged" and "x.G00": the command reads both; without the
// second part it says which part is missing and exits with 3, after writing what it read.
TEST(Command, SplitGedcomFile) {
  QTemporaryDir home;
  QFile royal(QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/royal92.ged"));
  ASSERT_TRUE(royal.open(QIODevice::ReadOnly));
  const QByteArray all = royal.readAll();
  const qsizetype cut = all.indexOf("\n0 @", all.size() / 2) + 1;
  ASSERT_GT(cut, 0);
  const QString first = WriteFile(home, QStringLiteral("x.ged"), all.first(cut));
  const QString part = WriteFile(home, QStringLiteral("x.G00"), all.sliced(cut));

  const CommandRun whole =
      RunCommand(home, {QStringLiteral("--import"),
                        QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/royal92.ged")});
  ASSERT_EQ(whole.ExitCode, 0) << whole.Err.toStdString();
  const CommandRun split = RunCommand(home, {QStringLiteral("--import"), first});
  EXPECT_EQ(split.ExitCode, 0) << split.Err.toStdString();
  const auto records = [](const QString& out) {
    QStringList lines = out.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return !l.endsWith(QStringLiteral(" records")); });
    return lines;
  };
  EXPECT_EQ(records(split.Out), records(whole.Out));
  EXPECT_TRUE(split.Err.isEmpty()) << split.Err.toStdString();

  ASSERT_TRUE(QFile::remove(part));
  const CommandRun missing = RunCommand(home, {QStringLiteral("--import"), first});
  EXPECT_EQ(missing.ExitCode, 3);
  EXPECT_TRUE(missing.Err.contains(QStringLiteral("x.G00, was not found")))
      << missing.Err.toStdString();
  EXPECT_NE(records(missing.Out), records(whole.Out));

  const QString out = home.filePath(QStringLiteral("tree.syd"));
  const CommandRun chart =
      RunCommand(home, {QStringLiteral("--export"), out, QStringLiteral("-d"), first});
  EXPECT_EQ(chart.ExitCode, 3);
  EXPECT_TRUE(chart.Err.contains(QStringLiteral("x.G00, was not found")))
      << chart.Err.toStdString();
  EXPECT_GT(QFileInfo(out).size(), 0) << "what was read is drawn and written";
}

// A file that is no GEDCOM file is refused with a message, not counted as an empty import.
TEST(Command, ImportRefusesFilesThatAreNotGedcom) {
  QTemporaryDir home;
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"empty.ged", QByteArray()},
      {"zeros.ged", QByteArray(512, '\0')},
      {"mark.ged", QByteArray("\xEF\xBB\xBF")},
      {"chart.ged", QByteArray("\x12\0\0\0", 4) + "##Sylvoran4_Data##"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const CommandRun r =
        RunCommand(home, {QStringLiteral("--import"), WriteFile(home, c.Name, c.Bytes)});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("not a GEDCOM file"))) << r.Err.toStdString();
    EXPECT_FALSE(r.Out.contains(QStringLiteral("tags processed")));
  }
}

TEST(Command, ExportWithABadPersonNumberIsAUsageError) {
  QTemporaryDir home;
  const QString out = home.filePath(QStringLiteral("tree.syd"));
  for (const char* person : {"abc", "", "-1", "99999999999"}) {
    SCOPED_TRACE(person);
    const CommandRun r =
        RunCommand(home, {QStringLiteral("--export"), out, QStringLiteral("-d"),
                          QStringLiteral("-p"), QString::fromLatin1(person), kGedcom});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("-p"))) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
  }
}

TEST(Command, ExportIntoAMissingFolderSaysSo) {
  QTemporaryDir home;
  const QString out = home.filePath(QStringLiteral("no such folder/tree.png"));
  const CommandRun r = RunCommand(home, {QStringLiteral("--export"), out, QStringLiteral("-d"),
                                         QStringLiteral("-p"), QStringLiteral("1"), kGedcom});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("does not exist"))) << r.Err.toStdString();
  EXPECT_FALSE(r.Err.contains(QStringLiteral("too large"))) << r.Err.toStdString();
}

// A family file in which something is wrong still gives the chart of what could be read, and
// the exit code says that errors were reported.
TEST(Command, ExportWrittenWithErrorsHasItsOwnExitCode) {
  QTemporaryDir home;
  FamilyFileBuilder b(10);
  ASSERT_TRUE(b.Add(QStringLiteral("tblIR"), {{"IDIR", 1}, {"Surname", "Many"}, {"Gender", 0}}));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(
        b.Add(QStringLiteral("tblIR"),
              {{"IDIR", 2 + i}, {"Surname", QStringLiteral("Wife%1").arg(i)}, {"Gender", 1}}));
    // Both marriages claim to be his first.
    ASSERT_TRUE(b.Add(QStringLiteral("tblMR"), {{"IDMR", 10 + i},
                                                {"IDIRHusb", 1},
                                                {"IDIRWife", 2 + i},
                                                {"HusbOrder", 1},
                                                {"WifeOrder", 1}}));
  }
  const QString fdb = home.filePath(QStringLiteral("damaged.fdb"));
  ASSERT_TRUE(b.Save(fdb)) << qPrintable(b.LastError());
  const QString out = home.filePath(QStringLiteral("tree.syd"));
  const CommandRun r = RunCommand(home, {QStringLiteral("--export"), out, QStringLiteral("-d"),
                                         QStringLiteral("-p"), QStringLiteral("1"), fdb});
  EXPECT_EQ(r.ExitCode, 3) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains(QStringLiteral("cannot complete the import"))) << r.Err.toStdString();
  EXPECT_GT(QFileInfo(out).size(), 0) << "what was built is written";
  EXPECT_TRUE(RunCommand(home, {QStringLiteral("--help")}).Out.contains(QStringLiteral("  3  ")));
}

// Something named like a family file that is no file says what it is.
TEST(Command, FamilyFileThatIsNoFileSaysWhatItIs) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("folder.fdb"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fifo = home.filePath(QStringLiteral("pipe.fdb"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const struct {
    QString Input;
    const char* Says;
  } cases[] = {{folder, "folder"}, {fifo, "pipe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    const CommandRun r =
        RunCommand(home, {QStringLiteral("--export"), home.filePath(QStringLiteral("t.syd")),
                          QStringLiteral("-d"), c.Input});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(QLatin1String(c.Says))) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains(QStringLiteral("not found"))) << r.Err.toStdString();
  }
}

// A mistyped option must not start an invisible window that never ends.
TEST(Command, UnknownOptionsPrintTheUsage) {
  QTemporaryDir home;
  for (const QStringList& args : {QStringList{"--bogus"}, QStringList{"-x", "tree.syd"},
                                  QStringList{"--export", "a.pdf", "--pages", "1,2", "a.syd"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CommandRun r = RunCommand(home, args);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Usage:"))) << r.Err.toStdString();
  }
}

TEST(Command, AWindowWithoutADisplayFails) {
  QTemporaryDir home;
  const CommandRun r = RunCommand(home, {home.filePath(QStringLiteral("chart.syd"))}, {},
                                  {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("no display"))) << r.Err.toStdString();
}

// A GEDCOM file to a PDF of every page that holds part of the tree, without a display.
TEST(Command, ExportsAPdfWithoutADisplay) {
  QTemporaryDir home;
  const QString out = home.filePath(QStringLiteral("tree.pdf"));
  const CommandRun r = RunCommand(home,
                                  {QStringLiteral("--export"), out, QStringLiteral("-d"),
                                   QStringLiteral("-p"), QStringLiteral("1"), kGedcom},
                                  {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.contains("/Type /Page") || bytes.contains("/Type/Page"));
  // Pages far away from the tree hold nothing: nothing is written, and the run says so.
  const QString empty = home.filePath(QStringLiteral("empty.pdf"));
  const CommandRun none =
      RunCommand(home, {QStringLiteral("--export"), empty, QStringLiteral("--pages"),
                        QStringLiteral("500,500,501,501"), QStringLiteral("-d"),
                        QStringLiteral("-p"), QStringLiteral("1"), kGedcom});
  EXPECT_EQ(none.ExitCode, 1);
  EXPECT_TRUE(none.Err.contains(QStringLiteral("nothing to export"))) << none.Err.toStdString();
  EXPECT_FALSE(QFile::exists(empty));
}

TEST(Command, ExportsEveryKindOfChartWithoutAWindow) {
  QTemporaryDir home;
  for (const char* kind : {"-d", "-a", "-w"}) {
    for (const char* ext : {"syd", "png", "bmp", "pdf"}) {
      SCOPED_TRACE(std::string(kind) + " " + ext);
      const QString out = home.filePath(QStringLiteral("chart%1.%2").arg(kind, ext));
      const CommandRun r =
          RunCommand(home, {QStringLiteral("--export"), out, QString::fromLatin1(kind),
                            QStringLiteral("-p"), QStringLiteral("2"), kGedcom});
      EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString();
      EXPECT_GT(QFileInfo(out).size(), 0);
    }
  }
  // A person who is not in the file is a failure, whatever the kind.
  const CommandRun missing =
      RunCommand(home, {QStringLiteral("--export"), home.filePath("none.syd"), QStringLiteral("-w"),
                        QStringLiteral("-p"), QStringLiteral("99999"), kGedcom});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_FALSE(QFileInfo::exists(home.filePath("none.syd")));
}

// A tree drawn without a window reads a family file as the window does (a newer file keeps the
// events of a person in another table, named by its settings table) and follows the user's
// preferences, here a replacement rule.
TEST(Command, ExportReadsFamilyFilesAndPreferencesAsTheWindowDoes) {
  QTemporaryDir home;
  const QStringList ownConfig = {QStringLiteral("XDG_CONFIG_HOME")};
  const auto draw = [&](int version) {
    const QString fdb = home.filePath(QStringLiteral("family%1.fdb").arg(version));
    QString error;
    EXPECT_TRUE(WriteSyntheticFamilyFile(fdb, 6, version, &error)) << qPrintable(error);
    const QString out = home.filePath(QStringLiteral("tree%1.syd").arg(version));
    const CommandRun r = RunCommand(home,
                                    {QStringLiteral("--export"), out, QStringLiteral("-d"),
                                     QStringLiteral("-p"), QStringLiteral("1"), fdb},
                                    {}, ownConfig);
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (const int version : {7, 8}) {
    SCOPED_TRACE(version);
    EXPECT_TRUE(draw(version).contains("Birth:  2 February 1707 Town 2"));
  }

  const QString folder = home.filePath(QStringLiteral(".config/Sylvoran"));
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile ini(folder + QStringLiteral("/Sylvoran.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Replace]\nNoOfReps=1\nRep1Find=Town 2,\nRep1With=Springfield,\n");
  ini.close();
  const QByteArray replaced = draw(8);
  EXPECT_TRUE(replaced.contains("Birth:  2 February 1707 Springfield, County 2"));
  EXPECT_FALSE(replaced.contains("Town 2,"));
}

// ---------------------------------------------------------------- hostile inputs

// Writes a settings file of the user's own into `home`.
void WriteSettings(const QTemporaryDir& home, const QByteArray& text) {
  const QString folder = home.filePath(QStringLiteral(".config/Sylvoran"));
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile ini(folder + QStringLiteral("/Sylvoran.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ini.write(text);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Inputs that are no regular file are refused at once: a pipe nobody writes to blocked the job
// for ever, and /dev/zero was read until memory ran out.
TEST(Command, InputsThatAreNoFilesAreRefusedAtOnce) {
  QTemporaryDir home;
  const QString fifoChart = home.filePath(QStringLiteral("pipe.syd"));
  const QString fifoGed = home.filePath(QStringLiteral("pipe.ged"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifoChart).constData(), 0600), 0);
  ASSERT_EQ(mkfifo(QFile::encodeName(fifoGed).constData(), 0600), 0);
  const QString out = home.filePath(QStringLiteral("out.pdf"));
  const struct {
    const char* Name;
    QStringList Args;
    const char* Says;
  } cases[] = {
      {"pipe as the chart", {"--export", out, fifoChart}, "pipe"},
      {"/dev/zero as the chart", {"--export", out, "/dev/zero"}, "/dev/zero"},
      {"/dev/urandom as the chart", {"--print", "/dev/urandom"}, "/dev/urandom"},
      {"pipe as the chart to update", {"--update", fifoChart}, "pipe"},
      {"pipe as the GEDCOM file", {"--import", fifoGed}, "pipe"},
      {"pipe as the GEDCOM file of a tree", {"--export", out, "-d", fifoGed}, "pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const CommandRun r = RunCommand(home, c.Args);
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Says))) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
  }
}

// "--pages" takes any four 32-bit numbers: the range is checked in 64 bits against the pages
// the chart's coordinates can reach, and one output takes at most so many pages.
TEST(Command, AbsurdPageRangesAreUsageErrors) {
  QTemporaryDir home;
  const QString out = home.filePath(QStringLiteral("tree.pdf"));
  const char* absurd[] = {"-2147483648,-1,2147483647,2147483646",
                          "-2147483648,-2147483648,2147483647,2147483647", "0,0,2147483647,0",
                          "0,0,999,999"};
  for (const char* pages : absurd) {
    SCOPED_TRACE(pages);
    const CommandRun r =
        RunCommand(home, {"--export", out, "--pages", pages, "-d", "-p", "1", kGedcom});
    EXPECT_EQ(r.ExitCode, 2) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("outside"))) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
  }
  const CommandRun fine =
      RunCommand(home, {"--export", out, "--pages", "0,0,1,1", "-d", "-p", "1", kGedcom});
  EXPECT_EQ(fine.ExitCode, 0) << fine.Err.toStdString();
}

// Only our own options are taken without a window: Qt's own were passed on to Qt and accepted.
TEST(Command, QtOptionsAndEmptyNamesAreUsageErrors) {
  QTemporaryDir home;
  const QString out = home.filePath(QStringLiteral("tree.syd"));
  const QStringList cases[] = {
      {"--export", out, "-d", "-p", "1", kGedcom, "-platformpluginpath", home.path()},
      {"--export", out, "-d", "-p", "1", kGedcom, "-platform", "offscreen"},
      {"--export", "", "-d", "-p", "1", kGedcom},
      {"--print", "-P", "", kGedcom},
      {"--import", ""},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CommandRun r = RunCommand(home, args);
    EXPECT_EQ(r.ExitCode, 2) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
  }
}

// A job without a window reads the settings the window reads: the PDF options and the language
// of the messages.
TEST(Command, HeadlessJobsFollowTheUserSettings) {
  QTemporaryDir home;
  const QStringList ownConfig = {QStringLiteral("XDG_CONFIG_HOME"), kPdfUserPasswordVariable,
                                 kPdfOwnerPasswordVariable};
  WriteSettings(home, "[Prefs]\nLanguage=2\n[PDF]\nTitle=Stammbaum der Familie\n"
                      "Author=Anna Lee\nCompression=1\n");
  const QString out = home.filePath(QStringLiteral("tree.pdf"));
  const CommandRun r = RunCommand(home, {"--export", out, "-d", "-p", "1", kGedcom}, {}, ownConfig);
  ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
  const QByteArray pdf = ReadAll(out);
  EXPECT_TRUE(pdf.contains("Stammbaum der Familie")) << "the title of the PDF settings";
  EXPECT_TRUE(pdf.contains("Anna Lee")) << "the author of the PDF settings";

  // The messages come in German.
  const CommandRun missing =
      RunCommand(home, {"--export", home.filePath("nowhere/tree.pdf"), "-d", "-p", "1", kGedcom},
                 {}, ownConfig);
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.Err.contains(QStringLiteral("Export nach"))) << missing.Err.toStdString();
}

// A user who asked for encryption never gets a clear PDF file: the passwords come from a file
// or the environment, and without them the job stops.
TEST(Command, EncryptedPdfTakesItsPasswordsFromAFileOrTheEnvironment) {
  QTemporaryDir home;
  const QStringList ownConfig = {QStringLiteral("XDG_CONFIG_HOME"), kPdfUserPasswordVariable,
                                 kPdfOwnerPasswordVariable};
  WriteSettings(home, "[PDF]\nEncrypt=Y\nSec128=Y\n");
  const QString out = home.filePath(QStringLiteral("tree.pdf"));
  const QStringList tree = {"-d", "-p", "1", kGedcom};

  const CommandRun none = RunCommand(home, QStringList{"--export", out} + tree, {}, ownConfig);
  EXPECT_EQ(none.ExitCode, 2);
  EXPECT_TRUE(none.Err.contains(QStringLiteral("--pdf-password-file"))) << none.Err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(out));

  const QString passwords = WriteFile(home, QStringLiteral("passwords"), "user secret\nowner\n");
  const CommandRun fromFile = RunCommand(
      home, QStringList{"--export", out, "--pdf-password-file", passwords} + tree, {}, ownConfig);
  EXPECT_EQ(fromFile.ExitCode, 0) << fromFile.Err.toStdString();
  EXPECT_TRUE(ReadAll(out).contains("/Encrypt"));
  QFile::remove(out);

  const CommandRun unreadable = RunCommand(
      home, QStringList{"--export", out, "--pdf-password-file", home.filePath("none")} + tree, {},
      ownConfig);
  EXPECT_EQ(unreadable.ExitCode, 2);
  EXPECT_FALSE(QFileInfo::exists(out));

  // The environment, as a program that starts the job passes them.
  qputenv(kPdfUserPasswordVariable, "user secret");
  const CommandRun fromEnvironment =
      RunCommand(home, QStringList{"--export", out} + tree, {}, {"XDG_CONFIG_HOME"});
  qunsetenv(kPdfUserPasswordVariable);
  EXPECT_EQ(fromEnvironment.ExitCode, 0) << fromEnvironment.Err.toStdString();
  EXPECT_TRUE(ReadAll(out).contains("/Encrypt"));
}

} // namespace
} // namespace sylvoran
