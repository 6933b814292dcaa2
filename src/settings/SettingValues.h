#pragma once

// Small value types shared by the preferences, the import options and the chart file settings.

#include <QString>

#include <algorithm>
#include <cstdint>

namespace sylvoran {

// A platform colour value from its red, green and blue parts: red in the low byte, then green,
// then blue; the high byte is zero.
constexpr uint32_t RgbColour(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16);
}

// A font as the settings keep it: a section with "Name", "Size", "Colour", "Style" and "Script".
struct FontSetting {
  // Style bits, the same as in the chart file's font record.
  static constexpr uint8_t Bold = 1;
  static constexpr uint8_t Italic = 2;
  static constexpr uint8_t Underline = 4;
  static constexpr uint8_t StrikeOut = 8;

  QString Name = QStringLiteral("Arial");
  int32_t Size = 8;                     // points
  uint8_t Style = 0;                    // Bold, Italic, Underline, StrikeOut
  uint32_t Colour = RgbColour(0, 0, 0); // platform colour value
  int32_t Charset = 1;                  // character set number ("Script"); 1 is the default set
  bool operator==(const FontSetting&) const = default;
};

// A line style as the settings keep it: style code (0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot, 5 none, 6 double, 7 bullet, 8 square), width in chart units, colour.
// The same three values as the element pen record.
struct LineStyleSetting {
  uint8_t Style = 0;
  int32_t Width = 1;
  uint32_t Colour = RgbColour(0, 0, 0);
  bool operator==(const LineStyleSetting&) const = default;
};

// Text alignment with the codes of the text element (0 left, 1 right, 2 centre).
enum class TextAlign : uint8_t { Left = 0, Right = 1, Centre = 2 };

// The settings file, the import options and the "Text align" menu number alignments 1 left,
// 2 centre, 3 right. Any other number gives left.
constexpr TextAlign TextAlignFromTag(int32_t tag) {
  switch (tag) {
  case 2:
    return TextAlign::Centre;
  case 3:
    return TextAlign::Right;
  default:
    return TextAlign::Left;
  }
}

constexpr int32_t TagFromTextAlign(TextAlign align) {
  switch (align) {
  case TextAlign::Centre:
    return 2;
  case TextAlign::Right:
    return 3;
  default:
    return 1;
  }
}

// The range of a number box: values read from a file are brought into it, as the box does.
struct SpinRange {
  int32_t Min;
  int32_t Max;
  constexpr int32_t Clamp(int32_t v) const { return std::clamp(v, Min, Max); }
};

} // namespace sylvoran
