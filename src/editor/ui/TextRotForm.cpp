/*
 * Builds the text rotation dialog: a 121-pixel dial with ticks every 45 degrees, beside a spin box
 * for 0 to 359 degrees. An event filter on the dial's label shows a hand cursor inside the circle.
 * A press on the dial sets the spin box from DialAngle, and a double click also accepts the
 * dialog. Ask sets the caption and the starting angle, runs the dialog modally and returns the
 * spin box's value on OK.
 */
#include "editor/ui/TextRotForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace sylvoran {

namespace {

// 121 is 2 × 60 + 1, so the centre falls on pixel 60 with 60 pixels on either side.
constexpr int kDial = 121;
constexpr int kRadius = 60;

QPixmap DialPicture() {
  QPixmap pixmap(kDial, kDial);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkGray, 1));
  p.setBrush(QColor(240, 240, 240));
  p.drawEllipse(QPointF(kRadius, kRadius), kRadius - 1, kRadius - 1);
  // Eight ticks from radius 40 to 56. With y pointing down, angle 90 lies below the centre, as in
  // DialAngle.
  for (int a = 0; a < 360; a += 45) {
    const double r = a * 3.14159265358979 / 180.0;
    p.drawLine(QPointF(kRadius + 40 * std::cos(r), kRadius + 40 * std::sin(r)),
               QPointF(kRadius + 56 * std::cos(r), kRadius + 56 * std::sin(r)));
  }
  p.setBrush(Qt::darkGray);
  p.drawEllipse(QPointF(kRadius, kRadius), 3, 3);
  return pixmap;
}

} // namespace

TTextRotForm::TTextRotForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TextRotForm");
  setWindowTitle(tr("Text rotation"));
  RotImage = new QLabel(this);
  RotImage->setObjectName("RotImage");
  RotImage->setFixedSize(kDial, kDial);
  RotImage->setPixmap(DialPicture());
  RotImage->installEventFilter(this);
  RotImage->setMouseTracking(true);
  RotSpin = new QSpinBox(this);
  RotSpin->setObjectName("RotSpin");
  RotSpin->setRange(0, 359);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(RotImage);
  auto* right = new QVBoxLayout;
  auto* form = new QFormLayout;
  form->addRow(tr("&Degrees"), RotSpin);
  right->addLayout(form);
  right->addStretch();
  right->addWidget(buttons);
  layout->addLayout(right);
  ConnectHelpButton(buttons, kHelpTopic);
  KeepTranslated(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<int> TTextRotForm::DialAngle(QPoint p) {
  const double dx = p.x() - kRadius;
  const double dy = p.y() - kRadius;
  // A point beyond the circle's radius is no angle at all.
  if (std::hypot(dx, dy) > kRadius) {
    return std::nullopt;
  }
  // atan2 gives −180 to 180 degrees, clockwise because y grows downward; adding 360 to negative
  // values maps them onto 0 to 360.
  double a = std::atan2(dy, dx) * 180.0 / 3.14159265358979;
  if (a < 0) {
    a += 360;
  }
  // Rounds to the nearest 45. For example, 350 degrees gives 350 / 45 ≈ 7.78, which rounds to 8,
  // giving 360, which the modulo turns into 0.
  const int rounded = static_cast<int>(std::lround(a / 45.0)) * 45;
  return rounded % 360;
}

bool TTextRotForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RotImage) {
    if (event->type() == QEvent::MouseMove) {
      const auto* e = static_cast<QMouseEvent*>(event);
      RotImage->setCursor(DialAngle(e->position().toPoint()) ? Qt::PointingHandCursor
                                                             : Qt::ArrowCursor);
    } else if (event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick) {
      const auto* e = static_cast<QMouseEvent*>(event);
      // A press outside the circle sets the spin box to its minimum, 0.
      RotSpin->setValue(DialAngle(e->position().toPoint()).value_or(RotSpin->minimum()));
      if (event->type() == QEvent::MouseButtonDblClick) {
        accept();
      }
      // The press is consumed here, so the label never receives it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<int> TTextRotForm::Ask(QWidget* parent, const QString& caption, int degrees) {
  TTextRotForm form(parent);
  form.setWindowTitle(caption);
  // QSpinBox clamps the value, so a starting angle outside 0 to 359 is shown as the nearest bound.
  form.RotSpin->setValue(degrees);
  if (form.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return form.RotSpin->value();
}

} // namespace sylvoran
