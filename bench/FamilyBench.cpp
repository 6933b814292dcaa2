// Opening a family file and running the person grid, against mdb-export dumping the same
// tables ("tblHR", "tblIR", "tblLR") on the same machine. The family files are written by the
// Jet writer of tools/jetwriter at several sizes; the ratio counter is ours / mdb-export
// (goal: at most 1).
#include "SyntheticFamily.h"

#include "family/FamilyFileSession.h"
#include "family/JetFamilySource.h"
#include "messages/ConsoleMessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString FamilyFile(int people) {
  static QMap<int, QString> files;
  if (!files.contains(people)) {
    const QString path = Folder().filePath(QStringLiteral("bench%1.fdb").arg(people));
    QString error;
    if (!sylvoran::WriteSyntheticFamilyFile(path, people, 8, &error))
      qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    files.insert(people, path);
  }
  return files.value(people);
}

// Opens the file as the root-selection dialog does and runs the person grid query.
qsizetype OpenAndQuery(const QString& path) {
  sylvoran::ConsoleMessageService messages;
  sylvoran::FamilyFileSession session(messages);
  if (!session.OpenOlbranDatabase(path, false, true))
    qFatal("cannot open %s", qPrintable(path));
  return session.Source()->PersonGrid(sylvoran::PersonGridOrder::Surname).size();
}

bool MdbExport(const QString& path) {
  static const QString exe = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
  if (exe.isEmpty())
    return false;
  for (const char* table : {"tblHR", "tblIR", "tblLR"}) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(exe, {path, QString::fromLatin1(table)});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
      return false;
  }
  return true;
}

void BM_OpenAndPersonGrid(benchmark::State& state) {
  const QString path = FamilyFile(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(OpenAndQuery(path));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenAndPersonGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MdbExportSameTables(benchmark::State& state) {
  const QString path = FamilyFile(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!MdbExport(path)) {
      state.SkipWithError("mdb-export is not available");
      break;
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MdbExportSameTables)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Both in turn in every iteration; "ratio" is our time over mdb-export's.
void BM_RatioToMdbExport(benchmark::State& state) {
  const QString path = FamilyFile(static_cast<int>(state.range(0)));
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(OpenAndQuery(path));
    ours += static_cast<double>(t.nsecsElapsed());
    t.restart();
    if (!MdbExport(path)) {
      state.SkipWithError("mdb-export is not available");
      return;
    }
    theirs += static_cast<double>(t.nsecsElapsed());
  }
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_RatioToMdbExport)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
