#include "output/SvgExport.h"

#include "chart/ChartElement.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "document/ChartExport.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace sylvoran {

QByteArray RenderElementsSvg(const std::vector<const TChartElement*>& elements,
                             QString* errorText) {
  const BitmapGeometry g = ComputeBitmapGeometry(elements);
  constexpr int64_t kMax = 1'000'000'000;
  if (g.Width > kMax || g.Height > kMax) {
    if (errorText) {
      *errorText =
          QStringLiteral("A picture of %1 x %2 units is too large.").arg(g.Width).arg(g.Height);
    }
    return {};
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  const QSize size(static_cast<int>(g.Width), static_cast<int>(g.Height));
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  svg.setTitle(QStringLiteral("Sylvoran chart"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    if (errorText) {
      *errorText = QStringLiteral("The SVG picture could not be started.");
    }
    return {};
  }
  // The same white ground as the bitmap export.
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  RenderContext rc;
  rc.OutputCanvas = &painter;
  rc.OutputOrigin = {g.Box.Left, g.Box.Top};
  rc.OutputOffset = QPoint(g.Margin, g.Margin);
  rc.OutputScaleX = 1;
  rc.OutputScaleY = 1;
  rc.ClipRect = QRect(QPoint(0, 0), size);
  rc.OnScreen = false;
  rc.PrintMode = false;
  RenderChart(painter, elements, rc, g.Box);
  painter.end();
  buffer.close();
  // The generator gives the size in millimetres, rounded; readers would then make a picture a
  // pixel larger or smaller than the bitmap export. The size is set in pixels instead.
  const qsizetype svgAt = bytes.indexOf("<svg");
  const qsizetype tagEnd = svgAt < 0 ? -1 : bytes.indexOf('>', svgAt);
  if (tagEnd > svgAt) {
    QString tag = QString::fromUtf8(bytes.mid(svgAt, tagEnd - svgAt));
    tag.replace(QRegularExpression(QStringLiteral(" width=\"[^\"]*\"")),
                QStringLiteral(" width=\"%1px\"").arg(size.width()));
    tag.replace(QRegularExpression(QStringLiteral(" height=\"[^\"]*\"")),
                QStringLiteral(" height=\"%1px\"").arg(size.height()));
    bytes.replace(svgAt, tagEnd - svgAt, tag.toUtf8());
  }
  return bytes;
}

} // namespace sylvoran
