// libFuzzer target: the settings file and import profile reader (see SettingsFuzzOne.h).

#include "SettingsFuzzOne.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
  if (!sylvoran::fuzz::RunSettings(input)) {
    std::abort();
  }
  return 0;
}
