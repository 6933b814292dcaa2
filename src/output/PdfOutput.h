#pragma once

#include "output/OutputTarget.h"
#include "settings/Preferences.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPdfWriter;

namespace sylvoran {

// A PDF document in memory as the page loop's target: pages of the paper size (tenths of a
// millimetre, as oriented) at the chart's resolution, so one chart unit is one device pixel.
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

  // The document as written by End; empty before or after Abandon.
  const QByteArray& Bytes() const { return bytes_; }
  int Pages() const { return pages_; }

private:
  int64_t paperWidth_;
  int64_t paperHeight_;
  QString title_;
  QByteArray bytes_;
  QBuffer buffer_;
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
bool FinishPdf(const QByteArray& raw, const PdfSettings& settings, const QDateTime& created,
               QByteArray& out, QString* error, const std::vector<QImage>* thumbnails = nullptr);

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
