/*
 * Writes Jet database files with JetWriter and checks them three ways: through the mdbtools
 * programs when they can be found, through the project's own JetFamilySource reader, and by
 * looking at the bytes and static helpers directly. The fixture's SetUp saves one file holding an
 * eight-column table with one column per type and a 2500-row table, and each fixture test reads
 * that same path. Output from mdbtools is CSV that ParseCsv splits into rows. A test whose first
 * mdbtools program is missing is skipped rather than failed. The tests without the fixture cover
 * the header and catalog pages, text compression, date numbers and the checks AddTable and AddRow
 * make.
 */
#include "JetWriter.h"
#include "FamilyFixture.h"

#include "family/JetFamilySource.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace sylvoran {
namespace {

// Runs one of the mdbtools programs; std::nullopt when it is not installed.
std::optional<QByteArray> RunMdbTool(const QString& program, const QStringList& args,
                                     QByteArray* errors = nullptr) {
  // findExecutable searches the executable path; an empty result becomes std::nullopt, which the
  // tests turn into a skip.
  const QString exe = QStandardPaths::findExecutable(program);
  if (exe.isEmpty())
    return std::nullopt;
  QProcess p;
  p.start(exe, args);
  // A run that times out returns an empty array, not std::nullopt, so the caller does not skip and
  // its checks on the output fail instead.
  if (!p.waitForFinished(60000))
    return QByteArray();
  if (errors)
    *errors = p.readAllStandardError();
  // A crash or a nonzero exit is a non-fatal failure; the output is still returned so the caller's
  // own checks also run.
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                             << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// mdb-export's CSV: fields separated by commas, text in double quotes (a quote doubled),
// records by line feeds (which may also occur inside quotes).
QList<QStringList> ParseCsv(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  QList<QStringList> rows;
  QStringList row;
  QString field;
  // quoted is true only between an opening and a closing quote; wasQuoted remembers that the
  // current field had quotes at all.
  bool quoted = false, wasQuoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        // Inside quotes a doubled quote stands for one quote character, and i skips past the
        // second one.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          // A lone quote only leaves quoted mode; any later characters before the comma are still
          // added to the same field.
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = wasQuoted = true;
    } else if (c == QLatin1Char(',')) {
      row << (wasQuoted || !field.isEmpty() ? field : QString());
      field.clear();
      wasQuoted = false;
    } else if (c == QLatin1Char('\n')) {
      // A line feed outside quotes ends both the field and the record; inside quotes it was
      // already added to the field above.
      row << field;
      rows << row;
      row.clear();
      field.clear();
      wasQuoted = false;
    } else if (c != QLatin1Char('\r')) {
      field += c;
    }
  }
  // A last record without a trailing line feed is still kept, while output that ends in a line
  // feed adds no empty row.
  if (!row.isEmpty() || !field.isEmpty()) {
    row << field;
    rows << row;
  }
  return rows;
}

// Makes the long memos below: Repeat("abcdefghij", 300) gives 3000 characters, and the
// eight-character "Жизнь и " repeated 1500 times gives 12000.
QString Repeat(const QString& unit, int count) {
  QString s;
  for (int i = 0; i < count; ++i)
    s += unit;
  return s;
}

// One column per JetType, in the order every row below gives its values. The third field is the
// length, used only by Text: 40 characters here, which the rejection test exceeds with 41.
const QList<JetColumn> kAllTypes = {
    {QStringLiteral("Id"), JetType::Long, 0},       {QStringLiteral("Small"), JetType::Integer, 0},
    {QStringLiteral("Tiny"), JetType::Byte, 0},     {QStringLiteral("Flag"), JetType::Boolean, 0},
    {QStringLiteral("Amount"), JetType::Double, 0}, {QStringLiteral("When"), JetType::DateTime, 0},
    {QStringLiteral("Name"), JetType::Text, 40},    {QStringLiteral("Notes"), JetType::Memo, 0},
};

struct Row {
  QList<QVariant> Values;
};

