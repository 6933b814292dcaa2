#include "gedcom/TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

namespace sylvoran {

bool TTempDatabase::Open(const QString& folder) {
  Close();
  if (!QDir().mkpath(folder))
    return false;
  folder_ = folder;
  if (!db_.Open(QDir(folder).filePath(kFileName)))
    return false;
  // The database only ever holds what an import can make again: a file that an import killed
  // half-way, a full disk or anything else left damaged is replaced by a new one.
  if (IsDamaged())
    return StartAfresh();
  SetPragmas();
  return true;
}

bool TTempDatabase::OpenInMemory() {
  Close();
  folder_.clear();
  if (!db_.Open(QStringLiteral(":memory:")))
    return false;
  SetPragmas();
  return true;
}

bool TTempDatabase::IsDamaged() {
  db_.ClearError();
  SqlStmt q = db_.Prepare(QStringLiteral("PRAGMA quick_check(1)"));
  if (q.Next())
    return q.Text(0) != QLatin1String("ok");
  // A database another program holds locked is not damaged; it is left alone.
  return db_.LastErrorIsDamage();
}

bool TTempDatabase::StartAfresh() {
  const QString path = db_.Path();
  Close();
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    QFile::remove(path + QLatin1String(suffix));
  if (!db_.Open(path))
    return false;
  SetPragmas();
  return true;
}

void TTempDatabase::SetPragmas() {
  // The import writes in one transaction; a journal in memory keeps the disk quiet, and the
  // page cache stays small whatever the size of the file.
  db_.Exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
  db_.Exec(QStringLiteral("PRAGMA synchronous = OFF"));
  db_.Exec(QStringLiteral("PRAGMA cache_size = -32768"));
  db_.Exec(QStringLiteral("PRAGMA temp_store = FILE"));
  // The work tables of an import live in the temporary schema. A cache of their own size keeps
  // them in memory until they are dropped instead of writing them to their file page by page.
  db_.Exec(QStringLiteral("PRAGMA temp.cache_size = -16384"));
  // The file is rebuilt by every import and holds nothing but the user's own data: deleted rows
  // need not be overwritten with zeros.
  db_.Exec(QStringLiteral("PRAGMA secure_delete = OFF"));
}

bool TTempDatabase::OpenReadOnly(const QString& folder) {
  Close();
  folder_ = folder;
  return db_.Open(QDir(folder).filePath(kFileName), true);
}

void TTempDatabase::Close() {
  ForgetColumns();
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
  // One transaction: every statement of its own would write the file again.
  const bool own = !db_.InTransaction();
  if (own && !db_.Begin())
    return false;
  bool ok = true;
  for (const TempTableDef& table : TempSchema()) {
    if (ok && db_.TableExists(table.Name))
      ok = db_.Exec(QStringLiteral("DROP TABLE ") + QuoteIdent(table.Name));
    for (const QString& sql : CreateTableSql(table))
      ok = ok && db_.Exec(sql);
  }
  ok = ok && db_.Exec(QStringLiteral("PRAGMA user_version = %1").arg(major * 100 + minor));
  if (own) {
    if (ok)
      ok = db_.Commit();
    else
      db_.Rollback();
  }
  return ok;
}

namespace {
// The tables a new import empties; every other table keeps its rows.
const char* const kClearedTables[] = {"People",  "Families",     "Notes",   "Pictures", "Links",
                                      "Aliases", "Repositories", "Sources", "Documents"};

bool IsClearedTable(const QString& name) {
  for (const char* t : kClearedTables) {
    if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}
} // namespace

bool TTempDatabase::RebuildEmpty() {
  // A database in memory has no file to put in the old one's place.
  if (!db_.IsOpen() || db_.InTransaction() || folder_.isEmpty())
    return false;
  // Another program writing to the database keeps it: the caller then empties the tables the
  // ordinary way, which waits for that program like every other write.
  if (!db_.Exec(QStringLiteral("BEGIN IMMEDIATE")))
    return false;
  db_.Rollback();
  struct Entry {
    QString Type, Name, Sql;
  };
  std::vector<Entry> schema;
  {
    // Every object in the order it was made. SQLite's own objects make themselves.
    SqlStmt q = db_.Prepare(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND type IN ('table', "
        "'index', 'view', 'trigger') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY "
        "rowid"));
    db_.ClearError();
    while (q.Next())
      schema.push_back({q.Text(0), q.Text(1), q.Text(2)});
    // A schema read only in part would lose the tables left out, and their rows.
    if (!q.IsValid() || !db_.LastError().isEmpty() || schema.empty())
      return false;
  }
  int version = 0;
  {
    SqlStmt q = db_.Prepare(QStringLiteral("PRAGMA user_version"));
    if (q.Next())
      version = int(q.Int(0));
  }
  const QString path = db_.Path();
  const QString fresh = path + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
  QFile::remove(fresh);
  bool ok;
  {
    SqlDb next;
    ok = next.Open(fresh) && next.Exec(QStringLiteral("PRAGMA journal_mode = OFF")) &&
         next.Exec(QStringLiteral("PRAGMA synchronous = OFF"));
    if (ok) {
      SqlStmt attach = next.Prepare(QStringLiteral("ATTACH DATABASE ?1 AS old"));
      attach.Bind(1, path);
      ok = attach.Exec();
    }
    ok = ok && next.Begin();
    // The tables, the rows they keep, then indexes, views and triggers (no trigger fires
    // while the rows are copied).
    for (const Entry& e : schema) {
      if (ok && e.Type == QLatin1String("table"))
        ok = next.Exec(e.Sql);
    }
    for (const Entry& e : schema) {
      if (ok && e.Type == QLatin1String("table") && !IsClearedTable(e.Name))
        ok = next.Exec(QStringLiteral("INSERT INTO main.") + QuoteIdent(e.Name) +
                       QStringLiteral(" SELECT * FROM old.") + QuoteIdent(e.Name));
    }
    for (const Entry& e : schema) {
      if (ok && e.Type != QLatin1String("table"))
        ok = next.Exec(e.Sql);
    }
    ok = ok && next.Commit() && next.Exec(QStringLiteral("DETACH DATABASE old")) &&
         next.Exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
  }
  if (!ok) {
    QFile::remove(fresh);
    return false;
  }
  Close();
  // The new file takes the old one's place in one step.
  const bool moved =
      std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
  if (!moved)
    QFile::remove(fresh);
  if (!db_.Open(path))
    return false;
  SetPragmas();
  return moved;
}

bool TTempDatabase::ClearTempDatabase() {
  // A fresh file is much quicker than emptying the tables page by page.
  if (!RebuildEmpty()) {
    if (!db_.IsOpen())
      return false;
    for (const char* t : kClearedTables) {
      const QString name = QString::fromLatin1(t);
      if (db_.TableExists(name) && !db_.Exec(QStringLiteral("DELETE FROM ") + QuoteIdent(name))) {
        // Damage found only now (in pages the check on opening did not reach): a new file.
        if (!db_.LastErrorIsDamage() || folder_.isEmpty() || !StartAfresh())
          return false;
        return CreateTempTables(3, 0) && ClearPictures();
      }
    }
  }
  return ClearPictures();
}

bool TTempDatabase::ClearPictures() {
  if (folder_.isEmpty())
    return true; // a database in memory has no pictures folder
  QDir pics(PicturesFolder());
  if (pics.exists()) {
    for (const QString& f : pics.entryList(QDir::Files | QDir::Hidden | QDir::System))
      pics.remove(f);
  }
  return true;
}

namespace {
const char* const kImportTables[] = {"People",    "Families",     "Aliases", "Sources",
                                     "Documents", "Repositories", "Links"};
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

bool TTempDatabase::RestoreIndexes(const QString& table) {
  bool ok = true;
  for (const TempTableDef& t : TempSchema()) {
    if (!table.isEmpty() && t.Name.compare(table, Qt::CaseInsensitive) != 0)
      continue;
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
  columnsSchema_ = -1;
}

qint64 TTempDatabase::SchemaVersion() {
  SqlStmt q = db_.Prepare(QStringLiteral("PRAGMA schema_version"));
  return q.Next() ? q.Int(0) : -1;
}

void TTempDatabase::ForgetColumnsIfChanged() {
  if (columns_.isEmpty() || columnsSchema_ < 0 || SchemaVersion() != columnsSchema_)
    ForgetColumns();
}

std::shared_ptr<const TempTableColumns> TTempDatabase::TableColumns(const QString& table) {
  const QString key = table.toLower();
  auto it = columns_.constFind(key);
  if (it != columns_.constEnd())
    return it.value();
  auto made = std::make_shared<TempTableColumns>();
  TempTableColumns& info = *made;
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
    info.ByName.insert(n, int(info.Columns.size()));
    info.ByFolded.insert(n.toLower(), int(info.Columns.size()));
    info.Columns.append(c);
  }
  info.Dates.resize(size_t(info.Columns.size()));
  for (qsizetype i = 0; i < info.Columns.size(); ++i) {
    const QString& n = info.Columns[i].Name;
    info.Dates[size_t(i)] = {info.IndexOf(DateTextField(n)), info.IndexOf(DateDayField(n)),
                             info.IndexOf(DateRecField(n))};
  }
  if (columns_.isEmpty())
    columnsSchema_ = SchemaVersion();
  columns_.insert(key, made);
  return made;
}

const QList<TempColumn>& TTempDatabase::Columns(const QString& table) {
  return TableColumns(table)->Columns;
}

int TTempDatabase::ColumnIndex(const QString& table, const QString& name) {
  return TableColumns(table)->IndexOf(name);
}

} // namespace sylvoran
