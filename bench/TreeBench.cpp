// Descendant trees: building, packing and flattening trees of 1,000, 10,000 and 50,000
// generated people (the cost per box should stay about flat as the tree grows), a chain as deep
// as the builder allows, and the whole job on royal92.ged (GEDCOM import, tree, chart file)
// side by side with the descendant report of the Gramps command line on the same person, when
// Gramps is installed (goal: ours at least 10 times faster). Ancestral trees of complete
// pedigrees of 9, 12 and 15 generations and wheel charts of 6, 8 and 10 generations (the whole
// import each; bench/compare_gramps.sh puts them beside Gramps's ancestor and fan charts).

#include "FamilyExport.h"

#include "chart/Selection.h"
#include "document/ChartDocument.h"
#include "editor/TreeApply.h"
#include "family/TempDbSource.h"
#include "gedcom/GedImport.h"
#include "messages/ConsoleMessageService.h"
#include "messages/ProgressService.h"
#include "settings/Preferences.h"
#include "treeimport/BranchPacker.h"
#include "treeimport/DescendantBuilder.h"
#include "treeimport/TreeFlattener.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace sylvoran;

// A family generated breadth first: every descendant marries, and has 0 to 4 children in
// turn, until the file holds the number of people asked for. Or a single line of descent.
class SyntheticSource final : public FamilySource {
public:
  // `longName`: person 1's given name is one word of that many letters instead.
  SyntheticSource(int people, bool chain, int longName = 0) : longName_(longName) {
    // The eight values that Record passes for a person follow this column order, so adding or
    // moving a column here means changing that list too.
    person_ = Fields({{"IDIR", FieldKind::Long},
                      {"Surname", FieldKind::Text},
                      {"GivenName", FieldKind::Text},
                      {"Gender", FieldKind::Long},
                      {"BirthD", FieldKind::Text},
                      {"IDLRBirth", FieldKind::Long},
                      {"DeathD", FieldKind::Text},
                      {"IDLRDeath", FieldKind::Long}});
    // The five values in Record's family row follow this column order.
    family_ = Fields({{"IDMR", FieldKind::Long},
                      {"IDIRHusb", FieldKind::Long},
                      {"IDIRWife", FieldKind::Long},
                      {"MarD", FieldKind::Text},
                      {"IDLRMar", FieldKind::Long}});
    // The three values in Record's location row follow this column order.
    place_ = Fields(
        {{"IDLR", FieldKind::Long}, {"Location", FieldKind::Text}, {"ShortName", FieldKind::Text}});
    // With slot 0 left empty, people_[id] is person id; RowCount subtracts this slot again.
    people_.push_back({}); // record numbers start at 1
    // The queue holds the descendants whose family is not made yet. Person 1 is the root and has
    // gender 0, the gender that Marriages answers for any role but Wife.
    std::vector<RecordId> queue{NewPerson(0)};
    size_t next = 0;
    // Each pass adds a spouse and then children, and both stop at the count. The file therefore
    // ends with exactly `people` persons unless the queue runs dry first.
    while (next < queue.size() && static_cast<int>(people_.size()) - 1 < people) {
      const RecordId d = queue[next++];
      // Every descendant gets a new spouse of gender 1. Spouses never enter the queue, so their
      // own lines of descent are never grown.
      const RecordId spouse = NewPerson(1);
      // Family ids start at 1 and equal the index in families_ plus one, which Record undoes with
      // id - 1.
      const RecordId fam = static_cast<RecordId>(families_.size()) + 1;
      families_.push_back({d, spouse});
      // The marriage is listed under the descendant only, with the descendant as the first
      // partner.
      marriages_[d].push_back(MarriageLink{fam, d, spouse, 1});
      // The spouse gets an empty list of marriages, so a walk from the descendant does not come
      // back through the spouse.
      marriages_[spouse];
      // (d * 7) % 5 equals (2d) % 5, which spreads 0 to 4 children deterministically. Person 1 has
      // 2, person 2 has 4, person 3 has 1, person 4 has 3 and person 5 has none. A chain always
      // has exactly one child.
      const int children = chain ? 1 : static_cast<int>((d * 7) % 5);
      for (int i = 0; i < children && static_cast<int>(people_.size()) - 1 < people; ++i) {
        // Children alternate in gender, 0 first, and get 1-based places in the family.
        const RecordId c = NewPerson(i % 2 == 0 ? 0 : 1);
        children_[fam].push_back(ChildLink{c, fam, i + 1});
        queue.push_back(c);
      }
    }
  }

