// Descendant trees built from a small in-memory family: boxes, marriages, children, bars and
// joins, duplicates, privacy, events and pictures, statistics, undo and the faults that must not
// happen with bad data.

#include "../support/TestServices.h"
#include "MemorySource.h"

#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/Selection.h"
#include "document/ChartDocument.h"
#include "editor/TreeApply.h"
#include "settings/Preferences.h"
#include "treeimport/TreeImport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>

namespace sylvoran {
namespace {

using testing::MemoryFamilySource;

// Builds descendant charts from a MemoryFamilySource through BuildDescendantChart and checks the
// elements produced by kind, text, geometry, links, joins, undo state and messages. The fixture
// owns the source, preferences, document, scripted message and progress services, fake clock,
// selection and options. SetUp wires the clock and selection into the options before any test adds
// records, so every build sees them. Helpers walk the document with ForEachElement and filter by
// kind or exact text, so tests can query the chart without knowing how groups nest. Tests that
// vary a preference in a loop build into a local ChartDocument on each pass, so one pass's
// elements never mix into the next.
class DescendantTreeTest : public ::testing::Test {
protected:
  // Grid and statistics start off so positions are not snapped and no statistics block appears
  // unless a test turns it on; the clock and selection are passed by pointer, so they must stay
  // alive for every build.
  void SetUp() override {
    prefs.GridOn = false;
    prefs.RootSelection.AddStatistics = false;
    options.TimeSource = &clock;
    options.Edit.selection = &selection;
  }

  // Always targets the fixture's doc, so repeated calls in one test share that document and its
  // undo history; tests that need a separate chart call BuildDescendantChart with a local
  // document.
  DescendantChartResult Build(RecordId root) {
    return BuildDescendantChart(src, root, prefs, doc, progress, messages, options);
  }

  // Visits elements through ForEachElement and keeps those whose Kind equals kind, casting without
  // a check, so the caller must pair each kind with its matching element type.
  template <class T> std::vector<T*> All(uint8_t kind) const {
    std::vector<T*> out;
    ForEachElement(doc.Elements(), [&](TChartElement& e) {
      if (e.Kind == kind)
        out.push_back(static_cast<T*>(&e));
    });
    return out;
  }
  std::vector<TChartText*> Texts() const { return All<TChartText>(ekText); }
  std::vector<TChartLine*> Lines() const { return All<TChartLine>(ekLine); }
  // Compares whole texts exactly, so multi-line texts must be written with their \r\n breaks;
  // returning every match lets tests count repeated names.
  std::vector<TChartText*> TextsOf(const QString& text) const {
    std::vector<TChartText*> out;
    for (TChartText* t : Texts()) {
      if (t->Text == text)
        out.push_back(t);
    }
    return out;
  }
  // Gives the first exact match, or nullptr when there is none, so tests assert non-null before
  // dereferencing.
  TChartText* TextOf(const QString& text) const {
    const auto all = TextsOf(text);
    return all.empty() ? nullptr : all.front();
  }
  std::vector<TChartLine*> LinesOfStyle(uint8_t style) const {
    std::vector<TChartLine*> out;
    for (TChartLine* l : Lines()) {
      if (l->Pen.Style == style)
        out.push_back(l);
    }
    return out;
  }
  // Horizontal lines are bars in vertical trees and vertical lines are bars in horizontal trees; a
  // zero-length line would satisfy both.
  static bool Horizontal(const TChartLine* l) { return l->StartY == l->EndY; }
  static bool Vertical(const TChartLine* l) { return l->StartX == l->EndX; }

  // Root 1 and spouse 2 (family 100) with children 3, 4, 5.
  void ThreeChildren() {
    src.AddPerson(1, "Adam", "Root", 0);
    src.AddPerson(2, "Eve", "Spouse", 1);
    src.AddMarriage(100, 1, 2);
    src.AddPerson(3, "Cain", "Root", 0);
    src.AddPerson(4, "Abel", "Root", 0);
    src.AddPerson(5, "Seth", "Root", 0);
    // The last argument is the child's order within family 100, here 1, 2 and 3.
    src.AddChild(100, 3, 1);
    src.AddChild(100, 4, 2);
    src.AddChild(100, 5, 3);
  }

