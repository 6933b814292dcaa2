/*
 * Thin wrappers over SQLite's C API. SqlDb owns one connection and records the last error text and
 * extended code; SqlStmt owns one prepared statement and holds a pointer back to its SqlDb, so a
 * failed step records its error there, and that SqlDb must outlive it. Prepare returns an empty
 * SqlStmt on failure, and every SqlStmt method checks for a null statement and then does nothing
 * or returns a zero value. Callers can therefore bind and step without checking each call and read
 * the error afterwards.
 */
#include "gedcom/SqlDb.h"

#include "gedcom/TempDbSchema.h"

#include <sqlite3.h>

namespace sylvoran {

SqlStmt::~SqlStmt() {
  if (stmt_)
    sqlite3_finalize(stmt_);
}

// The source is left without a statement, so its destructor finalizes nothing.
SqlStmt::SqlStmt(SqlStmt&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

SqlStmt& SqlStmt::operator=(SqlStmt&& other) noexcept {
  if (this != &other) {
    // The statement held here is finalized before the other one is taken over.
    if (stmt_)
      sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

void SqlStmt::BindNull(int i) {
  if (stmt_)
    sqlite3_bind_null(stmt_, i);
}

void SqlStmt::Bind(int i, qint64 v) {
  if (stmt_)
    sqlite3_bind_int64(stmt_, i, v);
}

void SqlStmt::Bind(int i, double v) {
  if (stmt_)
    sqlite3_bind_double(stmt_, i, v);
}

void SqlStmt::Bind(int i, const QString& v) {
  if (!stmt_)
    return;
  // Short ASCII text, by far the most common, is narrowed on the stack; SQLite copies it.
  const qsizetype n = v.size();
  if (n <= 256) {
    char buf[256];
    const QChar* p = v.constData();
    qsizetype k = 0;
    while (k < n && p[k].unicode() < 0x80) {
      buf[k] = char(p[k].unicode());
      ++k;
    }
    // k reaches n only when the loop met no character at or above 0x80.
    if (k == n) {
      sqlite3_bind_text(stmt_, i, buf, int(n), SQLITE_TRANSIENT);
      return;
    }
  }
  const QByteArray u = v.toUtf8();
  sqlite3_bind_text(stmt_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void SqlStmt::BindLatin1(int i, QByteArrayView v) {
  if (!stmt_)
    return;
  // Bytes below 0x80 are the same in Latin-1 and UTF-8, so they can be bound as they are; a single
  // high byte sends the whole value through a QString so that it is converted to UTF-8.
  for (const char c : v) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      Bind(i, QString::fromLatin1(v));
      return;
    }
  }
  // A null data pointer would bind SQL NULL, so "" is used to keep an empty view as empty text.
  sqlite3_bind_text(stmt_, i, v.data() ? v.data() : "", int(v.size()), SQLITE_TRANSIENT);
}

void SqlStmt::BindStatic(int i, const char* utf8) {
  if (stmt_)
    sqlite3_bind_text(stmt_, i, utf8, -1, SQLITE_STATIC);
}

void SqlStmt::BindBlob(int i, const QByteArray& v) {
  if (stmt_)
    sqlite3_bind_blob(stmt_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

void SqlStmt::BindValue(int i, const QVariant& v) {
  // Invalid and null variants both bind SQL NULL. Integral types widen to 64 bits, and any type
  // not listed is bound as its string form.
  if (!v.isValid() || v.isNull()) {
    BindNull(i);
    return;
  }
  switch (v.typeId()) {
  case QMetaType::Bool:
    Bind(i, v.toBool());
    break;
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
    Bind(i, v.toLongLong());
    break;
  case QMetaType::Double:
  case QMetaType::Float:
    Bind(i, v.toDouble());
    break;
  case QMetaType::QByteArray:
    BindBlob(i, v.toByteArray());
    break;
  default:
    Bind(i, v.toString());
    break;
  }
}

bool SqlStmt::Next() {
  if (!stmt_)
    return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW)
    return true;
  // SQLITE_DONE and an error both return false, but only an error is recorded. The statement is
  // not reset here; Reset is needed before it can run again.
  if (rc != SQLITE_DONE && db_)
    db_->SetError();
  return false;
}

bool SqlStmt::Exec() {
  if (!stmt_)
    return false;
  int rc;
  // Result rows are stepped through and dropped. The reset afterwards lets the statement run again
  // and keeps its bindings.
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok && db_)
    db_->SetError();
  sqlite3_reset(stmt_);
  return ok;
}

void SqlStmt::Reset(bool clearBindings) {
  if (!stmt_)
    return;
  sqlite3_reset(stmt_);
  // Clearing the bindings sets every parameter back to NULL.
  if (clearBindings)
    sqlite3_clear_bindings(stmt_);
}

int SqlStmt::ColumnCount() const {
  return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

bool SqlStmt::IsNull(int col) const {
  return !stmt_ || sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

qint64 SqlStmt::Int(int col) const {
  return stmt_ ? sqlite3_column_int64(stmt_, col) : 0;
}

double SqlStmt::Real(int col) const {
  return stmt_ ? sqlite3_column_double(stmt_, col) : 0.0;
}

QString SqlStmt::Text(int col) const {
  if (!stmt_)
    return {};
  // sqlite3_column_text is called before sqlite3_column_bytes so that the byte count matches the
  // UTF-8 form the text call produced.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? QString::fromUtf8(p, n) : QString();
}

QByteArrayView SqlStmt::View(int col) const {
  if (!stmt_)
    return {};
  // The view points into SQLite's memory and is valid only until the next step, reset or finalize.
  // A NULL column gives an empty view.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? QByteArrayView(p, sqlite3_column_bytes(stmt_, col)) : QByteArrayView();
}

QByteArray SqlStmt::Blob(int col) const {
  if (!stmt_)
    return {};
  const void* p = sqlite3_column_blob(stmt_, col);
  // A zero-length blob comes back as a null pointer, which gives an empty array here.
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

QVariant SqlStmt::Value(int col) const {
  if (!stmt_)
    return {};
  switch (sqlite3_column_type(stmt_, col)) {
  case SQLITE_INTEGER:
    return QVariant(Int(col));
  case SQLITE_FLOAT:
    return QVariant(Real(col));
  case SQLITE_TEXT:
    return QVariant(Text(col));
  case SQLITE_BLOB:
    return QVariant(Blob(col));
  default:
    return {};
  }
}

SqlDb::~SqlDb() {
  Close();
}

bool SqlDb::Open(const QString& path, bool readOnly) {
  Close();
  path_ = path;
  // A connection belongs to the thread that opened it: it needs no lock of its own, and the
  // process keeps no tally of SQLite's memory. Locking on every call cost more than a tenth of
  // an import's time.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
  const int flags =
      (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
      SQLITE_OPEN_NOMUTEX;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
  // sqlite3_open_v2 can fail and still return a handle that carries the message and must be
  // closed; it returns no handle only when memory ran out.
  if (rc != SQLITE_OK) {
    error_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("Out of memory");
    errorCode_ = rc;
    if (db)
      sqlite3_close(db);
    return false;
  }
  db_ = db;
  // A locked database is retried for up to 2000 ms before SQLITE_BUSY is returned. Extended result
  // codes are what LastErrorIsDamage masks down to their primary code.
  sqlite3_busy_timeout(db_, 2000);
  sqlite3_extended_result_codes(db_, 1);
  return true;
}

void SqlDb::Close() {
  if (db_) {
    // The v2 close lets a connection with unfinalized statements linger until the last of them is
    // finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void SqlDb::SetError() {
  error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
  errorCode_ = db_ ? sqlite3_extended_errcode(db_) : 0;
}

bool SqlDb::LastErrorIsDamage() const {
  // The low 8 bits give the primary code, so an extended code such as SQLITE_CORRUPT_INDEX counts
  // as SQLITE_CORRUPT.
  const int primary = errorCode_ & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqlDb::Exec(const QString& sql) {
  if (!db_)
    return false;
  char* msg = nullptr;
  // sqlite3_exec runs every statement in the text, separated by semicolons. SQLite allocates msg,
  // and it is freed with sqlite3_free.
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error_ = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errmsg(db_));
    errorCode_ = sqlite3_extended_errcode(db_);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

SqlStmt SqlDb::Prepare(const QString& sql) {
  if (!db_)
    return {};
  sqlite3_stmt* stmt = nullptr;
  const QByteArray u = sql.toUtf8();
  // Only the first statement in sql is compiled.
  if (sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &stmt, nullptr) != SQLITE_OK) {
    SetError();
    return {};
  }
  return SqlStmt(this, stmt);
}

int SqlDb::Changes() const {
  return db_ ? sqlite3_changes(db_) : 0;
}

bool SqlDb::InTransaction() const {
  // Autocommit is off only while an explicit transaction is open.
  return db_ && sqlite3_get_autocommit(db_) == 0;
}

bool SqlDb::CopyInto(SqlDb& target) {
  if (!db_ || !target.db_)
    return false;
  sqlite3_backup* copy = sqlite3_backup_init(target.db_, "main", db_, "main");
  if (!copy) {
    target.SetError();
    return false;
  }
  // A page count of -1 copies the whole main database in one step, replacing the target's content.
  // sqlite3_backup_finish reports the outcome, and the error is read from the target connection.
  sqlite3_backup_step(copy, -1);
  if (sqlite3_backup_finish(copy) != SQLITE_OK) {
    target.SetError();
    return false;
  }
  return true;
}

bool SqlDb::TableExists(const QString& table, bool temp) {
  // COLLATE NOCASE matches SQLite's case-insensitive table names. If Prepare fails, q is empty and
  // Next returns false.
  SqlStmt q = Prepare(temp ? QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' "
                                            "AND name = ?1 COLLATE NOCASE")
                           : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                            "name = ?1 COLLATE NOCASE"));
  q.Bind(1, table);
  return q.Next();
}

QStringList SqlDb::Columns(const QString& table) {
  QStringList cols;
  SqlStmt q = Prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
  q.Bind(1, table);
  while (q.Next())
    cols << q.Text(0);
  return cols;
}

} // namespace sylvoran
