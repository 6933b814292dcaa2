/*
 * Text lookups over Record() that read one column of a looked-up row and trim it. A missing row
 * gives a null record, whose Text is empty, so each helper returns "" rather than failing.
 */
#include "family/FamilySource.h"

namespace sylvoran {

QString FamilySource::LocationText(RecordId idlr, bool shortName) const {
  const FamilyRecord place = Record(kLocationTable, idlr);
  if (place.IsNull())
    return {};
  // The short name is used only when it is non-empty after trimming; otherwise the full "Location"
  // is used.
  if (shortName) {
    const QString s = place.Text(u"ShortName").trimmed();
    if (!s.isEmpty())
      return s;
  }
  return place.Text(u"Location").trimmed();
}

QString FamilySource::TempleText(RecordId idtr) const {
  return Record(kTempleTable, idtr).Text(u"Temple").trimmed();
}

QString FamilySource::MarStatusText(RecordId idms) const {
  return Record(kMarStatusTable, idms).Text(u"MarStatus").trimmed();
}

QString FamilySource::EventTypeText(RecordId idet) const {
  return Record(kEventTypeTable, idet).Text(u"EventType").trimmed();
}

} // namespace sylvoran
