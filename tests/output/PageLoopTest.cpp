// The page loop and the one drawing loop, through a target that keeps each page as a picture.

#include "output/PageLoop.h"
#include "../document/ChartBytes.h"
#include "../support/TestServices.h"
#include "chart/RenderChart.h"
#include "output/PageSetup.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace sylvoran {
namespace {

using testing::ScriptedProgress;

// Pages as pictures at a chosen resolution.
class PictureTarget final : public OutputTarget {
public:
  PictureTarget(int widthPx, int heightPx, double dpi, bool driverCopies)
      : size_(widthPx, heightPx), dpi_(dpi), driverCopies_(driverCopies) {}

  double DpiX() const override { return dpi_; }
  double DpiY() const override { return dpi_; }
  bool DriverCopies() const override { return driverCopies_; }
  bool Begin(QString*) override {
    ++Begins;
    StartPage();
    return true;
  }
  QPainter* Painter() override { return &painter_; }
  bool NewPage(QString*) override {
    painter_.end();
    StartPage();
    return true;
  }
  bool End(QString*) override {
    painter_.end();
    ++Ends;
    return true;
  }
  void Abandon() override {
    painter_.end();
    ++Abandons;
    Pages.clear();
  }

  std::vector<QImage> Pages;
  int Begins = 0, Ends = 0, Abandons = 0;

private:
  void StartPage() {
    Pages.emplace_back(size_, QImage::Format_RGB32);
    Pages.back().fill(Qt::white);
    painter_.begin(&Pages.back());
  }

  QSize size_;
  double dpi_;
  bool driverCopies_;
  QPainter painter_;
};

bool Black(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 64;
}

int DarkPixelsIn(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
  }
  return n;
}

std::unique_ptr<TChartShape> Filled(int32_t id, int32_t l, int32_t t, int32_t w, int32_t h) {
  auto box = testing::MakeBox(id, l, t, w, h);
  box->Fill.Style = fpSolid;
  box->Fill.Colour = kBlack;
  box->FillColour = kBlack;
  box->UpdateBounds(EditContext{});
  return box;
}

class PageLoopTest : public ::testing::Test {
protected:
  // Paper of 2 x 3 inches, half-inch margins all round: pages of 96 x 192 chart units, the
  // footer line a quarter inch above the bottom edge.
  PrintJob Job() {
    PrintJob job;
    job.PaperWidth = 508;
    job.PaperHeight = 762;
    job.LeftMargin = job.TopMargin = job.RightMargin = job.BottomMargin = 127;
    job.FooterDistance = 64;
    job.Footer.IncludeRevision = false;
    job.Footer.PageNumbers = false;
    job.Footer.Font = QFont(QStringLiteral("Liberation Sans"), 8);
    job.Grid = PageGrid(96, 192);
    for (const auto& e : owned_) {
      elements_.push_back(e.get());
    }
    job.Elements = elements_;
    return job;
  }

  std::vector<std::unique_ptr<TChartElement>> owned_;
  std::vector<const TChartElement*> elements_;
  ScriptedProgress progress_;
};

// A box across the break between columns 0 and 1 is cut cleanly at each page's printable edge.
TEST_F(PageLoopTest, PagesAreClippedToTheirPrintableArea) {
  owned_.push_back(Filled(1, 80, 20, 40, 40)); // x 80..120 crosses the break at 96
  PrintJob job = Job();
  job.Range = {0, 0, 1, 0};
  PictureTarget target(192, 288, 96, true);
  const PrintResult r = PrintSelectedPages(target, job, progress_);
  ASSERT_EQ(r.Result, PrintResult::Done);
  ASSERT_EQ(target.Pages.size(), 2u);
  EXPECT_EQ(target.Ends, 1);
  // Printable area from 48 to 144 across; the box reaches the right edge of page 0 ...
  const QImage& p0 = target.Pages[0];
  EXPECT_TRUE(Black(p0, 48 + 85, 48 + 30));
  EXPECT_TRUE(Black(p0, 48 + 95, 48 + 30));
  EXPECT_FALSE(Black(p0, 48 + 97, 48 + 30)); // clipped at the margin
  // ... and starts at the left edge of page 1.
  const QImage& p1 = target.Pages[1];
  EXPECT_TRUE(Black(p1, 48 + 1, 48 + 30));
  EXPECT_FALSE(Black(p1, 47, 48 + 30));
  EXPECT_FALSE(Black(p1, 48 + 30, 48 + 30));
}

