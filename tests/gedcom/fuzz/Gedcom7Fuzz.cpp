// libFuzzer target: arbitrary bytes as the records of a GEDCOM 7 file (after a GEDCOM 7 header)
// through the GEDCOM 7 reader, the record mapper and the completion passes. Needs the grammar
// files: $SYLVORAN_DATA_DIR/GED55.GMR and gedcom7/grammar.gedstruct.
#include "GedcomFuzzOne.h"

#include <QCoreApplication>

#include <cstdint>

namespace {
int appArgc = 1;
char appName[] = "gedcom7_fuzz";
char* appArgv[] = {appName, nullptr};
sylvoran::fuzz::GedcomFuzzer* fuzzer = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  new QCoreApplication(appArgc, appArgv);
  const QByteArray dir = qgetenv("SYLVORAN_DATA_DIR");
  fuzzer =
      new sylvoran::fuzz::GedcomFuzzer(QString::fromLocal8Bit(dir) + QStringLiteral("/GED55.GMR"),
                                       sylvoran::fuzz::GedcomFuzzer::Input::Gedcom7);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzer->Run(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
  return 0;
}
