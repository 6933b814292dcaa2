// libFuzzer target: arbitrary bytes as a GEDCOM file through the reader, the record mapper
// and the completion passes. Built with the other fuzz targets (see tests/fuzz); needs the
// grammar file: $SYLVORAN_DATA_DIR/GED55.GMR.
#include "GedcomFuzzOne.h"

#include <QCoreApplication>

#include <cstdint>
#include <memory>

namespace {
QCoreApplication* app = nullptr;
int appArgc = 1;
char appName[] = "gedcom_fuzz";
char* appArgv[] = {appName, nullptr};
sylvoran::fuzz::GedcomFuzzer* fuzzer = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app = new QCoreApplication(appArgc, appArgv);
  const QByteArray dir = qgetenv("SYLVORAN_DATA_DIR");
  fuzzer =
      new sylvoran::fuzz::GedcomFuzzer(QString::fromLocal8Bit(dir) + QStringLiteral("/GED55.GMR"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzer->Run(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
  return 0;
}
