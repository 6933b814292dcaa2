#pragma once

#include "family/FamilySource.h"

#include "dates/DateSettings.h"

#include <QAbstractTableModel>
#include <QString>

namespace sylvoran {

// A selection grid over a family source: one row per record, five columns, the first the
// record number ("RIN"). The sort column decides the order of the rows and which column the
// search box looks in. Implemented for people and for families.
class RecordGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  ~RecordGridModel() override;

  // Reads the rows again from `source` (null empties the grid).
  virtual void Refresh(const FamilySource* source) = 0;
  // Makes a column (0..4) the sort column and reruns the query.
  virtual void SetSortColumn(int column) = 0;
  virtual int SortColumn() const = 0;
  virtual void SetDateSettings(const DateSettings& settings) = 0;
  // The record number of a row; -1 outside the grid.
  virtual RecordId RinAt(int row) const = 0;
  // The row of a record number; -1 when the grid does not hold it.
  virtual int RowOfRin(RecordId rin) const = 0;
  // The first row whose search field starts with `prefix`, ignoring case; -1 for none.
  virtual int Search(const QString& prefix) const = 0;
  // False for the sort columns without a search field (RIN and the date).
  virtual bool HasSearch() const = 0;
  // The caption of the sort column, which labels the search box.
  QString SortCaption() const {
    return headerData(SortColumn(), Qt::Horizontal, Qt::DisplayRole).toString();
  }
};

} // namespace sylvoran
