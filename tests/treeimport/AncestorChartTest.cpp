// Ancestral trees and wheel charts built from a small in-memory family. Ancestral trees: the
// root at the bottom (or at the left), one straight line to a single parent, a bar between
// two, the marriage once, duplicates and pedigree loops. Wheel charts: rings, separators,
// lines turned along the radius, the place of the wheel and snapping. Both: complete and very
// deep pedigrees.

#include "../support/TestServices.h"
#include "MemorySource.h"

#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/Selection.h"
#include "chart/TextMetrics.h"
#include "document/ChartDocument.h"
#include "editor/TreeApply.h"
#include "settings/Preferences.h"
#include "treeimport/WheelBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace sylvoran {
namespace {

using testing::MemoryFamilySource;

// Person k has the father 2k and the mother 2k + 1, married in family k; `generations`
// generations in all (the root alone is one).
void CompletePedigree(MemoryFamilySource& src, int generations) {
  const RecordId last = (RecordId{1} << generations) - 1;
  for (RecordId k = 1; k <= last; ++k) {
    src.AddPerson(k, QStringLiteral("P%1").arg(k), QStringLiteral("Line"), k % 2 == 0 ? 0 : 1);
    if (2 * k + 1 <= last) {
      src.AddMarriage(k, 2 * k, 2 * k + 1);
      src.AddChild(k, k, 1);
    }
  }
}

// A line of fathers: person k's father is k + 1, `generations` people in all.
void FatherLine(MemoryFamilySource& src, int generations) {
  for (RecordId k = 1; k <= generations; ++k) {
    src.AddPerson(k, QStringLiteral("F%1").arg(k), QStringLiteral("Line"), 0);
    if (k < generations) {
      src.AddMarriage(k, k + 1, 0);
      src.AddChild(k, k, 1);
    }
  }
}

class TreeKindTest : public ::testing::Test {
protected:
  void SetUp() override {
    prefs.GridOn = false;
    prefs.RootSelection.AddStatistics = false;
    options.TimeSource = &clock;
    options.Edit.selection = &selection;
  }

  TreeChartResult Build(ImportKind kind, RecordId root) {
    return BuildTreeChart(kind, src, root, prefs, Doc(), progress, messages, options);
  }

  ChartDocument& Doc() const { return *doc_; }
  void NewDocument() { doc_ = std::make_unique<ChartDocument>(); }

  template <class T> std::vector<T*> All(uint8_t kind) const {
    std::vector<T*> out;
    ForEachElement(Doc().Elements(), [&](TChartElement& e) {
      if (e.Kind == kind)
        out.push_back(static_cast<T*>(&e));
    });
    return out;
  }
  std::vector<TChartText*> Texts() const { return All<TChartText>(ekText); }
  std::vector<TChartLine*> Lines() const { return All<TChartLine>(ekLine); }
  std::vector<TChartText*> TextsOf(const QString& text) const {
    std::vector<TChartText*> out;
    for (TChartText* t : Texts()) {
      if (t->Text == text)
        out.push_back(t);
    }
    return out;
  }
  TChartText* TextOf(const QString& text) const {
    const auto all = TextsOf(text);
    return all.empty() ? nullptr : all.front();
  }
  // Texts linked to families.
  std::vector<TChartText*> MarriageTexts() const {
    std::vector<TChartText*> out;
    for (TChartText* t : Texts()) {
      if (t->Link.TableName == QLatin1String(kFamilyTable))
        out.push_back(t);
    }
    return out;
  }
  // Texts linked to people.
  int PersonTexts() const {
    int n = 0;
    for (TChartText* t : Texts())
      n += t->Link.TableName == QLatin1String(kPersonTable) ? 1 : 0;
    return n;
  }

