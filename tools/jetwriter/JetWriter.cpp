/*
 * Builds a Jet 4 database file in memory from 4096-byte pages and writes it out in one piece.
 * Impl::Tables holds the MSysObjects catalog at index 0, so the handles given to callers are table
 * positions minus one. AddTable reserves definition pages, and AddRow encodes a row and stacks it
 * on the table's last data page. Memo text that does not stay in its row goes to shared long-value
 * pages. Finish runs once: it adds a catalog row per table, writes usage maps and the final table
 * definitions, then fills the header page; afterwards no table or row can be added.
 */
#include "JetWriter.h"

#include <QSaveFile>
#include <QSet>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace sylvoran {

namespace {

constexpr int kPageSize = 4096;
constexpr int kDataHeader = 14; // type, 1, free space, owner page, 4 unknown, row count
// The row count is the last field of the 14-byte data page header; the table of row offsets
// follows it.
constexpr int kRowCountOffset = 12;
constexpr int kMaxRowsPerPage = 255; // rows are addressed by one byte in page/row pointers
// A row must also leave room for its own 2-byte offset entry: 4096 - 14 - 2 = 4080 bytes.
constexpr int kMaxRowSize = kPageSize - kDataHeader - 2;
constexpr int kMemoHeader = 12;
constexpr int kInlineMemoLimit = 1024; // longer memos go to long-value pages
constexpr int kColumnEntry = 25;
constexpr int kTdefFixed = 63;
constexpr int kMapRowSize = 64;
// An inline map row spends 5 bytes on its type and start page, leaving 59 bytes, which covers 472
// pages.
constexpr int kMapBits = (kMapRowSize - 5) * 8;     // pages one inline map covers
// A map page has a 4-byte header, so (4096 - 4) * 8 = 32736 pages per map page.
constexpr int kMapPageBits = (kPageSize - 4) * 8;   // pages one 0x05 map page covers
// (64 - 1) / 4 = 15 map page numbers fit after the map's type byte.
constexpr int kMaxMapPages = (kMapRowSize - 1) / 4; // 0x05 pages one indirect map names
constexpr int kCatalogPage = 2;

using Page = std::array<std::uint8_t, kPageSize>;

// Every multi-byte number in the file is little-endian; Put16 keeps only the low 16 bits of v.
void Put16(std::uint8_t* p, int off, std::uint32_t v) {
  p[off] = v & 0xFF;
  p[off + 1] = (v >> 8) & 0xFF;
}
void Put32(std::uint8_t* p, int off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[off + i] = (v >> (8 * i)) & 0xFF;
}
void Append16(QByteArray& b, std::uint32_t v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void Append32(QByteArray& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.append(char((v >> (8 * i)) & 0xFF));
}
// Packs a page number and a row number into one pointer: page 3, row 2 gives 0x302. The row must
// be below 256, which kMaxRowsPerPage ensures.
std::uint32_t PageRow(int page, int row) {
  return (static_cast<std::uint32_t>(page) << 8) | static_cast<std::uint32_t>(row);
}

bool IsFixed(JetType t) {
  switch (t) {
  case JetType::Text:
  case JetType::Memo:
  case JetType::Ole:
    return false;
  default:
    return true;
  }
}

// Boolean takes no bytes in the fixed area because its value is its null-mask bit.
int FixedSize(JetType t) {
  switch (t) {
  case JetType::Boolean:
    return 0;
  case JetType::Byte:
    return 1;
  case JetType::Integer:
    return 2;
  case JetType::Long:
    return 4;
  case JetType::Double:
  case JetType::DateTime:
    return 8;
  default:
    return 0;
  }
}

// The RC4 stream that hides part of the header page.
void Rc4(const std::uint8_t* key, int keyLen, std::uint8_t* data, int len) {
  // Key schedule, then output stream; the bytes are XORed in place, so the same call both
  // scrambles and unscrambles. keyLen must be positive.
  std::uint8_t s[256];
  for (int i = 0; i < 256; ++i)
    s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + key[i % keyLen]);
    std::swap(s[i], s[j]);
  }
  std::uint8_t x = 0, y = 0;
  for (int n = 0; n < len; ++n) {
    x = static_cast<std::uint8_t>(x + 1);
    y = static_cast<std::uint8_t>(y + s[x]);
    std::swap(s[x], s[y]);
    data[n] ^= s[static_cast<std::uint8_t>(s[x] + s[y])];
  }
}

} // namespace

