/*
 * Reads a GEDCOM file as raw lines, one part after another. OpenPart opens a part (a FIFO through
 * a non-blocking probe), reads the first chunk, picks the encoding from a byte-order mark or a
 * zero byte among the first two bytes, and skips the mark. Fill moves the unread bytes to the
 * front of buf_ and appends a chunk. ReadByteLine and ReadUtf16Line split at LF, CR LF or CR, with
 * skipLf_ carrying a CR across calls. ReadLine first returns the lines PeekLine queued, then lines
 * of the current part, and at its end finds and opens the next part; Close leaves the part
 * bookkeeping for it.
 */
#include "gedcom/GedFile.h"

#include "dates/DateUtf8.h"

#include "messages/Catalogue.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sylvoran {

namespace {
// Upper bound of bytes one Fill asks the file for.
constexpr qint64 kChunk = 64 * 1024;
// ReadLine stops looking for further parts once partNo_ + 1 reaches this.
constexpr int kMaxParts = 100; // ".G00" to ".G99"

// Encodes one code point with utf8::Append and appends its bytes to `out`.
void AppendUtf8(QByteArray& out, char32_t cp) {
  std::string bytes;
  utf8::Append(bytes, cp);
  out.append(bytes.data(), qsizetype(bytes.size()));
}
} // namespace

TGedFile::TGedFile() = default;
TGedFile::~TGedFile() = default;

// The number is written in two digits after ".G", replacing only the last suffix: part 3 of
// "/d/tree.ged" is "/d/tree.G03".
QString TGedFile::PartName(const QString& firstPath, int n) {
  const QFileInfo info(firstPath);
  return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".G") +
                                     QStringLiteral("%1").arg(n, 2, 10, QChar('0')));
}

// The name as built is tried first; only when it is not a file is the folder listed (hidden files
// too) and compared without case, so "TREE.g03" also matches "tree.G03".
QString TGedFile::FindPart(const QString& firstPath, int n) {
  const QString exact = PartName(firstPath, n);
  const QFileInfo info(exact);
  const QString wanted = info.fileName();
  const QDir dir = info.absoluteDir();
  if (QFileInfo(exact).isFile())
    return exact;
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& e : entries) {
    if (e.compare(wanted, Qt::CaseInsensitive) == 0)
      return dir.filePath(e);
  }
  return {};
}

// partNo_ starts at -1 so that opening the first file makes it 0; parts already read and a missing
// part from an earlier file are forgotten.
bool TGedFile::Open(const QString& path) {
  Close();
  firstPath_ = path;
  partsBase_ = path;
  missingPart_.clear();
  partNo_ = -1;
  noMoreParts_ = false;
  readParts_.clear();
  return OpenPart(path);
}

// Drops only the open part and its buffers; firstPath_, partNo_, partsBase_ and readParts_ stay,
// which is what lets ReadLine call this between parts. With eof_ true, Fill reads nothing until
// OpenPart resets it.
void TGedFile::Close() {
  file_.reset();
  ahead_.clear();
  buf_.clear();
  bufPos_ = 0;
  eof_ = true;
  skipLf_ = false;
}

namespace {

// Opens a pipe (a named one, or one the shell made for "<(...)" or standard input) without
// waiting for a writer: with none, open() would block for ever. A pipe that has a writer, or
// still holds what one wrote, is read; `ahead` takes the byte the look needed. False with the
// reason when nothing writes to it.
bool OpenPipe(const QString& path, QFile& file, QByteArray& ahead, QString& error) {
  // With O_NONBLOCK, open returns at once even when no process has the pipe open for writing.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  char first = 0;
  // 0 bytes means no writer and an empty pipe. -1 (nothing written yet) still opens the pipe, with
  // no byte ahead.
  const ssize_t got = ::read(fd, &first, 1);
  if (got == 0) {
    ::close(fd); // no writer, and nothing left in the pipe
    error = FillPlaceholders(Catalogue::Current().Msg(Msg::PipeWithoutWriter).Message, {path});
    return false;
  }
  if (got == 1) {
    ahead = QByteArray(1, first);
  }
  // Back to blocking, so later reads wait for data instead of returning nothing and looking like
  // the end.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) {
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  // With AutoCloseHandle the QFile closes the descriptor from here on.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    error = file.errorString();
    ::close(fd);
    return false;
  }
  return true;
}

} // namespace

