#pragma once

#include "chart/ChartElement.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sylvoran {

// A database that linked text refers to by its index in the chart's list.
struct TDBLink {
  QString FileName;
  int32_t UseCount = 0;
  bool Update = false; // to be refreshed in the next text update
  friend bool operator==(const TDBLink&, const TDBLink&) = default;
};

using ElementList = std::vector<std::unique_ptr<TChartElement>>;

// The chart units of this program: one unit is one pixel at 96 dots per inch, whatever the
// monitor. Charts written at another resolution are rescaled when read.
inline constexpr int32_t kScreenDpiX = 96;
inline constexpr int32_t kScreenDpiY = 96;

// One state of the chart: the elements in z-order (first at the back), the linked databases and
// the id counter; undo keeps earlier states with a caption and the time they were taken.
//
// The current state of a document holds the live lists that editing, painting and saving use;
// every other state holds its own copies. A copy shares the heavy data of its source (pictures
// and texts are shared until one side changes), so a snapshot costs the element records only.
struct TChartState {
  TChartState() = default;
  TChartState(const TChartState&) = delete;
  TChartState& operator=(const TChartState&) = delete;
  virtual ~TChartState();

  ElementList Elements;
  std::vector<TDBLink> Links;
  int32_t NextElementId = 1; // the next free element id in this state
  int ActionCode = 0;        // the action that led from the previous state to this one
  QString Caption;           // its name; empty for the first state
  QString Description;       // what the action was applied to
  QDateTime Time;            // when the state was recorded

  // A copy of the elements (with the joins between them rebuilt among the copies), the links
  // and the id counter. Caption, description and time are not copied.
  std::unique_ptr<TChartState> CopyContent() const;
};

// Copies a list of elements in order, with the joins among them rebuilt on the copies. Joins to
// lines outside the list are dropped.
ElementList CopyElements(const ElementList& elements);

// Calls `fn` for every element of the list and of its groups, depth first in list order, a group
// before its members. `fn` must not add or remove elements.
void ForEachElement(const ElementList& elements, const std::function<void(TChartElement&)>& fn);

// The first element with the id, depth first in list order (a group before its members); none
// when there is none. For many look-ups use IndexById.
TChartElement* FindById(int32_t id, const ElementList& elements);

// Every element of the list and its groups by id; where ids repeat, the one FindById finds.
std::unordered_map<int32_t, TChartElement*> IndexById(const ElementList& elements);

// Checks what every state must keep: unique ids, each id below the state's NextElementId, each
// member's Parent its group, each top-level element without a parent, and joins that appear on
// both sides (the element lists the line end and the line names the element) and stay inside
// the state. Returns an empty text when all holds, else the first problem found.
QString CheckStateInvariants(const TChartState& state);

} // namespace sylvoran
