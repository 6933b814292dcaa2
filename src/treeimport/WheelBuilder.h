#pragma once

// The wheel chart: the root in the middle, each generation of ancestors in a ring round it,
// the father's side on the left and the mother's side on the right, every ancestor's lines
// turned along the radius. A measuring pass finds the width of every ring; the placing pass
// builds the boxes again and turns them onto the wheel.

#include "treeimport/BranchGroup.h"
#include "treeimport/TreeImport.h"
#include "treeimport/TreeLayout.h"

#include <memory>
#include <vector>

namespace sylvoran {

class TChartText;

enum class WheelSide { Root, Father, Mother };

// One line of a box placed on the wheel: the rotation (tenths of a degree, counter-clockwise)
// and the point where its rotated start corner goes.
struct WheelLine {
  int16_t Rotation = 0;
  ChartPoint Corner;
};

// The lines of a box of `lineCount` lines of height `lineHeight` and width `boxWidth`, placed at
// radius `t` round `centre` about the angle `angle` (degrees; 0 to the right, growing
// clockwise on screen). On the father's side the lines start at the ring's outer edge and read
// towards the centre; on the mother's side they start near the inner edge and read outwards.
std::vector<WheelLine> WheelLines(ChartPoint centre, double t, WheelSide side, double angle,
                                  int lineCount, int lineHeight, int32_t boxWidth);

// The separators of generation `i` (from 1): their angles in degrees clockwise from straight
// up. None when neighbouring separators at `outerRadius` would lie less than a unit apart.
std::vector<double> SeparatorAngles(int i, double outerRadius);

class TWheelBuilder : public TTreeImport, public TTreeLayout {
public:
  static constexpr ChartPoint kCentre{2000, 2000};

  using TTreeImport::TTreeImport;

  TLaidOutTree Lay(RecordId root, const QDate& today) override;

  // The ring widths by generation (ring 0 is the radius of the central circle), as measured.
  const std::vector<int64_t>& Rings() const { return rings_; }
  // The inner radius of ring g: ring 0 + ... + ring (g - 1).
  int64_t InnerRadius(int g) const;

private:
  struct Place {
    TBranchGroup* Child = nullptr; // the child's branch; none for the root
    RecordId Marriage = 0;         // shown above the box; 0: none
    int Generation = 0;
    double Angle = 0;
    WheelSide Side = WheelSide::Root;
  };

  TBranchGroup* BuildWheelBranch(RecordId person, const Place& at, bool measuring);
  // The person's texts with the marriage and the duplicate mark above them, in reading order.
  std::unique_ptr<TChartGroup> MakeBox(RecordId person, RecordId marriage, bool alreadyPlaced);
  void Measure(const TChartGroup& box, int g);
  std::unique_ptr<TChartGroup> PlaceOnWheel(TChartGroup& box, double t, WheelSide side,
                                            double angle);
  // The circles of the generations and the separators between the ancestors, as one group.
  std::unique_ptr<TChartGroup> MakeRings() const;

  std::vector<int64_t> rings_;
  std::vector<int64_t> inner_; // prefix sums of rings_ for the placing pass
  std::unique_ptr<TBranchGroup> root_;
};

} // namespace sylvoran
