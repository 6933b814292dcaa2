#pragma once

#include "chart/ChartElement.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace sylvoran {

// A database that linked text refers to by its index in the chart's list.
struct TDBLink {
  QString FileName;
  int32_t UseCount = 0;
  bool Update = false; // to be refreshed in the next text update
};

using ElementList = std::vector<std::unique_ptr<TChartElement>>;

// One state of the chart: the elements in z-order (first at the back), the linked databases and
// the id counter; undo keeps earlier states with a caption and the time they were taken.
struct TChartState {
  ElementList Elements;
  std::vector<TDBLink> Links;
  int32_t NextElementId = 1;
  int ActionCode = 0;
  QString Caption;
  QString Description;
  QDateTime Time;
};

} // namespace sylvoran
