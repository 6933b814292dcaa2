/*
 * Picks the device to scan from: the one chosen earlier this run is taken outright, otherwise the
 * user is asked with a default offered.
 */
#include "treeimport/Scanner.h"

namespace sylvoran {

std::optional<ScannerDevice> ChooseScannerDevice(
    const std::vector<ScannerDevice>& devices, const QString& chosen, const QString& remembered,
    const std::function<std::optional<int>(const std::vector<ScannerDevice>&, int)>& ask) {
  if (devices.empty())
    return std::nullopt;
  // Defaults to the first device; if several devices match the remembered name, the last match is
  // offered.
  int offered = 0;
  for (size_t i = 0; i < devices.size(); ++i) {
    if (!chosen.isEmpty() && devices[i].Name == chosen)
      return devices[i];
    if (!remembered.isEmpty() && devices[i].Name == remembered)
      offered = static_cast<int>(i);
  }
  if (!ask)
    return std::nullopt;
  const std::optional<int> i = ask(devices, offered);
  if (!i || *i < 0 || size_t(*i) >= devices.size())
    return std::nullopt;
  return devices[size_t(*i)];
}

} // namespace sylvoran
