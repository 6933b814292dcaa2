/*
 * Checks a printer against the chart's page settings and prints the chart through the page loop.
 * QueryPrinter sets the paper and orientation on the QPrinter and reads its limits in tenths of a
 * millimetre. PrinterCheckLines turns those limits into warning lines, and CheckPrinter asks the
 * user about them. PrepareChartPrint builds the PrintJob and its page range. PrintChart sets the
 * printer's copies and, when only some sheets are wanted, wraps the printer in SheetRangeTarget so
 * that unwanted sheets are drawn into a throwaway image.
 */
#include "output/Printing.h"

#include "chart/ChartElement.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "messages/TerminalProgress.h"
#include "output/PageLoop.h"
#include "output/PrinterOutput.h"
#include "settings/FileSettings.h"

#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>

namespace sylvoran {

namespace {

QString UnitText(int64_t length, bool inches) {
  return ToUnitsStr(length, inches, false) + UnitWord(inches);
}

// Lengths are kept as whole tenths of a millimetre: 4.23 mm gives 42.
int64_t MmToTenths(double mm) {
  return RoundHalfAway(mm * 10.0);
}

// Asks whether to go on despite the lines; true only for Yes.
bool AskContinue(const QStringList& lines, MessageService& messages, bool offerPageSetup,
                 bool* pageSetupChosen) {
  const Catalogue& cat = Catalogue::Current();
  // The lines are joined with nothing between them because each already ends with CR LF.
  const MessageText text = FillMessage(cat.Msg(Msg::PrinterWarnings), {lines.join(QString())});
  ModalResult r;
  if (offerPageSetup) {
    r = messages.ShowMessageWithAction(text, MessageKind::Warning, ButtonYes | ButtonNo, 0,
                                       cat.Str(Str::PageSetup));
  } else {
    r = messages.ShowMessage(text, MessageKind::Warning, ButtonYes | ButtonNo, 0);
  }
  // Choosing the page-setup action sets the flag but still returns false, so the print stops and
  // the caller can open the page setup.
  if (r == ModalResult::Action && pageSetupChosen) {
    *pageSetupChosen = true;
  }
  return r == ModalResult::Yes;
}

} // namespace

// Each line ends with CR LF, and an empty list means nothing to report; limits and page lengths
// are both in tenths of a millimetre.
QStringList PrinterCheckLines(const PrinterFacts& f, const PageLengths& page, bool portrait,
                              bool inches) {
  const Catalogue& cat = Catalogue::Current();
  QStringList lines;
  const QString end = QStringLiteral("\r\n");
  if (!f.PaperAccepted) {
    QString text = cat.Str(Str::PrinterRefusesPaper);
    lines << text.replace(QStringLiteral("%s"), f.Name) + end;
  }
  // The page's width runs along the printer's width in portrait and along its length in
  // landscape.
  const auto across = portrait ? f.MinWidth : f.MinHeight;
  const auto down = portrait ? f.MinHeight : f.MinWidth;
  const auto acrossMax = portrait ? f.MaxWidth : f.MaxHeight;
  const auto downMax = portrait ? f.MaxHeight : f.MaxWidth;
  // A line is added only when the limit is known and broken: against a minimum of 2200, a width of
  // 2100 adds one and 2200 does not.
  auto extent = [&](int which, int64_t value, std::optional<int64_t> limit, bool minimum) {
    if (!limit || (minimum ? value >= *limit : value <= *limit)) {
      return;
    }
    lines << cat.Str(which) +
                 cat.Str(minimum ? Str::BelowPrinterMinimum : Str::AbovePrinterMaximum) +
                 QStringLiteral(" (") + UnitText(*limit, inches) + QStringLiteral(")") + end;
  };
  extent(Str::PageWidth, page.PaperWidth, across, true);
  extent(Str::PageWidth, page.PaperWidth, acrossMax, false);
  extent(Str::PageHeight, page.PaperHeight, down, true);
  extent(Str::PageHeight, page.PaperHeight, downMax, false);
  // Each margin must be at least the printer's unprintable strip on that side; a left margin of 30
  // against a strip of 42 gives a line naming 42.
  const std::tuple<int, int64_t, int64_t> margins[] = {
      {Str::Left, page.LeftMargin, f.PhysLeft},
      {Str::Top, page.TopMargin, f.PhysTop},
      {Str::Right, page.RightMargin, f.PhysRight},
      {Str::Bottom, page.BottomMargin, f.PhysBottom}};
  for (const auto& [side, margin, strip] : margins) {
    if (margin < strip) {
      lines << cat.Str(side) + cat.Str(Str::MarginBelowNonPrinting) + UnitText(strip, inches) +
                   QStringLiteral(").") + end;
    }
  }
  // A used footer must lie inside the bottom margin and outside the strip: with a strip of 42 and
  // a margin of 150, a distance of 30 or 160 is reported.
  if (page.FooterUsed &&
      (page.FooterDistance < f.PhysBottom || page.FooterDistance > page.BottomMargin)) {
    QString text = cat.Str(Str::FooterOutside);
    // The first placeholder takes the strip and the second the margin, so these two replacements
    // must stay in this order.
    text.replace(text.indexOf(QStringLiteral("%s")), 2, UnitText(f.PhysBottom, inches));
    text.replace(text.indexOf(QStringLiteral("%s")), 2, UnitText(page.BottomMargin, inches));
    lines << text + end;
  }
  return lines;
}

// Besides reading facts, this changes the printer by setting its orientation and paper, which
// later drawing uses; the settings' paper lengths are in tenths of a millimetre.
PrinterFacts QueryPrinter(QPrinter& printer, const FileSettings& s) {
  PrinterFacts f;
  f.Name = printer.printerName();
  const QPrinterInfo info(printer);
  // The paper: a size the printer lists within half a millimetre, else a custom size.
  const QSizeF wanted(s.PaperWidth / 10.0, s.PaperHeight / 10.0);
  std::optional<QPageSize> match;
  // The first listed size within half a millimetre both ways wins; 2100 by 2970 tenths matches a
  // listed 210 by 297 mm size.
  for (const QPageSize& size : info.supportedPageSizes()) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    if (std::fabs(mm.width() - wanted.width()) < 0.5 &&
        std::fabs(mm.height() - wanted.height()) < 0.5) {
      match = size;
      break;
    }
  }
  const QPageSize pageSize =
      match ? *match : QPageSize(wanted, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  printer.setPageOrientation(s.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  const bool set = printer.setPageSize(pageSize);
  const QSizeF got = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  // The paper is accepted only if setPageSize succeeded, a custom size is allowed when no listed
  // size matched (or the printer is unknown), and the size the printer now reports is still within
  // half a millimetre.
  f.PaperAccepted = set && (match || info.isNull() || info.supportsCustomPageSizes()) &&
                    std::fabs(got.width() - wanted.width()) <= 0.5 &&
                    std::fabs(got.height() - wanted.height()) <= 0.5;
  if (!info.isNull()) {
    const QSizeF min = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
    const QSizeF max = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    // An invalid or empty size leaves that pair of limits unset, so PrinterCheckLines skips them.
    if (min.isValid() && !min.isEmpty()) {
      f.MinWidth = MmToTenths(min.width());
      f.MinHeight = MmToTenths(min.height());
    }
    if (max.isValid() && !max.isEmpty()) {
      f.MaxWidth = MmToTenths(max.width());
      f.MaxHeight = MmToTenths(max.height());
    }
  }
  f.DpiX = printer.logicalDpiX();
  f.DpiY = printer.logicalDpiY();
  QPageLayout layout = printer.pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  // minimumMargins follow the orientation set above, so the strips are already turned with the
  // page.
  const QMarginsF strips = layout.minimumMargins(); // as oriented
  f.PhysLeft = MmToTenths(strips.left());
  f.PhysTop = MmToTenths(strips.top());
  f.PhysRight = MmToTenths(strips.right());
  f.PhysBottom = MmToTenths(strips.bottom());
  return f;
}

bool CheckPrinter(QPrinter& printer, const FileSettings& settings, bool inches,
                  MessageService& messages, bool offerPageSetup, bool* pageSetupChosen) {
  const PrinterFacts facts = QueryPrinter(printer, settings);
  const PageLengths page = PageLengths::FromSettings(settings);
  // The paper is asked about first, through a record holding just the name and the refusal, with
  // zero margins and no footer; declining stops there, and the later check takes the paper as
  // accepted so its line is not repeated.
  if (!facts.PaperAccepted) {
    PrinterFacts paperOnly;
    paperOnly.Name = facts.Name;
    paperOnly.PaperAccepted = false;
    PageLengths none;
    none.FooterUsed = false;
    none.LeftMargin = none.TopMargin = none.RightMargin = none.BottomMargin = 0;
    if (!AskContinue(PrinterCheckLines(paperOnly, none, true, inches), messages, offerPageSetup,
                     pageSetupChosen)) {
      return false;
    }
  }
  PrinterFacts rest = facts;
  rest.PaperAccepted = true;
  const QStringList lines = PrinterCheckLines(rest, page, settings.Portrait, inches);
  return lines.isEmpty() || AskContinue(lines, messages, offerPageSetup, pageSetupChosen);
}

PageRange PagesToOutput(const ExportRequest& request, const PageGrid& grid,
                        MessageService& messages, const QString& verb) {
  // The range comes from the request, else the document's saved range, else, when allowed, every
  // cell touched by an element's bounding box; when all are empty the user is told and the empty
  // range is returned.
  PageRange range = request.Pages;
  if (range.Empty() && request.Document) {
    range = PageRange::FromSettings(request.Document->Settings);
  }
  if (range.Empty() && request.AllPagesWhenNoneSelected && request.Document) {
    std::vector<ChartRect> boxes;
    for (const auto& e : request.Document->Elements()) {
      boxes.push_back({e->GetLeft(), e->GetTop(), e->GetRight(), e->GetBottom()});
    }
    range = grid.CellsCovering(boxes);
  }
  if (range.Empty()) {
    messages.ShowMessage(FillMessage(Catalogue::Current().Msg(Msg::SelectPagesFirst), {verb}),
                         MessageKind::Warning, ButtonCancel);
  }
  return range;
}

bool PrepareChartPrint(ChartDocument& document, const ExportRequest& request,
                       MessageService& messages, ChartPrint& print) {
  const FileSettings& settings = document.Settings;
  // Invalid page settings stop the print before any job is built.
  const PageCheck check = CheckPageSettings(PageLengths::FromSettings(settings));
  if (!check.ok()) {
    messages.ShowMessage(PageCheckMessage(check, true), MessageKind::Warning, ButtonOK);
    return false;
  }
  ExportRequest req = request;
  req.Document = &document;
  // print.Elements holds pointers into the document's elements, so the print must not be used once
  // the document drops them.
  print.Elements.clear();
  for (const auto& e : document.Elements()) {
    print.Elements.push_back(e.get());
  }
  PrintJob& job = print.Job;
  job = PrintJob{};
  job.SetPageSettings(settings);
  job.Elements = print.Elements;
  job.Grid = check.Grid;
  job.Range = PagesToOutput(req, check.Grid, messages, Catalogue::Current().Str(Str::Print));
  if (job.Range.Empty()) {
    return false;
  }
  job.Order = request.Order;
  job.PrintBlankPages = request.PrintBlankPages;
  job.FullSizePictures = true;
  job.Footer.Font = request.FooterFont;
  // Without a date in the request, today's date in the locale's short format is used.
  job.Footer.DateText = request.DateText.isEmpty()
                            ? QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
                            : request.DateText;
  job.ProgressCaption = Catalogue::Current().Str(Str::PrintingChart);
  return true;
}

// Counts sheets of one copy: every cell when blank pages print or the range exceeds
// kMaxOutputPages, otherwise only cells that an element intersects; a 3 by 2 range with content on
// 4 cells gives 4.
int64_t SheetsPerCopy(const PrintJob& job) {
  if (job.Range.Empty()) {
    return 0;
  }
  const int64_t cells = job.Range.Columns() * job.Range.Rows();
  if (job.PrintBlankPages || cells > kMaxOutputPages) {
    return cells;
  }
  int64_t sheets = 0;
  for (int64_t r = job.Range.Top; r <= job.Range.Bottom; ++r) {
    for (int64_t c = job.Range.Left; c <= job.Range.Right; ++c) {
      const ChartRect page = job.Grid.CellRect(static_cast<int32_t>(c), static_cast<int32_t>(r));
      if (std::any_of(job.Elements.begin(), job.Elements.end(),
                      [&](const TChartElement* e) { return e && e->IntersectsRect(page, true); })) {
        ++sheets;
      }
    }
  }
  return sheets;
}

namespace {

// Passes on only some of the page loop's sheets: those whose page, numbered within one copy in
// output order, lies between the first and the last wanted. The others are drawn into a
// scratch picture and dropped.
class SheetRangeTarget final : public OutputTarget {
public:
  SheetRangeTarget(OutputTarget& inner, std::vector<bool> wanted)
      : inner_(inner), wanted_(std::move(wanted)), scratchImage_(1, 1, QImage::Format_RGB32) {}
  ~SheetRangeTarget() override {
    if (scratch_.isActive()) {
      scratch_.end();
    }
  }

  double DpiX() const override { return inner_.DpiX(); }
  double DpiY() const override { return inner_.DpiY(); }
  bool DriverCopies() const override { return inner_.DriverCopies(); }
  bool Begin(QString* error) override {
    sheet_ = 0;
    return Enter(error);
  }
  // The answer changes with the sheet, so a painter fetched before a page change may be the wrong
  // one.
  QPainter* Painter() override { return Wanted() ? inner_.Painter() : &scratch_; }
  bool NewPage(QString* error) override {
    ++sheet_;
    return Enter(error);
  }
  bool End(QString* error) override {
    if (scratch_.isActive()) {
      scratch_.end();
    }
    // When no wanted sheet was reached, the inner job was never begun, so ending succeeds without
    // touching it.
    return !begun_ || inner_.End(error);
  }
  void Abandon() override {
    if (scratch_.isActive()) {
      scratch_.end();
    }
    if (begun_) {
      inner_.Abandon();
    }
  }

private:
  bool Wanted() const { return sheet_ < wanted_.size() && wanted_[sheet_]; }
  // With wanted {false, true, true}, sheet 0 goes to scratch, sheet 1 begins the inner job and
  // sheet 2 asks it for a new page; sheets past the vector's end count as unwanted.
  bool Enter(QString* error) {
    if (scratch_.isActive()) {
      scratch_.end();
    }
    if (!Wanted()) {
      scratch_.begin(&scratchImage_);
      return true;
    }
    if (begun_) {
      return inner_.NewPage(error);
    }
    begun_ = true;
    return inner_.Begin(error);
  }

  OutputTarget& inner_;
  std::vector<bool> wanted_;
  QImage scratchImage_;
  QPainter scratch_;
  size_t sheet_ = 0;
  bool begun_ = false;
};

// Which of the page loop's sheets (in output order, copies included) show a page from
// `first` to `last` of one copy.
std::vector<bool> WantedSheets(const PrintJob& job, bool driverCopies, int first, int last) {
  // The pages of one copy that take a sheet, numbered in output order.
  std::map<std::pair<int32_t, int32_t>, int> number;
  // The first pass numbers the pages of one copy that carry content (all of them when blank pages
  // print), in the order PageSequence gives.
  for (const PageStep& step : PageSequence(job.Range, job.Order, 1, false, true)) {
    const ChartRect page = job.Grid.CellRect(step.Column, step.Row);
    const bool content =
        job.PrintBlankPages ||
        std::any_of(job.Elements.begin(), job.Elements.end(),
                    [&](const TChartElement* e) { return e && e->IntersectsRect(page, true); });
    if (content) {
      const int n = static_cast<int>(number.size()) + 1;
      number[{step.Column, step.Row}] = n;
    }
  }
  std::vector<bool> wanted;
  // The second pass walks the sheets with the job's copies and collation; pages without a number
  // add no entry, and a sheet is wanted when its number lies from first to last.
  for (const PageStep& step :
       PageSequence(job.Range, job.Order, job.Copies, job.Collate, driverCopies)) {
    const auto it = number.find({step.Column, step.Row});
    if (it != number.end()) {
      wanted.push_back(it->second >= first && it->second <= last);
    }
  }
  return wanted;
}

} // namespace

bool PrintChart(QPrinter& printer, ChartDocument& document, const ExportRequest& request,
                int copies, bool collate, MessageService& messages, ProgressService& progress,
                int firstSheet, int lastSheet) {
  ChartPrint print;
  if (!PrepareChartPrint(document, request, messages, print)) {
    return false;
  }
  PrintJob& job = print.Job;
  // At least one copy, even for a count of zero or less.
  job.Copies = std::max(1, copies);
  job.Collate = collate;
  // The printer makes the copies only when it can and the program is not collating.
  const bool driverCopies = printer.supportsMultipleCopies();
  printer.setCopyCount(!driverCopies || collate ? 1 : job.Copies);
  // The driver never collates; collation is left to the job's own page order.
  printer.setCollateCopies(false);
  printer.setDocName(Catalogue::Current().Str(Str::SylvoranChart));
  PrinterTarget printerTarget(printer);
  const int64_t sheets = SheetsPerCopy(job);
  const int first = std::max(1, firstSheet);
  // A last sheet of zero or less means through the end of one copy, clamped to INT_MAX.
  const int last = lastSheet > 0 ? lastSheet : static_cast<int>(std::min<int64_t>(sheets, INT_MAX));
  std::optional<SheetRangeTarget> part;
  // Sheets are filtered only when part of a copy is asked for and the whole output stays within
  // kMaxOutputPages; otherwise every sheet prints. With 5 sheets and first 2, sheets 2 to 5 print.
  if ((first > 1 || last < sheets) && sheets * job.Copies <= kMaxOutputPages) {
    part.emplace(printerTarget, WantedSheets(job, printerTarget.DriverCopies(), first, last));
  }
  OutputTarget& target = part ? static_cast<OutputTarget&>(*part) : printerTarget;
  const PrintResult printed = PrintSelectedPages(target, job, progress);
  switch (printed.Result) {
  case PrintResult::Done:
    return true;
  case PrintResult::Aborted:
    return false;
  case PrintResult::NothingToOutput:
    messages.ShowMessage(Catalogue::Current().Msg(Msg::NothingToPrint), MessageKind::Warning,
                         ButtonOK);
    return false;
  case PrintResult::Failed:
    break;
  }
  MessageText text = Catalogue::Current().Msg(Msg::ChartNotPrinted);
  text.Info = printed.Error; // the printer's own reason
  messages.ShowMessage(text, MessageKind::Error, ButtonOK);
  return false;
}

PrintResult DrawChartPrint(QPrinter& printer, const FileSettings& settings, ChartPrint& print,
                           ProgressService& progress) {
  // Called only to set the page setup's paper and orientation on the printer; the facts are
  // dropped. One uncollated copy is printed.
  QueryPrinter(printer, settings); // the page setup's paper and orientation
  print.Job.Copies = 1;
  print.Job.Collate = false;
  PrinterTarget target(printer);
  return PrintSelectedPages(target, print.Job, progress);
}

bool PrintToQueue(const QString& queue, ChartDocument& document, const ExportRequest& request,
                  MessageService& messages) {
  // An empty queue name means the default printer; with no default or an unknown name, the error
  // lists the queues that exist.
  const QString name = queue.isEmpty() ? QPrinterInfo::defaultPrinterName() : queue;
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (name.isEmpty() || info.isNull()) {
    const QString queues = QPrinterInfo::availablePrinterNames().join(QStringLiteral(", "));
    messages.ShowMessage(FillMessage(Catalogue::Current().Msg(name.isEmpty() ? Msg::NoDefaultPrinter
                                                                             : Msg::NoPrinterQueue),
                                     {name}, {queues}),
                         MessageKind::Error, ButtonOK);
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  // Lengths in the check's messages are shown in inches here.
  if (!CheckPrinter(printer, document.Settings, true, messages)) {
    return false;
  }
  TerminalProgress progress;
  // One uncollated copy, with progress shown on the terminal.
  return PrintChart(printer, document, request, 1, false, messages, progress);
}

} // namespace sylvoran
