#pragma once

#include "chart/RenderContext.h"

namespace sylvoran {

// Level of detail on the screen: a text whose lines would be less than this many pixels high
// is unreadable, and is drawn as grey bars instead of laid-out text; a picture smaller than
// kSketchPicturePixels across or down is drawn as its frame. Printing and every export draw
// full detail.
inline constexpr double kReadableLinePixels = 3.0;
inline constexpr double kSketchPicturePixels = 8.0;

// An element smaller than this many pixels both ways is drawn on the screen as the dot it
// covers.
inline constexpr double kDotPixels = 2.0;

// The grey of the bars that stand for unreadable text.
inline constexpr int kSketchGrey = 128;

inline bool DrawsSketch(const RenderContext& rc) {
  return rc.OnScreen && !rc.PrintMode;
}

} // namespace sylvoran
