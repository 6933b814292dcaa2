#include "chart/ChartLine.h"

#include <algorithm>

namespace sylvoran {

void TChart1D::SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  StartX = x1;
  StartY = y1;
  EndX = x2;
  EndY = y2;
  UpdateBounds(EditContext{});
}

void TChart1D::UpdateBounds(const EditContext& ctx) {
  Left = std::min(StartX, EndX);
  Top = std::min(StartY, EndY);
  Width = ClampToInt32(int64_t{std::max(StartX, EndX)} - Left);
  Height = ClampToInt32(int64_t{std::max(StartY, EndY)} - Top);
  (void)ctx;
  SyncOutline();
}

TChartLine::TChartLine(int32_t id, int32_t* nextElementId) : TChart1D(ekLine, id, nextElementId) {}

std::unique_ptr<TChartElement> TChartLine::Clone(CopyXRefList* xref) const {
  auto copy = std::make_unique<TChartLine>(Id);
  CopyCommonTo(*copy);
  copy->StartX = StartX;
  copy->StartY = StartY;
  copy->EndX = EndX;
  copy->EndY = EndY;
  if (xref) {
    xref->push_back({const_cast<TChartLine*>(this), copy.get()});
  }
  return copy;
}

void TChartLine::UntieJoins() {
  if (StartElement) {
    StartElement->RemoveJoin(this, true);
    StartElement = nullptr;
  }
  if (EndElement) {
    EndElement->RemoveJoin(this, false);
    EndElement = nullptr;
  }
  TChartElement::UntieJoins();
}

} // namespace sylvoran
