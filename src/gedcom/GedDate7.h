#pragma once

// Dates of GEDCOM 7 files, written as GEDCOM 5.5 dates that the import reads.

#include "dates/DayNumber.h"

#include <QString>

namespace sylvoran {

// A GEDCOM 7 date value as the 5.5 import reads it:
//  - a date of the Julian, French republican or Hebrew calendar (named by its keyword) becomes
//    the same day in the program's calendar, kept to the precision it was given in;
//  - "BCE" becomes "B.C.";
//  - "ABT", "AFT", "BEF" and "EST" stay; "CAL" (calculated) becomes "EST";
//  - a range "BET a AND b" becomes "AFT a", a period "FROM a TO b" or "FROM a" its start "a",
//    and "TO b" becomes "BEF b".
// A value it does not understand comes back as it is (and is then reported as a bad date).
QString Gedcom7DateToClassic(const QString& value, const CalendarChange& calendar);

// The Gregorian count (see GregorianCount) of a day of the French republican calendar (month 13
// for the complementary days) or of the Hebrew calendar (months from Tishri, GEDCOM's order,
// with ADS, Adar II, as month 7). -1 for a day that does not exist.
int32_t FrenchRepublicanCount(int day, int month, int year);
int32_t HebrewCount(int day, int month, int year);

} // namespace sylvoran
