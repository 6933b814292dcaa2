/*
 * Implements the shared parts of every exporter, the chart-file and PDF writers, the registry that
 * holds every exporter, and the command-line entry points. ExportChartFile opens the chart and
 * passes it to WriteExport. WriteExport picks an exporter by the output's extension, checks the
 * folder, refreshes element bounds and calls the exporter's Write with terminal progress. Each
 * exporter keeps a reference to its row of kExportFormats, a constexpr array that outlives every
 * exporter. The registry is built once, and the order of its Add calls is the order in which
 * ForFile tries the exporters.
 */
#include "output/Exporter.h"

#include "chart/ChartElement.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "messages/TerminalProgress.h"
#include "output/BitmapExport.h"
#include "output/EmfExport.h"
#include "output/ImageOutput.h"
#include "output/PageLoop.h"
#include "output/PageSetup.h"
#include "output/PdfOutput.h"
#include "output/PictureExporter.h"
#include "output/Printing.h"
#include "output/SvgExport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace sylvoran {

QStringList Exporter::Extensions() const {
  QStringList out;
  // Null slots are skipped, so the row {"pdf", nullptr, nullptr} gives just ["pdf"].
  for (const char* e : format_.Extensions) {
    if (e) {
      out << QString::fromLatin1(e);
    }
  }
  return out;
}

bool Exporter::WritesFile(const QString& fileName) const {
  // The suffix is the text after the last dot, so "Plan.PDF" matches "pdf" and "a.tar.syd" matches
  // "syd". A name without a dot has an empty suffix, which no row lists.
  return Extensions().contains(QFileInfo(fileName).suffix().toLower());
}

QString Exporter::Filter() const {
  return QString::fromUtf8(format_.Filter) + QStringLiteral(";;All files (*)");
}

namespace {

const ExportFormat& FormatOf(const char* key) {
  for (const ExportFormat& f : kExportFormats) {
    // A linear search by key; every exporter constructor calls this, so its key must have a row in
    // kExportFormats.
    if (qstrcmp(f.Key, key) == 0) {
      return f;
    }
  }
  std::abort(); // a class without its row is a programming error
}

void ShowSaveFailure(MessageService& messages, const QString& fileName, const QString& reason) {
  // The reason and the file name fill the placeholders of the CouldNotSave message.
  messages.ShowMessage(
      FillMessage(Catalogue::Current().Msg(Msg::CouldNotSave), {reason}, {fileName}),
      MessageKind::Warning, ButtonOK);
}

// ---------------------------------------------------------------- chart file

class ChartFileExporter final : public Exporter {
public:
  ChartFileExporter() : Exporter(FormatOf("chart")) {}
  bool Write(const ExportRequest& request, MessageService& messages,
             ProgressService& progress) const override {
    // Without a document, nothing is written and no message is shown; otherwise SaveChart reports
    // its own failures.
    return request.Document && request.Document->SaveChart(request.FileName, messages, progress);
  }
};

// ---------------------------------------------------------------- PDF

class PdfExporter final : public Exporter {
public:
  PdfExporter() : Exporter(FormatOf("pdf")) {}

  bool Write(const ExportRequest& request, MessageService& messages,
             ProgressService& progress) const override {
    if (!request.Document) {
      return false;
    }
    const FileSettings& settings = request.Document->Settings;
    // The page layout is checked before anything else, so a layout that cannot be paged stops the
    // export with a warning.
    const PageCheck check = CheckPageSettings(PageLengths::FromSettings(settings));
    if (!check.ok()) {
      messages.ShowMessage(PageCheckMessage(check, true), MessageKind::Warning, ButtonOK);
      return false;
    }
    // These are borrowed pointers into the document's elements, so the job must not outlive the
    // document.
    std::vector<const TChartElement*> elements;
    for (const auto& e : request.Document->Elements()) {
      elements.push_back(e.get());
    }
    PrintJob job;
    job.SetPageSettings(settings);
    job.Elements = elements;
    job.Grid = check.Grid;
    job.Range = PagesToOutput(request, check.Grid, messages, Catalogue::Current().Str(Str::Export));
    // An empty page range ends the export with false before any file is made.
    if (job.Range.Empty()) {
      return false;
    }
    job.Order = request.Order;
    job.PrintBlankPages = request.PrintBlankPages;
    // A file gets a single copy, so there is nothing to collate.
    job.Copies = 1;
    job.Collate = false;
    job.FullSizePictures = request.Pdf.BigImages;
    job.Footer.Font = request.FooterFont;
    job.Footer.DateText = request.DateText.isEmpty()
                              ? QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
                              : request.DateText;
    job.ProgressCaption = Catalogue::Current().Str(Str::ExportingPdf);

    // The target is built only after the job is filled, because it reads the paper size from the
    // job.
    PdfTarget target(job.PaperWidth, job.PaperHeight, request.Pdf.Title);
    const PrintResult printed = PrintSelectedPages(target, job, progress);
    switch (printed.Result) {
    case PrintResult::Aborted:
      return false;
    case PrintResult::NothingToOutput:
      messages.ShowMessage(Catalogue::Current().Msg(Msg::NothingToExportPdf), MessageKind::Warning,
                           ButtonOK);
      return false;
    case PrintResult::Failed:
      ShowSaveFailure(messages, request.FileName, printed.Error);
      return false;
    case PrintResult::Done:
      break;
    }
    // Thumbnails: the same pages once more, as small pictures.
    std::vector<QImage> thumbnails;
    // This second pass uses silent progress, so no second progress display appears. If it fails,
    // the thumbnail list stays empty and the PDF is still written.
    if (request.Pdf.Thumbnails) {
      ImageTarget pictures(job.PaperWidth, job.PaperHeight, kThumbnailDpi);
      SilentProgress quiet;
      if (PrintSelectedPages(pictures, job, quiet).Result == PrintResult::Done) {
        thumbnails = pictures.Pages();
      }
    }
    QString error;
    // The PDF drawn by the first pass is read back from the target's file and finished into the
    // atomic stream. Thumbnails are passed only when the option is on.
    const bool written = WriteStreamAtomically(
        request.FileName,
        [&](QIODevice& out, QString* reason) {
          return FinishPdf(target.FileName(), request.Pdf, QDateTime::currentDateTime(), out,
                           reason, request.Pdf.Thumbnails ? &thumbnails : nullptr);
        },
        &error);
    if (!written) {
      ShowSaveFailure(messages, request.FileName, error);
      return false;
    }
    return true;
  }
};

} // namespace

