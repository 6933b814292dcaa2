/*
 * Shows a frameless, always-on-top splash with a picture and a Show check box, centred on the
 * primary screen's available area. A single-shot timer closes it after kShowMilliseconds, and a
 * click on it closes it at once; either way closeEvent stops the timer and calls Closed with the
 * check box state, while closed_ keeps a second close from calling it again. The widget is not
 * deleted on close, so its owner decides how long it lives.
 */
#include "app/SplashWindow.h"

#include "messages/ui/WindowLanguage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace sylvoran {

SplashWindow::SplashWindow(const QPixmap& picture, bool show, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* image = new QLabel(this);
  image->setPixmap(picture);
  show_ = new QCheckBox(tr("Show"), this);
  show_->setObjectName(QStringLiteral("ShowCB"));
  show_->setChecked(show);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(image);
  layout->addWidget(show_, 0, Qt::AlignHCenter);
  setAutoFillBackground(true);
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(kShowMilliseconds);
  connect(timer_, &QTimer::timeout, this, &QWidget::close);
  timer_->start();
  KeepTranslated(this);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void SplashWindow::closeEvent(QCloseEvent* event) {
  timer_->stop();
  if (!closed_) {
    closed_ = true;
    if (Closed) {
      Closed(show_->isChecked());
    }
  }
  QWidget::closeEvent(event);
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  close(); // a click on the picture (the check box takes its own clicks)
}

} // namespace sylvoran
