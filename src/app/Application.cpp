#include "app/Application.h"

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/CoreJobs.h"
#include "app/HeadlessOutput.h"
#include "app/LanguageActions.h"
#include "app/LinkedTextActions.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "messages/ConsoleMessageService.h"
#include "messages/ui/DialogMessageService.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace sylvoran {

namespace {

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

bool DisplayAvailable() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    return true; // chosen by whoever started us (the tests' offscreen platform, for one)
  }
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int RunApplication(int argc, char** argv) {
  const CommandLine cl = ParseCommandLine(Arguments(argc, argv));
  if (IsCoreJob(cl)) {
    return RunCoreJob(cl, argc, argv);
  }
  if (!cl.Headless() && !DisplayAvailable()) {
    std::fprintf(stderr, "sylvoran: there is no display to open the window on (DISPLAY is not "
                         "set).\nJobs without a window: sylvoran --help\n");
    return 1;
  }
  ChoosePlatform(cl);
  if (cl.Headless()) {
    QApplication app(argc, argv);
    // Reports come in the language the user chose in the window.
    UseUserLanguage(AppPaths::Compute());
    ConsoleMessageService messages;
    if (!cl.UpdateChart.isEmpty()) {
      return RunUpdateChartJob(cl.UpdateChart, messages);
    }
    return RunOutputJob(cl, AppPaths::Compute(), messages);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sylvoran"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersionText));

  DialogMessageService messages;
  MainWindow window(messages, AppPaths::Compute());
  messages.SetOwner(&window);
  window.Language().ApplyStartLanguage();

  // The splash shows for a while over the window; it never holds the program up. Its "Show"
  // check box says whether it shows next time.
  std::unique_ptr<SplashWindow> splash;
  if (window.Prefs().ShowSplash) {
    splash = std::make_unique<SplashWindow>(SplashPicture(), true);
    splash->Closed = [&window](bool show) { window.Prefs().ShowSplash = show; };
    splash->show();
  }
  window.show();
  QTimer::singleShot(0, &window, [&window, &splash, cl] {
    // A chart to import asks its questions at once: the splash never covers them.
    if (splash && cl.Kind != ChartKind::None) {
      splash->close();
    }
    window.HandleCommandLine(cl);
  });
  return app.exec();
}

} // namespace sylvoran
