#include "treeimport/Scanner.h"

namespace sylvoran {

std::optional<ScannerDevice> ChooseScannerDevice(
    const std::vector<ScannerDevice>& devices, const QString& remembered,
    const std::function<std::optional<int>(const std::vector<ScannerDevice>&)>& ask) {
  if (devices.empty())
    return std::nullopt;
  for (const ScannerDevice& d : devices) {
    if (!remembered.isEmpty() && d.Name == remembered)
      return d;
  }
  if (devices.size() == 1)
    return devices.front();
  if (!ask)
    return std::nullopt;
  const std::optional<int> i = ask(devices);
  if (!i || *i < 0 || size_t(*i) >= devices.size())
    return std::nullopt;
  return devices[size_t(*i)];
}

} // namespace sylvoran