// Rows covering every column type, NULLs, text that compresses, text that cannot (a character
// whose low byte is 0), and memos in the row, on one long-value page and on a chain of them.
QList<QList<QVariant>> AllTypesRows() {
  // Row 3 puts qint32's minimum in Id and NULL in every column but the memo. Row 4 stores a bare
  // QDate at day zero and a text with a quote and a comma for the CSV. Row 5 holds a negative
  // date, an empty Name and a NULL memo.
  return {
      {1, -5, 200, true, 1.5, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QStringLiteral("Plain"),
       QStringLiteral("short memo")},
      {2, 32767, 0, false, -0.25, QDateTime(QDate(1850, 7, 1), QTime(0, 0)),
       QString::fromUtf8("Zoë Ŧest Жук"), Repeat(QStringLiteral("abcdefghij"), 300)},
      {std::numeric_limits<qint32>::min(), QVariant(), QVariant(), QVariant(), QVariant(),
       QVariant(), QVariant(), Repeat(QString::fromUtf8("Жизнь и "), 1500)},
      {4, -32768, 255, true, 1e100, QDate(1899, 12, 30), QString::fromUtf8("Āb \"quoted\", text"),
       QStringLiteral("line one\r\nline two")},
      {5, 0, 1, false, 0.0, QDateTime(QDate(1899, 12, 29), QTime(6, 0)), QString(), QVariant()},
  };
}

class JetWriterFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("types.mdb"));
    JetWriter w;
    QString error;
    // AddTable returns the table's index, or a negative value with a message in error.
    const int t = w.AddTable(QStringLiteral("AllTypes"), kAllTypes, &error);
    ASSERT_GE(t, 0) << qPrintable(error);
    for (const auto& row : AllTypesRows())
      ASSERT_TRUE(w.AddRow(t, row, &error)) << qPrintable(error);
    // A table large enough for hundreds of pages (an indirect usage map).
    const int big = w.AddTable(
        QStringLiteral("Big"),
        {{QStringLiteral("N"), JetType::Long, 0}, {QStringLiteral("Text"), JetType::Memo, 0}},
        &error);
    ASSERT_GE(big, 0) << qPrintable(error);
    // Each Big row carries its number, a colon and 900 x's, for example "17:xxx…".
    for (int i = 0; i < kBigRows; ++i)
      ASSERT_TRUE(w.AddRow(
          big, {i, QStringLiteral("%1:").arg(i) + Repeat(QStringLiteral("x"), 900)}, &error))
          << qPrintable(error);
    ASSERT_TRUE(w.Save(path_, &error)) << qPrintable(error);
  }
  // Checked exactly by both mdb-export and the own reader.
  static constexpr int kBigRows = 2500;
  QTemporaryDir dir_;
  QString path_;
};

