#pragma once

#include "chart/Colour.h"
#include "chart/FontInfo.h"
#include "chart/Geometry.h"
#include "chart/LineStyle.h"
#include "chart/Outline.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sylvoran {

class ChartReader;
class ChartWriter;
class EditorHost;
class LinkedTextSource;
class TChartElement;
class TChartGroup;
class TChartLine;
class ViewTransform;
struct RenderContext;
struct Selection;

// Kind codes, written first in every element record.
enum ElementKind : uint8_t {
  ekBox = 0,
  ekLine = 1,
  ekText = 2,
  ekGroup = 3,
  ekImage = 4,
  ekArc = 5,
};

// One line end joined to an element. `LineId` is the line's id as read from a file or the
// clipboard, used only until `Line` is resolved.
struct TJoin {
  TChartLine* Line = nullptr;
  int32_t LineId = 0;
  uint8_t AtStart = 0; // 1: the line's start point; 0: its end point
};

// A copied element and its source, so that copied lines can be joined to the copied boxes.
struct TCopyXRef {
  TChartElement* Source = nullptr;
  TChartElement* Copy = nullptr;
};
using CopyXRefList = std::vector<TCopyXRef>;

// Sorts the list by the source's id, as RebuildJoins expects.
void SortCopyXRef(CopyXRefList& list);
// The copy of `source` in a sorted list, or none.
TChartElement* FindCopy(const CopyXRefList& list, const TChartElement* source);

// What operations that change elements need from around them. Any member may be null when
// there is no window (command-line jobs, tests): nothing is then invalidated or selected.
struct EditContext {
  Selection* selection = nullptr;
  const ViewTransform* view = nullptr;
  EditorHost* host = nullptr;
  float Zoom() const;
  int HandleWidth() const;  // 7 without a window
  int HandleHeight() const; // 7 without a window
};

// Summary of the fonts of the selected elements; mixed values are marked.
struct TFontSummary {
  QString Name;            // empty when mixed
  int32_t Size = 0;        // 0 when mixed
  TColour Colour = kBlack; // kMixedColour when mixed
  int Regular = 0;         // 0 no, 1 yes, 2 mixed
  int Bold = 0;
  int Italic = 0;
  int BoldItalic = 0;
  int Underline = 0;
  int StrikeOut = 0;
  int Charset = 0;    // -1 when mixed
  int LineHeight = 0; // pixels; -1 when mixed
};

// Summary of the formats of the selected elements.
struct TFormatSummary {
  bool HasLines = false;
  bool HasBoxes = false;
  TColour TextColour = kBlack;
  TColour FillColour = kWhite;
  uint8_t FillPattern = fpSolid;
  TColour BoxLineColour = kBlack;
  int32_t BoxLineWidth = 0;
  uint8_t BoxLineStyle = lsSolid;
  TColour LineColour = kBlack;
  int32_t LineWidth = 0;
  uint8_t LineStyle = lsSolid;
  bool FillMixed = false;
  bool BoxPenMixed = false;
  bool LinePenMixed = false;
  bool HasText = false;
};

// Alignment of text; 4 marks a mixed alignment in summaries.
enum TextAlignment : int { taLeft = 0, taRight = 1, taCentre = 2, taMixed = 4 };

// The brush of an element: its fill pattern and a copy of its fill colour.
struct TBrush {
  TColour Colour = kWhite;
  uint8_t Style = fpClear;
};

// Every element of a chart: boxes, lines, curved lines, text, pictures and groups.
class TChartElement {
public:
  TChartElement(const TChartElement&) = delete;
  TChartElement& operator=(const TChartElement&) = delete;
  virtual ~TChartElement();

  uint8_t Kind;
  int32_t Id = 0;
  TBrush Fill;
  TColour FillColour = kWhite;
  TLineStyle Pen;
  std::unique_ptr<TOutline> Outline; // present exactly while selected or highlighted
  TChartGroup* Parent = nullptr;
  bool Visible = true;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TJoin> Joins;

  // Drawing and selection.
  virtual void Draw(const RenderContext& rc) const;
  virtual void Select(const EditContext& ctx, bool asAttached, bool withJoinedLines);
  virtual void SyncOutline();
  virtual void Deselect(const EditContext& ctx, bool withJoinedLines);
  virtual void DetachOutline(const EditContext& ctx);
  virtual void PlaceHandles(const EditContext& ctx);
  virtual void UpdateBounds(const EditContext& ctx);
  virtual void CalcLayout();

  // Summaries for the menus and buttons.
  virtual bool GetFontInfo(TFontSummary& summary) const;
  virtual void MergeFontInfo(TFontSummary& summary) const;
  virtual bool GetWordWrap(bool& flag) const;
  virtual bool GetRotation(int& angle) const;
  virtual void MergeWordWrap(int& running) const; // 0, 1, or 2 = mixed
  virtual bool GetAlignment(int& alignment) const;
  virtual void MergeAlignment(int& running) const; // taMixed when mixed

  // Formatting.
  virtual void SetFont(const EditContext& ctx, const TFontInfo& font);
  virtual void SetAlignment(const EditContext& ctx, int alignment);
  virtual void SetWordWrap(const EditContext& ctx, bool wrap);
  virtual void SetRotation(const EditContext& ctx, int tenthsOfDegree);
  virtual void SetLineStyle(const EditContext& ctx, uint8_t style, int32_t width);
  virtual void SetFillPattern(const EditContext& ctx, uint8_t pattern);
  virtual void SetLineColour(const EditContext& ctx, TColour colour, bool lineOnly);
  virtual void SetFillColour(const EditContext& ctx, TColour colour);
  virtual void MergeFormat(TFormatSummary& summary) const;

