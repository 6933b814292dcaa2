/*
 * Drives three dialogs through their public widgets: the GEDCOM import options form, the
 * statistics form shown after an import, and the form that asks where the next part of a split
 * file is. Click and Type send synthetic mouse and key events straight to a widget. Each blocking
 * dialog call is driven by a zero-delay QTimer whose lambda runs inside the dialog's own event
 * loop. It inspects the open window, changes it and closes it before the blocking call returns its
 * result.
 */
#include "gedcom/ui/GedImportForm.h"
#include "gedcom/ui/GedStatsForm.h"
#include "gedcom/ui/NextGedForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// A click as the mouse gives it: press and release in the widget's middle.
void Click(QWidget* w) {
  // Uses the centre in widget coordinates and maps it to screen coordinates for the event's global
  // position.
  const QPointF at = QRectF(w->rect()).center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

// Sends each character as a key press with no key code, only text, then an optional press of the
// given key, such as Qt::Key_Return to accept.
void Type(QWidget* w, const QString& text, int key = 0) {
  for (const QChar c : text) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &e);
  }
  if (key != 0) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
}

TEST(GedImportForm, KeepsTheChoices) {
  TGEDImportForm form;
  GedImportOptions o;
  o.DisplayStats = false;
  o.Caps = true;
  o.DupTagsFirst = false;
  // Index 3 is the fourth caption, which the combo box must show.
  o.IBMCodePage = 3;
  form.SetOptions(o);
  EXPECT_TRUE(form.DupTagsLastRB->isChecked());
  EXPECT_EQ(form.IBMCodePage->currentText(), QStringLiteral("863 - Canadian-French"));
  // Reading the options back gives exactly what was set, so every field survives the form.
  EXPECT_EQ(form.Options(), o);
  o.IBMCodePage = 9; // beyond the list: the first item
  form.SetOptions(o);
  EXPECT_EQ(form.IBMCodePage->currentIndex(), 0);
  form.SetFileCaption(QStringLiteral("/data/a.ged"));
  // The title is a fixed prefix followed by the path exactly as given.
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Import GEDCOM file - /data/a.ged"));
}

TEST(GedImportForm, QuestionShowsTheHeaderAndGivesTheChoices) {
  TGEDImportForm form;
  GedOptionsQuestion ask = form.Question();
  GedImportOptions options;
  QTimer::singleShot(0, &form, [&] {
    EXPECT_EQ(form.HeaderList->toPlainText(),
              QStringLiteral("Source system: X\nCharacter set: IBMPC"));
    // The combo box is enabled here because the call below passes true as the last argument.
    EXPECT_TRUE(form.IBMCodePage->isEnabled());
    form.CapsCB->setChecked(true);
    form.IBMCodePage->setCurrentIndex(4);
    form.ContinueBtn->click();
  });
  // Blocks until Continue is clicked; the choices made in the window are then written into
  // options.
  ASSERT_TRUE(ask(
      options, {QStringLiteral("Source system: X"), QStringLiteral("Character set: IBMPC")}, true));
  EXPECT_TRUE(options.Caps);
  EXPECT_EQ(options.IBMCodePage, 4);

  QTimer::singleShot(0, &form, [&] {
    // With false as the last argument, the code page choice is disabled.
    EXPECT_FALSE(form.IBMCodePage->isEnabled());
    form.CancelBtn->click();
  });
  // Cancel makes the call return false.
  EXPECT_FALSE(ask(options, {}, false));
}

TEST(GedStatsForm, ShowsSubmitterAndStatistics) {
  GedImportResult r;
  r.LineCount = 12;
  r.TagCount = 11;
  r.ErrorCount = 1;
  // Stats2 lists only codes whose last value is non-zero, giving that value as the count; INDI,
  // with 0, is left out.
  r.Codes = {TNextCode{"FAM", 3, 1, 2}, TNextCode{"INDI", 1, 1, 0}, TNextCode{"NOTE", 5, 1, 4}};
  r.SubmitterLines = {QStringLiteral("Submitter: Ann"), QStringLiteral("Phone: 1")};
  TGEDStatsForm form;
  form.Fill(r);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("GEDCOM import complete"));
  EXPECT_EQ(form.Submitter->toPlainText(), QStringLiteral("Submitter: Ann\nPhone: 1"));
  // The singular "1 error found" shows that a count of one takes no plural ending.
  EXPECT_EQ(form.Stats1->text(), QStringLiteral("12 lines read\n11 tags processed\n1 error found"));
  EXPECT_EQ(form.Stats2->text(), QStringLiteral("2 FAM records\n4 NOTE records"));
  // No error log was given, so the button stays disabled and OpenErrorLog returns false.
  EXPECT_FALSE(form.ErrorsBtn->isEnabled()); // no log to open
  EXPECT_FALSE(form.OpenErrorLog());
}

// The next-part window names the part and its folder; "Browse" puts the chosen folder in, OK
// gives the part's name in that folder, Cancel gives nothing.
TEST(NextGEDForm, AsksForTheFolderOfThePart) {
  TNextGEDForm form;
  QString browsedFrom;
  // Replaces the folder dialog; it receives the folder currently shown and returns the one to use.
  form.ChooseFolder = [&](const QString& start) {
    browsedFrom = start;
    return QStringLiteral("/media/disk2");
  };
  QTimer::singleShot(0, &form, [&] {
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Next GEDCOM file required"));
    EXPECT_EQ(form.NotFoundLabel->text(),
              QStringLiteral("Unable to find this file in current drive/folder."));
    EXPECT_EQ(form.FileNameEdit->text(), QStringLiteral("family.G01"));
    EXPECT_TRUE(form.FileNameEdit->isReadOnly());
    EXPECT_EQ(form.FolderEdit->text(), QStringLiteral("/home/ann/gedcom"));
    Click(form.BrowseBtn);
    EXPECT_EQ(browsedFrom, QStringLiteral("/home/ann/gedcom"));
    EXPECT_EQ(form.FolderEdit->text(), QStringLiteral("/media/disk2"));
    Click(form.OKBtn);
  });
  // Ask splits the path into name and folder for display, and OK returns the chosen folder joined
  // to the unchanged name.
  EXPECT_EQ(form.Ask(QStringLiteral("/home/ann/gedcom/family.G01")),
            QStringLiteral("/media/disk2/family.G01"));

  // A folder typed with its closing slash gets no second one.
  QTimer::singleShot(0, &form, [&] {
    form.FolderEdit->clear();
    // Return in the folder field accepts the form just as OK does.
    Type(form.FolderEdit, QStringLiteral("/mnt/"), Qt::Key_Return);
  });
  EXPECT_EQ(form.Ask(QStringLiteral("/home/ann/gedcom/family.G01")),
            QStringLiteral("/mnt/family.G01"));

  QTimer::singleShot(0, &form, [&] { Click(form.CancelBtn); });
  // Cancel gives a null QString, whatever the folder field holds.
  EXPECT_EQ(form.Ask(QStringLiteral("/home/ann/gedcom/family.G01")), QString());
}

} // namespace
} // namespace sylvoran
