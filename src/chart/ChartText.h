#pragma once

#include "chart/ChartElement.h"

#include <QStringList>

class QFont;

namespace sylvoran {

// The link of a text element to a record of a linked family file.
struct TTreeLink {
  int32_t DatabaseIndex = -1; // index into the chart's DatabaseList; -1 = not linked
  QString TableName;          // "tblIR" person, "tblMR" family, another table for an event
  int32_t RecordId = 0;
  QString ImportFormat; // the format the text is built from
  uint8_t Locked = 1;   // 1 = never replaced by an update
  friend bool operator==(const TTreeLink&, const TTreeLink&) = default;
};

// What a new text element takes from the preferences.
struct TTextDefaults {
  TFontInfo Font;
  uint8_t Alignment = taLeft;
  bool WordWrap = false;
};

// Reads the record fields that linked text needs to rebuild a text; implemented by the linked
// text module. Returns false when the record cannot be read.
class LinkedTextSource {
public:
  virtual ~LinkedTextSource() = default;
  // Whether the database at `index` is to be updated (its update flag).
  virtual bool ShouldUpdate(int32_t databaseIndex) const = 0;
  // The new text for a link, or false when the record could not be read (the source then
  // notes the database as unreadable).
  virtual bool BuildText(const TTreeLink& link, QString& text) = 0;
};

// A block of text lines in one font, aligned, optionally wrapped and rotated.
class TChartText : public TChart2D {
public:
  explicit TChartText(int32_t id = 0, int32_t* nextElementId = nullptr);
  TChartText(int32_t id, int32_t* nextElementId, const TTextDefaults& defaults);

  TFontInfo Font;    // height is the height at 100 %
  QString Text;      // lines separated by "\r\n"
  QStringList Lines; // display lines after wrapping (CalcLayout)
  uint8_t Alignment = taLeft;
  uint8_t WordWrap = 0;
  TTreeLink Link;
  int32_t TextWidth = 0; // widest display line; with wrap also the wrap width
  int32_t TextOffsetX = 0;
  int32_t TextOffsetY = 0;
  int16_t Rotation = 0; // tenths of a degree, counter-clockwise on screen
  // Corners of the (rotated) text box relative to (Left, Top).
  ChartPoint TopCorner, RightCorner, LeftCorner, BottomCorner;

  void Draw(const RenderContext& rc) const override;
  void Select(const EditContext& ctx, bool asAttached, bool withJoinedLines) override;
  void SyncOutline() override;
  void PlaceHandles(const EditContext& ctx) override;
  void CalcLayout() override;
  bool GetFontInfo(TFontSummary& summary) const override;
  void MergeFontInfo(TFontSummary& summary) const override;
  bool GetWordWrap(bool& flag) const override;
  bool GetRotation(int& angle) const override;
  void MergeWordWrap(int& running) const override;
  bool GetAlignment(int& alignment) const override;
  void MergeAlignment(int& running) const override;
  void SetFont(const EditContext& ctx, const TFontInfo& font) override;
  void SetAlignment(const EditContext& ctx, int alignment) override;
  void SetWordWrap(const EditContext& ctx, bool wrap) override;
  void SetRotation(const EditContext& ctx, int tenthsOfDegree) override;
  void SetLineColour(const EditContext& ctx, TColour colour, bool lineOnly) override;
  void MergeFormat(TFormatSummary& summary) const override;
  bool WriteToStream(ChartWriter& out) const override;
  bool ReadFromStream(ChartReader& in) override;
  bool IntersectsRect(const ChartRect& r, bool exact) const override;
  bool HitTest(ChartPoint p, TChartElement** textHit) const override;
  bool FindText(const QString& text, bool matchCase, ChartRect* hit) override;
  bool UpdateLinkedText(LinkedTextSource* source) override;
  void ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) override;
  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override;

  // The point lies inside the outline polygon (relative test on the four corners).
  bool InsidePolygon(ChartPoint p) const;
  // The hard lines of Text ("\r\n", "\n" or "\r" separated).
  QStringList HardLines() const;
};

// Brings a rotation into 0 .. 3599 tenths of a degree.
int16_t NormalizeRotation(int tenthsOfDegree);

} // namespace sylvoran
