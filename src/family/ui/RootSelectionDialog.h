#pragma once

#include "family/FamilyFileSession.h"
#include "family/RootSelectionOptions.h"

#include "dates/DateSettings.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace sylvoran {

class MessageService;
class PersonGridModel;
class RecordGridPanel;

// "Select root person": the person grid with its "Code" and search boxes, and the options of
// the import of one kind (descendant tree, ancestral tree, wheel chart). On OK the "Code" box
// must hold the RIN of a person of the grid; otherwise the warning "Invalid RIN number." is
// shown and the dialog stays open.
class RootSelectionDialog final : public QDialog {
  Q_OBJECT
public:
  explicit RootSelectionDialog(MessageService& messages, QWidget* parent = nullptr);
  ~RootSelectionDialog() override;

  // Prepares the dialog for an import: the caption ("Import descendant tree from X.fdb"), the
  // grid from `source` with `rin` preselected, the options, and the import profiles (names
  // without extension) with the current one chosen.
  void Prepare(ImportKind kind, const FamilySource* source, RecordId rin, const QString& caption,
               const RootSelectionOptions& options, const QStringList& profiles,
               const QString& currentProfile);
  void SetDateSettings(const DateSettings& settings);
  // Reads the grid again (after a profile was loaded).
  void Requery();

  // The options as the controls show them.
  RootSelectionOptions Options() const;
  // The OK button: checks the "Code" box and closes with OK when it holds the RIN of a person
  // of the grid; false (with the warning shown) otherwise.
  bool TryAccept();
  RecordId SelectedRin() const { return selected_; }
  ImportKind Kind() const { return kind_; }
  // The picture that shows the chosen layout (see RootSelectionOptions::LayoutPicture).
  int LayoutPicture() const;
  RecordGridPanel* Panel() const { return panel_; }

signals:
  // The user chose an import profile: the caller loads it, makes it current and calls
  // Requery().
  void ProfileChosen(const QString& name);

private:
  void UpdateControls();

  MessageService& messages_;
  std::unique_ptr<PersonGridModel> model_;
  RecordGridPanel* panel_;
  const FamilySource* source_ = nullptr;
  ImportKind kind_ = ImportKind::Descendant;
  RecordId selected_ = -1;
  RootSelectionOptions base_; // values without a control here (probable links, privacy level)

  QComboBox* profiles_;
  QCheckBox* person_;
  QCheckBox* marriage_;
  QCheckBox* events_;
  QCheckBox* connect_;
  QCheckBox* keepPrivate_;
  QCheckBox* privateRecords_;
  QCheckBox* group_;
  QCheckBox* stats_;
  QCheckBox* dups_;
  QCheckBox* boxed_;
  QCheckBox* join_;
  QRadioButton* expand_;
  QRadioButton* all_;
  QSpinBox* generations_;
  QGroupBox* extend_;
  QRadioButton* vertical_;
  QRadioButton* horizontal_;
  QGroupBox* align_;
  QRadioButton* left_;
  QRadioButton* centre_;
  QGroupBox* wheel_;
  QSpinBox* extraWidth_;
  QCheckBox* pictures_;
  QSpinBox* pictureMax_;
  QCheckBox* printFlag_;
  QCheckBox* fullSize_;
  QLabel* layoutPicture_;
};

} // namespace sylvoran
