#include "gedcom/TempDatabase.h"

#include <QDir>
#include <QStandardPaths>

namespace sylvoran {

QString TTempDatabase::DefaultFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (base.isEmpty())
    base = QDir::homePath() + QStringLiteral("/.local/share/Sylvoran");
  return QDir(base).filePath(kFolderName);
}

bool TTempDatabase::Open(const QString& folder) {
  Close();
  if (!QDir().mkpath(folder))
    return false;
  folder_ = folder;
  if (!db_.Open(QDir(folder).filePath(kFileName)))
    return false;
  // The import writes in one transaction; a journal in memory keeps the disk quiet, and the
  // page cache stays small whatever the size of the file.
  db_.Exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
  db_.Exec(QStringLiteral("PRAGMA synchronous = OFF"));
  db_.Exec(QStringLiteral("PRAGMA cache_size = -32768"));
  db_.Exec(QStringLiteral("PRAGMA temp_store = FILE"));
  return true;
}

bool TTempDatabase::OpenReadOnly(const QString& folder) {
  Close();
  folder_ = folder;
  return db_.Open(QDir(folder).filePath(kFileName), true);
}

void TTempDatabase::Close() {
  columns_.clear();
  db_.Close();
}

QString TTempDatabase::PicturesFolder() const {
  return QDir(folder_).filePath(QStringLiteral("Pictures"));
}

bool TTempDatabase::HasTables() {
  return db_.TableExists(QStringLiteral("People"));
}

bool TTempDatabase::CreateTempTables(int major, int minor) {
  ForgetColumns();
  for (const TempTableDef& table : TempSchema()) {
    if (db_.TableExists(table.Name)) {
      if (!db_.Exec(QStringLiteral("DROP TABLE ") + QuoteIdent(table.Name)))
        return false;
    }
    for (const QString& sql : CreateTableSql(table)) {
      if (!db_.Exec(sql))
        return false;
    }
  }
  return db_.Exec(QStringLiteral("PRAGMA user_version = %1").arg(major * 100 + minor));
}

bool TTempDatabase::ClearTempDatabase() {
  static const char* const kTables[] = {"People",  "Families",     "Notes",   "Pictures", "Links",
                                        "Aliases", "Repositories", "Sources", "Documents"};
  for (const char* t : kTables) {
    const QString name = QString::fromLatin1(t);
    if (db_.TableExists(name) && !db_.Exec(QStringLiteral("DELETE FROM ") + QuoteIdent(name)))
      return false;
  }
  QDir pics(PicturesFolder());
  if (pics.exists()) {
    for (const QString& f : pics.entryList(QDir::Files | QDir::Hidden | QDir::System))
      pics.remove(f);
  }
  return true;
}

namespace {
const char* const kImportTables[] = {"People",  "Families",  "Aliases",
                                     "Sources", "Documents", "Repositories"};
}

bool TTempDatabase::DropImportIndexes() {
  for (const char* t : kImportTables) {
    for (const QString& name : SecondaryIndexNames(*TempTable(QString::fromLatin1(t)))) {
      if (!db_.Exec(QStringLiteral("DROP INDEX IF EXISTS ") + QuoteIdent(name)))
        return false;
    }
  }
  return true;
}

bool TTempDatabase::RestoreIndexes() {
  bool ok = true;
  for (const TempTableDef& t : TempSchema()) {
    for (const QString& sql : CreateIndexSql(t))
      ok = db_.Exec(sql) && ok;
  }
  return ok;
}

int TTempDatabase::NextFreeCode(TempTableKind kind) {
  QString table;
  switch (kind) {
  case TempTableKind::People:
    table = QStringLiteral("People");
    break;
  case TempTableKind::Families:
    table = QStringLiteral("Families");
    break;
  case TempTableKind::Documents:
    table = QStringLiteral("Documents");
    break;
  case TempTableKind::Repositories:
    table = QStringLiteral("Repositories");
    break;
  }
  SqlStmt q = db_.Prepare(QStringLiteral("SELECT MAX(\"Code\") FROM ") + QuoteIdent(table));
  if (!q.Next() || q.IsNull(0))
    return 1;
  const qint64 next = q.Int(0) + 1;
  return next < 1 ? 1 : int(qMin<qint64>(next, 2147483647));
}

int TTempDatabase::RowCount(const QString& table) {
  if (!TempTable(table) && !db_.TableExists(table))
    return 0;
  SqlStmt q = db_.Prepare(QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdent(table));
  return q.Next() ? int(q.Int(0)) : 0;
}

void TTempDatabase::ForgetColumns() {
  columns_.clear();
}

const TTempDatabase::TableColumns& TTempDatabase::Info(const QString& table) {
  const QString key = table.toLower();
  auto it = columns_.find(key);
  if (it != columns_.end())
    return it.value();
  TableColumns info;
  const TempTableDef* def = TempTable(table);
  const QStringList names = db_.Columns(def ? def->Name : table);
  for (const QString& n : names) {
    TempColumn c;
    c.Name = n;
    if (const TempFieldDef* f = def ? def->Field(n) : nullptr) {
      c.Type = f->Type;
      c.Size = f->Size;
    } else {
      c.UserDefined = true;
      // A user-defined field is a date when its three companions exist.
      const bool date = names.contains(DateTextField(n), Qt::CaseInsensitive) &&
                        names.contains(DateDayField(n), Qt::CaseInsensitive) &&
                        names.contains(DateRecField(n), Qt::CaseInsensitive);
      c.Type = date ? TempFieldType::Date : TempFieldType::String;
    }
    info.ByName.insert(n.toLower(), int(info.Columns.size()));
    info.Columns.append(c);
  }
  return columns_.insert(key, info).value();
}

const QList<TempColumn>& TTempDatabase::Columns(const QString& table) {
  return Info(table).Columns;
}

int TTempDatabase::ColumnIndex(const QString& table, const QString& name) {
  return Info(table).ByName.value(name.toLower(), -1);
}

} // namespace sylvoran