TEST_F(JetWriterFileTest, MdbExportReadsBackEveryValue) {
  // -T fixes the date format so the DateTime column can be compared with toString below.
  const auto out = RunMdbTool(QStringLiteral("mdb-export"),
                              {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), path_,
                               QStringLiteral("AllTypes")});
  if (!out)
    GTEST_SKIP() << "mdb-export is not installed";
  const QList<QStringList> rows = ParseCsv(*out);
  const auto written = AllTypesRows();
  // One header row plus one row per written record.
  ASSERT_EQ(rows.size(), written.size() + 1);
  EXPECT_EQ(rows[0],
            (QStringList{"Id", "Small", "Tiny", "Flag", "Amount", "When", "Name", "Notes"}));
  for (int r = 0; r < written.size(); ++r) {
    SCOPED_TRACE(r);
    const QStringList& got = rows[r + 1];
    const QList<QVariant>& want = written[r];
    ASSERT_EQ(got.size(), kAllTypes.size());
    for (int c = 0; c < kAllTypes.size(); ++c) {
      SCOPED_TRACE(kAllTypes[c].Name.toStdString());
      const QVariant& v = want[c];
      switch (kAllTypes[c].Type) {
      case JetType::Boolean:
        // Booleans come out as 1 or 0. Row 3's NULL flag is expected as "0", since a null
        // QVariant's toBool is false.
        EXPECT_EQ(got[c], v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        break;
      case JetType::Double:
        if (v.isNull())
          EXPECT_TRUE(got[c].isEmpty());
        else
          EXPECT_DOUBLE_EQ(got[c].toDouble(), v.toDouble());
        break;
      case JetType::DateTime: {
        // A bare QDate counts as midnight of that day.
        const QDateTime dt =
            v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        // libmdb 1.0 turns every date before 1900 into "1900-01-00": those are checked
        // through the reader below, which takes the stored number itself.
        if (!v.isNull() && dt.date().year() < 1900)
          break;
        EXPECT_EQ(got[c],
                  v.isNull() ? QString() : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        break;
      }
      default:
        // Integers, Text and memos are compared as strings; a NULL is expected as an empty field.
        EXPECT_EQ(got[c], v.isNull() ? QString() : v.toString());
      }
    }
  }
}

TEST_F(JetWriterFileTest, MdbToolsListTablesAndSchema) {
  // -1 prints one table name per line; a second call with -S also lists the system tables, among
  // them the catalog MSysObjects.
  const auto tables = RunMdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path_});
  if (!tables)
    GTEST_SKIP() << "mdb-tables is not installed";
  EXPECT_EQ(QString::fromUtf8(*tables).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{"AllTypes", "Big"}));
  const auto system =
      RunMdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-S"), QStringLiteral("-1"), path_});
  ASSERT_TRUE(system);
  EXPECT_TRUE(system->contains("MSysObjects"));

  QByteArray errors;
  const auto schema = RunMdbTool(QStringLiteral("mdb-schema"), {path_}, &errors);
  ASSERT_TRUE(schema);
  const QString s = QString::fromUtf8(*schema);
  // mdb-schema puts three tabs between a column's bracketed name and its type.
  for (const char* expected :
       {"CREATE TABLE [AllTypes]", "[Id]\t\t\tLong Integer", "[Small]\t\t\tInteger",
        "[Tiny]\t\t\tByte", "[Flag]\t\t\tBoolean", "[Amount]\t\t\tDouble", "[When]\t\t\tDateTime",
        "[Name]\t\t\tText (40)", "[Notes]\t\t\tMemo/Hyperlink", "CREATE TABLE [Big]"}) {
    SCOPED_TRACE(expected);
    EXPECT_TRUE(s.contains(QString::fromUtf8(expected)));
  }
}

TEST_F(JetWriterFileTest, LargeTableReadsBackInOrder) {
  const auto out = RunMdbTool(QStringLiteral("mdb-export"), {path_, QStringLiteral("Big")});
  if (!out)
    GTEST_SKIP() << "mdb-export is not installed";
  const QList<QStringList> rows = ParseCsv(*out);
  ASSERT_EQ(rows.size(), kBigRows + 1);
  // Samples the first, second, a middle and the last row to check that order is kept across the
  // many pages.
  for (int i : {0, 1, 1000, kBigRows - 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i + 1][0], QString::number(i));
    EXPECT_TRUE(rows[i + 1][1].startsWith(QStringLiteral("%1:xxx").arg(i)));
    // The memo's length is the digits of i, one colon and 900 x's: for i = 1000 that is 4 + 1 +
    // 900 = 905.
    EXPECT_EQ(rows[i + 1][1].size(), QString::number(i).size() + 1 + 900);
  }
}

