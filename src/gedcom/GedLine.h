#pragma once

// Splitting one GEDCOM line into level, identifier, tag and value.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sylvoran {

struct GedLine {
  int Level = -1;
  // The text between "@" characters: the line's own record identifier or its pointer value.
  QByteArray XRef;
  QByteArray Tag;
  // The value as bytes, before character translation.
  QByteArray Value;
};

enum class GedLineStatus {
  Ok,
  Empty,        // nothing but blanks: skipped without a word
  BadLevel,     // the level is not a number; Error holds the reason
  NoTag,        // a level and nothing else
  BadReference, // "@" without its closing "@", or "@@" where an identifier should be
};

struct GedLineResult {
  GedLineStatus Status = GedLineStatus::Ok;
  QString Error; // for BadLevel: why the level could not be read
};

// Parses a raw line (its line end already removed). The level is read even when a later part
// fails, so that the caller can skip the line's sub-lines. CONT and CONC keep everything after
// the tag and one blank; other values lose their leading blanks, a value "@X@" becomes the
// pointer X, and every "@@" in a value becomes "@". Lines are not cut at any length.
// In a GEDCOM 7 file (`version7`) only a value that begins with "@@" loses one "@"; any
// other "@" is the character itself.
GedLineResult ParseGedLine(QByteArrayView raw, GedLine& line, bool version7 = false);

} // namespace sylvoran
