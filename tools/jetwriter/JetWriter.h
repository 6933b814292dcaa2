#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace sylvoran {

// Column types of a Jet 4 table (the numbers are Jet's own type codes).
enum class JetType : std::uint8_t {
  Boolean = 0x01, // kept in the row's null mask
  Byte = 0x02,    // 0..255
  Integer = 0x03, // 16-bit
  Long = 0x04,    // 32-bit
  Double = 0x07,
  DateTime = 0x08, // days since 30 Dec 1899 as a double
  Text = 0x0A,     // up to 255 characters, compressed Unicode where that is shorter
  Ole = 0x0B,      // long binary; only NULL values are written
  Memo = 0x0C,     // long text: in the row, on one long-value page, or on a chain of them
};

struct JetColumn {
  QString Name;
  JetType Type = JetType::Text;
  int Length = 50; // characters; text columns only (1..255)
};

// Writes a Jet 4 (Access 2000) database: the header page, the catalog table "MSysObjects"
// with one row per table, each table's definition page(s), its data pages and its usage maps,
// and long-value pages for memos that do not fit in their row. Indexes are not written.
//
// Rows are encoded as they are added, so large files (hundreds of thousands of rows) need
// only their own size in memory. Save() may be called once; the writer is spent afterwards.
class JetWriter {
public:
  JetWriter();
  ~JetWriter();
  JetWriter(const JetWriter&) = delete;
  JetWriter& operator=(const JetWriter&) = delete;

  // Adds a user table. Returns its handle, or -1 (with `error` set) for an empty, too long
  // or duplicate name, no or too many columns, duplicate column names or a bad text length.
  int AddTable(const QString& name, const QList<JetColumn>& columns, QString* error = nullptr);
  // Appends a row. Values are in column order; an invalid or null QVariant is NULL, and
  // missing trailing values are NULL. Fails for a value of the wrong kind or out of range
  // (a number that does not fit, text longer than the column) and leaves the table unchanged.
  bool AddRow(int table, const QList<QVariant>& values, QString* error = nullptr);
  int RowCount(int table) const;
  int TableCount() const;

  // The time stored in the catalog rows (defaults to 1 January 2000, so that output is
  // reproducible).
  void SetCreationTime(const QDateTime& time);

  // Finishes the database and returns its bytes (empty on error).
  QByteArray Finish(QString* error = nullptr);
  // Finishes the database and writes it atomically to `path`.
  bool Save(const QString& path, QString* error = nullptr);

  // Jet 4 text encoding: "compressed Unicode" (0xFF 0xFE, then one byte per character below
  // U+0100, with a 0x00 byte switching to two-byte characters and back) when that is shorter
  // and possible, otherwise plain UTF-16LE.
  static QByteArray EncodeText(const QString& text);
  // Days since 30 December 1899 with the time of day as fraction (the sign convention of
  // Jet for days before that date).
  static double ToJetDate(const QDateTime& time);

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

} // namespace sylvoran
