#pragma once

#include "treeimport/Scanner.h"

namespace sylvoran {

// Scanners reached through SANE. Every call opens and closes its own SANE session under one
// lock, so that listing devices on one thread and scanning on another never overlap.
class SaneScanner final : public Scanner {
public:
  std::vector<ScannerDevice> Devices(QString* error) override;
  ScanResult Scan(const QString& device, const std::atomic<bool>& cancel) override;
};

} // namespace sylvoran