  // gtest creates a new fixture for each TEST_F, so the source, preferences and document start
  // fresh in every test.
  MemoryFamilySource src;
  Preferences prefs;
  ChartDocument doc;
  testing::ScriptedMessageService messages;
  testing::ScriptedProgress progress;
  testing::FakeClock clock;
  Selection selection;
  // Carries the clock, selection, picture loader, depth limit and grid question hook into the
  // build; tests set these before calling Build.
  DescendantChartOptions options;
};

TEST_F(DescendantTreeTest, RootWithoutMarriagesGivesOneBoxAndItsStatistics) {
  // Overrides the default set in SetUp so the statistics block is produced.
  prefs.RootSelection.AddStatistics = true;
  src.AddPerson(1, "John", "Smith", 0);
  // The date follows the program's locale (a German window's, say), not the system's.
  struct LocaleGuard {
    QLocale Before;
    ~LocaleGuard() { QLocale::setDefault(Before); }
  } guard;
  const QLocale german(QLocale::German, QLocale::Germany);
  QLocale::setDefault(german);
  const DescendantChartResult r = Build(1);
  ASSERT_TRUE(r.Built());
  EXPECT_EQ(r.People, 1);
  EXPECT_EQ(r.Families, 0);
  EXPECT_EQ(r.Generations, 1);
  ASSERT_NE(TextOf("John Smith"), nullptr);
  // The expected date comes from the fake clock in the German short format, so the check does not
  // depend on the real date or on the system locale.
  const QString date = german.toString(clock.Current.date(), QLocale::ShortFormat);
  std::vector<TChartText*> stats;
  // Each statistics text must exist and carry no database link (index -1); all of them are
  // gathered to measure the block.
  for (const char* text :
       {"This chart was prepared\r\nusing Sylvoran version 4", "Source file: Test Family.fdb",
        "People: 1", "Families: 0", "Generations: 1"}) {
    SCOPED_TRACE(text);
    TChartText* t = TextOf(QString::fromUtf8(text));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Link.DatabaseIndex, -1);
    stats.push_back(t);
  }
  ASSERT_NE(TextOf("Date: " + date), nullptr);
  stats.push_back(TextOf("Date: " + date));
  // The statistics stand below the tree, in one group with their rectangle 10 units outside.
  const auto shapes = All<TChartShape>(ekBox);
  // Only one box shape exists in this chart, so it must be the statistics frame.
  ASSERT_EQ(shapes.size(), 1u);
  const TChartShape* frame = shapes.front();
  ASSERT_NE(frame->Parent, nullptr);
  // The frame is expected as the first child of the group that also holds the texts.
  EXPECT_EQ(frame->Parent->Children.front().get(), frame);
  // Extreme starting values let the first text set every edge of the bounding box.
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const TChartText* t : stats) {
    EXPECT_EQ(t->Parent, frame->Parent);
    left = std::min(left, t->GetLeft());
    top = std::min(top, t->GetTop());
    right = std::max(right, t->GetRight());
    bottom = std::max(bottom, t->GetBottom());
  }
  // The frame sits exactly 10 units outside the texts on every side; for example texts spanning
  // 100 to 300 across give a frame from 90 to 310.
  EXPECT_EQ(frame->GetLeft(), left - 10);
  EXPECT_EQ(frame->GetTop(), top - 10);
  EXPECT_EQ(frame->GetRight(), right + 10);
  EXPECT_EQ(frame->GetBottom(), bottom + 10);
  EXPECT_GT(top, TextOf("John Smith")->GetBottom());
  // The stamp is followed by a gap of one line height.
  EXPECT_GE(TextOf("Source file: Test Family.fdb")->GetTop() -
                TextOf(QString::fromUtf8("This chart was prepared\r\n"
                                         "using Sylvoran version 4"))
                    ->GetBottom(),
            ImportLineHeight(prefs.Import));
}

