/*
 * Copies the settings with output formats 6 and 8 narrowed to 1 and 7 and 9 to 3, then renders
 * through OlbranDateToText; BirthCellText prefers birth over christening by which sort date is
 * set.
 */
#include "family/GridDate.h"

#include "dates/OlbranDate.h"

namespace sylvoran {

QString GridDateText(const QString& stored, const DateSettings& settings) {
  DateSettings grid = settings;
  switch (grid.Output.Format) {
  case 6:
  case 8:
    grid.Output.Format = 1;
    break;
  case 7:
  case 9:
    grid.Output.Format = 3;
    break;
  default:
    break;
  }
  // utf8 must outlive the call, because the string_view only points into its bytes.
  const QByteArray utf8 = stored.toUtf8();
  return QString::fromStdString(OlbranDateToText(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), grid));
}

QString BirthCellText(const PersonGridRow& row, const DateSettings& settings) {
  if (row.BirthSD != kNoSortDate)
    return QStringLiteral("b. ") + GridDateText(row.BirthD, settings);
  if (row.ChrisSD != kNoSortDate)
    return QStringLiteral("c. ") + GridDateText(row.ChrisD, settings);
  return {};
}

} // namespace sylvoran
