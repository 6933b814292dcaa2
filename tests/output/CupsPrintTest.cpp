// A real print: a CUPS scheduler of the test's own with a cups-pdf queue, the chart printed by
// `sylvoran --print`, and the PDF the queue writes checked (see cups_print_test.sh).

#include "../document/ChartBytes.h"
#include "../support/TestServices.h"
#include "document/ChartDocument.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

TEST(CupsPrint, PrintsTheSelectedPagesThroughACupsQueue) {
  QTemporaryDir dir;
  ChartDocument doc;
  doc.AddElement(testing::MakeText(-1, QStringLiteral("Victoria Hanover"), 20, 40));
  doc.AddElement(testing::MakeText(-1, QStringLiteral("Albert Saxe-Coburg"), 650, 40));
  doc.Settings.SelPageLeft = 0;
  doc.Settings.SelPageTop = 0;
  doc.Settings.SelPageRight = 1;
  doc.Settings.SelPageBottom = 0;
  testing::ScriptedMessageService messages;
  testing::ScriptedProgress progress;
  const QString chart = dir.filePath(QStringLiteral("print.syd"));
  ASSERT_TRUE(doc.SaveChart(chart, messages, progress));

  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("bash"),
          {QStringLiteral(CUPS_TEST_SCRIPT), QStringLiteral(SYLVORAN_EXE), chart});
  ASSERT_TRUE(p.waitForFinished(180000)) << "the CUPS print did not finish in time";
  const QString out = QString::fromLocal8Bit(p.readAll());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("PASS"))) << out.toStdString();
}

} // namespace
} // namespace sylvoran