TEST_F(DescendantTreeTest, ChildrenHangFromABarOrOneStraightLine) {
  // One child hangs from one straight line with no bar, while three children need exactly one
  // horizontal bar.
  struct Case {
    int Children;
    bool Bar;
  } cases[] = {{1, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Children);
    MemoryFamilySource family;
    family.AddPerson(1, "Adam", "Root", 0);
    family.AddPerson(2, "Eve", "Spouse", 1);
    family.AddMarriage(100, 1, 2);
    // Child i gets record 10 + i and order i, so the orders here start at 0.
    for (int i = 0; i < c.Children; ++i) {
      family.AddPerson(10 + i, QString("Child%1").arg(i), "Root", 0);
      family.AddChild(100, 10 + i, i);
    }
    ChartDocument chart;
    // A local source and document for each case keep the one-child chart free of the three-child
    // chart's lines.
    BuildDescendantChart(family, 1, prefs, chart, progress, messages, options);
    std::vector<TChartLine*> lines;
    ForEachElement(chart.Elements(), [&](TChartElement& e) {
      if (e.Kind == ekLine)
        lines.push_back(static_cast<TChartLine*>(&e));
    });
    const auto bars = std::count_if(lines.begin(), lines.end(), Horizontal);
    EXPECT_EQ(bars, c.Bar ? 1 : 0);
    if (!c.Bar) {
      // One line from the marriage down to the child, ending at the child's name.
      ASSERT_EQ(lines.size(), 1u);
      ASSERT_NE(lines[0]->EndElement, nullptr);
      // The end element is cast to text without a check; it is expected to be the child's name.
      EXPECT_EQ(static_cast<TChartText*>(lines[0]->EndElement)->Text, "Child0 Root");
    }
  }
}

TEST_F(DescendantTreeTest, BarsAreJoinedToTheLinesThatMeetThem) {
  ThreeChildren();
  Build(1);
  const auto lines = Lines();
  // The first horizontal line is taken as the bar, which with a single family should be the only
  // one.
  const auto bar = std::find_if(lines.begin(), lines.end(), Horizontal);
  ASSERT_NE(bar, lines.end());
  TChartLine* b = *bar;
  std::vector<TChartLine*> down; // from the bar to the children
  TChartLine* parentLine = nullptr;
  // Lines starting at the bar's Y drop to the children, and the line ending at that Y comes down
  // from the parents.
  for (TChartLine* l : lines) {
    if (l == b)
      continue;
    if (l->StartY == b->StartY)
      down.push_back(l);
    if (l->EndY == b->StartY)
      parentLine = l;
  }
  ASSERT_EQ(down.size(), 3u);
  ASSERT_NE(parentLine, nullptr);
  // Sorted by X, the outermost drops must meet the bar's ends; drops at 100, 250 and 400 need a
  // bar from 100 to 400.
  std::sort(down.begin(), down.end(), [](auto* x, auto* y) { return x->StartX < y->StartX; });
  EXPECT_EQ(b->GetLeft(), down.front()->StartX);
  EXPECT_EQ(b->GetRight(), down.back()->StartX);
  for (TChartLine* l : down) {
    EXPECT_EQ(l->StartElement, b);
    ASSERT_NE(l->EndElement, nullptr);
    EXPECT_EQ(l->EndElement->Kind, ekText);
  }
  EXPECT_EQ(parentLine->EndElement, b);
  // The bar's ends hold on to the first and last child lines.
  const bool barStartsLeft = b->StartX < b->EndX;
  EXPECT_EQ(barStartsLeft ? b->StartElement : b->EndElement, down.front());
  EXPECT_EQ(barStartsLeft ? b->EndElement : b->StartElement, down.back());
  // An empty string means the document state broke none of its invariants.
  EXPECT_EQ(QString(), CheckStateInvariants(doc.State()));
}

TEST_F(DescendantTreeTest, ParentsStandCentredOrOverTheFirstChild) {
  ThreeChildren();
  for (const bool centred : {true, false}) {
    SCOPED_TRACE(centred);
    prefs.RootSelection.Centred = centred;
    ChartDocument chart;
    BuildDescendantChart(src, 1, prefs, chart, progress, messages, options);
    std::vector<TChartLine*> lines;
    ForEachElement(chart.Elements(), [&](TChartElement& e) {
      if (e.Kind == ekLine)
        lines.push_back(static_cast<TChartLine*>(&e));
    });
    const auto bar = *std::find_if(lines.begin(), lines.end(), Horizontal);
    const auto parent = *std::find_if(lines.begin(), lines.end(), [&](TChartLine* l) {
      return l != bar && l->EndY == bar->StartY;
    });
    const int32_t first = bar->GetLeft();
    const int32_t last = bar->GetRight();
    // When centred, the parent line meets the bar's midpoint with integer division, so a bar from
    // 100 to 401 gives 100 + 301 / 2 = 250; otherwise it meets the first child's X.
    EXPECT_EQ(parent->StartX, centred ? first + (last - first) / 2 : first);
  }
}

