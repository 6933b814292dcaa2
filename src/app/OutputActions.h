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
  void PdfCommand();

  // The dialogs, replaceable in tests. AskPrint shows the print dialog on the printer; AskPdf
  // the PDF dialog, filling the settings and the file name.
  std::function<bool(QPrinter&)> AskPrint;
  std::function<bool(PdfSettings&, QString&)> AskPdf;
  std::function<bool()> AskPageSetup;
  // Opens a written PDF with the desktop's viewer ("Launch").
  std::function<void(const QString&)> OpenFile;

  QPrinter& Printer() { return printer_; }
  // The printer's name and, when it reports one, its paper source in parentheses.
  QString PrinterDescription() const;

private:
  // True when a page range is selected; otherwise the "select pages first" message, whose
  // action button switches page breaks on and picks the "Select pages" tool.
  bool HavePages(const QString& verb);
  ExportRequest BaseRequest() const;

  MainWindow& window_;
  MessageService& messages_;
  QPrinter printer_;
  QAction* breaks_ = nullptr;
  TPageSetupForm* pageSetup_ = nullptr;
  TSavePDFForm* pdfForm_ = nullptr;
  int lastCopies_ = 0;
  QString pdfFolder_;
  QString pdfName_;
  QString pdfNameChart_; // the chart pdfName_ was chosen for
};

} // namespace sylvoran