  // The root is always the first person queued.
  RecordId Root() const { return 1; }

  QString FileName() const override { return QStringLiteral("/bench/Synthetic.fdb"); }
  int Version() const override { return 10; }
  QString DefaultMediaFolder() const override { return {}; }
  // Every table is reported present with no field names, and only the queries below carry data.
  bool HasTable(const QString&) const override { return true; }
  QStringList FieldNames(const QString&) const override { return {}; }
  // Only persons are counted; families and locations report 0 rows although Record answers for
  // them.
  int RowCount(const QString& table) const override {
    return table == QLatin1String(kPersonTable) ? static_cast<int>(people_.size()) - 1 : 0;
  }
  // Rows are built on demand from the id alone. Surnames cycle through 97 values. The given name
  // is "GivenN Middle", or for person 1 a run of `longName_` letters x. Birth places run over 1 to
  // 10 and death places over 1 to 7, and every person has the same date texts.
  FamilyRecord Record(const QString& table, RecordId id) const override {
    if (table == QLatin1String(kPersonTable) && id > 0 &&
        id < static_cast<RecordId>(people_.size())) {
      const Person& p = people_[static_cast<size_t>(id)];
      return FamilyRecord(table, person_,
                          {id, QStringLiteral("Family%1").arg(id % 97),
                           id == 1 && longName_ > 0 ? QString(longName_, QLatin1Char('x'))
                                                    : QStringLiteral("Given%1 Middle").arg(id),
                           p.Gender, QStringLiteral("622512189900000000"), 1 + id % 10,
                           QStringLiteral("620101196000000000"), 1 + id % 7});
    }
    if (table == QLatin1String(kFamilyTable) && id > 0 &&
        id <= static_cast<RecordId>(families_.size())) {
      // Family id k reads pair k - 1, as stored in the constructor.
      const auto& f = families_[static_cast<size_t>(id) - 1];
      return FamilyRecord(table, family_,
                          {id, f.first, f.second, QStringLiteral("620106192000000000"), 3});
    }
    // Ten locations exist, which covers every birth and death place id that a person row can hold.
    if (table == QLatin1String(kLocationTable) && id > 0 && id <= 10)
      return FamilyRecord(table, place_,
                          {id, QStringLiteral("Town %1, County, Country").arg(id), QString()});
    // Any other table or id gives an empty record.
    return {};
  }
  // The list is returned only when the asked role fits the gender. For example, person 1 (gender
  // 0) gets its marriages for any role but Wife and nothing for Wife.
  QList<MarriageLink> Marriages(RecordId person, SpouseRole role) const override {
    const auto it = marriages_.find(person);
    if (it == marriages_.end() || (role == SpouseRole::Wife) != (Gender(person) == 1))
      return {};
    return it->second;
  }
  QList<ChildLink> Children(RecordId family) const override {
    const auto it = children_.find(family);
    return it == children_.end() ? QList<ChildLink>() : it->second;
  }
  // No one has parents, so the source offers nothing above the root.
  std::optional<RecordId> ParentFamily(RecordId) const override { return std::nullopt; }
  QList<EventLink> Events(OwnerKind, RecordId) const override { return {}; }
  std::optional<EventOwner> OwnerOfEvent(RecordId) const override { return std::nullopt; }
  QList<PictureLink> Pictures(OwnerKind, RecordId) const override { return {}; }
  QList<PersonGridRow> PersonGrid(PersonGridOrder) const override { return {}; }
  QList<FamilyGridRow> FamilyGrid(FamilyGridOrder) const override { return {}; }

private:
  // Only the gender is stored; every other person field is derived from the id in Record.
  struct Person {
    int Gender = 0;
  };
  // One column list per table is made once and shared by every record of that table.
  static std::shared_ptr<const FamilyFieldList>
  Fields(std::initializer_list<std::pair<const char*, FieldKind>> columns) {
    QList<FamilyField> f;
    for (const auto& [name, kind] : columns)
      f.append({QString::fromLatin1(name), kind});
    return std::make_shared<FamilyFieldList>(f);
  }
  // The new person's id is its index, which works because of the empty slot 0.
  RecordId NewPerson(int gender) {
    people_.push_back({gender});
    return static_cast<RecordId>(people_.size()) - 1;
  }
  int Gender(RecordId id) const { return people_[static_cast<size_t>(id)].Gender; }

