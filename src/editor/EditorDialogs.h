#pragma once

#include "editor/FormatChoices.h"

#include <QString>
#include <optional>

namespace sylvoran {

// The modal dialogs the editing commands open. The window shows the real dialogs; tests answer
// from a script. None means the user cancelled.
class EditorDialogs {
public:
  virtual ~EditorDialogs() = default;
  // The font dialog, started from `start` (open attributes are shown without a choice).
  virtual std::optional<FontChoice> ChooseFont(const FontChoice& start) = 0;
  // The line style dialog with its caption and preset; returns the fields the user changed.
  virtual std::optional<LineStyleChoice> ChooseLineStyle(const QString& caption,
                                                         const LineStyleDialogState& start) = 0;
  // The text rotation dialog: a clockwise angle in whole degrees.
  virtual std::optional<int> ChooseTextRotation(const QString& caption, int degrees) = 0;
  // "Get default styles from selection".
  virtual std::optional<GetStylesChoice> ChooseStylesToGet(const GetStylesOffer& offer) = 0;
  // Shows the (modeless) find dialog; its find-next button calls the editor's FindNext.
  virtual void ShowFindDialog() {}
};

} // namespace sylvoran
