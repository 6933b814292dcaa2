#pragma once

// Helpers for writing chart file bytes by hand, field by field as the file layout lists them,
// and for making small charts.

#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "document/ChartState.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace sylvoran::testing {

// Little-endian bytes, appended field by field.
class Bytes {
public:
  Bytes& u8(uint8_t v) {
    b_.append(static_cast<char>(v));
    return *this;
  }
  Bytes& i16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    return u8(u & 0xFF).u8(u >> 8);
  }
  Bytes& i32(int64_t v) {
    const auto u = static_cast<uint32_t>(v);
    return u8(u & 0xFF).u8((u >> 8) & 0xFF).u8((u >> 16) & 0xFF).u8(u >> 24);
  }
  // A string: int32 length, then the bytes as given.
  Bytes& str(const QByteArray& text) {
    i32(text.size());
    b_.append(text);
    return *this;
  }
  Bytes& str(const char* latin1) { return str(QByteArray(latin1)); }
  Bytes& raw(const QByteArray& bytes) {
    b_.append(bytes);
    return *this;
  }
  // Bytes written as hex pairs, blanks ignored: "C2 01 00 00".
  Bytes& hex(const char* text) {
    b_.append(QByteArray::fromHex(QByteArray(text).replace(' ', "")));
    return *this;
  }
  const QByteArray& data() const { return b_; }
  operator QByteArray() const { return b_; }

private:
  QByteArray b_;
};

// The fields of the file settings as a new chart has them (fields 6 to 22 of version 300 and
// above): 96 dpi, margins 254, footer 178 "Rev:" with revision and date, right aligned, page
// numbers "Page" on the left, A4 portrait, no auto update, no image folder, grid 20 x 20, no
// pages selected.
inline Bytes& DefaultSettingsFields(Bytes& b, int32_t dpiX = 96, int32_t dpiY = 96) {
  return b.i32(dpiX)
      .i32(dpiY)
      .hex("FE000000 FE000000 FE000000 FE000000") // margins 254
      .hex("B2000000")                            // footer distance 178
      .str("Rev:")
      .u8(1)
      .u8(1)
      .i32(2)
      .u8(1)
      .str("Page")
      .i32(0)
      .str("A4 210x297mm")
      .hex("35080000 990B0000") // 2101 x 2969
      .u8(1)
      .u8(0)
      .str("")
      .i32(20)
      .i32(20)
      .hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF");
}

// Fields 1 to 22 of a file of version 300 or above with no links and the default settings.
inline Bytes Header(int32_t version, int32_t dpiX = 96, int32_t dpiY = 96) {
  Bytes b;
  b.str("##Sylvoran2_Data##").i32(version).u8(0).i32(0);
  DefaultSettingsFields(b, dpiX, dpiY);
  return b;
}

// The common part of a record of version 400 and above.
struct Common {
  uint8_t Kind = 0;
  int32_t Id = 1;
  uint32_t BrushColour = 0xFFFFFF;
  uint8_t BrushPattern = 1;
  uint32_t FillColour = 0xFFFFFF;
  uint8_t PenStyle = 0;
  int32_t PenWidth = 1;
  uint32_t PenColour = 0;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<std::pair<int32_t, uint8_t>> Joins; // line id, at start
};

inline Bytes& CommonPart(Bytes& b, const Common& c, int version = 450) {
  b.u8(c.Kind);
  if (version >= 400) {
    b.i32(c.Id);
  }
  b.i32(c.BrushColour).u8(c.BrushPattern).i32(c.FillColour);
  if (version >= 300) {
    b.u8(c.PenStyle).hex("000000").i32(c.PenWidth).i32(c.PenColour);
  } else {
    b.i32(c.PenColour).u8(c.PenStyle).u8(0).i32(c.PenWidth);
  }
  b.i32(c.Left).i32(c.Top).i32(c.Width).i32(c.Height);
  if (version >= 400) {
    b.i32(static_cast<int32_t>(c.Joins.size()));
    for (const auto& [lineId, atStart] : c.Joins) {
      b.i32(lineId).u8(atStart);
    }
  }
  return b;
}

// Gives an element the common fields of `c` (not its joins).
inline void SetCommon(TChartElement& e, const Common& c) {
  e.Id = c.Id;
  e.Fill.Colour = c.BrushColour;
  e.Fill.Style = c.BrushPattern;
  e.FillColour = c.FillColour;
  e.Pen.Style = c.PenStyle;
  e.Pen.Width = c.PenWidth;
  e.Pen.Colour = c.PenColour;
  e.Left = c.Left;
  e.Top = c.Top;
  e.Width = c.Width;
  e.Height = c.Height;
}

inline std::unique_ptr<TChartShape> MakeBox(int32_t id, int32_t left, int32_t top, int32_t width,
                                            int32_t height) {
  auto box = std::make_unique<TChartShape>(id);
  box->Left = left;
  box->Top = top;
  box->Width = width;
  box->Height = height;
  return box;
}

inline std::unique_ptr<TChartLine> MakeLine(int32_t id, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2) {
  auto line = std::make_unique<TChartLine>(id);
  line->SetPoints(x1, y1, x2, y2);
  return line;
}

inline std::unique_ptr<TChartText> MakeText(int32_t id, const QString& text, int32_t left,
                                            int32_t top) {
  auto t = std::make_unique<TChartText>(id);
  t->Text = text;
  t->Left = left;
  t->Top = top;
  t->CalcLayout();
  return t;
}

// A bitmap file image of `width` x 1 pixels, 24 bits, every pixel of the given colour.
inline QByteArray TinyBmp(int32_t width, uint8_t r, uint8_t g, uint8_t bl) {
  const int32_t row = (width * 3 + 3) / 4 * 4;
  Bytes b;
  b.raw("BM").i32(54 + row).i32(0).i32(54);
  b.i32(40).i32(width).i32(1).i16(1).i16(24).i32(0).i32(row).i32(0).i32(0).i32(0).i32(0);
  for (int32_t x = 0; x < width; ++x) {
    b.u8(bl).u8(g).u8(r);
  }
  for (int32_t pad = width * 3; pad < row; ++pad) {
    b.u8(0);
  }
  return b;
}

} // namespace sylvoran::testing
