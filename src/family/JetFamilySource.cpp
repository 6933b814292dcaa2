/*
 * Reads a Jet database through libmdb and answers family queries from it. Open checks the header,
 * opens the handle and maps each catalog table by case-folded name. A table's definition is
 * checked on first use by Find and OpenTable, and its rows are loaded once by Loaded and LoadRows
 * into one buffer of 16-bit units. SortedIndex builds and caches row orders by up to three integer
 * fields, which the lookups walk with LowerBound. ReadSettings sets the version and media folder
 * that Events, OwnerOfEvent and picture paths read, and libmdb reads run under MdbWarningCapture,
 * which turns its stderr lines into warnings.
 */
#include "family/JetFamilySource.h"

#include "family/FamilyGrid.h"
#include "family/PicturePath.h"

#include <mdbtools.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace sylvoran {

namespace {

// Page sizes of the two Jet formats; Open picks 2048 when header byte 0x14 is 0 and 4096 when it
// is 1.
constexpr int kJetPage = 4096;
constexpr int kJet3Page = 2048;
constexpr std::size_t kBindSize = 32768; // longest memo text read, in UTF-8 bytes
constexpr int kMaxColumns = 255;         // libmdb keeps the fields of one row in 256 slots

MdbHandle* H(void* p) {
  return static_cast<MdbHandle*>(p);
}

// libmdb writes its warnings about a damaged file straight to the standard error stream. While
// one of its calls runs, that stream goes to a temporary file; what libmdb wrote there is
// added to `warnings` (each line once, at most a few) instead of reaching the user raw.
class MdbWarningCapture {
public:
  explicit MdbWarningCapture(QStringList& warnings) : warnings_(warnings) {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
    // If the temporary file, the dup or the dup2 fails, Release leaves file_ null, so stderr stays
    // as it was and the destructor does nothing.
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
      Release();
    }
  }
  ~MdbWarningCapture() {
    if (!file_) {
      return;
    }
    // The flush puts libmdb's buffered writes into the file before the saved descriptor is
    // restored.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    std::rewind(file_);
    char line[512];
    // At most 1000 reads; a line longer than 511 bytes arrives in several pieces, each treated as
    // its own line.
    for (int n = 0; n < 1000 && std::fgets(line, sizeof line, file_); ++n) {
      const QString text = QString::fromLocal8Bit(line).trimmed();
      // Duplicates and the cap of 20 are checked against the whole list, so lines from earlier
      // captures count too.
      if (!text.isEmpty() && !warnings_.contains(text) && warnings_.size() < kMaxWarnings) {
        warnings_ << text;
      }
    }
    Release();
  }
  MdbWarningCapture(const MdbWarningCapture&) = delete;
  MdbWarningCapture& operator=(const MdbWarningCapture&) = delete;

private:
  static constexpr qsizetype kMaxWarnings = 20;
  void Release() {
    if (saved_ >= 0) {
      ::close(saved_);
    }
    if (file_) {
      std::fclose(file_);
    }
    saved_ = -1;
    file_ = nullptr;
  }
  QStringList& warnings_;
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

QString Fold(const QString& s) {
  return s.toCaseFolded();
}

// The record-number field of a table: "ID" and the two letters after "tbl".
QString KeyField(const QString& table) {
  // Example: "tblIR" gives "IDIR" and "tblmr" gives "IDMR"; a name of any other length gives "",
  // and Record then returns an empty record.
  if (table.size() == 5 && table.startsWith(QLatin1String("tbl"), Qt::CaseInsensitive))
    return QStringLiteral("ID") + table.mid(3).toUpper();
  return {};
}

// Money and numeric columns count as Real, so Value parses their bound text as a double instead of
// returning it as text.
FieldKind KindOf(int mdbType) {
  switch (mdbType) {
  case MDB_BOOL:
    return FieldKind::Boolean;
  case MDB_BYTE:
    return FieldKind::Byte;
  case MDB_INT:
    return FieldKind::Integer;
  case MDB_LONGINT:
    return FieldKind::Long;
  case MDB_FLOAT:
  case MDB_DOUBLE:
  case MDB_MONEY:
  case MDB_NUMERIC:
    return FieldKind::Real;
  case MDB_DATETIME:
    return FieldKind::Date;
  case MDB_TEXT:
    return FieldKind::Text;
  case MDB_MEMO:
    return FieldKind::Memo;
  default:
    return FieldKind::Other;
  }
}

// Little-endian reads from a raw page: bytes 0x34 0x12 give 0x1234; Get32 joins two such halves,
// low half first.
quint32 Get16(const QByteArray& b, int off) {
  return static_cast<quint8>(b[off]) | (static_cast<quint8>(b[off + 1]) << 8);
}
quint32 Get32(const QByteArray& b, int off) {
  return Get16(b, off) | (Get16(b, off + 2) << 16);
}

// A Jet date (days since 30 December 1899; before it, the whole days count back and the
// time of day counts forward) as "yyyy-MM-dd HH:mm:ss"; empty when out of range.
QByteArray JetDateText(double days) {
  // Example: -1.25 has whole part -1 and fraction 0.25, giving 1899-12-29 06:00:00. A value that
  // is not finite, below -700000 or above 3000000 gives empty text.
  if (!std::isfinite(days) || days < -700000.0 || days > 3000000.0)
    return {};
  const double whole = std::trunc(days);
  qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
  QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
  // Rounding reaches a full day when the fraction is within half a millisecond of 1; the date then
  // moves on one day and the time restarts at midnight.
  if (ms >= 86400000) {
    date = date.addDays(1);
    ms -= 86400000;
  }
  const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
  return (date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH:mm:ss")))
      .toLatin1();
}

// How a column's values are kept once loaded.
enum class Storage : std::uint8_t {
  Skip,  // long binary and the like: not read
  Flag,  // boolean: one unit, 0 or 1
  Int16, // byte and 16-bit integer: one unit
  Int32, // two units
  Real,  // a double in four units (single-precision values widened)
  Date,  // the stored day count as a double in four units
  Utf16, // text taken from the page
  Bound, // text handed over by libmdb (memos, currency, decimals, Jet 3 text)
};

// Jet 4 text is read from the page, while Jet 3 text goes through libmdb's bound buffer like
// memos; unlisted types become Skip and take no units.
Storage StorageOf(int mdbType, bool jet4) {
  switch (mdbType) {
  case MDB_BOOL:
    return Storage::Flag;
  case MDB_BYTE:
  case MDB_INT:
    return Storage::Int16;
  case MDB_LONGINT:
    return Storage::Int32;
  case MDB_FLOAT:
  case MDB_DOUBLE:
    return Storage::Real;
  case MDB_DATETIME:
    return Storage::Date;
  case MDB_TEXT:
    return jet4 ? Storage::Utf16 : Storage::Bound;
  case MDB_MEMO:
  case MDB_MONEY:
  case MDB_NUMERIC:
    return Storage::Bound;
  default:
    return Storage::Skip;
  }
}

// Jet 4 text: UTF-16LE, or "compressed" (0xFF 0xFE, then one byte per character, a 0 byte
// switching between one- and two-byte characters).
void AppendJetText(std::vector<char16_t>& out, const unsigned char* p, int n) {
  // Example: FF FE 41 42 00 3A 04 gives 'A' and 'B', then the 0 switches to two-byte mode and 3A
  // 04 gives U+043A. A lone last byte in two-byte mode or in plain UTF-16 is dropped.
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    bool narrow = true;
    for (int i = 2; i < n;) {
      if (p[i] == 0) {
        narrow = !narrow;
        ++i;
      } else if (narrow) {
        out.push_back(p[i++]);
      } else if (i + 1 < n) {
        out.push_back(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
        i += 2;
      } else {
        break;
      }
    }
    return;
  }
  for (int i = 0; i + 1 < n; i += 2)
    out.push_back(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
}

void AppendUnits(std::vector<char16_t>& out, const void* value, int bytes) {
  // Copies the bytes into four zeroed units and appends (bytes + 1) / 2 of them: 4 bytes give 2
  // units, 8 give 4. Callers pass 4 or 8.
  char16_t units[4] = {};
  std::memcpy(units, value, bytes);
  out.insert(out.end(), units, units + (bytes + 1) / 2);
}

} // namespace

// One table of the file: its definition and, once loaded, every value of every row in one
// buffer of 16-bit units (numbers as their bytes, text as UTF-16).
struct JetFamilySource::Table {
  QString Name;
  // Points into libmdb's catalog, which lives as long as the handle; the destructor clears the
  // tables before closing it.
  MdbCatalogEntry* Entry = nullptr;
  int DefinitionRows = 0;
  // Null until OpenTable succeeds and tested as the mark of an opened table; each FamilyRecord
  // made from the table shares it.
  std::shared_ptr<FamilyFieldList> Fields;
  std::vector<int> Types;
  std::vector<Storage> Kept;
  // Set before loading starts, so a failed load is not retried; LoadFailed then makes Loaded
  // return null.
  bool Loaded = false;
  bool LoadFailed = false;
  int Count = 0;
  int Cols = 0;
  // Value (row, col) spans Data from Offsets[row * Cols + col] to the next entry, so with Cols 3,
  // row 2 column 1 is entry 7; a skipped or NULL value has an empty span.
  std::vector<quint32> Offsets; // Count * Cols + 1
  std::vector<char16_t> Data;

  std::pair<const char16_t*, std::size_t> Raw(int row, int col) const {
    const std::size_t i = static_cast<std::size_t>(row) * Cols + col;
    return {Data.data() + Offsets[i], Offsets[i + 1] - Offsets[i]};
  }

  // The span must hold sizeof(T) bytes; LoadRows stores Int32 values as two units and reals and
  // dates as four, or nothing.
  template <typename T> T Bits(const char16_t* s) const {
    T v{};
    std::memcpy(&v, s, sizeof(T));
    return v;
  }

  QVariant Value(int row, int col) const {
    const auto [s, n] = Raw(row, col);
    // Flags come first because LoadRows stores one unit for them in every row, so the empty-span
    // rule below never applies to them.
    if (Kept[col] == Storage::Flag)
      return QVariant(n > 0 && s[0] != 0);
    if (n == 0)
      return {}; // NULL (or an empty text, which reads the same)
    switch (Kept[col]) {
    case Storage::Int16:
      // Byte columns keep only the low 8 bits; 16-bit integers are sign-extended, so unit 0xFFFF
      // reads as -1.
      return QVariant(Types[col] == MDB_BYTE ? static_cast<int>(s[0] & 0xFF)
                                             : static_cast<int>(static_cast<qint16>(s[0])));
    case Storage::Int32:
      return QVariant(static_cast<int>(Bits<qint32>(s)));
    case Storage::Real:
      return QVariant(Bits<double>(s));
    case Storage::Date: {
      // The day count goes to text and back; an out-of-range count gives empty text, an invalid
      // QDateTime and so a NULL.
      const QByteArray text = JetDateText(Bits<double>(s));
      const QDateTime dt =
          QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case Storage::Utf16:
      return QVariant(QString(reinterpret_cast<const QChar*>(s), static_cast<qsizetype>(n)));
    case Storage::Bound: {
      const QString text(reinterpret_cast<const QChar*>(s), static_cast<qsizetype>(n));
      // Memo and text stay strings; bound money and numeric text is parsed, with a decimal comma
      // retried as a point, so "12,50" gives 12.5.
      if (KindOf(Types[col]) != FieldKind::Real)
        return QVariant(text);
      bool ok = false;
      double d = text.toDouble(&ok);
      if (!ok)
        d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
      return ok ? QVariant(d) : QVariant();
    }
    default:
      return {};
    }
  }

  qint32 Int(int row, int col, qint32 fallback = 0) const {
    // A negative column, as Col gives for a field the table lacks, yields the fallback; so does an
    // empty span, except for flags, which always give 0 or 1.
    if (col < 0)
      return fallback;
    const auto [s, n] = Raw(row, col);
    switch (Kept[col]) {
    case Storage::Flag:
      return n > 0 && s[0] != 0 ? 1 : 0;
    case Storage::Int16:
      if (n == 0)
        return fallback;
      return Types[col] == MDB_BYTE ? (s[0] & 0xFF) : static_cast<qint16>(s[0]);
    case Storage::Int32:
      return n == 0 ? fallback : Bits<qint32>(s);
    // Other kinds go through Value: a double is rounded (2.5 gives 3) unless outside the 32-bit
    // range; text is trimmed and parsed, so " 42 " gives 42 and "4x" the fallback.
    default: {
      const QVariant v = Value(row, col);
      if (!v.isValid())
        return fallback;
      if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
          return fallback;
        return static_cast<qint32>(std::llround(d));
      }
      bool ok = false;
      const int x = v.toString().trimmed().toInt(&ok);
      return ok ? x : fallback;
    }
    }
  }

  QString Text(int row, int col) const {
    if (col < 0)
      return {};
    // Text columns are copied straight from their span; every other kind, parsed money and numeric
    // values included, is formatted by FamilyRecord::ValueText.
    if (Kept[col] == Storage::Utf16 ||
        (Kept[col] == Storage::Bound && KindOf(Types[col]) != FieldKind::Real)) {
      const auto [s, n] = Raw(row, col);
      return QString(reinterpret_cast<const QChar*>(s), static_cast<qsizetype>(n));
    }
    return FamilyRecord::ValueText(Value(row, col));
  }

  FamilyRecord Record(int row) const {
    QList<QVariant> values(Cols);
    for (int c = 0; c < Cols; ++c)
      values[c] = Value(row, c);
    return FamilyRecord(Name, Fields, std::move(values));
  }

  int Col(const char* name) const { return Fields->IndexOf(QString::fromLatin1(name)); }
};

// Rows of a table ordered by up to three integer fields (then by their place in the file),
// or a map from one field's value to its first row.
struct JetFamilySource::Index {
  // Sorted key triples; positions past the fields asked for hold 0.
  std::vector<std::array<qint32, 3>> Keys;
  std::vector<int> Rows;
  // Filled only for single-field indexes: each value maps to the lowest row holding it.
  QHash<qint32, int> First;

  // Position of the first key not below `key` (in the first `n` fields).
  std::size_t LowerBound(const std::array<qint32, 3>& key, int n) const {
    // Only the first n fields are compared, so with n 1 and key {5, 0, 0} the result is the first
    // key whose first field is at least 5, which agrees with the full three-field sort of Keys.
    const auto it = std::lower_bound(Keys.begin(), Keys.end(), key,
                                     [n](const std::array<qint32, 3>& a, const auto& b) {
                                       for (int i = 0; i < n; ++i)
                                         if (a[i] != b[i])
                                           return a[i] < b[i];
                                       return false;
                                     });
    return static_cast<std::size_t>(it - Keys.begin());
  }
};

QStringList JetFamilySource::RequiredTables(int version) {
  // Below version 8 tblEX is dropped, matching Events, which then reads tblER; version 7 thus
  // gives 12 names.
  QStringList t = {QStringLiteral("tblHR"), QStringLiteral("tblIR"), QStringLiteral("tblMR"),
                   QStringLiteral("tblER"), QStringLiteral("tblBR"), QStringLiteral("tblBP"),
                   QStringLiteral("tblCR"), QStringLiteral("tblEX"), QStringLiteral("tblET"),
                   QStringLiteral("tblLR"), QStringLiteral("tblAR"), QStringLiteral("tblTR"),
                   QStringLiteral("tblMS")};
  if (version < 8)
    t.removeAll(QStringLiteral("tblEX"));
  return t;
}

// Reads at most six leading digits after trimming: "8.0" gives 8, "1234567" gives 123456, and "v8"
// or "" gives 0.
int JetFamilySource::ParseVersion(const QString& setting) {
  const QString s = setting.trimmed();
  int n = 0;
  int digits = 0;
  for (QChar c : s) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9') || digits >= 6)
      break;
    n = n * 10 + (c.unicode() - '0');
    ++digits;
  }
  return n;
}

std::unique_ptr<JetFamilySource> JetFamilySource::Open(const QString& path, QString* error) {
  // Returns nullptr, which converts to an empty result; once mdb_ is set, dropping src on failure
  // closes the handle through the destructor.
  auto fail = [&](const QString& why) {
    if (error)
      *error = why;
    return nullptr;
  };
  const QFileInfo info(path);
  // An absolute, existing path: libmdb would otherwise look for the name along $MDBPATH.
  const QString file = info.canonicalFilePath();
  if (file.isEmpty())
    return fail(QStringLiteral("file not found"));
  if (info.isDir())
    return fail(QStringLiteral("this is a folder, not a family file"));
  if (!info.isFile())
    return fail(QStringLiteral("this is not a file on disk (a pipe or a device); a family file "
                               "must be a file that can be read more than once"));

  // Check the header page and the catalog's definition before libmdb reads them.
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return fail(f.errorString());
  const QByteArray head = f.read(kJetPage);
  // The first byte must be 0 and byte 0x14 must be 0 or 1; at least 2048 bytes must have been
  // read, so index 0x14 lies inside the buffer.
  if (head.size() < kJet3Page || head[0] != 0 || (head[0x14] != 0 && head[0x14] != 1))
    return fail(QStringLiteral("not a Jet database"));
  const int pageSize = head[0x14] == 0 ? kJet3Page : kJetPage;
  // Three pages at least, since the catalog definition checked below sits on page 2, counting from
  // 0.
  if (f.size() < 3 * pageSize)
    return fail(QStringLiteral("not a Jet database"));
  f.close();

  std::unique_ptr<JetFamilySource> src(new JetFamilySource);
  src->path_ = file;
  // Declared after src, so it is destroyed first and its lines reach src->warnings_ before src
  // goes.
  MdbWarningCapture capture(src->warnings_);
  MdbHandle* mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
  if (!mdb)
    return fail(QStringLiteral("not a Jet database"));
  src->mdb_ = mdb;
  mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
  mdb_set_boolean_fmt_numbers(mdb);
  // Bound text is capped at kBindSize bytes; LoadRows allocates one byte more for the terminator.
  mdb_set_bind_size(mdb, kBindSize);
  // A nonzero key in libmdb's file header is taken as encryption and refused.
  if (mdb->f->db_key != 0)
    return fail(QStringLiteral("encrypted database"));

  // The catalog at page 2 goes through the same checks as every table definition.
  {
    QFile g(file);
    // Page 2 must be a whole page starting with 0x02, the page type OpenTable also demands of each
    // table definition.
    if (!g.open(QIODevice::ReadOnly) || !g.seek(2 * pageSize))
      return fail(QStringLiteral("not a Jet database"));
    const QByteArray def = g.read(pageSize);
    if (def.size() != pageSize || static_cast<quint8>(def[0]) != 0x02)
      return fail(QStringLiteral("not a Jet database"));
  }
  // libmdb reads the catalog's rows through its page usage map without looking whether it
  // could read the map: the catalog's definition is read here first, as libmdb will read it.
  {
    // A hand-made entry for the catalog on page 2 lets mdb_read_table be tried on it; only whether
    // a usage map comes back matters.
    MdbCatalogEntry catalog{};
    catalog.mdb = mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::snprintf(catalog.object_name, sizeof catalog.object_name, "%s", "MSysObjects");
    MdbTableDef* tdef = mdb_read_table(&catalog);
    const bool mapped = tdef && tdef->usage_map && tdef->map_sz > 0;
    if (tdef)
      mdb_free_tabledef(tdef);
    if (!mapped)
      return fail(QStringLiteral("the catalog cannot be read"));
  }
  if (!mdb_read_catalog(mdb, MDB_TABLE))
    return fail(QStringLiteral("the catalog cannot be read"));
  // Non-table objects and entries with either flag bit of 0x80000002 set are left out; no table is
  // opened yet, and the first of two names equal up to case wins.
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || (entry->flags & 0x80000002))
      continue;
    auto t = std::make_shared<Table>();
    t->Name = QString::fromUtf8(entry->object_name);
    t->Entry = entry;
    const QString key = Fold(t->Name);
    if (!src->tables_.contains(key))
      src->tables_.insert(key, t);
  }
  return src;
}

