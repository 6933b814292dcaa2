/*
 * Connects the window's output commands (page setup, print setup, print, preview and PDF export)
 * to their dialogs and to the printing and export routines, and draws page breaks over the chart.
 * The constructor fills the replaceable dialog hooks with real dialogs. AddToMenus registers the
 * commands, inserts their items and creates the page-break toggle. The print, preview and PDF
 * commands first ask HavePages whether a page range is selected, then start from BaseRequest. One
 * QPrinter lives as long as this object, so the printer, orientation and copy count chosen once
 * carry over to later prints, previews and print setups.
 */
#include "app/OutputActions.h"

#include "app/MainWindow.h"
#include "chart/TextMetrics.h"
#include "editor/ChartEditor.h"
#include "editor/CommandTable.h"
#include "editor/ui/CommandActions.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "output/PageBreaks.h"
#include "output/PageLoop.h"
#include "output/PageSetup.h"
#include "output/Printing.h"
#include "output/ui/PageSetupForm.h"
#include "output/ui/SavePdfForm.h"

#include "messages/ui/WindowLanguage.h"
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <climits>

namespace sylvoran {

namespace {

// Answers every message with Cancel, showing nothing: for a look at the pages ahead of the
// command that reports what is wrong with them.
class QuietMessages final : public MessageService {
public:
  // All arguments are ignored, and the result reads as if the user had dismissed the message.
  ModalResult ShowErrorHelp(const QString&, const QString&, const QString&, MessageKind, int,
                            int) override {
    return ModalResult::Cancel;
  }
};

} // namespace

// The window is the QObject parent, so it owns this object; the printer is created at high
// resolution.
OutputActions::OutputActions(MainWindow& window, MessageService& messages)
    : QObject(&window), window_(window), messages_(messages), printer_(QPrinter::HighResolution) {
  // The page range runs from 1 to at least 1, so a chart that takes no sheets still gives the
  // dialog a valid range. The range is reset to all pages before the dialog runs, so a page range
  // from the last print is not offered again.
  AskPrint = [this](QPrinter& printer, int sheets) {
    QPrintDialog dialog(&printer, &window_);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, std::max(1, sheets));
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, std::max(1, sheets));
    return dialog.exec() == QDialog::Accepted;
  };
  RunPreview = [](QPrintPreviewDialog& dialog) { dialog.exec(); };
  PrinterInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
  // The form is created on first use, parented to the window and kept. Its printer-setup button
  // opens Qt's page-setup dialog on the shared printer and hands back the new description, so the
  // form can show the printer just chosen.
  AskPageSetup = [this] {
    if (!pageSetup_) {
      pageSetup_ = new TPageSetupForm(messages_, &window_);
      pageSetup_->OnPrinterSetup = [this] {
        QPageSetupDialog dialog(&printer_, pageSetup_);
        dialog.exec();
        return PrinterDescription();
      };
    }
    // Loaded on every call, so the form always starts from the current chart's settings and the
    // preferences.
    pageSetup_->Load(window_.Document().Settings, window_.Prefs().Page, PrinterDescription());
    const bool ok = pageSetup_->exec() == QDialog::Accepted;
    if (ok) {
      pageSetup_->Store(window_.Document().Settings, window_.Prefs().Page);
    } else {
      // On cancel the page settings stay as they were, but the user papers from the form are still
      // kept in the preferences.
      window_.Prefs().Page.UserPapers = pageSetup_->UserPapers();
    }
    return ok;
  };
  AskPdf = [this](PdfSettings& settings, QString& file) {
    if (!pdfForm_) {
      pdfForm_ = new TSavePDFForm(messages_, &window_);
    }
    // Falls back to the Documents folder, and to the home folder when that does not exist either.
    if (pdfFolder_.isEmpty() || !QDir(pdfFolder_).exists()) {
      pdfFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      if (!QDir(pdfFolder_).exists()) {
        pdfFolder_ = QDir::homePath();
      }
    }
    // The name starts as the chart's own; once chosen for this chart, as chosen.
    const QString chart = window_.Document().ChartFileName;
    // A new chart, or no name yet, restarts from the chart's file name: "/charts/tree.v2.ch" gives
    // "tree.v2.pdf", because completeBaseName keeps everything before the last dot. A chart with
    // no file name starts with an empty name.
    if (pdfNameChart_ != chart || pdfName_.isEmpty()) {
      pdfName_ = chart.isEmpty() ? QString() : QFileInfo(chart).completeBaseName() + ".pdf";
      pdfNameChart_ = chart;
    }
    pdfForm_->Load(settings, pdfFolder_, pdfName_);
    // Even on cancel the folder the user browsed to is kept for the next time.
    if (pdfForm_->exec() != QDialog::Accepted) {
      pdfFolder_ = pdfForm_->Folder();
      return false;
    }
    pdfForm_->Store(settings);
    file = pdfForm_->FilePath();
    pdfFolder_ = pdfForm_->Folder();
    // Only the file name is kept, and pdfNameChart_ still names this chart, so the next export of
    // the same chart offers the name just chosen.
    pdfName_ = QFileInfo(file).fileName();
    return true;
  };
  OpenFile = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
}

