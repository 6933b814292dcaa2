#pragma once

#include "output/OutputTarget.h"
#include "settings/Preferences.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPdfWriter;

namespace sylvoran {

// A PDF document in a temporary file as the page loop's target: pages of the paper size (tenths
// of a millimetre, as oriented) at the chart's resolution, so one chart unit is one device
// pixel. The file goes when the target does.
class PdfTarget final : public OutputTarget {
public:
  PdfTarget(int64_t paperWidth, int64_t paperHeight, const QString& title);
  ~PdfTarget() override;

  double DpiX() const override;
  double DpiY() const override;
  bool DriverCopies() const override { return true; }
  bool Begin(QString* error) override;
  QPainter* Painter() override { return &painter_; }
  bool NewPage(QString* error) override;
  bool End(QString* error) override;
  void Abandon() override;

  // The file of the document as written by End; empty before End or after Abandon.
  QString FileName() const { return done_ ? file_.fileName() : QString(); }
  int Pages() const { return pages_; }

private:
  int64_t paperWidth_;
  int64_t paperHeight_;
  QString title_;
  QTemporaryFile file_;
  bool done_ = false;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  int pages_ = 0;
};

// The PDF dialog's settings applied to a document written by PdfTarget: document information
// (title, subject, keywords, author, creation date), page mode, stream compression, and
// encryption with owner and user passwords and the three permissions — AES-256 with
// "Use 128 bit security", AES-128 without (never RC4). An empty owner password becomes a
// random one, so that the permissions hold. False with the reason when qpdf refuses.
// With `thumbnails` (one picture per page, in page order) each page gets its thumbnail.
// The document is read from the file `raw` and written to `out` as it is made.
bool FinishPdf(const QString& raw, const PdfSettings& settings, const QDateTime& created,
               QIODevice& out, QString* error, const std::vector<QImage>* thumbnails = nullptr);

// The resolution of the thumbnails: an A4 page becomes about 100 x 140 pixels.
inline constexpr double kThumbnailDpi = 12;

// The PDF dialog's file name: trimmed, and refused (none) when empty or holding "*". With the
// PDF filter chosen, a name whose extension has fewer than two characters (none, or a lone dot)
// gets ".pdf" in its place.
std::optional<QString> CompletePdfFileName(const QString& name, bool pdfFilter);

// Binary data in the letters of a PDF's ASCII85 and hexadecimal filters, lines kept short, with
// the filters' end marks ("~>" and ">").
std::string EncodeAscii85(const std::string& data);
std::string EncodeHex(const std::string& data);

// The PDF date form of a time: "D:YYYYMMDDHHmmSS+HH'mm'".
QString PdfDate(const QDateTime& time);

} // namespace sylvoran
