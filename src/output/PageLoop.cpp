/*
 * Runs a print or PDF job page by page. The job's range becomes a sequence of steps, and each
 * step's cell is looked up for its nearby elements. Those elements are drawn through RenderChart
 * with the device offset, scale and clip derived from the margins, and the page is finished with
 * its footer. The target is begun at the first page that takes a sheet and advanced with NewPage
 * after that. It is closed with End, or with Abandon after an abort or failure once begun.
 * Progress is sized up front from the element counts of all pages.
 */
#include "output/PageLoop.h"

#include "chart/ChartElement.h"
#include "chart/ChartIndex.h"
#include "chart/RenderChart.h"
#include "messages/ProgressService.h"
#include "output/PageSetup.h"
#include "settings/FileSettings.h"
#include "settings/SettingValues.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace sylvoran {

QString FooterSettings::RevisionText() const {
  QString s = Text;
  if (WithDate) {
    if (!s.isEmpty()) {
      s += QLatin1Char(' ');
    }
    s += DateText;
  }
  return s;
}

void PrintJob::SetPageSettings(const FileSettings& s) {
  LeftMargin = s.LeftMargin;
  TopMargin = s.TopMargin;
  RightMargin = s.RightMargin;
  BottomMargin = s.BottomMargin;
  FooterDistance = s.FooterDistance;
  // The paper comes already oriented, so width and height are swapped for landscape.
  const PaperSizeTenths paper = OrientedPaper(s);
  PaperWidth = paper.Width;
  PaperHeight = paper.Height;
  Footer.IncludeRevision = s.IncludeRevision;
  Footer.Text = s.FooterText;
  Footer.WithDate = s.WithDate;
  Footer.RevisionAlign = s.FooterAlign;
  Footer.PageNumbers = s.PageNumbers;
  Footer.NumberPrefix = s.NumberText;
  Footer.NumberAlign = s.NumberAlign;
  ImageFolder = s.ImageFolder;
}

PageDeviceLayout DeviceLayout(const PrintJob& job, double dpiX, double dpiY) {
  PageDeviceLayout d;
  // Device coordinates are measured from the printable origin, so the unprintable strips are
  // subtracted. A left margin of 254 with PhysLeft 0 at 300 dpi gives 300.
  d.Left = LengthToDevice(job.LeftMargin - job.PhysLeft, dpiX);
  d.Top = LengthToDevice(job.TopMargin - job.PhysTop, dpiY);
  d.Right = LengthToDevice(job.PaperWidth - job.RightMargin - job.PhysLeft, dpiX);
  d.Bottom = LengthToDevice(job.PaperHeight - job.BottomMargin - job.PhysTop, dpiY);
  d.FooterLine = LengthToDevice(job.PaperHeight - job.FooterDistance - job.PhysTop, dpiY);
  return d;
}

namespace {

int AlignedX(int align, const PageDeviceLayout& d, int textWidth) {
  switch (align) {
  // Centre: left 100, right 900 and text 200 wide give 400 + 100 - 100 = 400. Any value other than
  // 1 or 2 aligns left.
  case 1:
    return static_cast<int>(
        RoundHalfAway(static_cast<double>(d.Right - d.Left) / 2 + d.Left - textWidth / 2.0));
  case 2:
    return static_cast<int>(d.Right - textWidth);
  default:
    return static_cast<int>(d.Left);
  }
}

void DrawFooter(QPainter& p, const PrintJob& job, const PageDeviceLayout& d, const PageStep& step) {
  const FooterSettings& f = job.Footer;
  if (!f.IncludeRevision && !f.PageNumbers) {
    return;
  }
  p.save();
  p.setClipping(false);
  p.setFont(f.Font);
  p.setPen(Qt::black);
  const QFontMetrics fm(f.Font, p.device());
  // The baseline sits one ascent below the footer line, so the text's top lies on that line.
  const int baseline = static_cast<int>(d.FooterLine) + fm.ascent();
  if (f.IncludeRevision) {
    const QString text = f.RevisionText();
    p.drawText(AlignedX(f.RevisionAlign, d, fm.horizontalAdvance(text)), baseline, text);
  }
  if (f.PageNumbers) {
    const QString text = PageNumberText(f.NumberPrefix, job.Range, step);
    p.drawText(AlignedX(f.NumberAlign, d, fm.horizontalAdvance(text)), baseline, text);
  }
  p.restore();
}

// The elements of the job, found for each page through a spatial index over them: a page
// looks only at the elements near it, in the job's order, so that what a page draws is what
// the loop over every element would draw, at a cost that grows with the page, not the chart.
class PageElements {
public:
  PageElements(std::span<const TChartElement* const> elements, bool useIndex)
      : useIndex_(useIndex) {
    live_.reserve(elements.size());
    for (const TChartElement* e : elements) {
      if (e) {
        live_.push_back(e);
      }
    }
    if (useIndex_) {
      index_.Build(live_);
    }
  }

  // The elements that may meet `page`, in the job's order.
  const std::vector<const TChartElement*>& Near(const ChartRect& page) {
    // With the index, the returned reference is to near_, which every call refills, so a caller
    // must finish with one result before asking for the next.
    if (!useIndex_) {
      return live_;
    }
    index_.Query(page, positions_);
    near_.clear();
    for (uint32_t i : positions_) {
      near_.push_back(live_[i]);
    }
    return near_;
  }

