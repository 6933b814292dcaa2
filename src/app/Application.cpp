#include "app/Application.h"

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/TreeExport.h"
#include "document/ChartExport.h"
#include "gedcom/GedImport.h"
#include "messages/ConsoleMessageService.h"
#include "messages/ui/DialogMessageService.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <cstdio>

namespace sylvoran {

namespace {

const char* const kVersionText = SYLVORAN_VERSION_TEXT;

QStringList Arguments(int argc, char** argv) {
  QStringList out;
  for (int i = 1; i < argc; ++i) {
    out << QString::fromLocal8Bit(argv[i]);
  }
  return out;
}

// Jobs without a window must also run where there is no display at all.
void ChoosePlatform(const CommandLine& cl) {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    return;
  }
  const bool noDisplay =
      qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (cl.Headless() || noDisplay) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

QPixmap SplashPicture() {
  QPixmap pm(420, 240);
  pm.fill(QColor(0xF4, 0xF1, 0xE8));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x3B, 0x5E, 0x3A), 3));
  // A small tree of boxes.
  const QRect boxes[] = {QRect(175, 40, 70, 30), QRect(80, 120, 70, 30), QRect(270, 120, 70, 30)};
  for (const QRect& r : boxes) {
    p.drawRoundedRect(r, 6, 6);
  }
  p.drawLine(210, 70, 210, 95);
  p.drawLine(115, 95, 305, 95);
  p.drawLine(115, 95, 115, 120);
  p.drawLine(305, 95, 305, 120);
  QFont f = p.font();
  f.setPointSize(18);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 165, 420, 35), Qt::AlignCenter, QStringLiteral("Sylvoran"));
  f.setPointSize(10);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(0, 200, 420, 25), Qt::AlignCenter,
             QStringLiteral("V %1").arg(QString::fromLatin1(kVersionText)));
  return pm;
}

// Reads a GEDCOM file into the temporary database and prints the statistics window's lines.
int RunGedcomImportJob(const QString& file, MessageService& messages) {
  const AppPaths paths = AppPaths::Compute();
  QDir().mkpath(paths.DocumentsFolder);
  QDir().mkpath(paths.TempDbFolder);
  Preferences prefs;
  GedImportOptions options;
  SilentProgress progress;
  const GedImportPaths gedPaths{paths.GrammarFile(), paths.GedcomErrorLog(), paths.TempDbFolder};
  const GedImportResult result =
      RunGedcomImport(file, options, prefs.Dates, messages, progress, gedPaths);
  const bool unreadable = result.Result == GedImportResult::Status::OpenFailed ||
                          result.Result == GedImportResult::Status::GrammarError ||
                          result.Result == GedImportResult::Status::DatabaseError;
  if (unreadable) {
    if (!result.Error.isEmpty()) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(result.Error));
    }
    return 1;
  }
  for (const QString& line : result.Stats1() + result.Stats2()) {
    std::printf("%s\n", qPrintable(line));
  }
  return 0;
}

int RunHeadless(const CommandLine& cl) {
  if (!cl.Error.isEmpty()) {
    std::fprintf(stderr, "%s\n\n%s", qPrintable(cl.Error), qPrintable(CommandLineHelp()));
    return 2;
  }
  if (cl.ShowHelp) {
    std::fputs(qPrintable(CommandLineHelp()), stdout);
    return 0;
  }
  if (cl.ShowVersion) {
    std::printf("%s\n", kVersionText);
    return 0;
  }
  ConsoleMessageService messages;
  if (!cl.ExportTo.isEmpty()) {
    if (cl.Kind != ChartKind::None || IsGenealogyFile(cl.ChartFile)) {
      return ExportTreeJob(cl, AppPaths::Compute(), messages);
    }
    return ExportChartFile(cl.ExportTo, cl.ChartFile, messages);
  }
  if (!cl.GedcomImport.isEmpty()) {
    return RunGedcomImportJob(cl.GedcomImport, messages);
  }
  std::fprintf(stderr, "This job is not available in this version.\n");
  return 2;
}

} // namespace

int RunApplication(int argc, char** argv) {
  const CommandLine cl = ParseCommandLine(Arguments(argc, argv));
  ChoosePlatform(cl);
  if (cl.Headless()) {
    if (cl.ShowHelp || cl.ShowVersion || !cl.Error.isEmpty()) {
      return RunHeadless(cl); // no Qt needed at all
    }
    if (!cl.GedcomImport.isEmpty() && cl.ExportTo.isEmpty()) {
      // Reading a GEDCOM file draws nothing: the core application is enough and starts faster.
      QCoreApplication app(argc, argv);
      return RunHeadless(cl);
    }
    QApplication app(argc, argv);
    return RunHeadless(cl);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sylvoran"));
  QApplication::setApplicationDisplayName(QStringLiteral("Sylvoran V4"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersionText));

  DialogMessageService messages;
  MainWindow window(messages, AppPaths::Compute());
  messages.SetOwner(&window);

  // The splash shows for a while over the window; it never holds the program up.
  std::unique_ptr<QSplashScreen> splash;
  if (window.Prefs().ShowSplash) {
    splash = std::make_unique<QSplashScreen>(SplashPicture(), Qt::WindowStaysOnTopHint);
    splash->show();
    QTimer::singleShot(3500, splash.get(), &QWidget::close);
  }
  window.show();
  QTimer::singleShot(0, &window, [&window, cl] { window.HandleCommandLine(cl); });
  return app.exec();
}

} // namespace sylvoran