TEST_F(JetWriterFileTest, OwnReaderReadsBackEveryValue) {
  QString error;
  auto src = JetFamilySource::Open(path_, &error);
  ASSERT_TRUE(src) << qPrintable(error);
  // The table was added as "AllTypes" and is asked for here in lower case, so the reader's lookup
  // has to ignore case.
  const QList<FamilyRecord> rows = src->AllRecords(QStringLiteral("alltypes"));
  const auto written = AllTypesRows();
  ASSERT_EQ(rows.size(), written.size());
  for (int r = 0; r < written.size(); ++r) {
    SCOPED_TRACE(r);
    for (int c = 0; c < kAllTypes.size(); ++c) {
      SCOPED_TRACE(kAllTypes[c].Name.toStdString());
      const QVariant& want = written[r][c];
      const QVariant got = rows[r].ValueAt(c);
      // Booleans are compared by truth alone, since a NULL flag reads back as false.
      if (kAllTypes[c].Type == JetType::Boolean) {
        EXPECT_EQ(got.toBool(), want.toBool());
      } else if (want.isNull() ||
                 (want.typeId() == QMetaType::QString && want.toString().isEmpty())) {
        EXPECT_FALSE(got.isValid());
      } else if (kAllTypes[c].Type == JetType::DateTime) {
        const QDateTime dt =
            want.typeId() == QMetaType::QDate ? want.toDate().startOfDay() : want.toDateTime();
        EXPECT_EQ(got.toDateTime(), dt);
      } else if (kAllTypes[c].Type == JetType::Double) {
        EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble());
      } else {
        EXPECT_EQ(got.toString(), want.toString());
      }
    }
  }
  EXPECT_EQ(src->RowCount(QStringLiteral("Big")), kBigRows);
  EXPECT_EQ(src->AllRecords(QStringLiteral("Big")).size(), kBigRows);
}

TEST(JetWriter, HeaderAndCatalogPages) {
  JetWriter w;
  ASSERT_GE(w.AddTable(QStringLiteral("T"), {{QStringLiteral("A"), JetType::Long, 0}}), 0);
  // Finish hands back the whole file; the last check shows that a second call returns nothing.
  const QByteArray bytes = w.Finish();
  // The file is whole 4096-byte pages, at least four of them.
  ASSERT_EQ(bytes.size() % 4096, 0);
  ASSERT_GE(bytes.size(), 4 * 4096);
  EXPECT_EQ(bytes[0], '\0');
  EXPECT_EQ(bytes.mid(4, 15), QByteArray("Standard Jet DB"));
  EXPECT_EQ(bytes[0x14], '\x01');          // Jet 4
  EXPECT_EQ(bytes[2 * 4096], '\x02');      // the catalog's definition is page 2
  EXPECT_EQ(bytes[2 * 4096 + 40], '\x53'); // a system table
  EXPECT_TRUE(w.Finish().isEmpty());       // spent
}

TEST(JetWriter, TextEncoding) {
  const struct {
    QString Text;
    QByteArray Bytes;
  } cases[] = {
      // One byte per character after the 0xFF 0xFE mark.
      {QStringLiteral("Abc"), QByteArray("\xFF\xFE"
                                         "Abc",
                                         5)},
      // A switch to two-byte characters and back costs a 0 byte each way.
      {QString::fromUtf8("abcdefЖg"), QByteArray("\xFF\xFE"
                                                 "abcdef\x00\x16\x04\x00g",
                                                 13)},
      // Not shorter when compressed: plain UTF-16LE.
      {QString::fromUtf8("aЖ"), QByteArray("a\x00\x16\x04", 4)},
      // U+0100 has a 0 low byte that would read as a switch: never compressed.
      {QString::fromUtf8("Āaaaaaaaa"), QByteArray("\x00\x01"
                                                  "a\x00"
                                                  "a\x00"
                                                  "a\x00"
                                                  "a\x00"
                                                  "a\x00"
                                                  "a\x00"
                                                  "a\x00"
                                                  "a\x00",
                                                  18)},
      {QString(), QByteArray()},
  };
  // Hex with spaces makes a failing case readable. In "abcdefЖg" the sizes are 2 (mark) + 6 + 1
  // (switch) + 2 (Ж) + 1 (switch) + 1 = 13 bytes against 16 plain. For "aЖ" compression would take
  // 2 + 1 + 1 + 2 = 6 bytes against 4 plain, so it is left plain.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(JetWriter::EncodeText(c.Text).toHex(' '), c.Bytes.toHex(' '));
  }
}

