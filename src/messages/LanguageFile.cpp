/*
 * Reads a sectioned UTF-8 language file into sections of key/value entries in file order, with
 * lower-case hash indexes for lookup that ignores case. Parse checks the whole text against the
 * size, encoding and count limits and rejects it at the first broken rule. Load adds file-system
 * checks and hands the bytes to Parse. All lookups go through Find, so section names in every
 * query are case-folded the same way as during parsing.
 */
#include "messages/LanguageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace sylvoran {

namespace {

// Only "\n" and "\\" are escapes; any other backslash, including a trailing one, is copied as it
// stands. For example, "a\\n" (backslash, backslash, n) gives a backslash followed by n, not a
// line break.
QString Unescape(QStringView value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\\' && i + 1 < value.size()) {
      const QChar next = value[i + 1];
      if (next == u'n') {
        out += u'\n';
        ++i;
        continue;
      }
      if (next == u'\\') {
        out += u'\\';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

bool Refuse(QString* error, int line, const QString& reason) {
  if (error) {
    *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(reason) : reason;
  }
  return false;
}

} // namespace

std::optional<LanguageFile> LanguageFile::Parse(const QByteArray& bytes, QString* error) {
  // This size check also catches a file that grew between Load's size test and its read.
  if (bytes.size() > kMaxFileBytes) {
    Refuse(error, 0, QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileBytes));
    return std::nullopt;
  }
  // In stateless mode the whole buffer is decoded at once, so hasError reports any invalid
  // sequence anywhere in the file.
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decode(bytes);
  if (decode.hasError()) {
    Refuse(error, 0, QStringLiteral("the file is not UTF-8 text"));
    return std::nullopt;
  }
  // A leading byte order mark is dropped so that it does not become part of the first line.
  if (text.startsWith(QChar(0xFEFF))) {
    text.remove(0, 1);
  }
  if (text.contains(QChar(0))) {
    Refuse(error, 0, QStringLiteral("the file holds a NUL character"));
    return std::nullopt;
  }

  LanguageFile file;
  Section* current = nullptr;
  int entries = 0;
  int lineNumber = 0;
  // Splitting on LF alone and then chopping a trailing CR accepts both LF and CR LF files. Line
  // numbers count every physical line, including comments and blank lines.
  const auto lines = QStringView(text).split(u'\n');
  for (QStringView raw : lines) {
    ++lineNumber;
    if (raw.endsWith(u'\r')) {
      raw.chop(1);
    }
    if (raw.size() > kMaxLineLength) {
      Refuse(error, lineNumber,
             QStringLiteral("the line is longer than %1 characters").arg(kMaxLineLength));
      return std::nullopt;
    }
    const QStringView line = raw.trimmed();
    // Comment markers are checked after trimming, so an indented ";" line is still a comment.
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
      continue;
    }
    if (line.startsWith(u'[')) {
      // "[]" is too short to be a section; "[ ]" passes this test but is refused by the empty-name
      // check below.
      if (!line.endsWith(u']') || line.size() < 3) {
        Refuse(error, lineNumber, QStringLiteral("a section name needs \"[\" and \"]\""));
        return std::nullopt;
      }
      const QString name = line.mid(1, line.size() - 2).trimmed().toString();
      if (name.isEmpty() || name.size() > kMaxNameLength) {
        Refuse(error, lineNumber, QStringLiteral("the section name is empty or too long"));
        return std::nullopt;
      }
      const QString folded = name.toLower();
      if (auto it = file.bySection_.constFind(folded); it != file.bySection_.cend()) {
        // The first spelling of the name is kept. A repeat does not count against kMaxSections,
        // but its entries count toward the first section's limits.
        current = &file.sections_[*it]; // a repeated section adds to the first
        continue;
      }
      if (static_cast<int>(file.sections_.size()) >= kMaxSections) {
        Refuse(error, lineNumber, QStringLiteral("more than %1 sections").arg(kMaxSections));
        return std::nullopt;
      }
      file.bySection_.insert(folded, static_cast<int>(file.sections_.size()));
      file.sections_.push_back(Section{name, {}, {}});
      current = &file.sections_.back();
      continue;
    }
    // Values keep their trailing spaces ("Undo " is followed by what is undone).
    QStringView entry = raw;
    // The view is never empty here, because the trimmed line is not empty.
    while (entry.front().isSpace()) {
      entry = entry.mid(1);
    }
    // The line is split at the first "=", so values may themselves contain "=".
    const qsizetype eq = entry.indexOf(u'=');
    if (eq < 0) {
      Refuse(error, lineNumber, QStringLiteral("the line is not \"key=value\""));
      return std::nullopt;
    }
    // This is tested after the "=" check, so a malformed line before any section is reported as
    // not being "key=value".
    if (!current) {
      Refuse(error, lineNumber, QStringLiteral("a value before the first section"));
      return std::nullopt;
    }
    const QString key = entry.left(eq).trimmed().toString();
    if (key.isEmpty() || key.size() > kMaxNameLength) {
      Refuse(error, lineNumber, QStringLiteral("the key is empty or too long"));
      return std::nullopt;
    }
    // Entries with duplicate keys still count toward both the file limit and the section limit.
    if (++entries > kMaxEntries ||
        static_cast<int>(current->Entries.size()) >= kMaxEntriesPerSection) {
      Refuse(error, lineNumber, QStringLiteral("too many entries"));
      return std::nullopt;
    }
    // QHash::insert replaces the index of an earlier entry with the same key, so Value returns the
    // last one, while ListItems and Keys still list every occurrence.
    current->ByKey.insert(key.toLower(), static_cast<int>(current->Entries.size()));
    QStringView value = entry.mid(eq + 1);
    // Only leading spaces are stripped; the CR has already been chopped, so the trailing spaces
    // that remain are the ones written in the file.
    while (!value.isEmpty() && value.front().isSpace()) {
      value = value.mid(1);
    }
    current->Entries.push_back(Entry{key, Unescape(value)});
  }
  return file;
}

