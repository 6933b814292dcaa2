// The window's file dialogs and what they start with: the bitmap export of the selection in the
// format its name says, the PDF file named after the chart, the import dialogs in the folder
// used last, and the About box.

#include "app/AboutBox.h"
#include "app/ClipboardActions.h"
#include "app/MainWindow.h"
#include "app/OutputActions.h"
#include "app/PictureActions.h"
#include "chart/ChartShape.h"
#include "editor/ChartEditor.h"
#include "editor/CommandTable.h"
#include "output/ui/SavePdfForm.h"

#include "../support/TestServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace sylvoran {
namespace {

// Shows a real main window at 800 by 600 and processes pending events, so dialogs opened from it
// have a shown parent. The members' order puts the message service and `dir` before the window, so
// both outlive it.
class FileDialogsTest : public ::testing::Test {
protected:
  FileDialogsTest() : window(messages, AppPaths{}) {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
  }

  // One 120 by 60 shape at (20, 20), so the bitmap export has something to draw once it is
  // selected.
  void AddShape() {
    auto shape = std::make_unique<TChartShape>(-1);
    shape->Left = 20;
    shape->Top = 20;
    shape->Width = 120;
    shape->Height = 60;
    window.Document().AddElement(std::move(shape));
  }

  // Runs `open`, which shows a modal dialog of type D; `act` sees the dialog when it is up.
  template <typename D>
  bool WithDialog(const std::function<void()>& open, const std::function<void(D&)>& act) {
    bool seen = false;
    // A zero-delay single shot runs only when an event loop turns, here the modal loop that `open`
    // starts, so the callback finds the dialog already up; `act` must close it for `open` to
    // return.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      if (!dialog) {
        // A modal widget of another type is closed so its loop ends and `open` returns; the false
        // result then fails the caller instead of hanging.
        if (QWidget* other = QApplication::activeModalWidget()) {
          other->close();
        }
        return;
      }
      seen = true;
      act(*dialog);
    });
    open();
    return seen;
  }

  // An unreadable file gives an empty array, which fails startsWith for every non-empty signature.
  static QByteArray Head(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(8) : QByteArray();
  }

  QTemporaryDir dir;
  testing::ScriptedMessageService messages;
  MainWindow window;
};

