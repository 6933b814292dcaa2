// libFuzzer target: the family file reader (see JetFamilyFuzzOne.h).

#include "JetFamilyFuzzOne.h"

#include <cstdint>
#include <unistd.h>

namespace {

// Scratch file path, set once per process.
QString scratchFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The process id in the name keeps fuzzing processes from sharing one file.
  scratchFile = QStringLiteral("/tmp/jet_family_fuzz_%1.fdb").arg(getpid());
  return 0;
}

// RunJetFamily's result is ignored, so only crashes or sanitizer reports count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  sylvoran::fuzz::RunJetFamily(
      QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)), scratchFile);
  return 0;
}
