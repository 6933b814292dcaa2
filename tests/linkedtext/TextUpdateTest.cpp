// Linked text refreshed from family files written by the Jet writer: a changed birth date
// arrives after an update and after reopening a chart that updates itself, a deleted person and
// a missing file are reported once with the text left alone, locked text and unselected
// databases stay, GEDCOM-linked text is refused with its reason, and a moved file is found
// again after "Replace".

#include "../support/TestServices.h"
#include "FamilyFileBuilder.h"

#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/Selection.h"
#include "document/ChartDocument.h"
#include "editor/TreeApply.h"
#include "family/JetFamilySource.h"
#include "linkedtext/LinkedDatabases.h"
#include "linkedtext/TextUpdate.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Stored(3, 4, 1850) gives "00" + "03" + "04" + "1850" + "00000000", an 18-character string.
QString Stored(int d, int m, int y) {
  // A plain date: code, era, day, month, year and an empty second date.
  return QStringLiteral("00") + QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')) + QStringLiteral("00000000");
}

// John Smith (1) married to Mary Jones (2), their daughter Anne (3). `johnBorn` is John's
// birth year; without `withAnne` the daughter has been deleted.
bool WriteFamily(const QString& path, int johnBorn, bool withAnne = true) {
  FamilyFileBuilder b(10);
  // Each Add result is folded in with &=, so one failing insert makes WriteFamily return false,
  // although the remaining rows are still added.
  bool ok = true;
  auto person = [&](int id, const char* sur, const char* given, int gender, int year) {
    // BirthSD is year × 10000 + 403, which for 1850 gives 18500403, matching the 3 April date in
    // BirthD.
    ok &= b.Add(QStringLiteral("tblIR"), {{"IDIR", id},
                                          {"ID", 100 + id},
                                          {"Surname", sur},
                                          {"GivenName", given},
                                          {"Gender", gender},
                                          {"BirthD", Stored(3, 4, year)},
                                          {"BirthSD", year * 10000 + 403}});
  };
  person(1, "Smith", "John", 0, johnBorn);
  person(2, "Jones", "Mary", 1, 1852);
  if (withAnne)
    person(3, "Smith", "Anne", 1, 1880);
  // The marriage row repeats both spouses' names beside their person numbers 1 and 2.
  ok &= b.Add(QStringLiteral("tblMR"), {{"IDMR", 10},
                                        {"ID", 210},
                                        {"IDIRHusb", 1},
                                        {"IDIRWife", 2},
                                        {"HusbOrder", 1},
                                        {"WifeOrder", 1},
                                        {"HusbSurname", "Smith"},
                                        {"HusbGivenName", "John"},
                                        {"WifeSurname", "Jones"},
                                        {"WifeGivenName", "Mary"}});
  // Without Anne, both her person row and her child link are left out.
  if (withAnne)
    ok &= b.Add(QStringLiteral("tblCR"), {{"IDCR", 1}, {"IDMR", 10}, {"IDIR", 3}, {"Order", 1}});
  // Any earlier file at the path is removed before Save writes the new one.
  QFile::remove(path);
  return ok && b.Save(path);
}

class TextUpdateTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    fdb = dir.filePath(QStringLiteral("family.fdb"));
    ASSERT_TRUE(WriteFamily(fdb, 1850));
    prefs.GridOn = false;
    prefs.RootSelection.AddStatistics = false;
    // settings is derived here, after the grid and statistics preferences have been switched off.
    settings = LinkedTextSettings::FromPreferences(prefs);
  }

  // Draws John's descendant tree from the family file.
  void Draw() {
    QString error;
    auto source = JetFamilySource::Open(fdb, &error);
    ASSERT_TRUE(source) << qPrintable(error);
    DescendantChartOptions options;
    // Draws the descendants of person 1 into doc; the chart must end up with exactly one linked
    // database, the family file.
    const auto r = BuildDescendantChart(*source, 1, prefs, doc, progress, messages, options);
    ASSERT_EQ(r.Result, DescendantChartResult::Status::Built);
    ASSERT_EQ(doc.DatabaseList().size(), 1u);
  }

  std::vector<TChartText*> Linked() const {
    std::vector<TChartText*> out;
    ForEachElement(doc.Elements(), [&](TChartElement& e) {
      // Only texts with a database index of 0 or more count as linked.
      if (auto* t = dynamic_cast<TChartText*>(&e); t && t->Link.DatabaseIndex >= 0)
        out.push_back(t);
    });
    return out;
  }
  TChartText* TextOf(int32_t record, const char* table = "tblIR") const {
    for (TChartText* t : Linked()) {
      // Texts with an empty import format are passed over, so the first text with a template for
      // the record is returned.
      if (t->Link.RecordId == record && t->Link.TableName == QLatin1String(table) &&
          !t->Link.ImportFormat.isEmpty())
        return t;
    }
    return nullptr;
  }
  // Every linked text of John's person record as one string.
  QString JohnTexts() const {
    QString all;
    for (TChartText* t : Linked()) {
      if (t->Link.RecordId == 1 && t->Link.TableName == QLatin1String("tblIR"))
        all += t->Text + u'|';
    }
    return all;
  }
  void UnlockAll() {
    for (TChartText* t : Linked())
      t->Link.Locked = 0;
  }
  UpdateTextResult UpdateAll() {
    // Every database is flagged before the walk, and false asks for all top-level elements rather
    // than only the selected ones.
    SetUpdateFlags(doc.DatabaseList(), true, {});
    return UpdateLinkedTexts(ElementsToUpdate(doc.Elements(), false), doc.DatabaseList(), settings,
                             progress);
  }

  QTemporaryDir dir;
  QString fdb;
  Preferences prefs;
  LinkedTextSettings settings;
  ChartDocument doc;
  testing::ScriptedMessageService messages;
  testing::ScriptedProgress progress;
};

TEST_F(TextUpdateTest, ChangedBirthDateArrivesWithUpdate) {
  Draw();
  UnlockAll();
  ASSERT_TRUE(JohnTexts().contains(u"1850")) << qPrintable(JohnTexts());
  const QString anne = TextOf(3)->Text;
  // The family file now says 1851 while the chart still shows 1850.
  ASSERT_TRUE(WriteFamily(fdb, 1851));
  const int begins = progress.Begins, ends = progress.Ends;

  const UpdateTextResult r = UpdateAll();
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_FALSE(r.Aborted);
  EXPECT_GE(r.Changed, 1);
  EXPECT_TRUE(JohnTexts().contains(u"1851")) << qPrintable(JohnTexts());
  EXPECT_FALSE(JohnTexts().contains(u"1850"));
  EXPECT_EQ(TextOf(3)->Text, anne);
  // One update opens and closes exactly one progress run, and that run can be aborted.
  EXPECT_EQ(progress.Begins, begins + 1);
  EXPECT_EQ(progress.Ends, ends + 1);
  EXPECT_TRUE(progress.Abortable);

  // Nothing changed the second time.
  EXPECT_EQ(UpdateAll().Changed, 0);
}

