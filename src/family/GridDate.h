#pragma once

#include "family/FamilySource.h"

#include "dates/DateSettings.h"

#include <QString>

namespace sylvoran {

// A family-file date as the selection grids show it: OlbranDateToText in the settings' output
// style, shortened for the grid (formats 6 and 8 are shown as format 1, 7 and 9 as format 3).
QString GridDateText(const QString& stored, const DateSettings& settings);

// The birth-date cell of the person grid: "b. " and the birth date when there is a birth sort
// date, else "c. " and the christening date when there is a christening sort date, else "".
QString BirthCellText(const PersonGridRow& row, const DateSettings& settings);

} // namespace sylvoran
