#pragma once

#include "editor/FormatChoices.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace sylvoran {

// The font dialog. Unlike the platform's own, it can show an attribute without a choice when
// the selection mixes it (no face, no size, no style, a half-ticked effect, no colour), and it
// returns such an attribute still open unless the user chose a value for it.
class FontDialog final : public QDialog {
  Q_OBJECT
public:
  explicit FontDialog(QWidget* parent = nullptr);

  void SetChoice(const FontChoice& start);
  FontChoice Choice() const;

  // Shows the dialog modally; none when cancelled.
  static std::optional<FontChoice> Ask(QWidget* parent, const FontChoice& start);

  QFontComboBox* FaceBox = nullptr;
  QComboBox* SizeBox = nullptr;
  QListWidget* StyleList = nullptr;
  QCheckBox* UnderlineCB = nullptr;
  QCheckBox* StrikeOutCB = nullptr;
  QPushButton* ColourBtn = nullptr;
  QComboBox* ScriptBox = nullptr;
  QLabel* Sample = nullptr;

  // The colour as if the user had picked it in the colour dialog.
  void PickColour(TColour colour);

private:
  void ShowColour();
  void UpdateSample();

  std::optional<TColour> colour_;
  bool showEffects_ = true;
};

} // namespace sylvoran
