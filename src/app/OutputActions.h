#pragma once

#include "output/Exporter.h"
#include "output/PageGrid.h"

#include <QObject>
#include <QPrinter>
#include <QSize>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPainter;
class QPrintPreviewDialog;
class QToolBar;

namespace sylvoran {

class MainWindow;
class MessageService;
class TPageSetupForm;
class TSavePDFForm;

// The window's output commands: page setup, page breaks and the page range, printing, print
// setup and the PDF export. The window calls in from its menus, its painting and the editor.
class OutputActions final : public QObject {
  Q_OBJECT
public:
  OutputActions(MainWindow& window, MessageService& messages);
  ~OutputActions() override;

  // Registers the commands and puts their items into the menus and the button bar.
  void AddToMenus(QMenu* file, QMenu* options, QToolBar* bar);

  // "Display page &breaks".
  bool PageBreaksShown() const;
  void SetPageBreaksShown(bool on);
  QAction* PageBreaksAction() const { return breaks_; }
  // Draws the page grid and the selected range onto the drawing area's picture.
  void PaintPageBreaks(QPainter& painter) const;
  // One page in chart units, from the chart's page settings.
  PageGrid Grid() const;

  void PageSetupCommand();
  void PrintSetupCommand();
  void PrintCommand();
  // "Print pre&view...": the pages as printing gives them; with `allPages` every page that
  // holds something, without asking for a page range.
  void PreviewCommand(bool allPages = false);
  void PdfCommand();

  // A printer is installed: printing and the printer setup are offered only then. Asked at the
  // start and whenever the File menu opens.
  bool PrinterAvailable() const { return printerAvailable_; }
  void RefreshPrinterAvailable();
  // Whether a printer is installed; replaceable in tests.
  std::function<bool()> PrinterInstalled;

  // The dialogs, replaceable in tests. AskPrint shows the print dialog on the printer, with
  // the pages numbered from 1 to `sheets`; AskPdf the PDF dialog, filling the settings and the
  // file name; RunPreview shows the print preview.
  std::function<bool(QPrinter&, int sheets)> AskPrint;
  std::function<void(QPrintPreviewDialog&)> RunPreview;
  std::function<bool(PdfSettings&, QString&)> AskPdf;
  std::function<bool()> AskPageSetup;
  // Opens a written PDF with the desktop's viewer ("Launch").
  std::function<void(const QString&)> OpenFile;

  QPrinter& Printer() { return printer_; }
  // The printer's name and, when it reports one, its paper source in parentheses.
  QString PrinterDescription() const;

private:
  // True when a page range is selected; otherwise the "select pages first" message, whose
  // action button switches page breaks on and picks the "Select pages" tool. With `offerAll`
  // and a chart that holds something, the message also offers the preview of every page that
  // holds something (`all` is then set when the user takes it).
  bool HavePages(const QString& verb, bool* all = nullptr);
  ExportRequest BaseRequest() const;

  MainWindow& window_;
  MessageService& messages_;
  QPrinter printer_;
  QAction* breaks_ = nullptr;
  QAction* preview_ = nullptr;
  bool printerAvailable_ = true;
  TPageSetupForm* pageSetup_ = nullptr;
  TSavePDFForm* pdfForm_ = nullptr;
  int lastCopies_ = 0;
  QString pdfFolder_;
  QString pdfName_;
  QString pdfNameChart_; // the chart pdfName_ was chosen for
};

} // namespace sylvoran
