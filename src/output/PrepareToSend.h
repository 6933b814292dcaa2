#pragma once

#include "document/ChartState.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace sylvoran {

class MessageService;
class ProgressService;

// The image elements, at every depth of groups, whose full-sized file is named.
int CountSourcePictures(const ElementList& elements);

// Why clearing `folder` would destroy files the user did not mean to give up: the home folder,
// a root or system folder, the folder of the chart file, or a folder holding one of the chart's
// full-sized pictures. Empty when clearing is safe.
QString ClearRefusal(const QString& folder, const QString& chartFile, const ElementList& elements);

struct PrepareRequest {
  QString Folder;
  bool ClearFirst = false;
  // Empty: no copy of the chart; otherwise the chart's file name (without folder) in Folder.
  QString ChartName;
  // Writes the chart file; false with the reason.
  std::function<bool(const QString& path, QString* error)> WriteChart;
  // Moves a file to the desktop's trash; by default QFile::moveToTrash.
  std::function<bool(const QString& path)> Trash;
};

struct PrepareResult {
  bool Done = false;    // the folder was made and the copying ran to its end
  bool Aborted = false; // the user aborted the copying
  int Copied = 0;
  QStringList Clashes;  // file names that two different pictures share (the first one kept)
  QStringList Failures; // "name: reason" of files that could not be copied
};

// Copies the chart's full-sized pictures (and the chart when asked) into the folder, after
// clearing it when asked and allowed. Every problem is shown through `messages`; clashes and
// copy failures are reported together at the end, with the names.
PrepareResult PrepareChartForSending(const ElementList& elements, const QString& chartFile,
                                     const PrepareRequest& request, MessageService& messages,
                                     ProgressService& progress);

} // namespace sylvoran
