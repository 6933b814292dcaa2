#pragma once

#include "output/PageGrid.h"
#include "output/PageSetup.h"
#include "output/PaperList.h"
#include "settings/FileSettings.h"
#include "settings/Preferences.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace sylvoran {

class MessageService;

// "User-defined paper size": a name and a size in the current measure.
class TCustomPaperForm final : public QDialog {
  Q_OBJECT
public:
  TCustomPaperForm(const PaperList& papers, bool inches, MessageService& messages,
                   QWidget* parent = nullptr);
  // Editing entry `editing` (-1 for a new paper).
  void Load(const QString& name, int32_t width, int32_t height, int editing);
  QString PaperName() const;
  int32_t PaperWidth() const { return width_; }
  int32_t PaperHeight() const { return height_; }
  void accept() override;

  QLineEdit* PaperNameEdit = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;

private:
  const PaperList& papers_;
  bool inches_;
  MessageService& messages_;
  int editing_ = -1;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// "Page setup": margins, footer, paper, orientation, measure, page order and blank pages.
// It works on its own copies; the caller stores them after OK, so Cancel changes nothing but
// the paper list.
class TPageSetupForm final : public QDialog {
  Q_OBJECT
public:
  TPageSetupForm(MessageService& messages, QWidget* parent = nullptr);

  void Load(const FileSettings& file, const PageChoices& choices, const QString& printerDesc);
  void Store(FileSettings& file, PageChoices& choices) const;
  // The paper list as edited (user-defined papers are kept also after Cancel).
  std::vector<UserPaper> UserPapers() const { return papers_.UserPapers(); }
  // Validates the fields (margins, footer distance, paper size) as OK does; shows the message
  // and focuses the field when they fail. The page size in chart units when they pass.
  std::optional<PageGrid> Validate();
  // "&Setup": runs after the fields pass; the printer description is shown again afterwards.
  std::function<QString()> OnPrinterSetup;

  void accept() override;

  // Controls, by their names.
  QLineEdit *TopEdit, *LeftEdit, *RightEdit, *BottomEdit, *FooterDist, *FooterText, *NumberText;
  QCheckBox *FooterCB, *DateCB, *NumberCB, *BlankCB;
  QRadioButton *FooterLeftRB, *FooterCentreRB, *FooterRightRB;
  QRadioButton *NumberLeftRB, *NumberCentreRB, *NumberRightRB;
  QListWidget* PaperListBox;
  QLineEdit *WidthEdit, *HeightEdit;
  QRadioButton *PortraitRB, *LandscapeRB, *InchesRB, *MMRB, *AccDownRB, *DownAccRB;
  QLabel* PrinterDesc;
  QLabel* OrientationPicture;

private:
  void FillPaperList(int select);
  void ShowPaperSize();
  void PaperSizeTyped();
  void MeasureChanged(bool inches);
  void UpdateAlignmentEnabling();
  void PaperListMenu(const QPoint& pos);
  bool Inches() const;
  int CurrentPaper() const;

  MessageService& messages_;
  PaperList papers_;
  bool inchesShown_ = true;
  bool filling_ = false;
};

} // namespace sylvoran