  static bool HasContent(const std::vector<const TChartElement*>& near, const ChartRect& page) {
    return std::any_of(near.begin(), near.end(),
                       [&](const TChartElement* e) { return e->IntersectsRect(page, true); });
  }

private:
  bool useIndex_;
  std::vector<const TChartElement*> live_;
  ChartIndex index_;
  std::vector<uint32_t> positions_;
  std::vector<const TChartElement*> near_;
};

} // namespace

PrintResult PrintSelectedPages(OutputTarget& target, const PrintJob& job,
                               ProgressService& progress) {
  PrintResult result;
  // Counts copies too, so a 100 by 100 range with 11 copies comes to 110000 and is refused.
  const int64_t pages = job.Range.Columns() * job.Range.Rows() * std::max(1, job.Copies);
  if (job.Range.Empty()) {
    result.Result = PrintResult::NothingToOutput;
    return result;
  }
  if (pages > kMaxOutputPages) {
    result.Result = PrintResult::Failed;
    result.Error = QStringLiteral("%1 pages are more than one output can take (at most %2).")
                       .arg(pages)
                       .arg(kMaxOutputPages);
    return result;
  }
  const bool driverCopies = target.DriverCopies();
  const std::vector<PageStep> steps =
      PageSequence(job.Range, job.Order, job.Copies, job.Collate, driverCopies);
  const double dpiX = target.DpiX();
  const double dpiY = target.DpiY();
  const PageDeviceLayout d = DeviceLayout(job, dpiX, dpiY);

  RenderContext rc;
  rc.OutputScaleX = kChartDpi / dpiX;
  rc.OutputScaleY = kChartDpi / dpiY;
  rc.OutputOffset = QPoint(static_cast<int>(d.Left), static_cast<int>(d.Top));
  rc.ClipRect = QRect(QPoint(static_cast<int>(d.Left), static_cast<int>(d.Top)),
                      QPoint(static_cast<int>(d.Right), static_cast<int>(d.Bottom)));
  rc.PrintMode = true;
  rc.OnScreen = false;
  rc.ThickLines = true;
  rc.FullSizePictures = job.FullSizePictures;
  rc.ImageFolder = job.ImageFolder;

  // Progress counts the elements each output page looks at.
  PageElements elements(job.Elements, job.UseIndex);
  int64_t maximum = 0;
  for (const PageStep& step : steps) {
    // Looks up every step's elements once before output so the progress bar knows its total.
    // Skipped pages later add their count, so the bar still reaches that total.
    maximum += static_cast<int64_t>(elements.Near(job.Grid.CellRect(step.Column, step.Row)).size());
  }
  progress.BeginProgress(static_cast<int>(std::min<int64_t>(maximum, INT32_MAX)),
                         job.ProgressCaption, true);
  int64_t progressCount = 0;
  RenderOptions options;
  options.ExactTest = true;
  // Each call advances progressCount by one and reports it, and the service's answer is returned
  // to RenderChart.
  options.Step = [&] {
    return progress.StepProgress(static_cast<int>(std::min<int64_t>(progressCount++, INT32_MAX)));
  };

  bool begun = false;
  bool aborted = false;
  QString error;
  for (const PageStep& step : steps) {
    const ChartRect page = job.Grid.CellRect(step.Column, step.Row);
    const std::vector<const TChartElement*>& near = elements.Near(page);
    // Pages with nothing on them are skipped before the target is touched, so a run of only blank
    // pages never calls Begin.
    if (!job.PrintBlankPages && !PageElements::HasContent(near, page)) {
      progressCount += static_cast<int64_t>(near.size());
      continue;
    }
    if (!begun) {
      if (!target.Begin(&error)) {
        break;
      }
      begun = true;
    } else if (!target.NewPage(&error)) {
      break;
    }
    QPainter* p = target.Painter();
    // Tells RenderChart which chart point this page starts at.
    rc.OutputOrigin = {page.Left, page.Top};
    p->save();
    // The clip is set inside save/restore so it does not cover the footer drawn afterwards.
    p->setClipRect(rc.ClipRect);
    const RenderResult drawn = RenderChart(*p, near, rc, page, options);
    p->restore();
    // An abort stops before this page's footer, and the pages already listed in the result are
    // dropped below.
    if (drawn.Stopped || progress.AbortRequested()) {
      aborted = true;
      break;
    }
    DrawFooter(*p, job, d, step);
    result.Output.push_back(step);
  }
  progress.EndProgress();

  // A failed Begin leaves nothing to abandon. After any begun page, a failure or an abort throws
  // the target's output away.
  if (aborted || !error.isEmpty()) {
    if (begun) {
      target.Abandon();
    }
    result.Result = aborted ? PrintResult::Aborted : PrintResult::Failed;
    result.Error = error;
    result.Output.clear();
    return result;
  }
  // Every page was blank and skipped.
  if (!begun) {
    result.Result = PrintResult::NothingToOutput;
    return result;
  }
  if (!target.End(&error)) {
    result.Result = PrintResult::Failed;
    result.Error = error;
    return result;
  }
  return result;
}

} // namespace sylvoran
