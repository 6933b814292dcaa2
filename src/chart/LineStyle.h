#pragma once

#include "chart/Colour.h"

#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QPen;

namespace sylvoran {

// Line style codes as stored in charts.
enum LineStyleCode : uint8_t {
  lsSolid = 0,
  lsDash = 1,
  lsDot = 2,
  lsDashDot = 3,
  lsDashDotDot = 4,
  lsNone = 5,
  lsDouble = 6,
  lsBullet = 7,
  lsSquare = 8,
};

// The pen of every element; stored byte for byte in chart files (style, 3 bytes padding,
// width, colour).
struct TLineStyle {
  uint8_t Style = lsSolid;
  int32_t Width = 0; // chart units; 0 draws the thinnest line
  TColour Colour = kBlack;
  friend bool operator==(const TLineStyle&, const TLineStyle&) = default;
};

// The system pen styles a line style code maps to.
enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// Code -> pen style; codes outside the table draw with the dot pen.
PenStyle PenStyleFromCode(uint8_t code);

// Segment kinds of the drawn patterns: 0 dash of 7, 1 dash of 25, 2 dash of 15,
// 3 round dot, 4 square dot (1 unit each); other kinds have length 0.
int SegmentLength(int kind);

// The pattern row of a code: three segment kinds and the gap. Codes outside 0 to 8 use the
// dot row.
struct PatternRow {
  int Kinds[3];
  int Gap;
};
const PatternRow& PatternRowFromCode(uint8_t code);

// Fill patterns are brush styles 0 to 7.
enum FillPattern : uint8_t {
  fpSolid = 0,
  fpClear = 1,
  fpHorizontal = 2,
  fpVertical = 3,
  fpFDiagonal = 4,
  fpBDiagonal = 5,
  fpCross = 6,
  fpDiagCross = 7,
};

// Menus and settings number the patterns 1 to 8.
uint8_t PatternFromTag(int tag);
int TagFromPattern(uint8_t pattern);

// One piece of a planned styled line, in device pixels.
struct StrokePrimitive {
  enum class Shape { Stroke, Dot, Square };
  Shape Kind = Shape::Stroke;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // stroke ends, or the centre (X1, Y1) of a dot
  int PenWidth = 0;                      // stroke width, or the dot's diameter / side
  PenStyle Style = PenStyle::Solid;
  friend bool operator==(const StrokePrimitive&, const StrokePrimitive&) = default;
};

struct StrokePlan {
  TColour Colour = kBlack;
  std::vector<StrokePrimitive> Items;
};

// Plans one straight line from (x1, y1) to (x2, y2) in device pixels with a line style, at
// `scale` chart units per pixel. With thickLines the program draws patterns itself, as the
// platform draws dashed pens only one pixel wide. When `clip` is given, pattern pieces that
// lie wholly outside it are left out (the pattern keeps its phase).
StrokePlan PlanStyledLine(double x1, double y1, double x2, double y2, const TLineStyle& style,
                          double scale, bool thickLines, std::optional<QRect> clip = std::nullopt);

// Paints a plan with a clear brush and copy mode.
void PaintStrokePlan(QPainter& painter, const StrokePlan& plan);

// Plans and paints.
void DrawStyledLine(QPainter& painter, double x1, double y1, double x2, double y2,
                    const TLineStyle& style, double scale, bool thickLines,
                    std::optional<QRect> clip = std::nullopt);

// Sets a Qt pen from a line style record at the given scale (no patterns drawn by us).
QPen ApplyPen(const TLineStyle& style, double scale);
Qt::PenStyle ToQtPenStyle(PenStyle s);
Qt::BrushStyle ToQtBrushStyle(uint8_t pattern);

} // namespace sylvoran
