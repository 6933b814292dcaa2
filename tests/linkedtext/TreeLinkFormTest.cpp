// The database link dialog driven as a user drives it: the record shown for a number, the
// template built by dropping fields and data types, "&Browse", "&Clear", and OK with an invalid
// format answered No and Yes.

#include "../support/TestServices.h"
#include "FamilyFileBuilder.h"

#include "chart/ChartText.h"
#include "linkedtext/ui/TreeLinkForm.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

class TreeLinkFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The family file holds one person, John Smith with IDIR 1, and one family, IDMR 10, whose
    // only name part is the husband's given name.
    fdb = dir.filePath("f.fdb");
    FamilyFileBuilder b(10);
    ASSERT_TRUE(
        b.Add("tblIR", {{"IDIR", 1}, {"ID", 101}, {"Surname", "Smith"}, {"GivenName", "John"}}));
    ASSERT_TRUE(b.Add("tblMR", {{"IDMR", 10}, {"ID", 210}, {"HusbGivenName", "John"}}));
    ASSERT_TRUE(b.Save(fdb));
    text.Text = "John Smith";
    // The text is linked to database 0 and person 1, with a two-line template joined by CR LF.
    text.Link = TTreeLink{0, "tblIR", 1, "<GivenName>\r\n<Surname>", 1};
  }

  QTemporaryDir dir;
  QString fdb;
  TChartText text;
  testing::ScriptedMessageService messages;
  ImportOptions import;
  DateSettings dates;
};

TEST_F(TreeLinkFormTest, ShowsTheLinkAndItsRecord) {
  TreeLinkForm form(messages);
  form.Prepare({TDBLink{fdb, 1, false}}, text, import, dates);
  // Prepare selects the linked database and shows the record for the link's number.
  EXPECT_EQ(form.DBCombo()->currentIndex(), 0);
  EXPECT_EQ(form.CodeEdit()->text(), "1");
  EXPECT_EQ(form.RecordDisplay()->text(), "John Smith");
  EXPECT_TRUE(form.Format()->isEnabled());
  EXPECT_EQ(form.DataTypeList()->count(), 3);
  EXPECT_GT(form.FieldList()->count(), 5);
  EXPECT_TRUE(form.OkButton()->isEnabled());

  // A number that is no record: the template controls and OK are disabled.
  form.SetCode("99");
  EXPECT_TRUE(form.RecordDisplay()->text().isEmpty());
  EXPECT_FALSE(form.Format()->isEnabled());
  EXPECT_FALSE(form.OkButton()->isEnabled());

  form.ChooseKind(LinkRecordKind::Family);
  form.SetCode("10");
  // With only HusbGivenName set, the family shows as "John  =  ", its other name parts empty.
  EXPECT_EQ(form.RecordDisplay()->text(), "John  =  ");
  // A family offers two data types where a person offers three.
  EXPECT_EQ(form.DataTypeList()->count(), 2);
  form.ChooseKind(LinkRecordKind::Event);
  EXPECT_FALSE(form.SelectButton()->isEnabled());

  form.Clear();
  EXPECT_EQ(form.DBCombo()->currentIndex(), -1);
  EXPECT_FALSE(form.CodeEdit()->isEnabled());
  EXPECT_TRUE(form.OkButton()->isEnabled()); // no database: the link is removed
  EXPECT_EQ(form.Choice().DatabaseIndex, -1);
}

TEST_F(TreeLinkFormTest, DropsBuildTheTemplate) {
  TreeLinkForm form(messages);
  form.Prepare({TDBLink{fdb, 1, false}}, text, import, dates);
  form.Format()->setPlainText("b.");
  // DropFields appends each name in angle brackets, one space before each: "b." becomes "b.
  // <GivenName> <Surname>".
  form.DropFields({"GivenName", "Surname"}, 2);
  EXPECT_EQ(form.Format()->toPlainText(), "b. <GivenName> <Surname>");
  form.DropDataType(0); // "Name": the name template
  // The editor shows template lines joined by LF, while Choice returns them joined by CR LF.
  EXPECT_EQ(form.Format()->toPlainText(), import.Templates[0].join("\n"));
  const LinkChoice c = form.Choice();
  EXPECT_EQ(c.ImportFormat, import.Templates[0].join("\r\n"));
  EXPECT_EQ(c.RecordId, 1);
  EXPECT_EQ(c.Kind, LinkRecordKind::Person);
}

TEST_F(TreeLinkFormTest, InvalidFormatIsAcceptedOnlyOnYes) {
  TreeLinkForm form(messages);
  form.Prepare({TDBLink{fdb, 1, false}}, text, import, dates);
  // The format names a field the person table lacks, followed by a trailing newline.
  form.Format()->setPlainText("<Nonsense>\n");
  // The scripted confirm box answers No, so TryAccept refuses and the dialog stays open.
  messages.Answers = {ModalResult::No};
  EXPECT_FALSE(form.TryAccept());
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Confirm);
  EXPECT_EQ(messages.Log[0].Message, "The Import Format is currently invalid for this table.\r\n"
                                     "Unknown field \"<Nonsense>\"\r\nAccept anyway?");
  EXPECT_EQ(form.Format()->toPlainText(), "<Nonsense>"); // the empty last line is gone
  // Answering Yes accepts the invalid format and closes the dialog with Accepted.
  messages.Answers = {ModalResult::Yes};
  EXPECT_TRUE(form.TryAccept());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(TreeLinkFormTest, BrowseAddsANewDatabaseOnce) {
  const QString other = dir.filePath("other.fdb");
  ASSERT_TRUE(QFile::copy(fdb, other));
  TreeLinkForm form(messages);
  form.Prepare({TDBLink{fdb, 1, false}}, text, import, dates);
  // Browsing to a new file adds it to the combo as index 1 and reports it as the new database.
  form.Browse(other);
  EXPECT_EQ(form.DBCombo()->count(), 2);
  EXPECT_EQ(form.Choice().DatabaseIndex, 1);
  EXPECT_EQ(form.Choice().NewDatabase, other);
  form.Browse(fdb); // a name already listed is chosen again
  EXPECT_EQ(form.DBCombo()->count(), 2);
  EXPECT_EQ(form.Choice().DatabaseIndex, 0);
}

} // namespace
} // namespace sylvoran
