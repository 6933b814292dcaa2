// Undo and redo over chart state snapshots.

#include "../support/TestServices.h"
#include "ChartBytes.h"
#include "document/ChartDocument.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <unordered_set>

namespace sylvoran {
namespace {

using testing::FakeClock;
using testing::ScriptedMessageService;
using testing::ScriptedProgress;

// Every state of the history keeps the rules, owns its own elements, and the history never
// holds more states than the levels allow.
void ExpectSoundHistory(const ChartDocument& doc) {
  // Holds every element address met so far across all states. An address that comes up twice means
  // two states share one element object.
  std::unordered_set<const TChartElement*> seen;
  for (size_t i = 0; i < doc.UndoStates().size(); ++i) {
    const TChartState& state = *doc.UndoStates()[i];
    EXPECT_EQ(CheckStateInvariants(state), QString()) << "state " << i;
    ForEachElement(state.Elements, [&](TChartElement& e) {
      EXPECT_TRUE(seen.insert(&e).second) << "element shared between states";
    });
  }
  // Negative levels count as 0. With levels 3 the history may hold 4 states, the base state plus
  // three steps. The front state is the base, so it has no caption.
  EXPECT_LE(doc.UndoStates().size(), static_cast<size_t>(std::max(doc.UndoLevels(), 0) + 1));
  EXPECT_TRUE(doc.UndoStates().front()->Caption.isEmpty());
  EXPECT_GE(doc.UndoIndex(), 0);
  EXPECT_LE(doc.UndoIndex(), doc.UndoLast());
}

// Edits of the kinds the editor makes, each recorded first.
class Editor {
public:
  // Each edit calls CopyElementList before changing anything, which records the chart as it was so
  // that the edit can be undone.
  explicit Editor(ChartDocument& doc) : doc_(doc) {}

