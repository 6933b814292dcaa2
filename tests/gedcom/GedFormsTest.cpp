#include "gedcom/ui/GedImportForm.h"
#include "gedcom/ui/GedStatsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

TEST(GedImportForm, KeepsTheChoices) {
  TGEDImportForm form;
  GedImportOptions o;
  o.DisplayStats = false;
  o.Caps = true;
  o.DupTagsFirst = false;
  o.IBMCodePage = 3;
  form.SetOptions(o);
  EXPECT_TRUE(form.DupTagsLastRB->isChecked());
  EXPECT_EQ(form.IBMCodePage->currentText(), QStringLiteral("863 - Canadian-French"));
  EXPECT_EQ(form.Options(), o);
  o.IBMCodePage = 9; // beyond the list: the first item
  form.SetOptions(o);
  EXPECT_EQ(form.IBMCodePage->currentIndex(), 0);
  form.SetFileCaption(QStringLiteral("/data/a.ged"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Import GEDCOM file - /data/a.ged"));
}

TEST(GedImportForm, QuestionShowsTheHeaderAndGivesTheChoices) {
  TGEDImportForm form;
  GedOptionsQuestion ask = form.Question();
  GedImportOptions options;
  QTimer::singleShot(0, &form, [&] {
    EXPECT_EQ(form.HeaderList->toPlainText(),
              QStringLiteral("Source system: X\nCharacter set: IBMPC"));
    EXPECT_TRUE(form.IBMCodePage->isEnabled());
    form.CapsCB->setChecked(true);
    form.IBMCodePage->setCurrentIndex(4);
    form.ContinueBtn->click();
  });
  ASSERT_TRUE(ask(
      options, {QStringLiteral("Source system: X"), QStringLiteral("Character set: IBMPC")}, true));
  EXPECT_TRUE(options.Caps);
  EXPECT_EQ(options.IBMCodePage, 4);

  QTimer::singleShot(0, &form, [&] {
    EXPECT_FALSE(form.IBMCodePage->isEnabled());
    form.CancelBtn->click();
  });
  EXPECT_FALSE(ask(options, {}, false));
}

TEST(GedStatsForm, ShowsSubmitterAndStatistics) {
  GedImportResult r;
  r.LineCount = 12;
  r.TagCount = 11;
  r.ErrorCount = 1;
  r.Codes = {TNextCode{"FAM", 3, 1, 2}, TNextCode{"INDI", 1, 1, 0}, TNextCode{"NOTE", 5, 1, 4}};
  r.SubmitterLines = {QStringLiteral("Submitter: Ann"), QStringLiteral("Phone: 1")};
  TGEDStatsForm form;
  form.Fill(r);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("GEDCOM import complete"));
  EXPECT_EQ(form.Submitter->toPlainText(), QStringLiteral("Submitter: Ann\nPhone: 1"));
  EXPECT_EQ(form.Stats1->text(), QStringLiteral("12 lines read\n11 tags processed\n1 error found"));
  EXPECT_EQ(form.Stats2->text(), QStringLiteral("2 FAM records\n4 NOTE records"));
  EXPECT_FALSE(form.ErrorsBtn->isEnabled()); // no log to open
  EXPECT_FALSE(form.OpenErrorLog());
}

} // namespace
} // namespace sylvoran
