#pragma once

// Reading the raw lines of a GEDCOM file and of its continuation parts.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace sylvoran {

// How the bytes of a file part encode its text.
enum class GedEncoding {
  Bytes,   // one byte per character; the header's character set translates values
  Utf8,    // UTF-8 with a byte-order mark
  Utf16LE, // UTF-16, low byte first (with or without a byte-order mark)
  Utf16BE, // UTF-16, high byte first (with or without a byte-order mark)
};

// Reads a GEDCOM file line by line. Lines may end in LF, CR LF or CR alone. A file may go on
// in continuation parts: the same name with the extension ".G00", ".G01", ... found in the
// first file's folder without regard to case; each part is read after the one before it ends.
// Lines of UTF-8 and UTF-16 parts come out as UTF-8; lines of byte parts as they are.
class TGedFile {
public:
  TGedFile();
  ~TGedFile();
  TGedFile(const TGedFile&) = delete;
  TGedFile& operator=(const TGedFile&) = delete;

  // Opens the first part. False, with ErrorString(), when it cannot be opened.
  bool Open(const QString& path);
  void Close();
  const QString& ErrorString() const { return error_; }

  // The next line of the current part or, at its end, of the next part. False at the end of
  // the last part, or when reading was stopped.
  bool ReadLine(QByteArray& line);
  // Looks ahead in the current part without consuming: line `n` from the one ReadLine returns
  // next (0 for that very line). False past the end of the current part. The file is read only
  // once, so a pipe or a FIFO loses nothing to the look.
  bool PeekLine(int n, QByteArray& line);
  // No further part is opened after this; the current line stays the last one.
  void StopParts() { noMoreParts_ = true; }

  // Called each time a part has been opened: its path and size in bytes.
  std::function<void(const QString& path, qint64 size)> OnPartOpened;
  // Called when the part after the current one is not found: the path where it was looked
  // for. Gives back a path to try instead (asked again while that does not exist either), or
  // an empty text to stop reading.
  std::function<QString(const QString& wanted)> OnPartMissing;
  // The path of the part that was required but not found (nor given by OnPartMissing); empty
  // while nothing is missing.
  const QString& MissingPart() const { return missingPart_; }

  int PartNo() const { return partNo_; }
  const QString& PartPath() const { return partPath_; }
  GedEncoding Encoding() const { return encoding_; }
  bool IsUnicode() const { return encoding_ != GedEncoding::Bytes; }
  // Bytes of the current part consumed so far, and the part's size.
  qint64 BytesRead() const { return consumed_; }
  qint64 PartSize() const { return partSize_; }

  // The path of continuation part `n` (0 for ".G00") of `firstPath`, found without regard to
  // case in its folder; empty when there is no such file.
  static QString FindPart(const QString& firstPath, int n);
  // Where continuation part `n` of `firstPath` is expected, as the name is built.
  static QString PartName(const QString& firstPath, int n);

private:
  bool OpenPart(const QString& path);
  bool ReadPartLine(QByteArray& line);
  bool Fill();
  bool ReadByteLine(QByteArray& line);
  bool ReadUtf16Line(QByteArray& line);

  QString firstPath_;
  QString partsBase_; // the first part's name in the folder the latest part was found in
  QString partPath_;
  QString missingPart_;
  QString error_;
  std::unique_ptr<QFile> file_;
  std::vector<QString> readParts_; // each part opened so far, as its canonical path
  std::deque<QByteArray> ahead_;   // lines of the current part read ahead by PeekLine
  int partNo_ = -1;
  bool noMoreParts_ = false;
  GedEncoding encoding_ = GedEncoding::Bytes;
  QByteArray buf_;
  qsizetype bufPos_ = 0;
  bool eof_ = true;
  bool skipLf_ = false; // the last line ended in CR: a LF right after it belongs to it
  qint64 consumed_ = 0;
  qint64 partSize_ = 0;
};

} // namespace sylvoran
