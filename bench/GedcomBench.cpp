// GEDCOM import: the royal families file and generated files of growing size, each imported
// into a fresh temporary database. The time per person should stay flat as the file grows
// (one transaction, prepared statements), and so should the memory above the database's own.
#include "dates/DateSettings.h"
#include "gedcom/GedImport.h"
#include "gedcom/TempDatabase.h"
#include "messages/ProgressService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace sylvoran;

// The source tree, found from this file's own path: the grammar is in its "data" folder and
// the shared test files beside it.
QDir SourceRoot() {
  QDir d = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
  d.cdUp();
  return d;
}

QString GrammarPath() {
  const QByteArray env = qgetenv("SYLVORAN_DATA_DIR");
  const QString dir =
      env.isEmpty() ? SourceRoot().filePath(QStringLiteral("data")) : QString::fromLocal8Bit(env);
  return QDir(dir).filePath(QStringLiteral("GED55.GMR"));
}

// A family tree of `people` people: couples with three children each, every person with a
// name, sex, birth and death dates and places, and a note on every tenth person. The records
// are the same in GEDCOM 5.5 and in GEDCOM 7 (`version7`), only the header differs.
QByteArray GenerateGedcom(int people, bool version7 = false) {
  QByteArray out;
  out.reserve(qsizetype(people) * 160);
  out += version7
             ? "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SOUR BENCH\n"
             : "0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR ANSEL\n";
  const int families = people / 5;
  for (int i = 1; i <= people; ++i) {
    const QByteArray id = QByteArray::number(i);
    out += "0 @I" + id + "@ INDI\n1 NAME Given" + id + " /Surname" + QByteArray::number(i % 997) +
           "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE " +
           QByteArray::number(1 + i % 28) + " JAN " + QByteArray::number(1700 + i % 300) +
           "\n2 PLAC Town" + QByteArray::number(i % 101) + ", County\n1 DEAT\n2 DATE ABT " +
           QByteArray::number(1770 + i % 300) + "\n";
    // Person i is a partner in family (i + 1) / 2 and a child of a family further up.
    const int own = (i + 1) / 2;
    if (own <= families)
      out += "1 FAMS @F" + QByteArray::number(own) + "@\n";
    const int parents = (i - 1) / 3;
    if (i > 2 * families && parents >= 1 && parents <= families)
      out += "1 FAMC @F" + QByteArray::number(parents) + "@\n";
    if (i % 10 == 0)
      out += "1 NOTE A note about person " + id + "\n2 CONT with a second line\n";
  }
  for (int f = 1; f <= families; ++f) {
    const QByteArray id = QByteArray::number(f);
    out += "0 @F" + id + "@ FAM\n1 HUSB @I" + QByteArray::number(2 * f - 1) + "@\n1 WIFE @I" +
           QByteArray::number(2 * f) + "@\n1 MARR\n2 DATE " + QByteArray::number(1720 + f % 280) +
           "\n";
    for (int c = 3 * f + 1; c <= 3 * f + 3 && c <= people; ++c) {
      if (c > 2 * families)
        out += "1 CHIL @I" + QByteArray::number(c) + "@\n";
    }
  }
  out += "0 TRLR\n";
  return out;
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void RunImport(benchmark::State& state, const QString& file, int people) {
  QTemporaryDir dir;
  GedImportPaths paths;
  paths.GrammarFile = GrammarPath();
  paths.ErrorLog = dir.filePath(QStringLiteral("GedErr.txt"));
  paths.TempFolder = dir.filePath(QStringLiteral("Sylvoran_Temp"));
  DateSettings dates;
  GedImportOptions options;
  TGedcomImporter importer(paths);
  SilentProgress progress;
  for (auto _ : state) {
    state.PauseTiming();
    TTempDatabase db;
    db.Open(paths.TempFolder);
    importer.PrepareDatabase(db, file, QString(), nullptr);
    state.ResumeTiming();
    const GedImportResult r = importer.ImportGEDCOM(db, file, options, dates, nullptr, &progress);
    if (!r.Ok()) {
      state.SkipWithError("import failed");
      return;
    }
    benchmark::DoNotOptimize(r.LineCount);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * people);
  state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
  state.counters["peak_rss_mb"] = double(PeakRssKb()) / 1024.0;
  state.SetComplexityN(people);
}

void BM_ImportRoyal92(benchmark::State& state) {
  const QString file =
      SourceRoot().filePath(QStringLiteral("../shared/testdata/gedcom/royal92.ged"));
  if (!QFileInfo::exists(file)) {
    state.SkipWithError("royal92.ged is missing");
    return;
  }
  RunImport(state, file, 3010);
}
BENCHMARK(BM_ImportRoyal92)->Unit(benchmark::kMillisecond);

void BM_ImportGenerated(benchmark::State& state) {
  const int people = int(state.range(0));
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("gen%1.ged").arg(people));
  if (!QFileInfo::exists(file)) {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(GenerateGedcom(people));
  }
  RunImport(state, file, people);
}
BENCHMARK(BM_ImportGenerated)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN)
    ->Iterations(1);

// The same people as GEDCOM 7: its grammar, its line rules and its date conversion against
// BM_ImportGenerated/100000 (the aim: within 1.5 times its time).
void BM_ImportGenerated7(benchmark::State& state) {
  const int people = int(state.range(0));
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("gen7_%1.ged").arg(people));
  if (!QFileInfo::exists(file)) {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(GenerateGedcom(people, true));
  }
  RunImport(state, file, people);
}
BENCHMARK(BM_ImportGenerated7)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
