#pragma once

#include "chart/ChartElement.h"

namespace sylvoran {

// Elements bound together so that they are selected, moved, formatted and saved as one.
// The group owns its members; a member may itself be a group.
class TChartGroup : public TChart2D {
public:
  explicit TChartGroup(int32_t id = 0, int32_t* nextElementId = nullptr);
  ~TChartGroup() override;

  std::vector<std::unique_ptr<TChartElement>> Children; // in drawing order

  void Draw(const RenderContext& rc) const override;
  void Select(const EditContext& ctx, bool asAttached, bool withJoinedLines) override;
  void SyncOutline() override;
  void Deselect(const EditContext& ctx, bool withJoinedLines) override;
  void DetachOutline(const EditContext& ctx) override;
  void UpdateBounds(const EditContext& ctx) override;
  bool GetFontInfo(TFontSummary& summary) const override;
  void MergeFontInfo(TFontSummary& summary) const override;
  bool GetWordWrap(bool& flag) const override;
  void MergeWordWrap(int& running) const override;
  bool GetAlignment(int& alignment) const override;
  void MergeAlignment(int& running) const override;
  void SetFont(const EditContext& ctx, const TFontInfo& font) override;
  void SetAlignment(const EditContext& ctx, int alignment) override;
  void SetWordWrap(const EditContext& ctx, bool wrap) override;
  void SetRotation(const EditContext& ctx, int tenthsOfDegree) override;
  void SetLineStyle(const EditContext& ctx, uint8_t style, int32_t width) override;
  void SetFillPattern(const EditContext& ctx, uint8_t pattern) override;
  void SetLineColour(const EditContext& ctx, TColour colour, bool lineOnly) override;
  void SetFillColour(const EditContext& ctx, TColour colour) override;
  void MergeFormat(TFormatSummary& summary) const override;
  bool WriteToStream(ChartWriter& out) const override;
  bool ReadFromStream(ChartReader& in) override;
  bool HitTest(ChartPoint p, TChartElement** textHit) const override;
  bool FindText(const QString& text, bool matchCase, ChartRect* hit) override;
  bool UpdateLinkedText(LinkedTextSource* source) override;
  void ScaleAbout(const EditContext& ctx, double ox, double oy, double fx, double fy) override;
  std::unique_ptr<TChartElement> Clone(CopyXRefList* xref) const override;

  // The group's rectangle becomes the union of its members' extents (member groups first).
  // An empty group keeps a zero-sized rectangle at its place.
  virtual void CalcGroupBounds();
  // Moves every member by (dx, dy), then recomputes the bounds.
  virtual void MoveChildren(int32_t dx, int32_t dy);

  // Appends `element` (taken out of the chart's list by the caller) as the last member.
  void AddChild(std::unique_ptr<TChartElement> element);
  // Takes all members out, front first, each without a parent, in their order.
  std::vector<std::unique_ptr<TChartElement>> TakeChildren();
  // Takes one member out; none when it is not a member.
  std::unique_ptr<TChartElement> RemoveChild(const TChartElement* member);
  void SetVisibleDeep(bool flag);
  // Moves the outlines of every member (and of lines attached to them) during a drag.
  void MoveMemberOutlines(int32_t dx, int32_t dy);

  // Takes the members out of `group`, front first, each without a parent. With `reinsert`
  // they go into `list` where the group stands, in their order (at the end when the group is
  // not in the list), and each selected member is counted as a selected top-level element;
  // otherwise they are handed back. The group stays where it is, empty.
  static std::vector<std::unique_ptr<TChartElement>>
  Ungroup(std::vector<std::unique_ptr<TChartElement>>& list, TChartGroup& group, bool reinsert,
          Selection* selection);

  // Guards against the cost of deep nesting in files.
  static constexpr int32_t MaxMembers = 1 << 22;
  // Groups nest at most this deep (a group of plain elements is one level). The Group command,
  // the chart writer and the chart reader keep to the same limit, so that every chart the
  // program makes can be read again.
  static constexpr int MaxNesting = 64;
  // The levels of groups in `element`: 0 for anything but a group.
  static int NestingOf(const TChartElement& element);
};

} // namespace sylvoran