  int longName_ = 0;
  std::shared_ptr<const FamilyFieldList> person_, family_, place_;
  std::vector<Person> people_;
  std::vector<std::pair<RecordId, RecordId>> families_;
  std::map<RecordId, QList<MarriageLink>> marriages_;
  std::map<RecordId, QList<ChildLink>> children_;
};

// Each size is generated once, on first use, and then kept for the whole run. BM_DescendantChart
// and RunPhase thus share the same family, and the generation stays out of every timing.
const SyntheticSource& Family(int people) {
  static std::map<int, std::unique_ptr<SyntheticSource>> cache;
  auto& s = cache[people];
  if (!s)
    s = std::make_unique<SyntheticSource>(people, false);
  return *s;
}

// Every chart benchmark starts from these preferences: GridOn on and QueryGridOnImport off.
Preferences BenchPreferences() {
  Preferences prefs;
  prefs.GridOn = true;
  prefs.QueryGridOnImport = false;
  return prefs;
}

// The whole import: build, pack, place, statistics, flatten, selection, undo step.
void BM_DescendantChart(benchmark::State& state) {
  const SyntheticSource& src = Family(static_cast<int>(state.range(0)));
  int people = 0;
  for (auto _ : state) {
    // The preferences, document, selection and services are rebuilt each iteration, so each timing
    // covers a whole import into an empty document.
    Preferences prefs = BenchPreferences();
    ChartDocument doc;
    Selection selection;
    ConsoleMessageService messages;
    SilentProgress progress;
    DescendantChartOptions options;
    options.Edit.selection = &selection;
    const DescendantChartResult r =
        BuildDescendantChart(src, src.Root(), prefs, doc, progress, messages, options);
    // The count comes from the result rather than the argument, so the counters show the number of
    // people the builder actually placed.
    people = r.People;
    benchmark::DoNotOptimize(r.Elements.data());
  }
  state.counters["people"] = people;
  // The items rate and the complexity fit both use that count, so a flat cost per box shows as a
  // steady rate across the three sizes.
  state.SetItemsProcessed(state.iterations() * people);
  state.SetComplexityN(people);
}
BENCHMARK(BM_DescendantChart)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A tree whose root has a name of one word of 10,000 to 100,000 letters: the word is broken
// over many lines of its box, and the time should grow in proportion to its length.
void BM_LongNameChart(benchmark::State& state) {
  // The source holds three people and is built once, outside the timing; only person 1's given
  // name grows.
  const SyntheticSource src(3, false, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Preferences prefs = BenchPreferences();
    ChartDocument doc;
    ConsoleMessageService messages;
    SilentProgress progress;
    DescendantChartOptions options;
    const DescendantChartResult r =
        BuildDescendantChart(src, src.Root(), prefs, doc, progress, messages, options);
    benchmark::DoNotOptimize(r.Elements.data());
  }
  // The complexity is fitted against the name's length rather than the people count.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongNameChart)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A complete pedigree of `generations` generations: person k has the father 2k and the mother
// 2k + 1, married in family k.
class PedigreeSource final : public FamilySource {
public:
  // A pedigree of g generations holds 2^g - 1 people: 9 give 511, 12 give 4095 and 15 give 32767.
  // The shift is done on a RecordId.
  explicit PedigreeSource(int generations) : last_((RecordId{1} << generations) - 1) {
    auto fields = [](std::initializer_list<std::pair<const char*, FieldKind>> columns) {
      QList<FamilyField> f;
      for (const auto& [name, kind] : columns)
        f.append({QString::fromLatin1(name), kind});
      return std::make_shared<FamilyFieldList>(f);
    };
    person_ = fields({{"IDIR", FieldKind::Long},
                      {"Surname", FieldKind::Text},
                      {"GivenName", FieldKind::Text},
                      {"Gender", FieldKind::Long},
                      {"BirthD", FieldKind::Text},
                      {"IDLRBirth", FieldKind::Long}});
    family_ = fields({{"IDMR", FieldKind::Long},
                      {"IDIRHusb", FieldKind::Long},
                      {"IDIRWife", FieldKind::Long},
                      {"MarD", FieldKind::Text}});
  }
  QString FileName() const override { return QStringLiteral("/bench/Pedigree.fdb"); }
  int Version() const override { return 10; }
  QString DefaultMediaFolder() const override { return {}; }
  bool HasTable(const QString&) const override { return true; }
  QStringList FieldNames(const QString&) const override { return {}; }
  int RowCount(const QString& table) const override {
    // The row count is last_, which matches the range of person ids that Record accepts.
    return table == QLatin1String(kPersonTable) ? static_cast<int>(last_) : 0;
  }
  FamilyRecord Record(const QString& table, RecordId id) const override {
    // Even ids (fathers) get gender 0 and odd ids (mothers) get gender 1, so person 1, the root,
    // has gender 1. Every birth place is 0.
    if (table == QLatin1String(kPersonTable) && id > 0 && id <= last_)
      return FamilyRecord(table, person_,
                          {id, QStringLiteral("Family%1").arg(id % 97),
                           QStringLiteral("Given%1 Middle").arg(id), id % 2 == 0 ? 0 : 1,
                           QStringLiteral("622512189900000000"), 0});
    // Family k exists only while both its parents do. For 9 generations (last_ 511), family 255
    // has parents 510 and 511, and family 256 would need 513, so it does not exist.
    if (table == QLatin1String(kFamilyTable) && id > 0 && 2 * id + 1 <= last_)
      return FamilyRecord(table, family_,
                          {id, 2 * id, 2 * id + 1, QStringLiteral("620106192000000000")});
    return {};
  }
  // The source has no marriages or children, so it can only be walked upwards.
  QList<MarriageLink> Marriages(RecordId, SpouseRole) const override { return {}; }
  QList<ChildLink> Children(RecordId) const override { return {}; }
  // A person's parent family has the person's own id. The test here is the one Record uses, so
  // every family returned has a record.
  std::optional<RecordId> ParentFamily(RecordId person) const override {
    if (2 * person + 1 > last_)
      return std::nullopt;
    return person;
  }
  QList<EventLink> Events(OwnerKind, RecordId) const override { return {}; }
  std::optional<EventOwner> OwnerOfEvent(RecordId) const override { return std::nullopt; }
  QList<PictureLink> Pictures(OwnerKind, RecordId) const override { return {}; }
  QList<PersonGridRow> PersonGrid(PersonGridOrder) const override { return {}; }
  QList<FamilyGridRow> FamilyGrid(FamilyGridOrder) const override { return {}; }

private:
  RecordId last_;
  std::shared_ptr<const FamilyFieldList> person_, family_;
};

// Ancestral trees and wheel charts of complete pedigrees, the whole import each time.
void RunAncestorChart(benchmark::State& state, ImportKind kind) {
  const PedigreeSource src(static_cast<int>(state.range(0)));
  int people = 0;
  for (auto _ : state) {
    Preferences prefs = BenchPreferences();
    // Every ancestral and wheel chart is built with RootSelection.Boxed turned on.
    prefs.RootSelection.Boxed = true;
    ChartDocument doc;
    Selection selection;
    ConsoleMessageService messages;
    SilentProgress progress;
    TreeChartOptions options;
    options.Edit.selection = &selection;
    // Person 1 is the root, the youngest person of the pedigree.
    const TreeChartResult r = BuildTreeChart(kind, src, 1, prefs, doc, progress, messages, options);
    people = r.People;
    benchmark::DoNotOptimize(r.Elements.data());
  }
  state.counters["people"] = people;
  state.SetItemsProcessed(state.iterations() * people);
  state.SetComplexityN(people);
}
void BM_AncestralChart(benchmark::State& state) {
  RunAncestorChart(state, ImportKind::Ancestral);
}
BENCHMARK(BM_AncestralChart)
    ->Arg(9)
    ->Arg(12)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
void BM_WheelChart(benchmark::State& state) {
  // Wheels of 6, 8 and 10 generations hold 63, 255 and 1023 people.
  RunAncestorChart(state, ImportKind::Wheel);
}
BENCHMARK(BM_WheelChart)
    ->Arg(6)
    ->Arg(8)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The three steps one by one, the others outside the timing.
enum class Phase { Build, Pack, Flatten };

// Each iteration runs build, pack and flatten in turn, because each step needs the previous step's
// tree, but only `phase` is timed. The settings and geometry below are computed once, outside the
// loop.
void RunPhase(benchmark::State& state, Phase phase) {
  const SyntheticSource& src = Family(static_cast<int>(state.range(0)));
  const Preferences prefs = BenchPreferences();
  const TreeImportSettings settings = TreeImportSettings::FromPreferences(prefs);
  const TTreeGeometry geo = ComputeTreeGeometry(settings, prefs.GridY);
  ConsoleMessageService messages;
  SilentProgress progress;
  int people = 0;
  for (auto _ : state) {
    // The timing runs when an iteration begins, so it is paused first; the ResumeTiming at the end
    // of the iteration keeps the pauses and resumes in pairs.
    state.PauseTiming();
    ChartDocument doc;
    // A new document and builder are made each iteration so that element ids start afresh.
    TDescendantBuilder builder(src, settings, geo, 0, doc.NextElementId(), progress, messages);
    if (phase == Phase::Build)
      state.ResumeTiming();
    std::unique_ptr<TBranchGroup> tree = builder.Build(src.Root());
    if (phase == Phase::Build)
      state.PauseTiming();
    if (phase == Phase::Pack)
      state.ResumeTiming();
    // Packing works on the tree in place and keeps ownership with the caller.
    CompactBranches(*tree, geo);
    if (phase == Phase::Pack)
      state.PauseTiming();
    TTreeFlattener flattener(doc.NextElementId(), geo, TFlattenOptions{});
    if (phase == Phase::Flatten)
      state.ResumeTiming();
    // The flattener takes ownership of the tree, so `tree` is not used after this line.
    flattener.Flatten(std::move(tree));
    if (phase == Phase::Flatten)
      state.PauseTiming();
    // The people count is read after the timed step, and the elements are freed while the timing
    // is still paused.
    people = builder.Run().People;
    flattener.TakeElements().clear();
    state.ResumeTiming();
  }
  state.counters["people"] = people;
  state.SetItemsProcessed(state.iterations() * people);
  state.SetComplexityN(people);
}

void BM_Build(benchmark::State& state) {
  RunPhase(state, Phase::Build);
}
void BM_Pack(benchmark::State& state) {
  RunPhase(state, Phase::Pack);
}
void BM_Flatten(benchmark::State& state) {
  RunPhase(state, Phase::Flatten);
}
BENCHMARK(BM_Build)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Pack)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Flatten)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One line of descent as deep as the builder goes: the recursive walk, packing, flattening and
// freeing must all fit the stack.
void BM_DeepestChain(benchmark::State& state) {
  // Each generation of a chain adds one descendant and one spouse, so this gives about ten
  // generations more than TTreeImport::kMaxDepth and the builder's limit is reached. The static
  // source is built only once.
  static const SyntheticSource chain(2 * (TTreeImport::kMaxDepth + 10), true);
  int generations = 0;
  for (auto _ : state) {
    Preferences prefs = BenchPreferences();
    ChartDocument doc;
    // Messages go to a buffer in memory rather than the console, so a deep run prints nothing.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    ConsoleMessageService quiet(&sink);
    SilentProgress progress;
    const DescendantChartResult r =
        BuildDescendantChart(chain, chain.Root(), prefs, doc, progress, quiet);
    // The count of generations the builder kept shows where the depth limit stopped it.
    generations = r.Generations;
  }
  state.counters["generations"] = generations;
}
BENCHMARK(BM_DeepestChain)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- royal92.ged against the Gramps command line ----