JetFamilySource::~JetFamilySource() {
  // The tables hold pointers into libmdb's catalog, so they go before the handle is closed.
  tables_.clear();
  if (mdb_)
    mdb_close(H(mdb_));
}

QStringList JetFamilySource::TableNames() const {
  QStringList names;
  for (const auto& t : tables_)
    names << t->Name;
  std::sort(names.begin(), names.end());
  return names;
}

JetFamilySource::Table* JetFamilySource::Find(const QString& table) const {
  // Find is const but opens the table through a const_cast; a table whose definition fails keeps a
  // null Fields, so each later Find tries again.
  const auto it = tables_.constFind(Fold(table));
  if (it == tables_.constEnd())
    return nullptr;
  // A table is opened (its definition checked) the first time it is used.
  if (!(*it)->Fields && !const_cast<JetFamilySource*>(this)->OpenTable(table))
    return nullptr;
  return it->get();
}

bool JetFamilySource::IsTableOpen(const QString& table) const {
  const auto it = tables_.constFind(Fold(table));
  return it != tables_.constEnd() && (*it)->Fields != nullptr;
}

bool JetFamilySource::OpenTable(const QString& table, QString* error) {
  auto fail = [&](const QString& why) {
    if (error)
      *error = QStringLiteral("%1: %2").arg(table, why);
    return false;
  };
  const auto it = tables_.constFind(Fold(table));
  if (it == tables_.constEnd())
    return fail(QStringLiteral("missing"));
  Table& t = **it;
  if (t.Fields)
    return true;

  // The definition page, checked before libmdb reads it: the type, the column and index
  // counts, and the usage-map pointer.
  MdbHandle* mdb = H(mdb_);
  const int pageSize = mdb->fmt->pg_size;
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly))
    return fail(f.errorString());
  const qint64 pages = f.size() / pageSize;
  // The definition must lie past the first three pages and inside the file: a 1 MiB file of
  // 4096-byte pages has 256 pages, so table_pg 300 fails.
  if (t.Entry->table_pg < 3 || static_cast<qint64>(t.Entry->table_pg) >= pages ||
      !f.seek(static_cast<qint64>(t.Entry->table_pg) * pageSize))
    return fail(QStringLiteral("bad definition page"));
  const QByteArray def = f.read(pageSize);
  if (def.size() != pageSize || static_cast<quint8>(def[0]) != 0x02)
    return fail(QStringLiteral("bad definition page"));
  const MdbFormatConstants* fmt = mdb->fmt;
  const quint32 nCols = Get16(def, fmt->tab_num_cols_offset);
  const quint32 nIdx = Get32(def, fmt->tab_num_idxs_offset);
  const quint32 nRealIdx = Get32(def, fmt->tab_num_ridxs_offset);
  const quint32 usage = Get32(def, fmt->tab_usage_map_offset);
  const quint32 freeMap = Get32(def, fmt->tab_free_map_offset);
  // Allowed: 1 to 255 columns, at most 1000 of each index count, and both map pointers, taken
  // above their low byte as a page number, inside the file.
  if (nCols == 0 || nCols > kMaxColumns || nIdx > 1000 || nRealIdx > 1000 ||
      static_cast<qint64>(usage >> 8) >= pages || static_cast<qint64>(freeMap >> 8) >= pages)
    return fail(QStringLiteral("bad definition"));

  MdbWarningCapture capture(warnings_);
  MdbTableDef* tdef = mdb_read_table(t.Entry);
  if (!tdef)
    return fail(QStringLiteral("bad definition"));
  if (!mdb_read_columns(tdef) || tdef->num_cols != nCols) {
    mdb_free_tabledef(tdef);
    return fail(QStringLiteral("bad columns"));
  }
  QList<FamilyField> fields;
  for (unsigned i = 0; i < tdef->num_cols; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tdef->columns, i));
    fields.append({QString::fromUtf8(col->name), KindOf(col->col_type)});
    t.Types.push_back(col->col_type);
  }
  t.DefinitionRows = static_cast<int>(tdef->num_rows);
  mdb_free_tabledef(tdef);
  t.Cols = static_cast<int>(fields.size());
  t.Fields = std::make_shared<FamilyFieldList>(std::move(fields));
  return true;
}