TEST_F(PageLoopTest, DeviceResolutionScalesTheChart) {
  owned_.push_back(Filled(1, 0, 0, 48, 48)); // half an inch
  PrintJob job = Job();
  job.Range = {0, 0, 0, 0};
  PictureTarget target(600, 900, 300, true);
  ASSERT_EQ(PrintSelectedPages(target, job, progress_).Result, PrintResult::Done);
  const PageDeviceLayout d = DeviceLayout(job, 300, 300);
  EXPECT_EQ(d.Left, 150);
  EXPECT_EQ(d.Bottom, 750);
  EXPECT_TRUE(Black(target.Pages[0], 150 + 140, 150 + 140));
  EXPECT_FALSE(Black(target.Pages[0], 150 + 160, 150 + 10));
}

// Blank pages take no sheet unless asked for; with nothing at all the target is never begun.
TEST_F(PageLoopTest, BlankPages) {
  owned_.push_back(Filled(1, 100, 10, 20, 20)); // column 1 only
  PrintJob job = Job();
  job.Range = {0, 0, 2, 0};
  {
    PictureTarget target(192, 288, 96, true);
    const PrintResult r = PrintSelectedPages(target, job, progress_);
    EXPECT_EQ(r.Result, PrintResult::Done);
    EXPECT_EQ(target.Pages.size(), 1u);
    ASSERT_EQ(r.Output.size(), 1u);
    EXPECT_EQ(r.Output[0].Column, 1);
  }
  {
    job.PrintBlankPages = true;
    PictureTarget target(192, 288, 96, true);
    EXPECT_EQ(PrintSelectedPages(target, job, progress_).Output.size(), 3u);
    EXPECT_EQ(target.Pages.size(), 3u);
  }
  {
    job.PrintBlankPages = false;
    job.Range = {5, 5, 6, 6};
    PictureTarget target(192, 288, 96, true);
    EXPECT_EQ(PrintSelectedPages(target, job, progress_).Result, PrintResult::NothingToOutput);
    EXPECT_EQ(target.Begins, 0);
    EXPECT_TRUE(target.Pages.empty());
  }
}

// Elements left of and above the origin print on negative cells.
TEST_F(PageLoopTest, NegativeCells) {
  owned_.push_back(Filled(1, -90, -180, 20, 20));
  PrintJob job = Job();
  job.Range = {-1, -1, 0, 0};
  PictureTarget target(192, 288, 96, true);
  const PrintResult r = PrintSelectedPages(target, job, progress_);
  ASSERT_EQ(r.Output.size(), 1u);
  EXPECT_EQ(r.Output[0].Column, -1);
  EXPECT_EQ(r.Output[0].Row, -1);
  // Chart x -90 is 6 units into the page that starts at -96.
  EXPECT_TRUE(Black(target.Pages[0], 48 + 10, 48 + 16));
}

TEST_F(PageLoopTest, CopiesOnATargetThatCannotMakeThem) {
  owned_.push_back(Filled(1, 10, 10, 20, 20));
  owned_.push_back(Filled(2, 110, 10, 20, 20));
  PrintJob job = Job();
  job.Range = {0, 0, 1, 0};
  job.Copies = 2;
  PictureTarget target(192, 288, 96, false);
  const PrintResult r = PrintSelectedPages(target, job, progress_);
  ASSERT_EQ(r.Output.size(), 4u);
  EXPECT_EQ(r.Output[0].Column, 0);
  EXPECT_EQ(r.Output[1].Column, 0);
  EXPECT_EQ(r.Output[2].Column, 1);
  EXPECT_EQ(target.Pages.size(), 4u);
}

