/*
 * Adapts the MessageService interface to the TErrorHelpForm message box. One form is kept for the
 * whole life of the service. A message raised while that form is visible gets a temporary nested
 * box stacked on it. The help handler is stored as well as passed on, so nested boxes get it too.
 */
#include "messages/ui/DialogMessageService.h"

#include "messages/ui/ErrorHelpForm.h"

namespace sylvoran {

DialogMessageService::DialogMessageService(QWidget* owner)
    : form_(std::make_unique<TErrorHelpForm>()), owner_(owner) {}

DialogMessageService::~DialogMessageService() = default;

void DialogMessageService::SetHelpHandler(std::function<void(int)> handler) {
  helpHandler_ = std::move(handler);
  form_->SetHelpHandler(helpHandler_);
}

ModalResult DialogMessageService::ShowErrorHelp(const QString& message, const QString& info,
                                                const QString& todo, MessageKind kind, int buttons,
                                                int helpTopic) {
  // exec() runs events, so a timer can raise a second message while the first box is still open.
  if (form_->isVisible()) {
    // A message raised while another one is shown (from a timer, say) gets a box of its own.
    TErrorHelpForm nested;
    // The nested box starts with the main box's beep setting, and the main form is its owner,
    // which keeps it in front.
    nested.SetBeepOn(form_->BeepOn());
    nested.SetHelpHandler(helpHandler_);
    return nested.ShowErrorHelp(message, info, todo, static_cast<int>(kind), buttons, helpTopic,
                                ActionCaption(), form_.get());
  }
  return form_->ShowErrorHelp(message, info, todo, static_cast<int>(kind), buttons, helpTopic,
                              ActionCaption(), owner_.data());
}

} // namespace sylvoran
