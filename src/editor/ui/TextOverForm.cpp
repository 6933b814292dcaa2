/*
 * Shows a frameless tooltip-style window with a text element's full text in a readable font.
 * ShowText takes the font, background and alignment from the preferences and the element. It then
 * measures the lines to size the window and shows it without taking focus. paintEvent draws a
 * two-tone frame and the text inside box_, reading the element through the stored pointer until
 * HideText clears it.
 */
#include "editor/ui/TextOverForm.h"

#include "chart/ChartText.h"
#include "chart/TextMetrics.h"
#include "settings/Preferences.h"

#include <QFontMetrics>
#include <QPainter>

namespace sylvoran {

TTextOverForm::TTextOverForm(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName("TextOverForm");
  setAttribute(Qt::WA_ShowWithoutActivating);
  hide();
}

void TTextOverForm::ShowText(const TChartText& text, const Preferences& prefs,
                             QPoint globalTopLeft) {
  text_ = &text;
  const FontSetting& enlarged = prefs.EnlargeFont;
  // With this preference the element's own font is kept and only its size comes from the
  // preferences, never below 1 point.
  if (prefs.EnlargeElementFontStyle) {
    font_ = ToQFont(text.Font);
    font_.setPointSize(std::max(1, enlarged.Size));
  } else {
    font_ = ToQFont(enlarged);
  }
  background_ = ToQColor(prefs.EnlargeBackColour);
  flags_ = text.Alignment == taRight    ? Qt::AlignRight
           : text.Alignment == taCentre ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
  if (text.WordWrap) {
    flags_ |= Qt::TextWordWrap;
  }
  const QFontMetrics fm(font_);
  // Uses the element's laid-out lines when it has any, otherwise its raw text split at CR LF.
  const QStringList lines =
      text.Lines.isEmpty() ? text.Text.split(QStringLiteral("\r\n")) : text.Lines;
  int widest = 0;
  for (const QString& line : lines) {
    widest = std::max(widest, fm.horizontalAdvance(line));
  }
  const QString whole = lines.join(QLatin1Char('\n'));
  const int width = widest + 5;
  // The very tall rectangle lets the text's height be measured without clipping, wrapping only at
  // the given width.
  const QRect measured = fm.boundingRect(QRect(0, 0, width, 100000), flags_, whole);
  box_ = QRect(3, 1, width, measured.height());
  // For example, a widest line of 100 pixels gives width 105 and a box from x 3 to 107, so the
  // window is 111 pixels wide and 3 pixels taller than the text.
  resize(box_.right() + 1 + 3, measured.height() + 3);
  move(globalTopLeft);
  show();
  update();
}

void TTextOverForm::HideText() {
  hide();
  text_ = nullptr;
}

void TTextOverForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
  // Light grey on the top and left edges, black on the right and bottom, for a raised look.
  p.setPen(QColor(192, 192, 192));
  p.drawLine(0, 0, width() - 1, 0);
  p.drawLine(0, 0, 0, height() - 1);
  p.setPen(Qt::black);
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  if (text_) {
    p.setFont(font_);
    p.setPen(ToQColor(text_->Font.Colour));
    // The same line choice as in ShowText, so the drawn text matches what was measured.
    const QStringList lines =
        text_->Lines.isEmpty() ? text_->Text.split(QStringLiteral("\r\n")) : text_->Lines;
    p.drawText(box_, flags_, lines.join(QLatin1Char('\n')));
  }
}

} // namespace sylvoran