OutputActions::~OutputActions() = default;

// The four commands go through the editor's command table, so the shared actions from
// window_.Actions() trigger them. The preview and page-break actions are owned by this object.
void OutputActions::AddToMenus(QMenu* file, QMenu* options, QToolBar* bar) {
  CommandTable& table = window_.Editor().Commands();
  table.Set(Cmd::PageSetup, [this] { PageSetupCommand(); });
  table.Set(Cmd::PrintSetup, [this] { PrintSetupCommand(); });
  table.Set(Cmd::Print, [this] { PrintCommand(); });
  table.Set(Cmd::PdfFile, [this] { PdfCommand(); });
  CommandActions& actions = window_.Actions();
  // Right below "Import" (with "Export" and "Prepare to send" about "PDF file"), then the
  // printing items; the recent files and "Exit" stay at the end of the menu.
  QAction* before = nullptr;
  const QList<QAction*> items = file->actions();
  // If several submenus are named "ImportMenu", the last one wins. If none is found, or it is the
  // last item, `before` stays null and insertAction appends at the end of the menu.
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QMenu* sub = items[i]->menu();
    if (sub && sub->objectName() == QLatin1String("ImportMenu")) {
      before = i + 1 < items.size() ? items[i + 1] : nullptr;
    }
  }
  // Each item is inserted before the same action, so they appear in this order: PDF file,
  // separator, Print, Print preview, Page setup, Print setup.
  file->insertAction(before, actions.Action(Cmd::PdfFile));
  file->insertSeparator(before);
  file->insertAction(before, actions.Action(Cmd::Print));
  preview_ = new QAction(tr("Print pre&view..."), this);
  preview_->setObjectName("PrintPreview1");
  preview_->setToolTip(tr("Print preview"));
  connect(preview_, &QAction::triggered, this, [this] { PreviewCommand(); });
  file->insertAction(before, preview_);
  file->insertAction(before, actions.Action(Cmd::PageSetup));
  file->insertAction(before, actions.Action(Cmd::PrintSetup));

  breaks_ = new QAction(tr("Display page &breaks"), this);
  breaks_->setObjectName("Displaypagebreaks1");
  breaks_->setCheckable(true);
  breaks_->setToolTip(tr("Page breaks display"));
  // Connected before the saved preference is applied below, so a saved true goes through
  // SetPageBreaksShown. A saved false changes nothing and emits no toggled signal.
  connect(breaks_, &QAction::toggled, this, [this](bool on) { SetPageBreaksShown(on); });
  options->addAction(breaks_);
  if (bar) {
    bar->addSeparator();
    bar->addAction(actions.Action(Cmd::Print));
    bar->addAction(breaks_);
    bar->addAction(actions.Action(Cmd::ToolSelectPages));
  }
  breaks_->setChecked(window_.Prefs().ShowPageBreaks);
  // Printers come and go while the program runs: the File menu looks again as it opens.
  connect(file, &QMenu::aboutToShow, this, [this] { RefreshPrinterAvailable(); });
  RefreshPrinterAvailable();
}

