#pragma once

#include "messages/Catalogue.h"

#include <QString>

namespace sylvoran {

// Kinds of message; each has its own caption, picture and sound in the message box.
enum class MessageKind : int { Warning = 0, Error = 1, Information = 2, Confirm = 3 };

// Buttons of the message box, combined as a bit set.
enum MessageButton : int {
  ButtonYes = 1,
  ButtonNo = 2,
  ButtonOK = 4,
  ButtonCancel = 8,
  ButtonAction = 32,
};

// What the user answered. Action is the caller's own extra button.
enum class ModalResult : int { None = 0, OK = 1, Cancel = 2, Action = 4, Yes = 6, No = 7 };

// Every warning, error, question and notice goes through this service. Core code asks it and
// reads the answer; it never opens a dialog itself. The window shows the message box, the
// command line writes to standard error, tests answer from a script.
class MessageService {
public:
  virtual ~MessageService() = default;

  // message, more information, what to do, kind, buttons (bit set), help topic (0 for none).
  virtual ModalResult ShowErrorHelp(const QString& message, const QString& info,
                                    const QString& todo, MessageKind kind, int buttons,
                                    int helpTopic) = 0;

  // The same with an extra button captioned `action`; answering it gives ModalResult::Action.
  ModalResult ShowErrorHelpWithAction(const QString& message, const QString& info,
                                      const QString& todo, MessageKind kind, int buttons,
                                      int helpTopic, const QString& action) {
    actionCaption_ = action;
    ModalResult r = ShowErrorHelp(message, info, todo, kind, buttons | ButtonAction, helpTopic);
    actionCaption_.clear();
    return r;
  }

  // The same for the three texts of a catalogue entry, usually filled with FillMessage().
  ModalResult ShowMessage(const MessageText& text, MessageKind kind, int buttons,
                          int helpTopic = 0) {
    return ShowErrorHelp(text.Message, text.Info, text.Todo, kind, buttons, helpTopic);
  }
  ModalResult ShowMessageWithAction(const MessageText& text, MessageKind kind, int buttons,
                                    int helpTopic, const QString& action) {
    return ShowErrorHelpWithAction(text.Message, text.Info, text.Todo, kind, buttons, helpTopic,
                                   action);
  }

protected:
  // The caption of the action button while ShowErrorHelpWithAction runs.
  const QString& ActionCaption() const { return actionCaption_; }

private:
  QString actionCaption_;
};

} // namespace sylvoran
