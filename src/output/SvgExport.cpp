#include "output/SvgExport.h"

#include "chart/ChartElement.h"
#include "chart/RenderChart.h"
#include "chart/RenderContext.h"
#include "messages/ProgressService.h"
#include "output/BitmapExport.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>

namespace sylvoran {

QByteArray XmlSafeUtf8(QByteArray utf8) {
  const qsizetype n = utf8.size();
  char* d = utf8.data();
  qsizetype w = 0;
  for (qsizetype r = 0; r < n;) {
    const auto b = static_cast<unsigned char>(d[r]);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
      ++r; // a control character: dropped
      continue;
    }
    const bool threeBytes = r + 2 < n;
    const auto b1 = threeBytes ? static_cast<unsigned char>(d[r + 1]) : 0;
    const auto b2 = threeBytes ? static_cast<unsigned char>(d[r + 2]) : 0;
    const bool nonCharacter = b == 0xEF && b1 == 0xBF && (b2 == 0xBE || b2 == 0xBF);
    const bool surrogate = b == 0xED && b1 >= 0xA0 && b1 <= 0xBF;
    if (threeBytes && (nonCharacter || surrogate)) {
      d[w++] = static_cast<char>(0xEF); // U+FFFD
      d[w++] = static_cast<char>(0xBF);
      d[w++] = static_cast<char>(0xBD);
      r += 3;
      continue;
    }
    d[w++] = d[r++];
  }
  utf8.truncate(w);
  return utf8;
}

namespace {

// Elements drawn by one SVG generator. The generator keeps its whole document in memory until
// it ends, so the picture is made of pieces of this many elements each.
constexpr size_t kElementsPerPiece = 400;

struct Piece {
  QByteArray Head; // up to the end of the definitions
  QByteArray Defs; // what the definitions hold
  QByteArray Body; // the drawing, one balanced group
};

// Splits one generator's document into its parts; false when it does not have the generator's
// shape.
bool SplitDocument(const QByteArray& doc, Piece& piece) {
  const qsizetype defsAt = doc.indexOf("<defs>");
  const qsizetype defsEnd = defsAt < 0 ? -1 : doc.indexOf("</defs>", defsAt);
  const qsizetype svgEnd = doc.lastIndexOf("</svg>");
  if (defsAt < 0 || defsEnd < 0 || svgEnd < defsEnd) {
    return false;
  }
  const qsizetype headEnd = defsEnd + qsizetype(sizeof "</defs>") - 1;
  piece.Head = doc.left(headEnd);
  piece.Defs = doc.mid(defsAt + 6, defsEnd - defsAt - 6).trimmed();
  piece.Body = doc.mid(headEnd, svgEnd - headEnd);
  return true;
}

// Ids of later pieces get the piece's number, so that they never clash with an earlier
// piece's (each generator counts its gradients from one).
QByteArray Renumbered(const QByteArray& text, size_t piece) {
  if (!text.contains(" id=\"")) {
    return text;
  }
  QString s = QString::fromUtf8(text);
  const QString prefix = QStringLiteral("p%1_").arg(piece);
  s.replace(QRegularExpression(QStringLiteral(" id=\"([^\"]*)\"")),
            QStringLiteral(" id=\"%1\\1\"").arg(prefix));
  s.replace(QRegularExpression(QStringLiteral("url\\(#([^)]*)\\)")),
            QStringLiteral("url(#%1\\1)").arg(prefix));
  s.replace(QRegularExpression(QStringLiteral("href=\"#([^\"]*)\"")),
            QStringLiteral("href=\"#%1\\1\"").arg(prefix));
  return s.toUtf8();
}

bool WriteAll(QIODevice& out, const QByteArray& bytes, QString* errorText) {
  if (out.write(bytes) == bytes.size()) {
    return true;
  }
  if (errorText) {
    *errorText = out.errorString().isEmpty()
                     ? QStringLiteral("The file could not be written completely.")
                     : out.errorString();
  }
  return false;
}

} // namespace

