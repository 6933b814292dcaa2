#pragma once

#include <QByteArray>
#include <QString>

namespace sylvoran {

// Writes `bytes` to a new file beside `fileName` and renames it over `fileName` only when every
// byte was written, so a failed write leaves an old file whole and no partial file behind.
// False with the reason in `errorText` when it fails.
//
// The file is written unbuffered and every short write counts as a failure: a buffered
// QSaveFile loses the error of its last flush (a full disk, a file size limit) and renames a
// partial file into place.
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* errorText);

} // namespace sylvoran