bool JetFamilySource::ReadSettings(QString* error) {
  // Opens and loads tblHR, then takes the Setting of the first Version row and the first [fs122]
  // row, matching Item without case; later duplicates are ignored.
  if (!OpenTable(QStringLiteral("tblHR"), error))
    return false;
  Table* hr = Loaded(QStringLiteral("tblHR"));
  if (!hr) {
    if (error)
      *error = QStringLiteral("tblHR: rows cannot be read");
    return false;
  }
  // Both are reset first, so a file without these rows reads as version 0, and Events then uses
  // tblER; missing Item or Setting columns read as "" and match nothing.
  version_ = 0;
  mediaFolder_.clear();
  const int item = hr->Col("Item");
  const int setting = hr->Col("Setting");
  bool haveVersion = false, haveMedia = false;
  for (int r = 0; r < hr->Count; ++r) {
    const QString name = hr->Text(r, item);
    if (!haveVersion && name.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
      version_ = ParseVersion(hr->Text(r, setting));
      haveVersion = true;
    } else if (!haveMedia && name.compare(QLatin1String("[fs122]"), Qt::CaseInsensitive) == 0) {
      mediaFolder_ = hr->Text(r, setting);
      haveMedia = true;
    }
  }
  return true;
}

bool JetFamilySource::LoadRows(Table& t) const {
  // LoadRows is const but fills the Table it is given; the definition is read from libmdb afresh
  // and must still have t.Cols columns.
  MdbHandle* mdb = H(mdb_);
  MdbWarningCapture capture(warnings_);
  MdbTableDef* tdef = mdb_read_table(t.Entry);
  if (!tdef)
    return false;
  if (!mdb_read_columns(tdef) || static_cast<int>(tdef->num_cols) != t.Cols) {
    mdb_free_tabledef(tdef);
    return false;
  }
  // A table whose page usage map could not be read has no way to its rows: libmdb would follow
  // the missing map while fetching them.
  if (!tdef->usage_map || tdef->map_sz == 0) {
    mdb_free_tabledef(tdef);
    return false;
  }
  // Values are taken from the page where they lie; only the kinds libmdb must assemble
  // (memos from long-value pages, currency, decimals) are bound and handed over as text.
  const bool jet4 = mdb->fmt->pg_size == kJetPage;
  const int n = t.Cols;
  t.Kept.assign(n, Storage::Skip);
  std::vector<MdbColumn*> cols(n);
  std::vector<std::unique_ptr<char[]>> bufs(n);
  for (int c = 0; c < n; ++c) {
    cols[c] = static_cast<MdbColumn*>(g_ptr_array_index(tdef->columns, c));
    t.Kept[c] = StorageOf(t.Types[c], jet4);
    // Only Bound columns get a buffer, kBindSize + 1 bytes, starting as an empty string; libmdb
    // numbers columns from 1, hence c + 1.
    if (t.Kept[c] == Storage::Bound) {
      bufs[c] = std::make_unique<char[]>(kBindSize + 1);
      bufs[c][0] = '\0';
      mdb_bind_column(tdef, c + 1, bufs[c].get(), nullptr);
    }
  }
  // The row count of the definition is only a hint: a file cannot hold more rows than fit
  // on its pages.
  const std::size_t filePages = static_cast<std::size_t>(QFileInfo(path_).size() / kJetPage);
  // At most 64 rows per 4096-byte page are reserved for, so a 1 MiB file caps the hint at 16384
  // rows whatever num_rows claims.
  const std::size_t hint = std::min<std::size_t>(tdef->num_rows, filePages * 64);
  t.Offsets.clear();
  t.Offsets.reserve(hint * n + 1);
  t.Data.clear();
  t.Data.reserve(hint * n * 4);
  t.Offsets.push_back(0);
  t.Count = 0;
  // Values are read straight from libmdb's current page buffer at the start and length it reports;
  // inPage rejects spans reaching outside that buffer.
  const unsigned char* page = mdb->pg_buf;
  constexpr int kPage = static_cast<int>(sizeof(mdb->pg_buf));
  mdb_rewind_table(tdef);
  while (mdb_fetch_row(tdef)) {
    for (int c = 0; c < n; ++c) {
      const MdbColumn* col = cols[c];
      const int start = col->cur_value_start;
      const int len = col->cur_value_len;
      const bool inPage = start >= 0 && len >= 0 && start + len <= kPage;
      switch (t.Kept[c]) {
      case Storage::Skip:
        break;
      case Storage::Flag:
        // libmdb reports a boolean through the "null" bit: set means true.
        t.Data.push_back(len == 0 ? 1 : 0);
        break;
      case Storage::Int16:
        // A byte takes its one page byte; a 16-bit integer joins two bytes little-endian.
        if (len > 0 && inPage)
          t.Data.push_back(t.Types[c] == MDB_BYTE
                               ? static_cast<char16_t>(page[start])
                               : static_cast<char16_t>(page[start] | (page[start + 1] << 8)));
        break;
      case Storage::Int32:
        // A value shorter than four bytes stores nothing and reads as NULL.
        if (len >= 4 && inPage)
          AppendUnits(t.Data, page + start, 4);
        break;
      case Storage::Real:
        if (len > 0 && inPage) {
          double d = 0;
          // Single-precision values are widened, so each stored Real takes four units.
          if (t.Types[c] == MDB_FLOAT && len >= 4) {
            float f = 0;
            std::memcpy(&f, page + start, 4);
            d = f;
          } else if (len >= 8) {
            std::memcpy(&d, page + start, 8);
          }
          AppendUnits(t.Data, &d, 8);
        }
        break;
      case Storage::Date:
        if (len >= 8 && inPage)
          AppendUnits(t.Data, page + start, 8);
        break;
      case Storage::Utf16:
        if (len > 0 && inPage)
          AppendJetText(t.Data, page + start, len);
        break;
      case Storage::Bound: {
        // The bound text is read up to its terminator, at most kBindSize bytes, and stored as
        // UTF-16; empty text stores nothing and reads as NULL.
        const std::size_t l = std::min<std::size_t>(std::strlen(bufs[c].get()), kBindSize);
        const QString text = QString::fromUtf8(bufs[c].get(), static_cast<qsizetype>(l));
        t.Data.insert(t.Data.end(), reinterpret_cast<const char16_t*>(text.utf16()),
                      reinterpret_cast<const char16_t*>(text.utf16()) + text.size());
        break;
      }
      }
      // One offset per column per row, skipped columns included, keeping Offsets at Count * Cols +
      // 1 entries.
      t.Offsets.push_back(static_cast<quint32>(t.Data.size()));
    }
    ++t.Count;
  }
  mdb_free_tabledef(tdef);
  return true;
}

