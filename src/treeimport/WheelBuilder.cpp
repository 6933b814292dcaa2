/*
 * Lays out a wheel chart in two passes over the root's ancestors. The measuring pass builds every
 * box only to grow rings_, one width per generation, and throws the boxes and their ids away. The
 * placing pass builds the boxes again, centres the root on kCentre and turns each ancestor's text
 * lines along the radius. The angle between a child and its parents halves with each generation,
 * the father's half and the mother's half of the circle. MakeRings draws circles and separators
 * from the same widths, and Lay shifts everything so the wheel starts at (100, 100).
 */
#include "treeimport/WheelBuilder.h"

#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/TextMetrics.h"
#include "messages/Catalogue.h"
#include "treeimport/AncestralBuilder.h"

#include <algorithm>
#include <cmath>

namespace sylvoran {

namespace {

// Used in both directions: degrees are radians times this, and radians are degrees divided by it.
constexpr double kDegreesPerRadian = 57.296;

double Normalised(double degrees) {
  // std::fmod keeps the sign of its argument, so -90 comes back as -90 and is moved to 270.
  double d = std::fmod(degrees, 360.0);
  if (d < 0)
    d += 360.0;
  return d;
}

} // namespace

std::vector<WheelLine> WheelLines(ChartPoint centre, double t, WheelSide side, double angle,
                                  int lineCount, int lineHeight, int32_t boxWidth) {
  std::vector<WheelLine> out;
  if (lineCount <= 0)
    return out;
  const bool father = side == WheelSide::Father;
  // Father's lines start at the ring's outer edge and run inward by boxWidth, so the narrowest
  // circle they reach, r = t - boxWidth, decides the angle a line needs. Mother's lines start at t
  // and run outward.
  const double r = father ? t - boxWidth : t;
  // A line taller than the circle it stands on is as wide as it can be: half the circle.
  const double half = r > 0 ? std::clamp((lineHeight / 2.0) / r, 0.0, 1.0) : 1.0;
  // The angle a chord of length lineHeight takes at radius r. With lineHeight 20 and r 200, half =
  // 0.05 and theta is about 5.73 degrees.
  const double theta = 2 * std::asin(half) * kDegreesPerRadian;
  // The first line starts half the block's angle from the centre angle. For 3 lines of 5.73
  // degrees about 180 on the father's side, a runs 188.6, 182.9, 177.1.
  double a = father ? angle + lineCount / 2.0 * theta : angle - lineCount / 2.0 * theta;
  out.reserve(static_cast<size_t>(lineCount));
  for (int i = 0; i < lineCount; ++i) {
    WheelLine line;
    // Rotation counts counter-clockwise while a grows clockwise. On the mother's side, a = 10
    // gives 350 (3500 in tenths), a line reading outward along the radius. On the father's side,
    // 180 - a turns the line to read towards the centre.
    const double turn = Normalised(father ? 180 - a : 360 - a);
    line.Rotation = NormalizeRotation(static_cast<int>(RoundHalfAway(10 * turn)));
    // The corner lies on the circle of radius t at angle a. Screen y grows downward, so a growing
    // angle turns clockwise.
    line.Corner = {Round32(centre.X + std::cos(a / kDegreesPerRadian) * t),
                   Round32(centre.Y + std::sin(a / kDegreesPerRadian) * t)};
    out.push_back(line);
    a += father ? -theta : theta;
  }
  return out;
}

std::vector<double> SeparatorAngles(int i, double outerRadius) {
  std::vector<double> out;
  if (i < 1)
    return out;
  // Generation 1 has two separators (up and down), generation i from 2 on 2^(i-1).
  const double count = i == 1 ? 2.0 : std::ldexp(1.0, i - 1);
  constexpr double kTwoPi = 6.283185307179586;
  // The arc between neighbours at the outer radius. At i = 30 the count is 2^29, so any outer
  // radius below about 85 million gives no separators.
  if (kTwoPi * outerRadius / count < 1.0)
    return out;
  if (i == 1)
    return {0.0, 180.0};
  const double s = 360.0 / count;
  const auto n = static_cast<size_t>(count);
  out.reserve(n);
  for (size_t k = 0; k < n; ++k)
    out.push_back(s / 2 + static_cast<double>(k) * s);
  return out;
}

int64_t TWheelBuilder::InnerRadius(int g) const {
  if (g <= 0)
    return 0;
  // In the placing pass inner_ holds prefix sums. A g past the measured rings is clamped to the
  // outer edge of the last ring.
  if (!inner_.empty())
    return inner_[std::min(static_cast<size_t>(g), inner_.size() - 1)];
  // In the measuring pass, inner_ is empty and the sum is taken anew on each call; rings not
  // measured yet count as 0.
  int64_t r = 0;
  for (int i = 0; i < g && static_cast<size_t>(i) < rings_.size(); ++i)
    r += rings_[static_cast<size_t>(i)];
  return r;
}

TLaidOutTree TWheelBuilder::Lay(RecordId root, const QDate& today) {
  TLaidOutTree out;
  // One entry of 0 for the root: Measure writes rings_[0] without growing the table.
  rings_.assign(1, 0);
  inner_.clear();
  walk_.Restart();
  root_.reset();
  if (source_.Person(root).IsNull())
    return out;

  // The measuring pass: ring widths only; its boxes and their ids go.
  const int32_t firstId = nextId_;
  BuildWheelBranch(root, Place{}, true);
  root_.reset();
  // Ids taken by the measuring boxes are handed out again, so the placed boxes number on from
  // firstId.
  nextId_ = firstId;
  // Clears Placed, the path and the counters so the placing pass meets every person as the
  // measuring pass did.
  walk_.Restart(true);
  // Rings {60, 120, 150} give inner_ {0, 60, 180, 330}.
  inner_.assign(rings_.size() + 1, 0);
  for (size_t g = 0; g < rings_.size(); ++g)
    inner_[g + 1] = inner_[g] + rings_[g];

  // The placing pass.
  BuildWheelBranch(root, Place{}, false);
  std::unique_ptr<TBranchGroup> tree = std::move(root_);
  if (!tree)
    return out;
  tree->CalcGroupBounds();
  if (settings_.Root.Boxed)
    out.Background = MakeRings();

  // The wheel's top left corner goes to (100, 100).
  int64_t left = tree->GetLeft();
  int64_t top = tree->GetTop();
  if (out.Background) {
    left = std::min<int64_t>(left, out.Background->GetLeft());
    top = std::min<int64_t>(top, out.Background->GetTop());
  }
  const int32_t dx = ClampToInt32(100 - left);
  const int32_t dy = ClampToInt32(100 - top);
  tree->MoveChildren(dx, dy);
  tree->CalcGroupBounds();
  int64_t bottom = tree->GetBottom();
  if (out.Background) {
    out.Background->MoveChildren(dx, dy);
    out.Background->CalcGroupBounds();
    bottom = std::max<int64_t>(bottom, out.Background->GetBottom());
  }
  if (settings_.Root.AddStatistics)
    out.Statistics = MakeStatisticsBox(50, ClampToInt32(bottom), RunStatistics(today));
  out.Tree = std::move(tree);
  return out;
}

TBranchGroup* TWheelBuilder::BuildWheelBranch(RecordId person, const Place& at, bool measuring) {
  if (!walk_.EnterPerson())
    return nullptr;
  const int g = at.Generation;
  const bool wasPlaced = walk_.WasPlaced(person);
  // Taken before the box is made, so KeepBox can roll the count back to it.
  const int shownBefore = walk_.PeopleShown();
  std::unique_ptr<TChartGroup> box = MakeBox(person, at.Marriage, wasPlaced);
  if (measuring) {
    Measure(*box, g);
  } else if (at.Side == WheelSide::Root) {
    box->CalcGroupBounds();
    // Sums are taken in 64 bits before halving, so large coordinates cannot overflow.
    const int64_t cx = (int64_t{box->GetLeft()} + box->GetRight()) / 2;
    const int64_t cy = (int64_t{box->GetTop()} + box->GetBottom()) / 2;
    box->MoveChildren(ClampToInt32(kCentre.X - cx), ClampToInt32(kCentre.Y - cy));
    box->CalcGroupBounds();
  } else {
    const int64_t ring =
        static_cast<size_t>(g) < rings_.size() ? rings_[static_cast<size_t>(g)] : 0;
    // Father's boxes start Step/2 inside the ring's outer edge, and mother's Step/2 outside its
    // inner edge. For inner radius 180, ring 120 and Step 20, father t = 290 and mother t = 190.
    const double t = at.Side == WheelSide::Father
                         ? static_cast<double>(InnerRadius(g) + ring - geo_.Step / 2)
                         : static_cast<double>(InnerRadius(g) + geo_.Step / 2);
    box = PlaceOnWheel(*box, t, at.Side, at.Angle);
  }
  // On abort the box is dropped before being linked, and its people no longer count.
  if (!walk_.KeepBox(shownBefore)) {
    return nullptr;
  }

  auto ownBranch = std::make_unique<TBranchGroup>(true);
  TBranchGroup* branch = ownBranch.get();
  branch->SetBox(std::move(box));
  // Ownership passes to the child's branch, or to root_ for the root.
  if (at.Child)
    at.Child->AddBranch(std::move(ownBranch));
  else
    root_ = std::move(ownBranch);

  // Someone who is their own ancestor is shown but not walked again.
  if (walk_.Expand(person, wasPlaced) && walk_.WithinGenerations()) {
    const ParentsOf parents = FindParents(source_, person);
    // Ids of 0 or less mean nobody. A family with neither parent still counts as visited.
    if (parents.Marriage > 0) {
      walk_.CountFamily();
      if (parents.Father <= 0 && parents.Mother <= 0) {
        // Nobody to place.
      } else if (walk_.MayGoDeeper()) {
        // On the path during both parents' recursion, so a way back to this person shows them
        // without walking them again.
        walk_.EnterPath(person);
        walk_.Deeper();
        // At g = 1, d = 45: the parents of a father at 180 sit at 135 and 225.
        const double d = std::ldexp(180.0, -(g + 1));
        if (parents.Father > 0) {
          Place p{branch, parents.Marriage, g + 1, g == 0 ? 180.0 : Normalised(at.Angle - d),
                  g == 0 ? WheelSide::Father : at.Side};
          BuildWheelBranch(parents.Father, p, measuring);
        }
        if (parents.Mother > 0) {
          // The marriage is shown above only one parent: the father when there is one, otherwise
          // the mother.
          Place p{branch, parents.Father > 0 ? 0 : parents.Marriage, g + 1,
                  g == 0 ? 0.0 : Normalised(at.Angle + d), g == 0 ? WheelSide::Mother : at.Side};
          BuildWheelBranch(parents.Mother, p, measuring);
        }
        walk_.Shallower();
        walk_.LeavePath(person);
      }
    }
  }
  branch->CalcGroupBounds();
  return branch;
}

std::unique_ptr<TChartGroup> TWheelBuilder::MakeBox(RecordId person, RecordId marriage,
                                                    bool alreadyPlaced) {
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  auto box = std::make_unique<TChartGroup>();
  TTextStack below{kCentre.X, kCentre.Y, kCentre.X};
  AddPersonBox(person, *box, below, nullptr, false, alreadyPlaced);
  // The number of the person's elements, which separates them from the texts added above.
  const auto personCount = static_cast<std::ptrdiff_t>(box->Children.size());

  // Above the person: the marriage and the duplicate mark, stacked upward.
  TTextStack above{kCentre.X, kCentre.Y, kCentre.X};
  if (marriage > 0 && root.MarriageDetails) {
    const QString table = QString::fromLatin1(kFamilyTable);
    // A private family, with private records off, shows only the indicator and the word for
    // private.
    if (source_.Family(marriage).Int(u"Private", 0) > 0 && !root.PrivateRecords) {
      MakeTextElement(*box, above.X, above.Y, false, above.Right, o.MarriageFont, 0,
                      Template(ImportTemplate::MarriageIndicator) + QStringLiteral(" ") +
                          Catalogue::Current().Str(Str::Private),
                      table);
    } else {
      if (root.Events)
        AddEvents(*box, above, false, OwnerKind::Family, marriage);
      // When the details text is not made, the plain indicator is made instead.
      if (!MakeTextElement(*box, above.X, above.Y, false, above.Right, o.MarriageFont, marriage,
                           Template(ImportTemplate::MarriageDetails), table))
        MakeTextElement(*box, above.X, above.Y, false, above.Right, o.MarriageFont, marriage,
                        Template(ImportTemplate::MarriageIndicator), table);
    }
  }
  if (walk_.IsFlaggedDuplicate(alreadyPlaced))
    AddDuplicateMarker(*box, above.X, above.Y, false, above.Right);
  // Reading order, top first: what stands above the person, then the person.
  auto& c = box->Children;
  // The above-texts were added lowest first. For [P1, P2, A1, A2], reverse gives [P1, P2, A2, A1]
  // and rotate gives [A2, A1, P1, P2].
  std::reverse(c.begin() + personCount, c.end());
  std::rotate(c.begin(), c.begin() + personCount, c.end());
  box->CalcGroupBounds();
  return box;
}

void TWheelBuilder::Measure(const TChartGroup& box, int g) {
  const double w = static_cast<double>(int64_t{box.GetRight()} - box.GetLeft());
  const double h = static_cast<double>(int64_t{box.GetBottom()} - box.GetTop());
  const int64_t extra = settings_.Root.ExtraWidth;
  if (g == 0) {
    // Half the box's diagonal clears its corners. For w 120, h 50, Step 20 and extra 0, the ring
    // is 65 + 10 = 75.
    rings_[0] = RoundHalfAway(std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2)) +
                              static_cast<double>(geo_.Step / 2) + static_cast<double>(extra));
    return;
  }
  // The table grows with the ancestry: no generation is dropped.
  if (static_cast<size_t>(g) >= rings_.size())
    rings_.resize(static_cast<size_t>(g) + 1, 0);
  // A ring grows only when a box needs more, and then to need plus ExtraWidth. With Step 20 and
  // extra 10, a 100-wide box sets 130; 105 needs 125 and changes nothing; 115 needs 135 and sets
  // 145.
  const int64_t need = static_cast<int64_t>(w) + geo_.Step;
  int64_t& ring = rings_[static_cast<size_t>(g)];
  if (ring < need)
    ring = extra + need;
}

