// Inputs that are not plain GEDCOM files on disk: pipes and FIFOs, files that are no GEDCOM at
// all, and a temporary database that an earlier import left damaged.
#include "../support/TestServices.h"
#include "GedTestUtil.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sylvoran {
namespace {

using testing::Ged;
using testing::GedImportFixture;

// `people` people, each in a family with the next, so that every record is needed.
QByteArray ManyPeople(int people) {
  QByteArray records;
  for (int i = 1; i <= people; ++i) {
    records += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Person" + QByteArray::number(i) +
               " /Line/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Somewhere\n";
  }
  return Ged(records);
}

// Writes bytes into a FIFO from a thread of its own, as a shell's "<(cat file)" or a program
// feeding a named pipe does.
class FifoWriter {
public:
  FifoWriter(QString path, QByteArray bytes) : path_(std::move(path)) {
    created_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
    if (created_) {
      thread_ = std::thread([this, bytes = std::move(bytes)] {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY);
        if (fd < 0)
          return;
        qsizetype done = 0;
        while (done < bytes.size()) {
          const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
          if (n <= 0)
            break;
          done += n;
        }
        ::close(fd);
      });
    }
  }
  ~FifoWriter() {
    // A reader that is still waiting for a writer (the pipe opened a second time) is let go.
    ReleaseReader();
    if (thread_.joinable())
      thread_.join();
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

  bool Created() const { return created_; }
  const QString& Path() const { return path_; }

  // Opens and closes the FIFO for writing: a reader blocked in open() sees the end at once.
  void ReleaseReader() const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
      ::close(fd);
  }

private:
  QString path_;
  bool created_ = false;
  std::thread thread_;
};

struct FifoCase {
  const char* Name;
  int People;
};

void PrintTo(const FifoCase& c, std::ostream* os) {
  *os << c.Name;
}

class GedFromFifo : public ::testing::TestWithParam<FifoCase>, public GedImportFixture {};

// The file is read once: a second look at the header took a block of a pipe away (more than
// the pipe holds) or waited for a writer that had already gone (less than it holds).
TEST_P(GedFromFifo, ReadsEveryRecordOnce) {
  const QByteArray bytes = ManyPeople(GetParam().People);
  FifoWriter writer(dir.filePath(QStringLiteral("pipe.ged")), bytes);
  ASSERT_TRUE(writer.Created());
  auto import = std::async(std::launch::async, [this, &writer] { return Import(writer.Path()); });
  const bool finished = import.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (!finished) {
    writer.ReleaseReader();
    import.wait();
  }
  EXPECT_TRUE(finished) << "the import waited for a writer that had gone";
  const GedImportResult r = import.get();
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_EQ(Count(QStringLiteral("People")), GetParam().People);
  EXPECT_EQ(r.ErrorCount, 0) << LogText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GedFromFifo,
                         ::testing::Values(FifoCase{"smaller_than_the_pipe", 3},
                                           FifoCase{"larger_than_the_pipe", 3000}));

class GedNotGedcom : public ::testing::Test, public GedImportFixture {};

TEST_F(GedNotGedcom, FilesWithoutAHeaderAreRefused) {
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"blank lines", QByteArray("\n\r\n   \n")},
      {"byte-order mark alone", QByteArray("\xEF\xBB\xBF")},
      {"zero bytes", QByteArray(4096, '\0')},
      {"random bytes", QByteArray("\x8F\x13\xC7\x02\xFE\x41\x99\x00\x7F\x3B\xD4\x10", 12)},
      {"chart file",
       QByteArray("\x12\0\0\0", 4) + "##Sylvoran4_Data##" + QByteArray("\xC2\x01\0\0", 4)},
      {"text", QByteArray("Dear family,\nhere are the names.\n")},
      {"records without a header", QByteArray("0 @I1@ INDI\n1 NAME Ann /Lee/\n0 TRLR\n")},
      {"header further down", QByteArray("1 NAME x\n0 HEAD\n1 CHAR ANSI\n0 TRLR\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const GedImportResult r = ImportText(c.Bytes);
    EXPECT_EQ(r.Result, GedImportResult::Status::NotGedcom);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("People")), 0);
  }
  // The progress display begun when the file was opened is ended too.
  testing::ScriptedProgress progress;
  db->Close();
  db->Open(paths.TempFolder);
  importer->PrepareDatabase(*db, Write(QStringLiteral("x.ged"), "x"), QString(), nullptr);
  const GedImportResult r = importer->ImportGEDCOM(*db, dir.filePath(QStringLiteral("x.ged")),
                                                   options, dates, nullptr, &progress);
  EXPECT_EQ(r.Result, GedImportResult::Status::NotGedcom);
  EXPECT_EQ(progress.Begins, progress.Ends);
  EXPECT_FALSE(progress.Running());
}

TEST_F(GedNotGedcom, HeadersInEveryEncodingAreAccepted) {
  const QByteArray records = "0 @I1@ INDI\n1 NAME Ann /Lee/\n";
  QByteArray utf16;
  for (const char c : Ged(records, "UNICODE"))
    utf16 += QByteArray(1, c) + QByteArray(1, '\0');
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"plain", Ged(records)},
      {"utf-8 mark", "\xEF\xBB\xBF" + Ged(records, "UTF-8")},
      {"utf-16 without a mark", utf16},
      {"blank lines and blanks first", "\n\n  " + Ged(records)},
      {"lower case", "0 head\n1 CHAR ANSI\n" + records + "0 TRLR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const GedImportResult r = ImportText(c.Bytes);
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("People")), 1);
  }
}

class GedDamagedDatabase : public ::testing::Test, public GedImportFixture {
protected:
  QString DatabaseFile() const { return QDir(paths.TempFolder).filePath(TTempDatabase::kFileName); }
  QByteArray GoodDatabase() {
    EXPECT_TRUE(ImportText(Ged("0 @I1@ INDI\n1 NAME Old /Import/\n")).Ok());
    db.reset();
    QFile f(DatabaseFile());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  void Replace(const QByteArray& bytes) {
    QFile f(DatabaseFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
};

// The temporary database only holds what an import makes again: whatever left it damaged (an
// import killed half-way, a full disk), the next import starts on a new one.
TEST_F(GedDamagedDatabase, TheNextImportStartsAfresh) {
  const QByteArray good = GoodDatabase();
  ASSERT_GT(good.size(), 4096);
  QByteArray badSchema = good;
  // The text of the schema on the first page, made unreadable.
  const qsizetype create = badSchema.indexOf("CREATE TABLE");
  ASSERT_GT(create, 0);
  badSchema.replace(create, 12, "CREATE TABEL");
  QByteArray badPages = good;
  for (qsizetype i = 4096; i < badPages.size(); i += 97)
    badPages[i] = char(0xA5);
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"garbage", QByteArray(3000, 'x')},
      {"cut after its header", good.left(200)},
      {"cut half-way", good.left(good.size() / 2)},
      {"damaged schema", badSchema},
      {"damaged pages", badPages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Replace(c.Bytes);
    const GedImportResult r = ImportText(Ged("0 @I1@ INDI\n1 NAME Ann /Lee/\n"
                                             "0 @I2@ INDI\n1 NAME Bob /Lee/\n"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("People")), 2);
  }
}

} // namespace
} // namespace sylvoran
