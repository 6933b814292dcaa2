#pragma once

#include "chart/Geometry.h"
#include "chart/LineStyle.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace sylvoran {

// Writes the little-endian records of chart files and of the clipboard.
class ChartWriter {
public:
  int Version = 450;      // 460 writes strings as UTF-8
  bool Clipboard = false; // the clipboard form of the records
  bool SelectedJoinsOnly = false;
  int Depth = 0; // group nesting while writing

  void WriteByte(uint8_t v) { buffer_.append(static_cast<char>(v)); }
  void WriteInt16(int16_t v);
  void WriteInt32(int32_t v);
  void WriteUInt32(uint32_t v) { WriteInt32(static_cast<int32_t>(v)); }
  void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
  void WritePoint(ChartPoint p) {
    WriteInt32(p.X);
    WriteInt32(p.Y);
  }
  void WriteBytes(const QByteArray& bytes) { buffer_.append(bytes); }
  // int32 length, then the text: Windows-1252 up to version 459, UTF-8 from 460.
  void WriteString(const QString& text);
  void WriteLineStyle(const TLineStyle& pen);

  const QByteArray& Data() const { return buffer_; }

private:
  QByteArray buffer_;
};

// Reads chart records. Every read is checked against what is left: after the first failure
// every further read returns zero and Ok() stays false.
class ChartReader {
public:
  explicit ChartReader(QByteArray data) : data_(std::move(data)) {}

  int Version = 450;
  bool Clipboard = false;
  double ScaleX = 1.0; // this machine's resolution / the writing machine's
  double ScaleY = 1.0;
  int Depth = 0; // group nesting while reading
  // Ids for records that carry none (files before version 400); may be none.
  int32_t* NextElementId = nullptr;
  static constexpr int MaxDepth = 64; // TChartGroup::MaxNesting
  static constexpr int32_t MaxStringLength = 16 * 1024 * 1024;

  uint8_t ReadByte();
  int16_t ReadInt16();
  int32_t ReadInt32();
  uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadInt32()); }
  bool ReadBool() { return ReadByte() != 0; }
  ChartPoint ReadPoint() {
    ChartPoint p;
    p.X = ReadInt32();
    p.Y = ReadInt32();
    return p;
  }
  QByteArray ReadBytes(int64_t count);
  QString ReadString();
  TLineStyle ReadLineStyle();
  // A count that must be between 0 and `limit`, and for which at least `minBytesEach` bytes
  // per entry are left; -1 (and failure) otherwise.
  int32_t ReadCount(int32_t limit, int minBytesEach);

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  int64_t Remaining() const { return ok_ ? data_.size() - pos_ : 0; }
  int64_t Position() const { return pos_; }
  const QByteArray& Data() const { return data_; }
  void Skip(int64_t count) { (void)ReadBytes(count); }

private:
  bool Need(int64_t count);
  QByteArray data_;
  int64_t pos_ = 0;
  bool ok_ = true;
};

} // namespace sylvoran
