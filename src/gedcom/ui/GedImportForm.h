#pragma once

#include "gedcom/GedImportOptions.h"
#include "gedcom/GedMapper.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace sylvoran {

// The GEDCOM import options window, shown at the first record of an interactive import with
// the lines of the file's header. It is made once and keeps its choices between imports.
class TGEDImportForm final : public QDialog {
  Q_OBJECT
public:
  static constexpr int kHelpTopic = 6;

  explicit TGEDImportForm(QWidget* parent = nullptr);

  void SetOptions(const GedImportOptions& options);
  GedImportOptions Options() const;
  // "Import GEDCOM file - <path>" while an import runs; "Import GEDCOM file" for an empty path.
  void SetFileCaption(const QString& path);
  // Shows the header lines; their labels ("Source system: ...") in the window's language.
  void SetHeaderLines(const QStringList& lines);
  // The code page list is enabled only for files whose header names IBMPC or ASCII.
  void SetCodePageEnabled(bool enabled);
  void SetWarning(const QString& text);

  // The question the import asks at its first record: shows this window modally with the
  // header and the options, and gives back the choices. Cancel gives false.
  GedOptionsQuestion Question();

  // Called by "&Help" with the window's help topic.
  std::function<void(int topic)> OnHelp;

  // The controls, by their names.
  QPlainTextEdit* HeaderList = nullptr;
  QCheckBox* DisplayStatsCB = nullptr;
  QCheckBox* AddNotesCB = nullptr;
  QCheckBox* AddErrFileCB = nullptr;
  QCheckBox* InvalidDatesCB = nullptr;
  QCheckBox* SpaceCONCsCB = nullptr;
  QCheckBox* CapsCB = nullptr;
  QRadioButton* DupTagsFirstRB = nullptr;
  QRadioButton* DupTagsLastRB = nullptr;
  QComboBox* IBMCodePage = nullptr;
  QLabel* WarningLabel = nullptr;
  QPushButton* ContinueBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

private:
  QGroupBox* codePageGroup_ = nullptr;
  QStringList headerLines_; // as the import gave them, to show again in another language
};

} // namespace sylvoran
