/*
 * Column lists of family-file tables with name lookup that ignores case, and read-only rows that
 * convert their values to text or integers. One FamilyFieldList is built per table and shared by
 * all its records through a shared pointer. Lookup tries an exact spelling first and then a
 * case-folded hash.
 */
#include "family/FamilyRecord.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace sylvoran {

FamilyFieldList::FamilyFieldList(QList<FamilyField> fields) : fields_(std::move(fields)) {
  byFoldedName_.reserve(fields_.size());
  // The first of two columns whose names differ only by case wins.
  for (int i = Count() - 1; i >= 0; --i)
    byFoldedName_.insert(fields_[i].Name.toCaseFolded(), i);
}

int FamilyFieldList::IndexOf(QStringView name) const {
  // Callers nearly always spell a field as the table does: that is found without making the
  // folded copy of the name.
  for (qsizetype i = 0; i < fields_.size(); ++i) {
    // Comparing sizes first rejects most names cheaply; the first exact match is returned.
    if (fields_[i].Name.size() == name.size() && fields_[i].Name == name)
      return static_cast<int>(i);
  }
  // A name not found in the hash gives -1.
  return byFoldedName_.value(name.toString().toCaseFolded(), -1);
}

QStringList FamilyFieldList::Names() const {
  QStringList names;
  names.reserve(fields_.size());
  for (const FamilyField& f : fields_)
    names.append(f.Name);
  return names;
}

FamilyRecord::FamilyRecord(QString table, std::shared_ptr<const FamilyFieldList> fields,
                           QList<QVariant> values)
    : table_(std::move(table)), fields_(std::move(fields)), values_(std::move(values)) {
  // Pads short rows with invalid QVariants so that every listed column has a value slot; extra
  // values are kept, and a record without fields is not padded.
  if (fields_ && values_.size() < fields_->Count())
    values_.resize(fields_->Count());
}

bool FamilyRecord::HasField(QStringView name) const {
  return fields_ && fields_->IndexOf(name) >= 0;
}

QVariant FamilyRecord::ValueAt(int index) const {
  if (index < 0 || index >= values_.size())
    return {};
  return values_.at(index);
}

QVariant FamilyRecord::Value(QStringView name) const {
  if (!fields_)
    return {};
  // A missing column gives index -1, which ValueAt turns into an invalid QVariant.
  return ValueAt(fields_->IndexOf(name));
}

FieldKind FamilyRecord::Kind(QStringView name) const {
  if (!fields_)
    return FieldKind::Other;
  const int i = fields_->IndexOf(name);
  return i < 0 ? FieldKind::Other : fields_->At(i).Kind;
}

QString FamilyRecord::ValueText(const QVariant& v) {
  // Covers both a missing value and a valid QVariant that holds NULL.
  if (!v.isValid() || v.isNull())
    return {};
  switch (v.typeId()) {
  case QMetaType::Bool:
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case QMetaType::Double:
    // Fifteen significant digits in 'g' form: 2.50 gives "2.5" and 1e20 gives "1e+20".
    return QString::number(v.toDouble(), 'g', 15);
  case QMetaType::QDateTime: {
    const QDateTime dt = v.toDateTime();
    // A time of exactly midnight is taken as a date without a time, so a real midnight timestamp
    // also prints as the date alone.
    if (dt.time() == QTime(0, 0))
      return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
  default:
    return v.toString();
  }
}

QString FamilyRecord::Text(QStringView name) const {
  return ValueText(Value(name));
}

qint32 FamilyRecord::Int(QStringView name, qint32 fallback) const {
  const QVariant v = Value(name);
  if (!v.isValid() || v.isNull())
    return fallback;
  switch (v.typeId()) {
  case QMetaType::Bool:
    return v.toBool() ? 1 : 0;
  case QMetaType::Int:
    return v.toInt();
  case QMetaType::Double: {
    const double d = v.toDouble();
    // NaN, infinities and values beyond the qint32 range give the fallback before the cast.
    if (!std::isfinite(d) || d > std::numeric_limits<qint32>::max() ||
        d < std::numeric_limits<qint32>::min())
      return fallback;
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<qint32>(std::llround(d));
  }
  default: {
    bool ok = false;
    // Text and any other type go through their string form: " 42 " gives 42, while "4.5" or "abc"
    // give the fallback.
    const qint32 n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
  }
  }
}

} // namespace sylvoran
