// Descendant trees from real GEDCOM files: through the temporary database, and through a Jet
// family file written from it, which must give the same chart.

#include "../support/TestServices.h"
#include "../support/ZipMaker.h"

#include "FamilyExport.h"
#include "chart/ChartText.h"
#include "document/ChartDocument.h"
#include "editor/TreeApply.h"
#include "family/JetFamilySource.h"
#include "family/TempDbSource.h"
#include "gedcom/GedImport.h"
#include "gedcom/TempDatabase.h"
#include "settings/Preferences.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace sylvoran {
namespace {

class GedcomTreeTest : public ::testing::Test {
protected:
  // gtest builds a fresh fixture for each test, so these settings, and any a test changes later
  // such as Boxed or IncludePictures, hold for that test only.
  void SetUp() override {
    prefs.GridOn = false;
    prefs.RootSelection.AddStatistics = false;
  }

  // Imports a file of the shared test data; skips the test when it is absent.
  std::unique_ptr<TempDbSource> Import(const char* name) {
    return ImportPath(QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/") + QLatin1String(name));
  }
  // Imports a file into a temporary database of its own (`folder` in the test's folder).
  std::unique_ptr<TempDbSource>
  ImportPath(const QString& path, const QString& folder = QStringLiteral("Sylvoran_Temp")) {
    // A missing file yields null without recording a failure, and the callers then skip. A failed
    // import or open records a non-fatal failure but still returns what Open gave, so callers must
    // check the pointer.
    if (!QFileInfo::exists(path))
      return nullptr;
    GedImportPaths paths;
    paths.GrammarFile = QStringLiteral(SYLVORAN_DATA_DIR "/GED55.GMR");
    // The error log and the temporary database both live in the fixture's QTemporaryDir. Different
    // folder names keep two imports in one test apart.
    paths.ErrorLog = dir.filePath(QStringLiteral("GedErr.txt"));
    paths.TempFolder = dir.filePath(folder);
    GedImportOptions options;
    testing::ScriptedMessageService quiet;
    SilentProgress silent;
    const GedImportResult r = RunGedcomImport(path, options, dates, quiet, silent, paths);
    EXPECT_TRUE(r.Ok()) << r.Error.toStdString();
    QString error;
    // The source is opened from the folder the import just filled, using the same DateSettings
    // calendar the import ran with.
    auto source = TempDbSource::Open(paths.TempFolder, path, dates.Calendar, &error);
    EXPECT_TRUE(source) << error.toStdString();
    return source;
  }

  // Scans people in RIN order and returns the first whose given name and surname both match
  // exactly. It returns 0 when nobody matches, which every caller rejects with ASSERT_GT.
  static RecordId FindPerson(const FamilySource& source, const QString& given,
                             const QString& surname) {
    for (const PersonGridRow& row : source.PersonGrid(PersonGridOrder::Rin)) {
      if (row.GivenName == given && row.Surname == surname)
        return row.Idir;
    }
    return 0;
  }

  // Everyone below the root, through the marriages on either side.
  static QSet<RecordId> Descendants(const FamilySource& source, RecordId root) {
    // Breadth-first walk: the root is in the result and spouses are not. `seen` stops a child
    // reached through more than one family from being queued twice. For example, a root whose
    // family F1 holds C1 and C2, where C1 is husband in F2 holding G1, gives {root, C1, C2, G1}.
    QSet<RecordId> seen{root};
    std::deque<RecordId> todo{root};
    while (!todo.empty()) {
      const RecordId p = todo.front();
      todo.pop_front();
      // Marriages takes a role, so each person is looked up both as husband and as wife to reach
      // every family they belong to as a spouse.
      for (const SpouseRole role : {SpouseRole::Husband, SpouseRole::Wife}) {
        for (const MarriageLink& m : source.Marriages(p, role)) {
          for (const ChildLink& c : source.Children(m.Family)) {
            if (!seen.contains(c.Child)) {
              seen.insert(c.Child);
              todo.push_back(c.Child);
            }
          }
        }
      }
    }
    return seen;
  }

  // Every chart here uses the fixture's prefs, progress and message services, so a setting changed
  // in a test applies to each Build after the change.
  DescendantChartResult Build(const FamilySource& source, RecordId root, ChartDocument& doc) {
    return BuildDescendantChart(source, root, prefs, doc, progress, messages);
  }

  QTemporaryDir dir;
  DateSettings dates;
  Preferences prefs;
  testing::ScriptedMessageService messages;
  testing::ScriptedProgress progress;
};

TEST_F(GedcomTreeTest, TortureTestMatriarchHasFiveGenerationsBelowHer) {
  const auto source = Import("TGC55CLF.ged");
  if (!source)
    GTEST_SKIP() << "TGC55CLF.ged is not in the shared test data";
  const RecordId root = FindPerson(*source, "Torture GEDCOM", "Matriarch");
  ASSERT_GT(root, 0);
  ChartDocument doc;
  const DescendantChartResult r = Build(*source, root, doc);
  ASSERT_TRUE(r.Built());
  // Her great-great-great-grandchildren are the fifth generation below her; the statistics
  // count her own generation too.
  EXPECT_EQ(r.Generations, 1 + 5);
  // Collects the record number of each text element linked to the person table. Spouses may be
  // shown too, so the loop below only requires the descendants to be among them.
  QSet<RecordId> shown;
  ForEachElement(doc.Elements(), [&](TChartElement& e) {
    if (e.Kind == ekText) {
      const TTreeLink& link = static_cast<TChartText&>(e).Link;
      if (link.TableName == QLatin1String(kPersonTable))
        shown.insert(link.RecordId);
    }
  });
  for (const RecordId d : Descendants(*source, root))
    EXPECT_TRUE(shown.contains(d)) << "no box for person " << d;
  // The document state must pass the invariant check, which is expected to report nothing.
  EXPECT_EQ(QString(), CheckStateInvariants(doc.State()));
}

TEST_F(GedcomTreeTest, Royal92GivesTheSameChartFromGedcomAndFromTheFamilyFile) {
  const auto gedcom = Import("royal92.ged");
  if (!gedcom)
    GTEST_SKIP() << "royal92.ged is not in the shared test data";
  // The family file is written inside the temporary directory, so it is removed along with the
  // fixture.
  const QString fdb = dir.filePath(QStringLiteral("royal92.fdb"));
  const FamilyExportResult written = WriteFamilyFile(*gedcom, fdb);
  ASSERT_TRUE(written.Ok) << written.Error.toStdString();
  EXPECT_TRUE(written.Warnings.isEmpty()) << written.Warnings.join("\n").toStdString();
  QString error;
  const auto jet = JetFamilySource::Open(fdb, &error);
  ASSERT_TRUE(jet) << error.toStdString();
  ASSERT_TRUE(jet->ReadSettings(&error)) << error.toStdString();

  // The root is found in the GEDCOM source and its number is used for both charts. The comparison
  // therefore relies on the family file keeping the temporary database's record numbers.
  const RecordId root = FindPerson(*gedcom, "Victoria", "Hanover");
  ASSERT_GT(root, 0);
  ChartDocument a;
  ChartDocument b;
  const DescendantChartResult ra = Build(*gedcom, root, a);
  const DescendantChartResult rb = Build(*jet, root, b);
  ASSERT_TRUE(ra.Built());
  ASSERT_TRUE(rb.Built());
  // The lower bound stops both sides from agreeing on a nearly empty chart.
  EXPECT_GT(ra.People, 100);
  EXPECT_EQ(ra.People, rb.People);
  EXPECT_EQ(ra.Families, rb.Families);
  EXPECT_EQ(ra.Generations, rb.Generations);

  // Element by element: kind, place, size and text.
  std::vector<TChartElement*> ea, eb;
  // Both lists are filled in traversal order, so element i of one chart is paired with element i
  // of the other. The same elements in a different order fail the comparison.
  ForEachElement(a.Elements(), [&](TChartElement& e) { ea.push_back(&e); });
  ForEachElement(b.Elements(), [&](TChartElement& e) { eb.push_back(&e); });
  ASSERT_EQ(ea.size(), eb.size());
  for (size_t i = 0; i < ea.size(); ++i) {
    const TChartElement& x = *ea[i];
    const TChartElement& y = *eb[i];
    // Each assertion streams the index, so a failure names the first element that differs.
    ASSERT_EQ(x.Kind, y.Kind) << i;
    ASSERT_EQ(x.Bounds(), y.Bounds()) << i;
    if (x.Kind == ekText) {
      ASSERT_EQ(static_cast<const TChartText&>(x).Text, static_cast<const TChartText&>(y).Text)
          << i;
    }
  }
  // And the chart files differ only in the name of the linked database.
  ASSERT_EQ(b.DatabaseList().size(), 1u);
  // The size is checked before indexing. The Jet chart's database file name is then replaced by
  // the GEDCOM chart's, since that name is the one expected difference, and the saved bytes must
  // then match exactly.
  b.DatabaseList()[0].FileName = a.DatabaseList()[0].FileName;
  QByteArray bytesA, bytesB;
  ASSERT_TRUE(a.ChartBytes(bytesA));
  ASSERT_TRUE(b.ChartBytes(bytesB));
  EXPECT_TRUE(bytesA == bytesB);
}

TEST_F(GedcomTreeTest, Royal92AncestorChartsAreTheSameFromGedcomAndFromTheFamilyFile) {
  const auto gedcom = Import("royal92.ged");
  if (!gedcom)
    GTEST_SKIP() << "royal92.ged is not in the shared test data";
  const QString fdb = dir.filePath(QStringLiteral("royal92.fdb"));
  // Only Ok is checked here; the export's warnings are already checked in the descendant
  // comparison.
  ASSERT_TRUE(WriteFamilyFile(*gedcom, fdb).Ok);
  QString error;
  const auto jet = JetFamilySource::Open(fdb, &error);
  ASSERT_TRUE(jet) << error.toStdString();
  ASSERT_TRUE(jet->ReadSettings(&error)) << error.toStdString();
  const RecordId root = FindPerson(*gedcom, "William Arthur Philip", "Windsor");
  ASSERT_GT(root, 0);
  // Boxed boxes are switched on for both chart kinds in this test only.
  prefs.RootSelection.Boxed = true;
  for (const ImportKind kind : {ImportKind::Ancestral, ImportKind::Wheel}) {
    // The trace shows the kind's integer value in any failure inside the loop.
    SCOPED_TRACE(static_cast<int>(kind));
    ChartDocument a;
    ChartDocument b;
    // Each kind builds a fresh pair of documents, one from the temporary database and one from the
    // family file, using the same root number.
    const TreeChartResult ra = BuildTreeChart(kind, *gedcom, root, prefs, a, progress, messages);
    const TreeChartResult rb = BuildTreeChart(kind, *jet, root, prefs, b, progress, messages);
    ASSERT_TRUE(ra.Built());
    ASSERT_TRUE(rb.Built());
    // His ancestry reaches back well beyond Victoria.
    EXPECT_GT(ra.People, 50);
    EXPECT_GT(ra.Generations, 8);
    EXPECT_EQ(ra.People, rb.People);
    EXPECT_EQ(ra.Families, rb.Families);
    EXPECT_EQ(ra.Generations, rb.Generations);
    ASSERT_EQ(b.DatabaseList().size(), 1u);
    // As in the descendant test, only the linked database name may differ before the bytes are
    // compared.
    b.DatabaseList()[0].FileName = a.DatabaseList()[0].FileName;
    QByteArray bytesA, bytesB;
    ASSERT_TRUE(a.ChartBytes(bytesA));
    ASSERT_TRUE(b.ChartBytes(bytesB));
    EXPECT_TRUE(bytesA == bytesB);
  }
}

// The same people written as GEDCOM 7 (the header of a GEDCOM 7 file before the same records)
// give the same chart as the 5.5 file: a couple of two men, and a woman married twice.
TEST_F(GedcomTreeTest, Gedcom7GivesTheSameChartAsGedcom55) {
  for (const char* name : {"SSMARR.GED", "REMARR.GED"}) {
    SCOPED_TRACE(name);
    const QString path = QStringLiteral(SYLVORAN_TESTDATA_DIR "/gedcom/") + QLatin1String(name);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
      GTEST_SKIP() << name << " is not in the shared test data";
    const QByteArray classic = in.readAll();
    // The new header replaces everything before the first record: indexOf finds the newline before
    // the first level-0 line starting with a cross-reference, and +1 skips that newline. With no
    // such line indexOf gives -1, so the slice starts at 0 and the whole file follows the new
    // header.
    const QByteArray version7 =
        "0 HEAD\n1 GEDC\n2 VERS 7.0\n" + classic.sliced(classic.indexOf("\n0 @") + 1);
    const QString path7 = dir.filePath(QStringLiteral("v7_") + QLatin1String(name));
    QFile out(path7);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(version7);
    out.close();

    ChartDocument a;
    ChartDocument b;
    // Separate folder names keep the two imports in separate temporary databases.
    const auto source55 = ImportPath(path, QStringLiteral("temp55"));
    const auto source7 = ImportPath(path7, QStringLiteral("temp7"));
    ASSERT_TRUE(source55 && source7);
    // The first person in RIN order of the 5.5 import is the root for both charts, so the test
    // relies on both imports numbering the same people alike.
    const RecordId root = source55->PersonGrid(PersonGridOrder::Rin).front().Idir;
    const DescendantChartResult ra = Build(*source55, root, a);
    const DescendantChartResult rb = Build(*source7, root, b);
    ASSERT_TRUE(ra.Built());
    ASSERT_TRUE(rb.Built());
    EXPECT_GE(ra.People, 1);
    EXPECT_EQ(ra.People, rb.People);
    // Generations are not compared here; the people and family counts and the saved bytes are.
    EXPECT_EQ(ra.Families, rb.Families);
    ASSERT_EQ(b.DatabaseList().size(), 1u);
    b.DatabaseList()[0].FileName = a.DatabaseList()[0].FileName;
    QByteArray bytesA, bytesB;
    ASSERT_TRUE(a.ChartBytes(bytesA));
    ASSERT_TRUE(b.ChartBytes(bytesB));
    EXPECT_TRUE(bytesA == bytesB);
  }
}

// A GEDZIP archive: the picture a person points to is taken from the archive and drawn in the
// person's box when pictures are on.
TEST_F(GedcomTreeTest, GedzipPictureIsDrawnInTheBox) {
  QFile png(QStringLiteral(SYLVORAN_TESTDATA_DIR "/pictures/ImgFile.PNG"));
  if (!png.open(QIODevice::ReadOnly))
    GTEST_SKIP() << "ImgFile.PNG is not in the shared test data";
  const QByteArray picture = png.readAll();
  // Ann (I1) is wife in F1 and points to object O1, whose FILE path matches the archive entry
  // photos/ann.png written below.
  const QByteArray gedcom = "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                            "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 FAMS @F1@\n1 OBJE @O1@\n"
                            "0 @I2@ INDI\n1 NAME Cleo /Fox/\n1 SEX F\n1 FAMS @F1@\n"
                            "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
                            "0 @O1@ OBJE\n1 FILE photos/ann.png\n2 FORM image/png\n0 TRLR\n";
  const QString path = dir.filePath(QStringLiteral("family.gdz"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The archive holds the GEDCOM text and the picture under that same path.
  out.write(testing::MakeZip({{"gedcom.ged", gedcom}, {"photos/ann.png", picture}}));
  out.close();
  const auto source = ImportPath(path);
  ASSERT_TRUE(source);
  const RecordId ann = FindPerson(*source, QStringLiteral("Ann"), QStringLiteral("Lee"));
  ASSERT_GT(ann, 0);
  // Ann must come back with exactly one picture link, and its path must name a file that exists on
  // disk, not one still inside the archive.
  const QList<PictureLink> links = source->Pictures(OwnerKind::Person, ann);
  ASSERT_EQ(links.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(links[0].FilePath)) << links[0].FilePath.toStdString();

  // The same source is charted with pictures off and then on, and only the second pass should draw
  // one image element.
  for (const bool on : {false, true}) {
    prefs.RootSelection.IncludePictures = on;
    ChartDocument doc;
    const DescendantChartResult r = Build(*source, ann, doc);
    ASSERT_TRUE(r.Built());
    int images = 0;
    // The bool comparison adds 1 for each image element.
    ForEachElement(doc.Elements(), [&](TChartElement& e) { images += e.Kind == ekImage; });
    EXPECT_EQ(images, on ? 1 : 0);
  }
}

} // namespace
} // namespace sylvoran