JetFamilySource::Table* JetFamilySource::Loaded(const QString& table) const {
  Table* t = Find(table);
  if (!t || t->LoadFailed)
    return nullptr;
  // A failed load sets LoadFailed and Count 0, so RowCount then reports 0 and later calls return
  // null at once.
  if (!t->Loaded) {
    t->Loaded = true;
    if (!LoadRows(*t)) {
      t->LoadFailed = true;
      t->Count = 0;
      return nullptr;
    }
  }
  return t;
}

bool JetFamilySource::HasTable(const QString& table) const {
  return tables_.contains(Fold(table));
}

QStringList JetFamilySource::FieldNames(const QString& table) const {
  const Table* t = Find(table);
  return t ? t->Fields->Names() : QStringList();
}

int JetFamilySource::RowCount(const QString& table) const {
  const Table* t = Find(table);
  if (!t)
    return 0;
  // Before loading this is the definition's count, which may differ from the rows fetched; after a
  // failed load it is 0.
  return t->Loaded ? t->Count : t->DefinitionRows;
}

QList<FamilyRecord> JetFamilySource::AllRecords(const QString& table) const {
  QList<FamilyRecord> out;
  if (Table* t = Loaded(table))
    for (int r = 0; r < t->Count; ++r)
      out.append(t->Record(r));
  return out;
}

