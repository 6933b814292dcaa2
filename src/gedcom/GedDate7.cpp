/*
 * Rewrites GEDCOM 7 date values as GEDCOM 5.5 date text. Gedcom7DateToClassic strips the range or
 * qualifier words and hands each date to ConvertOne. ConvertOne splits the date into words for
 * ParseOne, turns a calendar-named date into a day count and decodes it in the program's calendar.
 * Classic then writes only the parts the original gave. The Hebrew helpers give year starts and
 * month lengths to HebrewCount. Anything that fails to parse or convert leaves the whole value as
 * it was.
 */
#include "gedcom/GedDate7.h"

#include <QStringList>

#include <array>
#include <optional>

namespace sylvoran {

namespace {

enum class Cal { Gregorian, Julian, French, Hebrew };

constexpr std::array<const char*, 12> kGregorianMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<const char*, 13> kFrenchMonths = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV",
                                                       "VENT", "GERM", "FLOR", "PRAI", "MESS",
                                                       "THER", "FRUC", "COMP"};
constexpr std::array<const char*, 13> kHebrewMonths = {
    "TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS", "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};

// Returns the 1-based position of word in names, or 0 when absent.
template <size_t N> int MonthOf(const QString& word, const std::array<const char*, N>& names) {
  for (size_t i = 0; i < N; ++i) {
    if (word == QLatin1String(names[i]))
      return int(i) + 1;
  }
  return 0;
}

// ---- Hebrew calendar (days counted from the calendar's epoch) ----

int64_t HebrewElapsedDays(int year) {
  // 64-bit products keep years up to 9999 from overflowing; the last test moves the day on by one
  // when its remainder is under 3.
  const int64_t months = (235 * int64_t(year) - 234) / 19;
  const int64_t parts = 12084 + 13753 * months;
  int64_t day = months * 29 + parts / 25920;
  if ((3 * (day + 1)) % 7 < 3)
    ++day;
  return day;
}

int64_t HebrewNewYear(int year) {
  // The three consecutive elapsed counts let the year's start be pushed by 2 or 1 days when the
  // lengths around it match the tested values.
  const int64_t ny0 = HebrewElapsedDays(year - 1);
  const int64_t ny1 = HebrewElapsedDays(year);
  const int64_t ny2 = HebrewElapsedDays(year + 1);
  int correction = 0;
  if (ny2 - ny1 == 356)
    correction = 2;
  else if (ny1 - ny0 == 382)
    correction = 1;
  return ny1 + correction;
}

// Year 3 gives 22 % 19 = 3, under 7, so it is leap.
bool HebrewLeapYear(int year) {
  return (7 * int64_t(year) + 1) % 19 < 7;
}

int HebrewMonthDays(int month, int year) {
  // The year's length in days decides months 2 and 3: a length of 355 gives Heshvan 30 days, one
  // of 353 gives Kislev 29.
  const int64_t length = HebrewNewYear(year + 1) - HebrewNewYear(year);
  switch (month) {
  case 1: // Tishri
    return 30;
  case 2: // Heshvan: long in complete years
    return length % 10 == 5 ? 30 : 29;
  case 3: // Kislev: short in deficient years
    return length % 10 == 3 ? 29 : 30;
  case 4:
    return 29;
  case 5:
    return 30;
  case 6: // Adar (I in a leap year)
    return HebrewLeapYear(year) ? 30 : 29;
  case 7: // Adar II
    // In a common year Adar II has 0 days, so HebrewCount rejects any day of month 7.
    return HebrewLeapYear(year) ? 29 : 0;
  case 8:
    return 30;
  case 9:
    return 29;
  case 10:
    return 30;
  case 11:
    return 29;
  case 12:
    return 30;
  case 13:
    return 29;
  default:
    return 0;
  }
}

// ---- one date ----

struct Parsed {
  int Day = 0;   // 0: not given
  int Month = 0; // 0: not given
  int Year = 0;
  bool Bce = false;
  Cal Calendar = Cal::Gregorian;
  bool Named = false; // the calendar was named
};

// "HEBREW 15 NSN 5600" parses to Hebrew, day 15, month 8, year 5600. Words are read from the end:
// year last, month before it, day first.
std::optional<Parsed> ParseOne(const QStringList& words) {
  Parsed p;
  qsizetype i = 0;
  if (i < words.size()) {
    const QString& w = words[i];
    if (w == QLatin1String("GREGORIAN")) {
      p.Named = true;
      ++i;
    } else if (w == QLatin1String("JULIAN")) {
      p.Calendar = Cal::Julian;
      p.Named = true;
      ++i;
    } else if (w == QLatin1String("FRENCH_R")) {
      p.Calendar = Cal::French;
      p.Named = true;
      ++i;
    } else if (w == QLatin1String("HEBREW")) {
      p.Calendar = Cal::Hebrew;
      p.Named = true;
      ++i;
    } else if (w.startsWith(QLatin1Char('_'))) {
      return std::nullopt; // a calendar of an extension
    }
  }
  QStringList rest = words.mid(i);
  if (!rest.isEmpty() && rest.back() == QLatin1String("BCE")) {
    p.Bce = true;
    rest.removeLast();
  }
  // A date must have one to three words besides calendar and BCE.
  if (rest.isEmpty() || rest.size() > 3)
    return std::nullopt;
  bool ok = false;
  p.Year = rest.back().toInt(&ok);
  if (!ok || p.Year <= 0)
    return std::nullopt;
  if (rest.size() >= 2) {
    const QString& m = rest[rest.size() - 2];
    switch (p.Calendar) {
    case Cal::Gregorian:
    case Cal::Julian:
      p.Month = MonthOf(m, kGregorianMonths);
      break;
    case Cal::French:
      p.Month = MonthOf(m, kFrenchMonths);
      break;
    case Cal::Hebrew:
      p.Month = MonthOf(m, kHebrewMonths);
      break;
    }
    if (p.Month == 0)
      return std::nullopt;
  }
  if (rest.size() == 3) {
    p.Day = rest[0].toInt(&ok);
    if (!ok || p.Day <= 0)
      return std::nullopt;
  }
  // BCE is accepted only with the Gregorian and Julian calendars.
  if (p.Bce && p.Calendar != Cal::Gregorian && p.Calendar != Cal::Julian)
    return std::nullopt;
  return p;
}

// Month names come from the Gregorian list: (3, 5, 1700, false) gives "3 MAY 1700", and (0, 0, 44,
// true) gives "44 B.C.".
QString Classic(int day, int month, int year, bool bce) {
  QString out;
  if (day > 0)
    out += QString::number(day) + QLatin1Char(' ');
  if (month > 0)
    out += QLatin1String(kGregorianMonths[size_t(month - 1)]) + QLatin1Char(' ');
  out += QString::number(year);
  if (bce)
    out += QStringLiteral(" B.C.");
  return out;
}

// One date in the program's calendar, as text; empty when it cannot be read.
QString ConvertOne(const QString& text, const CalendarChange& calendar) {
  const std::optional<Parsed> parsed = ParseOne(text.split(QLatin1Char(' '), Qt::SkipEmptyParts));
  if (!parsed)
    return {};
  const Parsed& p = *parsed;
  // A date without a calendar is read as the program reads any date: in the Julian calendar
  // before the calendar change, as the records of the time were written. A date named
  // Gregorian is one.
  if (p.Calendar == Cal::Gregorian && (!p.Named || (p.Day == 0 && p.Month == 0)))
    return Classic(p.Day, p.Month, p.Year, p.Bce);
  int32_t count = -1;
  switch (p.Calendar) {
  case Cal::Gregorian:
    count =
        GregorianCount(CivilDate{p.Day > 0 ? p.Day : 1, p.Month > 0 ? p.Month : 1, p.Year, !p.Bce});
    break;
  case Cal::Julian:
    if (p.Day == 0 && p.Month == 0)
      return Classic(0, 0, p.Year, p.Bce); // the same year, near enough
    count = JulianCount(CivilDate{p.Day > 0 ? p.Day : 1, p.Month, p.Year, !p.Bce});
    break;
  case Cal::French:
    count = FrenchRepublicanCount(p.Day > 0 ? p.Day : 1, p.Month > 0 ? p.Month : 1, p.Year);
    break;
  case Cal::Hebrew:
    count = HebrewCount(p.Day > 0 ? p.Day : 1, p.Month > 0 ? p.Month : 1, p.Year);
    break;
  }
  if (count < 0)
    return {};
  // Only the parts given come back: "HEBREW NSN 5600" is counted from day 1 and printed as month
  // and year alone.
  const CivilDate d = DecodeDayNumber(count, calendar);
  return Classic(p.Day > 0 ? d.Day : 0, p.Month > 0 ? d.Month : 0, d.Year, !d.IsAD);
}

} // namespace

// Days are added year by year from year I, so the loop runs up to 9998 times. Month 13 has 5 days,
// or 6 in a leap year.
int32_t FrenchRepublicanCount(int day, int month, int year) {
  if (year < 1 || year > 9999 || month < 1 || month > 13 || day < 1 || day > 30)
    return -1;
  // Leap years: III, VII and XI as the republic kept them, then every fourth year from XX on
  // the Gregorian rule (as proposed and used by the calendar's later tables).
  const auto leap = [](int y) {
    if (y < 20)
      return y == 3 || y == 7 || y == 11 || y == 15;
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  };
  if (month == 13 && day > (leap(year) ? 6 : 5))
    return -1;
  int64_t days = 0;
  for (int y = 1; y < year; ++y)
    days += leap(y) ? 366 : 365;
  days += (month - 1) * 30 + (day - 1);
  // 1 Vendémiaire I was 22 September 1792.
  return int32_t(GregorianCount(CivilDate{22, 9, 1792, true}) + days);
}

int32_t HebrewCount(int day, int month, int year) {
  // No upper limit is placed on day here; the check against the month's length rejects longer
  // days.
  if (year < 1 || year > 9999 || month < 1 || month > 13 || day < 1)
    return -1;
  if (day > HebrewMonthDays(month, year))
    return -1;
  // 1 Tishri of a year gives its new-year count plus 0.
  int64_t days = HebrewNewYear(year);
  for (int m = 1; m < month; ++m)
    days += HebrewMonthDays(m, year);
  days += day - 1;
  // Day 0 of the count above is 1 Tishri of year 1: 7 October 3761 BC in the Julian calendar.
  return int32_t(JulianCount(CivilDate{7, 10, 3761, false}) + days);
}

QString Gedcom7DateToClassic(const QString& value, const CalendarChange& calendar) {
  // Repeated spaces are collapsed before matching. A value that becomes empty comes back empty.
  const QString v = value.simplified();
  if (v.isEmpty())
    return v;
  const auto convert = [&](const QString& prefix, const QString& text) -> QString {
    const QString one = ConvertOne(text, calendar);
    // A failed conversion returns the original value, not the simplified one.
    if (one.isEmpty())
      return value;
    return prefix.isEmpty() ? one : prefix + QLatin1Char(' ') + one;
  };
  const auto after = [&](const char* word) { return v.mid(qsizetype(qstrlen(word)) + 1); };
  // "BET 1800 AND 1810" gives "AFT 1800"; without " AND " the value comes back unchanged.
  if (v.startsWith(QLatin1String("BET "))) {
    const qsizetype and_ = v.indexOf(QLatin1String(" AND "));
    if (and_ < 0)
      return value;
    return convert(QStringLiteral("AFT"), v.mid(4, and_ - 4));
  }
  if (v.startsWith(QLatin1String("FROM "))) {
    const qsizetype to = v.indexOf(QLatin1String(" TO "));
    return convert({}, to < 0 ? after("FROM") : v.mid(5, to - 5));
  }
  if (v.startsWith(QLatin1String("TO ")))
    return convert(QStringLiteral("BEF"), after("TO"));
  // "ABT JULIAN 3 MAR 1700" keeps "ABT " before the converted date.
  for (const char* q : {"ABT", "AFT", "BEF", "EST"}) {
    if (v.startsWith(QLatin1String(q) + QLatin1Char(' ')))
      return convert(QString::fromLatin1(q), after(q));
  }
  if (v.startsWith(QLatin1String("CAL ")))
    return convert(QStringLiteral("EST"), after("CAL"));
  return convert({}, v);
}

} // namespace sylvoran
