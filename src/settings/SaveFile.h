#pragma once

// Writing a file so that a failed write leaves the old file whole: every writer of the program
// (chart saves, exports, settings, import profiles, copied pictures) goes through here.
//
// Only a regular file (or a name that does not exist yet) is replaced atomically, by a new file
// beside it renamed over it once every byte is written. A symbolic link is followed to the file
// it names, and that file is replaced, so the link stays a link. Anything else that already
// stands under the name is never replaced by a rename: a character device (/dev/null, a
// terminal) and a pipe that a program reads from are written in place, a pipe nobody reads,
// a socket, a block device and a folder are refused with the reason.

#include <QByteArray>
#include <QString>

#include <memory>

#include <QFileDevice>

namespace sylvoran {

// Where and how a file named by the user is to be written.
struct SaveTarget {
  enum class Way { Replace, InPlace, Refused };
  Way How = Way::Replace;
  // The file to replace or write: the name itself, or the end of its chain of symbolic links.
  QString Path;
  // Why the name is refused (How == Refused).
  QString Error;
};

SaveTarget ResolveSaveTarget(const QString& fileName);

// A file being written: open it, write to Device(), then Commit() (or Cancel()). Unbuffered,
// so that a short write is seen at once: a buffered QSaveFile loses the error of its last flush
// (a full disk, a file size limit) and renames a partial file into place.
class TSaveFile {
public:
  explicit TSaveFile(const QString& fileName);
  ~TSaveFile();
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  // False with the reason in ErrorString().
  bool Open();
  QFileDevice& Device();
  // Puts the new file in place (nothing to do for a file written in place). False with the
  // reason in ErrorString(); the old file is then left as it was.
  bool Commit();
  // Throws away what was written; the old file stays.
  void Cancel();
  QString ErrorString() const;
  const SaveTarget& Target() const { return target_; }

private:
  SaveTarget target_;
  std::unique_ptr<QFileDevice> file_;
  QString error_;
};

// Writes `bytes` through a TSaveFile. False with the reason in `errorText` when it fails; every
// short write counts as a failure.
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* errorText);

// Whether `fileName` is a regular file (after following symbolic links). Inputs that are read
// whole (charts, settings, language files) are refused unless they are: a pipe would block
// until something writes to it and a device such as /dev/zero never ends. False with the
// message in `errorText` (naming the file) when it is not; a name that does not exist passes,
// so that opening it gives the usual message.
bool CheckRegularInput(const QString& fileName, QString* errorText);

} // namespace sylvoran