// A family file through which damage shows once a table has been read: libmdb warns about a
// damaged page only when it meets it, after rows of the same file (garbage among them) have
// already been handed out.
class DamagedOnReading final : public FamilySource {
public:
  explicit DamagedOnReading(std::unique_ptr<FamilySource> file) : file_(std::move(file)) {}
  QString FileName() const override { return file_->FileName(); }
  int Version() const override { return file_->Version(); }
  QString DefaultMediaFolder() const override { return file_->DefaultMediaFolder(); }
  bool HasTable(const QString& t) const override { return file_->HasTable(t); }
  QStringList FieldNames(const QString& t) const override { return file_->FieldNames(t); }
  int RowCount(const QString& t) const override { return file_->RowCount(t); }
  FamilyRecord Record(const QString& table, RecordId id) const override {
    // Any record read sets read_, after which ReadProblems reports a damaged page, so damage shows
    // only after rows have been handed out.
    read_ = true;
    return file_->Record(table, id);
  }
  QList<MarriageLink> Marriages(RecordId p, SpouseRole r) const override {
    return file_->Marriages(p, r);
  }
  QList<ChildLink> Children(RecordId f) const override { return file_->Children(f); }
  std::optional<RecordId> ParentFamily(RecordId p) const override { return file_->ParentFamily(p); }
  QList<EventLink> Events(OwnerKind k, RecordId o) const override { return file_->Events(k, o); }
  std::optional<EventOwner> OwnerOfEvent(RecordId e) const override {
    return file_->OwnerOfEvent(e);
  }
  QList<PictureLink> Pictures(OwnerKind k, RecordId o) const override {
    return file_->Pictures(k, o);
  }
  QList<PersonGridRow> PersonGrid(PersonGridOrder o) const override { return file_->PersonGrid(o); }
  QList<FamilyGridRow> FamilyGrid(FamilyGridOrder o) const override { return file_->FamilyGrid(o); }
  QStringList ReadProblems() const override {
    return read_ ? QStringList{QStringLiteral("page 7 does not belong to table tblMR")}
                 : QStringList{};
  }

private:
  std::unique_ptr<FamilySource> file_;
  // mutable because Record and ReadProblems are const members.
  mutable bool read_ = false;
};

// A family file reported damaged changes no text, not even the texts read before the damage
// showed (a flipped byte turned "Alexandra" into "Alexanära"); the same file read whole does.
TEST_F(TextUpdateTest, DamagedFamilyFileChangesNoText) {
  Draw();
  UnlockAll();
  const QString before = JohnTexts();
  ASSERT_TRUE(WriteFamily(fdb, 1851));
  // Opens the file as the updater would and wraps it; a failed open stays null so the updater
  // still sees the open error.
  const auto damaged = [](const QString& name, QString* error) -> std::unique_ptr<FamilySource> {
    std::unique_ptr<FamilySource> file = OpenLinkedFamilySource(name, error);
    return file ? std::make_unique<DamagedOnReading>(std::move(file)) : nullptr;
  };
  SetUpdateFlags(doc.DatabaseList(), true, {});
  // The factory replaces the opener that UpdateAll leaves at its default.
  const UpdateTextResult r = UpdateLinkedTexts(ElementsToUpdate(doc.Elements(), false),
                                               doc.DatabaseList(), settings, progress, damaged);
  EXPECT_EQ(r.Changed, 0);
  EXPECT_EQ(JohnTexts(), before);
  // The whole file yields one error carrying the file name and the read problem.
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0].FileName, fdb);
  EXPECT_TRUE(r.Errors[0].Reason.contains(u"damaged")) << qPrintable(r.Errors[0].Reason);
  EXPECT_TRUE(r.Errors[0].Reason.contains(u"page 7")) << qPrintable(r.Errors[0].Reason);

  // The same file opened without the wrapper reports nothing, so the new year arrives.
  const UpdateTextResult whole = UpdateAll();
  EXPECT_TRUE(whole.Errors.empty());
  EXPECT_GE(whole.Changed, 1);
  EXPECT_TRUE(JohnTexts().contains(u"1851")) << qPrintable(JohnTexts());
}

