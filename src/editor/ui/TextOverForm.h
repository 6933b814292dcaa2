#pragma once

#include <QWidget>

namespace sylvoran {

class TChartText;
struct Preferences;

// The enlarged-text window: a borderless window near the pointer that shows a small text
// element's whole text in a readable font.
class TTextOverForm final : public QWidget {
  Q_OBJECT
public:
  explicit TTextOverForm(QWidget* parent = nullptr);

  // Shows `text` with its top-left corner at a global point, sized to the text.
  void ShowText(const TChartText& text, const Preferences& prefs, QPoint globalTopLeft);
  // Hides the window and forgets the element.
  void HideText();
  const TChartText* Shown() const { return text_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TChartText* text_ = nullptr;
  QFont font_;
  QColor background_;
  QRect box_;
  int flags_ = 0;
};

} // namespace sylvoran
