/*
 * Holds the decisions of the database link dialog as plain functions. It keeps a fixed table of
 * captions, tables and templates for each record kind and finds the kind a stored table name
 * stands for. It reads the field list and a record's caption from an open family source, checks
 * the brackets of an import format, and writes a chosen link into the chart. The dialog reads
 * KindInfo for every text that depends on the kind and calls ApplyTreeLink last, after the user
 * confirms. ApplyTreeLink is the only function here that changes the chart.
 */
#include "linkedtext/TreeLinkEdit.h"

#include "dates/DateSettings.h"
#include "dates/OlbranDate.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "treeimport/BoxTextEngine.h"

#include <algorithm>

namespace sylvoran {

// Entries follow the enum's order (Person, Family, Event), so the enum value indexes the array
// directly.
const LinkKindInfo& KindInfo(LinkRecordKind kind) {
  static const LinkKindInfo kinds[] = {
      {QStringLiteral("Select person"),
       QStringLiteral("Person &RIN"),
       QStringLiteral("Person"),
       QString::fromLatin1(kPersonTable),
       {QStringLiteral("Name"), QStringLiteral("Child's name"), QStringLiteral("Person details")},
       {ImportTemplate::Name, ImportTemplate::ChildName, ImportTemplate::PersonDetails},
       true},
      {QStringLiteral("Select family"),
       QStringLiteral("Family &RIN"),
       QStringLiteral("Family"),
       QString::fromLatin1(kFamilyTable),
       {QStringLiteral("Marriage details"), QStringLiteral("Marriage indicator")},
       {ImportTemplate::MarriageDetails, ImportTemplate::MarriageIndicator},
       true},
      {QStringLiteral("Select event"),
       QStringLiteral("Event &RIN"),
       QStringLiteral("Event"),
       QString::fromLatin1(kEventTable),
       {QStringLiteral("Events")},
       {ImportTemplate::Event},
       false},
  };
  // An out-of-range kind is clamped instead of reading past the array: a value of 5 gives the
  // Event entry and -1 gives the Person entry.
  return kinds[std::clamp(int(kind), 0, 2)];
}

LinkRecordKind KindOfTable(const QString& table) {
  if (table == QLatin1String(kPersonTable))
    return LinkRecordKind::Person;
  if (table == QLatin1String(kFamilyTable))
    return LinkRecordKind::Family;
  return LinkRecordKind::Event;
}

QStringList LinkFieldList(const FamilySource* source, LinkRecordKind kind) {
  QStringList out;
  if (!source)
    return out;
  // Names beginning with "~" are left out. The rest are turned into display names and sorted
  // without regard to case, so "age" comes before "Birth".
  for (const QString& f : source->FieldNames(KindInfo(kind).Table)) {
    if (!f.startsWith(u'~'))
      out << FriendlyFieldName(f);
  }
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return out;
}

std::optional<QString> LinkRecordDisplay(const FamilySource& source, LinkRecordKind kind,
                                         RecordId id, const DateSettings& dates) {
  const FamilyRecord r = source.Record(KindInfo(kind).Table, id);
  if (r.IsNull())
    return std::nullopt;
  switch (kind) {
  case LinkRecordKind::Person:
    return r.Text(u"GivenName") + u' ' + r.Text(u"Surname");
  case LinkRecordKind::Family:
    return r.Text(u"HusbGivenName") + u' ' + r.Text(u"HusbSurname") + QStringLiteral(" = ") +
           r.Text(u"WifeGivenName") + u' ' + r.Text(u"WifeSurname");
  case LinkRecordKind::Event:
    break;
  }
  // An event: its owner first.
  QString owner;
  // A nonzero IDType makes the owner a family, shown with "M"; otherwise the owner is a person,
  // shown with "P".
  const bool family = r.Int(u"IDType") != 0;
  // Sources at version 8 or later look the owner up, and an owner that is missing or zero shows as
  // "[P?]" or "[M?]". Older sources take the owner number straight from the event's IDIR field.
  if (source.Version() >= 8) {
    const std::optional<EventOwner> o = source.OwnerOfEvent(id);
    if (o && o->Owner)
      owner = (family ? QStringLiteral("[M") : QStringLiteral("[P")) + QString::number(*o->Owner) +
              QStringLiteral("] ");
    else
      owner = family ? QStringLiteral("[M?] ") : QStringLiteral("[P?] ");
  } else {
    owner = (family ? QStringLiteral("[M") : QStringLiteral("[P")) + r.Text(u"IDIR") +
            QStringLiteral("] ");
  }
  QString text = owner + source.EventTypeText(r.Int(u"IDET")) + QStringLiteral(", ") +
                 QString::fromStdString(OlbranDateToText(r.Text(u"EventD").toStdString(), dates));
  // The place is appended only when its location record exists, so an event without a place ends
  // after the date.
  const RecordId place = r.Int(u"IDLREvent");
  if (!source.Record(QString::fromLatin1(kLocationTable), place).IsNull())
    text += QStringLiteral(", ") + source.LocationText(place);
  return text;
}

// Only one trailing line break is removed: "a\r\n\r\n" becomes "a\r\n", and a lone "\r" or "\n"
// counts as one break.
QString TrimFormat(const QString& format) {
  QString f = format;
  if (f.endsWith(QLatin1String("\r\n")))
    f.chop(2);
  else if (f.endsWith(u'\n') || f.endsWith(u'\r'))
    f.chop(1);
  return f;
}

FormatCheck CheckImportFormat(const QString& format, const QStringList& tableFields) {
  const QString f = TrimFormat(format);
  // Takes up to ten characters around the offending position, starting four before it. At position
  // 2 the excerpt starts at 0.
  auto excerpt = [&](qsizetype at) { return f.mid(std::max<qsizetype>(0, at - 4), 10); };
  auto error = [](int format, const QString& arg) {
    return FillPlaceholders(Catalogue::Current().Str(format), {arg});
  };
  // Holds the position of the unmatched "<", or -1 outside a reference. A second "<" before the
  // ">" fails as nesting.
  qsizetype open = -1;
  for (qsizetype i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == u'<') {
      if (open >= 0)
        return {false, error(Str::UnexpectedLess, excerpt(i))};
      open = i;
    } else if (c == u'>') {
      if (open < 0)
        return {false, error(Str::UnexpectedGreater, excerpt(i))};
      // The text between the brackets must resolve to a field reference whose field is one of the
      // table's fields, compared ignoring case.
      const QString name = f.mid(open + 1, i - open - 1);
      const TFieldReference ref = ResolveReference(name);
      const bool known =
          ref.Valid && std::any_of(tableFields.begin(), tableFields.end(), [&](const QString& t) {
            return t.compare(ref.Field, Qt::CaseInsensitive) == 0;
          });
      if (!known)
        return {false, error(Str::UnknownField, name)};
      open = -1;
    }
  }
  // A reference still open at the end fails with an empty detail.
  if (open >= 0)
    return {false, QString()};
  return {};
}

