/*
 * Converts between the program's packed colours and fonts and Qt's types, maps line-style codes
 * and pattern numbers to Qt pens and brushes, and builds the sample boxes and labels the pages
 * share. The conversions and labels are free functions. SampleBox keeps a painting function and
 * calls it on each repaint with its own rectangle.
 */
#include "settings/ui/PrefsWidgets.h"

#include "messages/ui/WindowLanguage.h"

#include <QPainter>

#include <algorithm>

namespace sylvoran::prefsui {

// Red sits in the low byte, green in bits 8 to 15 and blue in bits 16 to 23, so 0x00FF8040 gives
// red 0x40, green 0x80 and blue 0xFF.
QColor ToColor(uint32_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

uint32_t FromColor(const QColor& c) {
  return RgbColour(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

QFont ToFont(const FontSetting& f) {
  QFont font(f.Name);
  // A size of zero or less would be an invalid point size, so it is raised to 1.
  font.setPointSize(std::max(1, f.Size));
  font.setBold(f.Style & FontSetting::Bold);
  font.setItalic(f.Style & FontSetting::Italic);
  font.setUnderline(f.Style & FontSetting::Underline);
  font.setStrikeOut(f.Style & FontSetting::StrikeOut);
  return font;
}

Qt::PenStyle PenOf(uint8_t code) {
  switch (code) {
  case 1:
    return Qt::DashLine;
  case 2:
    return Qt::DotLine;
  case 3:
    return Qt::DashDotLine;
  case 4:
    return Qt::DashDotDotLine;
  case 5:
    return Qt::NoPen;
  default:
    return Qt::SolidLine;
  }
}

Qt::BrushStyle BrushOf(int pattern) {
  static constexpr Qt::BrushStyle kStyles[8] = {
      Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern, Qt::BDiagPattern,
      Qt::HorPattern,   Qt::VerPattern,   Qt::NoBrush,          Qt::SolidPattern};
  // Numbers outside 1 to 8, 0 included, fall back to a solid fill; pattern 7 is the one that draws
  // no fill.
  return pattern >= 1 && pattern <= 8 ? kStyles[pattern - 1] : Qt::SolidPattern;
}

SampleBox::SampleBox(Paint paint, QSize size, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
  setFixedSize(size);
}

void SampleBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint_(p, rect());
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
  // The label is parented to the buddy's parent, so the buddy must already be placed in its
  // widget.
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setBuddy(buddy);
  return label;
}

QLabel* Explanation(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

QString FormText(const char* key, const QString& english) {
  return LanguageText("PrefsForm", key, english);
}

} // namespace sylvoran::prefsui
