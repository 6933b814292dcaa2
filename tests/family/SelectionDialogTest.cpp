/*
 * Drives the record picker and root selection dialogs against a small family file written by the
 * test fixture, with a MessageService that records each message instead of showing it. Before each
 * fixture test, SetUp writes the file, opens it with JetFamilySource and reads its settings. Each
 * test builds a dialog, calls Prepare with the source and a preselected RIN (−1 for none), then
 * works the panel's code box, search box and sort. It also reads widgets found by object name and
 * checks the RIN and options the dialog gives back. The tests without the fixture cover the
 * settings keys of RootSelectionOptions, file-drop planning, grid date text and the layout
 * picture's geometry and images.
 */
#include "FamilyFixture.h"

#include "family/FileDrop.h"
#include "family/GridDate.h"
#include "family/JetFamilySource.h"
#include "family/PersonGridModel.h"
#include "family/RootSelectionOptions.h"
#include "family/ui/LayoutPicture.h"
#include "family/ui/RecordGridPanel.h"
#include "family/ui/RecordPickerDialog.h"
#include "family/ui/RootSelectionDialog.h"
#include "messages/MessageService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Each call appends one message and its kind and answers OK, so a refused TryAccept shows up as a
// counted entry instead of a modal box.
class CountingMessages final : public MessageService {
public:
  ModalResult ShowErrorHelp(const QString& message, const QString&, const QString&,
                            MessageKind kind, int, int) override {
    Messages << message;
    Kinds << kind;
    return ModalResult::OK;
  }
  QStringList Messages;
  QList<MessageKind> Kinds;
};

class SelectionDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString path = test::WriteFamilyFixture(dir_.filePath(QStringLiteral("f.fdb")), 8);
    source_ = JetFamilySource::Open(path);
    ASSERT_TRUE(source_);
    // The dialogs are prepared only after the file's settings have been read.
    ASSERT_TRUE(source_->ReadSettings());
  }
  QTemporaryDir dir_;
  std::unique_ptr<JetFamilySource> source_;
  CountingMessages messages_;
};

TEST_F(SelectionDialogTest, CodeBoxSearchBoxAndSortColumn) {
  RecordPickerDialog dialog(RecordPickerDialog::Kind::Person, messages_);
  // Preselects RIN 7, which fills the code box and positions the grid there.
  dialog.Prepare(source_.get(), 7);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select person"));
  RecordGridPanel* panel = dialog.Panel();
  EXPECT_EQ(panel->CodeBox()->text(), QStringLiteral("7")); // preselected
  EXPECT_EQ(panel->SearchLabel()->text(), QStringLiteral("Surname"));

  // Typing a number moves the grid; text that is not a number is ignored.
  panel->CodeBox()->setText(QStringLiteral("3"));
  // The edit handler is called directly with the same text the box now holds.
  panel->CodeEdited(QStringLiteral("3"));
  EXPECT_EQ(panel->Model()->RinAt(panel->Grid()->currentIndex().row()), 3);
  // "3x" is not a number, so the grid stays on RIN 3.
  panel->CodeEdited(QStringLiteral("3x"));
  EXPECT_EQ(panel->Model()->RinAt(panel->Grid()->currentIndex().row()), 3);

  // A surname prefix, any case, moves to the first match and writes its RIN.
  panel->SearchEdited(QStringLiteral("SMI"));
  EXPECT_EQ(panel->CodeBox()->text(), QStringLiteral("3")); // Smith Anne comes first

  // Sorting by RIN disables and clears the search box and keeps the current person.
  panel->SearchBox()->setText(QStringLiteral("x"));
  // Column 0 is the RIN; sorting by it switches the search label to "RIN" and puts RIN 1 on the
  // first row.
  panel->SortBy(0);
  EXPECT_FALSE(panel->SearchBox()->isEnabled());
  EXPECT_TRUE(panel->SearchBox()->text().isEmpty());
  EXPECT_EQ(panel->SearchLabel()->text(), QStringLiteral("RIN"));
  EXPECT_EQ(panel->Model()->RinAt(0), 1);
  EXPECT_EQ(panel->CodeBox()->text(), QStringLiteral("3"));
  // Column 4 is the birth place, and the search box is enabled again.
  panel->SortBy(4);
  EXPECT_TRUE(panel->SearchBox()->isEnabled());
  EXPECT_EQ(panel->Model()->RinAt(0), 4); // no birth place first
}

