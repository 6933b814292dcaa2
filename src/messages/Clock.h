#pragma once

#include <QDateTime>

namespace sylvoran {

// The time of day, replaceable in tests (undo captions, chart stamps, import statistics).
class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime Now() const = 0;
  virtual qint64 ElapsedMs() const = 0; // monotonic, for timing long operations
};

class SystemClock final : public Clock {
public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
  qint64 ElapsedMs() const override;
};

} // namespace sylvoran