const JetFamilySource::Index& JetFamilySource::SortedIndex(const QString& table,
                                                           const QStringList& fields) const {
  // Example key: tblCR with IDMR and Order gives "tblcr/idmr,order"; each index is built once.
  const QString key = Fold(table) + QLatin1Char('/') + fields.join(QLatin1Char(',')).toCaseFolded();
  auto it = indexes_.find(key);
  if (it != indexes_.end())
    return **it;
  auto idx = std::make_shared<Index>();
  // An unknown or unreadable table leaves the index empty, and that empty index is cached too.
  if (Table* t = Loaded(table)) {
    std::vector<int> cols;
    for (const QString& f : fields)
      cols.push_back(t->Fields->IndexOf(f));
    std::vector<std::pair<std::array<qint32, 3>, int>> entries;
    entries.reserve(t->Count);
    for (int r = 0; r < t->Count; ++r) {
      std::array<qint32, 3> k{0, 0, 0};
      for (std::size_t i = 0; i < cols.size() && i < 3; ++i)
        k[i] = t->Int(r, cols[i]);
      entries.push_back({k, r});
    }
    // The stable sort keeps rows with equal keys in file order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    idx->Keys.reserve(entries.size());
    idx->Rows.reserve(entries.size());
    for (const auto& e : entries) {
      idx->Keys.push_back(e.first);
      idx->Rows.push_back(e.second);
    }
    if (fields.size() == 1) {
      idx->First.reserve(t->Count);
      // Walking backwards lets lower rows overwrite higher ones: if rows 2 and 5 both hold 7,
      // First[7] ends as 2.
      for (int r = t->Count - 1; r >= 0; --r)
        idx->First.insert(t->Int(r, cols[0]), r);
    }
  }
  it = indexes_.insert(key, idx);
  return **it;
}

