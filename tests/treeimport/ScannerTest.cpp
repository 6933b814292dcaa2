// Scanners: choosing the device (remembered by name), and a real scan through SANE's "test"
// backend, enabled in a private SANE configuration folder.

#include "treeimport/SaneScanner.h"

#include <sane/sane.h>

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// The chooser takes an explicit answer from the callback, which receives the device list and the
// index to offer first. Each case checks three things: the device chosen, how often the callback
// was asked, and which index it was offered.
TEST(ScannerChoice, ChosenOncePerRunWithTheRememberedOneOffered) {
  const std::vector<ScannerDevice> two = {{"a:1", "A"}, {"b:2", "B"}};
  int asked = 0;
  int offered = -1;
  // This chooser always answers index 1, whatever the list holds. In the single-device case that
  // index lies past the end of the list, and that case expects no device back.
  auto pickSecond = [&](const std::vector<ScannerDevice>&, int first) -> std::optional<int> {
    ++asked;
    offered = first;
    return 1;
  };
  auto cancel = [&](const std::vector<ScannerDevice>&, int first) -> std::optional<int> {
    ++asked;
    offered = first;
    return std::nullopt;
  };
  struct Case {
    const char* What;
    std::vector<ScannerDevice> Devices;
    QString Chosen;     // earlier in this run
    QString Remembered; // from an earlier run
    bool Cancel;
    QString Expected; // empty: none
    int Asked;
    // -1 means the callback was never called, because the loop resets `offered` to -1 before each
    // case.
    int Offered; // -1: not asked
  } cases[] = {
      {"chosen in this run: taken without asking", two, "a:1", "b:2", false, "a:1", 0, -1},
      {"first scan of a run: asked, the remembered one first", two, "", "b:2", false, "b:2", 1, 1},
      {"remembered one gone: asked, the first offered", two, "", "gone:9", false, "b:2", 1, 0},
      {"chosen one unplugged: asked again", two, "gone:9", "", false, "b:2", 1, 0},
      {"asked and cancelled", two, "", "", true, "", 1, 0},
      {"a single device is asked for too", {{"only:0", "O"}}, "", "", false, "", 1, 0},
      {"no device", {}, "a:1", "a:1", false, "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Both callbacks capture `asked` and `offered` by reference and are shared by every case, so
    // they must be reset before each case or counts from earlier cases would add up.
    asked = 0;
    offered = -1;
    const auto d = c.Cancel ? ChooseScannerDevice(c.Devices, c.Chosen, c.Remembered, cancel)
                            : ChooseScannerDevice(c.Devices, c.Chosen, c.Remembered, pickSecond);
    EXPECT_EQ(d ? d->Name : QString(), c.Expected);
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(offered, c.Offered);
  }
}

class SaneTestBackend : public ::testing::Test {
protected:
  // SANE reads the folder of its configuration once per process: one folder serves every test.
  static void SetUpTestSuite() {
    // The folder is held through a static pointer so that it outlives each test. TearDownTestSuite
    // deletes it. Its dll.conf lists only the test backend, and SANE_CONFIG_DIR must be set before
    // the first sane_init.
    config = new QTemporaryDir;
    ASSERT_TRUE(config->isValid());
    QFile dll(config->filePath("dll.conf"));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    dll.close();
    qputenv("SANE_CONFIG_DIR", config->path().toLocal8Bit());
    // The backend stays loaded after each session ends, so that what it keeps for itself is
    // still known by name when the process ends.
    Dl_info info;
    // dladdr finds the library file that holds sane_init, and the backend path is built from that
    // file's folder. If dladdr fails, nothing is preloaded.
    if (dladdr(reinterpret_cast<void*>(&sane_init), &info) && info.dli_fname) {
      const QString backend =
          QFileInfo(QString::fromLocal8Bit(info.dli_fname)).path() + "/sane/libsane-test.so.1";
      // RTLD_NODELETE keeps the backend mapped even after the last handle to it is closed.
      dlopen(QFile::encodeName(backend).constData(), RTLD_NOW | RTLD_NODELETE);
    }
  }
  static void TearDownTestSuite() {
    delete config;
    config = nullptr;
  }

  // The size the backend announces for a scan, asked of SANE directly.
  QSize AnnouncedSize(const QString& device) {
    // An empty QSize is returned on any failure, which the assertion on `isValid() && !isEmpty()`
    // in the test then catches. Every successful sane_init is paired with sane_exit.
    QSize size;
    if (sane_init(nullptr, nullptr) != SANE_STATUS_GOOD)
      return size;
    SANE_Handle h = nullptr;
    if (sane_open(device.toUtf8().constData(), &h) == SANE_STATUS_GOOD) {
      SANE_Parameters p;
      if (sane_get_parameters(h, &p) == SANE_STATUS_GOOD)
        size = QSize(p.pixels_per_line, p.lines);
      sane_close(h);
    }
    sane_exit();
    return size;
  }

  static QTemporaryDir* config;
};

QTemporaryDir* SaneTestBackend::config = nullptr;

TEST_F(SaneTestBackend, ScanArrivesAtTheScansSize) {
  SaneScanner scanner;
  QString error;
  const std::vector<ScannerDevice> devices = scanner.Devices(&error);
  if (devices.empty())
    GTEST_SKIP() << "SANE's test backend is not installed: " << qPrintable(error);
  const ScannerDevice& device = devices.front();
  // The configuration folder names only the test backend, so the first device is expected to come
  // from it.
  EXPECT_TRUE(device.Name.startsWith(u"test:")) << qPrintable(device.Name);
  const QSize announced = AnnouncedSize(device.Name);
  ASSERT_TRUE(announced.isValid() && !announced.isEmpty());

  std::atomic<bool> cancel{false};
  const ScanResult r = scanner.Scan(device.Name, cancel);
  ASSERT_EQ(r.Result, ScanResult::Status::Scanned) << qPrintable(r.Error);
  EXPECT_EQ(r.Image.size(), announced);
}

TEST_F(SaneTestBackend, CancelledAndUnknownDevices) {
  SaneScanner scanner;
  QString error;
  const std::vector<ScannerDevice> devices = scanner.Devices(&error);
  if (devices.empty())
    GTEST_SKIP() << "SANE's test backend is not installed: " << qPrintable(error);
  // The cancel flag is already true before Scan starts, so the result must be Cancelled rather
  // than Scanned.
  std::atomic<bool> cancel{true};
  EXPECT_EQ(scanner.Scan(devices.front().Name, cancel).Result, ScanResult::Status::Cancelled);

  cancel = false;
  // A backend name that SANE does not know must give Failed with a message, not an exception or an
  // empty result.
  const ScanResult bad = scanner.Scan(QStringLiteral("nosuchbackend:0"), cancel);
  EXPECT_EQ(bad.Result, ScanResult::Status::Failed);
  EXPECT_FALSE(bad.Error.isEmpty());
}

} // namespace
} // namespace sylvoran
