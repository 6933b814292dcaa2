#pragma once

#include "chart/ChartElement.h"

#include <optional>

namespace sylvoran {

// Elements defined by two end points: straight lines.
class TChart1D : public TChartElement {
public:
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t EndX = 0;
  int32_t EndY = 0;
  TChartElement* StartElement = nullptr; // element the start point is joined to
  TChartElement* EndElement = nullptr;   // element the end point is joined to
  // Ids read from a file or the clipboard, used only until the references are resolved;
  // 0 = not joined.
  int32_t StartElementId = 0;
  int32_t EndElementId = 0;
  uint8_t FollowsAtStart = 0; // transient: set by the editor while this line follows another
  // The zoom the bounds were last computed at: the bounds' margin and the hit tolerance are
  // a number of window pixels.
  float BoundsZoom = 1.0f;

  // Sets both end points and derives the bounding rectangle from them (at 100 %).
  void SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  void Draw(const RenderContext& rc) const override;
  void Select(const EditContext& ctx, bool asAttached, bool withJoinedLines) override;
  void SyncOutline() override;
  void PlaceHandles(const EditContext& ctx) override;
  void UpdateBounds(const EditContext& ctx) override;
  void SetLineStyle(const EditContext& ctx, uint8_t style, int32_t width) override;
  bool IntersectsRect(const ChartRect& r, bool exact) const override;
  ChartRect CullRect() const override;
  bool HitTest(ChartPoint p, TChartElement** textHit) const override;
  QPoint GetHandleHotSpot(int tag) const override;

protected:
  using TChartElement::TChartElement;
  // The end marks of a selected line among several, or of an attached line.
  void DrawLineMarks(const RenderContext& rc) const;
  // Bounds of the two points widened by half the pen and the handle margin at `zoom`.
  void CalcLineBounds(float zoom, int handleWidth);
};

// A straight line; each end may be joined to an element.
class TChartLine : public TChart1D {
public:
  explicit TChartLine(int32_t id = 0, int32_t* nextElementId = nullptr);

  void Draw(const RenderContext& rc) const override;
  void MergeFormat(TFormatSummary& summary) const override;
  bool WriteToStream(ChartWriter& out) const override;
  bool ReadFromStream(ChartReader& in) override;
  void ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) override;
  int32_t GetLeft() const override;
  int32_t GetTop() const override;
  int32_t GetRight() const override;
  int32_t GetBottom() const override;
  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override;
  // Lines leave both of their elements.
  void UntieJoins() override;
};

// The part of a segment inside `clip` (edges included), in device pixels; none when the
// segment lies wholly outside. Computed in 64 bits so that far-off points cannot overflow.
struct ClippedSegment {
  int64_t X1, Y1, X2, Y2;
};
std::optional<ClippedSegment> ClipSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                          const QRect& clip);

// Distance of a point from the infinite line through `a` and `b`.
double DistanceToLine(ChartPoint p, ChartPoint a, ChartPoint b);

// Distance below which a point hits a line, in window pixels.
constexpr int kLineHitPixels = 4;

// Adds a line's or curve's pen to the line entries of a format summary.
void MergeLineFormat(const TLineStyle& pen, TFormatSummary& s);

} // namespace sylvoran
