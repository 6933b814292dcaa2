/*
 * Keeps a family data source entirely in memory for tests. The constructor defines eight tables,
 * each keyed by its case-folded name and holding its field list and rows by record number. Put and
 * the Add helpers fill those rows. Child, event and picture links are kept in plain lists
 * alongside the tables. Each query scans the matching table or list and returns its hits.
 * Marriages, Children and Events are stable-sorted by Order, so equal orders keep the order they
 * were added in.
 */
#include "MemorySource.h"

#include <algorithm>

namespace sylvoran::testing {

namespace {

struct Column {
  const char* Name;
  FieldKind Kind;
};

// The order of the columns given here fixes each field's index in every row stored for the table.
std::shared_ptr<const FamilyFieldList> MakeFields(std::initializer_list<Column> columns) {
  QList<FamilyField> fields;
  for (const Column& c : columns)
    fields.append({QString::fromLatin1(c.Name), c.Kind});
  return std::make_shared<FamilyFieldList>(fields);
}

// One-letter aliases keep the column lists in the constructor short.
constexpr FieldKind L = FieldKind::Long;
constexpr FieldKind T = FieldKind::Text;
constexpr FieldKind M = FieldKind::Memo;
constexpr FieldKind B = FieldKind::Boolean;

} // namespace

MemoryFamilySource::MemoryFamilySource() {
  // Table names are case-folded before insertion so every later lookup can fold the caller's name
  // the same way. Each table starts with no rows, and its id field is the first column of its
  // list.
  auto add = [&](const char* name, const char* id, std::shared_ptr<const FamilyFieldList> f) {
    tables_.insert(QString::fromLatin1(name).toCaseFolded(),
                   Table{QString::fromLatin1(id), std::move(f), {}});
  };
  add(kPersonTable, "IDIR",
      MakeFields({{"IDIR", L},        {"Surname", T},    {"GivenName", T},   {"Gender", L},
                  {"Living", B},      {"Private", L},    {"BirthD", T},      {"IDLRBirth", L},
                  {"ChrisD", T},      {"IDLRChris", L},  {"DeathD", T},      {"IDLRDeath", L},
                  {"BuriedD", T},     {"IDLRBuried", L}, {"BaptismD", T},    {"IDTRBaptism", L},
                  {"BaptismKind", L}, {"IDTRSeal", L},   {"IDARAddress", L}, {"Notes", M},
                  {"Title", T}}));
  add(kFamilyTable, "IDMR",
      MakeFields({{"IDMR", L},
                  {"IDIRHusb", L},
                  {"IDIRWife", L},
                  {"HusbOrder", L},
                  {"WifeOrder", L},
                  {"MarD", T},
                  {"IDLRMar", L},
                  {"IDMS", L},
                  {"Private", L}}));
  add(kEventTable, "IDER",
      MakeFields({{"IDER", L},
                  {"IDET", L},
                  {"Desc", T},
                  {"EventD", T},
                  {"IDLREvent", L},
                  {"EventExclude", L}}));
  add(kLocationTable, "IDLR", MakeFields({{"IDLR", L}, {"Location", T}, {"ShortName", T}}));
  add(kAddressTable, "IDAR",
      MakeFields({{"IDAR", L},
                  {"Address1", T},
                  {"Address2", T},
                  {"City", T},
                  {"State", T},
                  {"ZipCode", T},
                  {"Country", T},
                  {"Private", L}}));
  add(kTempleTable, "IDTR", MakeFields({{"IDTR", L}, {"Temple", T}}));
  add(kMarStatusTable, "IDMS", MakeFields({{"IDMS", L}, {"MarStatus", T}}));
  add(kEventTypeTable, "IDET", MakeFields({{"IDET", L}, {"EventType", T}}));
}

void MemoryFamilySource::Put(const QString& table, RecordId id, const QVariantMap& fields) {
  // The table is expected to be one the constructor added, since its field list is used straight
  // away.
  Table& t = tables_[table.toCaseFolded()];
  // Every value starts as an invalid QVariant, which is how fields not given stay NULL.
  QList<QVariant> values(t.Fields->Count());
  // The id is written first, so a field in `fields` with the id field's name overwrites it. For
  // example, Put(person, 5, {IDIR: 7}) stores the row under key 5 with IDIR 7.
  values[t.Fields->IndexOf(t.IdField)] = id;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const int i = t.Fields->IndexOf(it.key());
    // An unknown field name stops a debug build. Otherwise the if below silently drops it.
    Q_ASSERT_X(i >= 0, "MemoryFamilySource::Put", qPrintable(it.key()));
    if (i >= 0)
      values[i] = it.value();
  }
  // The whole row is replaced, so a second Put for the same id clears every field it does not give
  // again.
  t.Rows[id] = values;
}

void MemoryFamilySource::AddPerson(RecordId id, const QString& given, const QString& surname,
                                   int gender, const QVariantMap& more) {
  // The named arguments are inserted after copying `more`, so they override keys of the same name
  // in it.
  QVariantMap f = more;
  f.insert(QStringLiteral("GivenName"), given);
  f.insert(QStringLiteral("Surname"), surname);
  f.insert(QStringLiteral("Gender"), gender);
  Put(QString::fromLatin1(kPersonTable), id, f);
}

void MemoryFamilySource::AddMarriage(RecordId id, RecordId husband, RecordId wife, int husbOrder,
                                     int wifeOrder, const QVariantMap& more) {
  QVariantMap f = more;
  f.insert(QStringLiteral("IDIRHusb"), husband);
  f.insert(QStringLiteral("IDIRWife"), wife);
  f.insert(QStringLiteral("HusbOrder"), husbOrder);
  f.insert(QStringLiteral("WifeOrder"), wifeOrder);
  Put(QString::fromLatin1(kFamilyTable), id, f);
}