TEST_F(DescendantTreeTest, SecondMarriagesHangFromAMarriageBar) {
  src.AddPerson(1, "Henry", "King", 0);
  src.AddPerson(2, "Anne", "First", 1);
  src.AddPerson(3, "Jane", "Second", 1);
  // The fourth argument is the marriage order, 1 and 2 here, so both marriages are valid and both
  // are walked.
  src.AddMarriage(100, 1, 2, 1, 1);
  src.AddMarriage(101, 1, 3, 2, 1);
  for (const bool connect : {true, false}) {
    SCOPED_TRACE(connect);
    prefs.RootSelection.ConnectMarriages = connect;
    ChartDocument chart;
    const auto r = BuildDescendantChart(src, 1, prefs, chart, progress, messages, options);
    EXPECT_EQ(r.Families, 2);
    std::vector<TChartLine*> lines;
    ForEachElement(chart.Elements(), [&](TChartElement& e) {
      if (e.Kind == ekLine)
        lines.push_back(static_cast<TChartLine*>(&e));
    });
    // Without connected marriages no lines appear at all, since neither marriage has children.
    if (!connect) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // From the person down to the bar, the bar, and one line down to each family.
    ASSERT_EQ(lines.size(), 4u);
    // All four lines use the marriage line pen.
    for (TChartLine* l : lines)
      EXPECT_EQ(l->Pen.Style, prefs.Import.MarriageLine.Style);
    const auto bar = *std::find_if(lines.begin(), lines.end(), Horizontal);
    int below = 0;
    for (TChartLine* l : lines) {
      if (l != bar && l->StartY == bar->StartY) {
        ++below;
        EXPECT_EQ(l->StartElement, bar);
      }
    }
    EXPECT_EQ(below, 2);
  }
}

TEST_F(DescendantTreeTest, CousinMarriageFlagsTheDuplicateOnce) {
  // The children C and D of two brothers marry each other, so D descends from the root through B
  // and also reaches the chart as C's wife.
  src.AddPerson(1, "Root", "R", 0);
  src.AddPerson(9, "Wife", "R", 1);
  src.AddMarriage(100, 1, 9);
  src.AddPerson(2, "A", "R", 0);
  src.AddPerson(3, "B", "R", 0);
  src.AddChild(100, 2, 1);
  src.AddChild(100, 3, 2);
  src.AddPerson(4, "X", "S", 1);
  src.AddPerson(5, "Y", "T", 1);
  src.AddMarriage(101, 2, 4);
  src.AddMarriage(102, 3, 5);
  src.AddPerson(6, "C", "R", 0);
  src.AddPerson(7, "D", "R", 1);
  src.AddChild(101, 6, 1);
  src.AddChild(102, 7, 1);
  src.AddMarriage(103, 6, 7);
  // Statistics are turned on so the People count also appears as a text.
  prefs.RootSelection.AddStatistics = true;
  const auto r = Build(1);
  // D is shown as C's wife and again as B's daughter, flagged there in red.
  EXPECT_EQ(TextsOf("D R").size(), 2u);
  const auto dup = TextsOf("Duplicate");
  ASSERT_EQ(dup.size(), 1u);
  EXPECT_EQ(dup[0]->Font.Colour, MakeColour(255, 0, 0));
  EXPECT_EQ(dup[0]->Link.DatabaseIndex, -1);
  // The eight people are the root, his wife, A, B, X, Y, C and D, with D counted once although she
  // is drawn twice.
  EXPECT_EQ(r.People, 8);
  EXPECT_NE(TextOf("People: 8"), nullptr);

  // Without the flag D is walked again, and C shows up a second time as her husband.
  prefs.RootSelection.FlagDuplicates = false;
  ChartDocument chart;
  const auto again = BuildDescendantChart(src, 1, prefs, chart, progress, messages, options);
  // Ten is the eight above plus D's second appearance and C's second appearance as her husband.
  EXPECT_EQ(again.People, 10);
}

