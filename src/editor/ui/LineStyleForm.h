#pragma once

#include "editor/FormatChoices.h"

#include <QDialog>
#include <optional>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace sylvoran {

// The line style dialog: the eight line styles drawn in a list, the width and the colour, with
// a sample. A selection without a common style opens with no entry chosen and width 0. OK
// returns only what the user changed.
class TLineStyleForm final : public QDialog {
  Q_OBJECT
public:
  static constexpr int kHelpTopic = 25;
  explicit TLineStyleForm(QWidget* parent = nullptr);

  void SetStart(const QString& caption, const LineStyleDialogState& start);
  LineStyleChoice Choice() const;
  const TLineStyle& Record() const { return record_; }
  bool Mixed() const { return mixed_; }

  static std::optional<LineStyleChoice> Ask(QWidget* parent, const QString& caption,
                                            const LineStyleDialogState& start);

  // As if the user picked a colour in the colour dialog.
  void PickColour(TColour colour);

  QListWidget* LineStyleList = nullptr;
  QSpinBox* WidthSpin = nullptr;
  QPushButton* ColourBtn = nullptr;
  QWidget* SamplePB = nullptr;

private:
  TLineStyle record_;
  bool mixed_ = false;
  bool settingWidth_ = false;
  bool styleChanged_ = false;
  bool widthChanged_ = false;
  bool colourChanged_ = false;
};

} // namespace sylvoran
