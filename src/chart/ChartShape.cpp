/*
 * Draws box elements as a rectangle, rounded rectangle or ellipse, and feeds their pen and fill
 * into format summaries, streams and copies. Draw uses FigureRect and RoundCorner, and both are
 * static so other elements can size figures the same way. The stream format is the shared element
 * record followed by a single shape-kind byte.
 */
#include "chart/ChartShape.h"

#include "chart/ChartStream.h"
#include "chart/RenderContext.h"

#include <QPainter>
#include <algorithm>

namespace sylvoran {

TChartShape::TChartShape(int32_t id, int32_t* nextElementId) : TChart2D(ekBox, id, nextElementId) {}

QRect TChartShape::FigureRect(const RenderContext& rc, const TChartElement& e, int penWidth) {
  // Half the pen, truncated. A 5-pixel pen gives 2, so the stroke, centred on the inset edge,
  // stays within the box.
  const int h = penWidth / 2;
  const int x = rc.DeviceX(e.Left);
  const int y = rc.DeviceY(e.Top);
  // Chart units become device pixels by dividing by the output scale. Position goes through
  // DeviceX/DeviceY, and size uses the same scale.
  const int w = Round32(e.Width / rc.OutputScaleX);
  const int hgt = Round32(e.Height / rc.OutputScaleY);
  // Left, top, right and bottom edges of the figure, the far edges as the platform's figures
  // take them (one past the last pixel of a one-pixel outline).
  return QRect(QPoint(x + h, y + h), QPoint(x + w - h, y + hgt - h));
}

int TChartShape::RoundCorner(int w, int h) {
  // For example, w = 80 and h = 40 gives Round32(10.0) = 10.
  return Round32(std::max(w, h) / 8.0);
}

void TChartShape::Draw(const RenderContext& rc) const {
  if (!Visible || !rc.OutputCanvas) {
    return;
  }
  QPainter& p = *rc.OutputCanvas;
  p.save();
  // Settings changed between save and restore are undone afterwards, so the next element starts
  // from the painter's earlier state.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QBrush brush(ToQColor(FillColour), ToQtBrushStyle(Fill.Style));
  p.setBrush(brush);
  p.setBackgroundMode(Qt::TransparentMode);
  QPen pen = ApplyPen(Pen, rc.OutputScaleX);
  const int penWidth = pen.width();
  // Miter joins keep the corners of a thick rectangle outline square.
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  const QRect r = FigureRect(rc, *this, penWidth);
  // A one-pixel outline covers left .. right - 1; Qt's figures cover one pixel more, so the
  // figure is drawn one pixel smaller.
  const QRectF f(r.left(), r.top(), r.right() - r.left() - 1, r.bottom() - r.top() - 1);
  // A pen at least as wide as the box leaves a negative size, and then no figure is drawn.
  if (f.width() >= 0 && f.height() >= 0) {
    switch (ShapeKind) {
    case skRectangle:
      p.drawRect(f);
      break;
    case skRoundRect: {
      const int w = Round32(Width / rc.OutputScaleX);
      const int hgt = Round32(Height / rc.OutputScaleY);
      // Qt takes corner radii, so the corner ellipse size is halved. A corner of 10 pixels gives
      // 5-pixel radii.
      const double c = RoundCorner(w, hgt) / 2.0;
      p.drawRoundedRect(f, c, c, Qt::AbsoluteSize);
      break;
    }
    case skEllipse:
      p.drawEllipse(f);
      break;
    default:
      break; // no figure
    }
  }
  p.restore();
  DrawSelectionMarks(rc);
}

void TChartShape::MergeFormat(TFormatSummary& s) const {
  // The first box seeds every entry and clears both mixed flags. Later boxes can only set a flag
  // or replace a colour with kMixedColour, never undo that.
  if (!s.HasBoxes) {
    s.HasBoxes = true;
    s.BoxLineStyle = Pen.Style;
    s.BoxLineWidth = Pen.Width;
    s.BoxLineColour = Pen.Colour;
    s.FillPattern = Fill.Style;
    s.FillColour = FillColour;
    s.BoxPenMixed = false;
    s.FillMixed = false;
    return;
  }
  if (s.BoxLineStyle != Pen.Style || s.BoxLineWidth != Pen.Width) {
    s.BoxPenMixed = true;
  }
  if (s.FillPattern != Fill.Style) {
    s.FillMixed = true;
  }
  if (s.BoxLineColour != Pen.Colour) {
    s.BoxLineColour = kMixedColour;
  }
  if (s.FillColour != FillColour) {
    s.FillColour = kMixedColour;
  }
}

bool TChartShape::WriteToStream(ChartWriter& out) const {
  // The shared fields come first and the shape byte last. ReadFromStream reads them in the same
  // order.
  if (!WriteCommon(out)) {
    return false;
  }
  out.WriteByte(ShapeKind);
  return true;
}

bool TChartShape::ReadFromStream(ChartReader& in) {
  if (!TChart2D::ReadFromStream(in)) {
    return false;
  }
  ShapeKind = in.ReadByte();
  // ReadByte returns 0 once the reader has failed, so the reader's state, not the byte, tells
  // whether the record was whole.
  return in.Ok();
}

std::unique_ptr<TChartElement> TChartShape::Clone(CopyXRefList* xref) const {
  auto copy = std::make_unique<TChartShape>(Id);
  CopyCommonTo(*copy);
  copy->ShapeKind = ShapeKind;
  RecordCopy(xref, *copy);
  return copy;
}

} // namespace sylvoran
