/*
 * Sorts the person and family selection grids, finds a row by typed prefix or by record number,
 * and parses a typed record number. Sorting first builds one SortKey per row from the columns the
 * chosen order uses, with text case-folded so that a plain comparison ignores case. It then sorts
 * the keys and moves the rows into a new list in key order. Prefix search looks in the column the
 * grid is sorted by, and the RIN and date orders have none.
 */
#include "family/FamilyGrid.h"

#include <algorithm>
#include <vector>

namespace sylvoran {

namespace {

// Null for the orders without a search field; FindByPrefix checks HasSearchField before it
// dereferences the result.
const QString* PersonSearchField(const PersonGridRow& r, PersonGridOrder order) {
  switch (order) {
  case PersonGridOrder::Surname:
    return &r.Surname;
  case PersonGridOrder::GivenName:
    return &r.GivenName;
  case PersonGridOrder::BirthPlace:
    return &r.Location;
  default:
    return nullptr;
  }
}

const QString* FamilySearchField(const FamilyGridRow& r, FamilyGridOrder order) {
  switch (order) {
  case FamilyGridOrder::HusbandName:
    return &r.HusbSurname;
  case FamilyGridOrder::WifeName:
    return &r.WifeSurname;
  case FamilyGridOrder::MarriagePlace:
    return &r.Location;
  default:
    return nullptr;
  }
}

} // namespace

namespace {

// Sorts rows by precomputed keys: two case-folded texts, two numbers, then the record number.
struct SortKey {
  // Keys an order does not set stay empty or 0 and compare equal, so the comparison falls through
  // to the record number. In RIN order, for example, only Id decides; an empty text sorts before
  // any non-empty one.
  QString A, B;
  qint64 X = 0, Y = 0;
  RecordId Id = 0;
  // Index of the row in the unsorted list: the last tie-break for duplicate record numbers, and
  // the row SortByKeys moves into place.
  qsizetype Row = 0;
};

// Expects one key per row with distinct Row values, so each row is moved exactly once; the
// moved-from list is then overwritten.
template <typename Row> void SortByKeys(QList<Row>& rows, std::vector<SortKey>& keys) {
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    // QString::compare is case-sensitive here, but the keys are already case-folded, so the order
    // ignores case.
    if (int c = a.A.compare(b.A); c != 0)
      return c < 0;
    if (int c = a.B.compare(b.B); c != 0)
      return c < 0;
    if (a.X != b.X)
      return a.X < b.X;
    if (a.Y != b.Y)
      return a.Y < b.Y;
    if (a.Id != b.Id)
      return a.Id < b.Id;
    return a.Row < b.Row;
  });
  QList<Row> sorted;
  sorted.reserve(rows.size());
  for (const SortKey& k : keys)
    sorted.append(std::move(rows[k.Row]));
  rows = std::move(sorted);
}

} // namespace

void SortPersonGrid(QList<PersonGridRow>& rows, PersonGridOrder order) {
  std::vector<SortKey> keys(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const PersonGridRow& r = rows[i];
    SortKey& k = keys[i];
    k.Id = r.Idir;
    k.Row = i;
    switch (order) {
    case PersonGridOrder::Rin:
      break;
    case PersonGridOrder::Surname:
      k.A = r.Surname.toCaseFolded();
      k.B = r.GivenName.toCaseFolded();
      break;
    case PersonGridOrder::GivenName:
      k.A = r.GivenName.toCaseFolded();
      k.B = r.Surname.toCaseFolded();
      break;
    // Births without a date carry kNoSortDate (-99999999) and so sort before every dated birth;
    // the christening date breaks ties.
    case PersonGridOrder::BirthDate:
      k.X = r.BirthSD;
      k.Y = r.ChrisSD;
      break;
    // A single text key: people with the same birth place fall back to record-number order.
    case PersonGridOrder::BirthPlace:
      k.A = r.Location.toCaseFolded();
      break;
    }
  }
  SortByKeys(rows, keys);
}

void SortFamilyGrid(QList<FamilyGridRow>& rows, FamilyGridOrder order) {
  std::vector<SortKey> keys(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const FamilyGridRow& r = rows[i];
    SortKey& k = keys[i];
    k.Id = r.Idmr;
    k.Row = i;
    switch (order) {
    case FamilyGridOrder::Rin:
      break;
    case FamilyGridOrder::HusbandName:
      k.A = r.HusbSurname.toCaseFolded();
      k.B = r.HusbGivenName.toCaseFolded();
      break;
    case FamilyGridOrder::WifeName:
      k.A = r.WifeSurname.toCaseFolded();
      k.B = r.WifeGivenName.toCaseFolded();
      break;
    case FamilyGridOrder::MarriageDate:
      // Families with the same marriage sort date, including all undated ones, fall back to
      // record-number order.
      k.X = r.MarSD;
      break;
    case FamilyGridOrder::MarriagePlace:
      k.A = r.Location.toCaseFolded();
      break;
    }
  }
  SortByKeys(rows, keys);
}

bool HasSearchField(PersonGridOrder order) {
  return order == PersonGridOrder::Surname || order == PersonGridOrder::GivenName ||
         order == PersonGridOrder::BirthPlace;
}

bool HasSearchField(FamilyGridOrder order) {
  return order == FamilyGridOrder::HusbandName || order == FamilyGridOrder::WifeName ||
         order == FamilyGridOrder::MarriagePlace;
}

int FindByPrefix(const QList<PersonGridRow>& rows, PersonGridOrder order, const QString& prefix) {
  // An empty prefix would match every row, so it is rejected here.
  if (prefix.isEmpty() || !HasSearchField(order))
    return -1;
  // A linear scan in the list's present order, so the hit is the first matching row as the grid
  // shows it.
  for (int i = 0; i < rows.size(); ++i)
    if (PersonSearchField(rows[i], order)->startsWith(prefix, Qt::CaseInsensitive))
      return i;
  return -1;
}

int FindByPrefix(const QList<FamilyGridRow>& rows, FamilyGridOrder order, const QString& prefix) {
  if (prefix.isEmpty() || !HasSearchField(order))
    return -1;
  for (int i = 0; i < rows.size(); ++i)
    if (FamilySearchField(rows[i], order)->startsWith(prefix, Qt::CaseInsensitive))
      return i;
  return -1;
}

// A linear scan that returns the first row with the number.
int FindByRin(const QList<PersonGridRow>& rows, RecordId idir) {
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].Idir == idir)
      return i;
  return -1;
}

int FindByRin(const QList<FamilyGridRow>& rows, RecordId idmr) {
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].Idmr == idmr)
      return i;
  return -1;
}

// Examples: " +42 " gives 42; "4-2" and "12a" give nullopt; "-" passes the character check but
// fails toInt; "2147483648" does not fit 32 bits and fails toInt.
std::optional<RecordId> ParseRin(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty())
    return std::nullopt;
  for (int i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    // Allows only ASCII digits, plus a sign in the first position.
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
        !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
      return std::nullopt;
  }
  bool ok = false;
  const int n = t.toInt(&ok, 10);
  if (!ok)
    return std::nullopt;
  return n;
}

} // namespace sylvoran