TEST(JetWriter, DatesCountDaysFromTheEndOf1899) {
  const struct {
    QDateTime Time;
    double Value;
  } cases[] = {
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
      {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
      {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 36526.0},
  };
  // 1900-01-01 12:00 is two days after 1899-12-30 plus half a day, so 2.5. 1899-12-29 06:00 is day
  // −1, and its quarter-day makes the value −1.25, not −0.75.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Time.toString().toStdString());
    EXPECT_DOUBLE_EQ(JetWriter::ToJetDate(c.Time), c.Value);
  }
}

TEST(JetWriter, RejectsBadTablesAndValues) {
  JetWriter w;
  const int t = w.AddTable(QStringLiteral("T"), kAllTypes);
  ASSERT_GE(t, 0);
  EXPECT_EQ(w.AddTable(QStringLiteral("t"), kAllTypes), -1);           // same name, other case
  EXPECT_EQ(w.AddTable(QStringLiteral("MSysObjects"), kAllTypes), -1); // the catalog's name
  // A table with no columns, one whose column names differ only in case, and a Text column longer
  // than 255 are all refused.
  EXPECT_EQ(w.AddTable(QStringLiteral("E"), {}), -1);
  EXPECT_EQ(w.AddTable(QStringLiteral("D"), {{QStringLiteral("a"), JetType::Long, 0},
                                             {QStringLiteral("A"), JetType::Long, 0}}),
            -1);
  EXPECT_EQ(w.AddTable(QStringLiteral("L"), {{QStringLiteral("a"), JetType::Text, 256}}), -1);

  const struct {
    int Column;
    QVariant Value;
  } bad[] = {
      {0, QStringLiteral("x")},
      {0, 1e10},
      {0, 1.5},
      {1, 32768},
      {1, -32769},
      {2, 256},
      {2, -1},
      {4, QStringLiteral("abc")},
      {5, QStringLiteral("no date")},
      {6, QString(41, QLatin1Char('a'))},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.Column);
    // A row of nulls with only one bad value, so each failure comes from that value. Each failure
    // must also leave a message in error.
    QList<QVariant> row(kAllTypes.size());
    row[b.Column] = b.Value;
    QString error;
    EXPECT_FALSE(w.AddRow(t, row, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  // One value too many is refused, and so is table index 7, which was never added.
  EXPECT_FALSE(w.AddRow(t, QList<QVariant>(kAllTypes.size() + 1)));
  EXPECT_FALSE(w.AddRow(7, {}));
  // Failed rows are not counted, while an empty value list is accepted as one row.
  EXPECT_EQ(w.RowCount(t), 0);
  EXPECT_TRUE(w.AddRow(t, {}));
  EXPECT_EQ(w.RowCount(t), 1);
}

TEST(JetWriter, FamilyFixtureReadsBackWithMdbExport) {
  QTemporaryDir dir;
  const QString path = test::WriteFamilyFixture(dir.filePath(QStringLiteral("f.fdb")), 8);
  const auto out = RunMdbTool(QStringLiteral("mdb-export"), {path, QStringLiteral("tblMR")});
  if (!out)
    GTEST_SKIP() << "mdb-export is not installed";
  const QList<QStringList> rows = ParseCsv(*out);
  // A header row plus three records. Columns are found by their header names, so the test does not
  // depend on the fixture's column order.
  ASSERT_EQ(rows.size(), 4);
  const int idmr = rows[0].indexOf(QStringLiteral("IDMR"));
  const int wife = rows[0].indexOf(QStringLiteral("WifeGivenName"));
  ASSERT_GE(idmr, 0);
  ASSERT_GE(wife, 0);
  EXPECT_EQ(rows[1][idmr], QStringLiteral("11"));
  EXPECT_EQ(rows[1][wife], QStringLiteral("Carol"));
  EXPECT_EQ(rows[3][idmr], QStringLiteral("12"));
}

} // namespace
} // namespace sylvoran
