#pragma once

// A thin layer over SQLite: one connection, prepared statements with bound values.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace sylvoran {

class SqlDb;

// A prepared statement. Values are always bound, never written into the SQL text.
class SqlStmt {
public:
  SqlStmt() = default;
  ~SqlStmt();
  SqlStmt(SqlStmt&& other) noexcept;
  SqlStmt& operator=(SqlStmt&& other) noexcept;
  SqlStmt(const SqlStmt&) = delete;
  SqlStmt& operator=(const SqlStmt&) = delete;

  bool IsValid() const { return stmt_ != nullptr; }

  // Parameters count from 1.
  void BindNull(int i);
  void Bind(int i, qint64 v);
  void Bind(int i, int v) { Bind(i, qint64(v)); }
  void Bind(int i, bool v) { Bind(i, qint64(v ? 1 : 0)); }
  void Bind(int i, double v);
  void Bind(int i, const QString& v);
  // Bytes read as Latin-1, as QString::fromLatin1 would.
  void BindLatin1(int i, QByteArrayView v);
  // Text that outlives the statement's next run, such as a string literal; not copied.
  void BindStatic(int i, const char* utf8);
  void BindBlob(int i, const QByteArray& v);
  // A null QVariant binds NULL; bool, integers, doubles, strings and byte arrays bind as such.
  void BindValue(int i, const QVariant& v);

  // Runs the statement one step: true while it gives a row. Errors go to the database's
  // LastError() and end the run.
  bool Next();
  // Runs the statement to its end; false on an error.
  bool Exec();
  // Makes the statement ready to run again; bindings are kept unless cleared.
  void Reset(bool clearBindings = true);

  int ColumnCount() const;
  bool IsNull(int col) const;
  qint64 Int(int col) const;
  double Real(int col) const;
  QString Text(int col) const;
  // The column's text as UTF-8 bytes, valid until the statement moves on; no copy is made.
  QByteArrayView View(int col) const;
  QByteArray Blob(int col) const;
  QVariant Value(int col) const; // by the column's stored type

private:
  friend class SqlDb;
  SqlStmt(SqlDb* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  SqlDb* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqlDb {
public:
  SqlDb() = default;
  ~SqlDb();
  SqlDb(const SqlDb&) = delete;
  SqlDb& operator=(const SqlDb&) = delete;

  // Opens (and creates) the database file; read-only when asked (the file must exist).
  bool Open(const QString& path, bool readOnly = false);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const QString& Path() const { return path_; }

  // Runs SQL that takes no values (schema statements, transactions).
  bool Exec(const QString& sql);
  SqlStmt Prepare(const QString& sql);

  bool Begin() { return Exec(QStringLiteral("BEGIN")); }
  bool Commit() { return Exec(QStringLiteral("COMMIT")); }
  bool Rollback() { return Exec(QStringLiteral("ROLLBACK")); }
  bool InTransaction() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int Changes() const;

  // Replaces the whole content of `target` (an open database) with a copy of this one, page by
  // page. False, with the target's LastError(), on failure.
  bool CopyInto(SqlDb& target);

  bool TableExists(const QString& table, bool temp = false);
  // Column names of a table in their order; empty when there is no such table.
  QStringList Columns(const QString& table);

  const QString& LastError() const { return error_; }
  void ClearError() {
    error_.clear();
    errorCode_ = 0;
  }
  // The last error said that the file is not a database or that it is damaged (as opposed to
  // busy, locked, read-only or full).
  bool LastErrorIsDamage() const;

private:
  friend class SqlStmt;
  void SetError();
  sqlite3* db_ = nullptr;
  QString path_;
  QString error_;
  int errorCode_ = 0;
};

} // namespace sylvoran