  void AddBox() {
    doc_.CopyElementList(uaAdd, QStringLiteral("rectangle"));
    // Next moves x on by 30 on each call, so new boxes start at 30, 60, 90 and so on.
    doc_.AddElement(testing::MakeBox(-1, Next(), 0, 20, 10));
  }
  // A line joined at both ends to two boxes (made when there are fewer).
  void AddJoinedLine() {
    std::vector<TChartElement*> boxes;
    for (const auto& e : doc_.Elements()) {
      if (e->Kind == ekBox) {
        boxes.push_back(e.get());
      }
    }
    // With fewer than two boxes, this call makes two boxes and no line. So the first call on an
    // empty chart adds boxes and the second adds the line, which JoinsSurviveUndoAndRedo relies
    // on.
    if (boxes.size() < 2) {
      AddBox();
      AddBox();
      return;
    }
    doc_.CopyElementList(uaJoin, {});
    auto line = testing::MakeLine(-1, boxes[0]->Left, 0, boxes[1]->Left, 0);
    // The second argument picks the line end: true joins the start to the first box, false joins
    // the end to the second box.
    boxes[0]->AddJoin(line.get(), true);
    boxes[1]->AddJoin(line.get(), false);
    doc_.AddElement(std::move(line));
  }
  void MoveAll() {
    doc_.CopyElementList(uaMove, QStringLiteral("multiple elements"));
    for (const auto& e : doc_.Elements()) {
      e->Left += 5;
    }
  }
  void DeleteFirst() {
    if (doc_.Elements().empty()) {
      return;
    }
    doc_.CopyElementList(uaDelete, {});
    ElementList gone;
    // Taking the element out of the chart leaves it owned by gone. Its joins are untied before
    // gone is destroyed at the end of the method, so no line is left pointing at a freed element.
    gone.push_back(doc_.TakeElement(doc_.Elements().front().get()));
    ForEachElement(gone, [](TChartElement& e) { e.UntieJoins(); });
  }
  // The first two top-level elements become a group; their joins stay.
  void GroupFirstTwo() {
    if (doc_.Elements().size() < 2) {
      return;
    }
    doc_.CopyElementList(uaGroup, {});
    auto group = std::make_unique<TChartGroup>(-1);
    // Each take removes index 0 and shifts the list, so taking index 0 twice gets the first two
    // elements. The bounds are worked out before the group goes into the chart.
    group->AddChild(doc_.TakeElement(doc_.Elements()[0].get()));
    group->AddChild(doc_.TakeElement(doc_.Elements()[0].get()));
    group->CalcGroupBounds();
    doc_.AddElement(std::move(group));
  }

private:
  int32_t Next() { return x_ += 30; }
  ChartDocument& doc_;
  int32_t x_ = 0;
};

// A long random walk of edits, undos, redos and jumps, with every rule checked after each step
// and new ids never taken from elements that exist in any state.
TEST(Undo, InvariantsHoldForEveryLevelLimit) {
  // Each level limit gets its own fixed seed (levels + 7), so a failing walk replays the same way.
  // Of the nine outcomes, five are edits, two are undo (so undo comes twice as often as redo), one
  // is redo and one is a jump to any state from 0 to UndoLast.
  for (int levels : {0, 1, 3, 50}) {
    SCOPED_TRACE(levels);
    ChartDocument doc;
    doc.SetUndoLevels(levels);
    Editor editor(doc);
    std::mt19937 random(static_cast<unsigned>(levels) + 7);
    for (int step = 0; step < 300; ++step) {
      const int32_t nextBefore = doc.NextElementId();
      const bool couldUndo = doc.CanUndo();
      switch (random() % 9) {
      case 0:
        editor.AddBox();
        break;
      case 1:
        editor.AddJoinedLine();
        break;
      case 2:
        editor.MoveAll();
        break;
      case 3:
        editor.DeleteFirst();
        break;
      case 4:
        editor.GroupFirstTwo();
        break;
      case 5:
      case 6:
        // Undo must report success exactly when CanUndo said so before the call.
        EXPECT_EQ(doc.Undo(), couldUndo);
        break;
      case 7:
        doc.Redo();
        break;
      default:
        doc.JumpToState(static_cast<int>(random() % (doc.UndoLast() + 1)));
        break;
      }
      ExpectSoundHistory(doc);
      // With levels 0 the history stays a single state with no undo or redo, and the next id never
      // goes back.
      if (levels == 0) {
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_FALSE(doc.CanRedo());
        EXPECT_EQ(doc.UndoStates().size(), 1u);
        EXPECT_GE(doc.NextElementId(), nextBefore);
      }
      // Stops at the first failing step and names it, rather than piling up failures from every
      // later step.
      if (HasFailure()) {
        FAIL() << "at step " << step;
      }
    }
  }
}

// One add and five moves are six steps, but levels 3 keep only the base and the three newest
// states, 4 in all. Each undo takes back one move of +5, so three undos leave the first element 15
// to the left, and the add and the first two moves can no longer be undone.
TEST(Undo, LevelLimitKeepsTheNewestSteps) {
  ChartDocument doc;
  doc.SetUndoLevels(3);
  Editor editor(doc);
  editor.AddBox();
  for (int i = 0; i < 5; ++i) {
    editor.MoveAll();
  }
  EXPECT_EQ(doc.UndoStates().size(), 4u);
  const int32_t left = doc.Elements()[0]->Left;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.UndoCaption(), QStringLiteral("move"));
    EXPECT_TRUE(doc.Undo());
  }
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_TRUE(doc.UndoCaption().isEmpty());
  EXPECT_FALSE(doc.Undo());
  EXPECT_EQ(doc.Elements()[0]->Left, left - 15);
}

// Undoing the move and then adding a box drops the move from the history. That leaves the base,
// the first add and the new add: 3 states.
TEST(Undo, NewStepAfterUndoLosesTheRedoBranch) {
  ChartDocument doc;
  Editor editor(doc);
  editor.AddBox();
  editor.MoveAll();
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.CanRedo());
  EXPECT_EQ(doc.RedoCaption(), QStringLiteral("move"));
  editor.AddBox();
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_TRUE(doc.RedoCaption().isEmpty());
  EXPECT_EQ(doc.UndoStates().size(), 3u);
  EXPECT_EQ(doc.UndoStates()[2]->Caption, QStringLiteral("add"));
}