std::unique_ptr<TChartGroup> TWheelBuilder::PlaceOnWheel(TChartGroup& box, double t, WheelSide side,
                                                         double angle) {
  std::vector<const TChartText*> texts;
  int lineHeight = 0;
  int lineCount = 0;
  for (const auto& e : box.Children) {
    // Only text elements reach the wheel; every line of them becomes its own rotated text.
    if (e->Kind != ekText)
      continue;
    const auto& text = static_cast<const TChartText&>(*e);
    texts.push_back(&text);
    // The tallest font's height is used for every line, so all lines take the same angle.
    lineHeight = std::max(lineHeight, MeasureFont(ToQFont(text.Font)).LineHeight());
    lineCount += static_cast<int>(text.Lines.size());
  }
  box.CalcGroupBounds();
  const int32_t width = ClampToInt32(int64_t{box.GetRight()} - box.GetLeft());
  const std::vector<WheelLine> lines =
      WheelLines(kCentre, t, side, angle, lineCount, lineHeight, width);
  auto placed = std::make_unique<TChartGroup>();
  size_t i = 0;
  for (const TChartText* text : texts) {
    for (const QString& s : text->Lines) {
      // A new single-line text with a fresh id, left aligned and unwrapped, so the line starts at
      // its corner.
      auto e = std::make_unique<TChartText>(0, &nextId_);
      e->Font = text->Font;
      e->Fill = text->Fill;
      e->FillColour = text->FillColour;
      e->Pen = text->Pen;
      e->Alignment = taLeft;
      e->WordWrap = 0;
      e->Text = s;
      e->Rotation = lines[i].Rotation;
      // The layout must be computed before its offsets are read; they move the element so that its
      // rotated start corner lands on the wheel point.
      e->CalcLayout();
      e->Left = ClampToInt32(int64_t{lines[i].Corner.X} - e->TextOffsetX);
      e->Top = ClampToInt32(int64_t{lines[i].Corner.Y} - e->TextOffsetY);
      e->SyncOutline();
      placed->AddChild(std::move(e));
      // Texts and lines are visited in the same order as lineCount was summed, so lines[i] exists
      // for every line.
      ++i;
    }
  }
  placed->CalcGroupBounds();
  return placed;
}

