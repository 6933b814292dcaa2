// The main() of every test executable: one application object on Qt's offscreen platform,
// so that tests of painting, fonts and windows run without a display.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Qt wants a private runtime folder and warns at every start without one (CI and build
  // machines seldom have a login session that makes it).
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString dir =
        QDir::temp().filePath(QStringLiteral("sylvoran-tests-runtime-%1").arg(::getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
