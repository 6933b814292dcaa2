#pragma once

#include "output/Exporter.h"

#include <functional>

namespace sylvoran {

// An exporter of the elements asked for (or the whole chart) as one picture made in memory and
// then written atomically: the metafile and SVG formats.
class PictureExporter final : public Exporter {
public:
  using Render = std::function<QByteArray(const std::vector<const TChartElement*>&, QString*)>;
  using Caption = std::function<QString()>; // asked at each export, in the current language
  PictureExporter(const char* key, Caption progressCaption, Render render);

  bool Write(const ExportRequest& request, MessageService& messages,
             ProgressService& progress) const override;

private:
  Caption caption_;
  Render render_;
};

// The row of kExportFormats with this key (every exporter has one).
const ExportFormat& ExportFormatRow(const char* key);

} // namespace sylvoran