TEST_F(TextUpdateTest, LockedTextAndUnchosenDatabasesStay) {
  Draw();
  // The import leaves its texts locked unless the preferences say otherwise: lock only one.
  UnlockAll();
  TChartText* anne = TextOf(3);
  // Anne's text is locked and overwritten so the test can see whether an update restores it.
  anne->Link.Locked = 1;
  anne->Text = QStringLiteral("kept");
  ASSERT_TRUE(WriteFamily(fdb, 1851));

  // No database chosen in the update dialog: nothing is touched.
  SetUpdateFlags(doc.DatabaseList(), false, {});
  UpdateTextResult r = UpdateLinkedTexts(ElementsToUpdate(doc.Elements(), false),
                                         doc.DatabaseList(), settings, progress);
  EXPECT_EQ(r.Changed, 0);
  EXPECT_TRUE(JohnTexts().contains(u"1850"));

  // Choosing database 0 by index updates John's texts, while Anne's locked text keeps "kept".
  SetUpdateFlags(doc.DatabaseList(), false, {0});
  r = UpdateLinkedTexts(ElementsToUpdate(doc.Elements(), false), doc.DatabaseList(), settings,
                        progress);
  EXPECT_TRUE(JohnTexts().contains(u"1851"));
  EXPECT_EQ(anne->Text, "kept");
}

TEST_F(TextUpdateTest, ReopeningWithAutoUpdateShowsTheNewDate) {
  Draw();
  UnlockAll();
  // AutoUpdate is saved with the chart, so opening it again runs the UpdateLinkedText hook.
  doc.Settings.AutoUpdate = true;
  const QString chart = dir.filePath(QStringLiteral("chart.syd"));
  ASSERT_TRUE(doc.SaveChart(chart, messages, progress));
  ASSERT_TRUE(WriteFamily(fdb, 1851));

  ChartDocument reopened;
  OpenChartOptions options;
  // The hook updates the reopened document's own texts; because they change, Open returns
  // ocOpenedChanged.
  options.UpdateLinkedText = [&] {
    return AutoUpdateLinkedText(reopened, settings, messages, progress);
  };
  EXPECT_EQ(reopened.Open(chart, messages, progress, options), ocOpenedChanged);
  QString texts;
  ForEachElement(reopened.Elements(), [&](TChartElement& e) {
    if (auto* t = dynamic_cast<TChartText*>(&e))
      texts += t->Text + u'|';
  });
  EXPECT_TRUE(texts.contains(u"1851")) << qPrintable(texts);
  EXPECT_FALSE(texts.contains(u"1850"));
  // A successful automatic update shows no message at all.
  EXPECT_TRUE(messages.Log.empty());
}

TEST_F(TextUpdateTest, DeletedPersonIsReportedOnceAndKeepsItsText) {
  Draw();
  UnlockAll();
  // Anne's name and a second copy of a link to her, to show the database is named once.
  TChartText* anne = TextOf(3);
  const QString anneText = anne->Text;
  // The copy shares Anne's link exactly, so two texts point at the record that is about to vanish.
  auto copy = std::make_unique<TChartText>(-1);
  copy->Link = anne->Link;
  copy->Text = QStringLiteral("second");
  doc.AddElement(std::move(copy));
  ASSERT_TRUE(WriteFamily(fdb, 1851, false));

  const UpdateTextResult r = UpdateAll();
  // Two texts fail on the same record, yet the database yields a single error.
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0].FileName, fdb);
  EXPECT_TRUE(r.Errors[0].Reason.contains(u"no longer exists")) << qPrintable(r.Errors[0].Reason);
  // A text whose record is gone keeps its old text, while John's texts, whose record remains, are
  // still updated.
  EXPECT_EQ(TextOf(3)->Text, anneText);
  EXPECT_TRUE(JohnTexts().contains(u"1851"));

  ShowLinkedDatabaseErrors(r.Errors, messages);
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Warning);
  // The file is named once in the warning, after a fixed heading line ending in CR LF.
  EXPECT_EQ(messages.Log[0].Message.count(fdb), 1);
  EXPECT_TRUE(messages.Log[0].Message.startsWith(
      u"The following linked database(s) could not be found or had errors\r\n"));
}

