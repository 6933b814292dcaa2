// Undo snapshots of a 20,000-element chart: the time of one recording and the memory that 50
// undo levels take. A level copies the element records only; pictures and texts are shared, so
// "level_vs_heavy" (the memory of one level over the bytes of the chart's pictures and texts)
// must stay far below 1.

#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "document/ChartDocument.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

using namespace sylvoran;

constexpr int kElements = 20000;

// Pictures, texts and boxes with lines between them; every picture is its own.
void FillChart(ChartDocument& doc, int64_t& heavyBytes) {
  heavyBytes = 0;
  TChartElement* previous = nullptr;
  for (int i = 0; i < kElements; ++i) {
    std::unique_ptr<TChartElement> e;
    switch (i % 4) {
    case 0: {
      auto image = std::make_unique<TChartImage>(-1);
      QImage picture(48, 48, QImage::Format_RGB32);
      picture.fill(static_cast<uint>(i));
      image->Picture = TPicture::FromImage(picture);
      heavyBytes += image->Picture->Bmp().size() + image->Picture->Image().sizeInBytes();
      e = std::move(image);
      break;
    }
    case 1: {
      auto text = std::make_unique<TChartText>(-1);
      text->Text = QStringLiteral("Person %1 of the family, born 12 March 1901 in Plymouth, "
                                  "married 1925, died 1980")
                       .arg(i);
      text->Lines = text->Text.split(QLatin1Char(','));
      heavyBytes += text->Text.size() * 2;
      for (const QString& line : text->Lines) {
        heavyBytes += line.size() * 2;
      }
      e = std::move(text);
      break;
    }
    case 2:
      e = std::make_unique<TChartShape>(-1);
      break;
    default: {
      auto line = std::make_unique<TChartLine>(-1);
      if (previous) {
        previous->AddJoin(line.get(), true);
      }
      e = std::move(line);
      break;
    }
    }
    e->Left = (i % 100) * 60;
    e->Top = (i / 100) * 60;
    e->Width = 50;
    e->Height = 50;
    previous = e->Kind == ekBox ? e.get() : previous;
    doc.AddElement(std::move(e));
  }
}

// Bytes of heap in use; where the allocator does not tell (sanitizer builds), the resident set.
size_t HeapInUse() {
  const size_t heap = mallinfo2().uordblks;
  if (heap > 0) {
    return heap;
  }
  size_t pages = 0;
  size_t resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%zu %zu", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(f);
  }
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void BM_RecordUndoLevel(benchmark::State& state) {
  ChartDocument doc;
  doc.SetUndoLevels(50);
  int64_t heavy = 0;
  FillChart(doc, heavy);
  for (auto _ : state) {
    doc.CopyElementList(uaMove, {});
  }
  state.counters["elements"] = kElements;
}

void BM_FiftyUndoLevelsMemory(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<ChartDocument>();
    doc->SetUndoLevels(50);
    int64_t heavy = 0;
    FillChart(*doc, heavy);
    malloc_trim(0);
    const size_t before = HeapInUse();
    state.ResumeTiming();
    for (int level = 0; level < 50; ++level) {
      doc->CopyElementList(uaMove, {});
    }
    state.PauseTiming();
    const size_t after = HeapInUse();
    const double perLevel = (static_cast<double>(after) - static_cast<double>(before)) / 50.0;
    state.counters["heavy_bytes"] = static_cast<double>(heavy);
    state.counters["bytes_per_level"] = perLevel;
    state.counters["level_vs_heavy"] = perLevel / static_cast<double>(heavy);
    state.counters["total_50_levels_MB"] = (after - before) / 1048576.0;
    doc.reset();
    state.ResumeTiming();
  }
}

void BM_UndoRedo(benchmark::State& state) {
  ChartDocument doc;
  int64_t heavy = 0;
  FillChart(doc, heavy);
  doc.CopyElementList(uaMove, {});
  for (auto _ : state) {
    doc.Undo();
    doc.Redo();
  }
}

BENCHMARK(BM_RecordUndoLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyUndoLevelsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
