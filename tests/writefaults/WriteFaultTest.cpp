// What every writer of a file leaves behind when the writing process is killed midway, when the
// disk is full and when the folder is read-only: the old file whole or the new one whole, and
// in the two error cases a message and the old file.

#include "../document/ChartBytes.h"
#include "../support/TestServices.h"
#include "document/ChartDocument.h"
#include "output/Exporter.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sylvoran {
namespace {

using testing::ScriptedMessageService;
using testing::ScriptedProgress;

// A chart of `count` boxes in rows; its file grows with the count.
std::unique_ptr<ChartDocument> MakeChart(int count) {
  auto doc = std::make_unique<ChartDocument>();
  for (int i = 0; i < count; ++i) {
    doc->AddElement(testing::MakeBox(-1, (i % 40) * 30, (i / 40) * 30, 20, 20));
  }
  return doc;
}

// One way of writing a file. `version` 0 and 1 give two different contents; `Write` returns
// false with the reason when the file could not be written, and reports any message it showed.
struct Writer {
  const char* Name;
  const char* FileName;
  std::function<bool(const QString& file, int version, QString* error, int* messages)> Write;
  bool ShowsMessage; // tells the user itself; otherwise its caller does, with the error text
};

bool SaveChartFile(const QString& file, int version, QString* error, int* messages) {
  auto doc = MakeChart(version == 0 ? 1500 : 2500);
  ScriptedMessageService shown;
  ScriptedProgress progress;
  const bool ok = doc->SaveChart(file, shown, progress);
  *messages = static_cast<int>(shown.Log.size());
  if (!shown.Log.empty()) {
    *error = shown.Log.front().Message;
  }
  return ok;
}

bool ExportFile(const QString& file, int version, QString* error, int* messages) {
  auto doc = MakeChart(version == 0 ? 1500 : 2500);
  ScriptedMessageService shown;
  const bool ok = WriteExport(file, *doc, shown) == 0;
  *messages = static_cast<int>(shown.Log.size());
  if (!shown.Log.empty()) {
    *error = shown.Log.front().Message;
  }
  return ok;
}

bool CommitSettings(const QString& file, int version, QString* error, int* messages) {
  *messages = 0;
  TSettingsFile settings(file);
  settings.Load();
  return settings.Commit(
      [version](TIniFile& ini) {
        for (int i = 0; i < 3000; ++i) {
          ini.WriteString(QStringLiteral("Section%1").arg(i / 100), QStringLiteral("Key%1").arg(i),
                          QStringLiteral("value %1 of version %2").arg(i).arg(version));
        }
      },
      error);
}

const Writer kWriters[] = {
    {"chart save", "chart.syd", SaveChartFile, true},
    {"chart file export", "export.syd", ExportFile, true},
    {"picture export", "export.png", ExportFile, true},
    {"settings file", "Sylvoran.ini", CommitSettings, false},
};

QByteArray ReadAll(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two contents of a writer, as it writes them into an empty folder.
std::array<QByteArray, 2> Contents(const Writer& w, const QTemporaryDir& scratch) {
  std::array<QByteArray, 2> contents;
  for (int version : {0, 1}) {
    const QString file = scratch.filePath(QStringLiteral("v%1-").arg(version) + w.FileName);
    QString error;
    int messages = 0;
    EXPECT_TRUE(w.Write(file, version, &error, &messages)) << w.Name << ": " << qPrintable(error);
    contents[version] = ReadAll(file);
  }
  EXPECT_FALSE(contents[0].isEmpty());
  EXPECT_NE(contents[0], contents[1]);
  return contents;
}

TEST(WriteKillTest, KilledWriterLeavesTheOldOrTheNewFileWhole) {
  std::mt19937 random(20261214);
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.Name);
    QTemporaryDir scratch;
    const std::array<QByteArray, 2> contents = Contents(w, scratch);
    const QString file = scratch.filePath(QString::fromLatin1(w.FileName));
    ASSERT_TRUE(QFile::copy(scratch.filePath(QStringLiteral("v0-") + w.FileName), file));

    int seen[2] = {0, 0};
    for (int round = 0; round < 12; ++round) {
      int pipeFds[2];
      ASSERT_EQ(pipe(pipeFds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0) << std::strerror(errno);
      if (child == 0) {
        // Writes the two versions by turns until killed; a byte on the pipe after each write.
        close(pipeFds[0]);
        for (int i = 1;; ++i) {
          QString error;
          int messages = 0;
          const char ok = w.Write(file, i % 2, &error, &messages) ? 1 : 0;
          if (write(pipeFds[1], &ok, 1) != 1 || !ok) {
            _exit(3);
          }
        }
      }
      close(pipeFds[1]);
      // Let it finish a write or two, then kill it at some moment of the next.
      const int writesFirst = std::uniform_int_distribution<int>(1, 2)(random);
      for (int i = 0; i < writesFirst; ++i) {
        char ok = 0;
        ASSERT_EQ(read(pipeFds[0], &ok, 1), 1) << "the writing process ended";
        ASSERT_EQ(ok, 1) << "the writing process failed to write";
      }
      usleep(std::uniform_int_distribution<int>(0, 40000)(random));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      close(pipeFds[0]);
      EXPECT_TRUE(WIFSIGNALED(status));

      const QByteArray now = ReadAll(file);
      const int version = now == contents[0] ? 0 : now == contents[1] ? 1 : -1;
      ASSERT_NE(version, -1) << "round " << round << ": a file of " << now.size()
                             << " bytes, neither the old nor the new one";
      ++seen[version];
    }
    std::printf("%s: %d kills left the first version, %d the second\n", w.Name, seen[0], seen[1]);
  }
}

// A small tmpfs of our own, made read-only or filled up; the tests that need one run as root.
class MountedFolder {
public:
  // Empty when mounted; otherwise why not.
  QString Mount(const QString& sizeOption) {
    if (!dir_.isValid()) {
      return QStringLiteral("no temporary folder");
    }
    const QByteArray target = QFile::encodeName(dir_.path());
    const QByteArray options = sizeOption.toLatin1();
    if (mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
      return QStringLiteral("mounting a tmpfs failed: %1")
          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    mounted_ = true;
    return {};
  }
  QString RemountReadOnly() {
    const QByteArray target = QFile::encodeName(dir_.path());
    if (mount("tmpfs", target.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return QStringLiteral("remounting read-only failed: %1")
          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {};
  }
  ~MountedFolder() {
    if (mounted_) {
      umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
  }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }

private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

// Fills the file system of `folder` until no byte more fits.
void FillUp(const QString& filler) {
  QFile f(filler);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const QByteArray block(4096, 'x');
  while (f.write(block) == block.size()) {
  }
  while (f.write("x", 1) == 1) {
  }
}

enum class Fault { FullDisk, ReadOnly };

void ExpectEveryWriteFails(Fault fault) {
  if (geteuid() != 0 && fault == Fault::FullDisk) {
    GTEST_SKIP() << "a full disk needs a tmpfs of our own, and mounting one needs root";
  }
  QTemporaryDir scratch;
  MountedFolder mounted;
  QTemporaryDir plain;
  const bool useMount = geteuid() == 0;
  if (useMount) {
    const QString why = mounted.Mount(QStringLiteral("size=8m"));
    ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
  }
  auto place = [&](const char* name) {
    return useMount ? mounted.FilePath(QString::fromLatin1(name))
                    : plain.filePath(QString::fromLatin1(name));
  };
  // The old files, whole, before the fault.
  std::vector<QByteArray> old;
  for (const Writer& w : kWriters) {
    QString error;
    int messages = 0;
    ASSERT_TRUE(w.Write(place(w.FileName), 0, &error, &messages)) << w.Name;
    old.push_back(ReadAll(place(w.FileName)));
  }
  if (fault == Fault::FullDisk) {
    FillUp(place("filler"));
  } else if (useMount) {
    const QString why = mounted.RemountReadOnly();
    ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
  } else {
    ASSERT_EQ(chmod(QFile::encodeName(plain.path()).constData(), 0555), 0);
  }

  for (size_t i = 0; i < std::size(kWriters); ++i) {
    const Writer& w = kWriters[i];
    SCOPED_TRACE(w.Name);
    QString error;
    int messages = 0;
    EXPECT_FALSE(w.Write(place(w.FileName), 1, &error, &messages));
    EXPECT_FALSE(error.isEmpty()) << "the failure has no message";
    if (w.ShowsMessage) {
      EXPECT_EQ(messages, 1) << "the user is told once";
    }
    EXPECT_EQ(ReadAll(place(w.FileName)), old[i]) << "the old file is not whole";
  }
  if (!useMount) {
    chmod(QFile::encodeName(plain.path()).constData(), 0755);
  }
}

TEST(WriteFaultTest, FullDiskFailsEveryWriteWithItsMessageAndKeepsTheOldFile) {
  ExpectEveryWriteFails(Fault::FullDisk);
}

TEST(WriteFaultTest, ReadOnlyFolderFailsEveryWriteWithItsMessageAndKeepsTheOldFile) {
  ExpectEveryWriteFails(Fault::ReadOnly);
}

// ---------------------------------------------------------------- what stands under the name

bool ExportPdf(const QString& file, int version, QString* error, int* messages) {
  auto doc = MakeChart(version == 0 ? 10 : 20);
  ScriptedMessageService shown;
  ExportRequest request;
  request.AllPagesWhenNoneSelected = true;
  const bool ok = WriteExport(file, *doc, shown, request) == 0;
  *messages = static_cast<int>(shown.Log.size());
  if (!shown.Log.empty()) {
    *error = shown.Log.front().Message;
  }
  return ok;
}

mode_t TypeOf(const QString& path) {
  struct stat st {};
  return lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Reads a FIFO from a thread of its own while a writer writes, as a program at the other end
// of a named pipe does.
class FifoReader {
public:
  explicit FifoReader(const QString& path) {
    fd_ = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd_ >= 0) {
      thread_ = std::thread([this] {
        while (!stop_) {
          if (!ReadSome()) {
            usleep(5000);
          }
        }
        while (ReadSome()) {
        }
      });
    }
  }
  ~FifoReader() { Finish(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Everything written, once the writer has returned.
  const QByteArray& Finish() {
    stop_ = true;
    if (thread_.joinable()) {
      thread_.join();
    }
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
    return got_;
  }

private:
  bool ReadSome() {
    char buffer[65536];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      got_.append(buffer, n);
    }
    return n > 0;
  }

  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  QByteArray got_;
};

// Only a regular file is replaced by a rename. A link is followed and the file it names is
// replaced, the link stays; a device and a pipe somebody reads are written in place; a pipe
// nobody reads and a socket are refused with a message. The node never becomes a regular file
// (an export over a device node once turned /dev/null into a PDF file).
TEST(WriteTargetTest, OnlyRegularFilesAreReplacedAndLinksAreFollowed) {
  std::vector<Writer> writers(std::begin(kWriters), std::end(kWriters));
  writers.push_back({"pdf export", "export.pdf", ExportPdf, true});
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.Name);
    QTemporaryDir scratch;
    const QString name = scratch.filePath(QString::fromLatin1(w.FileName));
    QString error;
    int messages = 0;

    {
      SCOPED_TRACE("link to a file");
      const QString real = scratch.filePath(QStringLiteral("real-") + w.FileName);
      ASSERT_TRUE(w.Write(real, 0, &error, &messages)) << qPrintable(error);
      const QByteArray old = ReadAll(real);
      ASSERT_TRUE(QFile::link(real, name));
      EXPECT_TRUE(w.Write(name, 1, &error, &messages)) << qPrintable(error);
      EXPECT_EQ(TypeOf(name), S_IFLNK);
      EXPECT_EQ(TypeOf(real), S_IFREG);
      EXPECT_FALSE(ReadAll(real).isEmpty());
      EXPECT_NE(ReadAll(real), old);
      QFile::remove(name);
    }
    {
      SCOPED_TRACE("link to a file yet to be written");
      const QString missing = scratch.filePath(QStringLiteral("new-") + w.FileName);
      ASSERT_TRUE(QFile::link(missing, name));
      EXPECT_TRUE(w.Write(name, 1, &error, &messages)) << qPrintable(error);
      EXPECT_EQ(TypeOf(name), S_IFLNK);
      EXPECT_EQ(TypeOf(missing), S_IFREG);
      QFile::remove(name);
    }
    {
      SCOPED_TRACE("pipe that nobody reads");
      ASSERT_EQ(mkfifo(QFile::encodeName(name).constData(), 0600), 0);
      error.clear();
      EXPECT_FALSE(w.Write(name, 1, &error, &messages));
      EXPECT_FALSE(error.isEmpty());
      EXPECT_EQ(TypeOf(name), S_IFIFO);
    }
    {
      SCOPED_TRACE("pipe that a program reads");
      FifoReader reader(name);
      error.clear();
      const bool written = w.Write(name, 1, &error, &messages);
      const QByteArray got = reader.Finish();
      // Written in place, or refused with the reason (a format that must go back to its start).
      EXPECT_TRUE(written ? !got.isEmpty() : !error.isEmpty()) << qPrintable(error);
      EXPECT_EQ(TypeOf(name), S_IFIFO);
      QFile::remove(name);
    }
    {
      SCOPED_TRACE("socket");
      const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(sock, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const QByteArray path = QFile::encodeName(name);
      ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
      std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
      ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      error.clear();
      EXPECT_FALSE(w.Write(name, 1, &error, &messages));
      EXPECT_FALSE(error.isEmpty());
      EXPECT_EQ(TypeOf(name), S_IFSOCK);
      close(sock);
      QFile::remove(name);
    }
    {
      SCOPED_TRACE("character device");
      // A node of the null device of our own, where the system lets us make one.
      if (mknod(QFile::encodeName(name).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        // Written in place, or refused with the reason (the streamed formats refuse it); the
        // node stays a device either way.
        error.clear();
        const bool written = w.Write(name, 1, &error, &messages);
        EXPECT_TRUE(written || !error.isEmpty());
        EXPECT_EQ(TypeOf(name), S_IFCHR);
        QFile::remove(name);
      }
    }
  }
}

} // namespace
} // namespace sylvoran
