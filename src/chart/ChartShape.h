#pragma once

#include "chart/ChartElement.h"

namespace sylvoran {

// Figures a box can show.
enum ShapeKindCode : uint8_t {
  skRectangle = 0,
  skRoundRect = 2,
  skEllipse = 4,
};

// A box: rectangle, rounded rectangle or ellipse. Any other shape kind draws no figure.
class TChartShape : public TChart2D {
public:
  explicit TChartShape(int32_t id = 0, int32_t* nextElementId = nullptr);

  uint8_t ShapeKind = skRectangle;

  void Draw(const RenderContext& rc) const override;
  void MergeFormat(TFormatSummary& summary) const override;
  bool WriteToStream(ChartWriter& out) const override;
  bool ReadFromStream(ChartReader& in) override;
  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override;

  // The device rectangle the figure is drawn in: the box inset by half the pen width, so
  // that a thick outline stays inside the box.
  static QRect FigureRect(const RenderContext& rc, const TChartElement& e, int penWidth);
  // Corner ellipse size of a rounded rectangle: one eighth of the longer side.
  static int RoundCorner(int w, int h);
};

} // namespace sylvoran