const QString kRoyal = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/royal92.ged");

// Import, descendant tree of Queen Victoria, chart file written: seconds.
double OurJob(const QString& work, int* people) {
  // The time covers everything: the import, the search for the root, the tree and writing the
  // chart file.
  QElapsedTimer timer;
  timer.start();
  GedImportPaths paths;
  // The error log and the temporary database go under `work`, so each run starts from an empty
  // folder.
  paths.GrammarFile = QStringLiteral(SYLVORAN_SOURCE_DIR "/data/GED55.GMR");
  paths.ErrorLog = work + QStringLiteral("/GedErr.txt");
  paths.TempFolder = work + QStringLiteral("/Sylvoran_Temp");
  GedImportOptions options;
  const DateSettings dates;
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  ConsoleMessageService messages(&sink);
  SilentProgress progress;
  if (!RunGedcomImport(kRoyal, options, dates, messages, progress, paths).Ok())
    return -1;
  // This opens the database that the import has just written into the temporary folder.
  const auto source = TempDbSource::Open(paths.TempFolder, kRoyal, dates.Calendar);
  if (!source)
    return -1;
  RecordId root = 0;
  // The root is the first person in RIN order whose given name is Victoria and whose surname is
  // Hanover. If there is none, the root stays 0 and the tree is still built from it.
  for (const PersonGridRow& row : source->PersonGrid(PersonGridOrder::Rin)) {
    if (row.GivenName == QLatin1String("Victoria") && row.Surname == QLatin1String("Hanover")) {
      root = row.Idir;
      break;
    }
  }
  Preferences prefs = BenchPreferences();
  ChartDocument doc;
  const DescendantChartResult r =
      BuildDescendantChart(*source, root, prefs, doc, progress, messages);
  *people = r.People;
  if (!doc.SaveChart(work + QStringLiteral("/royal92.syd"), messages, progress))
    return -1;
  // The result is converted from nanoseconds to seconds.
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Gramps' descendant report of the same person (I1 in royal92.ged) to a text file: seconds;
// -1 when Gramps is not there or fails.
double GrampsJob(const QString& work) {
  // Gramps is looked up on PATH. When it is missing, -1 is returned before any timing starts.
  const QString gramps = QStandardPaths::findExecutable(QStringLiteral("gramps"));
  if (gramps.isEmpty())
    return -1;
  QElapsedTimer timer;
  timer.start();
  QProcess p;
  // Gramps's output and error streams are merged and thrown away.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setStandardOutputFile(QProcess::nullDevice());
  // The arguments import royal92.ged, run the descend_report for I1 and write it as text into the
  // work folder.
  p.start(gramps, {QStringLiteral("-i"), kRoyal, QStringLiteral("-a"), QStringLiteral("report"),
                   QStringLiteral("-p"),
                   QStringLiteral("name=descend_report,pid=I1,off=txt,of=") + work +
                       QStringLiteral("/gramps.txt")});
  // There is no time limit. A process that cannot be waited for, or that exits with a code other
  // than zero, counts as a failure.
  if (!p.waitForFinished(-1) || p.exitCode() != 0)
    return -1;
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_Royal92AgainstGramps(benchmark::State& state) {
  if (!QFileInfo::exists(kRoyal)) {
    state.SkipWithError("royal92.ged is not in the shared test data");
    return;
  }
  double ours = 0;
  double theirs = -1;
  int people = 0;
  for (auto _ : state) {
    // Each iteration gets a fresh temporary folder, which is removed when the iteration ends.
    QTemporaryDir work;
    ours = OurJob(work.path(), &people);
    theirs = GrampsJob(work.path());
  }
  // Only the last iteration's times are kept; with Iterations(1) that is the only one.
  if (ours < 0) {
    state.SkipWithError("the import of royal92.ged failed");
    return;
  }
  state.counters["people"] = people;
  state.counters["ours_s"] = ours;
  if (theirs < 0) {
    state.SetLabel("gramps not installed: no comparison");
    return;
  }
  state.counters["gramps_s"] = theirs;
  // For example, Gramps taking 20 s against our 2 s gives a speedup of 10.
  state.counters["speedup"] = theirs / ours; // goal: at least 10
}
BENCHMARK(BM_Royal92AgainstGramps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  // The offscreen platform is used unless QT_QPA_PLATFORM is already set, so the run needs no
  // display. A QGuiApplication exists before any benchmark runs.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Unknown command-line arguments end the run with code 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