int JetFamilySource::RowOf(const QString& table, const QString& keyField, qint32 key) const {
  const Table* t = Find(table);
  // -1 when the table or the field is missing; otherwise the lowest row holding key.
  if (!t || t->Fields->IndexOf(keyField) < 0)
    return -1;
  return SortedIndex(table, {keyField}).First.value(key, -1);
}

FamilyRecord JetFamilySource::Record(const QString& table, RecordId id) const {
  // The key field follows the table name, so tblMR gives IDMR; a row not found gives an empty
  // record.
  const QString key = KeyField(table);
  if (key.isEmpty())
    return {};
  const int row = RowOf(table, key, id);
  if (row < 0)
    return {};
  return Find(table)->Record(row);
}

QList<MarriageLink> JetFamilySource::Marriages(RecordId person, SpouseRole role) const {
  QList<MarriageLink> out;
  const QString table = QStringLiteral("tblMR");
  const bool husband = role == SpouseRole::Husband;
  // Rows are ordered by the spouse's id, then by that spouse's order field, which becomes each
  // link's order.
  const QStringList fields =
      husband ? QStringList{QStringLiteral("IDIRHusb"), QStringLiteral("HusbOrder")}
              : QStringList{QStringLiteral("IDIRWife"), QStringLiteral("WifeOrder")};
  const Table* t = Loaded(table);
  if (!t)
    return out;
  const Index& idx = SortedIndex(table, fields);
  // The walk runs from the first key with the person's id to the first with another id, giving
  // links in order field, then file order.
  const int id = t->Col("IDMR"), h = t->Col("IDIRHusb"), w = t->Col("IDIRWife");
  for (std::size_t i = idx.LowerBound({person, 0, 0}, 1);
       i < idx.Keys.size() && idx.Keys[i][0] == person; ++i) {
    const int r = idx.Rows[i];
    out.append({t->Int(r, id), t->Int(r, h), t->Int(r, w), idx.Keys[i][1]});
  }
  return out;
}

