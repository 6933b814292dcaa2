// The `sylvoran` command run as a user runs it: the import in the small program, a chart export
// handed to the full one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

struct CommandRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

CommandRun RunCommand(const QTemporaryDir& home, const QStringList& args,
                      const QStringList& unset = {}) {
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
  const CommandRun r = RunCommand(home, {home.filePath(QStringLiteral("chart.syd"))},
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
                                  {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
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

} // namespace
} // namespace sylvoran