// Pages holds every page in file order, so a page's index is its page number; States runs parallel
// to it with each page's row bookkeeping.
struct JetWriter::Impl {
  struct Table {
    QString Name;
    QList<JetColumn> Columns;
    bool System = false;
    // The first definition page's number identifies the table, both as the owner of its data pages
    // and as its catalog Id.
    std::vector<int> TdefPages;
    std::vector<int> DataPages; // in order; rows run through them
    int Rows = 0;
    // FixedOffset gives each fixed column's byte offset within the row's fixed area.
    std::vector<int> FixedOffset; // per column; -1 for variable columns
    int FixedBytes = 0;
    int VarCount = 0;
  };

  struct PageState {
    int RowCount = 0;
    int FreeEnd = kPageSize; // rows are stacked down from the end of the page
  };

  std::vector<Page> Pages;
  std::vector<PageState> States;
  std::vector<Table> Tables; // [0] is MSysObjects
  QSet<QString> TableNames;  // case-folded
  // -1 until the first long value is stored.
  int LvalPage = -1;
  bool Finished = false;
  // Used for the header and catalog dates unless SetCreationTime replaces it before Finish.
  QDateTime Created = QDateTime(QDate(2000, 1, 1), QTime(0, 0));

  // Appends a zeroed page, so page numbers follow append order, and always sets byte 1 to 1. A
  // PageState is added for every page, even non-data pages, to keep both vectors the same length.
  int NewPage(std::uint8_t type) {
    Pages.emplace_back();
    Page& p = Pages.back();
    p.fill(0);
    p[0] = type;
    p[1] = 0x01;
    States.emplace_back();
    return static_cast<int>(Pages.size()) - 1;
  }

  // The owner, the table's first definition page, goes at byte 4.
  int NewDataPage(std::uint32_t owner) {
    const int n = NewPage(0x01);
    Put32(Pages[n].data(), 4, owner);
    UpdateFree(n);
    return n;
  }

  void UpdateFree(int page) {
    PageState& s = States[page];
    // Free space is the gap between the offset table and the lowest row: 4096 - 14 = 4082 on an
    // empty page.
    Put16(Pages[page].data(), 2, s.FreeEnd - (kDataHeader + 2 * s.RowCount));
  }

  bool Fits(int page, int size) const {
    const PageState& s = States[page];
    // Room is needed for the row and for one more 2-byte offset. With 3 rows and FreeEnd 3000, a
    // 2980-byte row leaves 20 bytes, below 14 + 8 = 22, so it does not fit.
    return s.RowCount < kMaxRowsPerPage && s.FreeEnd - size >= kDataHeader + 2 * (s.RowCount + 1);
  }

  // Places a row on the page and returns its row number.
  int PutRow(int page, const QByteArray& row) {
    PageState& s = States[page];
    // Rows grow downward: each is copied just below the previous one, and its start offset goes
    // into slot n of the offset table after the row count.
    s.FreeEnd -= static_cast<int>(row.size());
    std::memcpy(Pages[page].data() + s.FreeEnd, row.constData(), row.size());
    const int n = s.RowCount++;
    Put16(Pages[page].data(), kRowCountOffset, s.RowCount);
    Put16(Pages[page].data(), kRowCountOffset + 2 + 2 * n, s.FreeEnd);
    UpdateFree(page);
    return n;
  }

  // Stores bytes on a long-value page; returns its page/row pointer.
  std::uint32_t PutLongValue(const QByteArray& bytes) {
    static const std::uint32_t kLval = 0x4C41564C; // "LVAL"
    // All tables share one current long-value page; when it is full a new one is started and the
    // old page is not used again.
    if (LvalPage < 0 || !Fits(LvalPage, static_cast<int>(bytes.size())))
      LvalPage = NewDataPage(kLval);
    const int row = PutRow(LvalPage, bytes);
    return PageRow(LvalPage, row);
  }

