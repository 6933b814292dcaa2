/*
 * Holds a sectioned settings file as a list of Sections whose Lines keep their exact text and line
 * ending, so Serialize can write back what Parse read. sections_[0] is always a section without a
 * header for the lines before the first header. Lookups fold names to lower case and go through
 * hash indexes that Reindex builds lazily. WriteString updates these indexes in place, while
 * DeleteKey and EraseSection mark them stale for the next rebuild.
 */
#include "settings/IniFile.h"

#include "settings/SaveFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace sylvoran {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones keep their own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps every byte to exactly one character: bytes 0x80 to 0x9F through the table, all others to
// the code point of the same value. Decoding therefore never fails, whatever the bytes are.
QString DecodeCp1252(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b)));
  }
  return out;
}

// A character that has no place in a settings line.
bool IsForbiddenControl(QChar c) {
  const char16_t u = c.unicode();
  // A tab is allowed in a line; every other C0 control and DEL is not.
  return (u < 0x20 && u != u'\t') || u == 0x7F;
}

QString CleanValue(const QString& value) {
  QString v = value;
  for (QChar& c : v) {
    if (IsForbiddenControl(c) || c == QChar(0x2028) || c == QChar(0x2029)) {
      c = u' ';
    }
  }
  return v;
}

} // namespace

TIniFile::ReadReport TIniFile::Parse(const QByteArray& input) {
  // Every field is reset, so reusing the object for new bytes keeps nothing from the earlier
  // content, and the stale index is rebuilt on the next lookup.
  sections_.clear();
  indexValid_ = false;
  bom_ = false;
  newline_ = QStringLiteral("\n");
  ReadReport report;
  report.Exists = true;
  auto damage = [&report](const QString& why) {
    // Only the first problem is recorded; later ones only keep Damaged set.
    if (!report.Damaged) {
      report.Damaged = true;
      report.Problem = why;
    }
  };

  QByteArrayView bytes(input);
  if (bytes.size() > kMaxFileBytes) {
    damage(QStringLiteral("file longer than %1 bytes").arg(kMaxFileBytes));
    // The rest is cut off, so the last kept line may end in the middle.
    bytes = bytes.first(kMaxFileBytes);
  }
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    // The mark is remembered so that Serialize puts it back in front.
    bom_ = true;
    bytes = bytes.sliced(3);
  }
  QString text;
  {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(bytes);
    // A single invalid sequence makes the whole file decode as Windows-1252, not only the bad
    // part.
    if (utf8.hasError()) {
      report.Cp1252 = true;
      text = DecodeCp1252(bytes);
    }
  }

  // The leading section exists even for empty input, so sections_.back() below always has a
  // section to append to.
  sections_.push_back(Section{QString(), false, Line{}, {}});
  bool newlineKnown = false;
  int lineCount = 0;
  qsizetype pos = 0;
  const qsizetype n = text.size();
  while (pos < n) {
    qsizetype end = pos;
    // Each of "\n", "\r" and "\r\n" ends a line: "a\r\nb\rc" gives three lines with the endings
    // "\r\n", "\r" and an empty one.
    while (end < n && text[end] != u'\n' && text[end] != u'\r') {
      ++end;
    }
    Line line;
    line.Text = text.mid(pos, end - pos);
    if (end < n) {
      const bool crlf = text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n';
      line.Ending = crlf ? QStringLiteral("\r\n") : QString(text[end]);
      pos = end + (crlf ? 2 : 1);
      if (!newlineKnown) {
        // The first ending found becomes the one used for new lines; a file with no line break
        // keeps "\n".
        newline_ = line.Ending;
        newlineKnown = true;
      }
    } else {
      pos = n;
    }
    if (++lineCount > kMaxLines) {
      damage(QStringLiteral("more than %1 lines").arg(kMaxLines));
      break;
    }
    if (line.Text.size() > kMaxLineChars) {
      damage(QStringLiteral("line %1 is too long").arg(lineCount));
      // A dropped line is kept nowhere, so it is missing from the file when it is next saved.
      continue;
    }
    if (std::any_of(line.Text.cbegin(), line.Text.cend(), IsForbiddenControl)) {
      damage(QStringLiteral("line %1 holds control characters").arg(lineCount));
      continue;
    }
    const QString trimmed = line.Text.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
      Section s;
      // The name is the text between "[" and the first "]", trimmed; anything after "]" is
      // ignored, so "[ Prefs ] x" names "Prefs".
      s.Name = trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
      s.HeaderLine = line;
      sections_.push_back(std::move(s));
      continue;
    }
    if (!trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
      const qsizetype eq = line.Text.indexOf(u'=');
      // eq must be above 0, so a line that starts with "=" is no entry, and neither is " =x",
      // whose key is empty after trimming. The value keeps its raw text, leading blanks included.
      if (eq > 0) {
        line.Key = line.Text.left(eq).trimmed();
        line.Val = line.Text.mid(eq + 1);
        line.IsEntry = !line.Key.isEmpty();
      }
    }
    // Comments, blank lines and lines that are not entries stay in their section and are written
    // back unchanged.
    sections_.back().Lines.push_back(std::move(line));
  }
  return report;
}

