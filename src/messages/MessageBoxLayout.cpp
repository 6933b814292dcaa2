/*
 * Turns a message request and the dialog's fixed geometry into a plain description of the box:
 * caption, picture, sound, visible buttons with their left edges, focus, Escape answer and
 * heights. No widgets are touched. LookOf maps a kind number to its caption string, picture and
 * sound. KindCaption and LayoutMessageBox take captions from Catalogue::Current() at call time, so
 * they follow whichever catalogue is current then.
 */
#include "messages/MessageBoxLayout.h"

#include "messages/Catalogue.h"

#include <cmath>

namespace sylvoran {

namespace {

constexpr int kButtonGap = 16;
constexpr int kScrollBarLines = 8;
constexpr int kAllButtons = ButtonYes | ButtonNo | ButtonOK | ButtonCancel | ButtonAction;

// The buttons in their order among the dialog's controls, which is also their order in the row.
constexpr MessageButton kRowOrder[] = {ButtonOK, ButtonYes, ButtonNo, ButtonCancel, ButtonAction};

struct KindLook {
  int CaptionString;
  int Picture;
  MessageSound Sound;
};

// This is indexed directly by kind, so the table order must match the MessageKind values 0 to 3;
// any other number gives nullptr.
const KindLook* LookOf(int kind) {
  static const KindLook looks[] = {
      {Str::Warning, 2, MessageSound::Warning},  // 0 Warning
      {Str::Error, 3, MessageSound::Error},      // 1 Error
      {Str::Information, 0, MessageSound::None}, // 2 Information
      {Str::Confirm, 1, MessageSound::Question}, // 3 Confirm
  };
  return kind >= 0 && kind < 4 ? &looks[kind] : nullptr;
}

} // namespace

// "a\nb\n" counts 2 lines: the break at index 1 adds a line, and the final break has nothing after
// it. CR LF counts as one break, so "a\r\nb" also gives 2.
int CountTextLines(const QString& text) {
  if (text.isEmpty())
    return 0;
  int lines = 1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c != u'\r' && c != u'\n')
      continue;
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    if (i + 1 < text.size())
      ++lines;
  }
  return lines;
}

QString KindCaption(int kind) {
  const KindLook* look = LookOf(kind);
  return look ? Catalogue::Current().Str(look->CaptionString) : QString();
}

ModalResult ResultOfButton(MessageButton button) {
  switch (button) {
  case ButtonYes:
    return ModalResult::Yes;
  case ButtonNo:
    return ModalResult::No;
  case ButtonOK:
    return ModalResult::OK;
  case ButtonCancel:
    return ModalResult::Cancel;
  case ButtonAction:
    return ModalResult::Action;
  }
  // Reached for a value that is not one of the five enumerators, such as a combined bit set.
  return ModalResult::Cancel;
}

MessageBoxLayout LayoutMessageBox(const MessageBoxRequest& request,
                                  const MessageBoxGeometry& geometry,
                                  const MemoLineCounter& countLines) {
  MessageBoxLayout out;

  if (const KindLook* look = LookOf(request.Kind)) {
    out.Caption = Catalogue::Current().Str(look->CaptionString);
    out.Picture = look->Picture;
    out.Sound = look->Sound;
  }

  // An empty std::function converts to false, so the default argument falls back to
  // CountTextLines.
  out.MessageLines = countLines ? countLines(request.Message) : CountTextLines(request.Message);
  out.MessageScrollBar = out.MessageLines >= kScrollBarLines;

  // InfoDown stays false when both lower texts are empty, so the box then always uses the
  // collapsed height.
  out.HelpBtnVisible = request.HelpTopic > 0;
  if (!request.Info.isEmpty() || !request.Todo.isEmpty()) {
    out.InfoBtnVisible = true;
    out.InfoDown = request.InfoDown;
    out.InfoText = request.Info;
    out.DoText = request.Todo;
    if (out.HelpBtnVisible)
      out.DoText += QStringLiteral("\r\n") + Catalogue::Current().Str(Str::ClickHelpForDetails);
  }
  // The help button takes the info button's top only when it is shown and the info button is
  // hidden.
  out.HelpBtnTop =
      out.InfoBtnVisible || !out.HelpBtnVisible ? geometry.HelpBtnTop : geometry.InfoBtnTop;

  // A message asked for no button would leave the user only the window's close box.
  out.Buttons = request.Buttons & kAllButtons;
  if (out.Buttons == 0)
    out.Buttons = ButtonOK;

  // Focus order differs from row order: Cancel gets focus ahead of No, so Yes|No|Cancel focuses
  // Yes, and No|Cancel focuses Cancel.
  const MessageButton focusOrder[] = {ButtonOK, ButtonYes, ButtonCancel, ButtonNo, ButtonAction};
  for (MessageButton b : focusOrder) {
    if (out.Buttons & b) {
      out.Focus = b;
      break;
    }
  }

  // No and Cancel are both cancel buttons; Escape must not discard when Cancel is offered.
  if (out.Buttons & ButtonCancel)
    out.EscapeResult = ModalResult::Cancel;
  else if (out.Buttons & ButtonNo)
    out.EscapeResult = ModalResult::No;
  else
    out.EscapeResult = ModalResult::Cancel;

  // A caption longer than the button (a translated action) widens the action button.
  auto widthOf = [&](MessageButton b) {
    return b == ButtonAction ? std::max(geometry.ButtonWidth, request.ActionButtonWidth)
                             : geometry.ButtonWidth;
  };
  // Starting at minus one gap leaves n buttons with n − 1 gaps. With OK|Cancel and the default
  // geometry, rowWidth = −16 + 91 + 91 = 166, left = (420 − 166) / 2 = 127, so OK sits at 127 and
  // Cancel at 218.
  int rowWidth = -kButtonGap;
  for (MessageButton b : kRowOrder)
    rowWidth += (out.Buttons & b) ? widthOf(b) + kButtonGap : 0;
  int left = (geometry.ClientWidth - rowWidth) / 2;
  for (MessageButton b : kRowOrder) {
    if (!(out.Buttons & b))
      continue;
    out.Row.push_back({b, left});
    left += widthOf(b) + kButtonGap;
  }

  const double h = geometry.ButtonHeight;
  // With the defaults, collapsed is llround(55.0) + 172 = 227, and expanded is llround(60.0) + 278
  // + 100 = 438.
  out.CollapsedHeight = static_cast<int>(std::llround(2.2 * h)) + geometry.GroupBox2Top;
  out.ExpandedHeight =
      static_cast<int>(std::llround(2.4 * h)) + geometry.GroupBox3Top + geometry.GroupBox3Height;
  out.Height = out.InfoDown ? out.ExpandedHeight : out.CollapsedHeight;
  return out;
}

} // namespace sylvoran
