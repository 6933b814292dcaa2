/*
 * Supplies the default text templates used on import, one list of lines per ImportTemplate kind
 * (names, person and marriage details, events, addresses), and keeps the import options inside the
 * ranges of their boxes. DefaultTemplates builds the full array by calling DefaultTemplateLines
 * for each index in turn.
 */
#include "settings/ImportOptions.h"

namespace sylvoran {

QStringList DefaultTemplateLines(int type) {
  switch (type) {
  case ImportTemplate::Name:
  case ImportTemplate::ChildName:
    return {QStringLiteral("<GivenName> <Surname>")};
  case ImportTemplate::PersonDetails:
    return {QStringLiteral("b. <BirthD> <'LocationBirth>"),
            QStringLiteral("c. <ChrisD> <'LocationChris>"),
            QStringLiteral("d. <DeathD> <'LocationDeath>"),
            QStringLiteral("bur. <BuriedD> <'LocationBuried>")};
  case ImportTemplate::MarriageDetails:
    return {QStringLiteral("m. <MarD> <'LocationMar>")};
  case ImportTemplate::MarriageIndicator:
    return {QStringLiteral("m.")};
  case ImportTemplate::Event:
    return {QStringLiteral("<'EventType>: <Desc><Description> <EventD> <'LocationEvent>")};
  case ImportTemplate::Address:
    return {QStringLiteral("<Address1>"), QStringLiteral("<Address2>"), QStringLiteral("<City>"),
            QStringLiteral("<State> <ZipCode> <Country>")};
  // Any other kind, including a value outside the enumeration, gets no lines.
  default:
    return {};
  }
}

std::array<QStringList, ImportTemplate::Count> DefaultTemplates() {
  std::array<QStringList, ImportTemplate::Count> templates;
  for (int i = 0; i < ImportTemplate::Count; ++i)
    templates[static_cast<size_t>(i)] = DefaultTemplateLines(i);
  return templates;
}

void ImportOptions::ClampToRanges() {
  // Values read from a file outside the boxes' ranges are pulled to the nearest end.
  TextWidth = kTextWidthRange.Clamp(TextWidth);
  LinkLength = kLinkLengthRange.Clamp(LinkLength);
}

} // namespace sylvoran
