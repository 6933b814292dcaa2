#pragma once

// The error log of a GEDCOM import ("GedErr.txt"): every line that could not be read or placed,
// every record the passes could not resolve, and, when asked, the data that found no field.

#include <QFile>
#include <QString>

#include <memory>

namespace sylvoran {

class TGedErrorLog {
public:
  static inline const QString kFileName = QStringLiteral("GedErr.txt");

  TGedErrorLog();
  ~TGedErrorLog();

  // Creates the log anew and writes its heading. An empty path keeps the log in memory only
  // (Text() gives it). False when the file cannot be created; the log then counts errors but
  // writes nothing.
  bool Create(const QString& path, const QString& gedcomPath);
  void Close();

  // The line still to be written before the next entry: the level-0 line of the record being
  // read, or the title of a pass. Cleared once written.
  void SetContextLine(const QString& line) { context_ = line; }
  void ClearContextLine() { context_.clear(); }
  // The line being read ("" when there is none): written, indented, before each error.
  void SetCurrentLine(const QString& line, bool present) {
    current_ = line;
    hasCurrent_ = present;
  }

  // An error entry: the pending context line, the current line and "*** " with the message.
  void LogError(const QString& message);
  // An entry of data that found no field: the pending context line and the text. Not counted.
  void LogExtra(const QString& text);
  // A line of its own (the closing lines of an import).
  void WriteLine(const QString& text);

  int ErrorCount() const { return errors_; }
  void SetErrorCount(int n) { errors_ = n; }
  // What was written (kept only for a log in memory).
  const QString& Text() const { return memory_; }
  const QString& Path() const { return path_; }

private:
  void Put(const QString& line);
  void PutContext();

  std::unique_ptr<QFile> file_;
  QString path_;
  QString memory_;
  bool inMemory_ = false;
  QString context_;
  QString current_;
  bool hasCurrent_ = false;
  int errors_ = 0;
};

} // namespace sylvoran
