#pragma once

#include "chart/Geometry.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace sylvoran {

class Exporter;
class ProgressService;
class TChartElement;

enum class BitmapFormat { Png, Bmp };

// The largest picture side drawn: wider rows would not fit one band, and the painter's fixed
// point coordinates end not far beyond.
inline constexpr int64_t kMaxBitmapSide = 16'000'000;
// Memory of one band, in bytes.
inline constexpr int64_t kBitmapBandBytes = int64_t{32} << 20;

// Where the bitmap export puts a chart: the bounding box of the elements, the margin b around
// it (2, raised to half the widest pen of an element that is not a group, then one more) and
// the image size, one chart unit per pixel.
struct BitmapGeometry {
  ChartRect Box;
  int32_t Margin = 3;
  int64_t Width = 0;
  int64_t Height = 0;
};
BitmapGeometry ComputeBitmapGeometry(const std::vector<const TChartElement*>& elements);

// Draws the elements (top-level ones; groups draw their members) onto a white image with the
// bitmap export's geometry. A null image with the reason in `errorText` when it cannot be made
// (too large for memory).
QImage RenderElementsImage(const std::vector<const TChartElement*>& elements,
                           QString* errorText = nullptr);

// Why a picture of this size cannot be written in the format (its own limits), or empty.
QString BitmapSizeRefusal(int64_t width, int64_t height, BitmapFormat format);

// Draws the elements with the bitmap export's geometry in horizontal bands of at most
// `bandRows` rows (0: as many as kBitmapBandBytes holds) and writes each band to `out` as it
// is done, so that memory stays bounded whatever the picture's size. False with the reason.
bool WriteBitmapInBands(const std::vector<const TChartElement*>& elements, BitmapFormat format,
                        QIODevice& out, QString* error, ProgressService* progress = nullptr,
                        int bandRows = 0);

// The PNG and BMP exporters of the registry.
std::unique_ptr<Exporter> MakeBitmapExporter(BitmapFormat format);

} // namespace sylvoran
