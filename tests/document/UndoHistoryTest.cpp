// The undo history window: rows, texts, the selection of a click and the jump on OK.

#include "../support/TestServices.h"
#include "chart/ChartShape.h"
#include "document/ChartDocument.h"
#include "document/UndoHistoryRows.h"
#include "document/ui/HistoryForm.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Elapsed time is shown as minutes and seconds up to a whole hour: 425 seconds are 7 minutes 5
// seconds, so "07:05"; 3600 seconds still give "60:00", and one second more switches to "> 1 hr".
TEST(UndoHistory, ElapsedText) {
  const QDateTime then(QDate(2026, 5, 1), QTime(10, 0, 0));
  const struct {
    int Seconds;
    const char* Text;
  } cases[] = {{0, "00:00"}, {425, "07:05"}, {3600, "60:00"}, {3601, "> 1 hr"}, {86400, "> 1 hr"}};
  for (const auto& c : cases) {
    EXPECT_EQ(HistoryElapsedText(then, then.addSecs(c.Seconds)), QString::fromLatin1(c.Text));
  }
}

// The caption gets a capital first letter. A description is added after it, and the whole text is
// cut to 45 characters ending in "...". The first description is a quote, 58 letters and a quote,
// so 60 characters; "Edit " plus 60 is 65, which is cut to 45.
TEST(UndoHistory, OperationText) {
  TChartState state;
  state.Caption = QStringLiteral("move");
  EXPECT_EQ(HistoryOperationText(state), QStringLiteral("Move"));
  state.Caption = QStringLiteral("edit");
  state.Description = QStringLiteral("\"") + QString(58, QLatin1Char('a')) + QStringLiteral("\"");
  const QString text = HistoryOperationText(state);
  EXPECT_EQ(text.size(), 45);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Edit \"aaa")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("a...")));
  state.Description = QString(40, QLatin1Char('b')); // "Edit " + 40 = 45: not cut
  EXPECT_EQ(HistoryOperationText(state).size(), 45);
  EXPECT_FALSE(HistoryOperationText(state).endsWith(QStringLiteral("...")));
}

// Six states: rows 1 (state 5, newest) to 5 (state 1).
TEST(UndoHistory, ClickSelectsStepsToUndoOrRedo) {
  // UndoIndex is the current state and Row the clicked row. First and Last are the rows the click
  // selects, Redo tells whether they are redone, and Target is the state index the jump ends at.
  // With six states, row r shows state 6 - r.
  struct Case {
    int UndoIndex;
    int Row;
    int First, Last;
    bool Redo;
    int Target;
  };
  // Trace of the first case: the current state 5 is row 1. Clicking row 3 (state 3) selects rows 1
  // to 3 to undo, and the target is 2, the state below the clicked one. When undoing, Target is
  // the clicked state minus one; when redoing, it is the clicked state itself.
  const Case cases[] = {
      {5, 3, 1, 3, false, 2}, // current at the top: three undos
      {5, 1, 1, 1, false, 4}, // the current row: one undo
      {2, 1, 1, 3, true, 5},  // newer rows: redo down to above the current one
      {2, 4, 4, 4, false, 1}, {2, 5, 4, 5, false, 0},
      {0, 5, 5, 5, true, 1}, // all undone: every row is a redo
      {0, 2, 2, 5, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.UndoIndex << " row " << c.Row);
    const THistorySelection s = HistoryClick(6, c.UndoIndex, c.Row);
    EXPECT_EQ(s.FirstRow, c.First);
    EXPECT_EQ(s.LastRow, c.Last);
    EXPECT_EQ(s.Redo, c.Redo);
    EXPECT_EQ(s.TargetIndex, c.Target);
  }
  // With nothing clicked, the selection is the current row as one undo. If everything is undone
  // (index 0), it is row 5, state 1, as one redo. Passing true as the second argument gives the
  // caption with two spaces before the count.
  const THistorySelection top = HistoryInitialSelection(6, 5);
  EXPECT_EQ(top.FirstRow, 1);
  EXPECT_FALSE(top.Redo);
  EXPECT_EQ(HistoryButtonCaption(top, false), QStringLiteral("Undo (1)"));
  const THistorySelection none = HistoryInitialSelection(6, 0);
  EXPECT_EQ(none.FirstRow, 5);
  EXPECT_TRUE(none.Redo);
  EXPECT_EQ(HistoryButtonCaption(none, false), QStringLiteral("Redo (1)"));
  EXPECT_EQ(HistoryButtonCaption(HistoryClick(6, 5, 3), true), QStringLiteral("Undo  (3)"));
}

// Five adds are made, one minute apart on the fake clock, so states 1 to 5 exist besides the base
// state. The form is filled 30 seconds after the last add: row 1 (state 5) shows "00:30" and row 5
// (state 1), made four minutes earlier, shows "04:30".
TEST(UndoHistory, WindowJumpsSeveralSteps) {
  testing::FakeClock clock;
  ChartDocument doc;
  doc.TimeSource = &clock;
  for (int i = 0; i < 5; ++i) {
    clock.Current = clock.Current.addSecs(60);
    doc.CopyElementList(uaAdd, QStringLiteral("rectangle"));
    doc.AddElement(std::make_unique<TChartShape>(-1));
  }
  THistoryForm form;
  form.Fill(doc, clock.Current.addSecs(30));
  QTableWidget* grid = form.Grid();
  ASSERT_EQ(grid->rowCount(), 6);
  EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("5"));
  EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("00:30"));
  EXPECT_EQ(grid->item(5, 1)->text(), QStringLiteral("04:30"));
  EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("Add rectangle"));
  EXPECT_EQ(form.OkButton()->text(), QStringLiteral("Undo (1)"));
  form.ClickRow(3);
  EXPECT_EQ(form.OkButton()->text(), QStringLiteral("Undo  (3)"));
  // Clicking row 3 selects three undos, so the jump lands on state 2 with two elements. The six
  // states stay in the history for later redo.
  ASSERT_TRUE(form.Apply(doc));
  EXPECT_EQ(doc.UndoIndex(), 2);
  EXPECT_EQ(doc.Elements().size(), 2u);
  EXPECT_EQ(doc.UndoStates().size(), 6u); // states are not removed

  // After the jump the current state 2 sits at row 4, so row 1 is a redo row; applying it redoes
  // up to state 5.
  form.Fill(doc, clock.Current);
  form.ClickRow(1);
  EXPECT_TRUE(form.OkButton()->text().startsWith(QStringLiteral("Redo ")));
  ASSERT_TRUE(form.Apply(doc));
  EXPECT_EQ(doc.UndoIndex(), 5);
}

} // namespace
} // namespace sylvoran
