#pragma once

// GEDZIP archives (".gdz"): a GEDCOM file "gedcom.ged" with the files it refers to, in one ZIP
// archive. Entries are read with size limits, and only by names that stay inside the archive.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

struct zip;
struct zip_source;

namespace sylvoran {

class TGedZip {
public:
  // What one archive may hold; a larger entry is refused, not cut short.
  struct Limits {
    qint64 MaxGedcom = qint64(2) << 30;  // gedcom.ged
    qint64 MaxEntry = qint64(256) << 20; // any other entry
    qint64 MaxTotal = qint64(4) << 30;   // everything read from one archive
    qint64 MaxEntries = 200000;
  };

  TGedZip();
  ~TGedZip();
  TGedZip(const TGedZip&) = delete;
  TGedZip& operator=(const TGedZip&) = delete;

  // Opens an archive from a file or from bytes (the bytes must outlive the archive). False,
  // with Error(), when it is no readable ZIP archive or holds no "gedcom.ged".
  bool Open(const QString& path);
  bool OpenBytes(const QByteArray& bytes);
  void Close();
  const QString& Error() const { return error_; }
  void SetLimits(const Limits& limits) { limits_ = limits; }

  // The entry "gedcom.ged", whole. False, with Error(), when it cannot be read.
  bool ReadGedcom(QByteArray& out);
  // An entry named by a relative path of the GEDCOM file (a FILE payload: a URI reference,
  // percent escapes allowed). False, with Error(), when the path would leave the archive, the
  // entry is missing, is a link or a folder, or is too large or damaged.
  bool ReadLinkedFile(const QString& filePath, QByteArray& out);

  // The archive's name for a FILE payload: percent escapes decoded, "./" steps dropped; empty
  // for a path that names no file inside the archive (absolute, a URL, "..", a drive).
  static QString EntryName(const QString& filePath);
  // True for a file whose name ends in ".gdz" or whose first bytes are a ZIP header.
  static bool IsGedzipFile(const QString& path);

private:
  bool OpenSource(zip_source* source);
  bool ReadEntry(qint64 index, qint64 limit, QByteArray& out);

  zip* archive_ = nullptr;
  QHash<QString, qint64> entries_; // entry names, as stored, to their index
  Limits limits_;
  qint64 totalRead_ = 0;
  QString error_;
};

} // namespace sylvoran