// With nothing to preselect the grid opens at the file's first record, not at whoever sorts
// first.
TEST_F(SelectionDialogTest, WithoutAPreselectionTheGridOpensAtTheFirstRecord) {
  const struct {
    RecordPickerDialog::Kind Kind;
    const char* First;
  } cases[] = {{RecordPickerDialog::Kind::Person, "1"}, {RecordPickerDialog::Kind::Family, "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.First);
    RecordPickerDialog dialog(c.Kind, messages_);
    dialog.Prepare(source_.get(), -1);
    RecordGridPanel* panel = dialog.Panel();
    // Guards the test's meaning: if the first record also sorted first, the check below could not
    // tell the two apart.
    ASSERT_NE(panel->Model()->RinAt(0), QString::fromLatin1(c.First).toInt())
        << "the fixture must sort someone else first";
    EXPECT_EQ(panel->CodeBox()->text(), QString::fromLatin1(c.First));
    EXPECT_EQ(panel->Model()->RinAt(panel->Grid()->currentIndex().row()),
              QString::fromLatin1(c.First).toInt());
  }
}

TEST_F(SelectionDialogTest, PickerRejectsWrongRinWithAnErrorAndStaysOpen) {
  for (const auto kind : {RecordPickerDialog::Kind::Person, RecordPickerDialog::Kind::Family}) {
    RecordPickerDialog dialog(kind, messages_);
    dialog.Prepare(source_.get(), -1, QStringLiteral("Pick one"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pick one"));
    messages_.Messages.clear();
    messages_.Kinds.clear();
    // A non-number, a RIN the file does not hold, an empty box and text after a number are each
    // refused with one message.
    for (const char* bad : {"abc", "42", "", "1 OR 1=1"}) {
      SCOPED_TRACE(bad);
      dialog.Panel()->CodeBox()->setText(QString::fromLatin1(bad));
      EXPECT_FALSE(dialog.TryAccept());
      EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // Exactly four messages, one per refused try, of which the first is checked as an error.
    ASSERT_EQ(messages_.Messages.size(), 4);
    EXPECT_EQ(messages_.Messages[0], QStringLiteral("Invalid RIN number."));
    EXPECT_EQ(messages_.Kinds[0], MessageKind::Error);
    const QString good =
        kind == RecordPickerDialog::Kind::Person ? QStringLiteral("5") : QStringLiteral("12");
    dialog.Panel()->CodeBox()->setText(good);
    EXPECT_TRUE(dialog.TryAccept());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedRin(), good.toInt());
  }
}

TEST_F(SelectionDialogTest, RootSelectionPerKindAndOptions) {
  RootSelectionOptions options;
  options.AllGenerations = false;
  options.Generations = 3;
  options.Vertical = false;
  options.PrivacyLevel = 2; // no control: kept as it was
  // Picture is the layout number for horizontal generations: Descendant 3, Ancestral 7. The
  // vertical picture is two lower (see below). Wheel uses picture 8, which has no boxes and no
  // layout radio buttons.
  const struct {
    ImportKind Kind;
    bool ConnectEnabled, JoinEnabled, LayoutVisible, WheelVisible;
    int Picture;
  } cases[] = {
      {ImportKind::Descendant, true, true, true, false, 3},
      {ImportKind::Ancestral, false, true, true, false, 7},
      {ImportKind::Wheel, false, false, false, true, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    RootSelectionDialog dialog(messages_);
    dialog.Prepare(c.Kind, source_.get(), 2, QStringLiteral("Import x from f.fdb"), options,
                   {QStringLiteral("Default"), QStringLiteral("Big")}, QStringLiteral("Big"));
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("MarrLineCB"))->isEnabled(),
              c.ConnectEnabled);
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("JoinCB"))->isEnabled(), c.JoinEnabled);
    EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("VertRB"))->isVisibleTo(&dialog),
              c.LayoutVisible);
    EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("ExtraWidthSpin"))->isVisibleTo(&dialog),
              c.WheelVisible);
    // The expected picture matches the options given: horizontal, with generations limited to 3.
    EXPECT_EQ(dialog.LayoutPicture(), c.Picture);
    // The picture is drawn, not its number written.
    const auto* picture = dialog.findChild<QLabel*>(QStringLiteral("LayoutPicture"));
    EXPECT_TRUE(picture->text().isEmpty());
    const QImage shown = picture->pixmap().toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              DrawLayoutPicture(c.Picture, shown.size()));
    // GensSpin follows AllGenerations being false, and PicMaxSpin stays disabled until PicsCB is
    // checked.
    EXPECT_TRUE(dialog.findChild<QSpinBox*>(QStringLiteral("GensSpin"))->isEnabled());
    EXPECT_FALSE(dialog.findChild<QSpinBox*>(QStringLiteral("PicMaxSpin"))->isEnabled());
    // Horizontal generations caption the first alignment "&Top".
    EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("LeftRB"))->text(),
              QStringLiteral("&Top"));
    // Options given to Prepare come back unchanged, including PrivacyLevel, which no control
    // edits.
    EXPECT_EQ(dialog.Options(), options);
    EXPECT_EQ(dialog.Panel()->CodeBox()->text(), QStringLiteral("2"));

    if (c.Kind != ImportKind::Wheel) {
      // Switching the layout draws the other picture at once.
      dialog.findChild<QRadioButton*>(QStringLiteral("VertRB"))->setChecked(true);
      EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                DrawLayoutPicture(c.Picture - 2, shown.size()));
      dialog.findChild<QRadioButton*>(QStringLiteral("HorzRB"))->setChecked(true);
    }
    dialog.findChild<QRadioButton*>(QStringLiteral("AllRB"))->setChecked(true);
    dialog.findChild<QCheckBox*>(QStringLiteral("PicsCB"))->setChecked(true);
    // Choosing all generations disables the generation count, and checking pictures enables the
    // picture maximum.
    EXPECT_FALSE(dialog.findChild<QSpinBox*>(QStringLiteral("GensSpin"))->isEnabled());
    EXPECT_TRUE(dialog.findChild<QSpinBox*>(QStringLiteral("PicMaxSpin"))->isEnabled());
    EXPECT_TRUE(dialog.Options().AllGenerations);

    messages_.Kinds.clear();
    // RIN 0 is refused with a warning, where the picker uses an error; RIN 4 is then accepted.
    dialog.Panel()->CodeBox()->setText(QStringLiteral("0")); // not a row of the grid
    EXPECT_FALSE(dialog.TryAccept());
    ASSERT_EQ(messages_.Kinds.size(), 1);
    EXPECT_EQ(messages_.Kinds[0], MessageKind::Warning);
    dialog.Panel()->CodeBox()->setText(QStringLiteral("4"));
    EXPECT_TRUE(dialog.TryAccept());
    EXPECT_EQ(dialog.SelectedRin(), 4);
  }
}