TEST_F(DescendantTreeTest, SomeoneWhoDescendsFromThemselvesEndsTheWalk) {
  src.AddPerson(1, "Loop", "A", 0);
  src.AddPerson(2, "Wife", "A", 1);
  src.AddMarriage(100, 1, 2);
  src.AddPerson(3, "Son", "A", 0);
  src.AddChild(100, 3, 1);
  src.AddPerson(4, "Wife", "B", 1);
  src.AddMarriage(101, 3, 4);
  src.AddChild(101, 1, 1); // person 1 is their own grandson
  // Duplicate "Order" values of children cannot loop either: the son is listed twice.
  src.AddChild(100, 3, 1);
  // Duplicates are not flagged, so repeated people are walked again unless the loop guard stops
  // them.
  prefs.RootSelection.FlagDuplicates = false;
  const auto r = Build(1);
  ASSERT_TRUE(r.Built());
  // The root, and once below each of the two sons, not walked again there.
  EXPECT_EQ(TextsOf("Loop A").size(), 3u);
  // A loose upper bound: the test checks that the walk ends, not an exact count.
  EXPECT_LE(r.People, 10);
  // A person who descends from themselves produces no message.
  EXPECT_TRUE(messages.Log.empty());
}

TEST_F(DescendantTreeTest, DuplicateMarriageOrderSkipsTheRest) {
  src.AddPerson(1, "Many", "Wives", 0);
  for (int i = 0; i < 3; ++i) {
    src.AddPerson(10 + i, QString("Wife%1").arg(i), "W", 1);
    // Wives 0 and 1 both get marriage order 1 and wife 2 gets order 2.
    src.AddMarriage(100 + i, 1, 10 + i, i == 2 ? 2 : 1, 1);
  }
  const auto r = Build(1);
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Error);
  EXPECT_TRUE(messages.Log[0].Message.endsWith(
      " has detected a problem in this Olbran family file and cannot complete the import."));
  EXPECT_EQ(messages.Log[0].Info,
            "One or more of the marriages for person #1 has an invalid \"Order\" field.");
  // Only the first marriage is drawn: the clash at order 1 stops the walk through this person's
  // marriages, so even wife 2, whose order is unique, is left out.
  EXPECT_EQ(r.Families, 1);
  // Incomplete marks a stop caused by bad data, unlike Aborted.
  EXPECT_TRUE(r.Incomplete);
  EXPECT_NE(TextOf("Wife0 W"), nullptr);
  EXPECT_EQ(TextOf("Wife1 W"), nullptr);
  EXPECT_EQ(TextOf("Wife2 W"), nullptr);
}

TEST_F(DescendantTreeTest, TooManyGenerationsAreCutOnceWithTheMessage) {
  // The real limit (TTreeImport::kMaxDepth) is walked in the benchmark; a lower one shows the
  // behaviour here.
  options.DepthLimit = 40;
  // A chain of 45 people, each the only child in a marriage of the one before, which is five
  // generations deeper than the limit.
  const int n = options.DepthLimit + 5;
  for (int i = 1; i <= n; ++i) {
    src.AddPerson(i, QString("P%1").arg(i), "Line", 0);
    if (i < n) {
      src.AddMarriage(10000 + i, i, 0);
      src.AddChild(10000 + i, i + 1, 1);
    }
  }
  const auto r = Build(1);
  // 41 generations are the root plus 40 levels below it, so P41 is drawn and P42 is not.
  EXPECT_EQ(r.Generations, options.DepthLimit + 1);
  EXPECT_TRUE(r.Incomplete);
  // The cut is reported once.
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Message, "This chart is too big to import.");
  EXPECT_NE(TextOf(QString("P%1 Line").arg(options.DepthLimit + 1)), nullptr);
  EXPECT_EQ(TextOf(QString("P%1 Line").arg(options.DepthLimit + 2)), nullptr);
}

TEST_F(DescendantTreeTest, AbortKeepsWhatWasBuilt) {
  ThreeChildren();
  progress.AbortAtStep = 1; // the fourth descendant counted
  const auto r = Build(1);
  EXPECT_TRUE(r.Built());
  EXPECT_TRUE(r.Aborted);
  // The streamed text explains the expectation if this check fails.
  EXPECT_FALSE(r.Incomplete) << "stopped by the user, not by an error";
  EXPECT_NE(TextOf("Cain Root"), nullptr);
  EXPECT_NE(TextOf("Abel Root"), nullptr);
  EXPECT_EQ(TextOf("Seth Root"), nullptr);
  EXPECT_EQ(r.People, 4); // root, spouse and the first two children
  // Progress began once and has ended after the abort, so it is no longer running.
  EXPECT_EQ(progress.Begins, 1);
  EXPECT_FALSE(progress.Running());
  EXPECT_EQ(QString(), CheckStateInvariants(doc.State()));
}

