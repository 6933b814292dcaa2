#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sylvoran {

// One language file: the texts of every window in one language ("English_L.lng",
// "German_L.lng" in the data folder).
//
// The file is a sectioned text file in UTF-8:
//
//   [FormName]            one section per window, named after the window's object name
//   Form_Caption=...      the window caption
//   ControlName=...       the caption of a named control: menu item, menu, button, check box,
//                         radio button, label, group box, tab page
//   [FormName_hints]
//   ControlName=...       the hint (tool tip) of a named control or menu item
//   [ListName]            the items of a list control (combo box, list), one per line in file
//   1=First item          order; the key is any one character and is not used
//
// A key that the file lacks leaves the control's text as it is. Lines starting with ";" or "#"
// and empty lines are ignored. In values "\n" stands for a line break and "\\" for a backslash.
//
// The file comes from outside the program and is read as untrusted input: its size, the length
// of every line, section, key and value and the number of sections and entries are limited, and
// a file that breaks a limit, is not valid UTF-8 or has a line that is neither a section, a
// comment nor "key=value" is refused as a whole.
class LanguageFile {
public:
  static constexpr qsizetype kMaxFileBytes = 2 * 1024 * 1024;
  static constexpr qsizetype kMaxLineLength = 4096;
  static constexpr qsizetype kMaxNameLength = 128; // section and key names
  static constexpr int kMaxSections = 1000;
  static constexpr int kMaxEntries = 50000;
  static constexpr int kMaxEntriesPerSection = 2000;

  // Reads `bytes`; nullopt with a reason ("line 12: ...") in `error` when the text is refused.
  static std::optional<LanguageFile> Parse(const QByteArray& bytes, QString* error = nullptr);
  // Reads the file at `path`; a missing or unreadable file is refused like a damaged one.
  static std::optional<LanguageFile> Load(const QString& path, QString* error = nullptr);

  bool HasSection(const QString& section) const;
  bool Has(const QString& section, const QString& key) const;
  // The value of `key` in `section` (names compared without regard to case); nullopt when the
  // file has no such key.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  // Every value of `section` in file order: the items of a list section.
  QStringList ListItems(const QString& section) const;
  // Keys of `section` in file order, as written.
  QStringList Keys(const QString& section) const;
  // Section names in file order, as written.
  QStringList Sections() const;

private:
  struct Entry {
    QString Key;
    QString Value;
  };
  struct Section {
    QString Name;
    std::vector<Entry> Entries;
    QHash<QString, int> ByKey; // lower-case key -> index of its last entry
  };
  std::vector<Section> sections_;
  QHash<QString, int> bySection_; // lower-case name -> index

  const Section* Find(const QString& section) const;
};

// The language file of a language number: "German_L.lng" for 2 (German), "English_L.lng" for
// every other number.
QString LanguageFileName(int language);

} // namespace sylvoran
