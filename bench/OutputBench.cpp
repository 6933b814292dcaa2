// Output: the one drawing loop on charts of 1,000, 20,000 and 100,000 boxes, a 100 % frame
// (where culling keeps the cost near that of a small chart) and a frame of the whole chart at the
// smallest zoom (where unreadable text is drawn as grey bars); the page loop on its own, through
// the index and by looking at every element on every page; the page loop writing a PDF of a
// generated chart; and the whole headless job on royal92.ged, from the GEDCOM file to the PDF of
// Victoria's descendants.

#include "app/AppPaths.h"
#include "app/TreeExport.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/RenderChart.h"
#include "document/ChartDocument.h"
#include "messages/ConsoleMessageService.h"
#include "messages/ProgressService.h"
#include "output/Exporter.h"
#include "output/OutputTarget.h"
#include "output/PageLoop.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace sylvoran;

// Boxes of a family tree's size (140 x 60 with a name inside) in rows, as a large chart lays
// them out: `count` boxes, 40 to a row.
std::vector<std::unique_ptr<TChartElement>> MakeChart(int count) {
  std::vector<std::unique_ptr<TChartElement>> out;
  for (int i = 0; i < count; ++i) {
    const int32_t x = (i % 40) * 180;
    const int32_t y = (i / 40) * 100;
    if (i % 2 == 0) {
      auto box = std::make_unique<TChartShape>(i + 1);
      box->Left = x;
      box->Top = y;
      box->Width = 140;
      box->Height = 60;
      box->UpdateBounds(EditContext{});
      out.push_back(std::move(box));
    } else {
      auto text = std::make_unique<TChartText>(i + 1);
      text->Text = QStringLiteral("Person %1\r\nb. 1 January 1900").arg(i);
      text->Left = x;
      text->Top = y;
      text->Width = 140;
      text->Height = 60;
      text->UpdateBounds(EditContext{});
      out.push_back(std::move(text));
    }
  }
  return out;
}

const std::vector<std::unique_ptr<TChartElement>>& Chart(int count) {
  static std::map<int, std::vector<std::unique_ptr<TChartElement>>> charts;
  auto& chart = charts[count];
  if (chart.empty()) {
    chart = MakeChart(count);
  }
  return chart;
}

// One frame of a 1000 x 700 drawing area. Argument 0: boxes; argument 1: 1 for 100 %, 0 for
// the zoom that shows the whole chart.
void BM_RenderFrame(benchmark::State& state) {
  const auto& elements = Chart(static_cast<int>(state.range(0)));
  const bool full = state.range(1) == 1;
  QImage image(1000, 700, QImage::Format_RGB32);
  const int rows = static_cast<int>((state.range(0) + 39) / 40);
  RenderContext rc;
  rc.OnScreen = true;
  rc.ClipRect = image.rect();
  if (full) {
    rc.OutputOrigin = {180 * 15, 100 * (rows / 2)}; // the middle of the chart
  } else {
    rc.OutputScaleX = rc.OutputScaleY = std::max(40 * 180 / 1000.0, rows * 100 / 700.0);
  }
  const ChartRect area = ChartAreaOf(rc, image.rect());
  int drawn = 0;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    drawn = RenderChart(painter, elements, rc, area).Drawn;
  }
  state.counters["drawn"] = drawn;
}
BENCHMARK(BM_RenderFrame)
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Args({100000, 1})
    ->Args({1000, 0})
    ->Args({20000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// Pages drawn one after another into one small picture, so that what is measured is the page
// loop: finding each page's elements and drawing them.
class ReusedPage final : public OutputTarget {
public:
  ReusedPage() : image_(210 * 24 / 25, 297 * 24 / 25, QImage::Format_RGB32) {}
  double DpiX() const override { return 24; }
  double DpiY() const override { return 24; }
  bool DriverCopies() const override { return true; }
  bool Begin(QString*) override {
    image_.fill(Qt::white);
    return painter_.begin(&image_);
  }
  QPainter* Painter() override { return &painter_; }
  bool NewPage(QString*) override {
    ++pages_;
    return true;
  }
  bool End(QString*) override { return painter_.end(); }
  void Abandon() override { painter_.end(); }
  int Pages() const { return pages_ + 1; }

private:
  QImage image_;
  QPainter painter_;
  int pages_ = 0;
};

// Every page of a chart of `count` elements on A4 pages, through the index (argument 1: 1) or
// by the plain loop that looks at every element on every page (0).
void BM_PageLoop(benchmark::State& state) {
  const auto& owned = Chart(static_cast<int>(state.range(0)));
  std::vector<const TChartElement*> elements;
  std::vector<ChartRect> boxes;
  for (const auto& e : owned) {
    elements.push_back(e.get());
    boxes.push_back({e->GetLeft(), e->GetTop(), e->GetRight(), e->GetBottom()});
  }
  PrintJob job;
  job.Elements = elements;
  job.Footer.IncludeRevision = false;
  job.Footer.PageNumbers = false;
  job.Grid = PageGrid(602, 930); // A4 inside one-inch margins
  job.Range = job.Grid.CellsCovering(boxes);
  job.UseIndex = state.range(1) == 1;
  SilentProgress progress;
  int pages = 0;
  for (auto _ : state) {
    ReusedPage target;
    if (PrintSelectedPages(target, job, progress).Result != PrintResult::Done) {
      state.SkipWithError("the page loop failed");
      break;
    }
    pages = target.Pages();
  }
  state.counters["pages"] = pages;
  state.counters["per_page"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageLoop)
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Args({100000, 1})
    ->Args({1000, 0})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond);

// The page loop into a PDF: every page of a generated chart of `count` elements.
void BM_PdfExport(benchmark::State& state) {
  ChartDocument doc;
  for (auto& e : MakeChart(static_cast<int>(state.range(0)))) {
    doc.AddElement(std::move(e));
  }
  QTemporaryDir dir;
  ConsoleMessageService messages;
  ExportRequest request;
  request.AllPagesWhenNoneSelected = true;
  const QString file = dir.filePath(QStringLiteral("chart.pdf"));
  for (auto _ : state) {
    if (WriteExport(file, doc, messages, request) != 0) {
      state.SkipWithError("the export failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(QFile(file).size());
}
BENCHMARK(BM_PdfExport)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The headless job: royal92.ged read into the temporary database, Victoria's descendant tree
// built, and every page that holds part of it written as a PDF.
void BM_Royal92ToPdf(benchmark::State& state) {
  const QString ged = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/royal92.ged");
  if (!QFile::exists(ged)) {
    state.SkipWithError("royal92.ged is not in the test data");
    return;
  }
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  const AppPaths paths = AppPaths::Compute();
  ConsoleMessageService messages;
  CommandLine cl;
  cl.Kind = ChartKind::Descendant;
  cl.PersonNumber = 1;
  cl.ImportFile = ged;
  ExportRequest request;
  request.AllPagesWhenNoneSelected = true;
  const QString file = home.filePath(QStringLiteral("tree.pdf"));
  for (auto _ : state) {
    ChartDocument doc;
    if (DrawTreeForJob(cl, paths, messages, doc) != 0 ||
        WriteExport(file, doc, messages, request) != 0) {
      state.SkipWithError("the job failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(QFile(file).size());
}
BENCHMARK(BM_Royal92ToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