  // The 12-byte reference to a memo's text, with the text inline or on long-value pages.
  QByteArray EncodeMemo(const QByteArray& text, bool inlineAllowed) {
    QByteArray out;
    const auto len = static_cast<std::uint32_t>(text.size());
    if (inlineAllowed) {
      // The length with the top bit set marks inline text, which follows the 12-byte header
      // directly.
      Append32(out, len | 0x80000000u);
      Append32(out, 0);
      Append32(out, 0);
      out.append(text);
      return out;
    }
    constexpr int kSingle = kMaxRowSize;
    // Text that fits one row goes to a single long-value row, marked by bit 30 in the length word,
    // followed by its page/row pointer.
    if (text.size() <= kSingle) {
      const std::uint32_t ptr = PutLongValue(text);
      Append32(out, len | 0x40000000u);
      Append32(out, ptr);
      Append32(out, 0);
      return out;
    }
    // A chain: each piece starts with the pointer to the next piece. Pieces are written
    // from the last to the first so that every pointer is known when its piece is written.
    constexpr int kPiece = kMaxRowSize - 4;
    std::vector<QByteArray> pieces;
    for (qsizetype at = 0; at < text.size(); at += kPiece)
      pieces.push_back(text.mid(at, kPiece));
    // The last piece gets pointer 0, ending the chain; after the loop next points at the first
    // piece.
    std::uint32_t next = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
      QByteArray row;
      Append32(row, next);
      row.append(*it);
      next = PutLongValue(row);
    }
    // A chain's length word carries neither flag bit.
    Append32(out, len);
    Append32(out, next);
    Append32(out, 0);
    return out;
  }

  // A double is accepted only when whole, finite and in range, so 3.0 becomes 3 while 3.5 or NaN
  // fail. Booleans become 0 or 1. Anything else goes through toLongLong, which fails for
  // non-numeric strings.
  static bool ToInt(const QVariant& v, qint64 lo, qint64 hi, qint64* out) {
    bool ok = false;
    qint64 n = 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
      const double dbl = v.toDouble();
      if (!std::isfinite(dbl) || dbl != std::floor(dbl))
        return false;
      if (dbl < static_cast<double>(lo) || dbl > static_cast<double>(hi))
        return false;
      n = static_cast<qint64>(dbl);
      ok = true;
    } else if (v.typeId() == QMetaType::Bool) {
      n = v.toBool() ? 1 : 0;
      ok = true;
    } else {
      n = v.toLongLong(&ok);
    }
    if (!ok || n < lo || n > hi)
      return false;
    *out = n;
    return true;
  }

  // Lays out a row as: column count, fixed area, variable values, end offset, variable offsets in
  // reverse order, variable count, null mask. Values missing at the end count as NULL; more values
  // than columns are refused.
  bool EncodeRow(Table& t, const QList<QVariant>& values, QByteArray* row, QString* error) {
    const int nCols = static_cast<int>(t.Columns.size());
    if (values.size() > nCols) {
      *error = QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(nCols);
      return false;
    }
    QByteArray fixed(t.FixedBytes, '\0');
    std::vector<QByteArray> var; // variable column bytes, in column order
    // One bit per column, set when the column has a value: 10 columns need 2 bytes.
    QByteArray nullMask((nCols + 7) / 8, '\0');
    std::vector<QByteArray> memoText(nCols);

    for (int c = 0; c < nCols; ++c) {
      const JetColumn& col = t.Columns[c];
      const QVariant v = c < values.size() ? values[c] : QVariant();
      const bool isNull = !v.isValid() || v.isNull();
      auto fail = [&](const QString& why) {
        *error = QStringLiteral("%1.%2: %3").arg(t.Name, col.Name, why);
        return false;
      };
      bool present = !isNull;
      // Variable columns point at the start of the fixed area but never write through f.
      std::uint8_t* f = reinterpret_cast<std::uint8_t*>(fixed.data()) +
                        (t.FixedOffset[c] >= 0 ? t.FixedOffset[c] : 0);
      qint64 n = 0;
      switch (col.Type) {
      case JetType::Boolean:
        // The value is the null-mask bit itself; NULL reads as false.
        present = !isNull && v.toBool();
        break;
      case JetType::Byte:
        if (present) {
          if (!ToInt(v, 0, 255, &n))
            return fail(QStringLiteral("not a byte"));
          f[0] = static_cast<std::uint8_t>(n);
        }
        break;
      case JetType::Integer:
        if (present) {
          if (!ToInt(v, -32768, 32767, &n))
            return fail(QStringLiteral("not a 16-bit integer"));
          Put16(f, 0, static_cast<std::uint32_t>(n) & 0xFFFF);
        }
        break;
      case JetType::Long:
        if (present) {
          if (!ToInt(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &n))
            return fail(QStringLiteral("not a 32-bit integer"));
          Put32(f, 0, static_cast<std::uint32_t>(n));
        }
        break;
      case JetType::Double:
        if (present) {
          bool ok = false;
          const double dbl = v.toDouble(&ok);
          if (!ok)
            return fail(QStringLiteral("not a number"));
          std::memcpy(f, &dbl, 8);
        }
        break;
      case JetType::DateTime:
        if (present) {
          QDateTime dt;
          if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
          else
            dt = v.toDateTime();
          if (!dt.isValid())
            return fail(QStringLiteral("not a date"));
          const double dbl = ToJetDate(dt);
          std::memcpy(f, &dbl, 8);
        }
        break;
      case JetType::Text: {
        if (present) {
          const QString s = v.toString();
          // The limit is in UTF-16 units and is checked before compression.
          if (s.size() > col.Length)
            return fail(QStringLiteral("text longer than %1 characters").arg(col.Length));
          var.push_back(EncodeText(s));
        } else {
          var.emplace_back();
        }
        break;
      }
      case JetType::Memo:
        if (present)
          memoText[c] = EncodeText(v.toString());
        var.emplace_back(); // filled below, once the row's size is known
        break;
      case JetType::Ole:
        if (present)
          return fail(QStringLiteral("only NULL is written to long binary columns"));
        var.emplace_back();
        break;
      }
      if (present)
        nullMask[c / 8] = static_cast<char>(nullMask[c / 8] | (1 << (c % 8)));
    }

    // Memos: inline while the row stays small, otherwise on long-value pages.
    const auto rowSize = [&]() {
      // Counts the column count, fixed area, end offset, one offset per variable column, the
      // variable count and the null mask, plus all variable bytes so far.
      qsizetype size = 2 + fixed.size() + 2 + 2 * t.VarCount + 2 + nullMask.size();
      for (const QByteArray& b : var)
        size += b.size();
      return size;
    };
    // Slots are counted over variable columns only, in column order, matching the order of var.
    std::vector<int> memoColumn(var.size(), -1); // column of each variable slot holding a memo
    {
      int vi = 0;
      for (int c = 0; c < nCols; ++c) {
        if (IsFixed(t.Columns[c].Type))
          continue;
        if (t.Columns[c].Type == JetType::Memo && !memoText[c].isNull())
          memoColumn[vi] = c;
        ++vi;
      }
    }
    std::vector<bool> inlineMemo(var.size(), false);
    for (std::size_t vi = 0; vi < var.size(); ++vi) {
      if (memoColumn[vi] < 0)
        continue;
      const QByteArray& text = memoText[memoColumn[vi]];
      // Memos up to 1024 bytes start inline, and each slot gets a zeroed placeholder of its final
      // size so rowSize sees it.
      inlineMemo[vi] = text.size() <= kInlineMemoLimit;
      var[vi] = QByteArray(kMemoHeader + (inlineMemo[vi] ? text.size() : 0), '\0');
    }
    // With two 1000-byte inline memos and too much other data, the first of them goes out and
    // leaves only its 12-byte header. The loop stops once the row fits or no inline memo is left.
    while (rowSize() > kMaxRowSize) {
      // Move the longest inline memo out of the row.
      int longest = -1;
      for (std::size_t vi = 0; vi < var.size(); ++vi)
        if (inlineMemo[vi] && (longest < 0 || var[vi].size() > var[longest].size()))
          longest = static_cast<int>(vi);
      if (longest < 0)
        break;
      inlineMemo[longest] = false;
      var[longest] = QByteArray(kMemoHeader, '\0');
    }
    // Still too big with every memo out: the row is refused before any long-value page is written.
    if (rowSize() > kMaxRowSize) {
      *error = QStringLiteral("%1: row of %2 bytes does not fit a page").arg(t.Name).arg(rowSize());
      return false;
    }
    // Long values are written only here, once the row is known to fit, so a refused row leaves
    // none behind.
    for (std::size_t vi = 0; vi < var.size(); ++vi)
      if (memoColumn[vi] >= 0)
        var[vi] = EncodeMemo(memoText[memoColumn[vi]], inlineMemo[vi]);

    QByteArray& r = *row;
    r.clear();
    Append16(r, static_cast<std::uint32_t>(nCols));
    r.append(fixed);
    std::vector<int> starts;
    for (const QByteArray& b : var) {
      starts.push_back(static_cast<int>(r.size()));
      r.append(b);
    }
    // Offsets count from the row's start; the end offset marks where the last variable value
    // stops.
    Append16(r, static_cast<std::uint32_t>(r.size())); // end of data
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
      Append16(r, static_cast<std::uint32_t>(*it));
    Append16(r, static_cast<std::uint32_t>(t.VarCount));
    r.append(nullMask);
    return true;
  }

  // A new data page is started when the table has none or its last one is full. Earlier pages are
  // not filled again, so a table's page numbers keep increasing.
  bool AddRowBytes(int table, const QByteArray& row) {
    Table& t = Tables[table];
    const std::uint32_t owner = static_cast<std::uint32_t>(t.TdefPages.front());
    if (t.DataPages.empty() || !Fits(t.DataPages.back(), static_cast<int>(row.size())))
      t.DataPages.push_back(NewDataPage(owner));
    PutRow(t.DataPages.back(), row);
    ++t.Rows;
    return true;
  }

  // The column layout of a table and its definition bytes (without the row count and the
  // usage-map pointers, which are filled when the database is finished).
  static void Layout(Table& t) {
    // Fixed columns get consecutive offsets in column order, and Boolean adds 0 bytes. Long, Text,
    // Byte, Integer give offsets 0, -1, 4, 5 and FixedBytes 7.
    t.FixedOffset.assign(t.Columns.size(), -1);
    t.FixedBytes = 0;
    t.VarCount = 0;
    for (int c = 0; c < t.Columns.size(); ++c) {
      if (IsFixed(t.Columns[c].Type)) {
        t.FixedOffset[c] = t.FixedBytes;
        t.FixedBytes += FixedSize(t.Columns[c].Type);
      } else {
        ++t.VarCount;
      }
    }
  }

  // Builds the 63-byte header, one 25-byte entry per column, then each name as a 2-byte byte
  // length and its UTF-16 text. AddTable calls it with zero map pointers to size the definition,
  // and Finish calls it again with the real ones.
  static QByteArray Definition(const Table& t, std::uint32_t usedMap, std::uint32_t freeMap) {
    QByteArray b(kTdefFixed, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(b.data());
    p[0] = 0x02;
    p[1] = 0x01;
    Put32(p, 16, static_cast<std::uint32_t>(t.Rows));
    p[40] = t.System ? 0x53 : 0x4E;
    const auto nCols = static_cast<std::uint32_t>(t.Columns.size());
    Put16(p, 41, nCols);
    Put16(p, 43, static_cast<std::uint32_t>(t.VarCount));
    Put16(p, 45, nCols);
    Put32(p, 47, 0); // logical indexes
    Put32(p, 51, 0); // index entries
    Put32(p, 55, usedMap);
    Put32(p, 59, freeMap);
    int varIndex = 0;
    for (int c = 0; c < t.Columns.size(); ++c) {
      const JetColumn& col = t.Columns[c];
      std::array<std::uint8_t, kColumnEntry> e{};
      e[0] = static_cast<std::uint8_t>(col.Type);
      Put16(e.data(), 5, static_cast<std::uint32_t>(c));
      const bool fixed = IsFixed(col.Type);
      // Variable columns are numbered in column order, the same order EncodeRow uses for its
      // offsets.
      Put16(e.data(), 7, fixed ? 0 : static_cast<std::uint32_t>(varIndex++));
      Put16(e.data(), 9, static_cast<std::uint32_t>(c));
      if (col.Type == JetType::Text || col.Type == JetType::Memo) {
        Put16(e.data(), 11, 0x0409); // general sort order
        e[16] = 0x01;                // compressed Unicode
      }
      e[15] = fixed ? 0x03 : 0x02; // fixed length, may be null
      Put16(e.data(), 21, fixed ? static_cast<std::uint32_t>(t.FixedOffset[c]) : 0);
      // Boolean reports length 1 though it uses no fixed bytes; text length is in bytes, two per
      // character, so 60 characters give 120.
      int len = 0;
      if (fixed)
        len = col.Type == JetType::Boolean ? 1 : FixedSize(col.Type);
      else if (col.Type == JetType::Text)
        len = col.Length * 2;
      Put16(e.data(), 23, static_cast<std::uint32_t>(len));
      b.append(reinterpret_cast<const char*>(e.data()), kColumnEntry);
    }
    for (const JetColumn& col : t.Columns) {
      Append16(b, static_cast<std::uint32_t>(col.Name.size() * 2));
      for (QChar ch : col.Name)
        Append16(b, ch.unicode());
    }
    Append16(b, 0xFFFF); // no long-value column maps follow
    // The total length goes in at byte 8 once the names are appended.
    Put32(reinterpret_cast<std::uint8_t*>(b.data()), 8, static_cast<std::uint32_t>(b.size()));
    return b;
  }

  // The first page holds 4096 bytes, each further one 4088 after its 8-byte header: 5000 bytes
  // need 1 + ceil(904 / 4088) = 2 pages.
  static int DefinitionPages(qsizetype size) {
    if (size <= kPageSize)
      return 1;
    return 1 + static_cast<int>((size - kPageSize + (kPageSize - 8) - 1) / (kPageSize - 8));
  }

  // The first page takes the definition from offset 0, header included; later pages get their own
  // header and continue at byte 8. Bytes 4 to 7 link each page to the next, with 0 on the last.
  void WriteDefinition(const Table& t, const QByteArray& def) {
    qsizetype at = 0;
    for (std::size_t i = 0; i < t.TdefPages.size(); ++i) {
      Page& p = Pages[t.TdefPages[i]];
      p.fill(0);
      int pos = 0;
      if (i == 0) {
        const qsizetype n = std::min<qsizetype>(kPageSize, def.size());
        std::memcpy(p.data(), def.constData(), n);
        at = n;
        pos = static_cast<int>(n);
      } else {
        p[0] = 0x02;
        p[1] = 0x01;
        const qsizetype n = std::min<qsizetype>(kPageSize - 8, def.size() - at);
        std::memcpy(p.data() + 8, def.constData() + at, n);
        at += n;
        pos = static_cast<int>(8 + n);
      }
      // Clamped at 0 so a full page does not report a negative free space.
      Put16(p.data(), 2, static_cast<std::uint32_t>(std::max(0, kPageSize - pos - 8)));
      Put32(p.data(), 4,
            i + 1 < t.TdefPages.size() ? static_cast<std::uint32_t>(t.TdefPages[i + 1]) : 0);
    }
  }

  // The usage map of a table: inline (type 0) when its pages lie within one short range,
  // otherwise a list of bitmap pages (type 1).
  QByteArray UsageMap(const std::vector<int>& pages, bool empty) {
    QByteArray m(kMapRowSize, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(m.data());
    // The free-space map is always written this way (empty true): only the type and start page, no
    // bits set.
    if (pages.empty() || empty) {
      p[0] = 0x00;
      Put32(p, 1, pages.empty() ? 0 : static_cast<std::uint32_t>(pages.front()));
      return m;
    }
    const int first = pages.front();
    const int last = pages.back();
    // Data pages 10, 11 and 40 span 30 pages, fewer than 472, so bits 0, 1 and 30 are set after
    // start page 10.
    if (last - first < kMapBits) {
      p[0] = 0x00;
      Put32(p, 1, static_cast<std::uint32_t>(first));
      for (int pg : pages) {
        const int bit = pg - first;
        p[5 + bit / 8] |= static_cast<std::uint8_t>(1 << (bit % 8));
      }
      return m;
    }
    p[0] = 0x01;
    std::vector<int> mapPages(kMaxMapPages, 0);
    for (int pg : pages) {
      // Page pg is bit pg mod 32736 of map page pg / 32736, so page 40000 is bit 7264 of the
      // second. Map pages are made on first need, after all data pages.
      const int index = pg / kMapPageBits;
      if (index >= kMaxMapPages)
        continue; // beyond what a Jet 4 file can address
      if (mapPages[index] == 0) {
        mapPages[index] = NewPage(0x05);
        Put32(p, 1 + 4 * index, static_cast<std::uint32_t>(mapPages[index]));
      }
      const int bit = pg % kMapPageBits;
      Pages[mapPages[index]][4 + bit / 8] |= static_cast<std::uint8_t>(1 << (bit % 8));
    }
    return m;
  }

  void WriteHeader() {
    Page& p = Pages[0];
    p.fill(0);
    p[0] = 0x00;
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 15);
    p[0x14] = 0x01; // Jet 4
    // The 128 bytes from 0x18 are stored RC4-scrambled: code page, database key 0 (no
    // encryption), empty password, sort order "General", creation date.
    std::uint8_t plain[128] = {};
    // Offsets are file positions minus 0x18, where the scrambled block starts.
    Put16(plain, 0x3C - 0x18, 1252);
    Put16(plain, 0x6E - 0x18, 0x0409);
    const double created = ToJetDate(Created);
    std::memcpy(plain + (0x72 - 0x18), &created, 8);
    const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    // Scrambled before copying, so the page only ever holds the scrambled form.
    Rc4(key, 4, plain, 128);
    std::memcpy(p.data() + 0x18, plain, 128);
  }

  // Order matters here. Catalog rows come first so the catalog's data pages exist before the maps
  // are made. Type 1 maps add their own pages while being built. Definitions come last, when row
  // counts and map pointers are final.
  QByteArray Finish(QString* error) {
    if (Finished) {
      if (error)
        *error = QStringLiteral("the database was already finished");
      return {};
    }
    // Set before any work, so after a failure below every later call also fails.
    Finished = true;

    // Catalog rows: the catalog itself, then every user table.
    Table& cat = Tables[0];
    // The catalog lists itself too, so n added tables give n + 1 rows.
    for (std::size_t i = 0; i < Tables.size(); ++i) {
      const Table& t = Tables[i];
      QList<QVariant> row(cat.Columns.size());
      row[0] = t.TdefPages.front();             // Id: the definition page
      row[1] = static_cast<qint32>(0x0F000001); // ParentId: the "Tables" container
      row[2] = t.Name;
      row[3] = 1; // Type: table
      row[4] = Created;
      row[5] = Created;
      row[6] = t.System ? static_cast<qint32>(0x80000002u) : 0; // Flags
      QByteArray bytes;
      QString why;
      if (!EncodeRow(cat, row, &bytes, &why)) {
        if (error)
          *error = why;
        return {};
      }
      AddRowBytes(0, bytes);
    }

    // Usage maps live as rows on map pages (page 1 first).
    int mapPage = 1;
    for (Table& t : Tables) {
      const QByteArray used = UsageMap(t.DataPages, false);
      const QByteArray freeMap = UsageMap(t.DataPages, true);
      // Each table needs two 64-byte rows plus their offsets. Page 1 is used until it is full,
      // then further pages with owner 0.
      if (!Fits(mapPage, 2 * kMapRowSize + 2))
        mapPage = NewDataPage(0);
      const std::uint32_t usedPtr = PageRow(mapPage, PutRow(mapPage, used));
      const std::uint32_t freePtr = PageRow(mapPage, PutRow(mapPage, freeMap));
      WriteDefinition(t, Definition(t, usedPtr, freePtr));
    }
    WriteHeader();

    QByteArray out;
    // The file is every page in page-number order, so its size is always a multiple of 4096.
    out.reserve(static_cast<qsizetype>(Pages.size()) * kPageSize);
    for (const Page& p : Pages)
      out.append(reinterpret_cast<const char*>(p.data()), kPageSize);
    return out;
  }
};

