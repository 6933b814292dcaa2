#pragma once

#include "chart/Geometry.h"

#include <QByteArray>
#include <QIODevice>
#include <QPaintDevice>
#include <QSize>
#include <memory>
#include <vector>

namespace sylvoran {

class TChartElement;
class EmfPaintEngine;
class ProgressService;

// A paint device that records what is painted as an enhanced metafile: lines, curves and shapes
// as paths with their pens and brushes, text as text records with its font and rotation (so it
// stays selectable in the program that opens the file), pictures as device-independent bitmaps.
// One logical unit is one pixel of the device; `physicalSize` is the picture's size in
// hundredths of a millimetre. With a `sink`, the records go there as they are made (the header
// first, and again, complete, once the painter ends: the sink must be able to seek back);
// otherwise the file is kept in memory.
class EmfDevice final : public QPaintDevice {
public:
  EmfDevice(QSize pixels, QSize physicalSize, QIODevice* sink = nullptr);
  ~EmfDevice() override;

  QPaintEngine* paintEngine() const override;
  // The finished file without a sink; valid once the painter has ended.
  QByteArray Bytes() const;
  // A write to the sink failed.
  bool Failed() const;

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  QSize pixels_;
  QSize physical_;
  std::unique_ptr<EmfPaintEngine> engine_;
};

// Where a metafile of some elements goes: the bounding box of the top-level elements, the margin
// m (6, raised to half the widest pen of any element that is not a group, members of groups
// included) and the size w x h in chart units, one unit per pixel at 96 dots per inch.
struct MetafileGeometry {
  ChartRect Box;
  int32_t Margin = 6;
  int64_t Width = 0;
  int64_t Height = 0;
  // Hundredths of a millimetre: round(mm per pixel x extent x 100) + 2.
  int64_t PhysicalWidth = 0;
  int64_t PhysicalHeight = 0;
};
MetafileGeometry ComputeMetafileGeometry(const std::vector<const TChartElement*>& elements);

// The metafile of the elements (top-level ones; groups draw their members), in list order,
// written to `out` (which must be able to seek back) as it is drawn. With `progress`, each
// element is a step and the user may abort. False with the reason when it cannot be made or
// written, or was aborted (no reason then).
bool WriteElementsEmf(const std::vector<const TChartElement*>& elements, QIODevice& out,
                      QString* errorText = nullptr, ProgressService* progress = nullptr);
// The same metafile in memory. Empty with the reason when it cannot be made.
QByteArray RenderElementsEmf(const std::vector<const TChartElement*>& elements,
                             QString* errorText = nullptr);

} // namespace sylvoran

namespace sylvoran {
class Exporter;
// The metafile exporter of the registry: the elements asked for, or the whole chart.
std::unique_ptr<Exporter> MakeEmfExporter();
} // namespace sylvoran
