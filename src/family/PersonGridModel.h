#pragma once

#include "family/RecordGridModel.h"

#include <QList>

namespace sylvoran {

// The rows of the person grid ("RIN", "Surname", "Firstnames", "Birth date", "Birth place"),
// read from a family source in the chosen order. The sort column is a column number 0..4.
class PersonGridModel final : public RecordGridModel {
  Q_OBJECT
public:
  explicit PersonGridModel(QObject* parent = nullptr);

  void Refresh(const FamilySource* source) override;
  void SetSortColumn(int column) override; // reruns the query
  int SortColumn() const override { return static_cast<int>(order_); }
  PersonGridOrder Order() const { return order_; }
  void SetDateSettings(const DateSettings& settings) override;

  const QList<PersonGridRow>& Rows() const { return rows_; }
  RecordId RinAt(int row) const override;
  int RowOfRin(RecordId idir) const override;
  int Search(const QString& prefix) const override;
  bool HasSearch() const override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

private:
  const FamilySource* source_ = nullptr;
  PersonGridOrder order_ = PersonGridOrder::Surname;
  DateSettings dates_;
  QList<PersonGridRow> rows_;
};

} // namespace sylvoran
