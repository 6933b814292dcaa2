#pragma once

#include "output/Exporter.h"

#include <functional>

namespace sylvoran {

// An exporter of the elements asked for (or the whole chart) as one picture made in memory and
// then written atomically: the metafile and SVG formats.
class PictureExporter final : public Exporter {
public:
  using Render = std::function<QByteArray(const std::vector<const TChartElement*>&, QString*)>;
  PictureExporter(const char* key, QString progressCaption, Render render);

  bool Write(const ExportRequest& request, MessageService& messages,
             ProgressService& progress) const override;

private:
  QString caption_;
  Render render_;
};

// The row of kExportFormats with this key (every exporter has one).
const ExportFormat& ExportFormatRow(const char* key);

} // namespace sylvoran
