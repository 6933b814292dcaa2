/*
 * Lists and scans from SANE image devices, turning the frames a device sends into one RGB32 image.
 * Each public call holds one process-wide lock and opens its own SANE session, so sessions never
 * overlap and each one ends when its call returns. Scan also opens the named device, which Device
 * closes on every return. Frames are read until the device marks the last one. Each frame's
 * parameters are checked against the picture limits, its bytes are read in 32 KB pieces, and its
 * samples are written into the image, one channel a frame for a three-pass device. Cancellation is
 * checked before each frame and before each read.
 */
#include "treeimport/SaneScanner.h"

#include "treeimport/PictureFile.h"

#include <sane/sane.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace sylvoran {

namespace {

// A function-local static, so the mutex exists on first use whatever the order of static
// initialisation.
std::mutex& SaneLock() {
  static std::mutex m;
  return m;
}

QString StatusText(SANE_Status s) {
  return QString::fromUtf8(sane_strstatus(s));
}

// One SANE session: initialised on construction, ended on destruction.
class Session {
public:
  // sane_exit is called only after a successful sane_init; callers must check Status before any
  // other SANE call.
  Session() { status_ = sane_init(nullptr, nullptr); }
  ~Session() {
    if (status_ == SANE_STATUS_GOOD)
      sane_exit();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  SANE_Status Status() const { return status_; }

private:
  SANE_Status status_;
};

class Device {
public:
  ~Device() {
    if (handle_)
      sane_close(handle_);
  }
  SANE_Status Open(const QByteArray& name) { return sane_open(name.constData(), &handle_); }
  SANE_Handle Handle() const { return handle_; }

private:
  SANE_Handle handle_ = nullptr;
};

// One frame's samples as 8-bit values, whatever the depth.
uint8_t Sample(const uint8_t* line, int index, int depth) {
  // index counts samples along the line. At depth 1 the byte's top bit is the first sample and a
  // set bit gives 0, so byte 0x40 at index 1 gives 0. At depth 16 only the high byte is kept, so
  // 0x1234 gives 0x12. Any other depth reads one byte a sample; Scan passes only depths 1, 8 and
  // 16.
  switch (depth) {
  case 1:
    return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255; // a set bit is black
  case 16: {
    uint16_t v;
    std::memcpy(&v, line + 2 * index, 2); // host byte order
    return uint8_t(v >> 8);
  }
  default:
    return line[index];
  }
}

} // namespace

std::vector<ScannerDevice> SaneScanner::Devices(QString* error) {
  std::lock_guard<std::mutex> lock(SaneLock());
  std::vector<ScannerDevice> out;
  Session session;
  if (session.Status() != SANE_STATUS_GOOD) {
    if (error)
      *error = StatusText(session.Status());
    return out;
  }
  const SANE_Device** list = nullptr;
  // SANE_FALSE asks for network devices as well as local ones.
  const SANE_Status s = sane_get_devices(&list, SANE_FALSE);
  if (s != SANE_STATUS_GOOD) {
    if (error)
      *error = StatusText(s);
    return out;
  }
  // The list ends with a null pointer; its strings belong to SANE and are copied into QStrings
  // before the session ends.
  for (int i = 0; list && list[i]; ++i) {
    const SANE_Device* d = list[i];
    out.push_back({QString::fromUtf8(d->name),
                   QStringLiteral("%1 %2 (%3)")
                       .arg(QString::fromUtf8(d->vendor), QString::fromUtf8(d->model),
                            QString::fromUtf8(d->type))});
  }
  return out;
}

ScanResult SaneScanner::Scan(const QString& device, const std::atomic<bool>& cancel) {
  std::lock_guard<std::mutex> lock(SaneLock());
  ScanResult r;
  Session session;
  if (session.Status() != SANE_STATUS_GOOD) {
    r.Error = StatusText(session.Status());
    return r;
  }
  // Declared after session, so the device is closed before sane_exit runs.
  Device dev;
  SANE_Status s = dev.Open(device.toUtf8());
  if (s != SANE_STATUS_GOOD) {
    r.Error = QStringLiteral("%1: %2").arg(device, StatusText(s));
    return r;
  }

  // Frames: one for grey or RGB, three for a three-pass scanner (red, green, blue).
  QImage image;
  bool last = false;
  std::vector<uint8_t> buffer(32768);
  while (!last) {
    if (cancel) {
      r.Result = ScanResult::Status::Cancelled;
      return r;
    }
    s = sane_start(dev.Handle());
    if (s == SANE_STATUS_CANCELLED) {
      r.Result = ScanResult::Status::Cancelled;
      return r;
    }
    if (s != SANE_STATUS_GOOD) {
      r.Error = StatusText(s);
      return r;
    }
    SANE_Parameters p;
    s = sane_get_parameters(dev.Handle(), &p);
    if (s != SANE_STATUS_GOOD) {
      sane_cancel(dev.Handle());
      r.Error = StatusText(s);
      return r;
    }
    // The outer loop stops after this frame has been drawn.
    last = p.last_frame;
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    const bool knownDepth = p.depth == 1 || p.depth == 8 || p.depth == 16;
    const bool knownFormat = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB ||
                             p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN ||
                             p.format == SANE_FRAME_BLUE;
    // The fewest bytes a line can hold: pixels × channels × depth bits, rounded up to whole bytes;
    // 100 pixels of 1-bit grey need 13.
    const int64_t minBytes = (int64_t(p.pixels_per_line) * channels * p.depth + 7) / 8;
    if (!knownDepth || !knownFormat || p.pixels_per_line <= 0 || p.bytes_per_line < minBytes ||
        p.pixels_per_line > kMaxPictureSide || (p.depth == 1 && channels == 3)) {
      sane_cancel(dev.Handle());
      r.Error = QStringLiteral("the scanner sends pictures of a kind that cannot be read");
      return r;
    }
    // A hand scanner does not know its length in advance (-1): read to the end, within bounds.
    const int64_t maxLines =
        std::min<int64_t>(kMaxPictureSide, kMaxPicturePixels / p.pixels_per_line);
    // With 10,000 pixels a line, maxLines is min(60,000, 50,000,000 / 10,000) = 5,000. An unknown
    // length (-1) passes here and is held by limit below.
    if (p.lines > maxLines) {
      sane_cancel(dev.Handle());
      r.Error = QStringLiteral("the scan would be %1 by %2 pixels, more than can be read")
                    .arg(p.pixels_per_line)
                    .arg(p.lines);
      return r;
    }
    QByteArray data;
    // Bytes allowed for the frame. An unknown length reserves at most 16 MiB up front, since the
    // real scan may be far shorter than maxLines.
    const int64_t limit = (p.lines > 0 ? p.lines : maxLines) * int64_t(p.bytes_per_line);
    data.reserve(qsizetype(p.lines > 0 ? limit : std::min<int64_t>(limit, 1 << 24)));
    for (;;) {
      if (cancel) {
        sane_cancel(dev.Handle());
        r.Result = ScanResult::Status::Cancelled;
        return r;
      }
      SANE_Int len = 0;
      s = sane_read(dev.Handle(), buffer.data(), SANE_Int(buffer.size()), &len);
      if (s == SANE_STATUS_EOF)
        break;
      if (s == SANE_STATUS_CANCELLED) {
        r.Result = ScanResult::Status::Cancelled;
        return r;
      }
      if (s != SANE_STATUS_GOOD) {
        sane_cancel(dev.Handle());
        r.Error = StatusText(s);
        return r;
      }
      if (data.size() + len > limit) {
        sane_cancel(dev.Handle());
        r.Error = QStringLiteral("the scan is longer than can be read");
        return r;
      }
      data.append(reinterpret_cast<const char*>(buffer.data()), len);
    }
    // Only whole lines count; a partial line at the end is dropped.
    const int lines = int(data.size() / p.bytes_per_line);
    if (lines <= 0) {
      sane_cancel(dev.Handle());
      r.Error = QStringLiteral("the scanner sent no picture");
      return r;
    }
    // The first frame fixes the image's size; later frames are cropped to it. The black fill
    // remains wherever a later frame is shorter, and stands in the channels a three-pass scan has
    // not yet sent.
    if (image.isNull()) {
      image = QImage(p.pixels_per_line, lines, QImage::Format_RGB32);
      if (image.isNull()) {
        sane_cancel(dev.Handle());
        r.Error = QStringLiteral("not enough memory for the scan");
        return r;
      }
      image.fill(Qt::black);
    }
    const int h = std::min(lines, image.height());
    const int w = std::min(p.pixels_per_line, image.width());
    for (int y = 0; y < h; ++y) {
      const auto* line =
          reinterpret_cast<const uint8_t*>(data.constData()) + int64_t(y) * p.bytes_per_line;
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < w; ++x) {
        switch (p.format) {
        case SANE_FRAME_RGB:
          out[x] = qRgb(Sample(line, 3 * x, p.depth), Sample(line, 3 * x + 1, p.depth),
                        Sample(line, 3 * x + 2, p.depth));
          break;
        // A three-pass frame replaces one channel and keeps the two already in the pixel.
        case SANE_FRAME_RED:
          out[x] = qRgb(Sample(line, x, p.depth), qGreen(out[x]), qBlue(out[x]));
          break;
        case SANE_FRAME_GREEN:
          out[x] = qRgb(qRed(out[x]), Sample(line, x, p.depth), qBlue(out[x]));
          break;
        case SANE_FRAME_BLUE:
          out[x] = qRgb(qRed(out[x]), qGreen(out[x]), Sample(line, x, p.depth));
          break;
        default: {
          const uint8_t v = Sample(line, x, p.depth);
          out[x] = qRgb(v, v, v);
        }
        }
      }
    }
  }
  sane_cancel(dev.Handle()); // ends the scan cycle before the device is closed
  r.Result = ScanResult::Status::Scanned;
  r.Image = image;
  return r;
}

} // namespace sylvoran
