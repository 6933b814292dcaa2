/*
 * Writes chart elements to a picture file for the EMF and SVG exporters. Write takes the selected
 * elements or all of them, starts a progress run over them, and hands a render function a stream.
 * WriteStreamAtomically replaces the target file with that stream only on success. A failure shows
 * a warning naming the file unless the user aborted. Each factory ties a format row key to its
 * caption and its renderer.
 */
#include "output/PictureExporter.h"

#include "chart/ChartElement.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "output/EmfExport.h"
#include "output/SvgExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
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

bool WriteStreamAtomically(const QString& fileName,
                           const std::function<bool(QIODevice&, QString*)>& write,
                           QString* errorText) {
  // canonicalFilePath follows links to the real target and is empty for a missing file, so a new
  // name passes and a link to a folder is refused.
  const QFileInfo existing(QFileInfo(fileName).canonicalFilePath());
  if (existing.exists() && !existing.isFile()) {
    if (errorText) {
      *errorText = QStringLiteral("%1 is not a regular file; it is left as it is.")
                       .arg(QDir::toNativeSeparators(fileName));
    }
    return false;
  }
  // QSaveFile writes to a temporary file that only commit puts in place of the target, so a failed
  // render leaves an existing file as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (errorText) {
      *errorText = file.errorString();
    }
    return false;
  }
  // A commit is tried only after the render succeeded; on any failure, cancelWriting discards the
  // partial output.
  bool ok = write(file, errorText);
  if (ok && !file.commit()) {
    if (errorText) {
      *errorText = file.errorString();
    }
    ok = false;
  }
  if (!ok) {
    file.cancelWriting();
  }
  return ok;
}

PictureExporter::PictureExporter(const char* key, Caption progressCaption, Render render)
    : Exporter(ExportFormatRow(key)), caption_(std::move(progressCaption)),
      render_(std::move(render)) {}

bool PictureExporter::Write(const ExportRequest& request, MessageService& messages,
                            ProgressService& progress) const {
  const std::vector<const TChartElement*> elements =
      SelectedOrAll(!request.Elements.empty(), request.Elements, request.Document);
  // The count is clamped to int's range for BeginProgress, and the caption is built at this point
  // from the current catalogue.
  progress.BeginProgress(static_cast<int>(std::min<size_t>(elements.size(), INT32_MAX)), caption_(),
                         true);
  QString error;
  bool ok = false;
  // With no elements no file is written, and the nothing-to-export text becomes the warning's
  // reason.
  if (elements.empty()) {
    error = Catalogue::Current().Msg(Msg::NothingToExportPdf).Message;
  } else {
    ok = WriteStreamAtomically(
        request.FileName,
        [&](QIODevice& out, QString* reason) { return render_(elements, out, reason, &progress); },
        &error);
  }
  // Abort is read before EndProgress; an aborted export returns false without a warning.
  const bool aborted = progress.AbortRequested();
  progress.EndProgress();
  if (!ok && !aborted) {
    messages.ShowMessage(
        FillMessage(Catalogue::Current().Msg(Msg::CouldNotSave), {error}, {request.FileName}),
        MessageKind::Warning, ButtonOK);
  }
  return ok;
}

std::unique_ptr<Exporter> MakeEmfExporter() {
  // The key must have a row in kExportFormats, or ExportFormatRow stops the program.
  return std::make_unique<PictureExporter>(
      "emf", [] { return Catalogue::Current().Str(Str::ExportingMetafile); },
      [](const std::vector<const TChartElement*>& e, QIODevice& out, QString* error,
         ProgressService* progress) { return WriteElementsEmf(e, out, error, progress); });
}

std::unique_ptr<Exporter> MakeSvgExporter() {
  return std::make_unique<PictureExporter>(
      "svg", [] { return Catalogue::Current().Msg(Msg::ExportingSvg).Message; },
      [](const std::vector<const TChartElement*>& e, QIODevice& out, QString* error,
         ProgressService* progress) { return WriteElementsSvg(e, out, error, progress); });
}

} // namespace sylvoran