  // Records. The reader has read Kind and Id already.
  virtual bool WriteToStream(ChartWriter& out) const;
  virtual bool ReadFromStream(ChartReader& in);

  // Geometry.
  virtual bool IntersectsRect(const ChartRect& r, bool exact) const;
  // The rectangle IntersectsRect tests first: an element meets a rectangle only when this
  // rectangle meets it. The spatial index of the drawing loop files elements by it.
  virtual ChartRect CullRect() const { return Bounds(); }
  virtual bool HitTest(ChartPoint p, TChartElement** textHit) const;
  // Looks for `text` (upper-cased by the caller when the case does not matter); on a hit the
  // rectangle of the element holding it goes to `hit`.
  virtual bool FindText(const QString& text, bool matchCase, ChartRect* hit);
  // Rebuilds linked text from its record through `source` and lays it out again; true when
  // any text changed.
  virtual bool UpdateLinkedText(LinkedTextSource* source);
  virtual void ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy);
  virtual int32_t GetLeft() const { return Left; }
  virtual int32_t GetTop() const { return Top; }
  virtual int32_t GetRight() const { return ClampToInt32(int64_t{Left} + Width); }
  virtual int32_t GetBottom() const { return ClampToInt32(int64_t{Top} + Height); }
  // A copy with the same id and fields, without outline, parent or joins; (this, copy) is
  // appended to `xref` when given.
  virtual std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const = 0;
  virtual QPoint GetHandleHotSpot(int tag) const;

  // Window rectangle of the element widened by 3 pixels, handed to the host for repainting.
  void Invalidate(const EditContext& ctx) const;
  QRect WindowRect(const ViewTransform& view) const;

  // Joins.
  void AddJoin(TChartLine* line, bool atStart);
  // Removes this element's join to that end of `line`; a line joined at both ends to the same
  // element keeps its other join.
  void RemoveJoin(const TChartLine* line, bool atStart);
  // Gives `copy` the joins of `source` whose lines were copied too (sorted `xref`).
  static void RebuildJoins(const TChartElement& source, TChartElement& copy,
                           const CopyXRefList& xref);
  void MoveAttachedOutlines(int32_t dx, int32_t dy);

  // Cuts every join to and from this element, in both directions; used before the element is
  // thrown away on its own (lines override it to leave both of their elements).
  virtual void UntieJoins();
  // Deselects the element with its only-attached lines and unties its joins, so that it can
  // be freed without leaving references behind.
  void Detach(const EditContext& ctx);

  ChartRect Bounds() const { return {GetLeft(), GetTop(), GetRight(), GetBottom()}; }
  bool IsSelected() const { return Outline != nullptr; }

protected:
  // id 0 takes the next id from `nextElementId` (when given), which is then incremented.
  TChartElement(uint8_t kind, int32_t id, int32_t* nextElementId);
  // Copies the common fields (not outline, parent or joins) into a clone.
  void CopyCommonTo(TChartElement& copy) const;
  // Appends (this, copy) to the copy cross-reference list, when there is one.
  void RecordCopy(CopyXRefList* xref, TChartElement& copy) const {
    if (xref) {
      xref->push_back({const_cast<TChartElement*>(this), &copy});
    }
  }
  // The common part of the record, after Kind.
  bool WriteCommon(ChartWriter& out) const;
  bool ReadCommon(ChartReader& in);
};

// Elements defined by their rectangle: boxes, text, pictures and groups.
class TChart2D : public TChartElement {
public:
  void Draw(const RenderContext& rc) const override;
  void PlaceHandles(const EditContext& ctx) override;
  bool ReadFromStream(ChartReader& in) override;
  QPoint GetHandleHotSpot(int tag) const override;

protected:
  using TChartElement::TChartElement;
  // The selection corner marks of a selected element among several.
  void DrawSelectionMarks(const RenderContext& rc) const;
};

// Widens `bounds` to take in `r`; an empty `bounds` becomes `r`. Edges are only compared, so
// nothing overflows; a width or height of the union needs 64 bits (int64_t{Right} - Left).
inline void GrowBounds(std::optional<ChartRect>& bounds, const ChartRect& r) {
  if (!bounds) {
    bounds = r;
    return;
  }
  bounds->Left = std::min(bounds->Left, r.Left);
  bounds->Top = std::min(bounds->Top, r.Top);
  bounds->Right = std::max(bounds->Right, r.Right);
  bounds->Bottom = std::max(bounds->Bottom, r.Bottom);
}

// The union of the elements' bounds (GetLeft .. GetBottom); null entries are skipped, and an
// empty set has none. Takes any range of plain or owning element pointers.
template <typename Range> std::optional<ChartRect> BoundsOf(const Range& elements) {
  std::optional<ChartRect> bounds;
  for (const auto& e : elements) {
    if (e) {
      GrowBounds(bounds, e->Bounds());
    }
  }
  return bounds;
}

// The next id: returns the counter and increments it.
inline int32_t NewElementId(int32_t& nextElementId) {
  return nextElementId++;
}

} // namespace sylvoran
