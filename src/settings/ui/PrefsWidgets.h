#pragma once

// Small pieces the pages of the preferences window share: colour and font conversions, painted
// sample boxes, and the labels and names of controls.

#include "settings/SettingValues.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace sylvoran::prefsui {

QColor ToColor(uint32_t colour);
uint32_t FromColor(const QColor& colour);
QFont ToFont(const FontSetting& font);
// The pen of a line style code (0 solid ... 5 none; the others draw solid).
Qt::PenStyle PenOf(uint8_t code);
// The brush of a fill pattern numbered 1 to 8 as menus and settings number them.
Qt::BrushStyle BrushOf(int pattern);

// A small sample box painted by a function.
class SampleBox : public QWidget {
public:
  using Paint = std::function<void(QPainter&, const QRect&)>;
  SampleBox(Paint paint, QSize size, QWidget* parent);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  Paint paint_;
};

// A caption whose "&" letter moves the focus to the control it names.
QLabel* BuddyLabel(const QString& text, QWidget* buddy);

// A word-wrapped text that explains the controls beside it.
QLabel* Explanation(const char* name, const QString& text, QWidget* parent);

// Gives a control the name the language files know it by.
template <typename W> W* Named(W* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A text of the window that the program completes at run time (a number, a caption passed on
// to another dialog), in the current language.
QString FormText(const char* key, const QString& english);

} // namespace sylvoran::prefsui
