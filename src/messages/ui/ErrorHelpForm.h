#pragma once

#include "messages/MessageBoxLayout.h"
#include "messages/MessageService.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace sylvoran {

// The message box: one modal dialog, created once and reused for every message. It shows the
// message with the picture of its kind, the "More information" and "What you should do" texts
// behind the "More info" toggle, a help button for messages with a help topic, a "Beep" toggle,
// and the buttons the caller asks for. Its controls carry the names the language file uses
// (OKBtn, InfoBtn, GroupBox2, ...).
class TErrorHelpForm : public QDialog {
  Q_OBJECT

public:
  explicit TErrorHelpForm(QWidget* parent = nullptr);

  // Prepares the dialog for one message without showing it: caption, picture, texts, help
  // button, buttons, focus and height, as LayoutMessageBox() decides. `action` is the caption
  // of the action button (bit 32).
  void Prepare(const QString& message, const QString& info, const QString& todo, int kind,
               int buttons, int helpTopic, const QString& action = {});

  // Prepares and shows the dialog modally, owned by `owner` (usually the main window) while
  // shown and centred on the screen; returns the answer.
  ModalResult ShowErrorHelp(const QString& message, const QString& info, const QString& todo,
                            int kind, int buttons, int helpTopic, const QString& action = {},
                            QWidget* owner = nullptr);

  const MessageBoxLayout& CurrentLayout() const { return layout_; }

  // The "Beep" toggle; it keeps its state from message to message.
  bool BeepOn() const;
  void SetBeepOn(bool on);

  // Called with the help topic when the help button is pressed.
  void SetHelpHandler(std::function<void(int)> handler) { helpHandler_ = std::move(handler); }
  // Plays a kind's sound; QApplication::beep() unless replaced (tests count the calls).
  void SetBeeper(std::function<void(MessageSound)> beeper) { beeper_ = std::move(beeper); }

signals:
  void HelpRequested(int topic);

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

public slots:
  // Closing through the window's close box or system menu answers Cancel.
  void reject() override;

private:
  void ApplyInfoState(bool down);
  int CountMemoLines(const QString& text) const;
  QPushButton* Button(MessageButton b) const;

  MessageBoxGeometry geometry_;
  MessageBoxLayout layout_;
  int helpTopic_ = 0;
  std::function<void(int)> helpHandler_;
  std::function<void(MessageSound)> beeper_;

  QLabel* logoPB_ = nullptr;
  QPlainTextEdit* messageMemo_ = nullptr;
  QToolButton* infoBtn_ = nullptr;
  QToolButton* helpBtn_ = nullptr;
  QToolButton* soundBtn_ = nullptr;
  QGroupBox* groupBox2_ = nullptr;
  QGroupBox* groupBox3_ = nullptr;
  QPlainTextEdit* infoMemo_ = nullptr;
  QPlainTextEdit* doMemo_ = nullptr;
  QPushButton* okBtn_ = nullptr;
  QPushButton* yesBtn_ = nullptr;
  QPushButton* noBtn_ = nullptr;
  QPushButton* cancelBtn_ = nullptr;
  QPushButton* actionBtn_ = nullptr;
};

} // namespace sylvoran
