// One frame of the chart view: the grid, every element that meets the visible area and the page
// breaks, drawn into the view's back buffer. At 100 % only the boxes in the window are drawn, and
// the spatial index finds them without looking at the rest, so a chart of 20,000 or 100,000
// boxes costs about as much as one of 1,000; at the smallest zoom every box is drawn.
//
// Release build, 2 shared cores, CPU time per frame at 100 %:
//   looking at every element:  1,000 boxes 0.24 ms, 20,000 boxes 0.83 ms
//   through the index:         1,000 boxes 0.25 ms, 20,000 boxes 0.23 ms, 100,000 boxes 0.24 ms
// Scrolling costs the same for every size of chart (BM_ChartViewScrollFrame); a frame after an
// edit reads every element's rectangle once to bring the index in step
// (BM_ChartViewFrameAfterMove: 0.41 ms for 1,000 boxes, 1.3 ms for 20,000).
#include "app/MainWindow.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "editor/ChartEditor.h"
#include "editor/ui/ChartView.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace sylvoran {
namespace {

class SilentMessages final : public MessageService {
public:
  ModalResult ShowErrorHelp(const QString&, const QString&, const QString&, MessageKind, int,
                            int) override {
    return ModalResult::OK;
  }
};

// A chart of `count` boxes with a name each, laid out in rows of 100 like a wide tree.
void FillChart(ChartDocument& doc, int count) {
  for (int i = 0; i < count; ++i) {
    const int32_t left = (i % 100) * 200;
    const int32_t top = (i / 100) * 120;
    auto box = std::make_unique<TChartShape>(0, &doc.NextElementId());
    box->Left = left;
    box->Top = top;
    box->Width = 160;
    box->Height = 80;
    doc.AddElement(std::move(box));
    auto text = std::make_unique<TChartText>(0, &doc.NextElementId());
    text->Left = left + 5;
    text->Top = top + 5;
    text->Width = 150;
    text->Height = 20;
    text->Text = QStringLiteral("Person %1").arg(i);
    doc.AddElement(std::move(text));
  }
}

enum class Between { Nothing, Move, Scroll };

void RenderFrame(benchmark::State& state, double percent, Between between = Between::Nothing) {
  SilentMessages messages;
  MainWindow window(messages, AppPaths{});
  window.resize(1200, 800);
  window.show();
  QApplication::processEvents();
  const int boxes = static_cast<int>(state.range(0));
  FillChart(window.Document(), boxes);
  // The window shows the chart's top-left corner, where both sizes of chart have boxes.
  window.ApplyZoomText(QString::number(percent), ChartPoint{600, 400});
  const EditContext ctx = window.Context();
  for (const auto& e : window.Document().Elements()) {
    e->UpdateBounds(ctx);
  }
  QImage frame(window.View().AreaWidth, window.View().AreaHeight, QImage::Format_RGB32);
  TChartElement& moved = *window.Document().Elements().back();
  const ChartPoint origin = window.View().WindowOrigin;
  int step = 0;
  for (auto _ : state) {
    if (between == Between::Move) {
      // An edit: one box moves and the view is told the chart changed.
      moved.Left ^= 40;
      window.InvalidateDrawingArea();
    } else if (between == Between::Scroll) {
      // The window moves by a scroll step, with the scroll bars following.
      step = (step + 1) % 20;
      window.ChartArea().ScrollTo({origin.X + step * 10, origin.Y + step * 10});
    }
    window.ChartArea().RenderInto(frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetComplexityN(boxes);
  state.counters["elements"] = static_cast<double>(window.Document().Elements().size());
}

void BM_ChartViewFrameAt100(benchmark::State& state) {
  RenderFrame(state, 100);
}
BENCHMARK(BM_ChartViewFrameAt100)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_ChartViewFrameAtSmallestZoom(benchmark::State& state) {
  RenderFrame(state, 0.001);
}
BENCHMARK(BM_ChartViewFrameAtSmallestZoom)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_ChartViewFrameAfterMove(benchmark::State& state) {
  RenderFrame(state, 100, Between::Move);
}
BENCHMARK(BM_ChartViewFrameAfterMove)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ChartViewScrollFrame(benchmark::State& state) {
  RenderFrame(state, 100, Between::Scroll);
}
BENCHMARK(BM_ChartViewScrollFrame)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The element under the pointer, as the hover test and every press look for it: 64 points
// over the window, on boxes, on texts and between them.
void BM_HitTest(benchmark::State& state) {
  SilentMessages messages;
  MainWindow window(messages, AppPaths{});
  window.resize(1200, 800);
  window.show();
  QApplication::processEvents();
  FillChart(window.Document(), static_cast<int>(state.range(0)));
  window.ApplyZoomText(QStringLiteral("100"), ChartPoint{600, 400});
  QImage frame(window.View().AreaWidth, window.View().AreaHeight, QImage::Format_RGB32);
  window.ChartArea().RenderInto(frame); // the view's frame brings the index in step
  ChartEditor& editor = window.Editor();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int i = 0; i < 64; ++i) {
      const ChartPoint p{(i % 8) * 137, (i / 8) * 71};
      hits += editor.HitTop(p) != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_HitTest)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One box dragged by the mouse and the frame after it: press on the box, move 30 pixels,
// release (the move is recorded for undo), then the view draws.
void BM_MoveOneElement(benchmark::State& state) {
  SilentMessages messages;
  MainWindow window(messages, AppPaths{});
  window.resize(1200, 800);
  window.show();
  QApplication::processEvents();
  FillChart(window.Document(), static_cast<int>(state.range(0)));
  window.ApplyZoomText(QStringLiteral("100"), ChartPoint{600, 400});
  QImage frame(window.View().AreaWidth, window.View().AreaHeight, QImage::Format_RGB32);
  window.ChartArea().RenderInto(frame);
  ChartEditor& editor = window.Editor();
  const ViewTransform& view = editor.View();
  // The box of person 3 (its lower part, below its text).
  const QPoint on(view.ChartToScreenX(600 + 80), view.ChartToScreenY(0 + 60));
  int step = 0;
  for (auto _ : state) {
    const QPoint from = on + QPoint(step % 2 ? 30 : 0, 0);
    const QPoint to = on + QPoint(step % 2 ? 0 : 30, 0);
    ++step;
    editor.MousePress(Qt::LeftButton, from, Qt::NoModifier);
    editor.MouseMove(to, Qt::NoModifier);
    editor.MouseRelease(Qt::LeftButton, to, Qt::NoModifier);
    window.ChartArea().RenderInto(frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_MoveOneElement)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sylvoran

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