JetWriter::JetWriter() : d(std::make_unique<Impl>()) {
  // Pages 0, 1 and 2 are made first, in this order, so their numbers match their roles and
  // kCatalogPage.
  d->NewPage(0x00);  // 0: header
  d->NewDataPage(0); // 1: usage maps
  d->NewPage(0x02);  // 2: the catalog's definition
  Impl::Table cat;
  cat.Name = QStringLiteral("MSysObjects");
  cat.System = true;
  cat.Columns = {
      {QStringLiteral("Id"), JetType::Long, 0},
      {QStringLiteral("ParentId"), JetType::Long, 0},
      {QStringLiteral("Name"), JetType::Text, 128},
      {QStringLiteral("Type"), JetType::Integer, 0},
      {QStringLiteral("DateCreate"), JetType::DateTime, 0},
      {QStringLiteral("DateUpdate"), JetType::DateTime, 0},
      {QStringLiteral("Flags"), JetType::Long, 0},
      {QStringLiteral("ForeignName"), JetType::Text, 128},
      {QStringLiteral("Database"), JetType::Memo, 0},
      {QStringLiteral("Connect"), JetType::Memo, 0},
      {QStringLiteral("Lv"), JetType::Ole, 0},
      {QStringLiteral("LvProp"), JetType::Ole, 0},
      {QStringLiteral("LvModule"), JetType::Ole, 0},
      {QStringLiteral("LvExtra"), JetType::Ole, 0},
  };
  Impl::Layout(cat);
  cat.TdefPages.push_back(kCatalogPage);
  d->Tables.push_back(std::move(cat));
  d->TableNames.insert(QStringLiteral("msysobjects"));
}

