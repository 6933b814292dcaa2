/*
 * Formats each message as plain text with LF line breaks and writes it as UTF-8 to the given
 * device, or to standard error when none was given. The answer comes from DefaultAnswer before
 * anything is written and is returned unchanged; the help topic is ignored.
 */
#include "messages/ConsoleMessageService.h"

#include "messages/MessageBoxLayout.h"

#include <QIODevice>

#include <cstdio>

namespace sylvoran {

namespace {

// CR LF must be replaced before lone CR, or each CR LF would become two line breaks.
QString UnixLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// Action and None fall to "Cancel", but DefaultAnswer never returns either of them.
QString AnswerWord(ModalResult r) {
  switch (r) {
  case ModalResult::OK:
    return QStringLiteral("OK");
  case ModalResult::Yes:
    return QStringLiteral("Yes");
  case ModalResult::No:
    return QStringLiteral("No");
  default:
    return QStringLiteral("Cancel");
  }
}

} // namespace

ModalResult ConsoleMessageService::DefaultAnswer(int buttons) {
  // Unknown bits are dropped first, so a bit set holding only unknown bits counts as no button.
  // For example, Yes|No gives No, and Cancel|Action gives Cancel.
  buttons &= ButtonYes | ButtonNo | ButtonOK | ButtonCancel | ButtonAction;
  if (buttons == 0)
    return ModalResult::OK;
  if (buttons & ButtonCancel)
    return ModalResult::Cancel;
  if (buttons & ButtonNo)
    return ModalResult::No;
  if (buttons & ButtonOK)
    return ModalResult::OK;
  if (buttons & ButtonYes)
    return ModalResult::Yes;
  // Reached only when Action is the sole remaining button.
  return ModalResult::Cancel;
}

ModalResult ConsoleMessageService::ShowErrorHelp(const QString& message, const QString& info,
                                                 const QString& todo, MessageKind kind, int buttons,
                                                 int /*helpTopic*/) {
  const ModalResult answer = DefaultAnswer(buttons);
  QString text;
  const QString caption = KindCaption(static_cast<int>(kind));
  if (!caption.isEmpty())
    text += caption + QStringLiteral(": ");
  text += UnixLines(message) + u'\n';
  if (!info.isEmpty())
    text += QStringLiteral("More information: ") + UnixLines(info) + u'\n';
  if (!todo.isEmpty())
    text += QStringLiteral("What you should do: ") + UnixLines(todo) + u'\n';
  const int choices = buttons & (ButtonYes | ButtonNo | ButtonOK | ButtonCancel | ButtonAction);
  // x & (x - 1) clears the lowest set bit, so it is nonzero only when two or more buttons remain:
  // Yes|No is 3 and 3 & 2 = 2, while OK alone is 4 and 4 & 3 = 0. With a single button or none, no
  // answer line is written.
  if (choices & (choices - 1)) // more than one button offered
    text += QStringLiteral("Answered: ") + AnswerWord(answer) + u'\n';

  const QByteArray bytes = text.toUtf8();
  if (out_) {
    out_->write(bytes);
  } else {
    // Without a device, the text goes straight to stderr and is flushed at once, so it is not held
    // back behind other buffered output.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
  }
  return answer;
}

} // namespace sylvoran
