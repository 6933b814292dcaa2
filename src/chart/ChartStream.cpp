/*
 * Serializes chart records as little-endian bytes. ChartWriter appends to a growing buffer.
 * ChartReader checks every read against the bytes left, and after one failure it stays failed and
 * returns zeros or empty values. Version selects the string encoding and the line-style layout, so
 * writer and reader must agree on it.
 */
#include "chart/ChartStream.h"

#include "chart/Cp1252.h"

#include <QtEndian>

namespace sylvoran {

void ChartWriter::WriteInt16(int16_t v) {
  char b[2];
  qToLittleEndian(v, b);
  buffer_.append(b, 2);
}

void ChartWriter::WriteInt32(int32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  buffer_.append(b, 4);
}

void ChartWriter::WriteString(const QString& text) {
  // Strings are written as UTF-8 from version 460 and as Windows-1252 before. The length prefix
  // counts bytes, not characters.
  const QByteArray bytes = Version >= 460 ? text.toUtf8() : ToCp1252(text);
  WriteInt32(static_cast<int32_t>(bytes.size()));
  buffer_.append(bytes);
}

void ChartWriter::WriteLineStyle(const TLineStyle& pen) {
  WriteByte(pen.Style);
  // Three zero bytes pad the style byte to four, so a pen takes 12 bytes: style, padding, width,
  // colour.
  WriteByte(0);
  WriteByte(0);
  WriteByte(0);
  WriteInt32(pen.Width);
  WriteUInt32(pen.Colour);
}

bool ChartReader::Need(int64_t count) {
  // A negative count, or more bytes than remain, fails the reader. Once ok_ is false, every later
  // Need fails as well.
  if (!ok_ || count < 0 || data_.size() - pos_ < count) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t ChartReader::ReadByte() {
  if (!Need(1)) {
    return 0;
  }
  return static_cast<uint8_t>(data_.at(static_cast<qsizetype>(pos_++)));
}

int16_t ChartReader::ReadInt16() {
  if (!Need(2)) {
    return 0;
  }
  const int16_t v = qFromLittleEndian<int16_t>(data_.constData() + pos_);
  pos_ += 2;
  return v;
}

int32_t ChartReader::ReadInt32() {
  if (!Need(4)) {
    return 0;
  }
  const int32_t v = qFromLittleEndian<int32_t>(data_.constData() + pos_);
  pos_ += 4;
  return v;
}

QByteArray ChartReader::ReadBytes(int64_t count) {
  if (!Need(count)) {
    return {};
  }
  QByteArray out = data_.mid(static_cast<qsizetype>(pos_), static_cast<qsizetype>(count));
  pos_ += count;
  return out;
}

QString ChartReader::ReadString() {
  const int32_t length = ReadInt32();
  // The length is checked against MaxStringLength before any bytes are read. A length beyond what
  // remains then fails inside ReadBytes.
  if (length < 0 || length > MaxStringLength) {
    Fail();
    return {};
  }
  const QByteArray bytes = ReadBytes(length);
  return Version >= 460 ? QString::fromUtf8(bytes) : FromCp1252(bytes);
}

TLineStyle ChartReader::ReadLineStyle() {
  TLineStyle pen;
  // Records before version 300 put the colour first and carry a style code and one unused byte
  // before the width.
  if (Version < 300) {
    pen.Colour = ReadUInt32();
    const uint8_t code = ReadByte();
    // Codes above lsNone are read as solid.
    pen.Style = code <= lsNone ? code : uint8_t{lsSolid};
    (void)ReadByte();
    pen.Width = ReadInt32();
    return pen;
  }
  pen.Style = ReadByte();
  Skip(3);
  pen.Width = ReadInt32();
  pen.Colour = ReadUInt32();
  return pen;
}

int32_t ChartReader::ReadCount(int32_t limit, int minBytesEach) {
  const int32_t n = ReadInt32();
  // The count must also fit in what is left. With 100 bytes remaining and 4 bytes per entry, at
  // most 25 entries pass.
  if (!ok_ || n < 0 || n > limit || (minBytesEach > 0 && n > Remaining() / minBytesEach)) {
    Fail();
    return -1;
  }
  return n;
}

} // namespace sylvoran