JetWriter::~JetWriter() = default;

// Checks every name and size rule before creating anything, so a refused table leaves no pages
// behind. Returns the handle callers use, the table's position after the catalog; the first added
// table gets 0.
int JetWriter::AddTable(const QString& name, const QList<JetColumn>& columns, QString* error) {
  auto fail = [&](const QString& why) {
    if (error)
      *error = why;
    return -1;
  };
  if (d->Finished)
    return fail(QStringLiteral("the database was already finished"));
  if (name.isEmpty() || name.size() > 64)
    return fail(QStringLiteral("bad table name"));
  if (d->TableNames.contains(name.toCaseFolded()))
    return fail(QStringLiteral("table %1 exists").arg(name));
  if (columns.isEmpty() || columns.size() > 255)
    return fail(QStringLiteral("table %1: 1 to 255 columns").arg(name));
  QSet<QString> names;
  for (const JetColumn& c : columns) {
    if (c.Name.isEmpty() || c.Name.size() > 64 || names.contains(c.Name.toCaseFolded()))
      return fail(
          QStringLiteral("table %1: bad or duplicate column name \"%2\"").arg(name, c.Name));
    names.insert(c.Name.toCaseFolded());
    if (c.Type == JetType::Text && (c.Length < 1 || c.Length > 255))
      return fail(QStringLiteral("%1.%2: text length 1 to 255").arg(name, c.Name));
  }
  Impl::Table t;
  t.Name = name;
  t.Columns = columns;
  Impl::Layout(t);
  // Only the fixed area, the offsets and 16 bytes of row overhead are counted, since variable
  // values can be empty.
  if (t.FixedBytes + 16 + 2 * t.VarCount > kMaxRowSize)
    return fail(QStringLiteral("table %1: rows too wide").arg(name));
  // The definition's size depends on neither row count nor map pointers, so zeros already give the
  // final page count.
  const int pages = Impl::DefinitionPages(Impl::Definition(t, 0, 0).size());
  for (int i = 0; i < pages; ++i)
    t.TdefPages.push_back(d->NewPage(0x02));
  d->Tables.push_back(std::move(t));
  d->TableNames.insert(name.toCaseFolded());
  return static_cast<int>(d->Tables.size()) - 2;
}

