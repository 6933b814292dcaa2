#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sylvoran {

// The libraries the program is built on, one line each: name, version and licence.
QStringList AboutLibraries();

// "About": the program's title and version, the version of Qt, the licence and the libraries
// the program uses.
class TAboutBox final : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* TitleLabel = nullptr;
  QLabel* VersionLabel = nullptr;
  QLabel* QtLabel = nullptr;
  QLabel* LicenceLabel = nullptr;
  QLabel* LibrariesLabel = nullptr;
  QPlainTextEdit* LibrariesList = nullptr;
  QPushButton* OKBtn = nullptr;

private:
  void FillTexts();
};

} // namespace sylvoran