std::optional<LanguageFile> LanguageFile::Load(const QString& path, QString* error) {
  QFile f(path);
  // A pipe in place of the file would block the window until something wrote to it.
  const QFileInfo info(path);
  // A path that does not exist is left to fail in open, which reports it with the system's error
  // text.
  if (info.exists() && !info.isFile()) {
    Refuse(error, 0, QStringLiteral("%1 is not a file but a pipe, a device or a folder").arg(path));
    return std::nullopt;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    Refuse(error, 0, QStringLiteral("cannot open %1: %2").arg(path, f.errorString()));
    return std::nullopt;
  }
  if (f.size() > kMaxFileBytes) {
    Refuse(error, 0, QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileBytes));
    return std::nullopt;
  }
  // One byte past the limit is read so that Parse refuses a file that grew since the size check,
  // instead of silently cutting it off.
  return Parse(f.read(kMaxFileBytes + 1), error);
}

const LanguageFile::Section* LanguageFile::Find(const QString& section) const {
  auto it = bySection_.constFind(section.toLower());
  // The pointer points into sections_ and stays valid as long as this object is not changed.
  return it == bySection_.cend() ? nullptr : &sections_[*it];
}

bool LanguageFile::HasSection(const QString& section) const {
  return Find(section) != nullptr;
}

bool LanguageFile::Has(const QString& section, const QString& key) const {
  return Value(section, key).has_value();
}

std::optional<QString> LanguageFile::Value(const QString& section, const QString& key) const {
  const Section* s = Find(section);
  if (!s) {
    return std::nullopt;
  }
  auto it = s->ByKey.constFind(key.toLower());
  if (it == s->ByKey.cend()) {
    return std::nullopt;
  }
  return s->Entries[*it].Value;
}

QStringList LanguageFile::ListItems(const QString& section) const {
  QStringList items;
  if (const Section* s = Find(section)) {
    for (const Entry& e : s->Entries) {
      items << e.Value;
    }
  }
  return items;
}

QStringList LanguageFile::Keys(const QString& section) const {
  QStringList keys;
  if (const Section* s = Find(section)) {
    for (const Entry& e : s->Entries) {
      keys << e.Key;
    }
  }
  return keys;
}

QStringList LanguageFile::Sections() const {
  QStringList names;
  for (const Section& s : sections_) {
    names << s.Name;
  }
  return names;
}

// Any number other than 2, including 0 and negative numbers, gives the English file.
QString LanguageFileName(int language) {
  return language == 2 ? QStringLiteral("German_L.lng") : QStringLiteral("English_L.lng");
}

} // namespace sylvoran
