/*
 * Builds the About dialog: a title, a version line, a Qt line, a licence notice and a read-only
 * list of libraries, closed by an OK button. The constructor creates and lays out the widgets and
 * fills the library list once. It then calls FillTexts for the texts that depend on the language,
 * and connects FillTexts to WindowLanguage::Changed so that they are rebuilt whenever the language
 * changes. AboutLibraries does not depend on the dialog and can be called on its own.
 */
#include "app/AboutBox.h"

#include "app/MainWindow.h"
#include "messages/Catalogue.h"
#include "messages/ui/WindowLanguage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include <FreeImage.h>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <qpdf/QPDF.hh>
#include <sane/sane.h>
#include <sqlite3.h>
#include <zlib.h>

namespace sylvoran {

// Each line reads "name version (licence)". Most versions are queried from the library at run
// time. The libjpeg and SANE versions come from compile-time macros: for example, a
// JPEG_LIB_VERSION of 80 shows as "8.0". The libmdb line is a fixed text with no version.
QStringList AboutLibraries() {
  const auto line = [](const QString& name, const QString& version, const char* licence) {
    return QStringLiteral("%1 %2 (%3)").arg(name, version, QLatin1String(licence));
  };
  return {
      line(QStringLiteral("Qt"), QString::fromLatin1(qVersion()), "LGPL-3.0"),
      line(QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion()), "public domain"),
      line(QStringLiteral("qpdf"), QString::fromStdString(QPDF::QPDFVersion()), "Apache-2.0"),
      line(QStringLiteral("zlib"), QString::fromLatin1(zlibVersion()), "Zlib"),
      line(QStringLiteral("libjpeg"), QString::number(JPEG_LIB_VERSION / 10.0, 'f', 1), "IJG"),
      line(QStringLiteral("FreeImage"), QString::fromLatin1(FreeImage_GetVersion()),
           "FreeImage Public License"),
      QStringLiteral("libmdb of mdbtools (LGPL-2.0-or-later)"),
      line(QStringLiteral("SANE"),
           QStringLiteral("%1.%2").arg(SANE_CURRENT_MAJOR).arg(SANE_CURRENT_MINOR),
           "GPL-2.0-or-later with exception"),
  };
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
  QFont big = TitleLabel->font();
  // The title font is 1.4 times the label's default size, for example 10 pt becomes 14 pt.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  TitleLabel->setFont(big);
  VersionLabel = new QLabel(this);
  VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
  QtLabel = new QLabel(this);
  QtLabel->setObjectName(QStringLiteral("QtLabel"));
  LicenceLabel = new QLabel(this);
  LicenceLabel->setObjectName(QStringLiteral("LicenceLabel"));
  LicenceLabel->setWordWrap(true);
  LibrariesLabel = new QLabel(tr("Libraries used:"), this);
  LibrariesLabel->setObjectName(QStringLiteral("LibrariesLabel"));
  LibrariesList = new QPlainTextEdit(this);
  LibrariesList->setObjectName(QStringLiteral("LibrariesList"));
  LibrariesList->setReadOnly(true);
  // The list is filled here and not in FillTexts, so it is not rebuilt when the language changes.
  LibrariesList->setPlainText(AboutLibraries().join(QLatin1Char('\n')));
  // The minimum size is about nine lines high and 56 average characters wide, so the whole list
  // shows without scrolling in most cases.
  LibrariesList->setMinimumHeight(LibrariesList->fontMetrics().lineSpacing() * 9);
  LibrariesList->setMinimumWidth(LibrariesList->fontMetrics().averageCharWidth() * 56);
  // These labels can be selected with the mouse so their version and licence text can be copied.
  for (QLabel* label : {VersionLabel, QtLabel, LicenceLabel}) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  OKBtn = new QPushButton(tr("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // As the default button, OK is also triggered by Enter.
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TitleLabel);
  layout->addWidget(VersionLabel);
  layout->addWidget(QtLabel);
  layout->addWidget(LicenceLabel);
  layout->addSpacing(6);
  layout->addWidget(LibrariesLabel);
  // A stretch of 1 gives all spare height to the library list.
  layout->addWidget(LibrariesList, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  layout->addLayout(buttons);

  // The caption and the lines with numbers are made here, in the current language.
  MarkUntranslated(this);
  for (QWidget* w : {static_cast<QWidget*>(TitleLabel), static_cast<QWidget*>(VersionLabel),
                     static_cast<QWidget*>(QtLabel), static_cast<QWidget*>(LicenceLabel),
                     static_cast<QWidget*>(LibrariesList)}) {
    MarkUntranslated(w);
  }
  // FillTexts runs once before the connection so the dialog opens with its texts already set.
  FillTexts();
  connect(&WindowLanguage::Instance(), &WindowLanguage::Changed, this, &TAboutBox::FillTexts);
  KeepTranslated(this);
}

// The program title is used as it stands, untranslated. The window caption is the catalogue's
// About string, a space, then that title. The other three labels take their text from
// LanguageText, which is given the section, a key and a tr() text.
void TAboutBox::FillTexts() {
  const QString title = QString::fromLatin1(MainWindow::ProgramTitle);
  setWindowTitle(Catalogue::Current().Str(Str::About) + QLatin1Char(' ') + title);
  TitleLabel->setText(title);
  VersionLabel->setText(LanguageText("AboutBox", "VersionText", tr("Version %1"))
                            .arg(QStringLiteral(SYLVORAN_VERSION_TEXT)));
  // The first number is the Qt version compiled against and the second is the one loaded at run
  // time; the two can differ.
  QtLabel->setText(LanguageText("AboutBox", "QtText", tr("Built with Qt %1, running on Qt %2"))
                       .arg(QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
  LicenceLabel->setText(
      LanguageText("AboutBox", "LicenceText",
                   tr("Licence: proprietary software. You may use this copy as its licence "
                      "agreement allows; all other rights are reserved.")));
}

} // namespace sylvoran
