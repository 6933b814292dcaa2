// The window's print and PDF commands: the page range first, then the print dialog, the
// orientation question and the pages on the printer (here Qt's PDF printer).

#include "app/OutputActions.h"
#include "../support/TestServices.h"
#include "app/MainWindow.h"
#include "chart/ChartText.h"
#include "editor/ChartEditor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace sylvoran {
namespace {

class OutputActionsTest : public ::testing::Test {
protected:
  OutputActionsTest() : window(messages, AppPaths{}) {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    window.Output().AskPrint = [this](QPrinter& printer, int sheets) {
      ++printDialogs;
      dialogSheets = sheets;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
      printer.setPageOrientation(QPageLayout::Landscape); // not what the page setup says
      if (fromSheet > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(fromSheet, toSheet);
      }
      return true;
    };
  }

  // What each page of the printed file draws (its decoded content streams).
  std::vector<std::string> PrintedPages() {
    QFile f(dir.filePath(QStringLiteral("printed.pdf")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QPDF pdf;
    pdf.processMemoryFile("printed.pdf", bytes.constData(), bytes.size());
    std::vector<std::string> pages;
    for (QPDFPageObjectHelper page : QPDFPageDocumentHelper(pdf).getAllPages()) {
      std::string drawn;
      for (QPDFObjectHandle stream : page.getPageContents()) {
        const auto data = stream.getStreamData(qpdf_dl_all);
        drawn.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      }
      pages.push_back(drawn);
    }
    return pages;
  }

  void SelectPages(int left, int top, int right, int bottom) {
    FileSettings& s = window.Document().Settings;
    s.SelPageLeft = left;
    s.SelPageTop = top;
    s.SelPageRight = right;
    s.SelPageBottom = bottom;
  }

  void AddText(const QString& text, int32_t left) {
    auto t = std::make_unique<TChartText>(-1);
    t->Text = text;
    t->Left = left;
    t->Top = 40;
    t->Width = 200;
    t->Height = 40;
    window.Document().AddElement(std::move(t));
  }

  QTemporaryDir dir;
  testing::ScriptedMessageService messages;
  MainWindow window;
  int printDialogs = 0;
  int dialogSheets = 0;
  int fromSheet = 0; // a page range chosen in the print dialog
  int toSheet = 0;
};

TEST_F(OutputActionsTest, WithoutPagesThePageSelectButtonSetsUpTheTool) {
  messages.Answers = {ModalResult::Action};
  window.Output().PrintCommand();
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Message,
            QStringLiteral("You must first select the pages you want to print."));
  EXPECT_EQ(messages.Log[0].Action, QStringLiteral("Page select"));
  EXPECT_EQ(printDialogs, 0);
  EXPECT_TRUE(window.Output().PageBreaksShown());
  EXPECT_EQ(window.Editor().CurrentTool(), tlSelectPages);
  // Page breaks off again: the tool goes back to the pointer.
  window.Output().SetPageBreaksShown(false);
  EXPECT_EQ(window.Editor().CurrentTool(), tlPointer);
}

TEST_F(OutputActionsTest, PrintsTheSelectedPagesAfterTheOrientationQuestion) {
  AddText(QStringLiteral("Victoria"), 20);
  AddText(QStringLiteral("Albert"), 650);
  FileSettings& s = window.Document().Settings;
  s.SelPageLeft = 0;
  s.SelPageTop = 0;
  s.SelPageRight = 1;
  s.SelPageBottom = 0;
  messages.Answers = {ModalResult::Yes};
  window.Output().PrintCommand();
  EXPECT_EQ(printDialogs, 1);
  ASSERT_GE(messages.Log.size(), 1u);
  EXPECT_TRUE(messages.Log[0].Message.startsWith(
      QStringLiteral("Printer orientation does not match the page setup.")));
  EXPECT_EQ(messages.Log.size(), 1u) << messages.Log.back().Message.toStdString();
  QFile f(dir.filePath(QStringLiteral("printed.pdf")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  QPDF pdf;
  pdf.processMemoryFile("printed.pdf", bytes.constData(), bytes.size());
  const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  ASSERT_EQ(pages.size(), 2u);
  QPDFObjectHandle page = pages[0].getObjectHandle();
  QPDFObjectHandle box = page.getKey("/MediaBox");
  // Portrait again after "Yes".
  EXPECT_LT(box.getArrayItem(2).getNumericValue(), box.getArrayItem(3).getNumericValue());
}

// Printing a part: the print dialog numbers the sheets the selected pages take (blank pages
// take none), and a range chosen there prints only those sheets.
TEST_F(OutputActionsTest, PrintDialogCountsTheSheetsAndPrintsTheRangeChosen) {
  AddText(QStringLiteral("Victoria"), 20);
  AddText(QStringLiteral("Albert"), 650);
  AddText(QStringLiteral("Edward"), 1850); // column 3; column 2 stays blank
  SelectPages(0, 0, 3, 0);
  messages.Answers = {ModalResult::Yes}; // the page setup's orientation
  window.Output().PrintCommand();
  EXPECT_EQ(dialogSheets, 3);
  const std::vector<std::string> all = PrintedPages();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[0], all[1]);
  EXPECT_NE(all[1], all[2]);

  // Sheets 2 to 3: the second and the third page of the whole print.
  fromSheet = 2;
  toSheet = 3;
  messages.Answers = {ModalResult::Yes};
  window.Output().PrintCommand();
  const std::vector<std::string> part = PrintedPages();
  ASSERT_EQ(part.size(), 2u);
  EXPECT_EQ(part[0], all[1]);
  EXPECT_EQ(part[1], all[2]);
}

// The print preview shows the pages the print gives, from the File menu and, without a page
// range, from the "select pages first" message, which offers every page that holds something.
TEST_F(OutputActionsTest, PrintPreviewShowsThePages) {
  AddText(QStringLiteral("Victoria"), 20);
  AddText(QStringLiteral("Edward"), 1850);
  int previews = 0;
  int shownPages = -1;
  window.Output().RunPreview = [&](QPrintPreviewDialog& dialog) {
    ++previews;
    dialog.show();
    QApplication::processEvents();
    auto* widget = dialog.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    widget->updatePreview();
    QApplication::processEvents();
    shownPages = widget->pageCount();
    dialog.close();
  };
  auto* item = window.findChild<QAction*>(QStringLiteral("PrintPreview1"));
  ASSERT_NE(item, nullptr);

  // No pages selected: the message offers the preview of every page that holds something.
  messages.Answers = {ModalResult::Yes};
  window.Output().PrintCommand();
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_TRUE(messages.Log[0].Message.startsWith(
      QStringLiteral("You have not selected the pages you want to print.")));
  EXPECT_EQ(messages.Log[0].Action, QStringLiteral("Page select"));
  EXPECT_EQ(printDialogs, 0);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(shownPages, 2); // columns 0 and 3; the blank pages between take no sheet

  // From the File menu with a page range: its pages.
  SelectPages(0, 0, 1, 0);
  item->trigger();
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(shownPages, 1);

  // Cancel shows nothing.
  SelectPages(-1, -1, -1, -1);
  messages.Answers = {ModalResult::Cancel};
  item->trigger();
  EXPECT_EQ(previews, 2);
  EXPECT_TRUE(messages.Log.back().Message.contains(QStringLiteral("want to preview")));
}

// Without a printer, printing and the printer setup are off; the page setup and the page range
// stay for the PDF export. A printer set up later is found when the File menu opens.
TEST_F(OutputActionsTest, PrintCommandsNeedAPrinter) {
  bool installed = false;
  window.Output().PrinterInstalled = [&] { return installed; };
  window.Output().SetPageBreaksShown(true);
  auto action = [&](const char* name) { return window.findChild<QAction*>(name); };
  QMenu* file = window.findChild<QMenu*>(QStringLiteral("FileMenu"));
  ASSERT_NE(file, nullptr);
  for (bool on : {false, true, false}) {
    SCOPED_TRACE(on);
    installed = on;
    QMetaObject::invokeMethod(file, "aboutToShow");
    EXPECT_EQ(window.Output().PrinterAvailable(), on);
    EXPECT_EQ(action("Print1")->isEnabled(), on);
    EXPECT_EQ(action("Printsetup1")->isEnabled(), on);
    EXPECT_TRUE(action("Pagesetup1")->isEnabled());
    EXPECT_TRUE(action("Selectpages1")->isEnabled());
    EXPECT_TRUE(action("PDFfile1")->isEnabled());
  }
}

} // namespace
} // namespace sylvoran
