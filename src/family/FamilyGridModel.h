#pragma once

#include "family/RecordGridModel.h"

#include <QList>

namespace sylvoran {

// The rows of the family grid ("RIN", "Fathers name", "Mothers name", "Marriage date",
// "Marriage place"), read from a family source in the chosen order.
class FamilyGridModel final : public RecordGridModel {
  Q_OBJECT
public:
  explicit FamilyGridModel(QObject* parent = nullptr);

  void Refresh(const FamilySource* source) override;
  void SetSortColumn(int column) override;
  int SortColumn() const override { return static_cast<int>(order_); }
  FamilyGridOrder Order() const { return order_; }
  void SetDateSettings(const DateSettings& settings) override;

  const QList<FamilyGridRow>& Rows() const { return rows_; }
  RecordId RinAt(int row) const override;
  int RowOfRin(RecordId idmr) const override;
  int Search(const QString& prefix) const override;
  bool HasSearch() const override;

  // "Surname, Given" when both exist, else whichever exists.
  static QString NameText(const QString& surname, const QString& given);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

private:
  const FamilySource* source_ = nullptr;
  FamilyGridOrder order_ = FamilyGridOrder::HusbandName;
  DateSettings dates_;
  QList<FamilyGridRow> rows_;
};

} // namespace sylvoran
