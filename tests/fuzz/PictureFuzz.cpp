// libFuzzer target: the picture reader over the image library (see PictureFuzzOne.h).

#include "PictureFuzzOne.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {
// Made once and never destroyed (see ChartReaderFuzz.cpp).
QGuiApplication* app = nullptr;
int appArgc = 1;
char appName[] = "picture_fuzz";
char* appArgv[] = {appName, nullptr};
sylvoran::fuzz::PictureFuzzer* fuzzer = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QGuiApplication(appArgc, appArgv);
  fuzzer = new sylvoran::fuzz::PictureFuzzer;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (!fuzzer->Run(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size))))
    std::abort();
  return 0;
}
