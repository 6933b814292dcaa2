#pragma once

// A small family data source held in memory, with the family file's table and field names, for
// the tree-import tests.

#include "family/FamilySource.h"

#include <QHash>
#include <QMap>
#include <QVariantMap>

#include <map>
#include <memory>

namespace sylvoran::testing {

class MemoryFamilySource final : public FamilySource {
public:
  MemoryFamilySource();

  // Adds (or replaces) a row; fields not given are NULL. The record number goes into the
  // table's own number field ("IDIR", "IDMR", ...).
  void Put(const QString& table, RecordId id, const QVariantMap& fields);

  // Conveniences. Gender 0 male, 1 female.
  void AddPerson(RecordId id, const QString& given, const QString& surname, int gender,
                 const QVariantMap& more = {});
  // A marriage with the husband's and wife's order values.
  void AddMarriage(RecordId id, RecordId husband, RecordId wife, int husbOrder = 1,
                   int wifeOrder = 1, const QVariantMap& more = {});
  void AddChild(RecordId family, RecordId child, int order);
  void AddEvent(RecordId id, OwnerKind kind, RecordId owner, int order, const QVariantMap& fields,
                bool isPrivate = false);
  void AddPicture(OwnerKind kind, RecordId owner, const QString& path, int idType = -1,
                  bool print = true, int picType = 0);

  QString File = QStringLiteral("/data/Test Family.fdb");
  int FileVersion = 10;

  QString FileName() const override { return File; }
  int Version() const override { return FileVersion; }
  QString DefaultMediaFolder() const override { return {}; }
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
  QList<PersonGridRow> PersonGrid(PersonGridOrder) const override { return {}; }
  QList<FamilyGridRow> FamilyGrid(FamilyGridOrder) const override { return {}; }

private:
  struct Table {
    QString IdField;
    std::shared_ptr<const FamilyFieldList> Fields;
    std::map<RecordId, QList<QVariant>> Rows;
  };
  QHash<QString, Table> tables_; // by case-folded name
  QList<ChildLink> children_;
  struct OwnedEvent {
    OwnerKind Kind;
    RecordId Owner;
    EventLink Link;
  };
  QList<OwnedEvent> events_;
  struct OwnedPicture {
    OwnerKind Kind;
    RecordId Owner;
    PictureLink Link;
  };
  QList<OwnedPicture> pictures_;
};

} // namespace sylvoran::testing