bool JetWriter::AddRow(int table, const QList<QVariant>& values, QString* error) {
  QString why;
  // table + 1 skips the catalog. Handles past the user tables, -1 from a failed AddTable, and any
  // call after Finish are refused.
  if (d->Finished || table < 0 || table + 1 >= static_cast<int>(d->Tables.size())) {
    if (error)
      *error = QStringLiteral("no such table");
    return false;
  }
  QByteArray row;
  if (!d->EncodeRow(d->Tables[table + 1], values, &row, &why)) {
    if (error)
      *error = why;
    return false;
  }
  return d->AddRowBytes(table + 1, row);
}

int JetWriter::RowCount(int table) const {
  if (table < 0 || table + 1 >= static_cast<int>(d->Tables.size()))
    return 0;
  return d->Tables[table + 1].Rows;
}

// The catalog is not counted.
int JetWriter::TableCount() const {
  return static_cast<int>(d->Tables.size()) - 1;
}

// Affects the header and catalog dates only if called before Finish.
void JetWriter::SetCreationTime(const QDateTime& time) {
  d->Created = time;
}

QByteArray JetWriter::Finish(QString* error) {
  return d->Finish(error);
}

bool JetWriter::Save(const QString& path, QString* error) {
  // An empty result means failure, since a finished file holds at least its first pages.
  const QByteArray bytes = Finish(error);
  if (bytes.isEmpty())
    return false;
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save leaves
  // any earlier file at path in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error = file.errorString();
    return false;
  }
  return true;
}

