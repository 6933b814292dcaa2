/*
 * Splits one raw GEDCOM line into level, optional identifier, tag and value, and reports through
 * GedLineResult the first part that could not be read. Leading bytes up to the space character are
 * skipped. The level is the run of characters before the first space, and an "@id@" may follow it.
 * The tag runs to the next space. CONT and CONC keep everything after that one space. Other values
 * are left-trimmed, may begin with a pointer, and have their doubled "@" undone by the rule of the
 * file's version.
 */
#include "gedcom/GedLine.h"

namespace sylvoran {

namespace {

// The byte is compared as unsigned, so every control byte counts as a blank and bytes above 127
// never do.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

QByteArrayView TrimLeft(QByteArrayView v) {
  qsizetype i = 0;
  while (i < v.size() && IsBlank(v[i]))
    ++i;
  return v.sliced(i);
}

// Reads a level: decimal digits only, at most 9 of them.
bool ReadLevel(QByteArrayView text, int& level) {
  // Nine digits at most keep v within int: the largest value read is 999999999. A sign, a blank or
  // an empty level is refused.
  if (text.isEmpty() || text.size() > 9)
    return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  level = v;
  return true;
}

// Every "@@" becomes one "@", scanning left to right. For "x@@@y", the "@" at 1 swallows the one
// at 2, and the "@" at 3 stays, giving "x@@y".
QByteArray CollapseAts(QByteArrayView v) {
  if (!v.contains('@'))
    return v.toByteArray();
  QByteArray out;
  out.reserve(v.size());
  for (qsizetype i = 0; i < v.size(); ++i) {
    out.append(v[i]);
    if (v[i] == '@' && i + 1 < v.size() && v[i + 1] == '@')
      ++i;
  }
  return out;
}

} // namespace

GedLineResult ParseGedLine(QByteArrayView raw, GedLine& line, bool version7) {
  // The line is reset first, so no field of an earlier call survives a return at any failure.
  line = GedLine{};
  GedLineResult result;
  QByteArrayView rest = TrimLeft(raw);
  if (rest.isEmpty()) {
    result.Status = GedLineStatus::Empty;
    return result;
  }
  const qsizetype blank = rest.indexOf(' ');
  // With no space at all, the whole rest is taken as the level, and a valid number then ends as
  // NoTag.
  const QByteArrayView levelText = blank < 0 ? rest : rest.first(blank);
  if (!ReadLevel(levelText, line.Level)) {
    result.Status = GedLineStatus::BadLevel;
    result.Error =
        QStringLiteral("'%1' is not a valid integer value")
            .arg(QString::fromLatin1(levelText.first(qMin<qsizetype>(levelText.size(), 40))));
    // On a bad level the caller gets -1, not a partial number.
    line.Level = -1;
    return result;
  }
  rest = blank < 0 ? QByteArrayView() : TrimLeft(rest.sliced(blank + 1));
  if (rest.isEmpty()) {
    result.Status = GedLineStatus::NoTag;
    return result;
  }
  if (rest[0] == '@') {
    const qsizetype close = rest.indexOf('@', 1);
    // A close at 1 means "@@", and a negative close means no closing "@". Both are refused as an
    // identifier.
    if (close <= 1) {
      result.Status = GedLineStatus::BadReference;
      return result;
    }
    line.XRef = rest.sliced(1, close - 1).toByteArray();
    rest = TrimLeft(rest.sliced(close + 1));
    if (rest.isEmpty()) {
      result.Status = GedLineStatus::NoTag;
      return result;
    }
  }
  // Only a space ends the tag; a tab stays part of it.
  const qsizetype tagEnd = rest.indexOf(' ');
  line.Tag = (tagEnd < 0 ? rest : rest.first(tagEnd)).toByteArray();
  const QByteArrayView afterTag = tagEnd < 0 ? QByteArrayView() : rest.sliced(tagEnd + 1);
  if (line.Tag == "CONT" || line.Tag == "CONC") {
    // Exactly one blank separates the tag from the value; further blanks belong to the value.
    line.Value = version7 && afterTag.startsWith("@@") ? afterTag.sliced(1).toByteArray()
                                                       : afterTag.toByteArray();
    return result;
  }
  QByteArrayView value = TrimLeft(afterTag);
  // A pointer needs at least three characters and a second character other than "@". "@@x" is
  // escaped text, and "@X@" gives the pointer X, which replaces any identifier read earlier on the
  // line.
  if (value.size() > 2 && value[0] == '@' && value[1] != '@') {
    const qsizetype close = value.indexOf('@', 1);
    if (close < 0) {
      result.Status = GedLineStatus::BadReference;
      return result;
    }
    line.XRef = value.sliced(1, close - 1).toByteArray();
    value = TrimLeft(value.sliced(close + 1));
  }
  // In GEDCOM 7 only a leading "@@" loses one "@". Elsewhere every "@@" in the value is collapsed.
  if (version7)
    line.Value = (value.startsWith("@@") ? value.sliced(1) : value).toByteArray();
  else
    line.Value = CollapseAts(value);
  return result;
}

} // namespace sylvoran
