#pragma once

#include "family/FamilySource.h"

#include <QList>
#include <QString>

#include <optional>

namespace sylvoran {

// Orders the selection grids as the family file's queries do: "ORDER BY i.IDIR",
// "i.Surname, i.GivenName", "i.GivenName, i.Surname", "i.BirthSD, i.ChrisSD", "l.Location"
// (people) and "m.IDMR", "m.HusbSurname, m.HusbGivenName", "m.WifeSurname, m.WifeGivenName",
// "m.MarSD", "l.Location" (families). Text is compared without regard to case, an empty
// text first; rows that compare equal keep the order of their record numbers.
void SortPersonGrid(QList<PersonGridRow>& rows, PersonGridOrder order);
void SortFamilyGrid(QList<FamilyGridRow>& rows, FamilyGridOrder order);

// Whether a sort column has a search field (RIN and the date columns have none).
bool HasSearchField(PersonGridOrder order);
bool HasSearchField(FamilyGridOrder order);

// The first row, in grid order, whose search field begins with `prefix` ignoring case; -1
// when none does or the order has no search field. An empty prefix finds nothing.
int FindByPrefix(const QList<PersonGridRow>& rows, PersonGridOrder order, const QString& prefix);
int FindByPrefix(const QList<FamilyGridRow>& rows, FamilyGridOrder order, const QString& prefix);

// The row of a record number; -1 when the grid has none.
int FindByRin(const QList<PersonGridRow>& rows, RecordId idir);
int FindByRin(const QList<FamilyGridRow>& rows, RecordId idmr);

// The number typed into a "Code" box: decimal digits with an optional sign and surrounding
// blanks; std::nullopt for anything else (including numbers that do not fit 32 bits).
std::optional<RecordId> ParseRin(const QString& text);

} // namespace sylvoran