// Returns plain UTF-16 or, when shorter, the compressed form: 0xFF 0xFE, then runs of one byte per
// character or two, switched by a 0 byte. "Anna" takes 8 plain bytes and 6 compressed, so
// compressed wins. Any character whose low byte is 0, such as U+0100, forces plain text.
QByteArray JetWriter::EncodeText(const QString& text) {
  QByteArray plain;
  plain.reserve(text.size() * 2);
  bool compressible = true;
  for (QChar ch : text) {
    Append16(plain, ch.unicode());
    if ((ch.unicode() & 0xFF) == 0)
      compressible = false; // its low byte would read as a mode switch
  }
  if (!compressible || text.isEmpty())
    return plain;
  QByteArray packed("\xFF\xFE", 2);
  bool narrow = true;
  for (QChar ch : text) {
    const bool fits = ch.unicode() < 0x100;
    if (fits != narrow) {
      packed.append('\0');
      narrow = fits;
    }
    if (narrow)
      packed.append(static_cast<char>(ch.unicode()));
    else
      Append16(packed, ch.unicode());
  }
  return packed.size() < plain.size() ? packed : plain;
}

// Whole days since 30 December 1899 plus the fraction of the day; before that date the fraction is
// subtracted instead of added. Noon on 1 January 2000 gives 36526.5.
double JetWriter::ToJetDate(const QDateTime& time) {
  static const QDate kEpoch(1899, 12, 30);
  const qint64 days = kEpoch.daysTo(time.date());
  const double fraction = time.time().msecsSinceStartOfDay() / 86400000.0;
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

} // namespace sylvoran
