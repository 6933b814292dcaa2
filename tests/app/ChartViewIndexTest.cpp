#include "app/MainWindow.h"
#include "chart/ChartShape.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "editor/ChartEditor.h"
#include "editor/ui/ChartView.h"
#include "settings/Preferences.h"

#include "../support/TestServices.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

constexpr TColour kRed = 0x0000FFu;

// The view draws through its spatial index; after every kind of change the picture must be
// the one the loop over every element draws, so an index that missed a change shows here.
class ChartViewIndexTest : public ::testing::Test {
protected:
  ChartViewIndexTest() : window(messages, AppPaths{}) {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    // 40 x 40 boxes in rows, like a wide tree; the last one is red.
    for (int i = 0; i < 1600; ++i) {
      auto box = std::make_unique<TChartShape>(0, &window.Document().NextElementId());
      box->Left = (i % 40) * 200;
      box->Top = (i / 40) * 120;
      box->Width = 160;
      box->Height = 80;
      box->Fill.Style = fpSolid;
      box->FillColour = box->Fill.Colour = i == 1599 ? kRed : 0xC0FFC0u;
      window.Document().AddElement(std::move(box));
    }
    window.InvalidateDrawingArea();
  }

  QImage ViewFrame() {
    QImage image(window.View().AreaWidth, window.View().AreaHeight, QImage::Format_RGB32);
    window.ChartArea().RenderInto(image);
    return image;
  }

  QImage LoopFrame() {
    const ViewTransform& view = window.View();
    QImage image(view.AreaWidth, view.AreaHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    RenderContext rc = RenderContext::ForScreen(&p, view, window.Prefs().ThickLines);
    rc.SelectedCount = static_cast<int>(window.Editor().Sel().SelectedOutlines.size());
    const ChartRect visible{view.ScreenToChartX(0), view.ScreenToChartY(0),
                            view.ScreenToChartX(view.AreaWidth),
                            view.ScreenToChartY(view.AreaHeight)};
    RenderChart(p, window.Document().Elements(), rc, visible);
    return image;
  }

  static bool HasRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == qRgb(255, 0, 0)) {
          return true;
        }
      }
    }
    return false;
  }

  // The view's picture equals the loop's; returns whether the red box shows.
  bool ShowsTheChart(const char* step) {
    SCOPED_TRACE(step);
    const QImage shown = ViewFrame();
    EXPECT_TRUE(shown == LoopFrame());
    return HasRed(shown);
  }

  TChartElement& At(size_t i) { return *window.Document().Elements()[i]; }

  testing::ScriptedMessageService messages;
  MainWindow window;
};

TEST_F(ChartViewIndexTest, EveryChangeShowsThroughTheIndex) {
  EXPECT_FALSE(ShowsTheChart("first frame"));

  // The red box from the far corner is aligned with the first one: it comes into view.
  TChartElement* red = &At(1599);
  window.Editor().SelectWithJoinedLines(At(0));
  window.Editor().SelectWithJoinedLines(*red);
  window.Editor().Commands().Run(Cmd::AlignLeft);
  window.Editor().Commands().Run(Cmd::AlignTop);
  EXPECT_EQ(red->Left, 0);
  EXPECT_TRUE(ShowsTheChart("aligned"));

  window.UndoCommand();
  window.UndoCommand();
  EXPECT_FALSE(ShowsTheChart("undone"));
  window.RedoCommand();
  window.RedoCommand();
  EXPECT_TRUE(ShowsTheChart("redone"));

  // Sent to the back, then to the front again: the order of drawing follows the list.
  window.Editor().DeselectAll();
  window.Editor().SelectWithJoinedLines(*red);
  window.Editor().Commands().Run(Cmd::SendToBack);
  EXPECT_FALSE(ShowsTheChart("sent to the back")) << "the first box covers it now";
  window.Editor().Commands().Run(Cmd::BringToFront);
  EXPECT_TRUE(ShowsTheChart("brought to the front"));

  window.Editor().Commands().Run(Cmd::Delete);
  EXPECT_FALSE(ShowsTheChart("deleted"));
  window.UndoCommand();
  EXPECT_TRUE(ShowsTheChart("delete undone"));
  window.Editor().DeselectAll();

  // Scrolled and zoomed: the window moves over the same index.
  window.ChartArea().ScrollTo({6000, 4000});
  EXPECT_FALSE(ShowsTheChart("scrolled"));
  window.ChartArea().ScrollTo({-150, -100});
  EXPECT_TRUE(ShowsTheChart("scrolled back"));
  ASSERT_TRUE(window.ApplyZoomText("10"));
  EXPECT_TRUE(ShowsTheChart("zoomed out"));
  ASSERT_TRUE(window.ApplyZoomText("400"));
  ShowsTheChart("zoomed in");
}

} // namespace
} // namespace sylvoran