TEST_F(DescendantTreeTest, PrivateRecordsShowOnlyThatTheyArePrivate) {
  src.AddPerson(1, "Open", "Person", 0);
  // The trailing field list marks both the spouse and the marriage as private.
  src.AddPerson(2, "Secret", "Spouse", 1, {{"Private", 1}});
  src.AddMarriage(100, 1, 2, 1, 1, {{"Private", 1}});
  Build(1);
  // The private spouse becomes an unlinked "(private)" text, and the marriage text becomes the
  // indicator followed by "(private)".
  EXPECT_NE(TextOf("(private)"), nullptr);
  EXPECT_EQ(TextOf("(private)")->Link.DatabaseIndex, -1);
  EXPECT_NE(TextOf("m. (private)"), nullptr);
  EXPECT_EQ(TextOf("Secret Spouse"), nullptr);

  // With private records included, the spouse's real name appears.
  prefs.RootSelection.PrivateRecords = true;
  ChartDocument chart;
  BuildDescendantChart(src, 1, prefs, chart, progress, messages, options);
  bool found = false;
  ForEachElement(chart.Elements(), [&](TChartElement& e) {
    found = found || (e.Kind == ekText && static_cast<TChartText&>(e).Text == "Secret Spouse");
  });
  EXPECT_TRUE(found);
}

TEST_F(DescendantTreeTest, MarriageDetailsFallBackToTheIndicator) {
  src.AddPerson(1, "A", "B", 0);
  src.AddPerson(2, "C", "D", 1);
  src.AddMarriage(100, 1, 2); // no date, no place: the details are empty
  Build(1);
  // With empty details the text is just the indicator, still linked to marriage record 100 in
  // tblMR and keeping the indicator as its import format.
  TChartText* m = TextOf("m.");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Link.TableName, "tblMR");
  EXPECT_EQ(m->Link.RecordId, 100);
  EXPECT_EQ(m->Link.ImportFormat, "m.");
}

TEST_F(DescendantTreeTest, EventsAndPictures) {
  src.AddPerson(1, "Pic", "Person", 0);
  // Event type 3 supplies the "Occupation" label used by both events.
  src.Put("tblET", 3, {{"EventType", "Occupation"}});
  src.AddEvent(30, OwnerKind::Person, 1, 1, {{"IDET", 3}, {"Desc", "Farmer"}});
  // The event added with the trailing true is expected to be left off the chart.
  src.AddEvent(31, OwnerKind::Person, 1, 2, {{"IDET", 3}, {"Desc", "Spy"}}, true);
  src.AddPicture(OwnerKind::Person, 1, "wide.png");
  src.AddPicture(OwnerKind::Person, 1, "empty.png");
  // noprint.png has its print flag false and sound.wav has an extra trailing argument; neither
  // reaches the loader, which sees only wide.png and empty.png.
  src.AddPicture(OwnerKind::Person, 1, "noprint.png", -1, false);
  src.AddPicture(OwnerKind::Person, 1, "sound.wav", -1, true, 1);
  prefs.RootSelection.IncludePictures = true;
  // With this preference a picture's print flag decides whether it is included.
  prefs.RootSelection.PicturesNeedPrintFlag = true;
  QStringList loaded;
  options.Pictures.Load = [&](const QString& path) {
    loaded << path;
    if (path == "wide.png") {
      QImage image(200, 100, QImage::Format_RGB32);
      image.fill(Qt::red);
      return image;
    }
    return QImage(); // a picture without pixels is skipped
  };
  // Each pass clears the loader log and builds a new chart, so the loaded list reflects a single
  // build.
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full);
    loaded.clear();
    prefs.RootSelection.FullResolution = full;
    ChartDocument chart;
    BuildDescendantChart(src, 1, prefs, chart, progress, messages, options);
    std::vector<TChartImage*> images;
    std::vector<QString> texts;
    ForEachElement(chart.Elements(), [&](TChartElement& e) {
      if (e.Kind == ekImage)
        images.push_back(static_cast<TChartImage*>(&e));
      if (e.Kind == ekText)
        texts.push_back(static_cast<TChartText&>(e).Text);
    });
    EXPECT_EQ(loaded, QStringList({"wide.png", "empty.png"}));
    ASSERT_EQ(images.size(), 1u);
    // The 200 by 100 image is scaled to 150 wide, keeping its 2:1 ratio, so 75 high; at full
    // resolution the stored picture keeps 200 pixels while the element stays 150.
    EXPECT_EQ(images[0]->Width, 150);
    EXPECT_EQ(images[0]->Height, 75);
    EXPECT_EQ(images[0]->Picture->Width(), full ? 200 : 150);
    EXPECT_EQ(images[0]->SourceFile, "wide.png");
    // Prefix matching tolerates anything the chart adds after the event description.
    auto has = [&](const char* s) {
      return std::any_of(texts.begin(), texts.end(),
                         [&](const QString& t) { return t.startsWith(QString::fromUtf8(s)); });
    };
    EXPECT_TRUE(has("Occupation: Farmer"));
    EXPECT_FALSE(has("Occupation: Spy"));
  }
}

