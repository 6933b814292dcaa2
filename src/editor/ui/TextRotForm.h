#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QSpinBox;

namespace sylvoran {

// The text rotation dialog: a dial and an angle in degrees (clockwise, 0 to 359).
class TTextRotForm final : public QDialog {
  Q_OBJECT
public:
  static constexpr int kHelpTopic = 26;
  explicit TTextRotForm(QWidget* parent = nullptr);

  // The angle a click on the dial gives: the direction from the dial's centre (60, 60),
  // rightward 0, downward 90, rounded to a multiple of 45 (360 is 0); none outside the circle
  // of radius 60.
  static std::optional<int> DialAngle(QPoint p);

  static std::optional<int> Ask(QWidget* parent, const QString& caption, int degrees);

  QLabel* RotImage = nullptr;
  QSpinBox* RotSpin = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sylvoran
