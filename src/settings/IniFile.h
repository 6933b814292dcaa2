#pragma once

// A sectioned text file of "Key=Value" lines, held whole in memory. Reading keeps every line as
// it was: sections, keys, their order, comments, blank lines and entries nobody asks for. Only
// the lines whose value changes are written anew, so a file passes through a read-change-write
// cycle unchanged outside those lines. Section and key names are matched without regard to
// case; values are kept as their raw text.
//
// The file is UTF-8; a file that is not valid UTF-8 is read as Windows-1252 and written back as
// UTF-8. The file is untrusted input: its size, its number of lines and the length of a line
// are limited, and lines with control characters are dropped. Whatever had to be dropped marks
// the file as damaged, so that the caller can keep a copy of it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sylvoran {

class TIniFile {
public:
  static constexpr qsizetype kMaxFileBytes = 2 * 1024 * 1024;
  static constexpr qsizetype kMaxLineChars = 16 * 1024;
  static constexpr int kMaxLines = 20000;

  // What reading found.
  struct ReadReport {
    bool Exists = false;  // the file was there and could be read
    bool Damaged = false; // something had to be dropped (Problem says what)
    bool Cp1252 = false;  // the bytes were not UTF-8
    QString Problem;      // first problem found, for the log and the tests
  };

  TIniFile() = default;

  // Replaces the content with the parsed bytes.
  ReadReport Parse(const QByteArray& bytes);
  // Reads a file; a missing or unreadable file gives an empty content and Exists false.
  ReadReport Load(const QString& path);

  // The whole text as it would be written.
  QByteArray Serialize() const;
  // Writes the whole file through a temporary file that replaces the old one in one step, so
  // that a reader or a second writer never sees a mix. False with the reason in `error`.
  bool Save(const QString& path, QString* error = nullptr) const;

  bool HasSection(const QString& section) const;
  bool HasKey(const QString& section, const QString& key) const;
  // The raw text after the first "=", or nothing when the key is absent.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
  // Sets a value; an existing line keeps its spelling of the key and is rewritten only when the
  // value differs. A new key goes after the last entry of its section; a new section goes to the
  // end. Line breaks and other control characters in the value become blanks, so that a value
  // can never make lines of its own.
  void WriteString(const QString& section, const QString& key, const QString& value);
  // Removes every line of the key.
  void DeleteKey(const QString& section, const QString& key);
  // Removes the section with its header and all its lines.
  void EraseSection(const QString& section);

  QStringList Sections() const;
  // The keys of a section in file order (first spelling of each).
  QStringList Keys(const QString& section) const;

private:
  struct Line {
    QString Text;   // the line without its line break
    QString Ending; // "\r\n", "\n", "\r" or empty for a last line without one
    QString Key;    // set for entries
    QString Val;
    bool IsEntry = false;
  };
  struct Section {
    QString Name;       // as written in the header
    bool Header = true; // false for the lines before the first header
    Line HeaderLine;
    std::vector<Line> Lines;
  };

  int FindSection(const QString& section) const;
  int FindLine(int section, const QString& key) const;
  void Reindex() const;
  static QString Fold(const QString& s) { return s.toLower(); }

  std::vector<Section> sections_;
  QString newline_ = QStringLiteral("\n");
  bool bom_ = false;

  // Lookup by folded names, rebuilt after lines are added or removed.
  mutable bool indexValid_ = false;
  mutable QHash<QString, int> sectionIndex_;
  mutable std::vector<QHash<QString, int>> keyIndex_;
};

} // namespace sylvoran