TEST(RootSelectionOptions, ReadsAndWritesTheSettingsKeys) {
  RootSelectionOptions defaults;
  QMap<QString, QString> stored;
  defaults.Write([&](const QString& k, const QString& v) { stored.insert(k, v); });
  // The defaults write 22 keys, for example PSFVert "1" and PSFPicMax "150".
  EXPECT_EQ(stored.size(), 22);
  EXPECT_EQ(stored.value(QStringLiteral("PSFVert")), QStringLiteral("1"));
  EXPECT_EQ(stored.value(QStringLiteral("PSFPicMax")), QStringLiteral("150"));
  EXPECT_EQ(stored.value(QStringLiteral("PSFBox")), QStringLiteral("0"));

  stored = {{QStringLiteral("PSFVert"), QStringLiteral("0")},
            {QStringLiteral("PSFGens"), QStringLiteral("-4")},  // not below 0
            {QStringLiteral("PSFPicMax"), QStringLiteral("1")}, // at least 2
            {QStringLiteral("PSFBox"), QStringLiteral("yes")},  // malformed: default kept
            {QStringLiteral("PSFPrivRec"), QStringLiteral("1")}};
  RootSelectionOptions read;
  // A missing key answers std::nullopt and leaves that option at its default.
  read.Read([&](const QString& k) -> std::optional<QString> {
    if (!stored.contains(k))
      return std::nullopt;
    return stored.value(k);
  });
  EXPECT_FALSE(read.Vertical);
  // −4 is raised to 0, 1 to 2, and the malformed "yes" keeps Boxed's default.
  EXPECT_EQ(read.Generations, 0);
  EXPECT_EQ(read.PictureMax, 2);
  EXPECT_FALSE(read.Boxed);
  EXPECT_TRUE(read.PrivateRecords);
  // PSFCentre is not stored, so Centre keeps its default.
  EXPECT_TRUE(read.Centre);
}

TEST(FileDrop, PicturesThenGedcomIgnoresTheGedcom) {
  const auto isPicture = [](const QString& f) { return f.endsWith(QLatin1String(".png")); };
  const struct {
    QStringList Files;
    QStringList Pictures;
    QString Gedcom, Chart, Ignored;
  } cases[] = {
      {{"a.png", "b.png", "tree.ged"}, {"a.png", "b.png"}, {}, {}, "tree.ged"},
      {{"notes.txt", "TREE.GED", "a.png"}, {}, "TREE.GED", {}, {}},
      {{"a.png", "c.Syd", "b.png"}, {"a.png"}, {}, "c.Syd", {}},
      {{"x.doc", "y.png"}, {"y.png"}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Files.join(QLatin1Char(' ')).toStdString());
    const FileDropPlan plan = PlanFileDrop(c.Files, isPicture);
    EXPECT_EQ(plan.Pictures, c.Pictures);
    EXPECT_EQ(plan.GedcomFile, c.Gedcom);
    EXPECT_EQ(plan.ChartFile, c.Chart);
    EXPECT_EQ(plan.IgnoredGedcom, c.Ignored);
  }
  // Pictures go left to right with a gap of 5: 10 + 100 + 5 = 115, then 115 + 30 + 5 = 150.
  EXPECT_EQ(PlaceDroppedPictures(QPoint(10, 20), {QSize(100, 50), QSize(30, 30), QSize(5, 5)}),
            (QList<QPoint>{QPoint(10, 20), QPoint(115, 20), QPoint(150, 20)}));
}

