#pragma once

#include "family/FamilySource.h"

#include "dates/DateSettings.h"

#include <QDialog>

#include <memory>

namespace sylvoran {

class MessageService;
class RecordGridModel;
class RecordGridPanel;

// "Select person" and "Select family": the grid of people or families with its "Code" and
// search boxes. On OK the "Code" box must hold the number of a row of the grid; otherwise
// the error "Invalid RIN number." is shown and the dialog stays open.
class RecordPickerDialog final : public QDialog {
  Q_OBJECT
public:
  enum class Kind { Person, Family };

  RecordPickerDialog(Kind kind, MessageService& messages, QWidget* parent = nullptr);
  ~RecordPickerDialog() override;

  // Fills the grid from `source`, preselects `rin` (-1 for none) and sets the caption (empty:
  // "Select person" or "Select family").
  void Prepare(const FamilySource* source, RecordId rin, const QString& caption = {});
  void SetDateSettings(const DateSettings& settings);
  // Prepares and shows the dialog modally; the picked number on OK.
  std::optional<RecordId> Pick(const FamilySource* source, RecordId rin,
                               const QString& caption = {});

  // The OK button: checks the "Code" box and closes with OK when it holds a record of the
  // grid. False (with the message shown) otherwise.
  bool TryAccept();
  RecordId SelectedRin() const { return selected_; }
  RecordGridPanel* Panel() const { return panel_; }

private:
  Kind kind_;
  MessageService& messages_;
  std::unique_ptr<RecordGridModel> model_;
  RecordGridPanel* panel_;
  RecordId selected_ = -1;
};

} // namespace sylvoran