TEST_F(TextUpdateTest, MissingFileIsNamedOnceAndMovedFileIsFoundAfterReplace) {
  Draw();
  UnlockAll();
  const QString before = JohnTexts();
  const QString moved = dir.filePath(QStringLiteral("moved/family.fdb"));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("moved")));
  // The file is moved and rewritten at the new place, so the chart's stored path now points at
  // nothing.
  ASSERT_TRUE(QFile::rename(fdb, moved));
  ASSERT_TRUE(WriteFamily(moved, 1851));

  UpdateTextResult r = UpdateAll();
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0].FileName, fdb);
  // A missing file leaves every text exactly as it was.
  EXPECT_EQ(JohnTexts(), before);

  // "Replace" is offered only for an existing family file other than the entry's.
  const TDBLink& entry = doc.DatabaseList()[0];
  // Replacement is refused for the entry's own path, for a path that does not exist, and for an
  // existing file that is not a family file.
  EXPECT_FALSE(CanReplaceDatabase(entry, fdb));
  EXPECT_FALSE(CanReplaceDatabase(entry, dir.filePath(QStringLiteral("nowhere.fdb"))));
  QFile other(dir.filePath(QStringLiteral("notes.txt")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  EXPECT_FALSE(CanReplaceDatabase(entry, other.fileName()));
  EXPECT_TRUE(CanReplaceDatabase(entry, moved));

  const int undoBefore = doc.UndoIndex();
  // Replacing database 0 adds exactly one undo step.
  ASSERT_TRUE(ReplaceDatabase(doc, 0, moved));
  EXPECT_EQ(doc.DatabaseList()[0].FileName, moved);
  EXPECT_EQ(doc.UndoIndex(), undoBefore + 1);
  r = UpdateAll();
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_TRUE(JohnTexts().contains(u"1851"));

  // The replacement is an undo step of its own.
  doc.Undo();
  EXPECT_EQ(doc.DatabaseList()[0].FileName, fdb);
}

TEST_F(TextUpdateTest, GedcomLinkedTextIsRefusedWithItsReason) {
  // A database entry for a .ged file, with two texts linked to records 1 and 2 through it.
  doc.DatabaseList().push_back(TDBLink{dir.filePath(QStringLiteral("tree.ged")), 2, false});
  for (int i = 0; i < 2; ++i) {
    auto t = std::make_unique<TChartText>(-1);
    t->Text = QStringLiteral("as drawn");
    t->Link = TTreeLink{0, QStringLiteral("tblIR"), 1 + i, QStringLiteral("<Surname>"), 0};
    doc.AddElement(std::move(t));
  }
  const UpdateTextResult r = UpdateAll();
  // Two texts from one GEDCOM database give one error, and neither text changes.
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_TRUE(r.Errors[0].Reason.contains(u"GEDCOM")) << qPrintable(r.Errors[0].Reason);
  EXPECT_EQ(r.Changed, 0);
}

TEST_F(TextUpdateTest, AbortStopsTheWalk) {
  Draw();
  UnlockAll();
  ASSERT_TRUE(WriteFamily(fdb, 1851));
  const int ends = progress.Ends;
  // The scripted progress aborts at step 1, so only one element is visited although the chart
  // holds more, and the progress run is still ended.
  progress.AbortAtStep = 1;
  const UpdateTextResult r = UpdateAll();
  EXPECT_TRUE(r.Aborted);
  ASSERT_GT(doc.Elements().size(), 1u);
  EXPECT_EQ(r.Visited, 1);
  EXPECT_EQ(progress.Ends, ends + 1);
}

TEST_F(TextUpdateTest, SelectionOnlyVisitsSelectedTopLevelElements) {
  for (int i = 0; i < 3; ++i)
    doc.AddElement(std::make_unique<TChartText>(-1));
  Selection sel;
  EditContext ctx{&sel, nullptr, nullptr};
  // Selecting the middle of three free texts makes it the only element returned when the selection
  // is asked for; without it all three are returned.
  doc.Elements()[1]->Select(ctx, false, false);
  const auto chosen = ElementsToUpdate(doc.Elements(), true);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], doc.Elements()[1].get());
  EXPECT_EQ(ElementsToUpdate(doc.Elements(), false).size(), 3u);
}

} // namespace
} // namespace sylvoran