QList<ChildLink> JetFamilySource::Children(RecordId family) const {
  QList<ChildLink> out;
  const QString table = QStringLiteral("tblCR");
  const Table* t = Loaded(table);
  if (!t)
    return out;
  // Children in Order, then file order; each child id comes from the row's IDIR.
  const Index& idx = SortedIndex(table, {QStringLiteral("IDMR"), QStringLiteral("Order")});
  const int child = t->Col("IDIR");
  for (std::size_t i = idx.LowerBound({family, 0, 0}, 1);
       i < idx.Keys.size() && idx.Keys[i][0] == family; ++i)
    out.append({t->Int(idx.Rows[i], child), family, idx.Keys[i][1]});
  return out;
}

std::optional<RecordId> JetFamilySource::ParentFamily(RecordId person) const {
  const QString table = QStringLiteral("tblCR");
  const Table* t = Loaded(table);
  if (!t)
    return std::nullopt;
  // With the stable sort, the lowest key for the person is the first tblCR row naming them; its
  // IDMR is returned.
  const Index& idx = SortedIndex(table, {QStringLiteral("IDIR")});
  const std::size_t i = idx.LowerBound({person, 0, 0}, 1);
  if (i >= idx.Keys.size() || idx.Keys[i][0] != person)
    return std::nullopt;
  return t->Int(idx.Rows[i], t->Col("IDMR"));
}

QList<EventLink> JetFamilySource::Events(OwnerKind kind, RecordId owner) const {
  QList<EventLink> out;
  // From version 8 events come through the tblEX link table with Private as the private flag;
  // earlier files read tblER with EventExclude.
  const bool links = version_ >= 8;
  const QString table = links ? QStringLiteral("tblEX") : QStringLiteral("tblER");
  const Table* t = Loaded(table);
  if (!t)
    return out;
  const Index& idx = SortedIndex(
      table, {QStringLiteral("IDType"), QStringLiteral("IDIR"), QStringLiteral("Order")});
  // The walk covers the keys whose first two fields equal kind and owner, in Order, then file
  // order.
  const int k = static_cast<int>(kind);
  const int ider = t->Col("IDER");
  const int priv = links ? t->Col("Private") : t->Col("EventExclude");
  const int erType = links ? t->Col("IDERType") : -1;
  for (std::size_t i = idx.LowerBound({k, owner, 0}, 2);
       i < idx.Keys.size() && idx.Keys[i][0] == k && idx.Keys[i][1] == owner; ++i) {
    const int r = idx.Rows[i];
    // Link rows must also carry the kind in IDERType; others under the same owner are skipped.
    if (links && t->Int(r, erType) != k)
      continue;
    out.append({t->Int(r, ider), idx.Keys[i][2], t->Int(r, priv) != 0});
  }
  return out;
}

std::optional<EventOwner> JetFamilySource::OwnerOfEvent(RecordId event) const {
  const FamilyRecord e = Record(QStringLiteral("tblER"), event);
  if (e.IsNull())
    return std::nullopt;
  EventOwner o;
  // Any nonzero IDType marks a family event, zero a person event.
  o.Kind = e.Int(u"IDType") != 0 ? OwnerKind::Family : OwnerKind::Person;
  // From version 8 the event's IDIDOwner is matched against the ID field of tblMR or tblIR, and
  // the owner is that row's IDMR or IDIR; with no match Owner keeps its default.
  if (version_ >= 8) {
    const bool family = o.Kind == OwnerKind::Family;
    const QString ownerTable = family ? QStringLiteral("tblMR") : QStringLiteral("tblIR");
    const int row = RowOf(ownerTable, QStringLiteral("ID"), e.Int(u"IDIDOwner"));
    if (row >= 0) {
      const Table* t = Find(ownerTable);
      o.Owner = t->Int(row, family ? t->Col("IDMR") : t->Col("IDIR"));
    }
  } else {
    o.Owner = e.Int(u"IDIR");
  }
  return o;
}

QString JetFamilySource::PicturePath(const QString& folder, const QString& name) const {
  return ResolvePicturePath(folder, name, PictureFolders::ForUser(path_, mediaFolder_));
}

