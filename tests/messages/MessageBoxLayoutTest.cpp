/*
 * Checks LayoutMessageBox, which turns a MessageBoxRequest and a MessageBoxGeometry (and
 * optionally a line counter) into a MessageBoxLayout: the button row with each left edge, the
 * focus and Escape result, caption, picture and sound for a kind, the info and help button state,
 * the texts and heights, and the message scroll bar. Each test builds a fresh request and mostly
 * starts from TestGeometry, changing only what it tests. The expected edges and heights are worked
 * out by hand from that geometry, so changing any geometry value means recomputing the tables.
 */
#include "messages/MessageBoxLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace sylvoran {
namespace {

// A box 401 pixels wide with 75 x 23 buttons; the odd sizes show the rounding.
MessageBoxGeometry TestGeometry() {
  MessageBoxGeometry g;
  // ClientWidth and ButtonWidth fix every left edge in the button table; the group box tops and
  // heights below fix the collapsed and expanded heights.
  g.ClientWidth = 401;
  g.ButtonWidth = 75;
  g.ButtonHeight = 23;
  g.ButtonTop = 138;
  g.InfoBtnTop = 80;
  g.HelpBtnTop = 106;
  g.GroupBox2Top = 172;
  g.GroupBox2Height = 100;
  g.GroupBox3Top = 278;
  g.GroupBox3Height = 100;
  return g;
}

// One row of the button table: the requested bits, the width the row is laid out in, and the
// buttons expected from left to right with their left edges.
struct ButtonCase {
  const char* Name;
  int Buttons;
  int ClientWidth;
  std::vector<PlacedButton> Row;
  MessageButton Focus;
  ModalResult Escape;
};

// Buttons sit 91 pixels apart (75 wide plus a 16-pixel gap) and the row is centred: two buttons
// span 166, so the first starts at (401 - 166) / 2 = 117.5, kept as 117, and three span 257,
// giving 72.
TEST(MessageBoxLayoutTest, ButtonsOrderPositionsFocusAndEscape) {
  // Focus goes to the first button, except that No beside Cancel gives it to Cancel; Escape
  // answers No only when No is shown without Cancel, and Cancel otherwise, even when Cancel is not
  // shown.
  const ButtonCase cases[] = {
      {"OK", ButtonOK, 401, {{ButtonOK, 163}}, ButtonOK, ModalResult::Cancel},
      {"OK + Cancel",
       ButtonOK | ButtonCancel,
       401,
       {{ButtonOK, 117}, {ButtonCancel, 208}},
       ButtonOK,
       ModalResult::Cancel},
      {"Yes + No + Cancel",
       ButtonYes | ButtonNo | ButtonCancel,
       401,
       {{ButtonYes, 72}, {ButtonNo, 163}, {ButtonCancel, 254}},
       ButtonYes,
       ModalResult::Cancel},
      {"Yes + No",
       ButtonYes | ButtonNo,
       401,
       {{ButtonYes, 117}, {ButtonNo, 208}},
       ButtonYes,
       ModalResult::No},
      {"No + Cancel",
       ButtonNo | ButtonCancel,
       401,
       {{ButtonNo, 117}, {ButtonCancel, 208}},
       ButtonCancel,
       ModalResult::Cancel},
      {"No alone", ButtonNo, 401, {{ButtonNo, 163}}, ButtonNo, ModalResult::No},
      {"Cancel + Action",
       ButtonCancel | ButtonAction,
       401,
       {{ButtonCancel, 117}, {ButtonAction, 208}},
       ButtonCancel,
       ModalResult::Cancel},
      {"Action alone", ButtonAction, 401, {{ButtonAction, 163}}, ButtonAction, ModalResult::Cancel},
      // Asked for no button at all (or only for bits that name none): OK, not a dead end.
      {"none", 0, 401, {{ButtonOK, 163}}, ButtonOK, ModalResult::Cancel},
      {"unknown bit", 16 | 64, 401, {{ButtonOK, 163}}, ButtonOK, ModalResult::Cancel},
      // Five buttons in a narrow box: the first left edge is -39 / 2, rounded towards zero.
      {"all five, narrow",
       ButtonOK | ButtonYes | ButtonNo | ButtonCancel | ButtonAction,
       400,
       {{ButtonOK, -19},
        {ButtonYes, 72},
        {ButtonNo, 163},
        {ButtonCancel, 254},
        {ButtonAction, 345}},
       ButtonOK,
       ModalResult::Cancel},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MessageBoxGeometry g = TestGeometry();
    g.ClientWidth = c.ClientWidth;
    MessageBoxRequest r;
    r.Message = "Question";
    r.Buttons = c.Buttons;
    const MessageBoxLayout l = LayoutMessageBox(r, g);
    EXPECT_EQ(l.Row, c.Row);
    EXPECT_EQ(l.Focus, c.Focus);
    EXPECT_EQ(l.EscapeResult, c.Escape);
    // The reported button set must equal exactly the placed buttons, so the "none" and "unknown
    // bit" cases report OK rather than the bits that were asked for.
    int shown = 0;
    for (const PlacedButton& p : c.Row)
      shown |= p.Button;
    EXPECT_EQ(l.Buttons, shown);
  }
}

// A translated action caption may be longer than the fixed button width: its button widens
// and the row stays centred; a short caption keeps the standard row.
TEST(MessageBoxLayoutTest, ALongActionCaptionWidensItsButton) {
  MessageBoxGeometry g = TestGeometry();
  g.ClientWidth = 401;
  MessageBoxRequest r;
  r.Message = "Question";
  r.Buttons = ButtonCancel | ButtonAction;
  // The wider button keeps the 16-pixel gap: 75 + 16 + 135 = 226 gives a first edge of (401 - 226)
  // / 2 = 87.5, kept as 87, and the action at 87 + 91 = 178; a width under 75 falls back to the
  // standard 117 and 208.
  r.ActionButtonWidth = 135;
  EXPECT_EQ(LayoutMessageBox(r, g).Row,
            (std::vector<PlacedButton>{{ButtonCancel, 87}, {ButtonAction, 178}}));
  r.ActionButtonWidth = 50;
  EXPECT_EQ(LayoutMessageBox(r, g).Row,
            (std::vector<PlacedButton>{{ButtonCancel, 117}, {ButtonAction, 208}}));
}

struct KindCase {
  int Kind;
  const char* Caption;
  int Picture;
  MessageSound Sound;
};

TEST(MessageBoxLayoutTest, KindGivesCaptionPictureAndSound) {
  // Kinds 0 to 3 each have their own caption, picture index and sound; any other kind, here 4 and
  // -1, gives an empty caption, picture -1 and no sound.
  const KindCase cases[] = {
      {0, "Warning", 2, MessageSound::Warning},  {1, "ERROR", 3, MessageSound::Error},
      {2, "Information", 0, MessageSound::None}, {3, "Confirm", 1, MessageSound::Question},
      {4, "", -1, MessageSound::None},           {-1, "", -1, MessageSound::None},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    MessageBoxRequest r;
    r.Kind = c.Kind;
    const MessageBoxLayout l = LayoutMessageBox(r, TestGeometry());
    EXPECT_EQ(l.Caption, c.Caption);
    EXPECT_EQ(l.Picture, c.Picture);
    EXPECT_EQ(l.Sound, c.Sound);
  }
}

// InfoDownBefore is the toggle state passed in with the request; the fields after it are what the
// layout must return.
struct InfoCase {
  const char* Name;
  const char* Info;
  const char* Todo;
  int HelpTopic;
  bool InfoDownBefore;
  bool InfoBtnVisible;
  bool InfoDown;
  bool HelpBtnVisible;
  int HelpBtnTop;
  const char* DoText;
  int Height;
};

// Heights with 23-pixel buttons: collapsed round(50.6) + 172 = 223, expanded round(55.2) + 378.
constexpr int kCollapsed = 223;
constexpr int kExpanded = 433;

TEST(MessageBoxLayoutTest, InfoAndHelpButtonsAndHeight) {
  const char* helpLine = "\r\nClick on the Help button above for more details.";
  const std::string doWithHelp = std::string("Do this.") + helpLine;
  // The help button moves up to InfoBtnTop (80) only when there is no info button; only a pressed
  // toggle with texts present gives the expanded height, and with no texts the toggle is released;
  // a positive topic appends helpLine after a given to-do text.
  const InfoCase cases[] = {
      {"no further texts", "", "", 0, false, false, false, false, 106, "", kCollapsed},
      {"no further texts collapse even when expanded before", "", "", 0, true, false, false, false,
       106, "", kCollapsed},
      {"help alone takes the info button's place", "", "", 13, false, false, false, true, 80, "",
       kCollapsed},
      {"texts keep a released toggle", "Why.", "Do this.", 0, false, true, false, false, 106,
       "Do this.", kCollapsed},
      {"texts keep a pressed toggle", "Why.", "Do this.", 0, true, true, true, false, 106,
       "Do this.", kExpanded},
      {"help with texts points to the help button", "Why.", "Do this.", 13, false, true, false,
       true, 106, doWithHelp.c_str(), kCollapsed},
      {"only a more-information text", "Why.", "", 0, false, true, false, false, 106, "",
       kCollapsed},
      {"negative help topic is none", "Why.", "Do this.", -3, false, true, false, false, 106,
       "Do this.", kCollapsed},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MessageBoxRequest r;
    r.Message = "Message";
    r.Info = c.Info;
    r.Todo = c.Todo;
    r.HelpTopic = c.HelpTopic;
    r.InfoDown = c.InfoDownBefore;
    const MessageBoxLayout l = LayoutMessageBox(r, TestGeometry());
    EXPECT_EQ(l.InfoBtnVisible, c.InfoBtnVisible);
    EXPECT_EQ(l.InfoDown, c.InfoDown);
    EXPECT_EQ(l.HelpBtnVisible, c.HelpBtnVisible);
    EXPECT_EQ(l.HelpBtnTop, c.HelpBtnTop);
    // The more-information text is passed through only when the info button shows; otherwise it is
    // empty.
    EXPECT_EQ(l.InfoText, c.InfoBtnVisible ? c.Info : "");
    EXPECT_EQ(l.DoText, c.DoText);
    EXPECT_EQ(l.Height, c.Height);
    // Both heights come back in every case; Height is the one the toggle picks.
    EXPECT_EQ(l.CollapsedHeight, kCollapsed);
    EXPECT_EQ(l.ExpandedHeight, kExpanded);
  }
}

TEST(MessageBoxLayoutTest, HeightsRoundToNearest) {
  MessageBoxGeometry g = TestGeometry();
  g.ButtonHeight = 24; // 2.2 * 24 = 52.8, 2.4 * 24 = 57.6
  const MessageBoxLayout l = LayoutMessageBox({}, g);
  EXPECT_EQ(l.CollapsedHeight, 53 + 172);
  EXPECT_EQ(l.ExpandedHeight, 58 + 278 + 100);
}

TEST(MessageBoxLayoutTest, ScrollBarFromEightLines) {
  struct Case {
    const char* Text;
    int Lines;
    bool ScrollBar;
  };
  // Eight lines or more turn the scroll bar on; without a counter the lines are counted from the
  // breaks in the text.
  const Case cases[] = {
      {"", 0, false},
      {"one", 1, false},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", 7, false},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", 7, false}, // a final break starts no line
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", 8, true},
      {"1\n2\r3\r\n4\n\n6\r\n7\r8", 8, true}, // any line break, empty lines count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    MessageBoxRequest r;
    r.Message = c.Text;
    const MessageBoxLayout l = LayoutMessageBox(r, TestGeometry());
    EXPECT_EQ(l.MessageLines, c.Lines);
    EXPECT_EQ(l.MessageScrollBar, c.ScrollBar);
  }
}

TEST(MessageBoxLayoutTest, ScrollBarUsesTheGivenLineCounter) {
  // The dialog counts wrapped lines; one long line can need the scroll bar.
  MessageBoxRequest r;
  r.Message = "one long line";
  // The counter passed in replaces the break count: returning 8 for a single line is enough for
  // the scroll bar.
  const MessageBoxLayout l = LayoutMessageBox(r, TestGeometry(), [](const QString&) { return 8; });
  EXPECT_TRUE(l.MessageScrollBar);
}

} // namespace
} // namespace sylvoran