void ApplyTreeLink(ChartDocument& document, TChartText& text, const LinkChoice& choice) {
  // The undo step is recorded before any change, so undoing it restores the old link.
  document.CopyElementList(uaTreeLink, text.Text);
  // The undo step may have replaced the live elements by copies: find the element again.
  TChartText* live = dynamic_cast<TChartText*>(FindById(text.Id, document.Elements()));
  TChartText& t = live ? *live : text;
  std::vector<TDBLink>& dbs = document.DatabaseList();
  const int32_t old = t.Link.DatabaseIndex;
  // The old database's count is lowered only when it is positive, so an unlinked or out-of-range
  // index leaves the counts alone.
  if (old >= 0 && size_t(old) < dbs.size() && dbs[size_t(old)].UseCount > 0)
    --dbs[size_t(old)].UseCount;
  int32_t index = choice.DatabaseIndex;
  // Any index at or past the end appends one new entry named NewDatabase and links to it. With two
  // databases, index 2 becomes the new entry 2.
  if (index >= 0 && size_t(index) >= dbs.size()) {
    TDBLink added;
    added.FileName = choice.NewDatabase;
    dbs.push_back(added);
    index = int32_t(dbs.size() - 1);
  }
  // A negative choice unlinks the text. The table, record, format and lock then keep their
  // previous values.
  t.Link.DatabaseIndex = index < 0 ? -1 : index;
  if (index >= 0) {
    ++dbs[size_t(index)].UseCount;
    t.Link.TableName = KindInfo(choice.Kind).Table;
    t.Link.RecordId = choice.RecordId;
    t.Link.ImportFormat = choice.ImportFormat;
    t.Link.Locked = choice.Locked ? 1 : 0;
  }
}

} // namespace sylvoran
