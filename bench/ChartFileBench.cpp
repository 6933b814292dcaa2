// Writing and reading chart files of 1,000, 10,000 and 100,000 elements. Opening must grow
// about linearly with the number of elements: compare the per-element times of the sizes
// (the "per_element" counter) rather than absolute times.

#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "document/ChartFile.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace sylvoran;

// A chart like an imported tree: groups of a box, a linked text and a picture, with lines
// joining the boxes of neighbouring groups. About `count` elements in all.
ElementList MakeChart(int count) {
  // Each pass adds a group counted as 4 (the group and its three children) and, from the second
  // pass on, a line counted as 1, so `made` can pass `count`. For example, count 1000 gives 4 + 5
  // × 200 = 1004 after 201 groups.
  ElementList elements;
  // Built once and shared by every image of every chart this function makes.
  static const auto picture = TPicture::FromImage(QImage(32, 32, QImage::Format_RGB32));
  TChartShape* previous = nullptr;
  int made = 0;
  for (int i = 0; made < count; ++i) {
    auto group = std::make_unique<TChartGroup>(0);
    auto box = std::make_unique<TChartShape>(0);
    // 200 groups to a row, 150 apart across and 120 down. So i = 201 sits at Left 150, Top 120.
    box->Left = (i % 200) * 150;
    box->Top = (i / 200) * 120;
    box->Width = 120;
    box->Height = 80;
    auto text = std::make_unique<TChartText>(0);
    text->Text = QStringLiteral("Person %1\r\nb. 12 Mar 1901, Plymouth").arg(i);
    text->Lines = text->Text.split(QStringLiteral("\r\n"));
    text->Left = box->Left + 4;
    text->Top = box->Top + 4;
    text->Width = 110;
    text->Height = 40;
    text->Link.DatabaseIndex = 0;
    text->Link.TableName = QStringLiteral("tblIR");
    text->Link.RecordId = i;
    auto image = std::make_unique<TChartImage>(0);
    image->Picture = picture;
    image->Left = box->Left + 80;
    image->Top = box->Top + 40;
    image->Width = 32;
    image->Height = 32;
    // Kept before the move, because the box is reached through `previous` on the next pass; moving
    // the unique_ptr does not move the box itself.
    TChartShape* boxPtr = box.get();
    group->AddChild(std::move(box));
    group->AddChild(std::move(text));
    group->AddChild(std::move(image));
    // Called only after all three children are added, since the group's bounds come from them.
    group->CalcGroupBounds();
    elements.push_back(std::move(group));
    made += 4;
    if (previous) {
      auto line = std::make_unique<TChartLine>(0);
      // From the middle of the previous box's right edge to the middle of this box's left edge.
      // For example, boxes at Left 0 and 150, Top 0 give (120, 40) to (150, 40).
      line->SetPoints(previous->Left + 120, previous->Top + 40, boxPtr->Left, boxPtr->Top + 40);
      // The line is registered with both boxes it joins, with a different flag for each end.
      previous->AddJoin(line.get(), true);
      boxPtr->AddJoin(line.get(), false);
      elements.push_back(std::move(line));
      ++made;
    }
    previous = boxPtr;
  }
  RenumberElements(elements);
  return elements;
}

const std::vector<TDBLink> kLinks{{QStringLiteral("family.fdb"), 1, false}};

QByteArray ChartFileBytes(int count) {
  // One file per size, written on the first call and reused, so the read benchmark never times the
  // writing.
  static std::map<int, QByteArray> cache;
  auto it = cache.find(count);
  if (it == cache.end()) {
    const ElementList elements = MakeChart(count);
    ChartWriter out;
    WriteChart(out, elements, kLinks, {}, {});
    it = cache.emplace(count, out.Data()).first;
  }
  return it->second;
}

void BM_WriteChart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Built outside the timed loop, so only version choice and writing are measured.
  const ElementList elements = MakeChart(count);
  int64_t bytes = 0;
  for (auto _ : state) {
    ChartWriteOptions options;
    options.Version = ChooseFileVersion(elements, kLinks, {});
    ChartWriter out;
    WriteChart(out, elements, kLinks, {}, options);
    bytes = out.Data().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetComplexityN(count);
  // Uses the size from the last pass; the elements never change, so every pass writes the same
  // number of bytes.
  state.SetBytesProcessed(state.iterations() * bytes);
  // Elements handled per second, inverted by kInvert, giving the time per element that the sizes
  // are compared by.
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReadChart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QByteArray bytes = ChartFileBytes(count);
  for (auto _ : state) {
    ChartFileData data;
    const ChartReadResult result = ReadChart(bytes, data, {});
    if (result.Code != rcSuccess) {
      // Stops the timed loop at the first failed read.
      state.SkipWithError("the chart could not be read");
      break;
    }
    // Inside the loop, so it counts toward the cost of opening.
    RenumberElements(data.Elements);
    benchmark::DoNotOptimize(data.Elements.data());
  }
  state.SetComplexityN(count);
  state.SetBytesProcessed(state.iterations() * bytes.size());
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WriteChart)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadChart)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
  // Set before the application object is built, so Qt runs without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