void OutputActions::RefreshPrinterAvailable() {
  // With no PrinterInstalled hook a printer is assumed. The window's commands are updated only
  // when the answer changes, not on every opening of the menu.
  const bool available = !PrinterInstalled || PrinterInstalled();
  if (available != printerAvailable_) {
    printerAvailable_ = available;
    window_.UpdateCommands();
  }
}

// False until AddToMenus has created the action.
bool OutputActions::PageBreaksShown() const {
  return breaks_ && breaks_->isChecked();
}

// A direct call only moves the check mark. setChecked emits toggled, which calls back here with a
// matching state, and the work below then runs once. Before AddToMenus, with no action, the work
// runs directly.
void OutputActions::SetPageBreaksShown(bool on) {
  if (breaks_ && breaks_->isChecked() != on) {
    breaks_->setChecked(on); // comes back here through toggled
    return;
  }
  // The Select pages tool is not left active while the page breaks are hidden.
  if (!on && window_.Editor().CurrentTool() == tlSelectPages) {
    window_.Editor().SelectTool(tlPointer);
  }
  window_.InvalidateDrawingArea();
  window_.UpdateCommands();
}

PageGrid OutputActions::Grid() const {
  return GridOf(window_.Document().Settings);
}

void OutputActions::PaintPageBreaks(QPainter& painter) const {
  if (!PageBreaksShown()) {
    return;
  }
  // The break view is built from the current origin, zoom and area size, so the grid follows
  // scrolling and zooming.
  const ViewTransform& v = const_cast<MainWindow&>(window_).View();
  PageBreakView view{v.WindowOrigin, v.Zoom, QSize(v.AreaWidth, v.AreaHeight)};
  sylvoran::PaintPageBreaks(painter, Grid(), PageRange::FromSettings(window_.Document().Settings),
                            view);
}

// The printer's name, or the translatable "no printer" text when the name is empty.
QString OutputActions::PrinterDescription() const {
  const QString name = printer_.printerName();
  return name.isEmpty()
             ? LanguageText("PageSetupForm", "NoPrinterText", tr("No printer is set up."))
             : name;
}

// True exactly when the document's page range is not empty. Otherwise the message offers Yes (all
// pages) only when the caller passed `all` and the chart has elements. Yes sets *all and still
// returns false, so callers must check *all after a false result. The action button turns page
// breaks on and selects the page tool.
bool OutputActions::HavePages(const QString& verb, bool* all) {
  if (!PageRange::FromSettings(window_.Document().Settings).Empty()) {
    return true;
  }
  const Catalogue& cat = Catalogue::Current();
  const bool offerAll = all && !window_.Document().Elements().empty();
  const ModalResult r = messages_.ShowMessageWithAction(
      FillMessage(cat.Msg(offerAll ? Msg::NoPagesPreviewAll : Msg::SelectPagesFirst), {verb}),
      MessageKind::Warning, offerAll ? ButtonYes | ButtonCancel : ButtonCancel, 0,
      cat.Str(Str::PageSelect));
  if (offerAll && r == ModalResult::Yes) {
    *all = true;
    return false;
  }
  if (r == ModalResult::Action) {
    SetPageBreaksShown(true);
    window_.Editor().SelectTool(tlSelectPages);
    window_.UpdateCommands();
  }
  return false;
}

