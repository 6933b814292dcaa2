#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace sylvoran {

// Record numbers of the family file ("IDIR", "IDMR", "IDER", "IDLR", ...): Jet long integers.
using RecordId = qint32;

// What a column holds. Values arrive as QVariant: Boolean as bool, Byte/Integer/Long as int,
// Real as double, Date as QDateTime, Text and Memo as QString, Other as QByteArray.
enum class FieldKind : std::uint8_t { Boolean, Byte, Integer, Long, Real, Date, Text, Memo, Other };

struct FamilyField {
  QString Name; // as the family file spells it
  FieldKind Kind = FieldKind::Text;
};

// The columns of one table, shared by all records read from it. Names are looked up without
// regard to case ("surname" finds "Surname").
class FamilyFieldList {
public:
  FamilyFieldList() = default;
  explicit FamilyFieldList(QList<FamilyField> fields);

  int Count() const { return static_cast<int>(fields_.size()); }
  const FamilyField& At(int i) const { return fields_.at(i); }
  // Index of the column, -1 when the table has none of that name.
  int IndexOf(QStringView name) const;
  QStringList Names() const;

private:
  QList<FamilyField> fields_;
  QHash<QString, int> byFoldedName_;
};

// One row of a table, read-only. A default-constructed record is null (the row was not found).
class FamilyRecord {
public:
  FamilyRecord() = default;
  FamilyRecord(QString table, std::shared_ptr<const FamilyFieldList> fields,
               QList<QVariant> values);

  bool IsNull() const { return fields_ == nullptr; }
  explicit operator bool() const { return !IsNull(); }
  const QString& Table() const { return table_; }
  const FamilyFieldList* Fields() const { return fields_.get(); }

  bool HasField(QStringView name) const;
  // The value of a column found by name ignoring case. An invalid QVariant when the column
  // does not exist or holds NULL.
  QVariant Value(QStringView name) const;
  QVariant ValueAt(int index) const;
  // FieldKind::Other when there is no such column.
  FieldKind Kind(QStringView name) const;

  // The value as text: "" for a missing column or NULL; booleans as "True"/"False"; reals
  // without trailing zeros; dates as "yyyy-MM-dd" (with " hh:mm:ss" when there is a time).
  QString Text(QStringView name) const;
  // The value as an integer (reals rounded half away from zero, text parsed); `fallback`
  // for a missing column, NULL or text that is not a number.
  qint32 Int(QStringView name, qint32 fallback = 0) const;

  static QString ValueText(const QVariant& v);

private:
  QString table_;
  std::shared_ptr<const FamilyFieldList> fields_;
  QList<QVariant> values_;
};

} // namespace sylvoran
