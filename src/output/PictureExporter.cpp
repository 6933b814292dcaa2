#include "output/PictureExporter.h"

#include "chart/ChartElement.h"
#include "document/AtomicFile.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "output/EmfExport.h"
#include "output/SvgExport.h"

#include <cstdlib>

namespace sylvoran {

const ExportFormat& ExportFormatRow(const char* key) {
  for (const ExportFormat& f : kExportFormats) {
    if (qstrcmp(f.Key, key) == 0) {
      return f;
    }
  }
  std::abort(); // a class without its row is a programming error
}

PictureExporter::PictureExporter(const char* key, Caption progressCaption, Render render)
    : Exporter(ExportFormatRow(key)), caption_(std::move(progressCaption)),
      render_(std::move(render)) {}

bool PictureExporter::Write(const ExportRequest& request, MessageService& messages,
                            ProgressService& progress) const {
  std::vector<const TChartElement*> elements = request.Elements;
  if (elements.empty() && request.Document) {
    for (const auto& e : request.Document->Elements()) {
      elements.push_back(e.get());
    }
  }
  progress.BeginProgress(static_cast<int>(elements.size()), caption_(), false);
  QString error;
  bool ok = false;
  if (elements.empty()) {
    error = Catalogue::Current().Msg(Msg::NothingToExportPdf).Message;
  } else {
    const QByteArray bytes = render_(elements, &error);
    ok = !bytes.isEmpty() && WriteFileAtomically(request.FileName, bytes, &error);
  }
  progress.EndProgress();
  if (!ok) {
    messages.ShowMessage(
        FillMessage(Catalogue::Current().Msg(Msg::CouldNotSave), {error}, {request.FileName}),
        MessageKind::Warning, ButtonOK);
  }
  return ok;
}

std::unique_ptr<Exporter> MakeEmfExporter() {
  return std::make_unique<PictureExporter>(
      "emf", [] { return Catalogue::Current().Str(Str::ExportingMetafile); },
      [](const std::vector<const TChartElement*>& e, QString* error) {
        return RenderElementsEmf(e, error);
      });
}

std::unique_ptr<Exporter> MakeSvgExporter() {
  return std::make_unique<PictureExporter>(
      "svg", [] { return Catalogue::Current().Msg(Msg::ExportingSvg).Message; },
      [](const std::vector<const TChartElement*>& e, QString* error) {
        return RenderElementsSvg(e, error);
      });
}

} // namespace sylvoran