// The fields every output shares: the document, the page order and blank-page choice from the
// preferences, and the footer font. Each command copies this request and adds its own fields.
ExportRequest OutputActions::BaseRequest() const {
  MainWindow& w = const_cast<MainWindow&>(window_);
  ExportRequest r;
  r.Document = &w.Document();
  r.Order =
      w.Prefs().Page.PrintAcrossThenDown ? PageOrder::AcrossThenDown : PageOrder::DownThenAcross;
  r.PrintBlankPages = w.Prefs().Page.PrintBlankPages;
  r.FooterFont = ToQFont(w.Prefs().FooterFont);
  return r;
}

// Any text edit in progress is finished before the dialog reads the chart's settings.
void OutputActions::PageSetupCommand() {
  window_.Editor().FinishTextEditing(false);
  // The hook may be empty. Only an accepted dialog marks the chart modified, and a redraw is
  // needed only while the breaks that show the page settings are visible.
  if (AskPageSetup && AskPageSetup()) {
    window_.SetModified();
    if (PageBreaksShown()) {
      window_.InvalidateDrawingArea();
    }
  }
}

void OutputActions::PrintSetupCommand() {
  window_.Editor().FinishTextEditing(false);
  QPageSetupDialog dialog(&printer_, &window_);
  dialog.exec();
}

void OutputActions::PrintCommand() {
  const Catalogue& cat = Catalogue::Current();
  // The copy count of the last print carries over. It stays 0 until the first print, leaving the
  // printer's own count.
  if (lastCopies_ > 0) {
    printer_.setCopyCount(lastCopies_);
  }
  bool all = false;
  // Taking "all pages" in the message leads to a preview of every page rather than to printing.
  if (!HavePages(cat.Str(Str::Print), &all)) {
    if (all) {
      PreviewCommand(true);
    }
    return;
  }
  // The print dialog numbers the sheets the selected pages take.
  int sheets = 1;
  {
    QuietMessages quiet;
    ChartPrint print;
    // Counted with the quiet service, so a failed preparation stays silent here and leaves 1. The
    // count is clamped into 1 to INT_MAX, so 0 sheets gives 1.
    if (PrepareChartPrint(window_.Document(), BaseRequest(), quiet, print)) {
      sheets = static_cast<int>(std::clamp<int64_t>(SheetsPerCopy(print.Job), 1, INT_MAX));
    }
  }
  if (!AskPrint(printer_, sheets)) {
    return;
  }
  int firstSheet = 0;
  int lastSheet = 0;
  // Set only for an explicit range starting above 0, otherwise both stay 0. A reversed range such
  // as 3 to 2 becomes 3 to 3.
  if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
    firstSheet = printer_.fromPage();
    lastSheet = std::max(printer_.fromPage(), printer_.toPage());
  }
  lastCopies_ = printer_.copyCount();
  const int copies = printer_.copyCount();
  const bool collate = printer_.collateCopies();
  FileSettings& settings = window_.Document().Settings;
  // The page lengths are checked before the printer. A failed check shows its message in inches or
  // metric units and stops.
  const PageCheck check = CheckPageSettings(PageLengths::FromSettings(settings));
  const bool inches = window_.Prefs().Page.MeasureInches;
  if (!check.ok()) {
    messages_.ShowMessage(PageCheckMessage(check, inches), MessageKind::Warning, ButtonOK);
    return;
  }
  // The orientation the dialog chose is saved before CheckPrinter and put back afterwards.
  const QPageLayout::Orientation chosen = printer_.pageLayout().orientation();
  bool pageSetup = false;
  // When the check's message led to Page Setup, printing stops after that dialog and must be
  // started again.
  const bool checked = CheckPrinter(printer_, settings, inches, messages_, true, &pageSetup);
  printer_.setPageOrientation(chosen); // the check leaves the printer as the dialog set it
  if (pageSetup) {
    PageSetupCommand();
    return;
  }
  if (!checked) {
    return;
  }
  const QPageLayout::Orientation wanted =
      settings.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
  // On a mismatch, Yes switches the printer to the page setup's orientation and No keeps the
  // printer's. The Page Setup action opens that dialog and stops. Any other answer, such as
  // Cancel, stops.
  if (chosen != wanted) {
    const ModalResult r = messages_.ShowErrorHelpWithAction(
        LanguageText("MainForm", "OrientationMsg",
                     QStringLiteral("Printer orientation does not match the page setup.\nChange "
                                    "the printer orientation automatically?")),
        LanguageText("MainForm", "OrientationInfo",
                     QStringLiteral("The page orientation (portrait or landscape) you have chosen "
                                    "in Page Setup does not match the orientation in the printer "
                                    "driver.")),
        LanguageText("MainForm", "OrientationTodo",
                     QStringLiteral("Click \"Yes\" to have Sylvoran change the printer's page "
                                    "orientation to match the orientation in Page Setup or \"No\" "
                                    "to use the current printer orientation.")),
        MessageKind::Confirm, ButtonYes | ButtonNo | ButtonCancel, 8, cat.Str(Str::PageSetup));
    if (r == ModalResult::Action) {
      PageSetupCommand();
      return;
    }
    if (r == ModalResult::Yes) {
      printer_.setPageOrientation(wanted);
    } else if (r != ModalResult::No) {
      return;
    }
  }
  // Copies and collation are read before the checks, and the sheet range stays 0 to 0 unless the
  // dialog gave one.
  PrintChart(printer_, window_.Document(), BaseRequest(), copies, collate, messages_, window_,
             firstSheet, lastSheet);
  window_.InvalidateDrawingArea();
}

