#pragma once

// Scanners behind one small interface: the devices present, and one scan from a device. A scan
// blocks and runs on a worker thread; it looks at the cancel flag between reads and stops
// soon after it is set.

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace sylvoran {

struct ScannerDevice {
  QString Name;        // what the device is opened by and remembered as
  QString Description; // maker, model and kind, for the user
};

struct ScanResult {
  enum class Status { Scanned, Cancelled, Failed };
  Status Result = Status::Failed;
  QImage Image;  // RGB32 when scanned
  QString Error; // the scanner's own words when it failed
};

class Scanner {
public:
  virtual ~Scanner() = default;
  // The devices present; empty with `error` set when they cannot be listed.
  virtual std::vector<ScannerDevice> Devices(QString* error) = 0;
  // Scans one page. May be called on any thread, one scan at a time.
  virtual ScanResult Scan(const QString& device, const std::atomic<bool>& cancel) = 0;
};

// The device to scan from. The source is chosen once per run of the program: the device
// chosen earlier in this run (`chosen`) is taken without asking while it is present; otherwise
// the user picks one with `ask`, given the devices and the one to offer first (the device
// remembered from an earlier run, `remembered`, when it is present, else the first). None when
// there is no device or the user cancelled.
std::optional<ScannerDevice> ChooseScannerDevice(
    const std::vector<ScannerDevice>& devices, const QString& chosen, const QString& remembered,
    const std::function<std::optional<int>(const std::vector<ScannerDevice>&, int)>& ask);

} // namespace sylvoran
