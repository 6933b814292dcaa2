// A GEDCOM file split over several files: the parts are read one after the other, and a part
// that is missing is asked for or reported, never passed over in silence.
#include "GedTestUtil.h"

#include <QFile>

namespace sylvoran {
namespace {

using testing::GedImportFixture;
using testing::TestdataPath;

// Cuts a file between two records, about halfway: the head goes to `first`, the rest to
// `second`.
void SplitBetweenRecords(const QString& source, const QString& first, const QString& second) {
  QFile in(source);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray all = in.readAll();
  const qsizetype cut = all.indexOf("\n0 ", all.size() / 2) + 1;
  ASSERT_GT(cut, 0);
  ASSERT_NE(all.mid(cut, 8), QByteArray("0 TRLR")) << "the cut must leave records on both sides";
  for (const auto& [path, bytes] : {std::pair{first, all.first(cut)}, {second, all.sliced(cut)}}) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
  }
}

struct Counts {
  int People = 0;
  int Families = 0;
  int Errors = 0;
};

Counts CountsOf(GedImportFixture& f) {
  return {f.Count(QStringLiteral("People")), f.Count(QStringLiteral("Families")),
          f.result.ErrorCount};
}

class GedParts : public ::testing::Test {
protected:
  void SetUp() override {
    whole.Import(TestdataPath("royal92.ged"));
    ASSERT_TRUE(whole.result.Ok());
    expected = CountsOf(whole);
    ASSERT_GT(expected.People, 1000);
    first = f.dir.filePath(QStringLiteral("x.ged"));
    part = f.dir.filePath(QStringLiteral("x.G00"));
    SplitBetweenRecords(TestdataPath("royal92.ged"), first, part);
  }

  GedImportFixture whole;
  GedImportFixture f;
  Counts expected;
  QString first;
  QString part;
};

TEST_F(GedParts, ASplitFileImportsWhole) {
  int asked = 0;
  f.askNextPart = [&](const QString&) {
    ++asked;
    return QString();
  };
  const GedImportResult r = f.Import(first);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(asked, 0) << "the part beside the first one is found without asking";
  EXPECT_TRUE(r.MissingPart.isEmpty());
  const Counts got = CountsOf(f);
  EXPECT_EQ(got.People, expected.People);
  EXPECT_EQ(got.Families, expected.Families);
  EXPECT_EQ(got.Errors, expected.Errors);
  EXPECT_EQ(r.Stats2(), whole.result.Stats2());
}

// Without anyone to ask, the import ends with what it read and names the missing part, in the
// result and in the log.
TEST_F(GedParts, AMissingPartIsReported) {
  ASSERT_TRUE(QFile::remove(part));
  const GedImportResult r = f.Import(first);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.MissingPart, part);
  const Counts got = CountsOf(f);
  EXPECT_GT(got.People, 0);
  EXPECT_LT(got.People, expected.People);
  EXPECT_TRUE(f.LogText().contains(QStringLiteral("x.G00, was not found")))
      << qPrintable(f.LogText());
}

// The user points to another folder: a folder without the part is asked about again, the right
// one goes on reading, and the parts after it are looked for there too.
TEST_F(GedParts, TheUserPointsToThePart) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QFile::rename(part, elsewhere.filePath(QStringLiteral("x.G00"))));
  QStringList wanted;
  f.askNextPart = [&](const QString& path) {
    wanted << path;
    return wanted.size() == 1 ? f.dir.filePath(QStringLiteral("nowhere/x.G00"))
                              : elsewhere.filePath(QStringLiteral("x.G00"));
  };
  const GedImportResult r = f.Import(first);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(wanted, (QStringList{part, f.dir.filePath(QStringLiteral("nowhere/x.G00"))}));
  EXPECT_TRUE(r.MissingPart.isEmpty());
  EXPECT_EQ(CountsOf(f).People, expected.People);
}

// Cancel in the window stops the reading: the part is reported missing.
TEST_F(GedParts, CancelEndsTheImportWithWhatWasRead) {
  ASSERT_TRUE(QFile::remove(part));
  int asked = 0;
  f.askNextPart = [&](const QString&) {
    ++asked;
    return QString();
  };
  const GedImportResult r = f.Import(first);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(r.MissingPart, part);
  EXPECT_LT(CountsOf(f).People, expected.People);
}

// A file read to its trailer needs no further part.
TEST_F(GedParts, TheTrailerEndsTheFile) {
  int asked = 0;
  f.askNextPart = [&](const QString&) {
    ++asked;
    return QString();
  };
  const GedImportResult r = f.Import(TestdataPath("royal92.ged"));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(r.MissingPart.isEmpty());
}

} // namespace
} // namespace sylvoran