void OutputActions::PreviewCommand(bool allPages) {
  const Catalogue& cat = Catalogue::Current();
  window_.Editor().FinishTextEditing(false);
  if (!allPages) {
    // HavePages can return false but set allPages when the user took "all pages", and the preview
    // goes on in that case.
    const bool selected = HavePages(cat.Str(Str::Preview), &allPages);
    if (!selected && !allPages) {
      return;
    }
  }
  ExportRequest request = BaseRequest();
  request.AllPagesWhenNoneSelected = allPages;
  ChartPrint print;
  // The pages are prepared once, with the real message service. The paint handler reuses `print`
  // for every repaint the preview asks for.
  if (!PrepareChartPrint(window_.Document(), request, messages_, print)) {
    return;
  }
  QPrintPreviewDialog dialog(&printer_, &window_);
  dialog.setObjectName("PrintPreviewForm");
  dialog.setWindowTitle(LanguageText("PrintPreviewForm", "Form_Caption", tr("Print preview")));
  FileSettings& settings = window_.Document().Settings;
  // Captures `print` and `settings` by reference. The default RunPreview runs the dialog with
  // exec(), which returns before they go out of scope.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* printer) {
    SilentProgress progress;
    DrawChartPrint(*printer, settings, print, progress);
  });
  RunPreview(dialog);
  window_.InvalidateDrawingArea();
}

// Without the `all` pointer, the message here never offers all pages.
void OutputActions::PdfCommand() {
  const Catalogue& cat = Catalogue::Current();
  window_.Editor().FinishTextEditing(false);
  if (!HavePages(cat.Str(Str::Export))) {
    return;
  }
  // A reference into the preferences, so the settings AskPdf stores on acceptance stay for later
  // exports.
  PdfSettings& pdf = window_.Prefs().Pdf;
  QString file;
  if (!AskPdf(pdf, file)) {
    return;
  }
  ExportRequest request = BaseRequest();
  request.FileName = file;
  request.Pdf = pdf;
  const Exporter* exporter = ExporterRegistry::Instance().ForKey("pdf");
  const bool written = exporter->Write(request, messages_, window_);
  window_.InvalidateDrawingArea();
  // The file is opened only when it was written, the Launch setting is on and the hook is set.
  if (written && pdf.Launch && OpenFile) {
    OpenFile(file);
  }
}

} // namespace sylvoran