// The first AddJoinedLine makes two boxes and the second adds the line; then all three move. The
// sequence undoes the move and the line, redoes both, then undoes the move. States with fewer than
// three elements have no line to check.
TEST(Undo, JoinsSurviveUndoAndRedo) {
  ChartDocument doc;
  Editor editor(doc);
  editor.AddJoinedLine(); // two boxes
  editor.AddJoinedLine(); // the line
  editor.MoveAll();
  for (bool undo : {true, true, false, false, true}) {
    ASSERT_TRUE(undo ? doc.Undo() : doc.Redo());
    if (doc.Elements().size() < 3) {
      continue;
    }
    // After each restore, the line and the boxes must refer to each other as objects of the
    // current chart, not of another state.
    const auto& line = static_cast<const TChartLine&>(*doc.Elements()[2]);
    EXPECT_EQ(line.StartElement, doc.Elements()[0].get());
    EXPECT_EQ(line.EndElement, doc.Elements()[1].get());
    ASSERT_EQ(doc.Elements()[0]->Joins.size(), 1u);
    EXPECT_EQ(doc.Elements()[0]->Joins[0].Line, &line);
  }
}

// Three boxes get ids 1 to 3. After two undos only box 1 is left, so the next id is 2 again and
// the new box takes it.
TEST(Undo, IdsContinueFromTheRestoredState) {
  ChartDocument doc;
  Editor editor(doc);
  editor.AddBox(); // id 1
  editor.AddBox(); // id 2
  editor.AddBox(); // id 3
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.NextElementId(), 2);
  editor.AddBox();
  EXPECT_EQ(doc.Elements().back()->Id, 2);
  EXPECT_EQ(CheckStateInvariants(doc.State()), QString());
}

// Cancelling a paste placement: the state left is freed, nothing to redo, and whoever holds
// references to its elements is told before they go.
TEST(Undo, UndoWithoutCommandDiscardsTheStateLeft) {
  // Undo(false) goes back to the state before the paste and frees the state left behind, so there
  // is nothing to redo. Two states remain, the base and the add.
  ChartDocument doc;
  Editor editor(doc);
  editor.AddBox();
  doc.CopyElementList(uaPaste, {});
  const TChartElement* pasted = doc.AddElement(testing::MakeBox(-1, 500, 500, 10, 10));
  int notices = 0;
  doc.BeforeStateChange = [&] {
    ++notices;
    // Still alive here: reading it must be safe.
    EXPECT_EQ(pasted->Left, 500);
  };
  ASSERT_TRUE(doc.Undo(false));
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.UndoStates().size(), 2u);
  EXPECT_EQ(doc.Elements().size(), 1u);
  EXPECT_EQ(doc.UndoCaption(), QStringLiteral("add"));
}

// Recording an edit sends no notice. Undo, Redo and JumpToState send one each, making 3, and the
// later Redo and Clear bring the count to 5.
TEST(Undo, EveryStateChangeIsAnnounced) {
  ChartDocument doc;
  Editor editor(doc);
  int notices = 0;
  doc.BeforeStateChange = [&] { ++notices; };
  editor.AddBox();
  editor.MoveAll();
  EXPECT_EQ(notices, 0); // recording keeps the live elements
  doc.Undo();
  doc.Redo();
  doc.JumpToState(0);
  EXPECT_EQ(notices, 3);
  doc.Redo();
  doc.Clear();
  EXPECT_EQ(notices, 5);
}

