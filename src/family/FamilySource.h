#pragma once

#include "family/FamilyRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sylvoran {

// Table names of the family file. Every source presents its data under these names and with
// the family file's field names ("Surname", "GivenName", "BirthD", "IDLRBirth", ...).
inline constexpr const char* kSettingsTable = "tblHR";      // "Item", "Setting"
inline constexpr const char* kPersonTable = "tblIR";        // by "IDIR"
inline constexpr const char* kFamilyTable = "tblMR";        // by "IDMR"
inline constexpr const char* kEventTable = "tblER";         // by "IDER"
inline constexpr const char* kEventLinkTable = "tblEX";     // links of owners to events (v8+)
inline constexpr const char* kEventTypeTable = "tblET";     // by "IDET", "EventType"
inline constexpr const char* kChildTable = "tblCR";         // "IDMR", "IDIR", "Order"
inline constexpr const char* kLocationTable = "tblLR";      // by "IDLR", "Location", "ShortName"
inline constexpr const char* kAddressTable = "tblAR";       // by "IDAR"
inline constexpr const char* kTempleTable = "tblTR";        // by "IDTR", "Temple"
inline constexpr const char* kMarStatusTable = "tblMS";     // by "IDMS", "MarStatus"
inline constexpr const char* kPictureTable = "tblBR";       // pictures of people and families
inline constexpr const char* kPictureFolderTable = "tblBP"; // by "IDBP", "PicPath"

// A sort date ("BirthSD", "ChrisSD", "MarSD", ...) that says "no date".
inline constexpr qint32 kNoSortDate = -99999999;

// Owner kinds of events and pictures ("IDType").
enum class OwnerKind : int { Person = 0, Family = 20 };

// Which side of the marriage table a person is looked up on: "IDIRHusb" by "HusbOrder" or
// "IDIRWife" by "WifeOrder".
enum class SpouseRole { Husband, Wife };

// One marriage of a person, in the person's order.
struct MarriageLink {
  RecordId Family = 0;  // "IDMR"
  RecordId Husband = 0; // "IDIRHusb"
  RecordId Wife = 0;    // "IDIRWife"
  qint32 Order = 0;     // "HusbOrder" or "WifeOrder", by the role asked for
};

// One child of a family, in child order ("tblCR").
struct ChildLink {
  RecordId Child = 0;  // "IDIR"
  RecordId Family = 0; // "IDMR"
  qint32 Order = 0;    // "Order"
};

// One event of an owner, in the owner's order.
struct EventLink {
  RecordId Event = 0; // "IDER"
  qint32 Order = 0;
  // The row is private: "Private" (version 8 and later, from "tblEX") or "EventExclude"
  // (earlier files, from "tblER") is not 0.
  bool Private = false;
};

// Who an event belongs to.
struct EventOwner {
  OwnerKind Kind = OwnerKind::Person;
  // "IDIR" of the person or "IDMR" of the family; std::nullopt when the owner was not found.
  std::optional<RecordId> Owner;
};

// One row of the picture table of an owner, in the owner's order.
struct PictureLink {
  RecordId Id = 0;    // "IDBR"
  qint32 IDType = 0;  // owner kind of the row (0..4 people, 20 families)
  qint32 Order = 0;   // "Order"
  qint32 PicType = 0; // "PicType": only 0 is a picture file
  bool Print = false; // "PicPrint" is 1
  QString Folder;     // "PicPath" of the folder row, as stored (markers and backslashes kept)
  QString Name;       // "PicName"
  QString FilePath;   // the full local path: markers replaced, native separators
};

// The two selection grids: one row per person ("IDIR" > 0) or family ("IDMR" > 0). People
// whose birth place (families whose marriage place) is not in "tblLR" are listed with an
// empty place.
enum class PersonGridOrder { Rin, Surname, GivenName, BirthDate, BirthPlace };
enum class FamilyGridOrder { Rin, HusbandName, WifeName, MarriageDate, MarriagePlace };

