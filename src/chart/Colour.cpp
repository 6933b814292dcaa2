#include "chart/Colour.h"

#include <array>

namespace sylvoran {

namespace {

// Classic system colours by index (scroll bar, background, ..., window, window text, ...),
// with the usual light desktop values; only used for charts that stored a system colour.
constexpr std::array<TColour, 31> kSystemColours = {
    MakeColour(200, 200, 200), MakeColour(0, 0, 0),       MakeColour(153, 180, 209),
    MakeColour(191, 205, 219), MakeColour(240, 240, 240), MakeColour(255, 255, 255),
    MakeColour(100, 100, 100), MakeColour(0, 0, 0),       MakeColour(0, 0, 0),
    MakeColour(0, 0, 0),       MakeColour(180, 180, 180), MakeColour(244, 247, 252),
    MakeColour(171, 171, 171), MakeColour(0, 120, 215),   MakeColour(255, 255, 255),
    MakeColour(240, 240, 240), MakeColour(160, 160, 160), MakeColour(109, 109, 109),
    MakeColour(0, 0, 0),       MakeColour(0, 0, 0),       MakeColour(255, 255, 255),
    MakeColour(105, 105, 105), MakeColour(227, 227, 227), MakeColour(0, 0, 0),
    MakeColour(255, 255, 225), MakeColour(0, 0, 0),       MakeColour(0, 102, 204),
    MakeColour(185, 209, 234), MakeColour(215, 228, 242), MakeColour(0, 120, 215),
    MakeColour(240, 240, 240)};

} // namespace

QColor ToQColor(TColour c) {
  if (c & 0x80000000u) {
    const unsigned index = c & 0xFFu;
    c = index < kSystemColours.size() ? kSystemColours[index] : kBlack;
  }
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

TColour FromQColor(const QColor& c) {
  return MakeColour(c.red(), c.green(), c.blue());
}

} // namespace sylvoran
