/*
 * Checks the button bar editing and layout functions through the fixed bar SmallBar, which has
 * four buttons and three separators and is named by TextOf. ButtonBarLists splits a bar into the
 * buttons shown on it and the hidden ones offered in a sorted list. Hidden separators form a pool
 * that is offered as a single space entry. Moves between and within the two lists must give back a
 * bar through Bar(), in the same order when the lists are opened again on it. Stored layouts are
 * also checked to read back as the same bar, and the drop row of a drag to snap to the nearest row
 * boundary.
 */
#include "editor/ButtonBarLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace sylvoran {
namespace {

// A bar of four buttons and three separators: A, |1, B shown; C, |2, |3, D hidden. The
// texts sort differently from the names: D is "Alpha", C is "Zulu".
std::vector<BarButton> SmallBar() {
  // Each entry is a name, whether it is a separator, and whether it is shown on the bar.
  return {{"A", false, true},    {"Sep1", true, true},  {"B", false, true}, {"C", false, false},
          {"Sep2", true, false}, {"Sep3", true, false}, {"D", false, false}};
}

QString TextOf(const QString& name) {
  if (name == u"C") {
    return QStringLiteral("Zulu");
  }
  if (name == u"D") {
    return QStringLiteral("Alpha");
  }
  return QStringLiteral("Button ") + name;
}

// The lists are built from the bar, with TextOf giving each button's text and "<space>" as the
// text of the space entry.
ButtonBarLists Lists(const std::vector<BarButton>& bar = SmallBar()) {
  return ButtonBarLists(bar, TextOf, QStringLiteral("<space>"));
}

using Names = std::vector<QString>;
const QString kSpace;

TEST(ButtonBarLists, MovesBetweenAndWithinTheLists) {
  struct Case {
    const char* What;
    std::function<void(ButtonBarLists&)> Do;
    Names Available;
    Names OnBar;
    size_t Pool;
  };
  // As the bar stands, the pool holds the hidden Sep2 and Sep3. The available list is sorted by
  // text, D ("Alpha") before C ("Zulu"), with the space entry always first.
  const Case cases[] = {
      {"as the bar stands: the space entry sorts first, then by text", [](ButtonBarLists&) {},
       Names{kSpace, "D", "C"}, Names{"A", "Sep1", "B"}, 2},
      {"a button dragged between two others", [](ButtonBarLists& l) { l.MoveToBar({1}, 1); },
       Names{kSpace, "C"}, Names{"A", "D", "Sep1", "B"}, 2},
      {"the space entry dragged in twice uses two separators, then disappears",
       [](ButtonBarLists& l) {
         // The first drag places Sep2 at row 0 and the second places Sep3 in front of it. The
         // empty pool then removes the space entry.
         l.MoveToBar({0}, 0);
         EXPECT_EQ(l.Available(), (Names{kSpace, "D", "C"})); // one left in the pool
         l.MoveToBar({0}, 0);
       },
       Names{"D", "C"}, Names{"Sep3", "Sep2", "A", "Sep1", "B"}, 0},
      {"several entries at once keep their order and follow each other",
       [](ButtonBarLists& l) {
         // Rows are taken in list order, whatever the order they are given in: space (Sep2), D and
         // C are appended from bar row 3.
         l.MoveToBar({2, 0, 1}, 3);
       },
       Names{kSpace}, Names{"A", "Sep1", "B", "Sep2", "D", "C"}, 1},
      {"a dragged space entry with an empty pool inserts nothing",
       [](ButtonBarLists& l) {
         l.MoveToBar({0}, 0);
         l.MoveToBar({0}, 0);
         l.MoveToBar({0}, 0); // row 0 is now "D"
       },
       Names{"C"}, Names{"D", "Sep3", "Sep2", "A", "Sep1", "B"}, 0},
      {"a separator taken off returns to the pool; a button is sorted in",
       [](ButtonBarLists& l) {
         // Sep1 goes back into the pool, so the pool holds 3, and B ("Button B") sorts in between
         // "Alpha" and "Zulu".
         l.MoveToAvailable({1, 2});
       },
       Names{kSpace, "D", "B", "C"}, Names{"A"}, 3},
      {"the space entry comes back with the first returned separator",
       [](ButtonBarLists& l) {
         // Sep2 and then Sep3 go onto the bar. Returning Sep3 refills the pool with one separator,
         // and the space entry comes back.
         l.MoveToBar({0, 0}, 0); // the same row twice counts once
         l.MoveToBar({0}, 0);
         l.MoveToAvailable({0});
       },
       Names{kSpace, "D", "C"}, Names{"Sep2", "A", "Sep1", "B"}, 1},
      {"an entry moved down the bar lands before the row it was dropped on",
       [](ButtonBarLists& l) { l.MoveWithinBar({0}, 2); }, Names{kSpace, "D", "C"},
       Names{"Sep1", "A", "B"}, 2},
      {"entries moved to the end",
       [](ButtonBarLists& l) {
         // Rows 0 and 1 (A, Sep1) are dropped at row 3, past the last row, so they go to the end
         // in their bar order, followed by... B stays first: the result is B, A, Sep1.
         l.MoveWithinBar({0, 1}, 3);
       },
       Names{kSpace, "D", "C"}, Names{"B", "A", "Sep1"}, 2},
      {"entries moved to the top",
       [](ButtonBarLists& l) {
         // Rows are given as 2 and 1 but move in bar order, so Sep1 ends up before B at the top.
         l.MoveWithinBar({2, 1}, 0);
       },
       Names{kSpace, "D", "C"}, Names{"Sep1", "B", "A"}, 2},
      {"rows outside the lists are ignored",
       [](ButtonBarLists& l) {
         l.MoveToBar({-1, 7}, 99);
         l.MoveToAvailable({3, -2});
         l.MoveWithinBar({5}, -4);
       },
       Names{kSpace, "D", "C"}, Names{"A", "Sep1", "B"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ButtonBarLists lists = Lists();
    c.Do(lists);
    EXPECT_EQ(lists.Available(), c.Available);
    EXPECT_EQ(lists.OnBar(), c.OnBar);
    EXPECT_EQ(lists.PoolSize(), c.Pool);
  }
}

TEST(ButtonBarLists, BarShowsTheBarListThenHidesTheRest) {
  ButtonBarLists lists = Lists();
  // Row 0 of the available list is the space entry, so Sep2 and then C go to the top. Row 2 of the
  // bar is then A, which is removed.
  lists.MoveToBar({0, 2}, 0); // a separator and C
  lists.MoveToAvailable({2}); // A
  const std::vector<BarButton> expected = {
      {"Sep2", true, true}, {"C", false, true},  {"Sep1", true, true}, {"B", false, true},
      {"D", false, false},  {"A", false, false}, {"Sep3", true, false}};
  // Bar() lists the shown entries in bar order, then hides the available buttons in their sorted
  // order, then the pool separator Sep3 that is left.
  EXPECT_EQ(lists.Bar(), expected);
  // Opening the dialog again on that bar shows the same lists.
  ButtonBarLists again = Lists(lists.Bar());
  EXPECT_EQ(again.OnBar(), lists.OnBar());
  EXPECT_EQ(again.Available(), (Names{kSpace, "D", "A"}));
}

TEST(ButtonBarLists, NoSpaceEntryWithoutHiddenSeparators) {
  // Only Sep1 is a separator and it is shown, so the pool is empty and no space entry is offered.
  const ButtonBarLists lists =
      Lists({{"A", false, true}, {"Sep1", true, true}, {"C", false, false}});
  EXPECT_EQ(lists.Available(), Names{"C"});
  EXPECT_EQ(lists.PoolSize(), 0u);
}

TEST(ButtonBarLayout, StoredLayoutRearrangesTheDesignedBar) {
  using Stored = std::vector<ToolBarButtonSetting>;
  struct Case {
    const char* What;
    Stored In;
    std::vector<BarButton> Bar;
  };
  // A stored entry is a position, a visibility flag and a name. The buttons a layout does not name
  // keep their designed order but are hidden and added after the stored ones.
  const Case cases[] = {
      {"nothing stored: as designed", {}, SmallBar()},
      {"order and visibility as stored; unknown names ignored; new buttons hidden at the end",
       Stored{{0, true, "D"},
              {1, false, "A"},
              {2, true, "Gone"},
              {3, true, "Sep2"},
              {4, true, "C"},
              {5, false, "Sep1"}},
       {{"D", false, true},
        {"A", false, false},
        {"Sep2", true, true},
        {"C", false, true},
        {"Sep1", true, false},
        {"B", false, false},
        {"Sep3", true, false}}},
      {"entries out of order are sorted by position; the first entry of a name counts",
       Stored{{7, true, "B"}, {2, true, "A"}, {1, false, "A"}, {5, true, "D"}},
       {{"A", false, true},
        {"D", false, true},
        {"B", false, true},
        {"Sep1", true, false},
        {"C", false, false},
        {"Sep2", true, false},
        {"Sep3", true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<BarButton> bar = ApplyStoredLayout(SmallBar(), c.In);
    EXPECT_EQ(bar, c.Bar);
    // What is stored reads back as the same bar.
    EXPECT_EQ(ApplyStoredLayout(SmallBar(), StoredLayout(bar)), bar);
  }
}

TEST(ButtonBarLayout, DropRowIsTheNearestRowBoundary) {
  struct Case {
    int Y, TopRow, Count, Row;
  };
  // With rows 20 high, y 9 is under half a row and gives 0, while 10 and 31 round up to 1 and 2. A
  // y of 95 would be row 5 but is held at the count 3, and negative y gives 0. With a top row of
  // 4, y 25 gives 4 + 1 = 5; with a top row of 8 the 9 is held at the count.
  const Case cases[] = {
      {0, 0, 5, 0},  {9, 0, 5, 0},   {10, 0, 5, 1}, {31, 0, 5, 2},
      {95, 0, 3, 3}, {-15, 0, 5, 0}, {25, 4, 9, 5}, {25, 8, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.Y << " top " << c.TopRow);
    EXPECT_EQ(DropRow(c.Y, 20, c.TopRow, c.Count), c.Row);
  }
  // An item height of 0 gives the count, so the drop goes at the end.
  EXPECT_EQ(DropRow(50, 0, 0, 4), 4); // no item height: the end
}

} // namespace
} // namespace sylvoran
