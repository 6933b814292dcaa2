#pragma once

#include "chart/ChartElement.h"

namespace sylvoran {

// Elements defined by two end points.
class TChart1D : public TChartElement {
public:
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t EndX = 0;
  int32_t EndY = 0;

  // Sets both end points and derives the bounding rectangle from them.
  void SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void UpdateBounds(const EditContext& ctx) override;

protected:
  using TChartElement::TChartElement;
};

// A straight line; each end may be joined to an element.
class TChartLine : public TChart1D {
public:
  explicit TChartLine(int32_t id = 0, int32_t* nextElementId = nullptr);

  TChartElement* StartElement = nullptr;
  TChartElement* EndElement = nullptr;

  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override;
  void UntieJoins() override;
};

} // namespace sylvoran