TEST_F(PageLoopTest, AbortAbandonsTheTarget) {
  for (int i = 0; i < 6; ++i) {
    owned_.push_back(Filled(i + 1, i * 96 + 10, 10, 20, 20));
  }
  PrintJob job = Job();
  job.Range = {0, 0, 5, 0};
  progress_.AbortAtStep = 2; // on the third page
  PictureTarget target(192, 288, 96, true);
  const PrintResult r = PrintSelectedPages(target, job, progress_);
  EXPECT_EQ(r.Result, PrintResult::Aborted);
  EXPECT_EQ(target.Abandons, 1);
  EXPECT_EQ(target.Ends, 0);
  EXPECT_TRUE(r.Output.empty());
  EXPECT_EQ(progress_.Ends, 1);
  EXPECT_EQ(progress_.Maximum, 6); // one element near each page
}

// Footer and page number sit on the footer line at their alignments.
TEST_F(PageLoopTest, FooterAndPageNumber) {
  owned_.push_back(Filled(1, 10, 10, 20, 20));
  PrintJob job = Job();
  job.Range = {0, 0, 0, 0};
  job.Footer.PageNumbers = true;
  job.Footer.NumberPrefix = QStringLiteral("Page");
  job.Footer.NumberAlign = 0;
  job.Footer.IncludeRevision = true;
  job.Footer.Text = QStringLiteral("Rev:");
  job.Footer.WithDate = true;
  job.Footer.DateText = QStringLiteral("13/12/2026");
  job.Footer.RevisionAlign = 2;
  job.Footer.Font = QFont(QStringLiteral("Liberation Sans"), 20);
  PictureTarget target(192, 288, 96, true);
  ASSERT_EQ(PrintSelectedPages(target, job, progress_).Result, PrintResult::Done);
  const QImage& page = target.Pages[0];
  const PageDeviceLayout d = DeviceLayout(job, 96, 96);
  const int line = static_cast<int>(d.FooterLine);
  EXPECT_EQ(line, 264);
  // Text below the footer line, none above the bottom margin's line on the left.
  EXPECT_GT(DarkPixelsIn(page, QRect(48, line, 30, 20)), 0);
  EXPECT_GT(DarkPixelsIn(page, QRect(110, line, 34, 20)), 0);
  EXPECT_EQ(DarkPixelsIn(page, QRect(48, 241, 96, line - 242)), 0);
}

// A random chart over a few pages: boxes from specks to several pages wide, thick pens on the
// page breaks, text, long lines and groups, with empty pages between.
std::vector<std::unique_ptr<TChartElement>> RandomPages(uint32_t seed, int count) {
  std::mt19937 rng(seed);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::unique_ptr<TChartElement>> out;
  int32_t id = 0;
  auto box = [&](int32_t l, int32_t t, int32_t w, int32_t h) {
    auto b = Filled(++id, l, t, w, h);
    b->FillColour = b->Fill.Colour = static_cast<TColour>(between(0, 0xFFFFFF));
    b->Pen.Width = between(0, 3) == 0 ? between(8, 40) : 1;
    b->UpdateBounds(EditContext{});
    return b;
  };
  for (int i = 0; i < count; ++i) {
    // Columns 0..7 and rows 0..3, but nothing in column 5 unless something spans it.
    int32_t x = between(-50, 8 * 96);
    if (x / 96 == 5) {
      x -= 96;
    }
    const int32_t y = between(-50, 4 * 192);
    switch (between(0, 5)) {
    case 0:
      out.push_back(box(x, y, between(1, 60), between(1, 60)));
      break;
    case 1:
      out.push_back(box(x, y, between(100, 400), between(100, 500)));
      break;
    case 2:
      ++id;
      out.push_back(testing::MakeText(id, QStringLiteral("Name %1").arg(id), x, y));
      break;
    case 3: {
      auto l = testing::MakeLine(++id, x, y, between(-50, 800), between(-50, 800));
      l->Pen.Width = between(1, 30);
      l->UpdateBounds(EditContext{});
      out.push_back(std::move(l));
      break;
    }
    case 4: {
      auto g = std::make_unique<TChartGroup>(++id);
      for (int k = 0; k < 3; ++k) {
        g->AddChild(box(x + between(-100, 100), y + between(-100, 100), 30, 20));
      }
      g->CalcGroupBounds();
      out.push_back(std::move(g));
      break;
    }
    default: // on a page break, where the pen reaches over
      out.push_back(box(96 * between(0, 4) - 2, 192 * between(0, 3) - 2, 4, 4));
      break;
    }
  }
  return out;
}

