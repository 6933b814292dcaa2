#pragma once

#include "chart/Geometry.h"
#include "chart/ViewTransform.h"

#include <cstdint>

namespace sylvoran {

class TChartElement;

// The editing outline of a selected element: the geometry the editor changes while the mouse
// is dragged, and the geometry last drawn so that it can be erased.
class TOutline {
public:
  // Last drawn; ShownLeft == MinCoord means nothing is drawn.
  int32_t ShownLeft = ViewTransform::MinCoord;
  int32_t ShownTop = ViewTransform::MinCoord;
  int32_t ShownWidth = 0;
  int32_t ShownHeight = 0;
  int16_t ShownRotation = -1;
  ChartPoint ShownCorners[4];
  ChartRect ShownBox;
  uint8_t ShownStraight = 0;

  TChartElement* Element = nullptr;
  // Current geometry. A straight line keeps its start in (Left, Top) and its end in
  // (Left + Width, Top + Height); a curved line the other way round.
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int16_t Rotation = 0;
  ChartPoint TopCorner, RightCorner, LeftCorner, BottomCorner;
  ChartRect Box;
  uint8_t Straight = 0;
  uint8_t Attached = 0; // 1 = outline of a line that is only attached to a selected element
  int32_t LineStartX = 0;
  int32_t LineStartY = 0;
  int32_t LineEndX = 0;
  int32_t LineEndY = 0;
};

// The result of a rubber-band test for one element.
struct TOutlineTag {
  TChartElement* Element = nullptr;
  uint8_t SelectIt = 0;
};

} // namespace sylvoran
