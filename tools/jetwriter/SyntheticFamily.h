#pragma once

#include <QString>

namespace sylvoran {

// Writes a family file of `people` people for benchmarks and manual checks: couples with
// three children each, one birth event per person, a few hundred places (every seventh
// person's birth place is missing from "tblLR"), deterministic for a given size.
bool WriteSyntheticFamilyFile(const QString& path, int people, int version, QString* error);

} // namespace sylvoran
