#pragma once

#include "output/ExportFormats.h"
#include "output/PageGrid.h"
#include "settings/Preferences.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace sylvoran {

class ChartDocument;
class MessageService;
class ProgressService;
class TChartElement;

// What an exporter is asked to write.
struct ExportRequest {
  QString FileName;
  // The chart: its elements and file settings (page layout, selected pages, image folder).
  ChartDocument* Document = nullptr;
  // Formats without pages draw these (the selection); empty: every top-level element.
  std::vector<const TChartElement*> Elements;

  // Paged formats: the pages to write; empty: the chart's selected pages, and when none are
  // selected and `AllPagesWhenNoneSelected`, every page that holds something.
  PageRange Pages;
  bool AllPagesWhenNoneSelected = false;
  PageOrder Order = PageOrder::AcrossThenDown;
  bool PrintBlankPages = false;
  QFont FooterFont;
  QString DateText; // the footer's date; today in the locale's short format when empty
  PdfSettings Pdf;
};

// One output format. Writers go through the atomic file helper: a failed or aborted write
// leaves an existing file as it was and no partial file behind.
class Exporter {
public:
  explicit Exporter(const ExportFormat& format) : format_(format) {}
  virtual ~Exporter() = default;

  const ExportFormat& Format() const { return format_; }
  QString Name() const { return QString::fromUtf8(format_.Name); }
  QStringList Extensions() const;
  // The file name's extension, in any case, is one of the format's.
  bool WritesFile(const QString& fileName) const;
  // The file-dialog filter followed by "All files (*)".
  QString Filter() const;
  bool Paged() const { return format_.Paged; }

  // Writes the file; false after the failure was shown through `messages`.
  virtual bool Write(const ExportRequest& request, MessageService& messages,
                     ProgressService& progress) const = 0;

private:
  const ExportFormat& format_;
};

// The exporter among `exporters` (plain or owning pointers) that writes the file name's
// extension; null when none does. An extension belongs to one format only.
template <typename Range>
const Exporter* ExporterForFile(const Range& exporters, const QString& fileName) {
  for (const auto& e : exporters) {
    if (e->WritesFile(fileName)) {
      return &*e;
    }
  }
  return nullptr;
}

// Every exporter, found by extension or key. The command line, --help, the file dialogs and
// the menus read it; adding a format is adding a class and its row.
class ExporterRegistry {
public:
  static const ExporterRegistry& Instance();

  const std::vector<std::unique_ptr<Exporter>>& All() const { return exporters_; }
  // By the file name's extension, ignoring case; null when none writes it.
  const Exporter* ForFile(const QString& fileName) const;
  const Exporter* ForKey(const char* key) const;
  // ".syd, .pdf, .png or .bmp" for messages.
  QString ExtensionList() const;

  void Add(std::unique_ptr<Exporter> exporter) { exporters_.push_back(std::move(exporter)); }

private:
  ExporterRegistry();
  std::vector<std::unique_ptr<Exporter>> exporters_;
};

// Writes an open chart by the extension of `output` (every element; pages as the request asks).
// 0 on success, 1 on failure (shown through `messages`).
int WriteExport(const QString& output, ChartDocument& document, MessageService& messages,
                ExportRequest request = {});

// The command-line export: opens the chart file `input` without a window and writes `output`.
int ExportChartFile(const QString& output, const QString& input, MessageService& messages,
                    ExportRequest request = {});

} // namespace sylvoran
