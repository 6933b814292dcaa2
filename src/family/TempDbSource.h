#pragma once

#include "dates/DayNumber.h"
#include "family/FamilySource.h"
#include "gedcom/SqlDb.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>

namespace sylvoran {

class TTempDatabase;

// The temporary database of a GEDCOM import seen as a family file: people as "tblIR",
// families as "tblMR", child links as "tblCR", the places named in the records as "tblLR", and
// "tblHR" with the version. Field names are the family file's ("Surname", "GivenName",
// "BirthD", "IDLRBirth", "Gender", ...); dates are written as the family file stores them, so
// that box texts show them the same way. The import keeps no events, addresses or temples:
// those tables are absent.
//
// Partners of a family are its husband and wife by their sex: the first man is the husband
// and the first woman the wife; partners of unknown or the same sex take the places still
// free, husband first. A person of unknown sex is a woman ("Gender" 1) when the first family
// sets them in the wife's place.
class TempDbSource final : public FamilySource {
public:
  // Opens the database in `folder` without writing to it. `gedcomFile` is the file the import
  // read (FileName() gives it). Null, with the reason, when the folder has no imported tables.
  static std::unique_ptr<TempDbSource> Open(const QString& folder, const QString& gedcomFile,
                                            const CalendarChange& calendar = {},
                                            QString* error = nullptr);
  ~TempDbSource() override;

  QString FileName() const override { return gedcomFile_; }
  int Version() const override { return kVersion; }
  QString DefaultMediaFolder() const override;

  bool HasTable(const QString& table) const override;
  QStringList FieldNames(const QString& table) const override;
  int RowCount(const QString& table) const override;
  FamilyRecord Record(const QString& table, RecordId id) const override;
  QList<MarriageLink> Marriages(RecordId person, SpouseRole role) const override;
  QList<ChildLink> Children(RecordId family) const override;
  std::optional<RecordId> ParentFamily(RecordId person) const override;
  QList<EventLink> Events(OwnerKind kind, RecordId owner) const override;
  std::optional<EventOwner> OwnerOfEvent(RecordId event) const override;
  QList<PictureLink> Pictures(OwnerKind kind, RecordId owner) const override;
  QList<PersonGridRow> PersonGrid(PersonGridOrder order) const override;
  QList<FamilyGridRow> FamilyGrid(FamilyGridOrder order) const override;

  // The version the source claims: event links would live in "tblEX".
  static constexpr int kVersion = 8;

  // A date of the temporary database (its stored record, the "~B" field) as the family file
  // writes dates: modifier code, era flag, day, month and year, a second date of zeros, and for
  // a phrase its text from position 20 on. Empty for no date.
  static QString FamilyDateString(const QByteArray& storedRecord,
                                  const CalendarChange& calendar = {});

private:
  TempDbSource();
  struct Slots {
    RecordId Husband = 0;
    RecordId Wife = 0;
  };
  Slots FamilySlots(RecordId family) const;
  int GenderOf(RecordId person, const QVariant& male) const;
  int PlaceId(const QString& place) const;
  FamilyRecord PersonRecord(RecordId id) const;
  FamilyRecord FamilyRow(RecordId id) const;
  qint32 SortDate(const QVariant& day, const QByteArray& rec) const;
  // The statement of `sql`, prepared once and kept for the life of the source, reset.
  SqlStmt& Statement(const QString& sql) const;
  QString NotesText(const char* type, RecordId code) const;

  std::unique_ptr<TTempDatabase> db_;
  QString gedcomFile_;
  CalendarChange calendar_;
  QStringList places_;           // IDLR - 1 -> place
  QHash<QString, int> placeIds_; // place -> IDLR
  QHash<QString, std::shared_ptr<const FamilyFieldList>> fields_;
  mutable QHash<RecordId, Slots> slots_;
  // Built once: the queries of a person and of a family with the user-defined fields.
  mutable QString personSql_, familySql_;
  mutable int personUdf_ = 0, familyUdf_ = 0;
  // A tree asks for the same few records again and again while it builds one box: the last
  // ones read are kept (a fixed number, so the memory does not grow with the file).
  struct CachedRecord {
    bool Person = false;
    RecordId Id = 0;
    FamilyRecord Record;
  };
  static constexpr size_t kRecordCache = 16;
  mutable std::array<CachedRecord, kRecordCache> recent_{};
  mutable size_t recentNext_ = 0;
  // Declared last: the statements are finalised before the database closes.
  mutable std::map<QString, SqlStmt> statements_;
};

} // namespace sylvoran
