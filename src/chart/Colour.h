#pragma once

#include <QColor>
#include <cstdint>

namespace sylvoran {

// Colours are kept as 32-bit platform values: red in the low byte, then green, then blue.
// Values with the high bit set name a system colour by its index in the low byte.
using TColour = uint32_t;

// Marks an attribute that differs between the selected elements.
constexpr TColour kMixedColour = 0x1FFFFFFFu;

constexpr TColour kBlack = 0x000000u;
constexpr TColour kWhite = 0xFFFFFFu;
constexpr TColour kSilver = 0xC0C0C0u;
constexpr TColour kGrey = 0x808080u;
constexpr TColour kLime = 0x00FF00u;
constexpr TColour kMaroon = 0x000080u;

constexpr TColour MakeColour(int r, int g, int b) {
  return static_cast<TColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The one place where a stored colour becomes a Qt colour.
QColor ToQColor(TColour c);
TColour FromQColor(const QColor& c);

} // namespace sylvoran
