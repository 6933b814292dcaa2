#pragma once

#include "chart/Colour.h"

#include <QString>
#include <cstdint>

namespace sylvoran {

// Font style bits as stored in chart files.
enum FontStyleBit : uint8_t {
  fsBold = 1,
  fsItalic = 2,
  fsUnderline = 4,
  fsStrikeOut = 8,
};

// A text element's font as the chart keeps it.
struct TFontInfo {
  QString Name = QStringLiteral("Arial");
  int32_t Size = 10;    // points
  int32_t Height = -13; // negative: character height in pixels at 96 dpi
  TColour Colour = kBlack;
  uint8_t Style = 0; // FontStyleBit set
  uint8_t Charset = 0;
  uint8_t Pitch = 0; // 0 default, 1 variable, 2 fixed
  friend bool operator==(const TFontInfo&, const TFontInfo&) = default;
};

} // namespace sylvoran