  MemoryFamilySource src;
  Preferences prefs;
  std::unique_ptr<ChartDocument> doc_ = std::make_unique<ChartDocument>();
  testing::ScriptedMessageService messages;
  testing::ScriptedProgress progress;
  testing::FakeClock clock;
  Selection selection;
  TreeChartOptions options;
};

using AncestralTreeTest = TreeKindTest;

TEST_F(AncestralTreeTest, RootWithoutParentsGivesOneBoxInEitherOrientation) {
  src.AddPerson(1, "John", "Smith", 0);
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    prefs.RootSelection.Vertical = vertical;
    NewDocument();
    const TreeChartResult r = Build(ImportKind::Ancestral, 1);
    ASSERT_TRUE(r.Built());
    EXPECT_EQ(r.People, 1);
    EXPECT_EQ(r.Families, 0);
    EXPECT_EQ(r.Generations, 1);
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Doc().State().Description, QStringLiteral("ancestral tree from Test Family.fdb"));
  }
}

TEST_F(AncestralTreeTest, OnlyAMotherIsReachedByOneStraightLineAndShowsTheMarriage) {
  src.AddPerson(1, "Child", "Smith", 0);
  src.AddPerson(3, "Mary", "Jones", 1);
  src.AddMarriage(10, 0, 3, 1, 1);
  src.AddChild(10, 1, 1);
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    prefs.RootSelection.Vertical = vertical;
    NewDocument();
    const TreeChartResult r = Build(ImportKind::Ancestral, 1);
    ASSERT_TRUE(r.Built());
    EXPECT_EQ(r.People, 2);
    EXPECT_EQ(r.Families, 1);
    EXPECT_EQ(r.Generations, 2);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << "one line and no bar";
    const TChartLine* line = lines.front();
    TChartText* child = TextOf("Child Smith");
    TChartText* mother = TextOf("Mary Jones");
    ASSERT_TRUE(child && mother);
    if (vertical) {
      EXPECT_EQ(line->StartX, line->EndX);
      // Upward: from the child's top to the mother's box above.
      EXPECT_LT(mother->GetBottom(), child->GetTop());
      EXPECT_LE(line->StartY, child->GetTop());
      EXPECT_GE(line->EndY, mother->GetBottom());
      EXPECT_GT(line->StartY, line->EndY);
    } else {
      EXPECT_EQ(line->StartY, line->EndY);
      EXPECT_GT(mother->GetLeft(), child->GetRight());
      EXPECT_LT(line->StartX, line->EndX);
    }
    // The marriage text stands in the mother's box, linked to the family.
    const auto marriages = MarriageTexts();
    ASSERT_EQ(marriages.size(), 1u);
    EXPECT_EQ(marriages.front()->Link.RecordId, 10);
    EXPECT_GT(marriages.front()->GetTop(), mother->GetTop()) << "the marriage reads below the name";
    EXPECT_LT(std::abs(marriages.front()->GetLeft() - mother->GetLeft()), 200);
  }
}

TEST_F(AncestralTreeTest, BothParentsStandFatherFirstWithTheChildCentredBelowTheBar) {
  src.AddPerson(1, "Child", "Smith", 0);
  src.AddPerson(2, "Fred", "Smith", 0);
  src.AddPerson(3, "Mary", "Jones", 1);
  src.AddMarriage(10, 2, 3, 1, 1);
  src.AddChild(10, 1, 1);
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    prefs.RootSelection.Vertical = vertical;
    prefs.RootSelection.Centred = true;
    NewDocument();
    ASSERT_TRUE(Build(ImportKind::Ancestral, 1).Built());
    TChartText* father = TextOf("Fred Smith");
    TChartText* mother = TextOf("Mary Jones");
    ASSERT_TRUE(father && mother);
    if (vertical)
      EXPECT_LT(father->GetRight(), mother->GetLeft());
    else
      EXPECT_LT(father->GetBottom(), mother->GetTop());
    // The marriage is shown once, in the father's box.
    const auto marriages = MarriageTexts();
    ASSERT_EQ(marriages.size(), 1u);
    if (vertical)
      EXPECT_LT(marriages.front()->GetRight(), mother->GetLeft());
    else
      EXPECT_LT(marriages.front()->GetBottom(), mother->GetTop());
    // The bar runs between the parents' connectors; the child's line meets it midway.
    const TChartLine* bar = nullptr;
    const TChartLine* childLine = nullptr;
    for (const TChartLine* l : Lines()) {
      const bool across = vertical ? l->StartY == l->EndY : l->StartX == l->EndX;
      if (across)
        bar = l;
    }
    ASSERT_NE(bar, nullptr);
    for (const TChartLine* l : Lines()) {
      if (l == bar)
        continue;
      const int32_t far = vertical ? std::max(l->StartY, l->EndY) : std::min(l->StartX, l->EndX);
      const int32_t barLevel = vertical ? bar->StartY : bar->StartX;
      const bool fromChild = vertical ? far > barLevel : far < barLevel;
      if (fromChild)
        childLine = l;
    }
    ASSERT_NE(childLine, nullptr);
    const int32_t a = vertical ? bar->StartX : bar->StartY;
    const int32_t b = vertical ? bar->EndX : bar->EndY;
    const int32_t c = vertical ? childLine->StartX : childLine->StartY;
    EXPECT_EQ(c, a + (b - a) / 2);
    EXPECT_EQ(Lines().size(), 4u) << "child's line, bar and one line to each parent";
  }
}

