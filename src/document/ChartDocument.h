#pragma once

#include "document/ChartState.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace sylvoran {

// The open chart: its current state, the file it belongs to and whether it has changed.
class ChartDocument {
public:
  ChartDocument();

  TChartState& State() { return *state_; }
  const TChartState& State() const { return *state_; }
  ElementList& Elements() { return state_->Elements; }
  const ElementList& Elements() const { return state_->Elements; }
  std::vector<TDBLink>& DatabaseList() { return state_->Links; }
  int32_t& NextElementId() { return state_->NextElementId; }

  QString ChartFileName;     // empty for an untitled chart
  bool Modified = false;     // changed since opened or saved
  bool SaveAnswered = false; // the save question was answered already for the coming close
  QStringList RecentFiles;   // newest first, at most MaxRecentFiles
  static constexpr int MaxRecentFiles = 6;

  // Replaces the current state by a fresh empty one (ids start at 1 again) and forgets the
  // file name. The caller deselects first.
  void Clear();

  // Appends an element on top. An element whose id is -1 gets a fresh id; the counter is raised
  // above any larger id it sees.
  TChartElement* AddElement(std::unique_ptr<TChartElement> element);

  // Takes the element out of the top-level list; none when it is not there.
  std::unique_ptr<TChartElement> TakeElement(const TChartElement* element);

  // Puts a file at the front of the recent-files list.
  void AddRecentFile(const QString& fileName);

  // Largest extent of the top-level elements; empty when there are none.
  ChartRect Extent() const;

private:
  std::unique_ptr<TChartState> state_;
};

} // namespace sylvoran