std::unique_ptr<TChartGroup> TWheelBuilder::MakeRings() const {
  const ImportOptions& o = settings_.Import;
  auto group = std::make_unique<TChartGroup>(0, &nextId_);
  const int deepest = walk_.Run().Deepest;
  // The circles, the largest first, so that a filled circle does not hide the smaller ones.
  for (int i = deepest; i >= 0; --i) {
    // Circle i ends at the outer edge of ring i. Rings {60, 120} with deepest 1 give diameters
    // 360, then 120.
    const int64_t diameter = 2 * InnerRadius(i + 1);
    auto circle = std::make_unique<TChartShape>(0, &nextId_);
    circle->ShapeKind = skEllipse;
    circle->Left = ClampToInt32(kCentre.X - diameter / 2);
    circle->Top = ClampToInt32(kCentre.Y - diameter / 2);
    circle->Width = ClampToInt32(diameter);
    circle->Height = ClampToInt32(diameter);
    // Circles take the box fill and line from the import options.
    circle->Fill.Style = PatternFromTag(o.BoxPattern);
    circle->Fill.Colour = o.BoxColour;
    circle->FillColour = o.BoxColour;
    circle->Pen = ImportPen(o.BoxLine);
    circle->SyncOutline();
    group->AddChild(std::move(circle));
  }
  // Every separator of generation i runs from that ring's inner edge out to the outermost circle.
  const double outer = static_cast<double>(InnerRadius(deepest + 1));
  for (int i = 1; i <= deepest; ++i) {
    const double inner = static_cast<double>(InnerRadius(i));
    for (const double q : SeparatorAngles(i, outer)) {
      const double s = std::sin(q / kDegreesPerRadian);
      const double c = std::cos(q / kDegreesPerRadian);
      auto line = std::make_unique<TChartLine>(0, &nextId_);
      line->Pen = ImportPen(o.NormalLine);
      // Angles go clockwise from straight up: x grows with the sine and y falls with the cosine,
      // so 90 degrees points right.
      line->SetPoints(Round32(kCentre.X + s * inner), Round32(kCentre.Y - c * inner),
                      ClampToInt32(static_cast<int64_t>(kCentre.X + s * outer)),
                      ClampToInt32(static_cast<int64_t>(kCentre.Y - c * outer)));
      group->AddChild(std::move(line));
    }
  }
  group->CalcGroupBounds();
  return group;
}

} // namespace sylvoran