void MemoryFamilySource::AddChild(RecordId family, RecordId child, int order) {
  // Child links live only in this list, not in a table. Adding the same child to two families is
  // allowed, and ParentFamily then returns the first one added.
  children_.append({child, family, order});
}

void MemoryFamilySource::AddEvent(RecordId id, OwnerKind kind, RecordId owner, int order,
                                  const QVariantMap& fields, bool isPrivate) {
  // The event gets both a row in the event table and an ownership entry, which is what Events and
  // OwnerOfEvent search.
  Put(QString::fromLatin1(kEventTable), id, fields);
  events_.append({kind, owner, EventLink{id, order, isPrivate}});
}

void MemoryFamilySource::AddPicture(OwnerKind kind, RecordId owner, const QString& path, int idType,
                                    bool print, int picType) {
  PictureLink p;
  // Ids and orders come from the count before appending: the third picture added gets Id 3 and
  // Order 2.
  p.Id = static_cast<RecordId>(pictures_.size() + 1);
  // A negative idType falls back to the owner kind's integer value.
  p.IDType = idType >= 0 ? idType : static_cast<int>(kind);
  p.Order = static_cast<qint32>(pictures_.size());
  p.PicType = picType;
  p.Print = print;
  p.FilePath = path;
  pictures_.append({kind, owner, p});
}

bool MemoryFamilySource::HasTable(const QString& table) const {
  return tables_.contains(table.toCaseFolded());
}

QStringList MemoryFamilySource::FieldNames(const QString& table) const {
  auto it = tables_.find(table.toCaseFolded());
  return it == tables_.end() ? QStringList() : it->Fields->Names();
}

int MemoryFamilySource::RowCount(const QString& table) const {
  auto it = tables_.find(table.toCaseFolded());
  return it == tables_.end() ? 0 : static_cast<int>(it->Rows.size());
}

FamilyRecord MemoryFamilySource::Record(const QString& table, RecordId id) const {
  auto it = tables_.find(table.toCaseFolded());
  if (it == tables_.end())
    return {};
  auto row = it->Rows.find(id);
  if (row == it->Rows.end())
    return {};
  // The record keeps the table name as the caller spelled it, not the folded key.
  return FamilyRecord(table, it->Fields, row->second);
}

QList<MarriageLink> MemoryFamilySource::Marriages(RecordId person, SpouseRole role) const {
  QList<MarriageLink> out;
  // The family table is always present because the constructor adds it, so the lookup result is
  // used without a check.
  const Table& t = *tables_.find(QString::fromLatin1(kFamilyTable).toCaseFolded());
  for (const auto& [id, values] : t.Rows) {
    const FamilyRecord r(QString::fromLatin1(kFamilyTable), t.Fields, values);
    const bool husband = role == SpouseRole::Husband;
    // The role picks which spouse column must equal the person, and which order field becomes the
    // link's Order. The link always carries both spouse ids.
    if (r.Int(husband ? u"IDIRHusb" : u"IDIRWife") != person)
      continue;
    out.append(
        {id, r.Int(u"IDIRHusb"), r.Int(u"IDIRWife"), r.Int(husband ? u"HusbOrder" : u"WifeOrder")});
  }
  // Rows come out of the std::map in ascending id order, so ties keep id order. For example, a
  // husband in family 7 with HusbOrder 2 and in family 3 with HusbOrder 1 gets [3, 7].
  std::stable_sort(out.begin(), out.end(),
                   [](const MarriageLink& a, const MarriageLink& b) { return a.Order < b.Order; });
  return out;
}

QList<ChildLink> MemoryFamilySource::Children(RecordId family) const {
  QList<ChildLink> out;
  for (const ChildLink& c : children_) {
    if (c.Family == family)
      out.append(c);
  }
  // Children with equal Order stay in the order AddChild was called.
  std::stable_sort(out.begin(), out.end(),
                   [](const ChildLink& a, const ChildLink& b) { return a.Order < b.Order; });
  return out;
}

std::optional<RecordId> MemoryFamilySource::ParentFamily(RecordId person) const {
  // The first child link added for the person wins when there are several.
  for (const ChildLink& c : children_) {
    if (c.Child == person)
      return c.Family;
  }
  return std::nullopt;
}

QList<EventLink> MemoryFamilySource::Events(OwnerKind kind, RecordId owner) const {
  QList<EventLink> out;
  for (const OwnedEvent& e : events_) {
    if (e.Kind == kind && e.Owner == owner)
      out.append(e.Link);
  }
  // Events with equal Order stay in the order AddEvent was called.
  std::stable_sort(out.begin(), out.end(),
                   [](const EventLink& a, const EventLink& b) { return a.Order < b.Order; });
  return out;
}

std::optional<EventOwner> MemoryFamilySource::OwnerOfEvent(RecordId event) const {
  for (const OwnedEvent& e : events_) {
    if (e.Link.Event == event)
      return EventOwner{e.Kind, e.Owner};
  }
  return std::nullopt;
}

QList<PictureLink> MemoryFamilySource::Pictures(OwnerKind kind, RecordId owner) const {
  QList<PictureLink> out;
  // No sort is needed: insertion order already matches the Order that AddPicture assigned.
  for (const OwnedPicture& p : pictures_) {
    if (p.Kind == kind && p.Owner == owner)
      out.append(p.Link);
  }
  return out;
}

} // namespace sylvoran::testing
