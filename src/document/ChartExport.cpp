#include "document/ChartExport.h"

#include "chart/RenderContext.h"
#include "document/AtomicFile.h"
#include "document/ChartDocument.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <new>

namespace sylvoran {

BitmapGeometry ComputeBitmapGeometry(const std::vector<const TChartElement*>& elements) {
  BitmapGeometry g;
  int32_t margin = 2;
  bool first = true;
  for (const TChartElement* e : elements) {
    if (!e) {
      continue;
    }
    if (first) {
      g.Box = {e->GetLeft(), e->GetTop(), e->GetRight(), e->GetBottom()};
      first = false;
    } else {
      g.Box.Left = std::min(g.Box.Left, e->GetLeft());
      g.Box.Top = std::min(g.Box.Top, e->GetTop());
      g.Box.Right = std::max(g.Box.Right, e->GetRight());
      g.Box.Bottom = std::max(g.Box.Bottom, e->GetBottom());
    }
    if (e->Kind != ekGroup) {
      margin = std::max(margin, e->Pen.Width / 2);
    }
  }
  g.Margin = margin + 1;
  g.Width = std::max<int64_t>(0, int64_t{g.Box.Right} - g.Box.Left) + 2 * int64_t{g.Margin};
  g.Height = std::max<int64_t>(0, int64_t{g.Box.Bottom} - g.Box.Top) + 2 * int64_t{g.Margin};
  return g;
}

QImage RenderElementsImage(const std::vector<const TChartElement*>& elements, QString* errorText) {
  const BitmapGeometry g = ComputeBitmapGeometry(elements);
  auto tooLarge = [&]() {
    if (errorText) {
      *errorText =
          QStringLiteral("A picture of %1 x %2 pixels is too large.").arg(g.Width).arg(g.Height);
    }
    return QImage();
  };
  // Qt's images address their bytes with int; the painter's coordinates with int as well.
  constexpr int64_t kMaxSide = std::numeric_limits<int32_t>::max() / 4;
  if (g.Width > kMaxSide || g.Height > kMaxSide) {
    return tooLarge();
  }
  QImage image;
  try {
    image = QImage(static_cast<int>(g.Width), static_cast<int>(g.Height), QImage::Format_RGB32);
  } catch (const std::bad_alloc&) {
    return tooLarge();
  }
  if (image.isNull()) {
    return tooLarge();
  }
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  RenderContext rc;
  rc.OutputCanvas = &painter;
  rc.OutputOrigin = {g.Box.Left, g.Box.Top};
  rc.OutputOffset = QPoint(g.Margin, g.Margin);
  rc.OutputScaleX = 1;
  rc.OutputScaleY = 1;
  rc.ClipRect = QRect(0, 0, image.width(), image.height());
  rc.OnScreen = false;
  rc.PrintMode = false;
  for (const TChartElement* e : elements) {
    if (e) {
      e->Draw(rc);
    }
  }
  painter.end();
  return image;
}

namespace {

void ShowExportFailure(MessageService& messages, const QString& reason) {
  messages.ShowMessage(FillMessage(Catalogue::Current().Msg(Msg::BitmapExportFailed), {}, {reason}),
                       MessageKind::Error, ButtonOK);
}

bool SaveImage(const QImage& image, const QString& fileName, const char* format,
               QString* errorText) {
  // Encoded in memory first, so that the file is written (atomically) only when complete.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) {
    *errorText = QStringLiteral("The picture could not be encoded.");
    return false;
  }
  buffer.close();
  return WriteFileAtomically(fileName, bytes, errorText);
}

} // namespace

namespace {

bool CheckExportName(const QString& output, MessageService& messages) {
  const QString suffix = QFileInfo(output).suffix().toLower();
  if (suffix == QLatin1String("syd") || suffix == QLatin1String("png") ||
      suffix == QLatin1String("bmp")) {
    return true;
  }
  messages.ShowErrorHelp(
      QStringLiteral("Cannot export to \"%1\".").arg(output),
      QStringLiteral("The export writes chart files (.syd) and pictures (.png, .bmp); the output "
                     "file's extension tells which."),
      QStringLiteral("Give an output file name ending in .syd, .png or .bmp."), MessageKind::Error,
      ButtonOK, 0);
  return false;
}

// The output's folder must exist: otherwise every format fails for a reason that its own
// message does not name (a picture's message would blame the size of the chart).
bool CheckExportFolder(const QString& output, MessageService& messages) {
  const QFileInfo folder(QFileInfo(output).absolutePath());
  if (folder.isDir()) {
    return true;
  }
  messages.ShowErrorHelp(
      QStringLiteral("Cannot export to \"%1\".").arg(output),
      folder.exists() ? QStringLiteral("\"%1\" is not a folder.")
                            .arg(QDir::toNativeSeparators(folder.filePath()))
                      : QStringLiteral("The folder \"%1\" does not exist.")
                            .arg(QDir::toNativeSeparators(folder.filePath())),
      QStringLiteral("Choose an existing folder for the output file, or make the folder first."),
      MessageKind::Error, ButtonOK, 0);
  return false;
}

} // namespace

int WriteExport(const QString& output, ChartDocument& document, MessageService& messages) {
  if (!CheckExportName(output, messages) || !CheckExportFolder(output, messages)) {
    return 1;
  }
  const QString suffix = QFileInfo(output).suffix().toLower();
  if (suffix == QLatin1String("syd")) {
    SilentProgress progress;
    return document.SaveChart(output, messages, progress) ? 0 : 1;
  }
  std::vector<const TChartElement*> elements;
  elements.reserve(document.Elements().size());
  for (const auto& e : document.Elements()) {
    e->UpdateBounds(EditContext{});
    elements.push_back(e.get());
  }
  QString error;
  const QImage image = RenderElementsImage(elements, &error);
  const char* format = suffix == QLatin1String("png") ? "PNG" : "BMP";
  if (image.isNull() || !SaveImage(image, output, format, &error)) {
    ShowExportFailure(messages, error);
    return 1;
  }
  return 0;
}

int ExportChartFile(const QString& output, const QString& input, MessageService& messages) {
  if (!CheckExportName(output, messages)) {
    return 1;
  }
  ChartDocument document;
  SilentProgress progress;
  OpenChartOptions options;
  options.AskNewerVersion = false;
  const int opened = document.OpenChart(input, messages, progress, options);
  if (opened != ocOpened && opened != ocOpenedChanged) {
    return 1;
  }
  return WriteExport(output, document, messages);
}

} // namespace sylvoran