bool TGedFile::OpenPart(const QString& path) {
  auto file = std::make_unique<QFile>(path);
  QByteArray ahead;
  struct stat st {};
  // FIFOs go through OpenPipe; everything else, including a path stat cannot read, is opened by
  // QFile.
  if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
    if (!OpenPipe(path, *file, ahead, error_)) {
      return false;
    }
  } else if (!file->open(QIODevice::ReadOnly)) {
    error_ = file->errorString();
    return false;
  }
  file_ = std::move(file);
  // Recorded so that ReadLine can skip a part that has already been read under another name.
  readParts_.push_back(QFileInfo(path).canonicalFilePath());
  // Further parts are looked for where this one was found (the user may have pointed to
  // another folder for it).
  partsBase_ = QFileInfo(path).dir().filePath(QFileInfo(firstPath_).fileName());
  ++partNo_;
  partPath_ = path;
  partSize_ = file_->size();
  // The byte OpenPipe took from the pipe starts the buffer, so it is still read as the first byte.
  buf_ = ahead;
  bufPos_ = 0;
  eof_ = false;
  skipLf_ = false;
  consumed_ = 0;
  encoding_ = GedEncoding::Bytes;
  // The first chunk is read before the encoding check; byte() gives 0x100 past the end of the
  // buffer, so a file shorter than a mark matches none.
  Fill();
  const auto byte = [this](qsizetype i) {
    return i < buf_.size() ? static_cast<unsigned char>(buf_[i]) : 0x100u;
  };
  qsizetype skip = 0;
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    encoding_ = GedEncoding::Utf8;
    skip = 3;
  } else if (byte(0) == 0xFF && byte(1) == 0xFE) {
    encoding_ = GedEncoding::Utf16LE;
    skip = 2;
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    encoding_ = GedEncoding::Utf16BE;
    skip = 2;
  } else if (byte(0) != 0 && byte(0) < 0x80 && byte(1) == 0) {
    // No mark, but "0 HEAD" written in 16-bit units: a zero byte never stands in a byte file.
    encoding_ = GedEncoding::Utf16LE;
  } else if (byte(0) == 0 && byte(1) != 0 && byte(1) < 0x80) {
    encoding_ = GedEncoding::Utf16BE;
  }
  // The byte-order mark is passed over and counted in BytesRead, as are all bytes.
  bufPos_ = skip;
  consumed_ = skip;
  if (OnPartOpened)
    OnPartOpened(path, partSize_);
  return true;
}

// Returns false at end of file or on a read error, and sets eof_, so later calls read nothing more
// from this part.
bool TGedFile::Fill() {
  if (eof_ || !file_)
    return false;
  if (bufPos_ > 0) {
    buf_.remove(0, bufPos_);
    bufPos_ = 0;
  }
  const qsizetype old = buf_.size();
  buf_.resize(old + kChunk);
  // Reads straight into the grown buffer; the resize after it trims the unused room.
  const qint64 got = file_->read(buf_.data() + old, kChunk);
  if (got <= 0) {
    buf_.resize(old);
    eof_ = true;
    return false;
  }
  buf_.resize(old + got);
  return true;
}

// Byte and UTF-8 parts share the byte reader: their lines are passed on as bytes.
bool TGedFile::ReadPartLine(QByteArray& line) {
  if (!file_)
    return false;
  return (encoding_ == GedEncoding::Utf16LE || encoding_ == GedEncoding::Utf16BE)
             ? ReadUtf16Line(line)
             : ReadByteLine(line);
}

// Reads only from the current part (ReadPartLine), so a look never opens the next part. Example:
// with the queue empty, PeekLine(2) reads three lines into ahead_ and gives the third.
bool TGedFile::PeekLine(int n, QByteArray& line) {
  if (n < 0)
    return false;
  while (ahead_.size() <= size_t(n)) {
    QByteArray next;
    if (!ReadPartLine(next))
      return false;
    ahead_.push_back(std::move(next));
  }
  line = ahead_[size_t(n)];
  return true;
}

