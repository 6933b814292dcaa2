#pragma once

// The machinery every tree builder shares: the walk of one import, the making of text elements
// from templates, person boxes with their events and pictures, lines, and the alignment and
// framing of boxes.

#include "family/FamilySource.h"
#include "treeimport/BoxTextEngine.h"
#include "treeimport/TreeGeometry.h"
#include "treeimport/TreeWalk.h"

#include <QDate>
#include <QImage>

#include <array>

#include <functional>
#include <memory>

namespace sylvoran {

class MessageService;
class ProgressService;
class TChartElement;
class TChartGroup;
class TChartLine;
class TChartText;

// How pictures of the family data are read and made smaller. By default Qt's image readers
// and its smooth scaling are used; the program may hand in its own (bicubic) resampling.
struct TPictureHooks {
  std::function<QImage(const QString& path)> Load;
  std::function<QImage(const QImage& image, int width, int height)> Resample;
};

// What the statistics box says.
struct TTreeStatistics {
  QString SourceFile; // the family file's name without folder
  QDate Today;
  int People = 0;
  int Families = 0;
  int Generations = 0; // deepest depth reached + 1
};

// Where the next text of a box goes: the texts' x, the next y (the texts are stacked downward,
// or upward for ancestral trees), and the right extent reached so far.
struct TTextStack {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Right = 0;
};

class TTreeImport {
public:
  // Generations below the root that are built at most.
  static constexpr int kMaxDepth = TTreeWalk::kMaxDepth;

  TTreeImport(const FamilySource& source, const TreeImportSettings& settings,
              const TTreeGeometry& geometry, int32_t databaseIndex, int32_t& nextElementId,
              ProgressService& progress, MessageService& messages, TPictureHooks pictures = {});
  virtual ~TTreeImport() = default;

  // Makes one text element from a template (the template itself when `record` is 0, else the
  // linked text of the record of `table`) at (x, y) snapped to the grid, with the import's
  // colours, pattern, normal line, alignment and word wrap, in `font`. `rightExtent` becomes at
  // least the element's right edge; `y` the element's bottom (downward) or, upward, the element
  // is moved up by its height and `y` becomes its new top, both snapped. Nothing is made
  // (false) for a position outside the chart's range, an empty template or an empty text.
  bool MakeTextElement(TChartGroup& group, int32_t x, int32_t& y, bool downward,
                       int32_t& rightExtent, const FontSetting& font, RecordId record,
                       const QString& templ, const QString& table, TChartText** made = nullptr);

  // The red "Duplicate" marker of a person already on the chart, at (x, y) as MakeTextElement
  // places it, in the names font.
  void AddDuplicateMarker(TChartGroup& group, int32_t x, int32_t& y, bool downward,
                          int32_t& rightExtent);

  // The texts of one person stacked downward: "(private)", or the name, the person details,
  // the events and the pictures as the options say. With "Join lines" the incoming line's end
  // is joined to the first text. The person counts as shown unless already placed while
  // "&Flag duplicates" is on.
  void AddPersonBox(RecordId person, TChartGroup& box, TTextStack& stack, TChartLine* incoming,
                    bool childName, bool alreadyPlaced);
  void AddEvents(TChartGroup& box, TTextStack& stack, bool downward, OwnerKind kind,
                 RecordId owner);
  void AddPictures(TChartGroup& box, TTextStack& stack, bool downward, OwnerKind kind,
                   RecordId owner, int32_t gap);

  // The connector of a box after aligning its contents by the text alignment.
  int32_t AlignBox(TChartGroup& box);
  // In the horizontal layout the connector lies at the box's vertical middle, snapped (ancestral
  // trees), rather than one Step below its top (descendant trees).
  bool MiddleConnector = false;
  // A rectangle behind the box's elements: across the sibling axis it covers every element
  // other than lines, widened by `margin`; along the generation axis it runs from `from` to
  // `to`. None when the box has nothing but lines.
  void FrameBox(TChartGroup& box, int32_t from, int32_t to, int32_t margin);
  // A line from a to b in the style, put into the box.
  TChartLine* AddLine(TChartGroup& box, ChartPoint a, ChartPoint b, const LineStyleSetting& style);

  // The statistics box with its top left corner at (x, y): the stamp text of the options as one
  // text followed by a gap of LineHeight, then "Source file: ", "Date: " (the system's short
  // date format), "People: ", "Families: " and "Generations: ", in the details font without
  // links, behind them a rectangle of the box style 10 units (with "Grid on" one grid step)
  // outside the texts.
  std::unique_ptr<TChartGroup> MakeStatisticsBox(int32_t x, int32_t y,
                                                 const TTreeStatistics& stats);
  // The statistics of this run so far.
  TTreeStatistics RunStatistics(const QDate& today) const;

  // The walk: its limits, counts and state.
  TTreeWalk& Walk() { return walk_; }
  const TTreeRunState& Run() const { return walk_.Run(); }
  const TTreeGeometry& Geometry() const { return geo_; }
  const TreeImportSettings& Settings() const { return settings_; }
  const TBoxTextEngine& Texts() const { return texts_; }
  const QString& Template(int type) const { return templates_[static_cast<size_t>(type)]; }

protected:
  const FamilySource& source_;
  TreeImportSettings settings_;
  TTreeGeometry geo_;
  TBoxTextEngine texts_;
  int32_t databaseIndex_;
  int32_t& nextId_;
  TPictureHooks pictures_;
  std::array<QString, ImportTemplate::Count> templates_;
  TTreeWalk walk_;
};

// Elements of a box other than lines: texts, pictures and the frame.
bool IsLineElement(const TChartElement& e);
// The last element of a box other than lines: where a line leaving the box is joined.
TChartElement* LastNonLine(const TChartGroup& box);
// a + b, clamped to 32 bits.
inline int32_t AddClamped(int32_t a, int64_t b) {
  return ClampToInt32(int64_t{a} + b);
}

} // namespace sylvoran