TIniFile::ReadReport TIniFile::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The old content is cleared even though reading failed, and Exists stays false.
    Parse({});
    return ReadReport{};
  }
  // One byte more than allowed tells that the file is too long without reading all of it.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  return Parse(bytes);
}

QByteArray TIniFile::Serialize() const {
  // Every line but the last ends with a line break; a line that had none (the old last line)
  // gets the file's own when something follows it.
  std::vector<const Line*> lines;
  for (const Section& s : sections_) {
    // The leading section has no header line, so only its lines are written.
    if (s.Header) {
      lines.push_back(&s.HeaderLine);
    }
    for (const Line& l : s.Lines) {
      lines.push_back(&l);
    }
  }
  QString out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i]->Text;
    // The original ending is kept. A line without one gets newline_ only when another line
    // follows, so a file that ended without a line break still does.
    if (!lines[i]->Ending.isEmpty()) {
      out += lines[i]->Ending;
    } else if (i + 1 < lines.size()) {
      out += newline_;
    }
  }
  // The output is always UTF-8, even for a file that was read as Windows-1252.
  QByteArray bytes = out.toUtf8();
  if (bom_) {
    bytes.prepend("\xEF\xBB\xBF");
  }
  return bytes;
}

bool TIniFile::Save(const QString& path, QString* error) const {
  return WriteFileAtomically(path, Serialize(), error);
}

void TIniFile::Reindex() const {
  if (indexValid_) {
    return;
  }
  sectionIndex_.clear();
  // keyIndex_ has one hash per section, the leading one included, so it can be indexed by section
  // position.
  keyIndex_.assign(sections_.size(), {});
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (s.Header) {
      const QString folded = Fold(s.Name);
      // Later sections of the same name stay in the file, but every lookup and write goes to the
      // first.
      if (!sectionIndex_.contains(folded)) {
        sectionIndex_.insert(folded, static_cast<int>(i)); // the first header of a name
      }
    }
  }
  for (size_t i = 0; i < sections_.size(); ++i) {
    const std::vector<Line>& lines = sections_[i].Lines;
    // Backwards, so that the first line of a key is the one kept.
    for (size_t j = lines.size(); j-- > 0;) {
      if (lines[j].IsEntry) {
        // insert overwrites, and walking backwards makes the smallest position of a duplicated key
        // the last one written.
        keyIndex_[i].insert(Fold(lines[j].Key), static_cast<int>(j));
      }
    }
  }
  indexValid_ = true;
}

int TIniFile::FindSection(const QString& section) const {
  Reindex();
  return sectionIndex_.value(Fold(section), -1);
}

int TIniFile::FindLine(int section, const QString& key) const {
  // A missing section arrives as -1, so Value and HasKey can chain the two lookups without a check
  // of their own.
  if (section < 0) {
    return -1;
  }
  Reindex();
  return keyIndex_[static_cast<size_t>(section)].value(Fold(key), -1);
}

bool TIniFile::HasSection(const QString& section) const {
  return FindSection(section) >= 0;
}

bool TIniFile::HasKey(const QString& section, const QString& key) const {
  return FindLine(FindSection(section), key) >= 0;
}

