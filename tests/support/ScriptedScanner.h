#pragma once

#include "treeimport/Scanner.h"

#include <QThread>

#include <atomic>

namespace sylvoran::testing {

// A scanner that lists the devices it is given and answers every scan with `Next`. With
// `WaitForCancel` a scan blocks (on its worker thread) until it is cancelled.
class ScriptedScanner final : public Scanner {
public:
  std::vector<ScannerDevice> Present;
  QString ListError;
  ScanResult Next;
  bool WaitForCancel = false;
  std::atomic<int> Scans{0};
  QString LastDevice;

  std::vector<ScannerDevice> Devices(QString* error) override {
    if (error)
      *error = ListError;
    return Present;
  }
  ScanResult Scan(const QString& device, const std::atomic<bool>& cancel) override {
    ++Scans;
    LastDevice = device;
    if (WaitForCancel) {
      while (!cancel)
        QThread::msleep(5);
      ScanResult r;
      r.Result = ScanResult::Status::Cancelled;
      return r;
    }
    return Next;
  }
};

} // namespace sylvoran::testing
