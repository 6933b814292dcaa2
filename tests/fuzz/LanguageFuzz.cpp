// libFuzzer target: the language file reader (see LanguageFuzzOne.h).

#include "LanguageFuzzOne.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
  if (!sylvoran::fuzz::RunLanguageFile(input)) {
    std::abort();
  }
  return 0;
}
