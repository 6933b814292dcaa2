/*
 * Presents the temporary database built by a GEDCOM import as a FamilySource. It reshapes the
 * People, Families, Links, Notes and Pictures tables into the records and links that the
 * family-file readers expect. Open checks the database, numbers every distinct place
 * alphabetically to form the location table, and fixes the field list of each table it offers.
 * Records are read on demand through prepared statements cached by SQL text. The husband and wife
 * of each family are worked out once and cached, and a small ring of recent person and family
 * records spares repeated queries. Events and event owners are never offered.
 */
#include "family/TempDbSource.h"

#include "dates/DateRec.h"
#include "family/FamilyGrid.h"
#include "gedcom/TempDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <set>

namespace sylvoran {

namespace {

const QString kHr = QStringLiteral("tblHR");
const QString kIr = QString::fromLatin1(kPersonTable);
const QString kMr = QString::fromLatin1(kFamilyTable);
const QString kCr = QString::fromLatin1(kChildTable);
const QString kLr = QString::fromLatin1(kLocationTable);

// The places the import keeps as text, by table and field.
const std::pair<const char*, const char*> kPlaceFields[] = {
    {"People", "Birth place"},  {"People", "Christening place"}, {"People", "Death place"},
    {"People", "Burial place"}, {"Families", "Marriage place"},  {"Families", "Divorce place"},
};

// The dated fields of a person: family-file stem, temporary database field, place field.
struct DatedField {
  const char* Stem;
  const char* Field;
  const char* Place;
};
const DatedField kPersonDates[] = {
    {"Birth", "Birth date", "Birth place"},
    {"Chris", "Christening date", "Christening place"},
    {"Death", "Death date", "Death place"},
    {"Buried", "Burial date", "Burial place"},
};

std::shared_ptr<const FamilyFieldList> MakeFields(const QList<FamilyField>& fields) {
  return std::make_shared<const FamilyFieldList>(fields);
}

// Rounds a stored order to the nearest whole number and caps it at plus or minus 2147483647 so the
// cast cannot overflow. For example, 2.5 gives 3 and 1e12 gives 2147483647.
qint32 ToOrder(double order) {
  const double r = std::round(order);
  if (r > 2147483647.0)
    return 2147483647;
  if (r < -2147483647.0)
    return -2147483647;
  return qint32(r);
}

} // namespace

TempDbSource::TempDbSource() = default;
TempDbSource::~TempDbSource() = default;

// Returns the statement already prepared for the same SQL text, reset so that new bindings start
// from its first row; otherwise prepares and keeps one. Two uses of the same SQL text share one
// statement, so a caller must finish stepping it before anything else asks for that text. The
// nested queries in this file all use different text.
SqlStmt& TempDbSource::Statement(const QString& sql) const {
  auto it = statements_.find(sql);
  if (it == statements_.end())
    it = statements_.emplace(sql, db_->Db().Prepare(sql)).first;
  else
    it->second.Reset();
  return it->second;
}

// Joins a record's non-empty notes in Code order, separated by CRLF. A record without notes gives
// an empty string.
QString TempDbSource::NotesText(const char* type, RecordId code) const {
  SqlStmt& q = Statement(QStringLiteral(
      "SELECT \"Notes\" FROM \"Notes\" WHERE \"RecordType\" = ?1 AND \"RecordCode\" = ?2 ORDER "
      "BY \"Code\""));
  q.Bind(1, QString::fromLatin1(type));
  q.Bind(2, code);
  QStringList parts;
  while (q.Next()) {
    const QString t = q.Text(0);
    if (!t.isEmpty())
      parts << t;
  }
  return parts.join(QStringLiteral("\r\n"));
}

// Builds the family file's date text: a qualifier code, '2' for AD or '1' for BC, a two-digit day,
// a two-digit month, a four-digit year and eight zeros, with unknown parts as zeros. For example,
// about 5 March 1890 AD gives "120503189000000000". An unreadable record, an empty date, or one
// that cannot be decoded gives an empty string.
QString TempDbSource::FamilyDateString(const QByteArray& storedRecord,
                                       const CalendarChange& calendar) {
  TDateRec rec;
  if (!DeserializeDateRec(reinterpret_cast<const uint8_t*>(storedRecord.constData()),
                          size_t(storedRecord.size()), rec) ||
      IsEmptyDate(rec))
    return {};
  // A phrase keeps the 18-character layout as "02" and sixteen zeros, followed by a space and the
  // phrase text.
  if (IsPhrase(rec))
    return QStringLiteral("02") + QString(16, QLatin1Char('0')) + QLatin1Char(' ') +
           QString::fromStdString(rec.Phrase);
  CivilDate date;
  if (!DecodeDate(rec, date, calendar))
    return {};
  char code = '0';
  switch (rec.Qualifier) {
  case QualifierAbout:
    code = '1';
    break;
  case QualifierAfter:
    code = '4';
    break;
  case QualifierBefore:
    code = '3';
    break;
  case QualifierEstimated:
    code = 'g';
    break;
  // Other qualifiers keep code '0'.
  default:
    break;
  }
  const int day = rec.DayUnknown ? 0 : date.Day;
  const int month = rec.MonthUnknown ? 0 : date.Month;
  const int year = rec.YearUnknown ? 0 : date.Year;
  return QStringLiteral("%1%2%3%4%5%6")
      .arg(QChar::fromLatin1(code))
      .arg(date.IsAD ? QLatin1Char('2') : QLatin1Char('1'))
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(year, 4, 10, QLatin1Char('0'))
      .arg(QStringLiteral("00000000"));
}

// Fails when the database file is absent, cannot be opened read-only, or lacks its tables. In that
// case error gets the database's last error, or a generic message when there is none.
std::unique_ptr<TempDbSource> TempDbSource::Open(const QString& folder, const QString& gedcomFile,
                                                 const CalendarChange& calendar, QString* error) {
  std::unique_ptr<TempDbSource> s(new TempDbSource);
  s->db_ = std::make_unique<TTempDatabase>();
  if (!QFileInfo::exists(QDir(folder).filePath(TTempDatabase::kFileName)) ||
      !s->db_->OpenReadOnly(folder) || !s->db_->HasTables()) {
    if (error)
      *error = s->db_->LastError().isEmpty()
                   ? QStringLiteral("No imported GEDCOM data in %1").arg(folder)
                   : s->db_->LastError();
    return nullptr;
  }
  s->gedcomFile_ = gedcomFile;
  s->calendar_ = calendar;
  SqlDb& db = s->db_->Db();

  // Every place named by a record becomes a row of the places table, in alphabetical order.
  std::set<QString> places;
  for (const auto& [table, field] : kPlaceFields) {
    SqlStmt q = db.Prepare(QStringLiteral("SELECT DISTINCT ") + QuoteIdent(QLatin1String(field)) +
                           QStringLiteral(" FROM ") + QuoteIdent(QLatin1String(table)));
    while (q.Next()) {
      const QString p = q.Text(0).trimmed();
      if (!p.isEmpty())
        places.insert(p);
    }
  }
  for (const QString& p : places) {
    s->places_ << p;
    // A place's id is its 1-based position in places_, which leaves 0 free for no place in PlaceId
    // and Record.
    s->placeIds_.insert(p, int(s->places_.size()));
  }

  using K = FieldKind;
  QList<FamilyField> person = {
      {QStringLiteral("IDIR"), K::Long},      {QStringLiteral("Surname"), K::Text},
      {QStringLiteral("GivenName"), K::Text}, {QStringLiteral("Prefix"), K::Text},
      {QStringLiteral("Suffix"), K::Text},    {QStringLiteral("Nickname"), K::Text},
      {QStringLiteral("Gender"), K::Byte},    {QStringLiteral("Living"), K::Byte},
      {QStringLiteral("Private"), K::Byte}};
  // Each dated field adds three fields: the text date (D), the sort day (SD) and the place key
  // (IDLR plus the stem). PersonRecord fills them in this same order.
  for (const DatedField& d : kPersonDates) {
    const QString stem = QString::fromLatin1(d.Stem);
    person << FamilyField{stem + QStringLiteral("D"), K::Text}
           << FamilyField{stem + QStringLiteral("SD"), K::Long}
           << FamilyField{QStringLiteral("IDLR") + stem, K::Long};
  }
  person << FamilyField{QStringLiteral("Description"), K::Text}
         << FamilyField{QStringLiteral("Notes"), K::Memo};
  // Fields of the user's own are shown under their names.
  for (const TempColumn& c : s->db_->Columns(QStringLiteral("People"))) {
    if (c.UserDefined)
      person << FamilyField{c.Name, K::Text};
  }
  s->fields_.insert(kIr, MakeFields(person));

  QList<FamilyField> family = {
      {QStringLiteral("IDMR"), K::Long},          {QStringLiteral("IDIRHusb"), K::Long},
      {QStringLiteral("IDIRWife"), K::Long},      {QStringLiteral("HusbOrder"), K::Integer},
      {QStringLiteral("WifeOrder"), K::Integer},  {QStringLiteral("HusbSurname"), K::Text},
      {QStringLiteral("HusbGivenName"), K::Text}, {QStringLiteral("WifeSurname"), K::Text},
      {QStringLiteral("WifeGivenName"), K::Text}, {QStringLiteral("MarD"), K::Text},
      {QStringLiteral("MarSD"), K::Long},         {QStringLiteral("IDLRMar"), K::Long},
      {QStringLiteral("MarEndD"), K::Text},       {QStringLiteral("MarEndSD"), K::Long},
      {QStringLiteral("IDMS"), K::Long},          {QStringLiteral("Private"), K::Byte},
      {QStringLiteral("Description"), K::Text},   {QStringLiteral("Notes"), K::Memo}};
  for (const TempColumn& c : s->db_->Columns(QStringLiteral("Families"))) {
    if (c.UserDefined)
      family << FamilyField{c.Name, K::Text};
  }
  s->fields_.insert(kMr, MakeFields(family));
  // The child table offers exactly the rows that RowCount counts: the Links rows of type 'F'.
  s->fields_.insert(kCr, MakeFields({{QStringLiteral("IDCR"), K::Long},
                                     {QStringLiteral("IDMR"), K::Long},
                                     {QStringLiteral("IDIR"), K::Long},
                                     {QStringLiteral("Order"), K::Integer}}));
  s->fields_.insert(kLr, MakeFields({{QStringLiteral("IDLR"), K::Long},
                                     {QStringLiteral("Location"), K::Text},
                                     {QStringLiteral("ShortName"), K::Text}}));
  s->fields_.insert(kHr, MakeFields({{QStringLiteral("IDHR"), K::Long},
                                     {QStringLiteral("Item"), K::Text},
                                     {QStringLiteral("Setting"), K::Text}}));
  return s;
}

QString TempDbSource::DefaultMediaFolder() const {
  // The trailing '/' lets a file name be appended directly.
  return QDir(db_->PicturesFolder()).absolutePath() + QLatin1Char('/');
}

bool TempDbSource::HasTable(const QString& table) const {
  // Table names are matched without regard to case, by a scan over the few offered tables.
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (it.key().compare(table, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

QStringList TempDbSource::FieldNames(const QString& table) const {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (it.key().compare(table, Qt::CaseInsensitive) == 0)
      return it.value()->Names();
  }
  return {};
}

int TempDbSource::RowCount(const QString& table) const {
  if (table.compare(kIr, Qt::CaseInsensitive) == 0)
    return db_->RowCount(QStringLiteral("People"));
  if (table.compare(kMr, Qt::CaseInsensitive) == 0)
    return db_->RowCount(QStringLiteral("Families"));
  if (table.compare(kLr, Qt::CaseInsensitive) == 0)
    return int(places_.size());
  // The settings table always reports a single row.
  if (table.compare(kHr, Qt::CaseInsensitive) == 0)
    return 1;
  if (table.compare(kCr, Qt::CaseInsensitive) == 0) {
    SqlStmt q =
        db_->Db().Prepare(QStringLiteral("SELECT COUNT(*) FROM \"Links\" WHERE \"RecType\" = 'F'"));
    return q.Next() ? int(q.Int(0)) : 0;
  }
  return 0;
}

int TempDbSource::PlaceId(const QString& place) const {
  // The text is trimmed as it was in Open, so the keys match. An unknown or empty place gives 0.
  return placeIds_.value(place.trimmed(), 0);
}

// The stored day number wins when present. Without one, a phrase gets kPhraseDayNumber and
// anything else, including an unreadable record, gets kNoSortDate.
qint32 TempDbSource::SortDate(const QVariant& day, const QByteArray& rec) const {
  if (day.isValid() && !day.isNull())
    return qint32(day.toLongLong());
  TDateRec r;
  if (DeserializeDateRec(reinterpret_cast<const uint8_t*>(rec.constData()), size_t(rec.size()),
                         r) &&
      IsPhrase(r))
    return kPhraseDayNumber; // a phrase sorts after every date
  return kNoSortDate;
}

// Fills the husband and wife slots from the family's 'P' links in insertion order. The first male
// becomes husband and the first female becomes wife. People of unknown sex, and any extra men or
// women, then fill whichever slot is still 0. For example, links to A (unknown), B (female) and C
// (unknown) give wife B and husband A, and C is dropped. The result is cached per family for the
// source's lifetime.
TempDbSource::Slots TempDbSource::FamilySlots(RecordId family) const {
  auto it = slots_.constFind(family);
  if (it != slots_.constEnd())
    return it.value();
  SqlStmt& q = Statement(QStringLiteral(
      "SELECT l.\"PersFam\", p.\"Male\" FROM \"Links\" l LEFT JOIN \"People\" p ON p.\"Code\" = "
      "l.\"PersFam\" WHERE l.\"RecType\" = 'P' AND l.\"ChildMarr\" = ?1 ORDER BY l.rowid"));
  q.Bind(1, family);
  Slots s;
  QList<RecordId> others;
  while (q.Next()) {
    const RecordId person = RecordId(q.Int(0));
    if (!q.IsNull(1) && q.Int(1) != 0 && s.Husband == 0)
      s.Husband = person;
    else if (!q.IsNull(1) && q.Int(1) == 0 && s.Wife == 0)
      s.Wife = person;
    else
      others << person;
  }
  for (RecordId o : others) {
    if (s.Husband == 0)
      s.Husband = o;
    else if (s.Wife == 0)
      s.Wife = o;
  }
  slots_.insert(family, s);
  return s;
}

// Gives 0 for male and 1 for female from the Male column. When that column has no value, the
// person counts as female only if they hold the wife slot of their first family, ordered by link
// order and then family code; otherwise they count as male.
int TempDbSource::GenderOf(RecordId person, const QVariant& male) const {
  if (male.isValid() && !male.isNull())
    return male.toLongLong() != 0 ? 0 : 1;
  SqlStmt& q = Statement(QStringLiteral(
      "SELECT \"ChildMarr\" FROM \"Links\" WHERE \"RecType\" = 'P' AND \"PersFam\" = ?1 ORDER BY "
      "\"Order\", \"ChildMarr\" LIMIT 1"));
  q.Bind(1, person);
  if (q.Next() && FamilySlots(RecordId(q.Int(0))).Wife == person)
    return 1;
  return 0;
}

FamilyRecord TempDbSource::PersonRecord(RecordId id) const {
  // The query is built once and kept. Its column order is five fixed columns, then three per dated
  // field, then the user columns; the index arithmetic below depends on that order.
  if (personSql_.isEmpty()) {
    QStringList cols = {QStringLiteral("Surname"), QStringLiteral("Firstnames"),
                        QStringLiteral("Male"), QStringLiteral("Dead"),
                        QStringLiteral("Description")};
    for (const DatedField& d : kPersonDates) {
      const QString f = QString::fromLatin1(d.Field);
      cols << DateRecField(f) << DateDayField(f) << QString::fromLatin1(d.Place);
    }
    personUdf_ = 0;
    for (const TempColumn& c : db_->Columns(QStringLiteral("People"))) {
      if (c.UserDefined) {
        cols << c.Name;
        ++personUdf_;
      }
    }
    QStringList quoted;
    for (const QString& c : cols)
      quoted << QuoteIdent(c);
    personSql_ = QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM \"People\" WHERE \"Code\" = ?1");
  }
  SqlStmt& q = Statement(personSql_);
  q.Bind(1, id);
  if (!q.Next())
    return {};
  QList<QVariant> v;
  // These values follow the person field list. Prefix, Suffix and Nickname are empty. Living is 1
  // when Dead is null or 0, and Private is always 0.
  v << id << q.Text(0).trimmed() << q.Text(1).trimmed() << QString() << QString() << QString()
    << GenderOf(id, q.Value(2)) << int(q.IsNull(3) || q.Int(3) == 0 ? 1 : 0) << 0;
  // Dated columns start after the five fixed ones. Birth reads columns 5 to 7, Christening 8 to
  // 10, and after the four fields the user columns start at 17.
  int col = 5;
  for (size_t i = 0; i < std::size(kPersonDates); ++i) {
    const QByteArray rec = q.Blob(col);
    v << FamilyDateString(rec, calendar_) << SortDate(q.Value(col + 1), rec)
      << PlaceId(q.Text(col + 2));
    col += 3;
  }
  // Description is column 4. The Notes come from the Notes table under record type "P".
  v << q.Text(4) << NotesText("P", id);
  for (int i = 0; i < personUdf_; ++i)
    v << q.Text(col + i);
  return FamilyRecord(kIr, fields_.value(kIr), v);
}

FamilyRecord TempDbSource::FamilyRow(RecordId id) const {
  // Columns 0 to 5 are fixed, so user columns begin at index 6, as the loop at the end reads them.
  if (familySql_.isEmpty()) {
    QStringList udf;
    for (const TempColumn& c : db_->Columns(QStringLiteral("Families"))) {
      if (c.UserDefined)
        udf << QuoteIdent(c.Name);
    }
    familyUdf_ = int(udf.size());
    familySql_ =
        QStringLiteral("SELECT \"Marriage date~B\", \"Marriage date~J\", \"Marriage place\", "
                       "\"Divorce date~B\", \"Divorce date~J\", \"Description\"") +
        (udf.isEmpty() ? QString() : QStringLiteral(", ") + udf.join(QStringLiteral(", "))) +
        QStringLiteral(" FROM \"Families\" WHERE \"Code\" = ?1");
  }
  SqlStmt& q = Statement(familySql_);
  q.Bind(1, id);
  if (!q.Next())
    return {};
  const Slots s = FamilySlots(id);
  // Fills one spouse's names and that spouse's own link order within this family. An empty slot
  // (0) leaves blank names and order 0.
  auto partner = [&](RecordId person, QString& surname, QString& given, int& order) {
    surname.clear();
    given.clear();
    order = 0;
    if (person == 0)
      return;
    SqlStmt& p = Statement(QStringLiteral(
        "SELECT p.\"Surname\", p.\"Firstnames\", l.\"Order\" FROM \"People\" p LEFT JOIN "
        "\"Links\" l ON l.\"RecType\" = 'P' AND l.\"PersFam\" = p.\"Code\" AND l.\"ChildMarr\" = "
        "?2 WHERE p.\"Code\" = ?1"));
    p.Bind(1, person);
    p.Bind(2, id);
    if (p.Next()) {
      surname = p.Text(0).trimmed();
      given = p.Text(1).trimmed();
      order = ToOrder(p.Real(2));
    }
  };
  QString hs, hg, ws, wg;
  int ho = 0, wo = 0;
  partner(s.Husband, hs, hg, ho);
  partner(s.Wife, ws, wg, wo);
  const QByteArray mar = q.Blob(0);
  const QByteArray div = q.Blob(3);
  QList<QVariant> v;
  // These values follow the family field list. The divorce date fills MarEndD and MarEndSD, and
  // IDMS and Private are both 0.
  v << id << s.Husband << s.Wife << ho << wo << hs << hg << ws << wg
    << FamilyDateString(mar, calendar_) << SortDate(q.Value(1), mar) << PlaceId(q.Text(2))
    << FamilyDateString(div, calendar_) << SortDate(q.Value(4), div) << 0 << 0 << q.Text(5)
    << NotesText("F", id);
  for (int i = 0; i < familyUdf_; ++i)
    v << q.Text(6 + i);
  return FamilyRecord(kMr, fields_.value(kMr), v);
}

// Person and family records go through a ring of kRecordCache recent entries. A miss reads the
// record, even an empty one, and overwrites the oldest entry. Id 0 always misses the ring.
FamilyRecord TempDbSource::Record(const QString& table, RecordId id) const {
  const bool person = table.compare(kIr, Qt::CaseInsensitive) == 0;
  if (person || table.compare(kMr, Qt::CaseInsensitive) == 0) {
    for (const CachedRecord& c : recent_) {
      if (c.Id == id && c.Person == person && id != 0)
        return c.Record;
    }
    FamilyRecord r = person ? PersonRecord(id) : FamilyRow(id);
    recent_[recentNext_] = CachedRecord{person, id, r};
    recentNext_ = (recentNext_ + 1) % kRecordCache;
    return r;
  }
  if (table.compare(kLr, Qt::CaseInsensitive) == 0) {
    // Place ids are 1-based positions in places_. Any other table, including the settings and
    // child tables, gives an empty record.
    if (id < 1 || id > places_.size())
      return {};
    return FamilyRecord(kLr, fields_.value(kLr), {id, places_[id - 1], QString()});
  }
  return {};
}

QList<MarriageLink> TempDbSource::Marriages(RecordId person, SpouseRole role) const {
  QList<MarriageLink> out;
  SqlStmt& q = Statement(QStringLiteral(
      "SELECT \"ChildMarr\", \"Order\" FROM \"Links\" WHERE \"RecType\" = 'P' AND \"PersFam\" = "
      "?1 ORDER BY \"Order\", \"ChildMarr\""));
  q.Bind(1, person);
  while (q.Next()) {
    const RecordId family = RecordId(q.Int(0));
    const Slots s = FamilySlots(family);
    const RecordId slot = role == SpouseRole::Husband ? s.Husband : s.Wife;
    // Keeps only the families where the person holds the slot for the requested role. Someone
    // linked to a family but placed in the other slot is left out.
    if (slot != person)
      continue;
    out.append(MarriageLink{family, s.Husband, s.Wife, ToOrder(q.Real(1))});
  }
  return out;
}

QList<ChildLink> TempDbSource::Children(RecordId family) const {
  QList<ChildLink> out;
  // In 'F' links, PersFam holds the family and ChildMarr holds the child. ParentFamily reads the
  // same rows from the child's side.
  SqlStmt& q = Statement(QStringLiteral(
      "SELECT \"ChildMarr\", \"Order\" FROM \"Links\" WHERE \"RecType\" = 'F' AND \"PersFam\" = "
      "?1 ORDER BY \"Order\", \"ChildMarr\""));
  q.Bind(1, family);
  while (q.Next())
    out.append(ChildLink{RecordId(q.Int(0)), family, ToOrder(q.Real(1))});
  return out;
}

std::optional<RecordId> TempDbSource::ParentFamily(RecordId person) const {
  // When a child is linked to several families, the earliest link inserted wins.
  SqlStmt& q = Statement(QStringLiteral(
      "SELECT \"PersFam\" FROM \"Links\" WHERE \"RecType\" = 'F' AND \"ChildMarr\" = ?1 ORDER BY "
      "rowid LIMIT 1"));
  q.Bind(1, person);
  if (q.Next())
    return RecordId(q.Int(0));
  return std::nullopt;
}

// No events are offered for any owner.
QList<EventLink> TempDbSource::Events(OwnerKind, RecordId) const {
  return {};
}

std::optional<EventOwner> TempDbSource::OwnerOfEvent(RecordId) const {
  return std::nullopt;
}

QList<PictureLink> TempDbSource::Pictures(OwnerKind kind, RecordId owner) const {
  QList<PictureLink> out;
  SqlStmt& q = Statement(QStringLiteral(
      "SELECT \"Code\", \"Order\", \"InPrints\", \"Filename\" FROM \"Pictures\" WHERE "
      "\"RecordType\" = ?1 AND \"RecordCode\" = ?2 ORDER BY \"Order\""));
  q.Bind(1, kind == OwnerKind::Family ? QStringLiteral("F") : QStringLiteral("P"));
  q.Bind(2, owner);
  // The folder is worked out once for all rows.
  const QString folder = DefaultMediaFolder();
  while (q.Next()) {
    PictureLink p;
    p.Id = RecordId(q.Int(0));
    // IDType is 20 for a family's picture and 0 for a person's.
    p.IDType = kind == OwnerKind::Family ? 20 : 0;
    p.Order = ToOrder(q.Real(1));
    p.Print = q.Int(2) != 0;
    p.Folder = folder;
    p.Name = q.Text(3);
    // Only a plain file name is looked for in the pictures folder; anything else is not ours.
    if (!p.Name.isEmpty() && !p.Name.contains(QLatin1Char('/')) &&
        !p.Name.contains(QLatin1Char('\\')) && p.Name != QLatin1String("..") &&
        p.Name != QLatin1String("."))
      p.FilePath = QDir(folder).filePath(p.Name);
    out.append(p);
  }
  return out;
}

QList<PersonGridRow> TempDbSource::PersonGrid(PersonGridOrder order) const {
  QList<PersonGridRow> rows;
  SqlStmt q = db_->Db().Prepare(QStringLiteral(
      "SELECT \"Code\", \"Surname\", \"Firstnames\", \"Birth date~B\", \"Birth date~J\", "
      "\"Birth place\", \"Christening date~B\", \"Christening date~J\" FROM \"People\" WHERE "
      "\"Code\" > 0"));
  while (q.Next()) {
    PersonGridRow r;
    r.Idir = RecordId(q.Int(0));
    r.Surname = q.Text(1).trimmed();
    r.GivenName = q.Text(2).trimmed();
    const QByteArray birth = q.Blob(3);
    const QByteArray chris = q.Blob(6);
    r.BirthD = FamilyDateString(birth, calendar_);
    // A sort day is kNoSortDate whenever the text date is empty, so unreadable dates sort together
    // with missing ones. Rows are sorted in memory afterwards by SortPersonGrid.
    r.BirthSD = r.BirthD.isEmpty() ? kNoSortDate : SortDate(q.Value(4), birth);
    r.Location = q.Text(5).trimmed();
    r.ChrisD = FamilyDateString(chris, calendar_);
    r.ChrisSD = r.ChrisD.isEmpty() ? kNoSortDate : SortDate(q.Value(7), chris);
    rows.append(std::move(r));
  }
  SortPersonGrid(rows, order);
  return rows;
}

QList<FamilyGridRow> TempDbSource::FamilyGrid(FamilyGridOrder order) const {
  QList<FamilyGridRow> rows;
  QList<RecordId> ids;
  {
    // The ids are collected inside this scope, so this query has finished before FamilyRow runs
    // its own statements for each family.
    SqlStmt q = db_->Db().Prepare(
        QStringLiteral("SELECT \"Code\" FROM \"Families\" WHERE \"Code\" > 0 ORDER BY \"Code\""));
    while (q.Next())
      ids << RecordId(q.Int(0));
  }
  for (RecordId id : ids) {
    // Each row reuses the full family record, so its names and spouse slots follow FamilySlots.
    const FamilyRecord f = FamilyRow(id);
    if (f.IsNull())
      continue;
    FamilyGridRow r;
    r.Idmr = id;
    r.HusbSurname = f.Text(u"HusbSurname");
    r.HusbGivenName = f.Text(u"HusbGivenName");
    r.WifeSurname = f.Text(u"WifeSurname");
    r.WifeGivenName = f.Text(u"WifeGivenName");
    r.MarD = f.Text(u"MarD");
    r.MarSD = r.MarD.isEmpty() ? kNoSortDate : f.Int(u"MarSD", kNoSortDate);
    const int place = f.Int(u"IDLRMar", 0);
    // IDLRMar is the 1-based place id, so place 3 is places_[2]. An id of 0, or one out of range,
    // gives an empty location.
    r.Location = place > 0 ? places_.value(place - 1) : QString();
    rows.append(std::move(r));
  }
  SortFamilyGrid(rows, order);
  return rows;
}

} // namespace sylvoran
