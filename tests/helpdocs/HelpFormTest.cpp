#include "helpdocs/ui/HelpForm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

class HelpFormTest : public ::testing::Test {
protected:
  HelpFormTest() { form.SetFolder(HelpFolder(QStringLiteral(SYLVORAN_DATA_DIR), 1)); }
  THelpForm form;
};

TEST_F(HelpFormTest, ShowsTopicsAndFallsBackToTheContents) {
  EXPECT_EQ(form.ContentsTree->topLevelItemCount(),
            static_cast<int>(form.Library().Pages().size()));
  EXPECT_TRUE(form.ShowTopic(HelpTopic::PageSetup));
  EXPECT_EQ(form.Browser->documentTitle(), "Page setup");
  EXPECT_EQ(form.ContentsTree->currentItem()->text(0), "Page setup");
  EXPECT_FALSE(form.ShowTopic(999));
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::Contents);
  EXPECT_EQ(form.Browser->documentTitle(), "Sylvoran help");
}

TEST_F(HelpFormTest, SearchAndIndexOpenTheirPages) {
  form.RunSearch("password AES");
  ASSERT_EQ(form.SearchList->count(), 1);
  EXPECT_EQ(form.SearchList->item(0)->text(), "Export PDF file");
  emit form.SearchList->itemActivated(form.SearchList->item(0));
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::PdfExport);

  form.IndexEdit->setText("calendar ch");
  QListWidgetItem* item = form.IndexList->currentItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "calendar change");
  emit form.IndexEdit->returnPressed();
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::PrefsDates);
}

TEST_F(HelpFormTest, AnotherLanguageKeepsThePageShown) {
  form.ShowTopic(HelpTopic::LineStyle);
  form.SetFolder(HelpFolder(QStringLiteral(SYLVORAN_DATA_DIR), 2));
  EXPECT_EQ(form.CurrentTopic(), HelpTopic::LineStyle);
  EXPECT_EQ(form.Browser->documentTitle(), "Linienart");
}

} // namespace
} // namespace sylvoran
