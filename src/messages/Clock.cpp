/*
 * Measures milliseconds since the first ElapsedMs call, using one shared monotonic timer.
 */
#include "messages/Clock.h"

#include <QElapsedTimer>

namespace sylvoran {

qint64 SystemClock::ElapsedMs() const {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer.elapsed();
}

} // namespace sylvoran