struct PersonGridRow {
  RecordId Idir = 0;
  QString Surname;
  QString GivenName;
  QString BirthD;   // stored date string
  QString Location; // birth place, "" when none
  QString ChrisD;
  qint32 BirthSD = kNoSortDate;
  qint32 ChrisSD = kNoSortDate;
};

struct FamilyGridRow {
  RecordId Idmr = 0;
  QString HusbSurname;
  QString HusbGivenName;
  QString WifeSurname;
  QString WifeGivenName;
  QString MarD;     // stored date string
  QString Location; // marriage place, "" when none
  qint32 MarSD = kNoSortDate;
};

// Read-only access to one family data source: the Jet family file or the temporary database
// of a GEDCOM import. Tree builders, box texts and linked text read everything through here.
// All lookups are by the family file's table and field names; field names ignore case.
class FamilySource {
public:
  virtual ~FamilySource() = default;

  // Full path of the file the data comes from.
  virtual QString FileName() const = 0;
  // The file's version ("Version" in "tblHR"); decides where event links are kept.
  virtual int Version() const = 0;
  // "[fs122]" of "tblHR": the default media folder, "" when none.
  virtual QString DefaultMediaFolder() const = 0;

  virtual bool HasTable(const QString& table) const = 0;
  // Column names of a table in the table's order; empty for an unknown table.
  virtual QStringList FieldNames(const QString& table) const = 0;
  // Rows of a table; 0 for an unknown table.
  virtual int RowCount(const QString& table) const = 0;

  // A row by its record number, for the tables that have one: "tblIR" (IDIR), "tblMR" (IDMR),
  // "tblER" (IDER), "tblLR" (IDLR), "tblAR" (IDAR), "tblTR" (IDTR), "tblMS" (IDMS),
  // "tblET" (IDET), "tblBP" (IDBP). A null record when the table or the row is missing.
  virtual FamilyRecord Record(const QString& table, RecordId id) const = 0;

  // The marriages of a person on the given side, in order of "HusbOrder"/"WifeOrder".
  virtual QList<MarriageLink> Marriages(RecordId person, SpouseRole role) const = 0;
  // The children of a family in child order.
  virtual QList<ChildLink> Children(RecordId family) const = 0;
  // The marriage of the first "tblCR" row of the person; std::nullopt when there is none.
  virtual std::optional<RecordId> ParentFamily(RecordId person) const = 0;
  // The events of a person or family in their order, private ones included (flagged).
  virtual QList<EventLink> Events(OwnerKind kind, RecordId owner) const = 0;
  // The owner of an event; std::nullopt when the event does not exist.
  virtual std::optional<EventOwner> OwnerOfEvent(RecordId event) const = 0;
  // The picture rows of a person or family in their order (no filtering by print flag or
  // picture type: the caller decides).
  virtual QList<PictureLink> Pictures(OwnerKind kind, RecordId owner) const = 0;

  // The selection grids, ordered as asked, text compared without regard to case.
  virtual QList<PersonGridRow> PersonGrid(PersonGridOrder order) const = 0;
  virtual QList<FamilyGridRow> FamilyGrid(FamilyGridOrder order) const = 0;

  // Problems met while reading the file so far (a damaged file), each once, in the order met;
  // empty when all went well.
  virtual QStringList ReadProblems() const { return {}; }

  // Conveniences over Record().
  FamilyRecord Person(RecordId idir) const { return Record(kPersonTable, idir); }
  FamilyRecord Family(RecordId idmr) const { return Record(kFamilyTable, idmr); }
  FamilyRecord Event(RecordId ider) const { return Record(kEventTable, ider); }
  FamilyRecord Address(RecordId idar) const { return Record(kAddressTable, idar); }
  // "Location" of the place (its "ShortName" when asked and not empty); "" when not found.
  QString LocationText(RecordId idlr, bool shortName = false) const;
  QString TempleText(RecordId idtr) const;    // "Temple" of "tblTR"
  QString MarStatusText(RecordId idms) const; // "MarStatus" of "tblMS"
  QString EventTypeText(RecordId idet) const; // "EventType" of "tblET"
};

} // namespace sylvoran
