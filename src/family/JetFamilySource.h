#pragma once

#include "family/FamilySource.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace sylvoran {

// The family file of the outside genealogy program: a Jet database read through libmdb,
// read-only. A table is checked when it is opened and its rows are loaded once, the first time
// they are needed; the indexes the tree builders walk are kept in memory as sorted arrays and
// hash maps.
class JetFamilySource final : public FamilySource {
public:
  // The tables the tree builders rely on, in the order they are opened. "tblEX" exists from
  // version 8.
  static QStringList RequiredTables(int version);

  // Opens the file (the connection) and reads its catalog. Null, with the reason in `error`,
  // when the file is missing or is not a Jet database libmdb can read.
  static std::unique_ptr<JetFamilySource> Open(const QString& path, QString* error = nullptr);
  ~JetFamilySource() override;

  // Opens a table: checks that it exists and that its definition is sound. Opening it again
  // does nothing. False (with `error`) when it is missing or damaged.
  bool OpenTable(const QString& table, QString* error = nullptr);
  bool IsTableOpen(const QString& table) const;
  // Reads "Version" and "[fs122]" from "tblHR" (opening it).
  bool ReadSettings(QString* error = nullptr);

  // Names of all user tables of the file.
  QStringList TableNames() const;

  // FamilySource
  QString FileName() const override { return path_; }
  int Version() const override { return version_; }
  QString DefaultMediaFolder() const override { return mediaFolder_; }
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
  // The warnings libmdb gave about the file.
  QStringList ReadProblems() const override { return warnings_; }

  // Every row of a table in the file's order (for tests and tools).
  QList<FamilyRecord> AllRecords(const QString& table) const;

  // The version from the "Setting" of the "Version" row: its leading number ("10" is 10,
  // "8.0" is 8); 0 when there is none.
  static int ParseVersion(const QString& setting);

private:
  struct Table;
  struct Index;
  JetFamilySource() = default;

  Table* Find(const QString& table) const;
  Table* Loaded(const QString& table) const; // loads the rows on first use; null on failure
  bool LoadRows(Table& t) const;
  const Index& SortedIndex(const QString& table, const QStringList& fields) const;
  int RowOf(const QString& table, const QString& keyField, qint32 key) const;
  QString PicturePath(const QString& folder, const QString& name) const;
  // The place name of an "IDLR" key, empty when there is none.
  std::function<QString(qint32)> PlaceNames() const;

  QString path_;
  int version_ = 0;
  QString mediaFolder_;
  void* mdb_ = nullptr;                                   // MdbHandle*
  mutable QHash<QString, std::shared_ptr<Table>> tables_; // by case-folded name
  mutable QHash<QString, std::shared_ptr<Index>> indexes_;
  mutable QStringList warnings_;
};

} // namespace sylvoran
