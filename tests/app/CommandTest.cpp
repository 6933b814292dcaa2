// The `sylvoran` command run as a user runs it: the import in the small program, a chart export
// handed to the full one.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

struct CommandRun {
  int ExitCode = -1;
  QString Out;
};

CommandRun RunCommand(const QTemporaryDir& home, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

TEST(Command, ExportsEveryKindOfChartWithoutAWindow) {
  QTemporaryDir home;
  for (const char* kind : {"-d", "-a", "-w"}) {
    for (const char* ext : {"syd", "png", "bmp"}) {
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

} // namespace
} // namespace sylvoran
