/*
 * Keeps one connection to a family database file through JetFamilySource, opening the tables an
 * import needs and warning through MessageService when the file cannot be read. It tracks two
 * paths: connected_, the file the connection was made for, and current_, set only when every
 * requested table has opened. Fail clears current_, which hides Source and forces a fresh
 * connection on the next open. It also remembers the previous import's file and kind to build
 * captions and hints.
 */
#include "family/FamilyFileSession.h"

#include "family/JetFamilySource.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"

#include <QDir>
#include <QFileInfo>

namespace sylvoran {

namespace {

// An empty path stays empty; for a file that does not exist canonicalFilePath is empty, so the
// cleaned absolute path is used instead.
QString CanonicalOrAbsolute(const QString& path) {
  if (path.isEmpty())
    return {};
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

FamilyFileSession::FamilyFileSession(MessageService& messages) : messages_(messages) {}

FamilyFileSession::~FamilyFileSession() = default;

// A connection whose last open failed has an empty current_, so it is not handed out.
JetFamilySource* FamilyFileSession::Source() const {
  return current_.isEmpty() ? nullptr : source_.get();
}

int FamilyFileSession::Version() const {
  return source_ ? source_->Version() : 0;
}

QString FamilyFileSession::DefaultMediaFolder() const {
  return source_ ? source_->DefaultMediaFolder() : QString();
}

// An empty first path never matches, not even an empty second one.
bool FamilyFileSession::SameFile(const QString& a, const QString& b) {
  return !a.isEmpty() && CanonicalOrAbsolute(a) == CanonicalOrAbsolute(b);
}

void FamilyFileSession::Close() {
  source_.reset();
  connected_.clear();
}

bool FamilyFileSession::Fail(const QString& path) {
  current_.clear();
  const MessageText text = FillMessage(Catalogue::Current().Msg(Msg::NotFamilyFile), {path});
  messages_.ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Warning, ButtonOK, 0);
  return false;
}

// quiet only silences a failed connection; a table that will not open still shows the warning.
bool FamilyFileSession::OpenOlbranDatabase(const QString& path, bool openAllTables, bool quiet) {
  const QString file = CanonicalOrAbsolute(path);
  // 1. A different file: a new connection.
  if (!source_ || connected_ != file || current_.isEmpty()) {
    // The root and the previous import belong to the old file, so they are reset with the
    // connection; an empty current_ after a failure also lands here and reconnects.
    Close();
    root_ = -1;
    SetPrevImport(QString(), ImportKind::Descendant);
    source_ = JetFamilySource::Open(file);
    if (!source_) {
      current_.clear();
      if (!quiet)
        return Fail(path);
      return false;
    }
    connected_ = file;
  }
  // 2. The settings table: version and default media folder.
  if (!source_->IsTableOpen(QStringLiteral("tblHR")) && !source_->ReadSettings())
    return Fail(path);
  // 3. Every table, in the order of the list ("tblEX" only from version 8).
  if (openAllTables)
    for (const QString& table : JetFamilySource::RequiredTables(source_->Version()))
      if (!source_->OpenTable(table))
        return Fail(path);
  // 4. The people, marriage and event tables.
  for (const char* table : {"tblIR", "tblMR", "tblER"})
    if (!source_->OpenTable(QString::fromLatin1(table)))
      return Fail(path);
  // 5.
  current_ = file;
  return true;
}

QString FamilyFileSession::KindWord(ImportKind kind) {
  switch (kind) {
  case ImportKind::Descendant:
    return Catalogue::Current().Str(Str::DescendantTree);
  case ImportKind::Ancestral:
    return Catalogue::Current().Str(Str::AncestralTree);
  case ImportKind::Wheel:
    return Catalogue::Current().Str(Str::WheelChart);
  }
  return {};
}

void FamilyFileSession::SetPrevImport(const QString& fileName, ImportKind kind) {
  prevFile_ = fileName;
  prevKind_ = kind;
}

QString FamilyFileSession::PrevImportText() const {
  if (prevFile_.isEmpty())
    return {};
  return FillPlaceholders(Catalogue::Current().Str(Str::XFromY), {KindWord(prevKind_), prevFile_});
}

QString FamilyFileSession::PrevImportCaption() const {
  QString text = PrevImportText();
  if (text.isEmpty())
    return Catalogue::Current().Str(Str::PreviousImport);
  // The text is non-empty here, so its first character can be raised to upper case.
  text[0] = text[0].toUpper();
  return text;
}

QString FamilyFileSession::PrevImportHint() const {
  if (prevFile_.isEmpty())
    return Catalogue::Current().Msg(Msg::PreviousImportHint).Message;
  return Catalogue::Current().Str(Str::Import) + PrevImportText();
}

QString FamilyFileSession::RootDialogCaption(ImportKind kind) const {
  return Catalogue::Current().Str(Str::Import) +
         FillPlaceholders(Catalogue::Current().Str(Str::XFromY), {KindWord(kind), prevFile_});
}

// One step per four people, never below one: 10 rows give 2, while 0 or 3 rows give 1.
int FamilyFileSession::ProgressMaximum() const {
  const int rows = source_ ? source_->RowCount(QStringLiteral("tblIR")) : 0;
  return std::max(1, rows / 4);
}

} // namespace sylvoran
