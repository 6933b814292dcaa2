/*
 * Serves the person selection grid. Refresh asks the family source for every person row in the
 * current order and resets the whole model, and a change of sort column runs that query again. Row
 * lookups, searches and the display text of each cell all read the cached rows. Only the birth
 * column depends on the date settings, so changing them repaints just that column.
 */
#include "family/PersonGridModel.h"

#include "family/FamilyGrid.h"
#include "family/GridDate.h"
#include "messages/Catalogue.h"

namespace sylvoran {

PersonGridModel::PersonGridModel(QObject* parent) : RecordGridModel(parent) {}

// A null source empties the grid. The pointer is kept so that SetSortColumn can query the same
// source again; SetSortColumn with no source leaves the grid empty.
void PersonGridModel::Refresh(const FamilySource* source) {
  beginResetModel();
  source_ = source;
  rows_ = source ? source->PersonGrid(order_) : QList<PersonGridRow>();
  endResetModel();
}

void PersonGridModel::SetSortColumn(int column) {
  // Columns outside 0..4 are ignored. The cast treats a column number as a PersonGridOrder value,
  // and SortColumn casts it back, so column and order are the same number.
  if (column < 0 || column > 4)
    return;
  order_ = static_cast<PersonGridOrder>(column);
  Refresh(source_);
}

void PersonGridModel::SetDateSettings(const DateSettings& settings) {
  dates_ = settings;
  // Only the birth cell text (column 3) uses the date settings, so only that column is signalled.
  // An empty grid has no index to signal and is skipped.
  if (!rows_.isEmpty())
    emit dataChanged(index(0, 3), index(rowCount() - 1, 3));
}

RecordId PersonGridModel::RinAt(int row) const {
  return row >= 0 && row < rows_.size() ? rows_[row].Idir : -1;
}

int PersonGridModel::RowOfRin(RecordId idir) const {
  return FindByRin(rows_, idir);
}

int PersonGridModel::Search(const QString& prefix) const {
  return FindByPrefix(rows_, order_, prefix);
}

bool PersonGridModel::HasSearch() const {
  return HasSearchField(order_);
}

int PersonGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PersonGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 5;
}

QVariant PersonGridModel::data(const QModelIndex& index, int role) const {
  // Only display text is offered. Other roles, and rows past the cached list, give an empty value.
  if (!index.isValid() || index.row() >= rows_.size() || role != Qt::DisplayRole)
    return {};
  const PersonGridRow& r = rows_[index.row()];
  switch (index.column()) {
  case 0:
    return r.Idir;
  case 1:
    return r.Surname;
  case 2:
    return r.GivenName;
  case 3:
    return BirthCellText(r, dates_);
  case 4:
    return r.Location;
  default:
    return {};
  }
}

QVariant PersonGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return {};
  if (role != Qt::DisplayRole)
    return {};
  static const Str::Id captions[] = {Str::Rin, Str::Surname, Str::Firstnames, Str::BirthDate,
                                     Str::BirthPlace};
  // The section is range-checked before the five captions are indexed; other sections have no
  // caption.
  if (section < 0 || section > 4)
    return {};
  return Catalogue::Current().Str(captions[section]);
}

} // namespace sylvoran
