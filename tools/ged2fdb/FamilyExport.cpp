/*
 * Copies a family source into a family file made by FamilyFileBuilder. WriteFamilyFile walks
 * people and then families in record-number order and writes each record through an Exporter. Each
 * record is followed by its events and, for families, its child links. Along the way it gathers
 * the place numbers found in any field starting with IDLR and the event-type numbers of events,
 * and writes those places and types afterwards in ascending order. Exporter keeps the builder's
 * column list per table and reduces each value to what its column can hold, listing shortened text
 * in the result's warnings. The first failed write stops the export with its reason in Error; Ok
 * turns true only after the builder saves the file.
 */
#include "FamilyExport.h"

#include "FamilyFileBuilder.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace sylvoran {

namespace {

// Holds references to the source, builder and result for one export; writes go straight to the
// builder, which must outlive it.
class Exporter {
public:
  // The schema is read for the builder's own version, so these column lists match the tables the
  // builder created; names are case-folded so lookups ignore case as the builder's do.
  Exporter(const FamilySource& source, FamilyFileBuilder& builder, FamilyExportResult& result)
      : source_(source), builder_(builder), result_(result) {
    for (const FamilyTableSchema& t : FamilyFileSchema(builder.Version()))
      schema_.emplace(t.Name.toCaseFolded(), t.Columns);
  }

  // Copies the fields of `record` that the family file's table has, with `extra` over them.
  bool Write(const QString& table, const FamilyRecord& record, const QVariantMap& extra = {}) {
    // A table missing from the schema fails here before the builder is touched.
    const auto it = schema_.find(table.toCaseFolded());
    if (it == schema_.end())
      return Fail(QStringLiteral("no table %1 in the family file").arg(table));
    QVariantMap row;
    for (const JetColumn& c : it->second) {
      // A key in extra wins even when it maps to a null QVariant, which then leaves the column
      // out. A null record, as used for link rows, supplies nothing, so such rows come only from
      // extra.
      QVariant v = extra.contains(c.Name) ? extra.value(c.Name)
                                          : (record.IsNull() ? QVariant() : record.Value(c.Name));
      v = Convert(table, c, v);
      // Invalid results are left out so the builder fills its defaults: 0 for numbers and flags,
      // -99999999 for Long columns ending in SD, NULL otherwise.
      if (v.isValid())
        row.insert(c.Name, v);
    }
    if (!builder_.Add(table, row))
      return Fail(QStringLiteral("%1: %2").arg(table, builder_.LastError()));
    return true;
  }

  // Records the reason and returns false, so callers can return Fail(...) directly; a later
  // failure overwrites an earlier reason.
  bool Fail(const QString& why) {
    result_.Error = why;
    return false;
  }

private:
  // Brings a value into the column's range so the writer's own range checks do not refuse the row.
  // Numbers are clamped rather than refused: a Byte value of 300 becomes 255 and -5 becomes 0.
  QVariant Convert(const QString& table, const JetColumn& c, const QVariant& v) {
    if (!v.isValid() || v.isNull())
      return {};
    switch (c.Type) {
    case JetType::Boolean:
      return v.toInt() != 0;
    case JetType::Byte:
      return std::clamp(v.toInt(), 0, 255);
    case JetType::Integer:
      return std::clamp(v.toInt(), -32768, 32767);
    case JetType::Long:
      return v.toInt();
    case JetType::Double:
      return v.toDouble();
    case JetType::DateTime:
      // A value that does not convert to a valid date time is written as NULL instead of failing
      // the row.
      return v.toDateTime().isValid() ? QVariant(v.toDateTime()) : QVariant();
    case JetType::Text: {
      QString s = v.toString();
      // Length counts UTF-16 units, the same count the writer checks. A 70-character surname in a
      // 60-character column is logged with its full text and written as its first 60 characters.
      if (s.size() > c.Length) {
        result_.Warnings << QStringLiteral("%1.%2 shortened to %3 characters: %4")
                                .arg(table, c.Name)
                                .arg(c.Length)
                                .arg(s);
        s.truncate(c.Length);
      }
      return s;
    }
    case JetType::Memo:
      return v.toString();
    case JetType::Ole:
      // Long binary columns are left NULL, since the writer refuses any other value for them.
      return {};
    }
    return {};
  }

  const FamilySource& source_;
  FamilyFileBuilder& builder_;
  FamilyExportResult& result_;
  std::map<QString, QList<JetColumn>> schema_;
};

// Collects every positive value of a field whose name starts with IDLR, ignoring case (IDLRBirth,
// IDLRDeath and so on), into the set of places to write later. The set drops duplicates, and
// fields starting with IDTR are not collected.
void NotePlaces(const FamilyRecord& r, QSet<RecordId>& places) {
  if (r.IsNull())
    return;
  for (const QString& name : r.Fields()->Names()) {
    if (name.startsWith(QLatin1String("IDLR"), Qt::CaseInsensitive)) {
      const RecordId id = r.Int(name, 0);
      if (id > 0)
        places.insert(id);
    }
  }
}

} // namespace

