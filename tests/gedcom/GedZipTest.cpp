// GEDZIP archives: the GEDCOM file inside is imported, the pictures it names are taken from the
// archive and nothing else; a damaged archive is refused with a message.
#include "GedTestUtil.h"

#include "../support/ZipMaker.h"
#include "gedcom/GedZip.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace sylvoran {
namespace {

using testing::GedImportFixture;

using testing::MakeZip;

// Reads the PNG from the test data; EXPECT rather than ASSERT because the helper returns a value,
// and a failed open gives empty bytes.
QByteArray Picture() {
  QFile f(QStringLiteral(SYLVORAN_TESTDATA_DIR "/pictures/ImgFile.PNG"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Builds a minimal GEDCOM 7 file: Ann points to media object O1, whose FILE line is filePath
// exactly as given, so tests can pass escaped or hostile paths; Bob has no picture.
QByteArray FamilyWithPicture(const QByteArray& filePath) {
  return "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 OBJE @O1@\n"
         "0 @I2@ INDI\n1 NAME Bob /Lee/\n"
         "0 @O1@ OBJE\n1 FILE " +
         filePath + "\n2 FORM image/png\n0 TRLR\n";
}

class GedZip : public ::testing::Test, public GedImportFixture {
protected:
  // One "TypeCodeSpaceFilename" string per Pictures row, e.g. "P1 1_my photo.png" for the picture
  // of person 1.
  QStringList PictureRows() {
    QStringList out;
    for (const QVariantList& r :
         Rows(QStringLiteral("SELECT RecordType, RecordCode, Filename FROM Pictures")))
      out << QStringLiteral("%1%2 %3").arg(r[0].toString()).arg(r[1].toInt()).arg(r[2].toString());
    return out;
  }
  QString PicturesFolder() const { return paths.TempFolder + QStringLiteral("/Pictures"); }
  // Every file below the test's folder, to see that nothing was written where it must not be.
  QStringList FilesWritten() const {
    QStringList out;
    // Hidden files and subfolders are included and the paths are made relative to the test folder,
    // so any stray file is found wherever it lands.
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
      out << QDir(dir.path()).relativeFilePath(it.next());
    out.sort();
    return out;
  }
};

// The FILE value is percent-encoded ("my%20photo") while the archive entry has a real space, so
// the import has to decode the path to find the entry.
TEST_F(GedZip, ImportsTheFileAndItsPicture) {
  const QByteArray png = Picture();
  const QString path = Write(QStringLiteral("family.gdz"),
                             MakeZip({{"gedcom.ged", FamilyWithPicture("media/my%20photo.png")},
                                      {"media/my photo.png", png}}));
  const GedImportResult r = Import(path);
  ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
  EXPECT_EQ(r.Version, QStringLiteral("GEDCOM 7.0"));
  EXPECT_EQ(r.ErrorCount, 0) << LogErrors().join('|').toStdString();
  EXPECT_EQ(Count("People"), 2);
  // The picture is stored under the name "1_my photo.png" in the pictures folder, and the copy
  // must match the archive's bytes exactly.
  EXPECT_EQ(PictureRows(), QStringList{QStringLiteral("P1 1_my photo.png")});
  QFile copy(PicturesFolder() + QStringLiteral("/1_my photo.png"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), png);
}

// A FILE path that would leave the archive, or that names a file of the computer, is not
// followed, and nothing is written outside the pictures folder.
TEST_F(GedZip, PathsNeverLeaveTheArchive) {
  const QByteArray png = Picture();
  // Each path escapes in its own way: a parent step, a parent step after a folder, an encoded
  // parent step, an absolute path, a file URL and a drive letter.
  for (const QByteArray& filePath :
       {QByteArray("../secret.png"), QByteArray("media/../../secret.png"),
        QByteArray("%2E%2E/secret.png"), QByteArray("/tmp/secret.png"),
        QByteArray("file:///tmp/secret.png"), QByteArray("C:/secret.png")}) {
    SCOPED_TRACE(filePath.constData());
    // The archive also holds entries named like the escaping targets, so a reader that followed
    // the path literally would find something to copy.
    const QString path =
        Write(QStringLiteral("evil.gdz"), MakeZip({{"gedcom.ged", FamilyWithPicture(filePath)},
                                                   {"../secret.png", png},
                                                   {"/tmp/secret.png", png},
                                                   {"secret.png", png}}));
    const GedImportResult r = Import(path);
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(Count("People"), 2);
    EXPECT_TRUE(PictureRows().isEmpty());
    EXPECT_TRUE(LogText().contains(QStringLiteral("not taken from the archive")))
        << qPrintable(LogText());
    // No file anywhere below the test folder may have "secret" in its relative path, whether or
    // not it is inside the pictures folder.
    for (const QString& f : FilesWritten())
      EXPECT_FALSE(f.contains(QStringLiteral("secret"))) << qPrintable(f);
  }
}

// A damaged archive, or one without its GEDCOM file, is refused with a message that says so.
TEST_F(GedZip, DamagedArchivesAreRefused) {
  // A valid archive from which the damaged cases are cut.
  const QByteArray good =
      MakeZip({{"gedcom.ged", FamilyWithPicture("a.png")}, {"a.png", Picture()}});
  // Each case pairs the bytes with the text the error must contain.
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Says;
  } cases[] = {
      {"truncated", good.first(good.size() / 2), "not a readable GEDZIP archive"},
      {"cut before its directory", good.first(good.size() - 30), "not a readable GEDZIP archive"},
      {"no archive", QByteArray("0 HEAD\n0 TRLR\n"), "not a readable GEDZIP archive"},
      {"empty", QByteArray(), "not a readable GEDZIP archive"},
      {"no gedcom.ged", MakeZip({{"other.ged", "0 HEAD\n0 TRLR\n"}}), "holds no gedcom.ged"},
  };
  // Cutting the last 30 bytes removes the ZIP end-of-central-directory record, which is at least
  // 22 bytes long and sits at the end of the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const GedImportResult r = Import(Write(QStringLiteral("bad.gdz"), c.Bytes));
    // Every case fails at opening, not later in the import.
    EXPECT_EQ(r.Result, GedImportResult::Status::OpenFailed);
    EXPECT_TRUE(r.Error.contains(QString::fromLatin1(c.Says))) << qPrintable(r.Error);
    // The message names either the archive or the missing entry, so the user can tell which file
    // is at fault.
    EXPECT_TRUE(r.Error.contains(QStringLiteral("bad.gdz")) ||
                r.Error.contains(QStringLiteral("gedcom.ged")))
        << qPrintable(r.Error);
  }
}

// Entries are read with limits: one larger than allowed is refused whole, whatever the archive
// says its size is.
TEST(GedZipReader, EntriesAreReadWithinTheirLimits) {
  // The entry is 100000 bytes and the limit is set to 50000, so it is twice too large.
  const QByteArray big(100000, 'x');
  const QByteArray bytes = MakeZip({{"gedcom.ged", "0 HEAD\n0 TRLR\n"}, {"big.bin", big}});
  TGedZip zip;
  TGedZip::Limits limits;
  limits.MaxEntry = 50000;
  zip.SetLimits(limits);
  // The archive itself opens; the limit is only applied when an entry is read.
  ASSERT_TRUE(zip.OpenBytes(bytes)) << qPrintable(zip.Error());
  QByteArray out;
  // The read fails as a whole: out stays empty instead of holding the first 50000 bytes.
  EXPECT_FALSE(zip.ReadLinkedFile(QStringLiteral("big.bin"), out));
  EXPECT_TRUE(zip.Error().contains(QStringLiteral("larger than"))) << qPrintable(zip.Error());
  EXPECT_TRUE(out.isEmpty());
  // ReadLinkedFile refuses the GEDCOM entry itself even though it is small; only ReadGedcom
  // returns it.
  EXPECT_FALSE(zip.ReadLinkedFile(QStringLiteral("gedcom.ged"), out))
      << "the GEDCOM file is no picture";
  ASSERT_TRUE(zip.ReadGedcom(out));
  EXPECT_EQ(out, QByteArray("0 HEAD\n0 TRLR\n"));
}

// EntryName decodes percent escapes as UTF-8 (%C3%BC gives "ü") and drops "./" and doubled
// slashes; anything that climbs out, is absolute, is a URL, a network or drive path, or contains a
// backslash (even one encoded as %5C) gives an empty name, as does empty input.
TEST(GedZipReader, EntryNamesOfFilePaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"photo.jpg", "photo.jpg"},
      {"media/my%20photo.jpg", "media/my photo.jpg"},
      {"./media//a.jpg", "media/a.jpg"},
      {"m%C3%BCller.jpg", "müller.jpg"},
      {"../a.jpg", ""},
      {"media/../../a.jpg", ""},
      {"media/%2e%2e/a.jpg", ""},
      {"/etc/passwd", ""},
      {"file:///etc/passwd", ""},
      {"https://example.org/a.jpg", ""},
      {"//server/share/a.jpg", ""},
      {"C:/a.jpg", ""},
      {"C:\\a.jpg", ""},
      {"a%5Cb.jpg", ""},
      {"", ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(TGedZip::EntryName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace
} // namespace sylvoran
