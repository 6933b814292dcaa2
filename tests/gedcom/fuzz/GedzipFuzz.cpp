// libFuzzer target: arbitrary bytes as a GEDZIP archive: the archive reader with its limits,
// then the GEDCOM file inside and its pictures through the import. Needs the grammar
// files: $SYLVORAN_DATA_DIR/GED55.GMR and gedcom7/grammar.gedstruct.
#include "GedcomFuzzOne.h"

#include <QCoreApplication>

#include <cstdint>

namespace {
int appArgc = 1;
char appName[] = "gedzip_fuzz";
char* appArgv[] = {appName, nullptr};
sylvoran::fuzz::GedcomFuzzer* fuzzer = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  new QCoreApplication(appArgc, appArgv);
  const QByteArray dir = qgetenv("SYLVORAN_DATA_DIR");
  fuzzer =
      new sylvoran::fuzz::GedcomFuzzer(QString::fromLocal8Bit(dir) + QStringLiteral("/GED55.GMR"),
                                       sylvoran::fuzz::GedcomFuzzer::Input::Gedzip);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzer->Run(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
  return 0;
}
