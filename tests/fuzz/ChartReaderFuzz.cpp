// libFuzzer target: the chart file reader and the clipboard block (see ChartFuzzOne.h).

#include "ChartFuzzOne.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {

// Made once and never destroyed: libFuzzer leaves through exit(), after the statics that
// Qt's application object would still need in its destructor are gone.
QGuiApplication* app = nullptr;
int appArgc = 1;
char appName[] = "chart_reader_fuzz";
char* appArgv[] = {appName, nullptr};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QGuiApplication(appArgc, appArgv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
  if (!sylvoran::fuzz::RunChart(input)) {
    std::abort();
  }
  return 0;
}
