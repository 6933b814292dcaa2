#include "chart/TextMetrics.h"

#include "chart/Geometry.h"
#include "settings/SettingValues.h"

#include <QFontMetrics>
#include <QImage>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>

namespace sylvoran {

QPaintDevice* MeasureDevice() {
  static QImage* device = [] {
    auto* image = new QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    const int dpm = static_cast<int>(std::lround(96 / 0.0254)); // 96 dots per inch
    image->setDotsPerMeterX(dpm);
    image->setDotsPerMeterY(dpm);
    return image;
  }();
  return device;
}

int32_t HeightFromSize(int32_t points) {
  return -Round32(points * 96.0 / 72.0);
}

int32_t SizeFromHeight(int32_t height) {
  return Round32(std::abs(static_cast<double>(height)) * 72.0 / 96.0);
}

int CharHeightPixels(const TFontInfo& font) {
  if (font.Height < 0) {
    return font.Height == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                              : -font.Height;
  }
  if (font.Height > 0) {
    // A cell height includes the internal leading: find the character height whose cell
    // is that high.
    QFont probe(font.Name);
    probe.setPixelSize(100);
    const QFontMetrics fm(probe, MeasureDevice());
    const int cell = fm.ascent() + fm.descent();
    return cell > 0 ? std::max(1, Round32(font.Height * 100.0 / cell)) : font.Height;
  }
  return std::max(1, -HeightFromSize(font.Size > 0 ? font.Size : 10));
}

QFont ToQFont(const FontSetting& font) {
  QFont f(font.Name);
  f.setPointSize(std::max(1, font.Size));
  f.setBold(font.Style & FontSetting::Bold);
  f.setItalic(font.Style & FontSetting::Italic);
  f.setUnderline(font.Style & FontSetting::Underline);
  f.setStrikeOut(font.Style & FontSetting::StrikeOut);
  return f;
}

QFont ToQFont(const TFontInfo& font, double scale) {
  QFont f(font.Name);
  double px = CharHeightPixels(font);
  if (scale > 0 && scale != 1.0) {
    px = std::trunc(px / scale);
  }
  // Keep sizes sane: extreme zoom levels would ask for fonts far beyond any screen.
  f.setPixelSize(static_cast<int>(std::clamp(px, 1.0, 32767.0)));
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  if (font.Pitch == 2) {
    f.setFixedPitch(true);
  }
  f.setKerning(false);
  return f;
}

TextMetrics MeasureFont(const QFont& font) {
  const QFontMetrics fm(font, MeasureDevice());
  TextMetrics m;
  m.Ascent = fm.ascent();
  m.Descent = fm.descent();
  m.Height = m.Ascent + m.Descent;
  m.Leading = std::max(0, fm.leading());
  m.MaxCharWidth = fm.maxWidth();
  return m;
}

QString TrimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1) == QLatin1Char('\t'))) {
    --n;
  }
  return n == s.size() ? s : s.left(n);
}

int LineWidth(const QFont& font, const QString& line) {
  const QString trimmed = TrimRight(line);
  if (trimmed.isEmpty()) {
    return 0;
  }
  QTextLayout layout(trimmed, font, MeasureDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  int width = 0;
  if (l.isValid()) {
    l.setLineWidth(1e9);
    width = static_cast<int>(std::ceil(l.naturalTextWidth() - 1e-6));
  }
  layout.endLayout();
  return width;
}

QStringList SplitHardLines(const QString& text) {
  QStringList lines;
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator) {
      lines.append(current);
      current.clear();
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
        ++i;
      }
      continue;
    }
    current.append(c);
  }
  if (!current.isEmpty()) {
    lines.append(current);
  }
  return lines;
}

namespace {

// The length of the first line of `text` laid out `width` wide.
qsizetype LaidOutFirstLine(const QFont& font, const QString& text, int width) {
  QTextLayout layout(text, font, MeasureDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  qsizetype length = text.size();
  if (line.isValid()) {
    line.setLineWidth(std::max(1, width));
    length = std::max(1, line.textLength());
  }
  layout.endLayout();
  return length;
}

// The same for the line that starts at `from`, laying out only as much of the text as the line
// can need: the whole rest of a long text for every line made wrapping quadratic (a few
// thousand characters in a narrow box took seconds). A line that ends well inside the part laid
// out ends there in the whole text too.
qsizetype FirstLineLength(const QFont& font, const QString& text, qsizetype from, int width) {
  const qsizetype rest = text.size() - from;
  for (qsizetype window = 256;; window *= 2) {
    if (window >= rest) {
      return LaidOutFirstLine(font, text.mid(from), width);
    }
    const qsizetype length = LaidOutFirstLine(font, text.mid(from, window), width);
    if (length <= window / 2) {
      return length;
    }
  }
}

// How far past a break the line-break rules look to decide it (a run of blanks, a closing
// bracket after them).
constexpr qsizetype kBreakContext = 64;

// A line that had to be broken inside a word breaks after the word's last comma or semicolon
// instead, when it has one: "Berkshire,England" becomes "Berkshire," and "England", not
// "Berkshire,Englan" and "d". The line starts at `from` and is `length` long; only the line and a
// little after it are looked at, so that a long word broken over many lines costs no more per
// line than a short one.
qsizetype PreferPunctuationBreak(const QString& text, qsizetype from, qsizetype length) {
  const qsizetype rest = text.size() - from;
  if (length <= 0 || length >= rest) {
    return length;
  }
  const QString around = text.mid(from, std::min(rest, length + kBreakContext));
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, around);
  breaks.setPosition(length);
  if (breaks.isAtBoundary()) {
    return length; // an ordinary break between words
  }
  for (qsizetype i = length - 1; i > 0; --i) {
    const QChar c = around[i - 1];
    if (c.isSpace()) {
      break; // the word began after this blank: no punctuation inside it
    }
    if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
      return i;
    }
  }
  return length;
}

} // namespace

QStringList LayoutLines(const QFont& font, const QStringList& hardLines, int width, bool wrap) {
  if (!wrap) {
    return hardLines;
  }
  QStringList out;
  for (const QString& hard : hardLines) {
    if (hard.isEmpty()) {
      out.append(QString());
      continue;
    }
    for (qsizetype from = 0; from < hard.size();) {
      const qsizetype length =
          PreferPunctuationBreak(hard, from, FirstLineLength(font, hard, from, width));
      out.append(hard.mid(from, length));
      from += length;
    }
  }
  return out;
}

} // namespace sylvoran
