#pragma once

// One run of the family file reader over arbitrary bytes, shared by the libFuzzer target and by
// the test that replays the inputs that ever found a fault: the checks of the header, the
// catalog and the table definitions that run before libmdb reads a page, then every table of
// the file read row by row. A crash or a sanitizer report is a finding.

#include "family/JetFamilySource.h"

#include <QFile>
#include <QString>

namespace sylvoran::fuzz {

// Writes the bytes to `scratchFile` and reads it; false when the file could not be written.
inline bool RunJetFamily(const QByteArray& bytes, const QString& scratchFile) {
  {
    QFile f(scratchFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
      return false;
    }
  }
  QString error;
  std::unique_ptr<JetFamilySource> source = JetFamilySource::Open(scratchFile, &error);
  if (source) {
    for (const QString& table : source->TableNames()) {
      if (source->OpenTable(table, &error)) {
        source->FieldNames(table);
        source->AllRecords(table);
      }
    }
  }
  QFile::remove(scratchFile);
  return true;
}

} // namespace sylvoran::fuzz
