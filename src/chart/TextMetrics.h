#pragma once

#include "chart/FontInfo.h"

#include <QFont>
#include <QStringList>

class QPaintDevice;

namespace sylvoran {

struct FontSetting;

// Text is measured on a fixed 96-dpi device, so that the layout of a chart does not depend on
// the monitor. Chart units are pixels of that device at 100 %.
QPaintDevice* MeasureDevice();

// The character height in pixels of a font at 100 % (the platform's negative font height;
// a positive height is a cell height and is converted).
int CharHeightPixels(const TFontInfo& font);
// The font height that a size in points gives at 96 dpi (negative: character height).
int32_t HeightFromSize(int32_t points);
// The size in points of a font height at 96 dpi.
int32_t SizeFromHeight(int32_t height);

// A Qt font of the chart font with its character height divided by `scale` and truncated
// (at least 1 pixel); pixel-sized, so it measures the same on every device.
QFont ToQFont(const TFontInfo& font, double scale = 1.0);
// A Qt font of a font setting (a window's text, a page footer): its name, its size in points
// (at least 1) and its style.
QFont ToQFont(const FontSetting& font);

// Integer metrics of a font on the measuring device.
struct TextMetrics {
  int Height = 0; // ascent + descent
  int Ascent = 0;
  int Descent = 0;
  int Leading = 0; // external leading
  int MaxCharWidth = 0;
  int LineHeight() const { return Height + Leading; }
};
TextMetrics MeasureFont(const QFont& font);

// Width of one line as the layout measures it (trailing blanks left out), in pixels.
int LineWidth(const QFont& font, const QString& line);

// The display lines of a text: its hard lines, each broken between words (or inside a word
// too long for a line) so that it fits `width` pixels when `wrap` is set. A text that ends
// with a line break has no empty last line; an empty text has no lines.
QStringList LayoutLines(const QFont& font, const QStringList& hardLines, int width, bool wrap);

// Splits a text at "\r\n", "\n", "\r" and the Unicode line and paragraph separators.
QStringList SplitHardLines(const QString& text);

// Removes trailing blanks.
QString TrimRight(const QString& s);

} // namespace sylvoran
