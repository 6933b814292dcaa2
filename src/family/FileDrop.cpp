/*
 * Decides what to do with dropped files and where dropped pictures go. PlanFileDrop walks the
 * files in order and stops at the first GEDCOM or chart file. PlaceDroppedPictures lays the
 * pictures out in a row from the drop point.
 */
#include "family/FileDrop.h"

namespace sylvoran {

FileDropPlan PlanFileDrop(const QStringList& files,
                          const std::function<bool(const QString&)>& isPicture) {
  FileDropPlan plan;
  for (const QString& file : files) {
    if (file.endsWith(QLatin1String(".GED"), Qt::CaseInsensitive)) {
      if (plan.Pictures.isEmpty())
        plan.GedcomFile = file;
      else
        plan.IgnoredGedcom = file;
      // Ends the walk, so files after a GEDCOM or chart file are never looked at, pictures
      // included.
      break;
    }
    if (file.endsWith(QLatin1String(".SYD"), Qt::CaseInsensitive)) {
      plan.ChartFile = file;
      break;
    }
    // With an empty isPicture function no file is collected as a picture.
    if (isPicture && isPicture(file))
      plan.Pictures << file;
  }
  return plan;
}

QList<QPoint> PlaceDroppedPictures(QPoint dropPoint, const QList<QSize>& sizes) {
  QList<QPoint> corners;
  qint64 x = dropPoint.x();
  for (const QSize& s : sizes) {
    // x is kept in 64 bits so that a long run of widths cannot overflow, and it is clamped into
    // int range. Example: a drop at (10, 20) with widths 100 and 50 gives (10, 20), (115, 20) and
    // (170, 20).
    corners << QPoint(static_cast<int>(std::clamp<qint64>(x, INT_MIN, INT_MAX)), dropPoint.y());
    x += static_cast<qint64>(s.width()) + 5;
  }
  return corners;
}

} // namespace sylvoran
