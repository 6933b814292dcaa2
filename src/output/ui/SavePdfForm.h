#pragma once

#include "settings/Preferences.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QLabel;

namespace sylvoran {

class MessageService;

// "Export PDF file": the file, the document information, the options and the security.
class TSavePDFForm final : public QDialog {
  Q_OBJECT
public:
  TSavePDFForm(MessageService& messages, QWidget* parent = nullptr);

  // The "Fonts mode" our writer gives every file: "TTF Subsets: only used chars".
  static constexpr int kEmbeddedSubsets = 5;

  // `folder` is where the file name is looked for when it has no folder of its own.
  void Load(const PdfSettings& settings, const QString& folder, const QString& fileName);
  void Store(PdfSettings& settings) const;
  // The file to write, once OK was accepted.
  QString FilePath() const { return filePath_; }
  QString Folder() const { return folder_; }

  void accept() override;

  QTabWidget* Tabs;
  QLineEdit* FileNameEdit;
  QLabel* FolderLabel;
  QComboBox* FilterComboBox1;
  QLineEdit *TitleEdit, *SubjectEdit, *KeywordsEdit, *AuthorEdit;
  QRadioButton *CompRB1, *CompRB2, *CompRB3, *CompRB4;
  QComboBox* ImageQualityList;
  QRadioButton *EncodeRB1, *EncodeRB2, *EncodeRB3;
  QComboBox *PageModeList, *FontModeList;
  QCheckBox *ThumbsCB, *BigImageCB, *LaunchCB;
  QCheckBox* EncryptCB;
  QGroupBox* SecurityGroup;
  QLineEdit *OwnerPWEdit, *UserPWEdit;
  QCheckBox *EncryptOpt1CB, *EncryptOpt2CB, *EncryptOpt3CB, *HighSecurityCB;

private:
  void Browse();
  void EncryptChanged(bool on);

  MessageService& messages_;
  QString folder_;
  QString filePath_;
};

} // namespace sylvoran
