#include "document/ChartDocument.h"

#include "chart/ViewTransform.h"

#include <QFileInfo>
#include <algorithm>

namespace sylvoran {

ChartDocument::ChartDocument() : state_(std::make_unique<TChartState>()) {}

void ChartDocument::Clear() {
  state_ = std::make_unique<TChartState>();
  ChartFileName.clear();
}

TChartElement* ChartDocument::AddElement(std::unique_ptr<TChartElement> element) {
  if (!element) {
    return nullptr;
  }
  if (element->Id == -1) {
    element->Id = NewElementId(state_->NextElementId);
  } else if (element->Id >= state_->NextElementId && element->Id < INT32_MAX) {
    state_->NextElementId = element->Id + 1;
  }
  element->Parent = nullptr;
  state_->Elements.push_back(std::move(element));
  return state_->Elements.back().get();
}

std::unique_ptr<TChartElement> ChartDocument::TakeElement(const TChartElement* element) {
  auto& list = state_->Elements;
  auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<TChartElement>& e) {
    return e.get() == element;
  });
  if (it == list.end()) {
    return nullptr;
  }
  std::unique_ptr<TChartElement> out = std::move(*it);
  list.erase(it);
  return out;
}

void ChartDocument::AddRecentFile(const QString& fileName) {
  const QString canonical = QFileInfo(fileName).absoluteFilePath();
  RecentFiles.removeAll(canonical);
  RecentFiles.prepend(canonical);
  while (RecentFiles.size() > MaxRecentFiles) {
    RecentFiles.removeLast();
  }
}

ChartRect ChartDocument::Extent() const {
  if (state_->Elements.empty()) {
    return {};
  }
  ChartRect r{INT32_MAX, INT32_MAX, ViewTransform::MinCoord, ViewTransform::MinCoord};
  for (const auto& e : state_->Elements) {
    r.Left = std::min(r.Left, e->GetLeft());
    r.Top = std::min(r.Top, e->GetTop());
    r.Right = std::max(r.Right, e->GetRight());
    r.Bottom = std::max(r.Bottom, e->GetBottom());
  }
  return r;
}

} // namespace sylvoran
