#pragma once

#include "FamilyFileBuilder.h"

#include <QString>
#include <QStringList>

namespace sylvoran::test {

// A small family file written by the Jet writer (see FamilyFixture.cpp for its people):
//   1 John Smith (m) — married first to 2 Mary jones (f), then to 7 Carol Brown (f)
//   children of John and Mary (family 10): 4 bob Smith (Order 1), 3 Anne Smith (Order 2)
//   5 Zed Adams: no birth date, christened; 6 Eve Smith: no birth date nor christening
//   4 bob Smith's birth place (99) is missing from "tblLR"; a row with IDIR 0 is not a person
// `version` 0 writes no "Version" row; `omit` leaves tables out.
QString WriteFamilyFixture(const QString& path, int version, const QStringList& omit = {},
                           const QString& versionText = {});

// "00DDMMYYYY00000000": a plain date as the family file stores it.
QString StoredDate(int day, int month, int year);

} // namespace sylvoran::test
