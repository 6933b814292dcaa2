#pragma once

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
