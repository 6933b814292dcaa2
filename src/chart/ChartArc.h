#pragma once

#include "chart/ChartElement.h"

namespace sylvoran {

// A curved line: an arc of the circle inscribed in a square box, from the start point to the
// end point counter-clockwise on screen, or a straight line while it has not been bent.
class TChartArc : public TChartElement {
public:
  explicit TChartArc(int32_t id = 0, int32_t* nextElementId = nullptr);

  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t EndX = 0;
  int32_t EndY = 0;
  int32_t BoxLeft = 0;
  int32_t BoxTop = 0;
  int32_t BoxRight = 0;
  int32_t BoxBottom = 0;
  uint8_t Straight = 1;    // 1 = drawn as a straight line
  float BoundsZoom = 1.0f; // zoom of the last bounds: margin and hit tolerance are pixels

  void Draw(const RenderContext& rc) const override;
  void Select(const EditContext& ctx, bool asAttached, bool withJoinedLines) override;
  void SyncOutline() override;
  void PlaceHandles(const EditContext& ctx) override;
  void UpdateBounds(const EditContext& ctx) override;
  void MergeFormat(TFormatSummary& summary) const override;
  bool IntersectsRect(const ChartRect& r, bool exact) const override;
  ChartRect CullRect() const override;
  bool HitTest(ChartPoint p, TChartElement** textHit) const override;
  void ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) override;
  bool WriteToStream(ChartWriter& out) const override;
  bool ReadFromStream(ChartReader& in) override;
  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override;
  QPoint GetHandleHotSpot(int tag) const override;

  // The point halfway along the curve.
  ChartPoint MiddlePoint() const;
  // Quadrant of a point seen from the circle's centre, clockwise from straight up:
  // 1, 2, 4 or 8.
  int Quadrant(int32_t x, int32_t y) const;
  // Bounds at a zoom (the margin depends on it).
  void CalcArcBounds(float zoom);
};

} // namespace sylvoran