FamilyExportResult WriteFamilyFile(const FamilySource& source, const QString& path) {
  FamilyExportResult result;
  // The source's version decides the event layout below and, through the builder, which tables
  // exist.
  const int version = source.Version();
  FamilyFileBuilder builder(version);
  // The media folder becomes an extra tblHR setting, which the builder writes after its Version
  // row when saving.
  if (!source.DefaultMediaFolder().isEmpty())
    builder.AddSetting(QStringLiteral("[fs122]"), source.DefaultMediaFolder());
  Exporter out(source, builder, result);
  const QString ir = QString::fromLatin1(kPersonTable);
  const QString mr = QString::fromLatin1(kFamilyTable);
  QSet<RecordId> places;
  QSet<RecordId> eventTypes;
  // Numbers tblEX rows from 1 across all owners, so each link row gets a distinct IDEX.
  int eventLinkId = 0;

  // Writes the events of one person or family and returns false on the first failed write. order
  // restarts for each owner, so each owner's first event gets Order 1.
  auto writeEvents = [&](OwnerKind kind, RecordId owner) {
    int order = 0;
    for (const EventLink& link : source.Events(kind, owner)) {
      const FamilyRecord ev = source.Event(link.Event);
      if (ev.IsNull())
        continue;
      NotePlaces(ev, places);
      if (ev.Int(u"IDET", 0) > 0)
        eventTypes.insert(ev.Int(u"IDET", 0));
      QVariantMap extra{{QStringLiteral("IDType"), static_cast<int>(kind)}};
      // Version 8 and later keep the owner in tblER as IDIDOwner and add one tblEX row per event.
      // Older versions store owner, position and exclusion flag in the tblER row itself.
      if (version >= 8) {
        extra.insert(QStringLiteral("IDIDOwner"), owner);
        extra.insert(QStringLiteral("Private"), link.Private);
        if (!out.Write(QString::fromLatin1(kEventTable), ev, extra))
          return false;
        // Built from extra values only, since tblEX has no source record. IDER is the event's
        // record number, matching the IDER copied into tblER.
        const QVariantMap x{{QStringLiteral("IDEX"), ++eventLinkId},
                            {QStringLiteral("IDType"), static_cast<int>(kind)},
                            {QStringLiteral("IDIR"), owner},
                            {QStringLiteral("IDER"), link.Event},
                            {QStringLiteral("IDERType"), static_cast<int>(kind)},
                            {QStringLiteral("Order"), ++order},
                            {QStringLiteral("Private"), link.Private}};
        if (!out.Write(QString::fromLatin1(kEventLinkTable), FamilyRecord(), x))
          return false;
      } else {
        extra.insert(QStringLiteral("IDIR"), owner);
        extra.insert(QStringLiteral("Order"), ++order);
        extra.insert(QStringLiteral("EventExclude"), link.Private);
        if (!out.Write(QString::fromLatin1(kEventTable), ev, extra))
          return false;
      }
      // Counted only once every row for the event has been written.
      ++result.Events;
    }
    return true;
  };

  // People come in record-number order; a grid row whose person record is null is skipped and not
  // counted.
  for (const PersonGridRow& row : source.PersonGrid(PersonGridOrder::Rin)) {
    const FamilyRecord person = source.Person(row.Idir);
    if (person.IsNull())
      continue;
    NotePlaces(person, places);
    // The || keeps events from being written when the person row failed; either failure ends the
    // export with Ok still false.
    if (!out.Write(ir, person) || !writeEvents(OwnerKind::Person, row.Idir))
      return result;
    ++result.People;
  }
  int childLinkId = 0;
  for (const FamilyGridRow& row : source.FamilyGrid(FamilyGridOrder::Rin)) {
    const FamilyRecord family = source.Family(row.Idmr);
    if (family.IsNull())
      continue;
    NotePlaces(family, places);
    if (!out.Write(mr, family) || !writeEvents(OwnerKind::Family, row.Idmr))
      return result;
    ++result.Families;
    // Each child link gets its own IDCR from 1, and its family, child and order are taken from the
    // link as given.
    for (const ChildLink& c : source.Children(row.Idmr)) {
      const QVariantMap x{{QStringLiteral("IDCR"), ++childLinkId},
                          {QStringLiteral("IDMR"), c.Family},
                          {QStringLiteral("IDIR"), c.Child},
                          {QStringLiteral("Order"), c.Order}};
      if (!out.Write(QString::fromLatin1(kChildTable), FamilyRecord(), x))
        return result;
      ++result.ChildLinks;
    }
  }
  // Places are written only after people, families and events, so every IDLR number is collected
  // first. Sorting gives a fixed order, which QSet iteration does not.
  QList<RecordId> sorted(places.begin(), places.end());
  std::sort(sorted.begin(), sorted.end());
  for (RecordId id : sorted) {
    const FamilyRecord place = source.Record(QString::fromLatin1(kLocationTable), id);
    // A number with no place record is skipped and not counted.
    if (place.IsNull())
      continue;
    if (!out.Write(QString::fromLatin1(kLocationTable), place))
      return result;
    ++result.Places;
  }
  QList<RecordId> types(eventTypes.begin(), eventTypes.end());
  std::sort(types.begin(), types.end());
  for (RecordId id : types) {
    const FamilyRecord type = source.Record(QString::fromLatin1(kEventTypeTable), id);
    // Event types are written but not counted in the result.
    if (!type.IsNull() && !out.Write(QString::fromLatin1(kEventTypeTable), type))
      return result;
  }
  // Saving writes the tblHR rows and then the whole file; the generic message covers a failure
  // that left no reason in the builder.
  if (!builder.Save(path)) {
    result.Error = builder.LastError().isEmpty() ? QStringLiteral("could not write %1").arg(path)
                                                 : builder.LastError();
    return result;
  }
  result.Ok = true;
  return result;
}

} // namespace sylvoran