// The pages found through the index are the pages the loop over every element outputs, and
// each is the same picture to the byte, on random charts, with and without blank pages.
TEST_F(PageLoopTest, TheIndexDrawsExactlyWhatThePlainLoopDraws) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    owned_ = RandomPages(seed, seed == 1 ? 3 : 40 * static_cast<int>(seed));
    for (bool blank : {false, true}) {
      elements_.clear();
      SCOPED_TRACE(::testing::Message() << "seed " << seed << (blank ? " with blank pages" : ""));
      PrintJob job = Job();
      job.Range = {-1, -1, 8, 4};
      job.PrintBlankPages = blank;
      job.Order = seed % 2 ? PageOrder::AcrossThenDown : PageOrder::DownThenAcross;
      PictureTarget plain(192, 288, 96, true);
      job.UseIndex = false;
      const PrintResult expected = PrintSelectedPages(plain, job, progress_);
      PictureTarget indexed(192, 288, 96, true);
      job.UseIndex = true;
      const PrintResult got = PrintSelectedPages(indexed, job, progress_);
      ASSERT_EQ(got.Result, expected.Result);
      ASSERT_EQ(got.Output.size(), expected.Output.size());
      for (size_t i = 0; i < got.Output.size(); ++i) {
        EXPECT_EQ(got.Output[i].Column, expected.Output[i].Column);
        EXPECT_EQ(got.Output[i].Row, expected.Output[i].Row);
      }
      ASSERT_EQ(indexed.Pages.size(), plain.Pages.size());
      for (size_t i = 0; i < plain.Pages.size(); ++i) {
        EXPECT_TRUE(indexed.Pages[i] == plain.Pages[i]) << "page " << i;
      }
      if (!blank && seed == 1) {
        EXPECT_LT(got.Output.size(), 60u); // three elements leave pages empty
      }
    }
  }
}

TEST(FooterText, RevisionWithAndWithoutText) {
  FooterSettings f;
  f.Text = QStringLiteral("Rev:");
  f.DateText = QStringLiteral("1/2/26");
  EXPECT_EQ(f.RevisionText(), QStringLiteral("Rev: 1/2/26"));
  f.Text.clear();
  EXPECT_EQ(f.RevisionText(), QStringLiteral("1/2/26"));
  f.WithDate = false;
  f.Text = QStringLiteral("Draft");
  EXPECT_EQ(f.RevisionText(), QStringLiteral("Draft"));
}

// The drawing loop culls what does not meet the area and stops when asked.
TEST(RenderChart, CullsAndStops) {
  std::vector<std::unique_ptr<TChartElement>> owned;
  owned.push_back(Filled(1, 0, 0, 10, 10));
  owned.push_back(Filled(2, 500, 500, 10, 10));
  owned.push_back(Filled(3, 5, 5, 10, 10));
  QImage image(50, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderContext rc;
  rc.ClipRect = image.rect();
  const RenderResult all = RenderChart(painter, owned, rc, {0, 0, 50, 50});
  EXPECT_EQ(all.Drawn, 2);
  EXPECT_FALSE(all.Stopped);
  int steps = 0;
  RenderOptions stopAtSecond;
  stopAtSecond.Step = [&] { return ++steps < 2; };
  const RenderResult stopped = RenderChart(painter, owned, rc, {0, 0, 50, 50}, stopAtSecond);
  EXPECT_TRUE(stopped.Stopped);
  EXPECT_EQ(stopped.Drawn, 1);
  painter.end();
  EXPECT_TRUE(Black(image, 12, 12));
}

TEST(RenderChart, AreaOfADeviceRectangle) {
  RenderContext rc;
  rc.OutputOrigin = {1000, 2000};
  rc.OutputOffset = QPoint(10, 20);
  rc.OutputScaleX = 2;
  rc.OutputScaleY = 0.5;
  const ChartRect r = ChartAreaOf(rc, QRect(10, 20, 100, 100));
  EXPECT_EQ(r, (ChartRect{999, 1999, 1201, 2051}));
}

} // namespace
} // namespace sylvoran
