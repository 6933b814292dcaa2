#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <functional>

namespace sylvoran {

// What to do with files dropped on the main window, taken in the order given: a GEDCOM file
// (".GED", any case) is imported unless pictures were collected from earlier files of the
// drop, in which case it is ignored; a chart file (".SYD") is opened; either ends the walk.
// Every other file that loads as a picture is collected; the rest are skipped silently.
struct FileDropPlan {
  QStringList Pictures;
  QString GedcomFile;    // to import (after asking for the kind of tree)
  QString ChartFile;     // to open (after the question to save the current chart)
  QString IgnoredGedcom; // a GEDCOM file that came after pictures
};

FileDropPlan PlanFileDrop(const QStringList& files,
                          const std::function<bool(const QString&)>& isPicture);

// Top-left corners of dropped pictures of the given sizes: the first at the drop point, each
// further one 5 units to the right of the previous one.
QList<QPoint> PlaceDroppedPictures(QPoint dropPoint, const QList<QSize>& sizes);

} // namespace sylvoran
