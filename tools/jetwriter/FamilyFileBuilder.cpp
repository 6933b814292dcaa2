/*
 * Describes the tables and columns of a family file for a given version and writes rows into them
 * through a JetWriter. FamilyFileSchema builds the table list. The FamilyFileBuilder constructor
 * creates one writer table per listed table not named in omit, keeping each table's handle and a
 * case-folded column index. Add turns a name/value map into a full positional row with defaults
 * and hands it to the writer. The Version row and the settings gathered by AddSetting are written
 * by Flush only when Save runs, so they follow any rows added to tblHR directly.
 */
#include "FamilyFileBuilder.h"

namespace sylvoran {

namespace {

// Each one-letter helper builds a column of one type with length 0; only T takes a real length,
// which the writer uses for Text.
JetColumn L(const char* name) {
  return {QString::fromLatin1(name), JetType::Long, 0};
}
JetColumn I(const char* name) {
  return {QString::fromLatin1(name), JetType::Integer, 0};
}
JetColumn B(const char* name) {
  return {QString::fromLatin1(name), JetType::Byte, 0};
}
JetColumn Y(const char* name) {
  return {QString::fromLatin1(name), JetType::Boolean, 0};
}
JetColumn T(const char* name, int length) {
  return {QString::fromLatin1(name), JetType::Text, length};
}
JetColumn M(const char* name) {
  return {QString::fromLatin1(name), JetType::Memo, 0};
}
JetColumn D(const char* name) {
  return {QString::fromLatin1(name), JetType::DateTime, 0};
}

// A date as the family file keeps it: text, its sort number and its place.
void Dated(QList<JetColumn>& cols, const char* stem, const char* place) {
  // For stem Birth with place IDLRBirth this adds BirthD (text, 60), BirthSD (long) and IDLRBirth
  // (long). A null place, as for MarEnd, adds only the first two.
  cols << T((QByteArray(stem) + "D").constData(), 60) << L((QByteArray(stem) + "SD").constData());
  if (place)
    cols << L(place);
}

} // namespace

QList<FamilyTableSchema> FamilyFileSchema(int version) {
  // Version 8 and later add ID after the record number in people and marriages, change tblER's
  // owner fields and add tblEX; the other tables are the same for every version.
  const bool v8 = version >= 8;
  QList<FamilyTableSchema> s;
  // tblHR comes first and receives the Version row and the settings when Flush runs.
  s.append({QStringLiteral("tblHR"), {L("IDHR"), T("Item", 50), T("Setting", 255)}});

  QList<JetColumn> person = {L("IDIR")};
  if (v8)
    person << L("ID");
  person << T("Surname", 60) << T("GivenName", 80) << T("Prefix", 20) << T("Suffix", 20)
         << T("Nickname", 40) << B("Gender") << B("Living") << B("Private");
  Dated(person, "Birth", "IDLRBirth");
  Dated(person, "Chris", "IDLRChris");
  Dated(person, "Death", "IDLRDeath");
  Dated(person, "Buried", "IDLRBuried");
  Dated(person, "Baptism", "IDTRBaptism");
  person << B("BaptismKind");
  Dated(person, "Endow", "IDTREndow");
  Dated(person, "Confirmation", "IDTRConfirmation");
  Dated(person, "Initiatory", "IDTRInitiatory");
  person << T("Occupation", 100) << L("IDAR") << Y("Flagged") << D("LastChanged") << M("Notes");
  s.append({QStringLiteral("tblIR"), person});

  QList<JetColumn> marriage = {L("IDMR")};
  if (v8)
    marriage << L("ID");
  marriage << L("IDIRHusb") << L("IDIRWife") << I("HusbOrder") << I("WifeOrder")
           << T("HusbSurname", 60) << T("HusbGivenName", 80) << T("WifeSurname", 60)
           << T("WifeGivenName", 80);
  Dated(marriage, "Mar", "IDLRMar");
  Dated(marriage, "MarEnd", nullptr);
  Dated(marriage, "Seal", "IDTRSeal");
  marriage << L("IDMS") << B("Private") << L("IDAR") << M("Notes");
  s.append({QStringLiteral("tblMR"), marriage});

  // Both layouts start with IDER and IDType and share every column from IDET on; only the owner
  // fields between them differ.
  QList<JetColumn> event = {L("IDER"), I("IDType")};
  if (v8)
    event << L("IDIDOwner") << B("Private");
  else
    event << L("IDIR") << I("Order") << B("EventExclude");
  event << L("IDET") << T("Desc", 100) << M("Description");
  Dated(event, "Event", "IDLREvent");
  event << L("IDAR") << T("Age", 20) << T("Cause", 100);
  s.append({QStringLiteral("tblER"), event});

  // tblEX exists only from version 8, so older files have no event-link rows.
  if (v8)
    s.append(
        {QStringLiteral("tblEX"),
         {L("IDEX"), I("IDType"), L("IDIR"), L("IDER"), I("IDERType"), I("Order"), B("Private")}});
  s.append({QStringLiteral("tblET"), {L("IDET"), T("EventType", 60), T("GedTag", 10)}});
  s.append({QStringLiteral("tblCR"),
            {L("IDCR"), L("IDMR"), L("IDIR"), I("Order"), B("RelFather"), B("RelMother")}});
  s.append({QStringLiteral("tblLR"),
            {L("IDLR"),
             T("Location", 255),
             T("ShortName", 60),
             {QStringLiteral("Latitude"), JetType::Double, 0},
             {QStringLiteral("Longitude"), JetType::Double, 0}}});
  s.append({QStringLiteral("tblAR"),
            {L("IDAR"), T("Address1", 100), T("Address2", 100), T("City", 60), T("State", 60),
             T("ZipCode", 20), T("Country", 60), T("Phone", 40), B("Private")}});
  s.append({QStringLiteral("tblTR"), {L("IDTR"), T("Temple", 100), T("Code", 10)}});
  s.append({QStringLiteral("tblMS"), {L("IDMS"), T("MarStatus", 60)}});
  s.append({QStringLiteral("tblBR"),
            {L("IDBR"), I("IDType"), L("IDIR"), I("Order"), L("IDBPPic"), T("PicName", 255),
             B("PicPrint"), B("PicType"), T("Caption", 255)}});
  s.append({QStringLiteral("tblBP"), {L("IDBP"), T("PicPath", 255)}});
  return s;
}

FamilyFileBuilder::FamilyFileBuilder(int version, const QStringList& omit)
    : version_(version), versionText_(QString::number(version)),
      writer_(std::make_unique<JetWriter>()) {
  // Omitted names are case-folded so omit matches table names regardless of case; an Add to an
  // omitted table later fails as an unknown table.
  QStringList omitted;
  for (const QString& o : omit)
    omitted << o.toCaseFolded();
  for (const FamilyTableSchema& t : FamilyFileSchema(version)) {
    if (omitted.contains(t.Name.toCaseFolded()))
      continue;
    TableInfo info;
    // A failed AddTable returns -1 and leaves its reason in error_; the table is still recorded,
    // so rows for it are refused by the writer.
    info.Handle = writer_->AddTable(t.Name, t.Columns, &error_);
    info.Columns = t.Columns;
    // ByName maps each case-folded column name to its position, which Add uses to place values.
    for (int i = 0; i < t.Columns.size(); ++i)
      info.ByName.insert(t.Columns[i].Name.toCaseFolded(), i);
    tables_.insert(t.Name.toCaseFolded(), info);
  }
}

FamilyFileBuilder::~FamilyFileBuilder() = default;

void FamilyFileBuilder::SetVersionText(const QString& text) {
  versionText_ = text;
}

void FamilyFileBuilder::AddSetting(const QString& item, const QString& setting) {
  settings_.append({item, setting});
}

// Runs once: later calls return true without writing again, even if the first call stopped part
// way.
bool FamilyFileBuilder::Flush() {
  if (versionWritten_)
    return true;
  versionWritten_ = true;
  // With tblHR omitted neither the Version row nor any setting is written, and this is not an
  // error.
  if (!tables_.contains(QStringLiteral("tblhr")))
    return true;
  // IDHR numbers run from 1. The Version row takes 1 when written and settings follow in the order
  // added; with version 0 the first setting takes 1.
  int id = 1;
  if (version_ > 0 &&
      !Add(QStringLiteral("tblHR"), {{QStringLiteral("IDHR"), id++},
                                     {QStringLiteral("Item"), QStringLiteral("Version")},
                                     {QStringLiteral("Setting"), versionText_}}))
    return false;
  for (const auto& [item, setting] : settings_)
    if (!Add(QStringLiteral("tblHR"), {{QStringLiteral("IDHR"), id++},
                                       {QStringLiteral("Item"), item},
                                       {QStringLiteral("Setting"), setting}}))
      return false;
  return true;
}

bool FamilyFileBuilder::Add(const QString& table, const QVariantMap& fields) {
  const auto it = tables_.constFind(table.toCaseFolded());
  if (it == tables_.constEnd()) {
    error_ = QStringLiteral("no table %1").arg(table);
    return false;
  }
  const TableInfo& info = *it;
  // Every column starts as a null QVariant, which the writer stores as NULL; number columns are
  // then given their defaults.
  QList<QVariant> row(info.Columns.size());
  for (int i = 0; i < info.Columns.size(); ++i) {
    const JetColumn& c = info.Columns[i];
    // In tblIR, BirthSD (a Long ending in SD) starts as -99999999, IDLRBirth as 0, and GivenName
    // stays NULL. Boolean, Double and DateTime columns always stay NULL until given.
    if (c.Type == JetType::Long || c.Type == JetType::Integer || c.Type == JetType::Byte)
      row[i] = (c.Name.endsWith(QLatin1String("SD")) && c.Type == JetType::Long) ? -99999999 : 0;
  }
  for (auto f = fields.constBegin(); f != fields.constEnd(); ++f) {
    // An unknown field refuses the whole row before anything reaches the writer.
    const int col = info.ByName.value(f.key().toCaseFolded(), -1);
    if (col < 0) {
      error_ = QStringLiteral("no field %1 in %2").arg(f.key(), table);
      return false;
    }
    // A later key that folds to the same column overwrites an earlier one. The value is passed as
    // given and checked by the writer.
    row[col] = f.value();
  }
  return writer_->AddRow(info.Handle, row, &error_);
}

// Flush must come before the writer saves, because finishing the writer refuses any further rows.
bool FamilyFileBuilder::Save(const QString& path) {
  if (!Flush())
    return false;
  return writer_->Save(path, &error_);
}

} // namespace sylvoran
