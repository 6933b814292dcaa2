#include "settings/SaveFile.h"

#include "messages/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sylvoran {

namespace {

QString MessageAbout(int id, const QString& fileName) {
  return FillPlaceholders(Catalogue::Current().Msg(id).Message,
                          {QDir::toNativeSeparators(fileName)});
}

// Follows a chain of symbolic links that ends at a name that does not exist (a link to a file
// yet to be written). Stops at the first name that is no link.
QString FollowLinksToMissing(const QString& fileName) {
  QString path = QFileInfo(fileName).absoluteFilePath();
  for (int hops = 0; hops < 40; ++hops) {
    const QFileInfo info(path);
    if (!info.isSymLink()) {
      return path;
    }
    path = info.symLinkTarget(); // absolute, whether or not the target exists
  }
  return path;
}

} // namespace

SaveTarget ResolveSaveTarget(const QString& fileName) {
  SaveTarget target;
  target.Path = fileName;
  struct stat st {};
  const QByteArray name = QFile::encodeName(fileName);
  if (::stat(name.constData(), &st) != 0) {
    if (errno == ENOENT) {
      // Nothing there yet, or a link to a file yet to be written: that file is created.
      target.Path = FollowLinksToMissing(fileName);
      return target;
    }
    // A loop of links, a folder that cannot be searched: the write gives the reason.
    return target;
  }
  if (S_ISREG(st.st_mode)) {
    // The file itself, wherever links lead: it is replaced beside itself, the links stay.
    const QString real = QFileInfo(fileName).canonicalFilePath();
    if (!real.isEmpty()) {
      target.Path = real;
    }
    return target;
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    target.How = SaveTarget::Way::InPlace;
    return target;
  }
  target.How = SaveTarget::Way::Refused;
  target.Error = MessageAbout(Msg::NotARegularFile, fileName);
  return target;
}

TSaveFile::TSaveFile(const QString& fileName) : target_(ResolveSaveTarget(fileName)) {}

TSaveFile::~TSaveFile() {
  Cancel();
}

bool TSaveFile::Open() {
  error_.clear();
  switch (target_.How) {
  case SaveTarget::Way::Refused:
    error_ = target_.Error;
    return false;
  case SaveTarget::Way::Replace: {
    auto file = std::make_unique<QSaveFile>(target_.Path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      error_ = file->errorString();
      return false;
    }
    file_ = std::move(file);
    return true;
  }
  case SaveTarget::Way::InPlace:
    break;
  }
  // A pipe is opened without waiting: with no program reading it, open() would block for ever.
  const int fd =
      ::open(QFile::encodeName(target_.Path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno == ENXIO ? MessageAbout(Msg::PipeWithoutReader, target_.Path)
                            : QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) {
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    error_ = file->errorString();
    ::close(fd);
    return false;
  }
  file_ = std::move(file);
  return true;
}

QFileDevice& TSaveFile::Device() {
  return *file_;
}

bool TSaveFile::Commit() {
  if (!file_) {
    return false;
  }
  bool ok = true;
  if (auto* save = dynamic_cast<QSaveFile*>(file_.get())) {
    ok = save->commit();
  } else {
    ok = file_->error() == QFileDevice::NoError;
    file_->close();
  }
  if (!ok) {
    error_ = file_->errorString();
  }
  file_.reset();
  return ok;
}

void TSaveFile::Cancel() {
  if (auto* save = dynamic_cast<QSaveFile*>(file_.get())) {
    save->cancelWriting();
  }
  file_.reset();
}

QString TSaveFile::ErrorString() const {
  if (!error_.isEmpty() || !file_) {
    return error_;
  }
  return file_->errorString();
}

bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* errorText) {
  auto fail = [&](const QString& text) {
    if (errorText) {
      *errorText = text;
    }
    return false;
  };
  TSaveFile file(fileName);
  if (!file.Open()) {
    return fail(file.ErrorString());
  }
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = file.Device().write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) {
      const QString reason = file.Device().error() != QFileDevice::NoError
                                 ? file.Device().errorString()
                                 : QStringLiteral("The file could not be written completely.");
      file.Cancel();
      return fail(reason);
    }
    done += n;
  }
  if (!file.Commit()) {
    return fail(file.ErrorString());
  }
  return true;
}

bool CheckRegularInput(const QString& fileName, QString* errorText) {
  const QFileInfo info(fileName);
  if (!info.exists() || info.isFile()) {
    return true;
  }
  if (errorText) {
    *errorText = MessageAbout(Msg::InputNotARegularFile, fileName);
  }
  return false;
}

} // namespace sylvoran
