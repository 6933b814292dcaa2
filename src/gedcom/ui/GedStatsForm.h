#pragma once

#include "gedcom/GedImport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sylvoran {

// "GEDCOM import complete": the submitter named by the file's header and the statistics of
// the import. "&Errors" opens the error log in the desktop's text viewer and closes.
class TGEDStatsForm final : public QDialog {
  Q_OBJECT
public:
  explicit TGEDStatsForm(QWidget* parent = nullptr);

  void Fill(const GedImportResult& result);
  // The error log's path (what "&Errors" opens).
  const QString& ErrorLogPath() const { return logPath_; }
  // Opens the log with the desktop's viewer for text files; false when that failed.
  bool OpenErrorLog() const;

  QPlainTextEdit* Submitter = nullptr;
  QLabel* Stats1 = nullptr;
  QLabel* Stats2 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* ErrorsBtn = nullptr;

private:
  QString logPath_;
};

} // namespace sylvoran
