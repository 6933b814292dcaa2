// Planning and painting styled lines: the inner loop of every paint with "Display thick lines".
#include "chart/LineStyle.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace sylvoran {
namespace {

// A line of growing length in one style; the clip keeps the work to what is visible.
void BM_PlanPatternedLine(benchmark::State& state) {
  const double length = static_cast<double>(state.range(0));
  const TLineStyle style{lsBullet, 2, 0};
  const QRect clip(0, 0, 1920, 1080);
  for (auto _ : state) {
    StrokePlan plan = PlanStyledLine(-length / 2, 500, length / 2, 500, style, 1.0, true, clip);
    benchmark::DoNotOptimize(plan.Items.data());
  }
}
BENCHMARK(BM_PlanPatternedLine)->RangeMultiplier(100)->Range(1000, 100'000'000);

void BM_PaintDashedLines(benchmark::State& state) {
  QImage image(1920, 1080, QImage::Format_RGB32);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < count; ++i) {
      DrawStyledLine(painter, 0, i % 1080, 1920, (i * 7) % 1080, {lsDashDot, 3, 0}, 1.0, true);
    }
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_PaintDashedLines)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

} // namespace
} // namespace sylvoran

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
