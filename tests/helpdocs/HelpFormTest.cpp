#include "helpdocs/ui/HelpForm.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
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

// The pictures of a page are found beside it, in either language.
TEST_F(HelpFormTest, ShowsThePicturesOfAPage) {
  for (int language : {1, 2}) {
    form.SetFolder(HelpFolder(QStringLiteral(SYLVORAN_DATA_DIR), language));
    ASSERT_TRUE(form.ShowTopic(HelpTopic::PageSetup));
    const QVariant picture = form.Browser->loadResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("images/page-setup.png")));
    QImage image;
    EXPECT_TRUE(picture.canConvert<QByteArray>() && image.loadFromData(picture.toByteArray()))
        << "language " << language;
    EXPECT_GT(image.width(), 100);
  }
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
