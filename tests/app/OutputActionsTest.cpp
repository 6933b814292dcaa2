// The window's print and PDF commands: the page range first, then the print dialog, the
// orientation question and the pages on the printer (here Qt's PDF printer).

#include "app/OutputActions.h"
#include "../support/TestServices.h"
#include "app/MainWindow.h"
#include "chart/ChartText.h"
#include "editor/ChartEditor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace sylvoran {
namespace {

class OutputActionsTest : public ::testing::Test {
protected:
  OutputActionsTest() : window(messages, AppPaths{}) {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    window.Output().AskPrint = [this](QPrinter& printer) {
      ++printDialogs;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
      printer.setPageOrientation(QPageLayout::Landscape); // not what the page setup says
      return true;
    };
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

} // namespace
} // namespace sylvoran
