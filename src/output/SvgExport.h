#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace sylvoran {

class TChartElement;

// The elements (top-level ones; groups draw their members) as an SVG picture with the bitmap
// export's geometry, so that it matches the PNG export pixel for pixel: text as text, pictures
// embedded. Empty with the reason when it cannot be made.
QByteArray RenderElementsSvg(const std::vector<const TChartElement*>& elements,
                             QString* errorText = nullptr);

} // namespace sylvoran

#include <memory>

namespace sylvoran {
class Exporter;
// The SVG exporter of the registry: the elements asked for, or the whole chart.
std::unique_ptr<Exporter> MakeSvgExporter();
} // namespace sylvoran