bool WriteElementsSvg(const std::vector<const TChartElement*>& elements, QIODevice& out,
                      QString* errorText, ProgressService* progress) {
  const BitmapGeometry g = ComputeBitmapGeometry(elements);
  constexpr int64_t kMax = 1'000'000'000;
  if (g.Width > kMax || g.Height > kMax) {
    if (errorText) {
      *errorText =
          QStringLiteral("A picture of %1 x %2 units is too large.").arg(g.Width).arg(g.Height);
    }
    return false;
  }
  const QSize size(static_cast<int>(g.Width), static_cast<int>(g.Height));
  const RenderContext rc = RenderContext::ForPicture(
      nullptr, {g.Box.Left, g.Box.Top}, QPoint(g.Margin, g.Margin), QRect(QPoint(0, 0), size));
  RenderOptions options;
  int64_t step = 0;
  if (progress) {
    options.Step = [&] {
      return progress->StepProgress(static_cast<int>(std::min<int64_t>(step++, INT32_MAX)));
    };
  }

  const size_t pieces =
      std::max<size_t>(1, (elements.size() + kElementsPerPiece - 1) / kElementsPerPiece);
  for (size_t k = 0; k < pieces; ++k) {
    QByteArray doc;
    QBuffer buffer(&doc);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Sylvoran chart"));
    QPainter painter;
    if (!painter.begin(&svg)) {
      if (errorText) {
        *errorText = QStringLiteral("The SVG picture could not be started.");
      }
      return false;
    }
    if (k == 0) {
      // The same white ground as the bitmap export.
      painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    }
    const size_t first = k * kElementsPerPiece;
    const size_t count =
        std::min(kElementsPerPiece, elements.size() - std::min(first, elements.size()));
    const RenderResult drawn =
        RenderChart(painter, std::span(elements).subspan(first, count), rc, g.Box, options);
    painter.end();
    buffer.close();
    if (drawn.Stopped) {
      return false;
    }
    Piece piece;
    if (!SplitDocument(doc, piece)) {
      if (errorText) {
        *errorText = QStringLiteral("The SVG picture could not be made.");
      }
      return false;
    }
    QByteArray text;
    if (k == 0) {
      // The generator gives the size in millimetres, rounded; readers would then make a
      // picture a pixel larger or smaller than the bitmap export. The size is set in pixels
      // instead.
      QByteArray head = piece.Head;
      const qsizetype svgAt = head.indexOf("<svg");
      const qsizetype tagEnd = svgAt < 0 ? -1 : head.indexOf('>', svgAt);
      if (tagEnd > svgAt) {
        QString tag = QString::fromUtf8(head.mid(svgAt, tagEnd - svgAt));
        tag.replace(QRegularExpression(QStringLiteral(" width=\"[^\"]*\"")),
                    QStringLiteral(" width=\"%1px\"").arg(size.width()));
        tag.replace(QRegularExpression(QStringLiteral(" height=\"[^\"]*\"")),
                    QStringLiteral(" height=\"%1px\"").arg(size.height()));
        head.replace(svgAt, tagEnd - svgAt, tag.toUtf8());
      }
      text = head + piece.Body;
    } else {
      text =
          piece.Defs.isEmpty() ? piece.Body : "\n<defs>\n" + piece.Defs + "\n</defs>" + piece.Body;
      text = Renumbered(text, k);
    }
    if (!WriteAll(out, XmlSafeUtf8(std::move(text)), errorText)) {
      return false;
    }
  }
  return WriteAll(out, QByteArrayLiteral("</svg>\n"), errorText);
}

QByteArray RenderElementsSvg(const std::vector<const TChartElement*>& elements,
                             QString* errorText) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!WriteElementsSvg(elements, buffer, errorText)) {
    return {};
  }
  return bytes;
}

} // namespace sylvoran
