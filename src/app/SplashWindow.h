#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QTimer;

namespace sylvoran {

// The splash window shown at start: the program's picture with its version, and the "Show"
// check box that says whether it shows at the next start. It closes by itself after a while,
// or at a click on the picture; closing hands the check box to `Closed`.
class SplashWindow final : public QWidget {
  Q_OBJECT
public:
  static constexpr int kShowMilliseconds = 3500;

  SplashWindow(const QPixmap& picture, bool show, QWidget* parent = nullptr);

  QCheckBox* ShowBox() const { return show_; }
  QTimer* Timer() const { return timer_; }
  // Called once, as the window closes, with the state of "Show".
  std::function<void(bool show)> Closed;

protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QCheckBox* show_;
  QTimer* timer_;
  bool closed_ = false;
};

} // namespace sylvoran