std::optional<QString> TIniFile::Value(const QString& section, const QString& key) const {
  const int s = FindSection(section);
  const int l = FindLine(s, key);
  if (l < 0) {
    return std::nullopt;
  }
  return sections_[static_cast<size_t>(s)].Lines[static_cast<size_t>(l)].Val;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  return Value(section, key).value_or(def);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString v = CleanValue(value);
  int s = FindSection(section);
  if (s < 0) {
    // A new section at the end, set off from the one before by a blank line.
    const bool empty = sections_.empty() || (sections_.size() == 1 && !sections_[0].Header &&
                                             sections_[0].Lines.empty());
    if (!empty) {
      Section& last = sections_.back();
      const Line* lastLine =
          !last.Lines.empty() ? &last.Lines.back() : (last.Header ? &last.HeaderLine : nullptr);
      // For example "[A]" followed by "x=1" gets a blank line before "[New]"; if the last line is
      // already blank, none is added.
      if (lastLine && !lastLine->Text.trimmed().isEmpty()) {
        last.Lines.push_back(Line{QString(), newline_, {}, {}, false});
      }
    }
    Section ns;
    ns.Name = section;
    ns.HeaderLine = Line{QLatin1Char('[') + section + QLatin1Char(']'), newline_, {}, {}, false};
    sections_.push_back(std::move(ns));
    s = static_cast<int>(sections_.size()) - 1;
    // The new section sits at the end, so emplace_back gives its key hash the same position s.
    if (indexValid_) {
      sectionIndex_.insert(Fold(section), s);
      keyIndex_.emplace_back();
    }
  }
  Section& sec = sections_[static_cast<size_t>(s)];
  const int l = FindLine(s, key);
  if (l >= 0) {
    Line& line = sec.Lines[static_cast<size_t>(l)];
    // An unchanged value leaves the line as it was read. A changed one is rebuilt from the trimmed
    // key, so " Key = old" becomes "Key=new".
    if (line.Val != v) {
      line.Val = v;
      line.Text = line.Key + QLatin1Char('=') + v;
    }
    return;
  }
  // After the last entry, so that comments and blank lines at the end of the section stay
  // before the next header.
  size_t at = 0;
  // In a section without entries, at stays 0 and the key goes right after the header.
  for (size_t j = sec.Lines.size(); j-- > 0;) {
    if (sec.Lines[j].IsEntry) {
      at = j + 1;
      break;
    }
  }
  sec.Lines.insert(sec.Lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{key + QLatin1Char('=') + v, newline_, key, v, true});
  // Only comments and blank lines follow the new line, and they are not in the index, so the
  // index stays right with the one new entry (this keeps writing a whole file linear).
  if (indexValid_) {
    keyIndex_[static_cast<size_t>(s)].insert(Fold(key), static_cast<int>(at));
  }
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  // Writers delete hundreds of numbered keys that are mostly absent: the index answers that
  // without folding every name and key of the file for each of them.
  Reindex();
  const QString folded = Fold(key);
  const QString foldedSection = Fold(section);
  bool removed = false;
  for (size_t i = 0; i < sections_.size(); ++i) {
    Section& s = sections_[i];
    // Every section of that name is searched, not only the first, so duplicated sections all lose
    // the key; the leading section has no name and is skipped.
    if (!s.Header || !keyIndex_[i].contains(folded) || Fold(s.Name) != foldedSection) {
      continue;
    }
    const auto end = std::remove_if(s.Lines.begin(), s.Lines.end(), [&](const Line& l) {
      return l.IsEntry && Fold(l.Key) == folded;
    });
    removed = removed || end != s.Lines.end();
    s.Lines.erase(end, s.Lines.end());
  }
  if (removed) {
    // Removing lines shifts the positions of later lines, so the index must be rebuilt.
    indexValid_ = false;
  }
}

void TIniFile::EraseSection(const QString& section) {
  const QString folded = Fold(section);
  const auto end = std::remove_if(sections_.begin(), sections_.end(), [&](const Section& s) {
    // Every header section of that name goes; the leading section never matches.
    return s.Header && Fold(s.Name) == folded;
  });
  if (end != sections_.end()) {
    sections_.erase(end, sections_.end());
    indexValid_ = false;
  }
}

QStringList TIniFile::Sections() const {
  QStringList names;
  for (const Section& s : sections_) {
    if (s.Header) {
      names << s.Name;
    }
  }
  return names;
}

QStringList TIniFile::Keys(const QString& section) const {
  QStringList keys;
  const int s = FindSection(section);
  if (s < 0) {
    return keys;
  }
  const std::vector<Line>& lines = sections_[static_cast<size_t>(s)].Lines;
  for (size_t j = 0; j < lines.size(); ++j) {
    // FindLine gives the first line of a key, so a repeated key is listed once, with its first
    // spelling, and only the first section of that name is read.
    if (lines[j].IsEntry && FindLine(s, lines[j].Key) == static_cast<int>(j)) {
      keys << lines[j].Key;
    }
  }
  return keys;
}

} // namespace sylvoran
