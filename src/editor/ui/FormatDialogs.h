#pragma once

#include "editor/EditorDialogs.h"

#include <QPointer>

class QWidget;

namespace sylvoran {

class ChartEditor;
class FindTextDialog;

// The real dialogs behind the editing commands, shown modally over the main window (the find
// dialog modeless).
class FormatDialogs final : public EditorDialogs {
public:
  FormatDialogs(ChartEditor& editor, QWidget* parent);
  ~FormatDialogs() override;

  std::optional<FontChoice> ChooseFont(const FontChoice& start) override;
  std::optional<LineStyleChoice> ChooseLineStyle(const QString& caption,
                                                 const LineStyleDialogState& start) override;
  std::optional<int> ChooseTextRotation(const QString& caption, int degrees) override;
  std::optional<GetStylesChoice> ChooseStylesToGet(const GetStylesOffer& offer) override;
  void ShowFindDialog() override;

  // The find dialog, made at its first use; the window closes it during long operations.
  FindTextDialog* FindDialog();

private:
  ChartEditor& editor_;
  QWidget* parent_;
  QPointer<FindTextDialog> find_;
};

} // namespace sylvoran
