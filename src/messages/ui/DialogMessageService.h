#pragma once

#include "messages/MessageService.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace sylvoran {

class TErrorHelpForm;

// The message service of the window: shows every message in the one message box, owned by the
// main window while it is shown.
class DialogMessageService final : public MessageService {
public:
  explicit DialogMessageService(QWidget* owner = nullptr);
  ~DialogMessageService() override;

  // The window that owns the message box while it is shown (the main window).
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // Called with the help topic when the user presses the message box's help button.
  void SetHelpHandler(std::function<void(int)> handler);

  TErrorHelpForm& Form() { return *form_; }

  ModalResult ShowErrorHelp(const QString& message, const QString& info, const QString& todo,
                            MessageKind kind, int buttons, int helpTopic) override;

private:
  std::unique_ptr<TErrorHelpForm> form_;
  QPointer<QWidget> owner_;
  std::function<void(int)> helpHandler_;
};

} // namespace sylvoran