TEST_F(AncestralTreeTest, TextsStackedUpwardOnAGridDoNotOverlap) {
  // A grid spacing other than the line height: snapping each text to the nearest grid line
  // would lay some texts over the ones below them.
  prefs.GridOn = true;
  prefs.GridY = 20;
  prefs.QueryGridOnImport = true;
  options.AskGridSpacing = [](int32_t) { return GridQuestionAnswer{ModalResult::No, false}; };
  prefs.Import.Templates[ImportTemplate::PersonDetails] = {"first line", "second line",
                                                           "third line"};
  src.AddPerson(1, "Child", "Smith", 0);
  src.AddPerson(2, "Fred", "Smith", 0);
  src.AddPerson(3, "Mary", "Jones", 1);
  src.AddMarriage(10, 2, 3);
  src.AddChild(10, 1, 1);
  ASSERT_TRUE(Build(ImportKind::Ancestral, 1).Built());
  const auto texts = Texts();
  ASSERT_GE(texts.size(), 7u);
  for (const TChartText* a : texts) {
    for (const TChartText* b : texts) {
      if (a == b || a->GetLeft() != b->GetLeft() || a->GetTop() > b->GetTop())
        continue;
      // b is below a in the same column: it begins no higher than a's last line ends.
      const int descent = MeasureFont(ToQFont(a->Font)).Descent;
      EXPECT_GE(b->GetTop(), a->GetBottom() - descent)
          << a->Text.toStdString() << " / " << b->Text.toStdString();
    }
  }
}

TEST_F(AncestralTreeTest, PedigreeCollapseIsFlaggedAndALoopEnds) {
  // 1's parents 2 and 3 are both children of 4 and 5 (collapse); 4 is also the father of his
  // own father 6, whose father is 4 again (a loop).
  src.AddPerson(1, "Child", "X", 0);
  src.AddPerson(2, "Dad", "X", 0);
  src.AddPerson(3, "Mum", "X", 1);
  src.AddPerson(4, "Grandad", "X", 0);
  src.AddPerson(5, "Gran", "X", 1);
  src.AddPerson(6, "Loop", "X", 0);
  src.AddMarriage(10, 2, 3);
  src.AddChild(10, 1, 1);
  src.AddMarriage(20, 4, 5);
  src.AddChild(20, 2, 1);
  src.AddChild(20, 3, 2);
  src.AddMarriage(30, 6, 0);
  src.AddChild(30, 4, 1);
  src.AddMarriage(40, 4, 0);
  src.AddChild(40, 6, 1);
  for (const bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "flagged" : "not flagged");
    prefs.RootSelection.FlagDuplicates = flag;
    NewDocument();
    const TreeChartResult r = Build(ImportKind::Ancestral, 1);
    ASSERT_TRUE(r.Built());
    if (flag) {
      // Grandad is reached through each parent and through the loop, shown three times and
      // counted once.
      EXPECT_EQ(TextsOf("Grandad X").size(), 3u);
      EXPECT_EQ(TextsOf("Gran X").size(), 2u);
      EXPECT_EQ(r.People, 6);
      const auto dups = TextsOf("Duplicate");
      ASSERT_FALSE(dups.empty());
      EXPECT_EQ(dups.front()->Font.Colour, MakeColour(255, 0, 0));
    } else {
      EXPECT_TRUE(TextsOf("Duplicate").empty());
      EXPECT_GE(TextsOf("Grandad X").size(), 2u);
    }
  }
}

