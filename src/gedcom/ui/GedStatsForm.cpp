/*
 * Shows the "GEDCOM import complete" dialog: Fill copies the submitter lines into the text box
 * with their labels translated, puts the two statistics lists into side-by-side labels, and
 * remembers the path of the error log. The Errors button opens that log through the desktop and
 * then closes the dialog in the same way OK does.
 */
#include "gedcom/ui/GedStatsForm.h"

#include "messages/ui/WindowLanguage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

// The submitter's lines with their labels ("Submitter: ", "Phone: ") in the window's language.
QString TranslatedSubmitterLine(const QString& line) {
  // Only these two labels are translated, and each is matched with ": " appended to it.
  static const std::pair<const char*, const char*> labels[] = {{"SubmitterLabel", "Submitter"},
                                                               {"PhoneLabel", "Phone"}};
  for (const auto& [key, english] : labels) {
    const QString prefix = QLatin1String(english) + QStringLiteral(": ");
    if (line.startsWith(prefix)) {
      return LanguageText("GEDStatsForm", key, QLatin1String(english)) + QStringLiteral(": ") +
             line.mid(prefix.size());
    }
  }
  return line;
}

} // namespace

TGEDStatsForm::TGEDStatsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GEDStatsForm"));
  setWindowTitle(tr("GEDCOM import complete"));
  auto* top = new QVBoxLayout(this);
  Submitter = new QPlainTextEdit(this);
  Submitter->setObjectName(QStringLiteral("Submitter"));
  Submitter->setReadOnly(true);
  // The vertical scroll bar is always visible, even for short submitter text.
  Submitter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  top->addWidget(Submitter);
  auto* stats = new QHBoxLayout;
  Stats1 = new QLabel(this);
  Stats2 = new QLabel(this);
  Stats1->setObjectName(QStringLiteral("Stats1"));
  Stats2->setObjectName(QStringLiteral("Stats2"));
  Stats1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Stats2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stats->addWidget(Stats1);
  stats->addWidget(Stats2);
  top->addLayout(stats);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = new QPushButton(tr("OK"), this);
  ErrorsBtn = new QPushButton(tr("&Errors"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  ErrorsBtn->setObjectName(QStringLiteral("ErrorsBtn"));
  OKBtn->setDefault(true);
  buttons->addWidget(OKBtn);
  buttons->addWidget(ErrorsBtn);
  top->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  // The dialog is accepted whether or not opening the log succeeded.
  connect(ErrorsBtn, &QPushButton::clicked, this, [this] {
    OpenErrorLog();
    accept();
  });
  KeepTranslated(this);
}

void TGEDStatsForm::Fill(const GedImportResult& result) {
  Submitter->clear();
  QStringList submitter;
  for (const QString& line : result.SubmitterLines) {
    submitter << TranslatedSubmitterLine(line);
  }
  Submitter->setPlainText(submitter.join(QLatin1Char('\n')));
  // Wide enough for the whole title beside the title bar's buttons.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 160);
  Stats1->setText(result.Stats1().join(QLatin1Char('\n')));
  Stats2->setText(result.Stats2().join(QLatin1Char('\n')));
  logPath_ = result.ErrorLogPath;
  // Errors is enabled only when a log path was given and the file exists at the time Fill runs.
  ErrorsBtn->setEnabled(!logPath_.isEmpty() && QFileInfo::exists(logPath_));
}

// The existence check is repeated here, because the file can be removed after Fill has run.
bool TGEDStatsForm::OpenErrorLog() const {
  if (logPath_.isEmpty() || !QFileInfo::exists(logPath_))
    return false;
  // The desktop's own viewer for the file: no command line is built from the path.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(logPath_));
}

} // namespace sylvoran
