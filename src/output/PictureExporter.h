#pragma once

#include "output/Exporter.h"

#include <QIODevice>
#include <functional>

namespace sylvoran {

// An exporter of the elements asked for (or the whole chart) as one picture, written element by
// element into a temporary file beside the output that replaces the output only when complete:
// the metafile and SVG formats. The user may abort; an abort leaves the output as it was.
class PictureExporter final : public Exporter {
public:
  using Render = std::function<bool(const std::vector<const TChartElement*>&, QIODevice&, QString*,
                                    ProgressService*)>;
  using Caption = std::function<QString()>; // asked at each export, in the current language
  PictureExporter(const char* key, Caption progressCaption, Render render);

  bool Write(const ExportRequest& request, MessageService& messages,
             ProgressService& progress) const override;

private:
  Caption caption_;
  Render render_;
};

// Writes an output through `write`, into a temporary file beside `fileName` that replaces it only
// when complete (a symbolic link is followed to its target). An existing output that is not a
// regular file (a device, a pipe, a socket) is refused and never replaced. Writes are
// unbuffered, so every failed write is seen: `write` should write large blocks. False with the
// reason (none when `write` stopped without one, as after an abort).
bool WriteStreamAtomically(const QString& fileName,
                           const std::function<bool(QIODevice&, QString*)>& write,
                           QString* errorText);

// The row of kExportFormats with this key (every exporter has one).
const ExportFormat& ExportFormatRow(const char* key);

} // namespace sylvoran