// Six steps with one of them undone. Lowering the levels to 2 drops the redo step and keeps three
// states, so exactly two undos are left.
TEST(Undo, LoweringTheLevels) {
  ChartDocument doc;
  Editor editor(doc);
  editor.AddBox();
  for (int i = 0; i < 5; ++i) {
    editor.MoveAll();
  }
  ASSERT_TRUE(doc.Undo()); // one redo step
  doc.SetUndoLevels(2);
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.UndoStates().size(), 3u);
  EXPECT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.CanUndo());
  ExpectSoundHistory(doc);

  // Levels 0 turn undo off and keep the chart as it is.
  doc.Redo();
  // The chart is redone one step first; level 0 must then keep that chart as it is and drop only
  // the history.
  const size_t count = doc.Elements().size();
  doc.SetUndoLevels(0);
  EXPECT_EQ(doc.UndoStates().size(), 1u);
  EXPECT_EQ(doc.Elements().size(), count);
  editor.MoveAll();
  EXPECT_FALSE(doc.CanUndo());
}

TEST(Undo, SavingClearsTheHistoryWhenAsked) {
  QTemporaryDir dir;
  ScriptedMessageService messages;
  ScriptedProgress progress;
  // The save comes after an undo, so there is both an undo and a redo step. With clears the save
  // empties the history both ways; either way the live elements stay the same objects.
  for (bool clears : {true, false}) {
    SCOPED_TRACE(clears);
    ChartDocument doc;
    Editor editor(doc);
    editor.AddBox();
    editor.MoveAll();
    ASSERT_TRUE(doc.Undo());
    const TChartElement* live = doc.Elements()[0].get();
    ASSERT_TRUE(doc.SaveAs(dir.filePath(QStringLiteral("a.syd")), messages, progress, clears));
    EXPECT_EQ(doc.CanUndo(), !clears);
    EXPECT_EQ(doc.CanRedo(), !clears);
    EXPECT_EQ(doc.Elements()[0].get(), live);
    ExpectSoundHistory(doc);
  }
}

TEST(Undo, StatesRecordTimeAndDescription) {
  FakeClock clock;
  ChartDocument doc;
  doc.TimeSource = &clock;
  clock.Current = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
  // The caption comes from the action code and the description is stored as passed. The time is
  // read from TimeSource, here the fake clock.
  doc.CopyElementList(uaFont, QStringLiteral("\"Ann\""));
  EXPECT_EQ(doc.State().Caption, QStringLiteral("font"));
  EXPECT_EQ(doc.State().Description, QStringLiteral("\"Ann\""));
  EXPECT_EQ(doc.State().ActionCode, uaFont);
  EXPECT_EQ(doc.State().Time, clock.Current);
  EXPECT_EQ(UndoActionCaption(uaUnjoin), QStringLiteral("unjoin"));
  EXPECT_EQ(UndoActionCaption(uaFileDrop), QStringLiteral("file drop"));
}

// A snapshot copies element records only: pictures and texts are shared with the live chart.
TEST(Undo, SnapshotsShareHeavyData) {
  ChartDocument doc;
  auto image = std::make_unique<TChartImage>(-1);
  image->Picture = TPicture::FromBmp(testing::TinyBmp(64, 9, 9, 9));
  doc.AddElement(std::move(image));
  doc.AddElement(testing::MakeText(-1, QString(1000, QLatin1Char('x')), 0, 0));
  doc.CopyElementList(uaMove, {});
  // UndoStates()[0] holds the copy made by CopyElementList. The image and text copies are separate
  // objects, yet the picture pointer and the QString character data are the same as in the live
  // chart.
  const TChartState& before = *doc.UndoStates()[0];
  const auto& liveImage = static_cast<const TChartImage&>(*doc.Elements()[0]);
  const auto& copyImage = static_cast<const TChartImage&>(*before.Elements[0]);
  EXPECT_NE(&liveImage, &copyImage);
  EXPECT_EQ(liveImage.Picture.get(), copyImage.Picture.get());
  const auto& liveText = static_cast<const TChartText&>(*doc.Elements()[1]);
  const auto& copyText = static_cast<const TChartText&>(*before.Elements[1]);
  EXPECT_EQ(liveText.Text.constData(), copyText.Text.constData());
}

} // namespace
} // namespace sylvoran
