/*
 * Writes a byte array to a file through QSaveFile, so the target is replaced only by a completely
 * written file. On any failure the old file stays as it was, and the reason goes to errorText when
 * one is given.
 */
#include "document/AtomicFile.h"

#include <QSaveFile>

namespace sylvoran {

bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* errorText) {
  auto fail = [&](const QString& text) {
    if (errorText) {
      *errorText = text;
    }
    return false;
  };
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return fail(file.errorString());
  }
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
    // A write of zero bytes counts as a failure, which stops the loop from spinning without
    // progress.
    if (n <= 0) {
      const QString reason = file.error() != QFileDevice::NoError
                                 ? file.errorString()
                                 : QStringLiteral("The file could not be written completely.");
      file.cancelWriting();
      return fail(reason);
    }
    done += n;
  }
  if (!file.commit()) {
    return fail(file.errorString());
  }
  return true;
}

} // namespace sylvoran
