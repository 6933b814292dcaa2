#pragma once

#include "messages/MessageService.h"

class QIODevice;

namespace sylvoran {

// The message service of command-line jobs: writes each message to standard error (or to the
// device given) and answers without asking.
//
// The output is the kind's caption and the message, then "More information: " and
// "What you should do: " with their texts (lines left out when empty); a question's automatic
// answer follows as "Answered: ...".
//
// The answer is the cautious one: Cancel when Cancel is offered, else No, else OK, else Yes,
// else Cancel (an action button alone is never chosen). So a job never overwrites, deletes or
// discards on its own, and stops where the window would let the user stop.
class ConsoleMessageService final : public MessageService {
public:
  ConsoleMessageService() = default;
  explicit ConsoleMessageService(QIODevice* out) : out_(out) {}

  ModalResult ShowErrorHelp(const QString& message, const QString& info, const QString& todo,
                            MessageKind kind, int buttons, int helpTopic) override;

  // The answer given for a bit set of buttons (no button at all counts as OK).
  static ModalResult DefaultAnswer(int buttons);

private:
  QIODevice* out_ = nullptr; // not owned; standard error when null
};

} // namespace sylvoran
