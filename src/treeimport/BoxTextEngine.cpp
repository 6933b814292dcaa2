#include "treeimport/BoxTextEngine.h"

#include "chart/ChartText.h"
#include "dates/OlbranDate.h"

#include <QRegularExpression>

namespace sylvoran {

namespace {

// Fields whose names begin with one of these hold family-file date strings.
constexpr QStringView kDatePrefixes[] = {
    u"BirthD",        u"ChrisD",      u"DeathD", u"BuriedD", u"BaptismD", u"EndowD",
    u"ConfirmationD", u"InitiatoryD", u"MarD",   u"MarEndD", u"SealD",    u"EventD",
};

bool IsDateField(const QString& field) {
  for (QStringView p : kDatePrefixes) {
    if (field.startsWith(p, Qt::CaseInsensitive))
      return true;
  }
  return false;
}

// Letters present, none of them lower case.
bool WrittenInCapitals(QStringView s) {
  bool letter = false;
  for (QChar c : s) {
    if (c.isLetter()) {
      letter = true;
      if (c.isLower())
        return false;
    }
  }
  return letter;
}

QString MemoText(const QString& text) {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
  return text.split(breaks).join(QStringLiteral("\r\n")).trimmed();
}

} // namespace

const std::vector<TFriendlyPrefix>& FriendlyPrefixes() {
  static const std::vector<TFriendlyPrefix> prefixes = {
      {u"Address", u"IDAR"},    {u"EventType", u"IDET"}, {u"Event", u"IDER"},
      {u"Person", u"IDIR"},     {u"Location", u"IDLR"},  {u"Marriage", u"IDMR"},
      {u"MarrStatus", u"IDMS"}, {u"Temple", u"IDTR"},
  };
  return prefixes;
}

TFieldReference ResolveReference(const QString& name) {
  TFieldReference ref;
  if (!name.startsWith(u'\'')) {
    ref.Field = name;
    ref.Capitals = WrittenInCapitals(name);
    ref.Valid = !name.isEmpty();
    return ref;
  }
  const QStringView rest = QStringView(name).mid(1);
  const TFriendlyPrefix* best = nullptr;
  for (const TFriendlyPrefix& p : FriendlyPrefixes()) {
    if (rest.startsWith(p.Friendly, Qt::CaseInsensitive) &&
        (!best || p.Friendly.size() > best->Friendly.size()))
      best = &p;
  }
  if (!best)
    return ref;
  ref.Field = best->Field.toString() + rest.mid(best->Friendly.size()).toString();
  ref.Capitals = WrittenInCapitals(rest.left(best->Friendly.size()));
  ref.Valid = true;
  return ref;
}

QString FriendlyFieldName(const QString& field) {
  if (field.size() <= 4 || !field.startsWith(u"ID"))
    return field;
  const QStringView code = QStringView(field).mid(2, 2);
  for (const TFriendlyPrefix& p : FriendlyPrefixes()) {
    if (p.Field.mid(2) != code)
      continue;
    const QString friendly = u'\'' + p.Friendly.toString() + field.mid(4);
    // Shown by its friendly name only when that name leads back to the field (so that
    // "IDERType" is not shown as the event type's "'EventType").
    const TFieldReference back = ResolveReference(friendly);
    return back.Valid && back.Field == field ? friendly : field;
  }
  return field;
}

QString TemplateTable(int templateType) {
  switch (templateType) {
  case ImportTemplate::MarriageDetails:
  case ImportTemplate::MarriageIndicator:
    return QString::fromLatin1(kFamilyTable);
  case ImportTemplate::Event:
    return QString::fromLatin1(kEventTable);
  case ImportTemplate::Address:
    return QString::fromLatin1(kAddressTable);
  default:
    return QString::fromLatin1(kPersonTable);
  }
}

QString ApplyReplacements(const QString& text, const std::vector<TReplacement>& rules) {
  QString result = text;
  for (const TReplacement& rule : rules) {
    if (rule.Find.isEmpty())
      continue; // nothing to find: an empty find text would match everywhere for ever
    const Qt::CaseSensitivity cs = rule.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype pos = 0;
    while (true) {
      const qsizetype at = result.indexOf(rule.Find, pos, cs);
      if (at < 0)
        break;
      result.replace(at, rule.Find.size(), rule.With);
      pos = at + rule.With.size();
    }
  }
  return result;
}

TBoxTextEngine::TBoxTextEngine(const FamilySource& source, const ImportOptions& options,
                               const DateSettings& dates, const ReplaceSettings& replace,
                               TBoxTextPrivacy privacy)
    : source_(source), options_(options), dates_(dates), replace_(replace), privacy_(privacy) {}

QString TBoxTextEngine::TemplateText(const QStringList& lines) {
  return lines.join(QStringLiteral("\r\n"));
}

QString TBoxTextEngine::FillTemplate(const QString& templ, const FamilyRecord& record) const {
  return Fill(templ, record, 0);
}

// The walk: "<" starts a reference (a second "<" inside one ends the walk), ">" ends it and
// puts its value into the line (a ">" outside a reference ends the walk). At each line feed the
// line goes into the result, unless "Ignore lines with no data" is on and the line has a
// reference but none of its references gave anything. Lines not ended when the walk stops are
// dropped; the result loses its last line break.
QString TBoxTextEngine::Fill(const QString& templ, const FamilyRecord& record, int depth) const {
  QString text = templ;
  if (!text.endsWith(u'\n'))
    text += QStringLiteral("\r\n");
  QString result;
  QString line;
  QString name;
  bool inReference = false;
  bool lineHasReference = false;
  bool lineHasData = false;
  for (QChar c : std::as_const(text)) {
    if (c == u'<') {
      if (inReference)
        break;
      inReference = true;
      lineHasReference = true;
      name.clear();
    } else if (c == u'>') {
      if (!inReference)
        break;
      inReference = false;
      const QString value = ReferenceValue(name, record, depth);
      if (!value.isEmpty()) {
        line += value;
        lineHasData = true;
      }
    } else if (inReference) {
      name += c;
    } else {
      line += c;
      if (c == u'\n') {
        if (!(options_.IgnoreBlankLines && lineHasReference && !lineHasData))
          result += line;
        line.clear();
        lineHasData = false;
        // A plain text line after a reference is kept: each line is judged by itself.
        lineHasReference = false;
      }
    }
  }
  if (result.endsWith(QStringLiteral("\r\n")))
    result.chop(2);
  return result;
}

QString TBoxTextEngine::ReferenceValue(const QString& name, const FamilyRecord& record,
                                       int depth) const {
  if (record.IsNull())
    return {};
  const TFieldReference ref = ResolveReference(name);
  if (!ref.Valid)
    return {};
  QString value = FieldValue(ref.Field, record, depth);
  if (ref.Capitals)
    value = value.toUpper();
  return value;
}

QString TBoxTextEngine::FieldValue(const QString& field, const FamilyRecord& record,
                                   int depth) const {
  if (!record.HasField(field))
    return {};
  if (IsDateField(field)) {
    if (privacy_.KeepBirthsPrivate &&
        (field.startsWith(u"BirthD", Qt::CaseInsensitive) ||
         field.startsWith(u"ChrisD", Qt::CaseInsensitive)) &&
        record.Int(u"Living", 0) != 0)
      return {}; // the birth of someone living is kept private
    const std::string stored = record.Text(field).toStdString();
    return QString::fromStdString(OlbranDateToText(stored, dates_)).trimmed();
  }
  const QStringView code = QStringView(field).left(4);
  const auto number = [&] { return record.Int(field, 0); };
  if (code.compare(u"IDLR", Qt::CaseInsensitive) == 0)
    return source_.LocationText(number(), options_.ShortLocations);
  if (code.compare(u"IDTR", Qt::CaseInsensitive) == 0) {
    // A baptism of kind 0 names a place rather than a temple.
    if (field.compare(u"IDTRBaptism", Qt::CaseInsensitive) == 0 &&
        record.HasField(u"BaptismKind") && record.Int(u"BaptismKind", -1) == 0)
      return source_.LocationText(number(), options_.ShortLocations);
    return source_.TempleText(number());
  }
  if (code.compare(u"IDMS", Qt::CaseInsensitive) == 0)
    return source_.MarStatusText(number());
  if (code.compare(u"IDET", Qt::CaseInsensitive) == 0)
    return source_.EventTypeText(number());
  if (code.compare(u"IDAR", Qt::CaseInsensitive) == 0) {
    // An address is filled from the address template, which cannot name another address.
    if (depth > 0)
      return {};
    const FamilyRecord address = source_.Address(number());
    if (address.IsNull())
      return {};
    if (!privacy_.PrivateRecords && address.Int(u"Private", 0) != 0)
      return {};
    return Fill(TemplateText(options_.Templates[ImportTemplate::Address]), address, depth + 1);
  }
  if (record.Kind(field) == FieldKind::Memo)
    return MemoText(record.Text(field));
  return record.Text(field).trimmed();
}

QString TBoxTextEngine::LinkText(const TTreeLink& link, bool updating) const {
  FamilyRecord record;
  if (link.TableName == QLatin1String(kPersonTable))
    record = source_.Person(link.RecordId);
  else if (link.TableName == QLatin1String(kFamilyTable))
    record = source_.Family(link.RecordId);
  else if (link.TableName == QLatin1String(kEventTable))
    record = source_.Event(link.RecordId);
  if (record.IsNull())
    return {};
  QString text = FillTemplate(link.ImportFormat, record);
  if (updating ? replace_.DuringUpdate : replace_.DuringImport)
    text = ApplyReplacements(text, replace_.Rules);
  return text;
}

} // namespace sylvoran
