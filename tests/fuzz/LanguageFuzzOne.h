#pragma once

// One run of the language file reader over arbitrary bytes, shared by the libFuzzer target and
// by the test that replays the inputs that ever found a fault. A refused file must say why; an
// accepted one must stay within the reader's limits and answer for every section and key it
// lists. A crash, a sanitizer report or a false result is a finding.

#include "messages/LanguageFile.h"

namespace sylvoran::fuzz {

inline bool RunLanguageFile(const QByteArray& bytes) {
  QString error;
  const std::optional<LanguageFile> file = LanguageFile::Parse(bytes, &error);
  if (!file) {
    return !error.isEmpty();
  }
  const QStringList sections = file->Sections();
  if (sections.size() > LanguageFile::kMaxSections) {
    return false;
  }
  qsizetype entries = 0;
  for (const QString& section : sections) {
    if (section.isEmpty() || section.size() > LanguageFile::kMaxNameLength ||
        !file->HasSection(section)) {
      return false;
    }
    const QStringList keys = file->Keys(section);
    const QStringList items = file->ListItems(section);
    if (keys.size() != items.size() || keys.size() > LanguageFile::kMaxEntriesPerSection) {
      return false;
    }
    entries += keys.size();
    // A key repeated (in any case) reads as its last line.
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < keys.size(); ++i) {
      last.insert(keys[i].toLower(), i);
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
      const QString& key = keys[i];
      if (key.isEmpty() || key.size() > LanguageFile::kMaxNameLength ||
          file->Value(section, key) != items[last.value(key.toLower())]) {
        return false;
      }
    }
  }
  return entries <= LanguageFile::kMaxEntries;
}

} // namespace sylvoran::fuzz