QList<PictureLink> JetFamilySource::Pictures(OwnerKind kind, RecordId owner) const {
  QList<PictureLink> out;
  const QString table = QStringLiteral("tblBR");
  const Table* t = Loaded(table);
  if (!t)
    return out;
  const Index& idx = SortedIndex(
      table, {QStringLiteral("IDType"), QStringLiteral("IDIR"), QStringLiteral("Order")});
  const int k = static_cast<int>(kind);
  const int maxType = kind == OwnerKind::Person ? 4 : 20;
  const int id = t->Col("IDBR"), folder = t->Col("IDBPPic"), name = t->Col("PicName"),
            print = t->Col("PicPrint"), type = t->Col("PicType");
  const PictureFolders folders = PictureFolders::ForUser(path_, mediaFolder_);
  // The index is walked from (kind, owner) for as long as the owner matches and the owner
  // kind stays within the person or family range.
  for (std::size_t i = idx.LowerBound({k, owner, 0}, 2);
       i < idx.Keys.size() && idx.Keys[i][1] == owner && idx.Keys[i][0] <= maxType; ++i) {
    const int r = idx.Rows[i];
    PictureLink p;
    p.Id = t->Int(r, id);
    p.IDType = idx.Keys[i][0];
    p.Order = idx.Keys[i][2];
    p.PicType = t->Int(r, type);
    p.Print = t->Int(r, print) == 1;
    // The folder is the PicPath of the tblBP row whose IDBP equals this row's IDBPPic.
    p.Folder = Record(QStringLiteral("tblBP"), t->Int(r, folder)).Text(u"PicPath");
    p.Name = t->Text(r, name);
    p.FilePath = ResolvePicturePath(p.Folder, p.Name, folders);
    out.append(p);
  }
  return out;
}

std::function<QString(qint32)> JetFamilySource::PlaceNames() const {
  // An outer join: a row whose place is missing from "tblLR" is listed without it.
  const Table* lr = Loaded(QStringLiteral("tblLR"));
  // Without tblLR or its Location column, each lookup gives "".
  const int cLoc = lr ? lr->Col("Location") : -1;
  if (cLoc < 0)
    return [](qint32) { return QString(); };
  // The closure keeps raw pointers to the table and the cached index, so it must not outlive this
  // source.
  const Index* places = &SortedIndex(QStringLiteral("tblLR"), {QStringLiteral("IDLR")});
  return [lr, cLoc, places](qint32 idlr) {
    // The first tblLR row with that IDLR names the place; an unknown id gives "".
    const int place = places->First.value(idlr, -1);
    return place >= 0 ? lr->Text(place, cLoc) : QString();
  };
}

QList<PersonGridRow> JetFamilySource::PersonGrid(PersonGridOrder order) const {
  QList<PersonGridRow> rows;
  const Table* ir = Loaded(QStringLiteral("tblIR"));
  if (!ir)
    return rows;
  const auto placeOf = PlaceNames();
  const int cId = ir->Col("IDIR"), cSur = ir->Col("Surname"), cGiven = ir->Col("GivenName"),
            cBirth = ir->Col("BirthD"), cPlace = ir->Col("IDLRBirth"), cChris = ir->Col("ChrisD"),
            cBirthSD = ir->Col("BirthSD"), cChrisSD = ir->Col("ChrisSD");
  rows.reserve(ir->Count);
  for (int r = 0; r < ir->Count; ++r) {
    PersonGridRow g;
    g.Idir = ir->Int(r, cId);
    // Rows without a positive IDIR are dropped, which drops every row when the IDIR column is
    // missing, as Int then gives 0.
    if (g.Idir <= 0)
      continue;
    g.Surname = ir->Text(r, cSur);
    g.GivenName = ir->Text(r, cGiven);
    g.BirthD = ir->Text(r, cBirth);
    g.ChrisD = ir->Text(r, cChris);
    // An empty or unreadable sort date becomes kNoSortDate, which BirthCellText reads as no date.
    g.BirthSD = ir->Int(r, cBirthSD, kNoSortDate);
    g.ChrisSD = ir->Int(r, cChrisSD, kNoSortDate);
    g.Location = placeOf(ir->Int(r, cPlace));
    rows.append(std::move(g));
  }
  SortPersonGrid(rows, order);
  return rows;
}

QList<FamilyGridRow> JetFamilySource::FamilyGrid(FamilyGridOrder order) const {
  QList<FamilyGridRow> rows;
  const Table* mr = Loaded(QStringLiteral("tblMR"));
  if (!mr)
    return rows;
  const auto placeOf = PlaceNames();
  const int cId = mr->Col("IDMR"), cHs = mr->Col("HusbSurname"), cHg = mr->Col("HusbGivenName"),
            cWs = mr->Col("WifeSurname"), cWg = mr->Col("WifeGivenName"), cMarD = mr->Col("MarD"),
            cMarSD = mr->Col("MarSD"), cPlace = mr->Col("IDLRMar");
  rows.reserve(mr->Count);
  for (int r = 0; r < mr->Count; ++r) {
    FamilyGridRow g;
    g.Idmr = mr->Int(r, cId);
    // Rows without a positive IDMR are dropped, every row when the IDMR column is missing.
    if (g.Idmr <= 0)
      continue;
    g.HusbSurname = mr->Text(r, cHs);
    g.HusbGivenName = mr->Text(r, cHg);
    g.WifeSurname = mr->Text(r, cWs);
    g.WifeGivenName = mr->Text(r, cWg);
    g.MarD = mr->Text(r, cMarD);
    g.MarSD = mr->Int(r, cMarSD, kNoSortDate);
    g.Location = placeOf(mr->Int(r, cPlace));
    rows.append(std::move(g));
  }
  SortFamilyGrid(rows, order);
  return rows;
}

} // namespace sylvoran