// Every kind of chart holds every ancestor of a complete pedigree of twelve generations.
TEST_F(TreeKindTest, AncestorChartsOfACompletePedigreeHaveEveryBox) {
  CompletePedigree(src, 12);
  prefs.RootSelection.PersonDetails = false;
  prefs.RootSelection.MarriageDetails = false;
  for (const ImportKind kind : {ImportKind::Ancestral, ImportKind::Wheel}) {
    SCOPED_TRACE(static_cast<int>(kind));
    NewDocument();
    const TreeChartResult r = Build(kind, 1);
    ASSERT_TRUE(r.Built());
    EXPECT_EQ(r.People, 4095);
    EXPECT_EQ(r.Generations, 12);
    EXPECT_EQ(r.Families, 2047);
    if (kind == ImportKind::Ancestral)
      EXPECT_EQ(PersonTexts(), 4095);
    else
      EXPECT_EQ(Texts().size(), 4095u) << "one line per name";
    EXPECT_TRUE(messages.Log.empty());
  }
}

TEST_F(TreeKindTest, HundredGenerationsAreAllDrawn) {
  FatherLine(src, 100);
  prefs.RootSelection.Boxed = true;
  for (const ImportKind kind : {ImportKind::Ancestral, ImportKind::Wheel}) {
    SCOPED_TRACE(static_cast<int>(kind));
    NewDocument();
    const TreeChartResult r = Build(kind, 1);
    ASSERT_TRUE(r.Built());
    EXPECT_EQ(r.People, 100);
    EXPECT_EQ(r.Generations, 100);
    EXPECT_TRUE(messages.Log.empty());
    int names = 0;
    for (TChartText* t : Texts())
      names += t->Text.startsWith(QLatin1Char('F')) && t->Text.endsWith(QLatin1String(" Line"));
    EXPECT_EQ(names, 100);
  }
  // The wheel has a ring for each of the hundred generations.
  int circles = 0;
  for (TChartShape* s : All<TChartShape>(ekBox))
    circles += s->ShapeKind == skEllipse ? 1 : 0;
  EXPECT_EQ(circles, 100);
}

using WheelChartTest = TreeKindTest;

// The wheel's circles (largest first) and separators, relative to the wheel's centre.
struct WheelDrawing {
  ChartPoint Centre;
  std::vector<int32_t> Diameters;
  std::vector<std::pair<double, int>> Separators; // inner radius, angle clockwise from up

  // The angles of the separators that start on the circle of the given radius.
  std::set<int> SeparatorsFrom(double radius) const {
    std::set<int> out;
    for (const auto& [r, q] : Separators) {
      if (std::abs(r - radius) <= 2)
        out.insert(q);
    }
    return out;
  }
};

WheelDrawing ReadWheel(const ChartDocument& doc) {
  WheelDrawing w;
  ForEachElement(doc.Elements(), [&](TChartElement& e) {
    if (e.Kind == ekBox && static_cast<TChartShape&>(e).ShapeKind == skEllipse) {
      w.Diameters.push_back(e.Width);
      EXPECT_EQ(e.Width, e.Height);
      w.Centre = {e.Left + e.Width / 2, e.Top + e.Height / 2};
    }
  });
  ForEachElement(doc.Elements(), [&](TChartElement& e) {
    if (e.Kind != ekLine)
      return;
    const auto& l = static_cast<TChartLine&>(e);
    const double dx = l.StartX - w.Centre.X;
    const double dy = l.StartY - w.Centre.Y;
    double q = std::atan2(dx, -dy) * 180 / M_PI;
    if (q < 0)
      q += 360;
    w.Separators.emplace_back(std::hypot(dx, dy), static_cast<int>(std::lround(q)) % 360);
  });
  return w;
}