// "Bitmap" offers PNG and BMP and writes the format the file name says; a name without either
// extension gets the one of the filter chosen.
TEST_F(FileDialogsTest, BitmapExportWritesTheFormatOfTheName) {
  AddShape();
  window.Editor().Commands().Run(Cmd::SelectAll);
  window.UpdateCommands();
  auto* clipboard = window.findChild<ClipboardActions*>();
  ASSERT_NE(clipboard, nullptr);
  struct Case {
    const char* Name;
    const char* Filter; // chosen in the dialog
    const char* Written;
    QByteArray Magic;
  };
  // "y.BMP" keeps its extension despite the PNG filter, so case is ignored; "z" takes .bmp from
  // the filter; "v.jpg" has neither extension, so .png is appended, giving "v.jpg.png".
  const Case cases[] = {
      {"x.png", "Bitmap files (*.bmp)", "x.png", QByteArray("\x89PNG\r\n\x1a\n")},
      {"y.BMP", "PNG files (*.png)", "y.BMP", QByteArray("BM")},
      {"z", "Bitmap files (*.bmp)", "z.bmp", QByteArray("BM")},
      {"w", "PNG files (*.png)", "w.png", QByteArray("\x89PNG\r\n\x1a\n")},
      {"v.jpg", "PNG files (*.png)", "v.jpg.png", QByteArray("\x89PNG\r\n\x1a\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QString offered;
    // Replaces the file dialog: records the filters offered, reports the case's filter as chosen
    // and returns the name inside `dir`.
    clipboard->AskExportFile = [&](const QString& filter, const QString&, QString* selected) {
      offered = filter;
      *selected = QString::fromLatin1(c.Filter);
      return dir.filePath(QString::fromLatin1(c.Name));
    };
    window.Editor().Commands().Run(Cmd::Bitmap);
    EXPECT_TRUE(offered.contains(QStringLiteral("*.png")) && offered.contains("*.bmp"))
        << offered.toStdString();
    const QString written = dir.filePath(QString::fromLatin1(c.Written));
    // The leading bytes follow the name, not the filter; QImage then checks that the file decodes.
    EXPECT_TRUE(Head(written).startsWith(c.Magic)) << written.toStdString();
    EXPECT_FALSE(QImage(written).isNull());
  }
  // The streamed text is built only when the check fails, that is when the log has an entry, so
  // front() is not reached on an empty log.
  EXPECT_TRUE(messages.Log.empty()) << messages.Log.front().Message.toStdString();
}

// The PDF dialog's file name starts as the chart's name; an untitled chart shows the mask.
TEST_F(FileDialogsTest, PdfFileNameStartsAsTheChartsName) {
  struct Case {
    QString Chart;
    QString Shown;
  };
  // An empty file name is an untitled chart; a named one shows its base name with .pdf in place of
  // its extension.
  const Case cases[] = {
      {dir.filePath(QStringLiteral("Royal family.syd")), QStringLiteral("Royal family.pdf")},
      {QString(), QStringLiteral("*.pdf")}};
  for (const Case& c : cases) {
    window.Document().ChartFileName = c.Chart;
    PdfSettings settings;
    QString file;
    QString shown;
    // The form is read while modal and then rejected, which ends AskPdf; `settings` and `file`
    // only satisfy the call.
    EXPECT_TRUE(WithDialog<TSavePDFForm>([&] { window.Output().AskPdf(settings, file); },
                                         [&](TSavePDFForm& form) {
                                           shown = form.FileNameEdit->text();
                                           form.reject();
                                         }));
    EXPECT_EQ(shown, c.Shown);
  }
}

// The GEDCOM import and the picture dialog open in the folder of the file chosen last.
TEST_F(FileDialogsTest, ImportDialogsRememberTheirFolder) {
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("family")));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
  const QString ged = dir.filePath(QStringLiteral("family/notes.ged"));
  {
    QFile f(ged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a GEDCOM file\n"); // refused at once, with a message
  }
  const QString picture = dir.filePath(QStringLiteral("pictures/p.png"));
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(picture));

  // Stands in for a user picking `file`: goes to its folder, selects it and accepts.
  auto choose = [](const QString& file) {
    return [file](QFileDialog& dialog) {
      dialog.setDirectory(QFileInfo(file).absolutePath());
      dialog.selectFile(file);
      static_cast<QDialog&>(dialog).accept(); // as the Open button does
    };
  };
  QString opened;
  // Records the folder the dialog opened in and cancels, so the command returns without importing.
  auto look = [&opened](QFileDialog& dialog) {
    opened = dialog.directory().absolutePath();
    dialog.reject();
  };

  // The chosen file is refused as not GEDCOM, yet its folder is still remembered for the next
  // import dialog.
  EXPECT_TRUE(
      WithDialog<QFileDialog>([&] { window.ImportCommand(ImportKind::Descendant); }, choose(ged)));
  EXPECT_TRUE(WithDialog<QFileDialog>([&] { window.ImportCommand(ImportKind::Descendant); }, look));
  EXPECT_EQ(opened, dir.filePath(QStringLiteral("family")));

  auto* pictures = window.findChild<PictureActions*>(QStringLiteral("PictureActions"));
  ASSERT_NE(pictures, nullptr);
  QString chosen;
  // `chosen` must be the full path picked, and the next picture dialog must open in that path's
  // folder.
  EXPECT_TRUE(
      WithDialog<QFileDialog>([&] { chosen = pictures->AskPictureFile(); }, choose(picture)));
  EXPECT_EQ(chosen, picture);
  EXPECT_TRUE(WithDialog<QFileDialog>([&] { pictures->AskPictureFile(); }, look));
  EXPECT_EQ(opened, dir.filePath(QStringLiteral("pictures")));
}

TEST_F(FileDialogsTest, AboutBoxNamesVersionQtLicenceAndLibraries) {
  auto* item = window.findChild<QAction*>(QStringLiteral("AboutItem"));
  ASSERT_NE(item, nullptr);
  QString version, qt, licence, libraries;
  EXPECT_TRUE(WithDialog<TAboutBox>([&] { item->trigger(); },
                                    [&](TAboutBox& box) {
                                      version = box.VersionLabel->text();
                                      qt = box.QtLabel->text();
                                      licence = box.LicenceLabel->text();
                                      libraries = box.LibrariesList->toPlainText();
                                      box.accept();
                                    }));
  // The version must begin with "Version" and two dot-separated numbers; the Qt label must hold
  // the runtime version from qVersion().
  EXPECT_TRUE(version.contains(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+"))))
      << version.toStdString();
  EXPECT_TRUE(qt.contains(QString::fromLatin1(qVersion()))) << qt.toStdString();
  EXPECT_TRUE(licence.startsWith(QStringLiteral("Licence: "))) << licence.toStdString();
  // Each fragment, with its trailing space or the start of its version, must appear somewhere in
  // the list text.
  for (const char* library : {"Qt ", "SQLite 3.", "qpdf ", "zlib ", "FreeImage ", "libmdb"}) {
    EXPECT_TRUE(libraries.contains(QLatin1String(library))) << library;
  }
}

} // namespace
} // namespace sylvoran
