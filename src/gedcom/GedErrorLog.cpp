/*
 * Writes an import's error log, either to a file or, when no path is given, to a string in memory.
 * Create must come first: it resets the state and writes the heading. LogError prints any pending
 * context once, then the current line if set, then the message, and counts the error.
 */
#include "gedcom/GedErrorLog.h"

namespace sylvoran {

TGedErrorLog::TGedErrorLog() = default;
TGedErrorLog::~TGedErrorLog() {
  Close();
}

// An empty path keeps the log in memory. If the file cannot be opened, false is returned and every
// Put is then dropped.
bool TGedErrorLog::Create(const QString& path, const QString& gedcomPath) {
  Close();
  errors_ = 0;
  context_.clear();
  hasCurrent_ = false;
  memory_.clear();
  path_ = path;
  inMemory_ = path.isEmpty();
  bool ok = true;
  if (!inMemory_) {
    auto f = std::make_unique<QFile>(path);
    if (f->open(QIODevice::WriteOnly | QIODevice::Truncate))
      file_ = std::move(f);
    else
      ok = false;
  }
  Put(QStringLiteral("Importing GEDCOM file ") + gedcomPath);
  Put(QStringLiteral("---------------------"));
  Put(QString());
  return ok;
}

void TGedErrorLog::Close() {
  if (file_) {
    file_->close();
    file_.reset();
  }
}

void TGedErrorLog::Put(const QString& line) {
  if (inMemory_) {
    memory_ += line;
    memory_ += QLatin1Char('\n');
  } else if (file_) {
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    file_->write(bytes);
  }
}

// The context is printed once, before the first message that follows it.
void TGedErrorLog::PutContext() {
  if (!context_.isEmpty()) {
    Put(context_);
    context_.clear();
  }
}

void TGedErrorLog::LogError(const QString& message) {
  PutContext();
  if (hasCurrent_)
    Put(QStringLiteral("  ") + current_);
  Put(QStringLiteral("    *** ") + message);
  // Only LogError adds to the error count; LogExtra does not.
  ++errors_;
}

void TGedErrorLog::LogExtra(const QString& text) {
  PutContext();
  Put(QStringLiteral("    ") + text);
}

void TGedErrorLog::WriteLine(const QString& text) {
  Put(text);
}

} // namespace sylvoran
