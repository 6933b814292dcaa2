#pragma once

#include "messages/MessageService.h"

#include <QString>

#include <functional>
#include <vector>

namespace sylvoran {

// Where the fixed controls of the message box sit, in client pixels. The defaults are the
// dialog's own design; tests pass their own.
struct MessageBoxGeometry {
  int ClientWidth = 420;
  int ButtonWidth = 75; // the width of OKBtn, used for every button of the row
  int ButtonHeight = 25;
  int ButtonTop = 138;
  int InfoBtnTop = 80;
  int HelpBtnTop = 106; // where HelpBtn sits when the dialog is designed
  int GroupBox2Top = 172;
  int GroupBox2Height = 100;
  int GroupBox3Top = 278;
  int GroupBox3Height = 100;
};

// One message to lay out.
struct MessageBoxRequest {
  QString Message;
  QString Info;
  QString Todo;
  int Kind = static_cast<int>(MessageKind::Information); // any number; see LayoutMessageBox
  int Buttons = ButtonOK;                                // bit set of MessageButton
  int HelpTopic = 0;                                     // 0 for none
  bool InfoDown = false; // the "More info" toggle as the previous message left it
  // The width the action button needs for its caption; it is never narrower than the others.
  int ActionButtonWidth = 0;
};

// The system sound of a kind.
enum class MessageSound { None, Warning, Error, Question };

struct PlacedButton {
  MessageButton Button;
  int Left;
  bool operator==(const PlacedButton&) const = default;
};

// Everything the message box shows for one message.
struct MessageBoxLayout {
  QString Caption;  // from the kind; empty for an unknown kind
  int Picture = -1; // index into the icon list: 0 information, 1 confirm, 2 warning, 3 error
  MessageSound Sound = MessageSound::None;
  int MessageLines = 0;          // lines of the message memo
  bool MessageScrollBar = false; // 8 lines or more
  bool InfoBtnVisible = false;
  bool InfoDown = false; // the groups "More information" and "What you should do" are shown
  QString InfoText;
  QString DoText;
  bool HelpBtnVisible = false;
  int HelpBtnTop = 0;
  int Buttons = 0;                // the bit set actually shown
  std::vector<PlacedButton> Row;  // shown buttons, left to right
  MessageButton Focus = ButtonOK; // the button that gets the focus (and is the default)
  ModalResult EscapeResult = ModalResult::Cancel;
  int CollapsedHeight = 0;
  int ExpandedHeight = 0;
  int Height = 0; // the client height for the current state of the toggle
};

// Counts the lines a memo shows for a text. The default counts line breaks (CR LF, LF or CR);
// the dialog passes one that also counts the lines that word wrap makes.
using MemoLineCounter = std::function<int(const QString&)>;

// Lines of `text` split at its line breaks; a break at the very end starts no new line and an
// empty text has none.
int CountTextLines(const QString& text);

// Lays out the message box for `request`:
// - the caption, picture and sound of the kind (Warning 0, Error 1, Information 2, Confirm 3;
//   any other number gives no caption, no picture and no sound);
// - a scroll bar on the message from 8 lines up;
// - "More info" shown when either lower text is not empty, else released and the dialog
//   collapsed; the help button shown for a topic above 0, in the info button's place when that
//   is hidden, with "Click on the Help button above for more details." added to DoText;
// - the buttons of the bit set (OK when none is asked for), centred in the order OK, Yes, No,
//   Cancel, Action with 16 pixels between them; focus on OK, else Yes, else Cancel, else No,
//   else Action;
// - Escape answers Cancel when Cancel is shown, else No when No is shown, else Cancel as
//   closing the window does;
// - the heights: collapsed round(2.2 * button height) + top of GroupBox2, expanded
//   round(2.4 * button height) + bottom of GroupBox3.
MessageBoxLayout LayoutMessageBox(const MessageBoxRequest& request,
                                  const MessageBoxGeometry& geometry = {},
                                  const MemoLineCounter& countLines = {});

// The answer a button gives.
ModalResult ResultOfButton(MessageButton button);

// The caption of a kind from the current catalogue ("Warning", "ERROR", "Information",
// "Confirm"); empty for any other number.
QString KindCaption(int kind);

} // namespace sylvoran