TEST_F(WheelChartTest, RootWithoutParentsIsOneCentredBoxInOneCircle) {
  src.AddPerson(1, "John", "Smith", 0);
  prefs.RootSelection.Boxed = true;
  const TreeChartResult r = Build(ImportKind::Wheel, 1);
  ASSERT_TRUE(r.Built());
  EXPECT_EQ(r.People, 1);
  const WheelDrawing w = ReadWheel(Doc());
  ASSERT_EQ(w.Diameters.size(), 1u);
  EXPECT_TRUE(w.Separators.empty());
  TChartText* name = TextOf("John Smith");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Rotation, 0);
  EXPECT_NEAR(name->GetLeft() + name->Width / 2.0, w.Centre.X, 1);
  EXPECT_NEAR(name->GetTop() + name->Height / 2.0, w.Centre.Y, 1);
  // Inside the circle.
  const double half = std::hypot(name->Width / 2.0, name->Height / 2.0);
  EXPECT_LT(half, w.Diameters.front() / 2.0);
}

TEST_F(WheelChartTest, BoxedWheelHasACircleForEachGenerationAndSeparatorsBetweenAncestors) {
  struct Case {
    int Generations;
    std::vector<std::set<int>> Separators; // from ring 1 outward, ring 2 outward, ...
  };
  const Case cases[] = {
      {3, {{0, 180}, {90, 270}}},
      {4, {{0, 180}, {90, 270}, {45, 135, 225, 315}}},
  };
  prefs.RootSelection.Boxed = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Generations);
    src = MemoryFamilySource();
    CompletePedigree(src, c.Generations);
    NewDocument();
    ASSERT_TRUE(Build(ImportKind::Wheel, 1).Built());
    const WheelDrawing w = ReadWheel(Doc());
    ASSERT_EQ(w.Diameters.size(), static_cast<size_t>(c.Generations));
    // Largest first, so that a filled circle hides none of the others.
    EXPECT_TRUE(std::is_sorted(w.Diameters.rbegin(), w.Diameters.rend()));
    // Generation i's separators start on the circle of generation i - 1 (ring i's inner edge).
    size_t count = 0;
    for (size_t i = 0; i < c.Separators.size(); ++i) {
      const double radius = w.Diameters[w.Diameters.size() - 1 - i] / 2.0;
      EXPECT_EQ(w.SeparatorsFrom(radius), c.Separators[i]) << "from ring " << i + 1;
      count += c.Separators[i].size();
    }
    EXPECT_EQ(w.Separators.size(), count);
  }
}

TEST_F(WheelChartTest, WheelStandsAtOneHundredAndSwitchesSnappingOff) {
  CompletePedigree(src, 3);
  prefs.GridOn = true;
  prefs.QueryGridOnImport = true; // a wheel asks nothing about the grid
  for (const bool boxed : {false, true}) {
    SCOPED_TRACE(boxed);
    prefs.RootSelection.Boxed = boxed;
    NewDocument();
    ASSERT_TRUE(Build(ImportKind::Wheel, 1).Built());
    EXPECT_FALSE(prefs.GridOn);
    EXPECT_TRUE(messages.Log.empty());
    int32_t left = INT32_MAX;
    int32_t top = INT32_MAX;
    for (const auto& e : Doc().Elements()) {
      left = std::min(left, e->GetLeft());
      top = std::min(top, e->GetTop());
    }
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(Doc().State().Description, QStringLiteral("wheel chart from Test Family.fdb"));
  }
}

TEST_F(WheelChartTest, AncestorsTextsTurnAlongTheRadiusOnTheirSide) {
  src.AddPerson(1, "Root", "Person", 0);
  src.AddPerson(2, "Dad", "Person", 0);
  src.AddPerson(3, "Mum", "Other", 1);
  src.AddMarriage(10, 2, 3);
  src.AddChild(10, 1, 1);
  ASSERT_TRUE(Build(ImportKind::Wheel, 1).Built());
  TChartText* dad = TextOf("Dad Person");
  TChartText* mum = TextOf("Mum Other");
  TChartText* root = TextOf("Root Person");
  ASSERT_TRUE(dad && mum && root);
  // The father at 180 degrees reads from the outer edge towards the centre, the mother at 0
  // from the inner edge outwards: both level.
  for (const TChartText* t : {dad, mum}) {
    const int d = NormalizeRotation(t->Rotation);
    EXPECT_LE(std::min(d, 3600 - d), 100) << t->Text.toStdString();
  }
  EXPECT_LT(dad->GetRight(), root->GetLeft());
  EXPECT_GT(mum->GetLeft(), root->GetRight());
}

