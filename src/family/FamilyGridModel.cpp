/*
 * Qt table model over the family grid rows. Refresh reads all rows from the source in the current
 * order and resets the model. The source pointer is kept so that a change of sort column can read
 * the rows again, so it must stay valid until the next Refresh. Cells show the husband's and
 * wife's names, the marriage date formatted with the current date settings, and the marriage
 * place.
 */
#include "family/FamilyGridModel.h"

#include "family/FamilyGrid.h"
#include "family/GridDate.h"
#include "messages/Catalogue.h"

namespace sylvoran {

FamilyGridModel::FamilyGridModel(QObject* parent) : RecordGridModel(parent) {}

void FamilyGridModel::Refresh(const FamilySource* source) {
  // The reset brackets the swap of rows so that views drop their old indexes; a null source leaves
  // the grid empty.
  beginResetModel();
  source_ = source;
  rows_ = source ? source->FamilyGrid(order_) : QList<FamilyGridRow>();
  endResetModel();
}

void FamilyGridModel::SetSortColumn(int column) {
  // Columns 0 to 4 map to FamilyGridOrder in its declared order (RIN to marriage place); any other
  // column is ignored and the rows are not read again.
  if (column < 0 || column > 4)
    return;
  order_ = static_cast<FamilyGridOrder>(column);
  Refresh(source_);
}

void FamilyGridModel::SetDateSettings(const DateSettings& settings) {
  dates_ = settings;
  // Only column 3 (marriage date) depends on the date settings. With no rows there is no range to
  // signal, since the last row would be -1.
  if (!rows_.isEmpty())
    emit dataChanged(index(0, 3), index(rowCount() - 1, 3));
}

RecordId FamilyGridModel::RinAt(int row) const {
  // -1 for any row outside the grid.
  return row >= 0 && row < rows_.size() ? rows_[row].Idmr : -1;
}

int FamilyGridModel::RowOfRin(RecordId idmr) const {
  return FindByRin(rows_, idmr);
}

int FamilyGridModel::Search(const QString& prefix) const {
  return FindByPrefix(rows_, order_, prefix);
}

bool FamilyGridModel::HasSearch() const {
  return HasSearchField(order_);
}

QString FamilyGridModel::NameText(const QString& surname, const QString& given) {
  // "Smith", "John" gives "Smith, John"; "", "John" gives "John"; both empty gives "".
  if (!surname.isEmpty() && !given.isEmpty())
    return surname + QStringLiteral(", ") + given;
  return surname.isEmpty() ? given : surname;
}

int FamilyGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FamilyGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 5;
}

QVariant FamilyGridModel::data(const QModelIndex& index, int role) const {
  // Only the display role has data; every other role gets an invalid QVariant.
  if (!index.isValid() || index.row() >= rows_.size() || role != Qt::DisplayRole)
    return {};
  const FamilyGridRow& r = rows_[index.row()];
  switch (index.column()) {
  case 0:
    return r.Idmr;
  case 1:
    return NameText(r.HusbSurname, r.HusbGivenName);
  case 2:
    return NameText(r.WifeSurname, r.WifeGivenName);
  case 3:
    // The stored date string is only formatted for display; sorting by this column uses MarSD.
    return GridDateText(r.MarD, dates_);
  case 4:
    return r.Location;
  default:
    return {};
  }
}

QVariant FamilyGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return {};
  if (role != Qt::DisplayRole)
    return {};
  // Indexed by column, in the same order as the cases of data().
  static const Str::Id captions[] = {Str::Rin, Str::FathersName, Str::MothersName,
                                     Str::MarriageDate, Str::MarriagePlace};
  if (section < 0 || section > 4)
    return {};
  return Catalogue::Current().Str(captions[section]);
}

} // namespace sylvoran
