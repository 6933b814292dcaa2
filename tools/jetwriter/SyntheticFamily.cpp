/*
 * Generates a synthetic family-tree file of a chosen size through FamilyFileBuilder, adding rows
 * table by table and saving only at the end. Four hundred place rows and one event type come
 * first, then for each person an individual row and a birth event row, then one marriage row per
 * husband-and-wife pair with up to three child rows. Every value is derived arithmetically from
 * the person or marriage number, so the same arguments add the same rows. From version 8 on,
 * individuals and marriages carry an extra ID, and events are linked to people through tblEX rows
 * instead of holding the person number themselves.
 */
#include "SyntheticFamily.h"

#include "FamilyFileBuilder.h"

#include <QStringList>

namespace sylvoran {

namespace {

const char* const kSurnames[] = {"Abbott", "Baker",  "Carter", "Dalton", "Ellis",  "Fisher",
                                 "Graham", "Hughes", "Irwin",  "Jordan", "Keller", "Lawson",
                                 "Morgan", "Nolan",  "Owens",  "Parker", "Quinn",  "Reid",
                                 "Shaw",   "Turner", "Upton",  "Vaughn", "Walsh",  "Young"};
const char* const kMale[] = {"Adam",   "Brian", "Carl",  "David", "Edward", "Frank",
                             "George", "Henry", "Isaac", "James", "Kevin",  "Louis"};
const char* const kFemale[] = {"Alice", "Beth",  "Clara", "Diana", "Emma",  "Fiona",
                               "Grace", "Helen", "Irene", "Julia", "Karen", "Laura"};
constexpr int kPlaces = 400;

// Builds an 18-character string: two zeros, then the day and month padded to two digits, the year
// to four, then eight zeros; DateText(8, 8, 1749) gives "000808174900000000".
QString DateText(int day, int month, int year) {
  // Modifier "0", era "0", the date, and an empty second date.
  return QStringLiteral("00") + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + QStringLiteral("00000000");
}

} // namespace

bool WriteSyntheticFamilyFile(const QString& path, int people, int version, QString* error) {
  FamilyFileBuilder b(version);
  // Every failure path returns through this, copying the builder's last error when the caller
  // passed a place for it.
  auto fail = [&]() {
    if (error)
      *error = b.LastError();
    return false;
  };
  for (int p = 1; p <= kPlaces; ++p)
    if (!b.Add(
            QStringLiteral("tblLR"),
            {{QStringLiteral("IDLR"), p},
             {QStringLiteral("Location"), QStringLiteral("Town %1, County %2").arg(p).arg(p % 37)},
             {QStringLiteral("ShortName"), QStringLiteral("Town %1").arg(p)}}))
      return fail();
  if (!b.Add(QStringLiteral("tblET"),
             {{QStringLiteral("IDET"), 1}, {QStringLiteral("EventType"), QStringLiteral("Birth")}}))
    return fail();

  constexpr int kRoots = 2;
  const int families = people / 2;
  for (int i = 1; i <= people; ++i) {
    // Even-numbered people are female with Gender 1; people 1 and 2 are the roots and belong to no
    // family.
    const bool female = (i % 2) == 0;
    // Children of family f are people kRoots + 3(f-1) + 1..3 and carry the father's name.
    const int family = i > kRoots ? (i - kRoots - 1) / 3 + 1 : 0;
    // Roots use their own number in place of a father's. For i = 7: family (7 - 3) / 3 + 1 = 2,
    // father 3, surname index 15, "Parker".
    const int father = family > 0 ? 2 * family - 1 : i;
    // For i = 7: day 8, month 8, year 1749, so BirthSD is 17490808.
    const int day = 1 + i % 28, month = 1 + i % 12, year = 1700 + (i * 7) % 300;
    // Every seventh person's birth place is kPlaces + 1 + i, above the 400 place IDs written, so
    // no tblLR row matches it; the others cycle through places 1..400.
    QVariantMap f{
        {QStringLiteral("IDIR"), i},
        {QStringLiteral("Surname"), QString::fromLatin1(kSurnames[(father * 5) % 24])},
        {QStringLiteral("GivenName"),
         QString::fromLatin1(female ? kFemale[(i / 2) % 12] : kMale[(i / 2) % 12])},
        {QStringLiteral("Gender"), female ? 1 : 0},
        {QStringLiteral("BirthD"), DateText(day, month, year)},
        {QStringLiteral("BirthSD"), year * 10000 + month * 100 + day},
        {QStringLiteral("IDLRBirth"), i % 7 == 0 ? kPlaces + 1 + i : 1 + i % kPlaces},
        {QStringLiteral("Occupation"), QStringLiteral("Farmer")},
    };
    // The individual's ID equals its IDIR; marriages use people + m, so the two ranges never
    // overlap.
    if (version >= 8)
      f.insert(QStringLiteral("ID"), i);
    if (!b.Add(QStringLiteral("tblIR"), f))
      return fail();
    QVariantMap e{{QStringLiteral("IDER"), i},
                  {QStringLiteral("IDType"), 0},
                  {QStringLiteral("IDET"), 1},
                  {QStringLiteral("EventD"), DateText(day, month, year)},
                  {QStringLiteral("IDLREvent"), 1 + i % kPlaces}};
    if (version >= 8) {
      e.insert(QStringLiteral("IDIDOwner"), i);
      if (!b.Add(QStringLiteral("tblEX"), {{QStringLiteral("IDEX"), i},
                                           {QStringLiteral("IDType"), 0},
                                           {QStringLiteral("IDIR"), i},
                                           {QStringLiteral("IDER"), i},
                                           {QStringLiteral("IDERType"), 0},
                                           {QStringLiteral("Order"), 1}}))
        return fail();
    } else {
      e.insert(QStringLiteral("IDIR"), i);
      e.insert(QStringLiteral("Order"), 1);
    }
    if (!b.Add(QStringLiteral("tblER"), e))
      return fail();
  }
  // Child rows are numbered consecutively across all marriages, not per marriage.
  int child = 0;
  for (int m = 1; m <= families; ++m) {
    const int husband = 2 * m - 1, wife = 2 * m;
    QVariantMap f{{QStringLiteral("IDMR"), m},
                  {QStringLiteral("IDIRHusb"), husband},
                  {QStringLiteral("IDIRWife"), wife},
                  {QStringLiteral("HusbOrder"), 1},
                  {QStringLiteral("WifeOrder"), 1},
                  {QStringLiteral("MarD"), DateText(1 + m % 28, 1 + m % 12, 1720 + m % 280)},
                  {QStringLiteral("MarSD"), (1720 + m % 280) * 10000 + 101},
                  {QStringLiteral("IDLRMar"), 1 + m % kPlaces}};
    if (version >= 8)
      f.insert(QStringLiteral("ID"), people + m);
    if (!b.Add(QStringLiteral("tblMR"), f))
      return fail();
    for (int k = 1; k <= 3; ++k) {
      // Same numbering as the family formula for individuals, so only the first (people - 3) / 3 +
      // 1 marriages get children; the loop stops at the first number past people.
      const int c = kRoots + 3 * (m - 1) + k;
      if (c > people)
        break;
      if (!b.Add(QStringLiteral("tblCR"), {{QStringLiteral("IDCR"), ++child},
                                           {QStringLiteral("IDMR"), m},
                                           {QStringLiteral("IDIR"), c},
                                           {QStringLiteral("Order"), k}}))
        return fail();
    }
  }
  // Nothing is written before every row has been added successfully.
  if (!b.Save(path))
    return fail();
  return true;
}

} // namespace sylvoran