TEST(GridDate, BirthCellShowsBirthElseChristeningElseNothing) {
  DateSettings settings; // output format 6 is shown as format 1 in the grid
  PersonGridRow row;
  row.BirthD = test::StoredDate(3, 4, 1850);
  row.ChrisD = test::StoredDate(9, 9, 1860);
  // With only the stored dates set and both sort dates unset, the cell stays empty.
  EXPECT_EQ(BirthCellText(row, settings), QString());
  row.ChrisSD = 18600909;
  EXPECT_EQ(BirthCellText(row, settings), QStringLiteral("c. 9 Sep 1860"));
  row.BirthSD = 18500403;
  // Once BirthSD is set, the birth date wins over the christening date.
  EXPECT_EQ(BirthCellText(row, settings), QStringLiteral("b. 3 Apr 1850"));
  EXPECT_EQ(row.BirthD.size(), 18);
  // Output format 9 gives the same grid text as format 3.
  settings.Output.Format = 9;
  EXPECT_EQ(GridDateText(row.BirthD, settings), GridDateText(row.BirthD, [&] {
              DateSettings s = settings;
              s.Output.Format = 3;
              return s;
            }()));
}

// The layout picture: where the root stands, which way the generations go, and whether a
// parent stands over the middle of the people it connects or beside the first of them.
TEST(LayoutPictureTest, ShowsTheLayout) {
  const QSize size(96, 72);
  enum Side { Top, Bottom, Left };
  const struct {
    int Picture;
    Side Root;
    bool Centred;
    size_t Connected; // the people the root connects: children or parents
  } cases[] = {
      {0, Top, false, 3},    {1, Top, true, 3},    {2, Left, false, 3}, {3, Left, true, 3},
      {4, Bottom, false, 2}, {5, Bottom, true, 2}, {6, Left, false, 2}, {7, Left, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Picture);
    // Seven boxes, with box 0 the root; the loop checks that every other box lies inside the
    // picture on the root's far side.
    const std::vector<QRectF> boxes = LayoutPictureBoxes(c.Picture, size);
    ASSERT_EQ(boxes.size(), 7u);
    const QRectF root = boxes[0];
    for (size_t i = 1; i < boxes.size(); ++i) {
      EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(boxes[i]));
      switch (c.Root) {
      case Top:
        EXPECT_LT(root.bottom(), boxes[i].top());
        break;
      case Bottom:
        EXPECT_GT(root.top(), boxes[i].bottom());
        break;
      case Left:
        EXPECT_LT(root.right(), boxes[i].left());
        break;
      }
    }
    // The next generation: the boxes nearest the root along the generations.
    const bool across = c.Root == Left; // the people connected stand one below the other
    const QRectF first = boxes[1];
    // With Connected people, boxes 1 to Connected are that next generation, from first to last.
    const QRectF last = boxes[c.Connected];
    const double rootMiddle = across ? root.center().y() : root.center().x();
    if (c.Centred) {
      const double middle = across ? (first.center().y() + last.center().y()) / 2
                                   : (first.center().x() + last.center().x()) / 2;
      EXPECT_NEAR(rootMiddle, middle, 0.01);
    } else {
      // Uncentred layouts line the root up with the first connected person's edge instead.
      EXPECT_NEAR(across ? root.top() : root.left(), across ? first.top() : first.left(), 0.01);
    }
  }
  // Picture 8 has no boxes but is still drawn, and all nine images must differ pairwise.
  EXPECT_TRUE(LayoutPictureBoxes(8, size).empty());

  // Nine different pictures.
  std::vector<QImage> pictures;
  for (int picture = 0; picture <= 8; ++picture) {
    pictures.push_back(DrawLayoutPicture(picture, size));
    for (int earlier = 0; earlier < picture; ++earlier) {
      EXPECT_NE(pictures[size_t(earlier)], pictures.back()) << earlier << " and " << picture;
    }
  }
}

} // namespace
} // namespace sylvoran
