#pragma once

#include <QByteArray>
#include <QString>

namespace sylvoran {

// The Windows-1252 code page that chart files keep their single-byte strings in. Our own table,
// so the result is the same on every machine.

// True when every character of `text` has a Windows-1252 byte.
bool FitsCp1252(const QString& text);
// Encodes; characters without a byte become '?' (callers check FitsCp1252 first).
QByteArray ToCp1252(const QString& text);
// Decodes; the five unassigned bytes map to the control characters of the same value.
QString FromCp1252(const QByteArray& bytes);

} // namespace sylvoran