TEST_F(DescendantTreeTest, OneUndoStepAndLinkedTexts) {
  ThreeChildren();
  // Starting from an empty element list lets the counts below compare against the tree alone.
  doc.Elements().clear();
  const auto r = Build(1);
  ASSERT_TRUE(doc.CanUndo());
  // The import becomes one undo step, with the import caption and a description naming the source
  // file.
  EXPECT_EQ(doc.State().Caption, UndoActionCaption(uaImport));
  EXPECT_EQ(doc.State().Description, "descendant tree from Test Family.fdb");
  EXPECT_TRUE(doc.Modified);
  ASSERT_EQ(doc.DatabaseList().size(), 1u);
  EXPECT_EQ(doc.DatabaseList()[0].FileName, src.File);
  // Every text linked to database 0 must be unlocked, and the database entry's use count must
  // equal the number of those texts.
  int linked = 0;
  for (TChartText* t : Texts()) {
    if (t->Link.DatabaseIndex == 0) {
      ++linked;
      EXPECT_EQ(t->Link.Locked, 0);
    }
  }
  EXPECT_EQ(doc.DatabaseList()[0].UseCount, linked);
  TChartText* adam = TextOf("Adam Root");
  ASSERT_NE(adam, nullptr);
  EXPECT_EQ(adam->Link.TableName, "tblIR");
  EXPECT_EQ(adam->Link.RecordId, 1);
  EXPECT_EQ(adam->Link.ImportFormat, "<GivenName> <Surname>");
  // The whole tree is the selection.
  EXPECT_EQ(selection.Count(), static_cast<int>(doc.Elements().size()));
  EXPECT_EQ(r.Elements.size(), doc.Elements().size());
  EXPECT_EQ(QString(), CheckStateInvariants(doc.State()));
  // A single undo removes all elements and the database entry together.
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Elements().empty());
  EXPECT_TRUE(doc.DatabaseList().empty());
}

TEST_F(DescendantTreeTest, GroupingKeepsJoinedLinesOutside) {
  ThreeChildren();
  struct Case {
    bool Group, Join;
    bool LinesInGroups;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, false}};
  for (const Case& c : cases) {
    // The trace reads 11, 10 or 1 for the group and join flags.
    SCOPED_TRACE(c.Group * 10 + c.Join);
    prefs.RootSelection.GroupElements = c.Group;
    prefs.RootSelection.JoinLines = c.Join;
    ChartDocument chart;
    BuildDescendantChart(src, 1, prefs, chart, progress, messages, options);
    int groups = 0;
    int groupedLines = 0;
    int joins = 0;
    ForEachElement(chart.Elements(), [&](TChartElement& e) {
      groups += e.Kind == ekGroup;
      // Only lines with a parent count, meaning lines inside some group.
      groupedLines += e.Kind == ekLine && e.Parent != nullptr;
      joins += static_cast<int>(e.Joins.size());
    });
    EXPECT_EQ(groups > 0, c.Group);
    EXPECT_EQ(groupedLines > 0, c.LinesInGroups);
    EXPECT_EQ(joins > 0, c.Join);
    EXPECT_EQ(QString(), CheckStateInvariants(chart.State()));
  }
}