ExporterRegistry::ExporterRegistry() {
  // The order here is the order in which ForFile and ExtensionList see the formats.
  Add(std::make_unique<ChartFileExporter>());
  Add(std::make_unique<PdfExporter>());
  Add(MakeBitmapExporter(BitmapFormat::Png));
  Add(MakeBitmapExporter(BitmapFormat::Bmp));
  Add(MakeEmfExporter());
  Add(MakeSvgExporter());
}

const ExporterRegistry& ExporterRegistry::Instance() {
  // A function-local static, so the registry is built on first use and only once.
  static const ExporterRegistry registry;
  return registry;
}

const Exporter* ExporterRegistry::ForFile(const QString& fileName) const {
  return ExporterForFile(exporters_, fileName);
}

const Exporter* ExporterRegistry::ForKey(const char* key) const {
  for (const auto& e : exporters_) {
    // Null when no exporter has this key.
    if (qstrcmp(e->Format().Key, key) == 0) {
      return e.get();
    }
  }
  return nullptr;
}

QString ExporterRegistry::ExtensionList() const {
  QStringList all;
  for (const auto& e : exporters_) {
    for (const QString& x : e->Extensions()) {
      all << QLatin1Char('.') + x;
    }
  }
  // With no extensions the result is empty, and with one it is that extension alone. Otherwise,
  // for example, ".syd, .pdf, .png, .bmp, .emf" and ".svg" fill the ListOr message.
  if (all.size() < 2) {
    return all.join(QString());
  }
  const QString last = all.takeLast();
  return FillPlaceholders(Catalogue::Current().Msg(Msg::ListOr).Message,
                          {all.join(QStringLiteral(", ")), last});
}

namespace {

// The output's folder must exist: otherwise every format fails for a reason that its own
// message does not name (a picture's message would blame the size of the chart).
bool CheckExportFolder(const QString& output, MessageService& messages) {
  // For a bare name such as "out.pdf", this is the current folder.
  const QFileInfo folder(QFileInfo(output).absolutePath());
  if (folder.isDir()) {
    return true;
  }
  // Something that exists but is not a folder gets a different message from a missing folder.
  const MessageText& text = Catalogue::Current().Msg(folder.exists() ? Msg::ExportFolderNotFolder
                                                                     : Msg::ExportFolderMissing);
  messages.ShowMessage(FillMessage(text, {output}, {QDir::toNativeSeparators(folder.filePath())}),
                       MessageKind::Error, ButtonOK);
  return false;
}

} // namespace

int WriteExport(const QString& output, ChartDocument& document, MessageService& messages,
                ExportRequest request) {
  const Exporter* exporter = ExporterRegistry::Instance().ForFile(output);
  if (!exporter) {
    const QString list = ExporterRegistry::Instance().ExtensionList();
    // The extension list fills two placeholders of the message.
    messages.ShowMessage(FillMessage(Catalogue::Current().Msg(Msg::ExportExtensionUnknown),
                                     {output}, {list}, {list}),
                         MessageKind::Error, ButtonOK);
    return 1;
  }
  if (!CheckExportFolder(output, messages)) {
    return 1;
  }
  for (const auto& e : document.Elements()) {
    // Bounds are refreshed with a default context before writing, so every exporter sees current
    // bounds.
    e->UpdateBounds(EditContext{});
  }
  request.FileName = output;
  request.Document = &document;
  TerminalProgress progress;
  return exporter->Write(request, messages, progress) ? 0 : 1;
}

int ExportChartFile(const QString& output, const QString& input, MessageService& messages,
                    ExportRequest request) {
  // The output extension is checked before the input is opened, so a wrong name fails at once. The
  // empty document only serves to reach WriteExport's message, which returns 1.
  if (!ExporterRegistry::Instance().ForFile(output)) {
    ChartDocument empty;
    return WriteExport(output, empty, messages, request); // only says why
  }
  ChartDocument document;
  TerminalProgress progress;
  OpenChartOptions options;
  // The command line has no one to answer that question, so it is not asked.
  options.AskNewerVersion = false;
  const int opened = document.OpenChart(input, messages, progress, options);
  // Only these two results count as an opened chart; any other result ends the export with 1.
  if (opened != ocOpened && opened != ocOpenedChanged) {
    return 1;
  }
  return WriteExport(output, document, messages, std::move(request));
}

} // namespace sylvoran
