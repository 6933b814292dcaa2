/*
 * Maps each line read from a GEDCOM file, together with its grammar node, into rows of the
 * temporary database. ProcessTag is the entry for every line. It ends the current record at each
 * level-0 line and starts person, family, document and repository records in a RowBuffer that
 * EndRecord writes in one insert. It keeps identifiers, links and notes in the work tables Temp1,
 * Temp2 and Temp3, and hands all other lines to Action by the kind of their code rule. Begin must
 * run before the first line, and Finish after the last. Between lines the mapper carries the
 * current record, the note being collected, held name parts and the open citation.
 */
#include "gedcom/GedMapper.h"

#include "dates/DateFormatter.h"
#include "dates/DateParser.h"
#include "gedcom/GedCodeRules.h"
#include "gedcom/GedErrorLog.h"
#include "gedcom/GedTagTree.h"
#include "gedcom/GedTexts.h"

#include <algorithm>

namespace sylvoran {

namespace {

const QByteArray kIndi = QByteArrayLiteral("INDI");
const QByteArray kFam = QByteArrayLiteral("FAM");
const QByteArray kSour = QByteArrayLiteral("SOUR");
const QByteArray kRepo = QByteArrayLiteral("REPO");
const QByteArray kNote = QByteArrayLiteral("NOTE");
const QByteArray kSubm = QByteArrayLiteral("SUBM");
const QByteArray kCont = QByteArrayLiteral("CONT");
const QByteArray kConc = QByteArrayLiteral("CONC");

const QString kDateOfChange = QStringLiteral("Date of change");
const QString kHead = QStringLiteral("HEAD");

// Where a field rule finds its field: which tags make the path (1: T; 2: T1, T; 3: T2, T1, T),
// the record type, whether a date is stored, and whether a death or burial stored there marks
// the person dead.
struct FieldPath {
  // Tags is 1 to 3 and tells PathField how far up the tag path the field's first tag lies.
  int Tags;
  char RecType;
  bool Date;
  bool MarksDeath;
};

// Action calls PathField only for the nine kinds listed here, so PathField can take the value
// without a check.
std::optional<FieldPath> FieldPathOf(GedRule kind) {
  switch (kind) {
  case GedRule::FamilyField:
    return FieldPath{1, 'F', false, false};
  case GedRule::FamilyEventField:
    return FieldPath{2, 'F', false, false};
  case GedRule::FamilyEventDate:
    return FieldPath{2, 'F', true, false};
  case GedRule::FamilyEventSubField:
    return FieldPath{3, 'F', false, false};
  case GedRule::PersonField:
    return FieldPath{1, 'P', false, false};
  case GedRule::PersonEventField:
    return FieldPath{2, 'P', false, false};
  case GedRule::PersonEventDate:
    return FieldPath{2, 'P', true, false};
  case GedRule::PersonLateEventField:
    return FieldPath{2, 'P', false, true};
  case GedRule::PersonLateEventDate:
    return FieldPath{2, 'P', true, true};
  default:
    return std::nullopt;
  }
}

bool IsDeathOrBurial(const QByteArray& tag) {
  return tag == "DEAT" || tag == "BURI";
}

// The pending name pieces, in the order they are stored.
constexpr const char* kNamePieces[5] = {"NPFX", "GIVN", "SPFX", "SURN", "NSFX"};

// Only these six events have built-in field names such as "Birth date" or "Marriage place". Every
// other tag is looked up in the UFields table by FieldForTags.
const char* StemFor(const QByteArray& tag) {
  if (tag == "BIRT")
    return "Birth";
  if (tag == "CHR")
    return "Christening";
  if (tag == "DEAT")
    return "Death";
  if (tag == "BURI")
    return "Burial";
  if (tag == "MARR")
    return "Marriage";
  if (tag == "DIV")
    return "Divorce";
  return nullptr;
}

// "Y", "yes" and "YES" all count. "N", an empty text and a leading blank do not.
bool StartsWithY(const QString& v) {
  return v.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
}

// False and 0 are not empty. A stored false therefore counts as a present value when DupTagsFirst
// keeps first values.
bool IsEmptyValue(const QVariant& v) {
  return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Reads a whole number that may carry blanks around it.
std::optional<int> ReadInt(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// One row being written: a value for each column of its table, written in one statement.
struct TGedMapper::RowBuffer {
  // Values[i] belongs to Cols->Columns[i], the same order Begin used for the placeholders, so
  // value i binds to parameter i+1.
  std::shared_ptr<const TempTableColumns> Cols;
  std::vector<QVariant> Values;
  // Only alias rows use AliasOrder, and AddAlias also stores it in their "Order" column.
  int AliasOrder = 0;

  explicit RowBuffer(std::shared_ptr<const TempTableColumns> cols) : Cols(std::move(cols)) {
    // Every value starts invalid, and EndRecord leaves an invalid value NULL in the database.
    Values.resize(size_t(Cols->Columns.size()));
  }
  // A negative index means the table has no such column. Get then answers an invalid QVariant, and
  // Set returns false without writing.
  int Index(const QString& field) const { return Cols->IndexOf(field); }
  bool Has(const QString& field) const { return Index(field) >= 0; }
  const TempColumn* Column(const QString& field) const {
    const int i = Index(field);
    return i < 0 ? nullptr : &Cols->Columns[i];
  }
  QVariant Get(const QString& field) const {
    const int i = Index(field);
    return i < 0 ? QVariant() : Values[size_t(i)];
  }
  bool Set(const QString& field, const QVariant& value) { return SetAt(Index(field), value); }
  // Strings are kept whole: SQLite gives its columns no width, and a place or a name cut at
  // the designed column size would be cut in every chart drawn from it.
  bool SetAt(int i, const QVariant& value) {
    if (i < 0)
      return false;
    Values[size_t(i)] = value;
    return true;
  }
  bool IsEmpty(const QString& field) const { return IsEmptyValue(Get(field)); }
};

// The mapper keeps references, so the database, options and date settings must outlive it. The
// options are not const because FirstRecord may change them.
TGedMapper::TGedMapper(TTempDatabase& db, GedImportOptions& options, const DateSettings& dates)
    : db_(db), options_(options), dates_(dates) {}

TGedMapper::~TGedMapper() = default;

bool TGedMapper::IsKnownCode(int code) {
  return FindGedCodeRule(code) != nullptr;
}

bool TGedMapper::KeepsNoteOpen(int code) {
  const GedCodeRule* rule = FindGedCodeRule(code);
  return rule && rule->KeepsNote;
}

QString TGedMapper::NormalizeGedcomDate(const QString& value) {
  const qsizetype open = value.indexOf(QLatin1Char('('));
  if (open >= 0) {
    const qsizetype close = value.indexOf(QLatin1Char(')'), open + 1);
    if (close > open + 1)
      return QLatin1Char('\'') + value.mid(open + 1, close - open - 1);
  }
  QString qualifier;
  QString s = value;
  static const char* const kQualifiers[] = {"ABT", "AFT", "BEF", "EST"};
  // A qualifier is matched on its first three letters only, whatever follows them.
  for (const char* q : kQualifiers) {
    if (s.startsWith(QLatin1String(q), Qt::CaseInsensitive)) {
      qualifier = QString::fromLatin1(q);
      s = s.mid(3);
      break;
    }
  }
  s = s.left(60);
  qsizetype lead = 0;
  while (lead < s.size() && s[lead] == QLatin1Char(' '))
    ++lead;
  s = s.mid(lead);
  bool bc = false;
  const qsizetype bcAt = s.indexOf(QLatin1String("B.C."), 0, Qt::CaseInsensitive);
  if (bcAt >= 0) {
    bc = true;
    s = s.left(bcAt);
  }
  while (!s.isEmpty() && s.back() == QLatin1Char(' '))
    s.chop(1);
  const qsizetype slash = s.indexOf(QLatin1Char('/'));
  if (slash >= 0 && slash + 1 < s.size() && s[slash + 1].isDigit())
    s = s.left(slash);
  while (!s.isEmpty() && s.back() == QLatin1Char(' '))
    s.chop(1);
  const qsizetype blanks = s.count(QLatin1Char(' '));
  // The number of blanks decides the padding: "1900" has none and gets day and month, while "JAN
  // 1900" has one and gets only the day.
  if (blanks == 0)
    s.prepend(QStringLiteral("?? ??? "));
  else if (blanks == 1)
    s.prepend(QStringLiteral("?? "));
  QString out = qualifier.isEmpty() ? s : qualifier + QLatin1Char(' ') + s;
  if (bc)
    out += QStringLiteral(" BC");
  return out;
}

// A tag Begin did not seed gets a new counter starting at code 1.
TNextCode& TGedMapper::Codes(const char* tag) {
  for (TNextCode& c : nextCodes_) {
    if (c.Tag == tag)
      return c;
  }
  nextCodes_.push_back(TNextCode{QByteArray(tag), 1, 1, 0});
  return nextCodes_.back();
}

// TakeCode gives the current Next and moves it on. With Next 5 it returns 5 and leaves Next 6 and
// Count one higher.
int TGedMapper::TakeCode(const char* tag) {
  TNextCode& c = Codes(tag);
  ++c.Count;
  return c.Next++;
}

// Begin recreates the work tables and prepares every statement, reads the column layout and the
// UFields table, seeds the code counters and resets all per-import state. It returns false when a
// work table cannot be made, a record table has no columns or its insert cannot be prepared. The
// primary keys of Temp1, Temp2 and Temp3 are what detect repeated identifiers, links and notes.
bool TGedMapper::Begin() {
  SqlDb& sql = db_.Db();
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp1"));
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp2"));
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp3"));
  if (!sql.Exec(QStringLiteral("CREATE TEMP TABLE Temp1 (\"Tag\" TEXT, \"GEDXRef\" TEXT, \"Code\" "
                               "INTEGER, PRIMARY KEY (\"GEDXRef\", \"Tag\")) WITHOUT ROWID")) ||
      !sql.Exec(QStringLiteral(
          "CREATE TEMP TABLE Temp2 (\"CodeTag\" TEXT, \"Code\" INTEGER, \"Tag\" TEXT, \"Order\" "
          "INTEGER, \"XRefTag\" TEXT, \"GEDXRef\" TEXT, \"Definite\" INTEGER, PRIMARY KEY "
          "(\"CodeTag\", \"Code\", \"Tag\", \"Order\")) WITHOUT ROWID")) ||
      !sql.Exec(QStringLiteral("CREATE TEMP TABLE Temp3 (\"GEDXRef\" TEXT PRIMARY KEY, "
                               "\"NoteLines\" TEXT, \"Memo\" TEXT, \"Privacy\" INTEGER, "
                               "\"SplitNotes\" INTEGER) WITHOUT ROWID")))
    return false;

  // INSERT OR IGNORE does not fail on a repeated key. Callers detect the ignored row afterwards
  // with Changes() == 0.
  insTemp1_ = sql.Prepare(QStringLiteral(
      "INSERT OR IGNORE INTO Temp1 (\"Tag\", \"GEDXRef\", \"Code\") VALUES (?1, ?2, ?3)"));
  findTemp1_ = sql.Prepare(
      QStringLiteral("SELECT \"Code\" FROM Temp1 WHERE \"Tag\" = ?1 AND \"GEDXRef\" = ?2"));
  insTemp2_ = sql.Prepare(QStringLiteral(
      "INSERT OR IGNORE INTO Temp2 (\"CodeTag\", \"Code\", \"Tag\", \"Order\", \"XRefTag\", "
      "\"GEDXRef\", \"Definite\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
  insTemp3_ = sql.Prepare(QStringLiteral(
      "INSERT OR IGNORE INTO Temp3 (\"GEDXRef\", \"NoteLines\", \"Memo\", \"Privacy\", "
      "\"SplitNotes\") VALUES (?1, ?2, ?3, ?4, ?5)"));
  setDefinite_ = sql.Prepare(QStringLiteral(
      "UPDATE Temp2 SET \"Definite\" = ?1 WHERE \"CodeTag\" = ?2 AND \"Code\" = ?3 AND \"Tag\" = "
      "?4 AND \"Order\" = ?5"));
  // Each citation row is made first with its key fields only. Its page and quality are filled in
  // later by its Order.
  insCitation_ = sql.Prepare(QStringLiteral(
      "INSERT INTO \"Sources\" (\"Order\", \"RecordType\", \"RecordCode\", \"FieldName\") "
      "VALUES (?1, ?2, ?3, ?4)"));
  setPage_ =
      sql.Prepare(QStringLiteral("UPDATE \"Sources\" SET \"Page\" = ?1 WHERE \"Order\" = ?2"));
  setQuay_ =
      sql.Prepare(QStringLiteral("UPDATE \"Sources\" SET \"Quay\" = ?1 WHERE \"Order\" = ?2"));
  insDocument_ = sql.Prepare(
      QStringLiteral("INSERT INTO \"Documents\" (\"Code\", \"Title\") VALUES (?1, ?2)"));

  // The insert statement of each record table names every column it has.
  const std::pair<RecKind, QString> tables[] = {
      {RecKind::Person, QStringLiteral("People")},
      {RecKind::Family, QStringLiteral("Families")},
      {RecKind::Document, QStringLiteral("Documents")},
      {RecKind::Repository, QStringLiteral("Repositories")},
      {RecKind::None, QStringLiteral("Aliases")},
  };
  db_.ForgetColumnsIfChanged();
  // Each insert names every column in TableColumns order, which is the order RowBuffer uses for
  // its values.
  for (const auto& [kind, table] : tables) {
    std::shared_ptr<const TempTableColumns> columns = db_.TableColumns(table);
    const QList<TempColumn>& cols = columns->Columns;
    if (cols.isEmpty())
      return false;
    QStringList names, marks;
    for (qsizetype i = 0; i < cols.size(); ++i) {
      names << QuoteIdent(cols[i].Name);
      marks << QStringLiteral("?%1").arg(i + 1);
    }
    SqlStmt st =
        sql.Prepare(QStringLiteral("INSERT INTO ") + QuoteIdent(table) + QStringLiteral(" (") +
                    names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                    marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    if (!st.IsValid())
      return false;
    // RecKind::None stands for the Aliases table here. Its statement and columns are kept apart
    // from the record tables, which are indexed by kind.
    if (kind == RecKind::None) {
      insAlias_ = std::move(st);
      aliasColumns_ = std::move(columns);
    } else {
      if (kind == RecKind::Person)
        personColumns_ = PersonColumns::Of(*columns);
      insertRow_[int(kind)] = std::move(st);
      recordColumns_[int(kind)] = std::move(columns);
    }
  }

  // The user-defined field table, in its "GEDIdx" order.
  ufields_.clear();
  fieldCache_.clear();
  // The ORDER BY fixes which row LookupUserField meets first when several rows match.
  SqlStmt uf = sql.Prepare(QStringLiteral(
      "SELECT \"RecType\", \"GEDTag1\", \"GEDTag2\", \"GEDTag3\", \"FieldName\" FROM \"UFields\" "
      "ORDER BY \"RecType\", \"GEDTag1\", \"GEDTag2\", \"GEDTag3\""));
  while (uf.Next()) {
    const QString rt = uf.Text(0);
    // An empty RecType becomes a blank, which matches neither 'P' nor 'F' in any lookup.
    ufields_.push_back(UField{rt.isEmpty() ? ' ' : char(rt[0].toLatin1()), uf.Text(1).toUtf8(),
                              uf.Text(2).toUtf8(), uf.Text(3).toUtf8(), uf.Text(4)});
  }

  // FAM, INDI, REPO and SOUR continue after the codes already in their tables, so an import into a
  // filled database takes new codes. The other tags start at 1. Each counter starts with First
  // equal to Next and a Count of 0.
  nextCodes_.clear();
  auto add = [this](const char* tag, int next) {
    nextCodes_.push_back(TNextCode{QByteArray(tag), next, next, 0});
  };
  add("FAM", db_.NextFreeCode(TempTableKind::Families));
  add("INDI", db_.NextFreeCode(TempTableKind::People));
  add("OBJE", 1);
  add("NOTE", 1);
  add("REPO", db_.NextFreeCode(TempTableKind::Repositories));
  add("SOUR", db_.NextFreeCode(TempTableKind::Documents));
  add("SUBN", 1);
  add("SUBM", 1);

  SqlStmt maxOrder = sql.Prepare(QStringLiteral("SELECT MAX(\"Order\") FROM \"Sources\""));
  // On an empty Sources table MAX gives NULL, so the first citation gets Order 1.
  nextCitationOrder_ = maxOrder.Next() && !maxOrder.IsNull(0) ? int(maxOrder.Int(0)) + 1 : 1;
  SqlStmt maxAlias = sql.Prepare(QStringLiteral("SELECT MAX(\"Order\") FROM \"Aliases\""));
  nextAliasOrder_ = maxAlias.Next() && !maxAlias.IsNull(0) ? int(maxAlias.Int(0)) + 1 : 1;

  // This flag, taken before any row is written, decides in StartRecord whether codes may come from
  // the file's identifiers.
  databaseWasEmpty_ =
      db_.RowCount(QStringLiteral("People")) == 0 && db_.RowCount(QStringLiteral("Families")) == 0;
  // Everything that carries over from line to line is cleared, so Begin can be run again on the
  // same mapper.
  sourceSystem_.clear();
  firstRecordDone_ = false;
  cancelled_ = false;
  codePageEnabled_ = false;
  currentType_.clear();
  currentCode_ = 0;
  currentKind_ = RecKind::None;
  currentField_.clear();
  linkOrder_ = 0;
  citationOrder_ = 0;
  citationLevel_ = 0;
  record_.reset();
  aliases_.clear();
  noteKey_.clear();
  noteLines_.clear();
  pendingMemo_.clear();
  nameHeld_ = false;
  pendingAliasDate_.clear();
  for (QString& p : namePieces_)
    p.clear();
  headerList_.clear();
  return true;
}

// The work statements are released before their tables are dropped, so no prepared statement still
// refers to a dropped table.
void TGedMapper::DropWorkTables() {
  insTemp1_ = {};
  findTemp1_ = {};
  insTemp2_ = {};
  insTemp3_ = {};
  setDefinite_ = {};
  SqlDb& sql = db_.Db();
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp1"));
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp2"));
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp3"));
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp4"));
}

// ---------------------------------------------------------------------------------------------
// One line

void TGedMapper::ProcessTag(TGEDReader& reader, const TGmrNode& node) {
  // The grammar's root node has a negative level and carries no line.
  if (node.Level < 0)
    return; // the grammar's root
  const int level = reader.Level();
  const QByteArray& tag = reader.Tag();
  const QByteArray& x = reader.XRef();
  const GedCode code = GedCode(node.Code);
  const GedCodeRule* rule = FindGedCodeRule(node.Code);

  // FirstRecord runs once, at the first level-0 line after the header, before that line is mapped.
  // The options window therefore sees the whole header, and a cancel leaves the line unmapped.
  if (level == 0 && code != GedCode::Head && !firstRecordDone_) {
    FirstRecord(reader);
    if (cancelled_)
      return;
  }

  // The value is read only after FirstRecord, which may have set a code page on the reader.
  const QString value = reader.Value();
  ++reader.TagCount;
  // TagPath keeps the tag of every open level, so TagAt(level - 1) gives the parent tag that
  // PathField, NoteLine and StartCitation use.
  if (level >= TGEDReader::kTagPathSize)
    reader.LogError(GedText(GedMsg::LevelOutOfRange, QString::number(level)));
  else
    reader.TagPath[size_t(level)] = tag;

  if (rule && rule->Kind == GedRule::HeaderPlain) {
    headerList_ << value;
    return;
  }
  if (rule && rule->Kind == GedRule::ReadAndIgnored)
    return;

  // A line whose rule does not keep the note open ends the note being collected, writing it to
  // Temp3 before this line can start another one.
  if (!rule || !rule->KeepsNote)
    FlushNote(reader);
  // A line above the citation's sub-lines closes the citation, so a later PAGE or QUAY cannot
  // change it.
  if (level < citationLevel_) {
    citationLevel_ = 0;
    citationOrder_ = 0;
  }
  // The held name and the pending name pieces must reach the record before EndRecord writes the
  // row.
  if (level == 0 && nameHeld_)
    WriteHeldName(reader);
  StoreNamePieces(reader);
  if (level == 0)
    EndRecord(); // a record ends at every level-0 line, whatever that line is

  // Records.
  if (!x.isEmpty() && node.HasXRefId && code != GedCode::None) {
    if (tag == kIndi || tag == kFam || tag == kSour || tag == kRepo) {
      StartRecord(reader, tag, x);
      return;
    }
    if (tag == kNote || tag == kSubm) {
      StartNote(QString::fromLatin1(tag), QString::fromLatin1(x), QStringLiteral("NOTE"),
                value.isEmpty() ? std::nullopt : std::optional<QString>(value));
      currentCode_ = 0;
      currentKind_ = RecKind::None;
      currentType_.clear();
      currentField_.clear();
      noteSplit_ = false;
      return;
    }
    currentCode_ = 0;
    currentKind_ = RecKind::None;
    currentType_.clear();
    currentField_.clear();
  }

  // Pointers.
  if (!x.isEmpty() && !node.HasXRefId && currentCode_ > 0 && code != GedCode::None &&
      tag != kNote && tag != kSubm) {
    if (tag == kSour)
      StartCitation(reader, rule, x);
    else
      AddPointer(reader, node);
    return;
  }

  // The header's NOTE describes the file; it is no note of a record.
  if ((tag == kNote || tag == kSubm) && code != GedCode::None && code != GedCode::HeadNote &&
      !node.HasXRefId) {
    NoteLine(reader, value);
    return;
  }
  if ((tag == kCont || tag == kConc) && code != GedCode::None) {
    Continuation(reader, value);
    return;
  }
  Action(reader, rule, value);
}

// The source system may preset some options before the window opens, so the user sees them and can
// change them. A code page is set on the reader only when the header's CHAR asked for one.
void TGedMapper::FirstRecord(TGEDReader& reader) {
  firstRecordDone_ = true;
  if (!versionText_.isEmpty())
    headerList_.prepend(QStringLiteral("Read as: ") + versionText_);
  if (sourceSystem_.startsWith(QLatin1String("Hollenby"))) {
    options_.DupTagsFirst = false;
    options_.AddNotes = false;
  } else if (sourceSystem_.startsWith(QLatin1String("HOLLENBY_PRO"))) {
    options_.SpaceCONCs = false;
    options_.DupTagsFirst = true;
  }
  // When the window is refused, the reader stops and Finish later writes nothing.
  if (interactive_ && AskOptions && !AskOptions(options_, headerList_, codePageEnabled_)) {
    cancelled_ = true;
    reader.SetStop();
    return;
  }
  if (codePageEnabled_)
    reader.SetCharSet(IbmCodePageAt(options_.IBMCodePage));
}

// StartRecord is called only for INDI, FAM, SOUR and REPO, so any tag not tested here is the
// repository.
void TGedMapper::StartRecord(TGEDReader& reader, const QByteArray& tag, const QByteArray& x) {
  const QString tagText = QString::fromLatin1(tag);
  const QString id = QString::fromLatin1(x);
  RecKind kind = tag == kIndi   ? RecKind::Person
                 : tag == kFam  ? RecKind::Family
                 : tag == kSour ? RecKind::Document
                                : RecKind::Repository;
  currentCode_ = 0;
  currentKind_ = RecKind::None;
  currentType_ = tagText; // lines of a record that is not stored find no current record
  currentField_.clear();

  auto duplicate = [&] { reader.LogError(GedText(GedMsg::DuplicateRef, tagText, id)); };
  TNextCode& nc = Codes(tag.constData());
  std::optional<int> fromId;
  const bool hollenby = sourceSystem_.startsWith(QLatin1String("Hollenby")) ||
                        sourceSystem_.startsWith(QLatin1String("HOLLENBY_PRO"));
  const bool winfamily = sourceSystem_.startsWith(QLatin1String("Winfamily"));
  // In an empty database, and for the source systems tested above, the code is read from the
  // identifier: "I25" minus its first character gives 25, or the whole "25" for the other system.
  // An identifier that is no number, or is below 1, is logged and its record is not stored.
  if (databaseWasEmpty_ && (hollenby || winfamily)) {
    // A repeated identifier is reported as such before its number is looked at.
    findTemp1_.Reset();
    // The tag is cut to 15 characters, as in the insert below, so the lookup uses the same key.
    findTemp1_.Bind(1, tagText.left(15));
    findTemp1_.Bind(2, id);
    const bool seen = findTemp1_.Next();
    findTemp1_.Reset();
    if (seen) {
      duplicate();
      return;
    }
    fromId = ReadInt(hollenby ? id.mid(1) : id);
    if (!fromId || *fromId < 1) {
      reader.LogError(
          GedText(hollenby ? GedMsg::InvalidHBCode : GedMsg::InvalidWinFamily, tagText, id));
      return;
    }
  }
  int code = nc.Next;
  if (fromId) {
    code = *fromId;
    // A document code read from an identifier is raised to at least First, the first free code at
    // Begin.
    if (kind == RecKind::Document && code < nc.First)
      code = nc.First;
    // Two identifiers may name one number (I25 and I025), and inline sources take numbers
    // too: a number already given goes to the next free code instead.
    if (CodeUsed(kind, code))
      code = nc.Next;
  }

  // The identifier's row is the test for a repeated one: a second row is not taken.
  insTemp1_.Reset();
  insTemp1_.Bind(1, tagText.left(15));
  insTemp1_.Bind(2, id);
  insTemp1_.Bind(3, code);
  // An ignored Temp1 insert means the identifier was seen before, so the record is reported and
  // its lines find no current record.
  if (!insTemp1_.Exec() || db_.Db().Changes() == 0) {
    duplicate();
    return;
  }
  ++nc.Count;
  // Next only grows: code 40 with Next 12 leaves Next 41, while code 5 leaves it at 12.
  nc.Next = std::max(nc.Next, code + 1);

  record_ = std::make_unique<RowBuffer>(ColumnsOf(kind));
  record_->Set(QStringLiteral("Code"), code);
  currentCode_ = code;
  currentKind_ = kind;
  // Links of a record are numbered 10, 20, 30 and so on, in the order they appear.
  linkOrder_ = 10;
}

// Only written rows are checked. EndRecord runs at every level-0 line before the next StartRecord,
// so the previous record is already in its table when this is asked.
bool TGedMapper::CodeUsed(RecKind kind, int code) {
  const QString table = kind == RecKind::Person     ? QStringLiteral("People")
                        : kind == RecKind::Family   ? QStringLiteral("Families")
                        : kind == RecKind::Document ? QStringLiteral("Documents")
                                                    : QStringLiteral("Repositories");
  SqlStmt q = db_.Db().Prepare(QStringLiteral("SELECT 1 FROM ") + QuoteIdent(table) +
                               QStringLiteral(" WHERE \"Code\" = ?1"));
  q.Bind(1, code);
  return q.Next();
}

// Column indexes are looked up once per Begin. Each date field holds four indexes, for the field,
// its text, day and rec companions, and -1 where a column or companion is missing.
TGedMapper::PersonColumns TGedMapper::PersonColumns::Of(const TempTableColumns& t) {
  PersonColumns c;
  auto dateOf = [&t](const QString& field, int* out) {
    out[0] = t.IndexOf(field);
    const TempTableColumns::DateParts d =
        out[0] >= 0 ? t.Dates[size_t(out[0])] : TempTableColumns::DateParts{};
    out[1] = d.Text;
    out[2] = d.Day;
    out[3] = d.Rec;
  };
  c.Code = t.IndexOf(QStringLiteral("Code"));
  c.FirstNames = t.IndexOf(QStringLiteral("Firstnames"));
  c.Surname = t.IndexOf(QStringLiteral("Surname"));
  c.BirthPlace = t.IndexOf(QStringLiteral("Birth place"));
  c.ChristeningPlace = t.IndexOf(QStringLiteral("Christening place"));
  c.SearchPlace = t.IndexOf(QStringLiteral("Search place"));
  c.Description = t.IndexOf(QStringLiteral("Description"));
  dateOf(QStringLiteral("Birth date"), c.Birth);
  dateOf(QStringLiteral("Christening date"), c.Christening);
  dateOf(QStringLiteral("Search date"), c.Search);
  return c;
}

// The search date and place of a person come from the birth, or else the christening, and the
// description names the person with that event: "[P12] John Smith b. 1 JAN 1900, York".
void TGedMapper::FillPersonSearchFields(RowBuffer& row) {
  const PersonColumns& c = personColumns_;
  static const QVariant kNone;
  auto value = [&](int i) -> const QVariant& { return i < 0 ? kNone : row.Values[size_t(i)]; };
  auto text = [&](int i) { return value(i).toString(); };
  const QString first = text(c.FirstNames).trimmed();
  const QString surname = text(c.Surname).trimmed();
  const QString birthText = text(c.Birth[1]);
  const QString birthPlace = text(c.BirthPlace);
  const QString chrText = text(c.Christening[1]);
  const QString chrPlace = text(c.ChristeningPlace);
  const int* dateFrom = nullptr;
  QString place;
  // A birth date is preferred, then a christening date, then a birth place, then a christening
  // place. Only a date carries its four date columns into the search date.
  if (!birthText.isEmpty()) {
    dateFrom = c.Birth;
    place = birthPlace + QStringLiteral(" (b)");
  } else if (!chrText.isEmpty()) {
    dateFrom = c.Christening;
    place = chrPlace + QStringLiteral(" (c)");
  } else if (!birthPlace.isEmpty()) {
    place = birthPlace + QStringLiteral(" (b)");
  } else if (!chrPlace.isEmpty()) {
    place = chrPlace + QStringLiteral(" (c)");
  }
  auto put = [&](int i, const QVariant& v) {
    if (i >= 0)
      row.Values[size_t(i)] = v;
  };
  // All four parts are copied: with no chosen date the search date columns are set to NULL.
  for (int k = 0; k < 4; ++k)
    put(c.Search[k], dateFrom ? value(dateFrom[k]) : QVariant());
  put(c.SearchPlace, place);
  QString event;
  if (!birthText.isEmpty() || !birthPlace.isEmpty()) {
    event = QStringLiteral("b. ") + birthText +
            (!birthText.isEmpty() && !birthPlace.isEmpty() ? QStringLiteral(", ") : QString()) +
            birthPlace;
  } else if (!chrText.isEmpty() || !chrPlace.isEmpty()) {
    event = QStringLiteral("c. ") + chrText +
            (!chrText.isEmpty() && !chrPlace.isEmpty() ? QStringLiteral(", ") : QString()) +
            chrPlace;
  }
  QString d =
      QStringLiteral("[P") + QString::number(value(c.Code).toInt()) + QStringLiteral("] ") + first;
  if (!surname.isEmpty())
    d += QLatin1Char(' ') + surname;
  if (!event.isEmpty())
    d += QLatin1Char(' ') + event;
  // Only "[P", the code and "]" remain when name and event are empty. For example "[P7]" is the
  // description of a code-7 person with no name and no event.
  put(c.Description, d.trimmed().left(120));
}

// EndRecord writes the record row, then every alias made for it, and clears the current record and
// the citation. It runs at every level-0 line even when no record is open.
void TGedMapper::EndRecord() {
  if (record_) {
    if (currentKind_ == RecKind::Person)
      FillPersonSearchFields(*record_);
    SqlStmt& ins = insertRow_[int(currentKind_)];
    if (ins.IsValid()) {
      // Only valid values are bound. A value set to an explicit invalid QVariant, as SetSex does
      // for an unknown sex, is stored as NULL.
      ins.Reset(); // every value NULL
      for (size_t i = 0; i < record_->Values.size(); ++i) {
        if (record_->Values[i].isValid())
          ins.BindValue(int(i) + 1, record_->Values[i]);
      }
      ins.Exec();
    }
    record_.reset();
  }
  for (const auto& alias : aliases_) {
    insAlias_.Reset();
    for (size_t i = 0; i < alias->Values.size(); ++i) {
      if (alias->Values[i].isValid())
        insAlias_.BindValue(int(i) + 1, alias->Values[i]);
    }
    insAlias_.Exec();
  }
  aliases_.clear();
  currentCode_ = 0;
  currentKind_ = RecKind::None;
  currentType_.clear();
  currentField_.clear();
  citationOrder_ = 0;
  citationLevel_ = 0;
}

// Finish flushes in the order ProcessTag uses at a level-0 line: held name, name pieces, note,
// then the record.
void TGedMapper::Finish(TGEDReader& reader) {
  if (cancelled_)
    return;
  if (nameHeld_)
    WriteHeldName(reader);
  StoreNamePieces(reader);
  FlushNote(reader);
  EndRecord();
}

// The tag and the pointer's type are cut to 15 characters. A second link with the same record, tag
// and order is ignored and logged.
void TGedMapper::AddPointer(TGEDReader& reader, const TGmrNode& node) {
  const QByteArray tag = reader.Tag().left(15);
  if (!AddTemp2(currentType_, currentCode_, tag, linkOrder_, node.XRefType.left(15), reader.XRef(),
                true))
    reader.LogError(GedText(GedMsg::CouldntProcess, QString::fromLatin1(reader.Tag())));
  linkOrder_ += 10;
}

// The key of this row is remembered, together with whether it was added, so that DefiniteLink can
// update exactly this row.
bool TGedMapper::AddTemp2(const QString& codeTag, int code, const QByteArray& tag, int order,
                          const QByteArray& xrefTag, const QByteArray& xref, bool definite) {
  insTemp2_.Reset();
  insTemp2_.Bind(1, codeTag);
  insTemp2_.Bind(2, code);
  insTemp2_.BindLatin1(3, tag);
  insTemp2_.Bind(4, order);
  insTemp2_.BindLatin1(5, xrefTag);
  insTemp2_.BindLatin1(6, xref);
  insTemp2_.Bind(7, definite);
  // A row with the same key is ignored and changes nothing.
  const bool added = insTemp2_.Exec() && db_.Db().Changes() > 0;
  lastTemp2_ = Temp2Key{codeTag, code, tag, order, added};
  return added;
}

// ---------------------------------------------------------------------------------------------
// Notes

bool TGedMapper::HasOwner() const {
  // The header has code 0 but still owns its notes.
  if (currentType_ == kHead)
    return true;
  return !currentType_.isEmpty() && currentCode_ > 0;
}

// Note records get the key tag plus identifier, such as "NOTE" plus N1. Inline notes get "~~" and
// a new NOTE number, which never begins with a tag, so the two kinds of key cannot meet.
void TGedMapper::StartNote(const QString& recordTag, const QString& identifier,
                           const QString& noteTag, const std::optional<QString>& firstLine) {
  noteTag_ = noteTag;
  if (!identifier.isEmpty())
    noteKey_ = recordTag + identifier;
  else
    noteKey_ = QStringLiteral("~~") + QString::number(TakeCode("NOTE"));
  noteLines_.clear();
  if (firstLine)
    noteLines_ << *firstLine;
  noteMemo_.clear();
  notePrivacy_ = 0;
}

// Inside an open citation the note is linked to the citation, as "_CITN" with the citation's
// Sources order, not to the record.
void TGedMapper::LinkNote(TGEDReader& reader, const QString& ownerTag, int ownerCode) {
  bool ok;
  if (citationOrder_ < 1)
    ok = AddTemp2(ownerTag, ownerCode, noteTag_.toLatin1(), linkOrder_, kNote, noteKey_.toLatin1(),
                  true);
  else
    ok = AddTemp2(QStringLiteral("_CITN"), citationOrder_, noteTag_.toLatin1(), linkOrder_, kNote,
                  noteKey_.toLatin1(), true);
  linkOrder_ += 10;
  if (!ok)
    reader.LogError(GedText(GedMsg::CouldntProcess, noteTag_));
}

void TGedMapper::LinkNoteToCurrent(TGEDReader& reader) {
  LinkNote(reader, currentType_, currentCode_);
}

void TGedMapper::InlineNote(TGEDReader& reader, const QString& text, const QString& noteTag) {
  if (!HasOwner())
    return; // nothing to hang the text on
  StartNote({}, {}, noteTag.isEmpty() ? QStringLiteral("NOTE") : noteTag, text);
  LinkNoteToCurrent(reader);
}

// With a note open the text is one more line of it. Otherwise it becomes a note of its own, linked
// to the current owner.
void TGedMapper::AddNoteLine(TGEDReader& reader, const QString& text) {
  if (!noteKey_.isEmpty())
    noteLines_ << text;
  else
    InlineNote(reader, text);
}

// FlushNote writes the lines joined by newlines and the memo cut to 60 characters. A key already
// in Temp3 is logged as a duplicate. Every note field is cleared afterwards, including any memo
// still pending.
void TGedMapper::FlushNote(TGEDReader& reader) {
  if (noteKey_.isEmpty())
    return;
  insTemp3_.Reset();
  insTemp3_.Bind(1, noteKey_);
  insTemp3_.Bind(2, noteLines_.join(QLatin1Char('\n')));
  insTemp3_.Bind(3, noteMemo_.left(60));
  insTemp3_.Bind(4, notePrivacy_);
  insTemp3_.Bind(5, noteSplit_);
  if (!(insTemp3_.Exec() && db_.Db().Changes() > 0))
    reader.LogError(GedText(GedMsg::DuplicateNote));
  noteKey_.clear();
  noteLines_.clear();
  noteSplit_ = false;
  pendingMemo_.clear();
}

void TGedMapper::NoteLine(TGEDReader& reader, const QString& value) {
  const int level = reader.Level();
  QString prefix;
  // A prefix names the event the NOTE stands under: under BIRT in a person it gives "Birth: ",
  // which is put before the note's first line.
  if (currentKind_ == RecKind::Person || currentKind_ == RecKind::Family) {
    prefix =
        FieldForTags(reader.TagAt(level - 1), {}, {}, currentKind_ == RecKind::Person ? 'P' : 'F');
    if (!prefix.isEmpty())
      prefix += QStringLiteral(": ");
  }
  const QByteArray& x = reader.XRef();
  if (!HasOwner())
    return;
  // A pointer is linked by the key its record's note got, "NOTE" plus the identifier. The key is
  // cleared so no Temp3 row is written and later continuation lines open notes of their own.
  if (!x.isEmpty()) {
    StartNote(QString::fromLatin1(reader.Tag()), QString::fromLatin1(x), QStringLiteral("NOTE"),
              prefix);
    LinkNoteToCurrent(reader);
    // Only the link stays: the text is the note record's.
    noteKey_.clear();
    noteLines_.clear();
  }
  // Text given on the NOTE line itself starts an inline note, even after a pointer on the same
  // line.
  if (!value.isEmpty()) {
    StartNote({}, {}, QStringLiteral("NOTE"), prefix + value);
    LinkNoteToCurrent(reader);
  }
  if (sourceSystem_.startsWith(QLatin1String("HOLLENBY_PRO")))
    noteSplit_ = true;
  // A memo given before this note is moved onto it and marks the note split.
  if (!pendingMemo_.isEmpty()) {
    noteSplit_ = true;
    noteMemo_ = pendingMemo_;
    pendingMemo_.clear();
  }
}

// CONT starts a new line, and CONC joins the last line, with a blank between them when SpaceCONCs
// is set. With lines ["abc"], CONC "def" gives "abc def" or "abcdef". For one source system a CONT
// in a NOTE is joined as a spaced CONC.
void TGedMapper::Continuation(TGEDReader& reader, const QString& value) {
  const bool isConc = reader.Tag() == kConc;
  const bool hollenbyCont = !isConc && sourceSystem_.startsWith(QLatin1String("Hollenby")) &&
                            noteTag_ == QLatin1String("NOTE");
  if (!isConc && !hollenbyCont) {
    AddNoteLine(reader, value);
    return;
  }
  // A continuation with no open note becomes a note of its own.
  if (noteKey_.isEmpty()) {
    InlineNote(reader, value);
    return;
  }
  if (noteLines_.isEmpty()) {
    noteLines_ << value;
    return;
  }
  QString& last = noteLines_.last();
  if (options_.SpaceCONCs || hollenbyCont) {
    if (last.isEmpty())
      last = value;
    else
      last += QLatin1Char(' ') + value;
  } else {
    last += value;
  }
}

// ---------------------------------------------------------------------------------------------
// Fields

QString TGedMapper::LookupUserField(char recType, const QByteArray& t1, const QByteArray& t2,
                                    const QByteArray& t3) {
  // An empty t2 or t3 matches any value in the row. A lookup for "BIRT" alone therefore returns
  // the first BIRT row in the table's order, whatever its deeper tags.
  for (const UField& f : ufields_) {
    if (f.RecType != recType || f.T1 != t1)
      continue;
    if (!t2.isEmpty() && f.T2 != t2)
      continue;
    if (!t3.isEmpty() && f.T3 != t3)
      continue;
    return f.FieldName;
  }
  return {};
}

QString TGedMapper::FieldForTags(const QByteArray& t1, const QByteArray& t2, const QByteArray& t3,
                                 char recType) {
  // ("BIRT", "DATE") gives "Birth date" and ("DEAT") gives "Death". A stem with any other second
  // tag, such as SOUR, falls through to the user-defined fields.
  if (const char* stem = StemFor(t1)) {
    if (t2 == "DATE")
      return QString::fromLatin1(stem) + QStringLiteral(" date");
    if (t2 == "PLAC")
      return QString::fromLatin1(stem) + QStringLiteral(" place");
    if (t2.isEmpty())
      return QString::fromLatin1(stem);
  }
  if (ufields_.empty())
    return {};
  return LookupUserField(recType, t1, t2, t3);
}

bool TGedMapper::StoreText(TGEDReader& reader, const QString& field, const QString& value) {
  if (!record_)
    return false;
  // Fields containing "~" are refused, as are fields the table lacks.
  if (!record_->Has(field) || field.contains(QLatin1Char('~'))) {
    reader.LogError(QStringLiteral("Field '") + field + QStringLiteral("' not found"));
    return false;
  }
  // When first values are kept, a filled field is left as it is, and the call still counts as
  // stored.
  if (options_.DupTagsFirst && !record_->IsEmpty(field))
    return true;
  record_->Set(field, value);
  return true;
}

bool TGedMapper::StoreDate(TGEDReader& reader, const QString& field, const QString& value) {
  if (!record_)
    return false;
  return StoreDateIn(reader, *record_, field, value, options_.DupTagsFirst);
}

// StoreDateIn needs the field and all three companion columns. A blank value is not stored. A
// value that does not parse is logged, and is kept as a phrase of up to 60 characters only when
// InvalidDates is set. The display text, the day number and the serialized date record are then
// written together.
bool TGedMapper::StoreDateIn(TGEDReader& reader, RowBuffer& row, const QString& field,
                             const QString& value, bool firstOnly) {
  const int at = row.Index(field);
  const TempTableColumns::DateParts parts =
      at >= 0 ? row.Cols->Dates[size_t(at)] : TempTableColumns::DateParts{};
  if (!parts.Complete() || field.contains(QLatin1Char('~'))) {
    reader.LogError(GedText(GedMsg::DateFieldError,
                            QStringLiteral("Field '") + field + QStringLiteral("' not found")));
    return false;
  }
  if (firstOnly && !IsEmptyValue(row.Values[size_t(parts.Text)]))
    return true;
  if (value.trimmed().isEmpty())
    return false;
  const QString normal = NormalizeGedcomDate(value);
  TDateRec rec;
  std::string error;
  const bool parsed = ParseDate(rec, normal.toStdString(), error, GedcomDateWords(), false,
                                kGedcomDateStyle, dates_.Calendar);
  if (!parsed) {
    reader.LogError(QString::fromStdString(error));
    if (!options_.InvalidDates)
      return false;
    SetPhrase(rec, value.left(60).toStdString());
  }
  const std::string display =
      FormatDate(rec, kMaxDateTextChars, dates_.Words, dates_.Output, dates_.Calendar);
  const auto bytes = SerializeDateRec(rec);
  row.SetAt(parts.Text, QString::fromStdString(display));
  // A phrase gets no day number: its day column is set to NULL.
  row.SetAt(parts.Day, parsed && !IsPhrase(rec) ? QVariant(rec.DayNumber) : QVariant());
  row.SetAt(parts.Rec,
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  return true;
}

// StoreYes uses the field or the field with "Date" added, whichever the table has. A date column
// goes through StoreDate, so its companions are written too.
void TGedMapper::StoreYes(TGEDReader& reader, const QString& field) {
  if (!record_)
    return;
  QString name;
  if (record_->Has(field))
    name = field;
  else if (record_->Has(field + QStringLiteral("Date")))
    name = field + QStringLiteral("Date");
  if (name.isEmpty() || name.contains(QLatin1Char('~'))) {
    reader.LogError(GedText(GedMsg::YInvalid));
    return;
  }
  const TempColumn* col = record_->Column(name);
  if (col && col->Type == TempFieldType::Date)
    StoreDate(reader, name, QStringLiteral("Yes"));
  else
    StoreText(reader, name, QStringLiteral("Yes"));
}

// The description of a tag path is built once and cached under the record type and tags. The text
// "description: value" goes to a note, to the extra log, or to both, as the options say.
void TGedMapper::ReportUnmapped(TGEDReader& reader, const QByteArray& t1, const QByteArray& t2,
                                const QByteArray& t3, char recType, const QString& value) {
  if (value.isEmpty())
    return; // nothing to keep
  // The same few tags come again and again: each is described once.
  const QByteArray key = recType + t1 + '|' + t2 + '|' + t3;
  auto it = tagDescriptions_.constFind(key);
  if (it == tagDescriptions_.constEnd()) {
    const GedTagTree& tree = recType == 'F' ? FamilyGedTags() : PersonGedTags();
    it = tagDescriptions_.insert(key,
                                 DescribeGedTags(tree, QString::fromLatin1(t1),
                                                 QString::fromLatin1(t2), QString::fromLatin1(t3)));
  }
  const QString text = it.value() + QStringLiteral(": ") + value;
  if (options_.AddNotes)
    AddNoteLine(reader, text);
  if (options_.AddErrFile)
    reader.LogExtra(text);
}

bool TGedMapper::FieldAction(TGEDReader& reader, const QByteArray& t1, const QByteArray& t2,
                             const QByteArray& t3, char recType, bool asDate,
                             const QString& value) {
  // currentField_ keeps the name found, or empty when none was found. A following citation of a
  // user-defined field uses it.
  currentField_ = FieldForTags(t1, t2, t3, recType);
  if (currentField_.isEmpty()) {
    ReportUnmapped(reader, t1, t2, t3, recType, value);
    return false;
  }
  return asDate ? StoreDate(reader, currentField_, value) : StoreText(reader, currentField_, value);
}

// ---------------------------------------------------------------------------------------------
// Names

TGedMapper::NameParts TGedMapper::SplitName(const QString& value) const {
  NameParts parts;
  const qsizetype p1 = value.indexOf(QLatin1Char('/'));
  if (p1 < 0) {
    parts.FirstNames = value.trimmed();
    return parts;
  }
  qsizetype p2 = value.indexOf(QLatin1Char('/'), p1 + 1);
  if (p2 < 0)
    p2 = p1;
  const QString before = value.left(p1).trimmed();
  const QString after = value.mid(p2 + 1).trimmed();
  if (p1 > 0)
    parts.FirstNames = before + QLatin1Char(' ') + after;
  else if (!after.isEmpty())
    parts.FirstNames = after; // "/Smith/ John": the given names follow the surname
  QString surname = p2 > p1 ? value.mid(p1 + 1, p2 - p1 - 1).trimmed() : QString();
  if (options_.Caps)
    surname = surname.toUpper();
  parts.Surname = surname;
  return parts;
}

// An unset part leaves its field alone, while an empty but set surname replaces what was there.
void TGedMapper::SetName(RowBuffer& row, const QString& value) {
  const NameParts parts = SplitName(value);
  if (parts.FirstNames)
    row.Set(QStringLiteral("Firstnames"), *parts.FirstNames);
  if (parts.Surname)
    row.Set(QStringLiteral("Surname"), *parts.Surname);
}

// The alias belongs to the current person, and its Order continues after the highest Order stored
// at Begin.
TGedMapper::RowBuffer& TGedMapper::AddAlias() {
  auto row = std::make_unique<RowBuffer>(aliasColumns_);
  row->Set(QStringLiteral("PersonCode"), currentCode_);
  row->AliasOrder = nextAliasOrder_++;
  row->Set(QStringLiteral("Order"), row->AliasOrder);
  aliases_.push_back(std::move(row));
  return *aliases_.back();
}

// When first values are kept, the first NAME fills the person and each later NAME becomes an alias
// that may take a change date. Otherwise every NAME is held, and a new NAME turns the held one
// into an alias. With NAME A, B, C, A and B become aliases and C goes on the person through
// WriteHeldName.
void TGedMapper::PersonName(TGEDReader& reader, const QString& value) {
  if (value.isEmpty() || !record_ || currentKind_ != RecKind::Person)
    return;
  if (options_.DupTagsFirst) {
    if (record_->IsEmpty(QStringLiteral("Surname")) &&
        record_->IsEmpty(QStringLiteral("Firstnames"))) {
      SetName(*record_, value);
      // After the first name currentField_ is empty, so a change date that follows it is not
      // stored.
      currentField_.clear();
    } else {
      SetName(AddAlias(), value);
      currentField_ = kDateOfChange;
    }
    return;
  }
  if (nameHeld_) {
    RowBuffer& alias = AddAlias();
    if (heldFirstNames_)
      alias.Set(QStringLiteral("Firstnames"), *heldFirstNames_);
    if (heldSurname_)
      alias.Set(QStringLiteral("Surname"), *heldSurname_);
    if (!pendingAliasDate_.isEmpty())
      StoreDateIn(reader, alias, kDateOfChange, pendingAliasDate_, false);
  }
  const NameParts parts = SplitName(value);
  heldFirstNames_ = parts.FirstNames;
  heldSurname_ = parts.Surname;
  nameHeld_ = true;
  currentField_ = kDateOfChange;
  pendingAliasDate_.clear();
}

// The pending change date is stored on the newest alias, if there is one.
void TGedMapper::WriteHeldName(TGEDReader& reader) {
  nameHeld_ = false;
  if (record_ && currentKind_ == RecKind::Person) {
    if (heldFirstNames_)
      record_->Set(QStringLiteral("Firstnames"), *heldFirstNames_);
    if (heldSurname_)
      record_->Set(QStringLiteral("Surname"), *heldSurname_);
    if (!pendingAliasDate_.isEmpty() && !aliases_.empty())
      StoreDateIn(reader, *aliases_.back(), kDateOfChange, pendingAliasDate_, false);
  }
  heldFirstNames_.reset();
  heldSurname_.reset();
  pendingAliasDate_.clear();
}

// Pieces are stored at the next line after they were read, in the order NPFX, GIVN, SPFX, SURN,
// NSFX. A piece is stored only where the UFields table maps it under NAME, since NAME has no
// built-in stem. A piece is cleared even when it is not stored.
void TGedMapper::StoreNamePieces(TGEDReader& reader) {
  for (int i = 0; i < 5; ++i) {
    if (namePieces_[i].isEmpty())
      continue;
    const QString piece = namePieces_[i];
    namePieces_[i].clear();
    currentField_ = FieldForTags(QByteArrayLiteral("NAME"), QByteArray(kNamePieces[i]), {}, 'P');
    if (!currentField_.isEmpty() && record_ && currentKind_ == RecKind::Person)
      StoreText(reader, currentField_, piece);
  }
}

// ---------------------------------------------------------------------------------------------
// Citations

void TGedMapper::StartCitation(TGEDReader& reader, const GedCodeRule* rule,
                               const QByteArray& sourceId) {
  if (currentCode_ <= 0 || (currentKind_ != RecKind::Person && currentKind_ != RecKind::Family))
    return;
  const char rt = currentKind_ == RecKind::Person ? 'P' : 'F';
  QString fieldName;
  if (rule && rule->Kind == GedRule::UserFieldCitation) {
    if (currentField_.isEmpty())
      return;
    fieldName = currentField_;
  } else if (rule && rule->Kind == GedRule::Citation && rule->Field) {
    fieldName = QString::fromLatin1(rule->Field);
  } else {
    fieldName = FieldForTags(reader.TagAt(reader.Level() - 1), {}, {}, rt);
    if (fieldName.isEmpty())
      fieldName = QStringLiteral("~General");
  }
  const int order = nextCitationOrder_++;
  insCitation_.Reset();
  insCitation_.Bind(1, order);
  insCitation_.Bind(2, QString(QLatin1Char(rt)));
  insCitation_.Bind(3, currentCode_);
  insCitation_.Bind(4, fieldName.left(30));
  if (!insCitation_.Exec()) {
    reader.LogError(GedText(GedMsg::CouldntProcess, QString::fromLatin1(reader.Tag())));
    return;
  }
  citationOrder_ = order;
  citationHasPage_ = false;
  citationHasQuay_ = false;
  citationLevel_ = reader.Level() + 1;
  if (!AddTemp2(QStringLiteral("_CITN"), citationOrder_, kSour, linkOrder_, kSour, sourceId, true))
    reader.LogError(GedText(GedMsg::CouldntProcess, QString::fromLatin1(reader.Tag())));
  linkOrder_ += 10;
}

// A SOUR without a pointer becomes a new document whose title is the value, or "(see notes)", cut
// to 60 characters. Codes already in Documents are passed over. An empty note linked to the
// document takes the following lines. The citation points at the made-up identifier "~~" plus the
// code, and a Temp1 row makes that identifier resolve to the code.
void TGedMapper::InlineSource(TGEDReader& reader, const GedCodeRule& rule, const QString& value) {
  if (currentCode_ <= 0 || (currentKind_ != RecKind::Person && currentKind_ != RecKind::Family))
    return;
  TNextCode& nc = Codes("SOUR");
  while (CodeUsed(RecKind::Document, nc.Next))
    ++nc.Next;
  const int docCode = TakeCode("SOUR");
  insDocument_.Reset();
  insDocument_.Bind(1, docCode);
  insDocument_.Bind(2, (value.isEmpty() ? QStringLiteral("(see notes)") : value).left(60));
  if (!insDocument_.Exec()) {
    reader.LogError(GedText(GedMsg::CouldntProcess, QString::fromLatin1(reader.Tag())));
    return;
  }
  StartNote({}, {}, QStringLiteral("NOTE"), std::nullopt);
  LinkNote(reader, QStringLiteral("SOUR"), docCode);
  const QByteArray id = QByteArrayLiteral("~~") + QByteArray::number(docCode);
  StartCitation(reader, &rule, id);
  insTemp1_.Reset();
  insTemp1_.Bind(1, QStringLiteral("SOUR"));
  insTemp1_.Bind(2, QString::fromLatin1(id));
  insTemp1_.Bind(3, docCode);
  insTemp1_.Exec();
}

void TGedMapper::SetCitationPage(const QString& value) {
  if (citationOrder_ < 1)
    return;
  // Only this function writes the page of the citation's row, which starts without one.
  if (options_.DupTagsFirst && citationHasPage_)
    return;
  setPage_.Reset();
  setPage_.Bind(1, value.left(60));
  setPage_.Bind(2, citationOrder_);
  setPage_.Exec();
  // An empty PAGE does not count as a page, so a later PAGE can still fill it.
  citationHasPage_ = !value.isEmpty();
}

// The GEDCOM quality 0 to 3 is stored reversed: 3 gives 0 and 0 gives 3. Any other number gives 4.
// A value that is no number is logged and leaves the citation's quality open.
void TGedMapper::SetCitationQuay(TGEDReader& reader, const QString& value) {
  if (citationOrder_ < 1)
    return;
  const std::optional<int> q = ReadInt(value);
  if (!q) {
    reader.LogError(GedText(GedMsg::InvalidQuay));
    return;
  }
  if (options_.DupTagsFirst && citationHasQuay_)
    return;
  citationHasQuay_ = true;
  setQuay_.Reset();
  setQuay_.Bind(1, (*q >= 0 && *q <= 3) ? 3 - *q : 4);
  setQuay_.Bind(2, citationOrder_);
  setQuay_.Exec();
}

// ---------------------------------------------------------------------------------------------
// The actions of the rules

void TGedMapper::Action(TGEDReader& reader, const GedCodeRule* rule, const QString& value) {
  // A line whose code has no rule is logged as ignored.
  if (!rule) {
    reader.LogError(GedText(GedMsg::TagIgnored));
    return;
  }
  switch (rule->Kind) {
  case GedRule::Ignored:
  case GedRule::Record:
  case GedRule::HeaderPlain:    // taken before the rule's action
  case GedRule::ReadAndIgnored: // passed over before the rule's action
    return;

  case GedRule::HeaderStart:
    StartHeader();
    return;
  case GedRule::HeaderLine:
    headerList_ << QString::fromLatin1(rule->Field) + value;
    return;
  case GedRule::SourceSystem:
    headerList_ << QString::fromLatin1(rule->Field) + value;
    // The header's source system decides all the source-specific cases in the mapper, including
    // the presets in FirstRecord.
    sourceSystem_ = value;
    return;
  case GedRule::CharacterSet:
    headerList_ << QString::fromLatin1(rule->Field) + value;
    ChooseCharSet(reader, value);
    return;
  case GedRule::HeaderNote:
    HeaderNote(reader);
    return;
  case GedRule::Trailer:
    // The trailer stops the reader, so nothing after it is read.
    reader.SetStop();
    return;

  case GedRule::FamilyField:
  case GedRule::FamilyEventField:
  case GedRule::FamilyEventDate:
  case GedRule::FamilyEventSubField:
  case GedRule::PersonField:
  case GedRule::PersonEventField:
  case GedRule::PersonEventDate:
  case GedRule::PersonLateEventField:
  case GedRule::PersonLateEventDate:
    PathField(reader, rule->Kind, value);
    return;
  case GedRule::FixedField:
    if (currentCode_ > 0 && record_)
      StoreText(reader, QString::fromLatin1(rule->Field), value);
    return;
  case GedRule::FamilyEventYes:
    FamilyEventYes(reader, value);
    return;
  case GedRule::PersonEventYes:
    PersonEventYes(reader, value);
    return;

  case GedRule::PersonName:
    PersonName(reader, value);
    return;
  case GedRule::NameChangeDate:
    NameChangeDate(reader, value);
    return;
  case GedRule::NamePiece:
    HoldNamePiece(rule->Field, value);
    return;
  case GedRule::Nicknames:
    Nicknames(value);
    return;
  case GedRule::Sex:
    SetSex(value);
    return;
  case GedRule::FamilyRect:
    FamilyRect(reader, value);
    return;
  case GedRule::UserFieldName:
    // The name is kept for the UserFieldValue line that follows it.
    currentField_ = value;
    return;
  case GedRule::UserFieldValue:
    UserFieldValue(reader, value);
    return;
  case GedRule::UserFieldOption:
    if (!sourceSystem_.startsWith(QLatin1String("Hollenby")))
      reader.LogError(GedText(GedMsg::TagIgnored));
    return;
  case GedRule::DefiniteLink:
    DefiniteLink(value);
    return;

  case GedRule::Citation:
  case GedRule::UserFieldCitation:
    // A citation with a pointer was already handled as a pointer in ProcessTag. Only an inline
    // source reaches this point.
    if (reader.XRef().isEmpty())
      InlineSource(reader, *rule, value);
    return;
  case GedRule::CitationPage:
    SetCitationPage(value);
    return;
  case GedRule::CitationQuality:
    SetCitationQuay(reader, value);
    return;
  case GedRule::CitationData:
    if (!value.isEmpty())
      InlineNote(reader, QString::fromLatin1(rule->Field) + value);
    return;

  case GedRule::RepositoryNote:
    if (currentKind_ == RecKind::Repository)
      InlineNote(reader, value, QString::fromLatin1(rule->Field));
    return;
  case GedRule::DocumentNote:
    if (currentKind_ == RecKind::Document)
      InlineNote(reader, value, QString::fromLatin1(rule->Field));
    return;
  case GedRule::NoteLine:
    AddNoteLine(reader, QString::fromLatin1(rule->Field) + value);
    return;
  case GedRule::NoteMemo:
    SetNoteMemo(reader, value);
    return;
  case GedRule::NotePrivacy:
    SetNotePrivacy(reader, value);
    return;
  case GedRule::PendingMemo:
    if (sourceSystem_.startsWith(QLatin1String("Hollenby")))
      pendingMemo_ = value;
    else
      reader.LogError(GedText(GedMsg::TagIgnored));
    return;
  case GedRule::ClearMemo:
    if (sourceSystem_.startsWith(QLatin1String("Hollenby")))
      pendingMemo_.clear();
    else
      reader.LogError(GedText(GedMsg::TagIgnored));
    return;

  // NOTE lines and continuation lines are taken before the rule's action; anywhere else the
  // line has nothing to do.
  case GedRule::Note:
  case GedRule::NoteContinuation:
    break;
  }
  // Any line that falls out of the switch is logged as ignored.
  reader.LogError(GedText(GedMsg::TagIgnored));
}

// The header becomes the owner of its notes, with code 0. Its line list is cleared so it holds
// only this header.
void TGedMapper::StartHeader() {
  currentType_ = kHead;
  currentCode_ = 0;
  currentKind_ = RecKind::None;
  linkOrder_ = 0;
  headerList_.clear();
}

// A code page name is only remembered here, and FirstRecord sets the chosen page after the options
// window. An unknown name is logged and leaves the reader's character set as it was.
void TGedMapper::ChooseCharSet(TGEDReader& reader, const QString& value) {
  bool codePage = false;
  const std::optional<GedCharSet> cs = GedCharSetFromName(value, &codePage);
  codePageEnabled_ = codePage;
  if (!cs)
    reader.LogError(GedText(GedMsg::InvalidCharset));
  else if (!codePage)
    reader.SetCharSet(*cs);
}

void TGedMapper::HeaderNote(TGEDReader& reader) {
  if (sourceSystem_.startsWith(QLatin1String("Hollenby")))
    reader.InvalidLevelLimit = 1;
  else
    reader.LogError(GedText(GedMsg::TagIgnored));
}

// PathField takes the field's tags from the tag path. For two tags, "1 BIRT" with "2 DATE" gives
// ("BIRT", "DATE"), that is "Birth date". A one-tag field with no value stores nothing. When a
// date or other sub-field under DEAT or BURI is stored, the person is marked dead.
void TGedMapper::PathField(TGEDReader& reader, GedRule kind, const QString& value) {
  if (currentCode_ <= 0 || !record_)
    return; // the record is not stored: its lines neither
  const FieldPath path = *FieldPathOf(kind);
  const int level = reader.Level();
  const QByteArray& tag = reader.Tag();
  const QByteArray t1 = reader.TagAt(level - 1);
  const QByteArray t2 = reader.TagAt(level - 2);
  const QByteArray a = path.Tags == 1 ? tag : path.Tags == 2 ? t1 : t2;
  const QByteArray b = path.Tags == 1 ? QByteArray() : path.Tags == 2 ? tag : t1;
  const QByteArray c = path.Tags == 3 ? tag : QByteArray();
  if (path.Tags == 1 && value.isEmpty())
    return;
  const bool stored = FieldAction(reader, a, b, c, path.RecType, path.Date, value);
  if (stored && path.MarksDeath && IsDeathOrBurial(t1))
    record_->Set(QStringLiteral("Dead"), true);
}

// "1 MARR Y" stores "Yes" in the family's "Marriage" field. Values not starting with Y, and files
// from one tested source system, store nothing.
void TGedMapper::FamilyEventYes(TGEDReader& reader, const QString& value) {
  if (currentCode_ <= 0 || !record_ || !StartsWithY(value) ||
      sourceSystem_.startsWith(QLatin1String("Hollenby")))
    return;
  const QByteArray& tag = reader.Tag();
  currentField_ = FieldForTags(tag, {}, {}, 'F');
  if (currentField_.isEmpty())
    ReportUnmapped(reader, tag, {}, {}, 'F', QStringLiteral("Yes"));
  else
    StoreYes(reader, currentField_);
}

void TGedMapper::PersonEventYes(TGEDReader& reader, const QString& value) {
  // Only DEAT or BURI with Y has an effect here: it marks the person dead.
  if (currentCode_ > 0 && record_ && IsDeathOrBurial(reader.Tag()) && StartsWithY(value))
    record_->Set(QStringLiteral("Dead"), true);
}

void TGedMapper::NameChangeDate(TGEDReader& reader, const QString& value) {
  // A date counts as a name change only right after a NAME that set currentField_ to "Date of
  // change".
  if (currentField_ != kDateOfChange || currentKind_ != RecKind::Person)
    return;
  if (options_.DupTagsFirst) {
    if (!aliases_.empty())
      StoreDateIn(reader, *aliases_.back(), kDateOfChange, value, true);
  } else {
    pendingAliasDate_ = value;
  }
}

// An unknown piece name is ignored. When first values are kept, the first value of each piece
// stays until StoreNamePieces writes it.
void TGedMapper::HoldNamePiece(const char* piece, const QString& value) {
  const auto at = std::find_if(std::begin(kNamePieces), std::end(kNamePieces),
                               [piece](const char* p) { return qstrcmp(p, piece) == 0; });
  if (at == std::end(kNamePieces))
    return;
  QString& held = namePieces_[at - std::begin(kNamePieces)];
  if (!options_.DupTagsFirst || held.isEmpty())
    held = value;
}

void TGedMapper::Nicknames(const QString& value) {
  if (currentCode_ <= 0 || !record_ || currentKind_ != RecKind::Person)
    return;
  const QVariant surname = record_->Get(QStringLiteral("Surname"));
  // "Jack, Johnny" makes two aliases, each with the surname the person had at this line.
  for (const QString& item : value.split(QLatin1Char(','))) {
    RowBuffer& alias = AddAlias();
    alias.Set(QStringLiteral("Surname"), surname);
    alias.Set(QStringLiteral("Firstnames"), item.trimmed());
  }
}

void TGedMapper::SetSex(const QString& value) {
  if (currentCode_ <= 0 || !record_ || currentKind_ != RecKind::Person)
    return;
  // Only M and F say what a person is; anything else leaves the sex unknown.
  const QString v = value.trimmed();
  if (v.startsWith(QLatin1Char('F'), Qt::CaseInsensitive))
    record_->Set(QStringLiteral("Male"), false);
  else if (v.startsWith(QLatin1Char('M'), Qt::CaseInsensitive))
    record_->Set(QStringLiteral("Male"), true);
  else
    record_->Set(QStringLiteral("Male"), QVariant());
}

// "120 45" gives x 120 and y 45. For one source system y is the part between the first and second
// blanks, so "120 45" without a third part fails and is logged.
void TGedMapper::FamilyRect(TGEDReader& reader, const QString& value) {
  if (currentCode_ <= 0 || !record_ || currentKind_ != RecKind::Family)
    return;
  const qsizetype b1 = value.indexOf(QLatin1Char(' '));
  std::optional<int> x = ReadInt(b1 < 0 ? value : value.left(b1));
  std::optional<int> y;
  if (b1 >= 0) {
    if (sourceSystem_.startsWith(QLatin1String("Hollenby"))) {
      const qsizetype b2 = value.indexOf(QLatin1Char(' '), b1 + 1);
      if (b2 >= 0)
        y = ReadInt(value.mid(b1 + 1, b2 - b1 - 1));
    } else {
      y = ReadInt(value.mid(b1 + 1));
    }
  }
  if (!x || !y) {
    reader.LogError(GedText(GedMsg::InvalidFamRect));
    return;
  }
  record_->Set(QStringLiteral("FamRectX"), *x);
  record_->Set(QStringLiteral("FamRectY"), *y);
}

void TGedMapper::UserFieldValue(TGEDReader& reader, const QString& value) {
  if (currentField_.isEmpty()) {
    reader.LogError(GedText(GedMsg::FieldNotSpecified, value));
    return;
  }
  if (currentCode_ <= 0 || !record_)
    return;
  // The field is named by the file: it must be one of the table's own columns, and never a
  // companion of a date field.
  if (record_->Has(currentField_) && !currentField_.contains(QLatin1Char('~'))) {
    const TempColumn* col = record_->Column(currentField_);
    if (col && col->Type == TempFieldType::Date)
      StoreDate(reader, col->Name, value);
    else
      StoreText(reader, col ? col->Name : currentField_, value);
  } else {
    // A field the table lacks, or one containing "~", is kept as a note line "Field: value".
    AddNoteLine(reader, currentField_ + QStringLiteral(": ") + value);
  }
}

// Only for one source system, and only when the last AddTemp2 added its row, that row's Definite
// is set from a leading Y.
void TGedMapper::DefiniteLink(const QString& value) {
  if (!sourceSystem_.startsWith(QLatin1String("HOLLENBY_PRO")) || !lastTemp2_.Valid)
    return;
  setDefinite_.Reset();
  setDefinite_.Bind(1, StartsWithY(value));
  setDefinite_.Bind(2, lastTemp2_.CodeTag);
  setDefinite_.Bind(3, lastTemp2_.Code);
  setDefinite_.Bind(4, QString::fromLatin1(lastTemp2_.Tag));
  setDefinite_.Bind(5, lastTemp2_.Order);
  setDefinite_.Exec();
}

void TGedMapper::SetNoteMemo(TGEDReader& reader, const QString& value) {
  if (!sourceSystem_.startsWith(QLatin1String("HOLLENBY_PRO"))) {
    reader.LogError(GedText(GedMsg::TagIgnored));
    return;
  }
  noteMemo_ = value;
  noteSplit_ = true;
}

void TGedMapper::SetNotePrivacy(TGEDReader& reader, const QString& value) {
  if (!sourceSystem_.startsWith(QLatin1String("HOLLENBY_PRO"))) {
    reader.LogError(GedText(GedMsg::TagIgnored));
    return;
  }
  const std::optional<int> p = ReadInt(value);
  if (!p)
    reader.LogError(GedText(GedMsg::NotANumber, value));
  // A value that is no number is logged and stored as privacy 0, and still marks the note split.
  notePrivacy_ = p.value_or(0);
  noteSplit_ = true;
}

} // namespace sylvoran