TEST(WheelLines, EachSideTurnsItsLinesAlongTheRadius) {
  const ChartPoint centre{2000, 2000};
  struct Case {
    WheelSide Side;
    double Angle;
    int16_t Rotation; // tenths of a degree of a single line
  };
  const Case cases[] = {
      {WheelSide::Father, 180, 0}, {WheelSide::Father, 135, 450}, {WheelSide::Father, 225, 3150},
      {WheelSide::Mother, 0, 0},   {WheelSide::Mother, 45, 3150}, {WheelSide::Mother, 315, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle);
    const auto lines = WheelLines(centre, 500, c.Side, c.Angle, 1, 20, 100);
    ASSERT_EQ(lines.size(), 1u);
    // A single line is turned by half its own angle: within a degree and a half of the box's.
    const int d = NormalizeRotation(lines[0].Rotation - c.Rotation);
    EXPECT_LE(std::min(d, 3600 - d), 15);
    const double r = std::hypot(lines[0].Corner.X - centre.X, lines[0].Corner.Y - centre.Y);
    EXPECT_NEAR(r, 500, 1);
  }
  // Several lines fan out evenly round the angle: on the father's side the first line is the
  // most clockwise-turned, each next one turned back by the same step.
  const auto fan = WheelLines(centre, 500, WheelSide::Father, 180, 4, 20, 100);
  ASSERT_EQ(fan.size(), 4u);
  // The angle per line is that of a chord of the line's height at the inner end of the box.
  const double step = NormalizeRotation(fan[1].Rotation - fan[0].Rotation);
  EXPECT_NEAR(step, 2 * std::asin(10.0 / 400) * 572.96, 1.5);
  for (size_t i = 2; i < fan.size(); ++i)
    EXPECT_NEAR(NormalizeRotation(fan[i].Rotation - fan[i - 1].Rotation), step, 1);
  EXPECT_LT(fan.front().Corner.Y, centre.Y);
  EXPECT_GT(fan.back().Corner.Y, centre.Y);
}

TEST(WheelLines, ALineTallerThanItsCircleStillGetsAPlace) {
  // 60 units of line on a circle of radius 10: the angle per line is clamped to half a turn.
  const auto lines = WheelLines({0, 0}, 10, WheelSide::Mother, 0, 2, 60, 5);
  ASSERT_EQ(lines.size(), 2u);
  for (const WheelLine& l : lines) {
    EXPECT_GE(l.Rotation, 0);
    EXPECT_LT(l.Rotation, 3600);
    EXPECT_NEAR(std::hypot(l.Corner.X, l.Corner.Y), 10, 1);
  }
  EXPECT_NE(lines[0].Corner, lines[1].Corner);
  // On the father's side the radius less the box's width may even be negative.
  const auto inside = WheelLines({0, 0}, 10, WheelSide::Father, 180, 3, 20, 50);
  EXPECT_EQ(inside.size(), 3u);
}

TEST(SeparatorAngles, StopWhereNeighboursWouldMerge) {
  EXPECT_EQ(SeparatorAngles(1, 100), (std::vector<double>{0, 180}));
  EXPECT_EQ(SeparatorAngles(2, 100), (std::vector<double>{90, 270}));
  EXPECT_EQ(SeparatorAngles(3, 100), (std::vector<double>{45, 135, 225, 315}));
  // At radius 1000 the circle is 6283 units round: 4096 separators fit a unit apart, 8192 not.
  EXPECT_EQ(SeparatorAngles(13, 1000).size(), 4096u);
  EXPECT_TRUE(SeparatorAngles(14, 1000).empty());
  // A generation deep enough to overflow any integer count draws nothing.
  EXPECT_TRUE(SeparatorAngles(200, 1e6).empty());
}

} // namespace
} // namespace sylvoran