TEST_F(DescendantTreeTest, GridOnPutsEveryElementOnTheGrid) {
  ThreeChildren();
  // A grandchild in the second child's own family adds another generation, with its own lines to
  // place.
  src.AddPerson(6, "Grand", "Child", 1);
  src.AddPerson(7, "Wife", "Abel", 1);
  src.AddMarriage(101, 4, 7);
  src.AddChild(101, 6, 1);
  prefs.GridOn = true;
  prefs.GridX = 20;
  prefs.GridY = 20;
  prefs.RootSelection.AddStatistics = true;
  // Boxes and statistics add shapes and texts whose corners must also land on the grid.
  prefs.RootSelection.Boxed = true;
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    prefs.RootSelection.Vertical = vertical;
    ChartDocument chart;
    BuildDescendantChart(src, 1, prefs, chart, progress, messages, options);
    ForEachElement(chart.Elements(), [&](TChartElement& e) {
      // Lines are checked at both ends; other elements are checked at Left and Top, and groups are
      // skipped.
      if (e.Kind == ekLine) {
        const auto& l = static_cast<TChartLine&>(e);
        for (int32_t v : {l.StartX, l.StartY, l.EndX, l.EndY})
          EXPECT_EQ(v % 20, 0) << "line";
      } else if (e.Kind != ekGroup) {
        EXPECT_EQ(e.Left % 20, 0) << e.Kind;
        EXPECT_EQ(e.Top % 20, 0) << e.Kind;
      }
    });
  }
}

TEST_F(DescendantTreeTest, HorizontalTreesGrowToTheRight) {
  ThreeChildren();
  prefs.RootSelection.Vertical = false;
  Build(1);
  const TChartText* adam = TextOf("Adam Root");
  std::vector<const TChartText*> kids = {TextOf("Cain Root"), TextOf("Abel Root"),
                                         TextOf("Seth Root")};
  for (const TChartText* k : kids) {
    ASSERT_NE(k, nullptr);
    // Every child starts to the right of the root's right edge.
    EXPECT_GT(k->GetLeft(), adam->GetRight());
  }
  // The children are stacked from top to bottom in their order.
  EXPECT_LT(kids[0]->GetBottom(), kids[1]->GetTop());
  EXPECT_LT(kids[1]->GetBottom(), kids[2]->GetTop());
  const auto lines = Lines();
  const auto bars = std::count_if(lines.begin(), lines.end(), Vertical);
  // In a horizontal tree the bar that joins the children is vertical.
  EXPECT_EQ(bars, 1);
}

TEST_F(DescendantTreeTest, GridQuestion) {
  src.AddPerson(1, "A", "B", 0);
  prefs.GridOn = true;
  // A spacing of 999 is chosen to differ from the line height, which the assert below confirms.
  prefs.GridY = 999;
  const int32_t lineHeight = ImportLineHeight(prefs.Import);
  ASSERT_NE(lineHeight, 999);
  int asked = 0;
  GridQuestionAnswer answer{ModalResult::Cancel, false};
  // The hook is given the line height as the proposed spacing and returns whatever answer the test
  // has set.
  options.AskGridSpacing = [&](int32_t h) {
    ++asked;
    EXPECT_EQ(h, lineHeight);
    return answer;
  };
  // Cancelling stops before anything is built: no elements, no undo step, and GridY stays
  // unchanged.
  EXPECT_EQ(Build(1).Result, DescendantChartResult::Status::Cancelled);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_TRUE(doc.Elements().empty());
  EXPECT_EQ(prefs.GridY, 999);

  // A Yes answer with the flag set puts the line height into the preferences and the document, and
  // turns QueryGridOnImport off.
  answer = {ModalResult::Yes, true};
  EXPECT_TRUE(Build(1).Built());
  EXPECT_EQ(prefs.GridY, lineHeight);
  EXPECT_EQ(doc.Settings.GridY, lineHeight);
  EXPECT_FALSE(prefs.QueryGridOnImport);
  EXPECT_EQ(asked, 2);

  // Without the question the spacing follows the fonts.
  prefs.GridY = 999;
  EXPECT_TRUE(Build(1).Built());
  EXPECT_EQ(prefs.GridY, lineHeight);
  // The count stays at 2 because the question is no longer asked once QueryGridOnImport is off.
  EXPECT_EQ(asked, 2);
}

TEST_F(DescendantTreeTest, UnknownRootChangesNothing) {
  // Record 42 was never added, so the result is NoRoot and the document is neither changed nor
  // given an undo step.
  const auto r = Build(42);
  EXPECT_EQ(r.Result, DescendantChartResult::Status::NoRoot);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.Modified);
}

} // namespace
} // namespace sylvoran