// Each pass first drains the queued lines, then tries the current part, then moves on to the next
// part and loops.
bool TGedFile::ReadLine(QByteArray& line) {
  for (;;) {
    if (!ahead_.empty()) {
      line = std::move(ahead_.front());
      ahead_.pop_front();
      return true;
    }
    if (ReadPartLine(line))
      return true;
    if (noMoreParts_ || partNo_ + 1 >= kMaxParts || firstPath_.isEmpty())
      return false;
    // partNo_ is one less than the part number looked for: after the first file it is 0, giving
    // ".G00"; after ".G00" was opened it is 1, giving ".G01".
    QString next = FindPart(partsBase_, partNo_);
    // A part already read (the user chose "x.G00" itself) is not read again: the one after it
    // follows.
    while (!next.isEmpty() && partNo_ + 1 < kMaxParts &&
           std::find(readParts_.begin(), readParts_.end(), QFileInfo(next).canonicalFilePath()) !=
               readParts_.end()) {
      // Each skipped part moves the search on to the following number.
      ++partNo_;
      next = FindPart(partsBase_, partNo_);
    }
    if (partNo_ + 1 >= kMaxParts) {
      noMoreParts_ = true;
      return false;
    }
    if (next.isEmpty()) {
      // No such file in any case: the caller is asked with the name as built, again for each
      // answer that is not a file; an empty answer ends reading and leaves the name in
      // MissingPart.
      next = PartName(partsBase_, partNo_);
      while (!QFileInfo(next).isFile()) {
        const QString chosen = OnPartMissing ? OnPartMissing(next) : QString();
        if (chosen.isEmpty()) {
          missingPart_ = next;
          noMoreParts_ = true;
          return false;
        }
        next = chosen;
      }
    }
    // The old part is closed before the next one is opened; if that open fails, no further part is
    // tried.
    Close();
    if (!OpenPart(next)) {
      noMoreParts_ = true;
      return false;
    }
  }
}

// True for a last line that has no line end; false only when no byte was left at all.
bool TGedFile::ReadByteLine(QByteArray& line) {
  line.truncate(0); // keeps the buffer for the next line
  bool any = false;
  for (;;) {
    if (bufPos_ >= buf_.size() && !Fill())
      return any;
    // The check comes after Fill, so a CR ending one chunk still pairs with an LF that starts the
    // next.
    if (skipLf_) {
      skipLf_ = false;
      if (buf_[bufPos_] == '\n') {
        ++bufPos_;
        ++consumed_;
        continue;
      }
    }
    const char* data = buf_.constData();
    const qsizetype size = buf_.size();
    qsizetype i = bufPos_;
    while (i < size && data[i] != '\n' && data[i] != '\r')
      ++i;
    line.append(data + bufPos_, i - bufPos_);
    consumed_ += i - bufPos_;
    any = true;
    if (i < size) {
      // A CR makes the next byte read be dropped if it is LF.
      skipLf_ = data[i] == '\r';
      bufPos_ = i + 1;
      ++consumed_;
      return true;
    }
    // The chunk ended in the middle of a line: the loop fills again and keeps appending to the
    // same line.
    bufPos_ = i;
  }
}

// Decodes two bytes per unit in the part's byte order, joins surrogate pairs, puts U+FFFD for a
// lone surrogate, and writes the text as UTF-8.
bool TGedFile::ReadUtf16Line(QByteArray& line) {
  line.truncate(0);
  bool any = false;
  const bool le = encoding_ == GedEncoding::Utf16LE;
  char16_t high = 0; // a high surrogate waiting for its partner
  for (;;) {
    // Fewer than two bytes and nothing more to read: the line ends here.
    if (buf_.size() - bufPos_ < 2 && !Fill()) {
      if (high != 0) {
        AppendUtf8(line, 0xFFFD);
        high = 0;
        any = true;
      }
      // A single byte left at the very end is read as a byte of its own.
      if (bufPos_ < buf_.size()) {
        const auto b = static_cast<unsigned char>(buf_[bufPos_]);
        ++bufPos_;
        ++consumed_;
        if (b != 0 && b != '\r' && b != '\n') {
          AppendUtf8(line, b);
          any = true;
        }
      }
      return any;
    }
    // Fill can succeed yet add a single byte, so the length is checked again before reading a
    // unit.
    if (buf_.size() - bufPos_ < 2)
      continue; // Fill() added a byte; try again
    const auto b0 = static_cast<unsigned char>(buf_[bufPos_]);
    const auto b1 = static_cast<unsigned char>(buf_[bufPos_ + 1]);
    bufPos_ += 2;
    consumed_ += 2;
    const char16_t unit = le ? char16_t(b0 | (b1 << 8)) : char16_t((b0 << 8) | b1);
    if (skipLf_) {
      skipLf_ = false;
      if (unit == u'\n')
        continue;
    }
    any = true;
    // A high surrogate still waiting at the line end becomes U+FFFD.
    if (unit == u'\r' || unit == u'\n') {
      if (high != 0)
        AppendUtf8(line, 0xFFFD);
      skipLf_ = unit == u'\r';
      return true;
    }
    if (high != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(line, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (unit - 0xDC00));
        high = 0;
        continue;
      }
      // A high surrogate followed by anything but a low one becomes U+FFFD, and the unit is then
      // read on its own below.
      AppendUtf8(line, 0xFFFD);
      high = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // A low surrogate with no high one before it.
      AppendUtf8(line, 0xFFFD);
    } else {
      AppendUtf8(line, unit);
    }
  }
}

} // namespace sylvoran
