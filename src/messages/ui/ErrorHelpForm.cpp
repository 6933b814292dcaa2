/*
 * Builds the message dialog with fixed positions taken from MessageBoxGeometry, then reuses it for
 * each message. Prepare sends the texts, kind and buttons to LayoutMessageBox, passing a callback
 * that counts the wrapped lines of the message. It then applies the returned layout_ to the
 * caption, picture, memos, help button, button row, default button and height. ShowErrorHelp
 * reparents the dialog to the owner, centres it, runs it modally, unparents it again, and turns
 * the exit code into one of the five answers. Toggling "More info" shows or hides both text groups
 * and switches between the collapsed and expanded heights.
 */
#include "messages/ui/ErrorHelpForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>

namespace sylvoran {

namespace {

constexpr int kMargin = 8;
constexpr int kLogoSize = 64;
constexpr int kSmallButton = 24;

// CRLF is replaced first so that "a\r\nb" becomes "a\nb" rather than two breaks; lone CRs then
// become LF too.
QString DisplayLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// Wrapping to the widget width with no horizontal scrolling is what CountMemoLines assumes when it
// measures lines against this width.
QPlainTextEdit* MakeMemo(QWidget* parent, const QString& name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

// A small button with a standard icon, or with `text` when there is no icon.
QToolButton* MakeSmallButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                             const QString& text, const QString& hint) {
  // Small buttons take no focus, so Tab and Enter stay with the push buttons and the default
  // button.
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  // SP_CustomBase is passed as "no icon", so such a button always shows its text. Other buttons
  // fall back to their text when the style has no icon.
  QIcon i = icon == QStyle::SP_CustomBase ? QIcon() : parent->style()->standardIcon(icon);
  if (i.isNull())
    button->setText(text);
  else
    button->setIcon(i);
  return button;
}

} // namespace

TErrorHelpForm::TErrorHelpForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ErrorHelpForm"));
  setModal(true);
  const MessageBoxGeometry& g = geometry_;

  logoPB_ = new QLabel(this);
  logoPB_->setObjectName(QStringLiteral("LogoPB"));
  logoPB_->setGeometry(kMargin, kMargin, kLogoSize, kLogoSize);
  logoPB_->setAlignment(Qt::AlignCenter);

  // The memo starts right of the logo: 8 + 64 + 8 = 80 pixels from the left.
  const int memoLeft = kMargin + kLogoSize + kMargin;
  messageMemo_ = MakeMemo(this, QStringLiteral("MessageMemo"));
  messageMemo_->setFrameShape(QFrame::NoFrame);
  messageMemo_->setBackgroundRole(QPalette::Window);
  messageMemo_->viewport()->setBackgroundRole(QPalette::Window);
  messageMemo_->setFocusPolicy(Qt::NoFocus);
  // The memo spans to the right margin and ends one margin above the button row.
  messageMemo_->setGeometry(memoLeft, kMargin, g.ClientWidth - memoLeft - kMargin,
                            g.ButtonTop - 2 * kMargin);

  infoBtn_ = MakeSmallButton(this, QStringLiteral("InfoBtn"), QStyle::SP_FileDialogDetailedView,
                             QStringLiteral("i"), QStringLiteral("More info"));
  infoBtn_->setCheckable(true);
  infoBtn_->setGeometry(kMargin, g.InfoBtnTop, kSmallButton, kSmallButton);
  helpBtn_ = MakeSmallButton(this, QStringLiteral("HelpBtn"), QStyle::SP_CustomBase,
                             QStringLiteral("?"), QStringLiteral("Help"));
  helpBtn_->setGeometry(kMargin, g.HelpBtnTop, kSmallButton, kSmallButton);
  soundBtn_ = MakeSmallButton(this, QStringLiteral("SoundBtn"), QStyle::SP_MediaVolume,
                              QStringLiteral("\u266A"), QStringLiteral("Beep"));
  soundBtn_->setCheckable(true);
  // Beeping is on for a new form; after that the toggle keeps whatever the user chose.
  soundBtn_->setChecked(true);
  soundBtn_->setGeometry(kMargin + kSmallButton + kMargin, g.InfoBtnTop, kSmallButton,
                         kSmallButton);

  const int groupWidth = g.ClientWidth - 2 * kMargin;
  // Each group holds a read-only memo placed 20 pixels down, below the group's title. Groups start
  // hidden and are shown only by ApplyInfoState.
  auto makeGroup = [&](const QString& name, const QString& caption, int top, int height,
                       const QString& memoName, QPlainTextEdit** memo) {
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(name);
    group->setGeometry(kMargin, top, groupWidth, height);
    *memo = MakeMemo(group, memoName);
    (*memo)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (*memo)->setGeometry(kMargin, 20, groupWidth - 2 * kMargin, height - 20 - kMargin);
    group->hide();
    return group;
  };
  groupBox2_ = makeGroup(QStringLiteral("GroupBox2"), QStringLiteral("More information"),
                         g.GroupBox2Top, g.GroupBox2Height, QStringLiteral("InfoMemo"), &infoMemo_);
  groupBox3_ = makeGroup(QStringLiteral("GroupBox3"), QStringLiteral("What you should do"),
                         g.GroupBox3Top, g.GroupBox3Height, QStringLiteral("DoMemo"), &doMemo_);

  // Every push button sits on the button row at x = 0, hidden; Prepare moves and shows only the
  // ones a message asks for. A click ends exec() with that button's ModalResult.
  auto makeButton = [&](const QString& name, const QString& caption, MessageButton which) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(0, g.ButtonTop, g.ButtonWidth, g.ButtonHeight);
    button->hide();
    const ModalResult result = ResultOfButton(which);
    connect(button, &QPushButton::clicked, this,
            [this, result] { done(static_cast<int>(result)); });
    return button;
  };
  okBtn_ = makeButton(QStringLiteral("OKBtn"), QStringLiteral("OK"), ButtonOK);
  yesBtn_ = makeButton(QStringLiteral("YesBtn"), QStringLiteral("&Yes"), ButtonYes);
  noBtn_ = makeButton(QStringLiteral("NoBtn"), QStringLiteral("&No"), ButtonNo);
  cancelBtn_ = makeButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), ButtonCancel);
  // The action button has no fixed caption; Prepare sets it for each message.
  actionBtn_ = makeButton(QStringLiteral("ActionBtn"), QString(), ButtonAction);

  connect(infoBtn_, &QToolButton::toggled, this, &TErrorHelpForm::ApplyInfoState);
  // A topic of 0 or less means no help, so the button does nothing. Otherwise the signal is
  // emitted, and then the handler runs if one is set, else the global OpenHelp.
  connect(helpBtn_, &QToolButton::clicked, this, [this] {
    if (helpTopic_ <= 0)
      return;
    emit HelpRequested(helpTopic_);
    if (helpHandler_)
      helpHandler_(helpTopic_);
    else
      OpenHelp(helpTopic_);
  });

  // The default beeper ignores the sound kind; every kind plays the same system beep.
  beeper_ = [](MessageSound) { QApplication::beep(); };
  // The starting height is the collapsed height of an empty request.
  setFixedSize(g.ClientWidth, LayoutMessageBox({}, g).CollapsedHeight);
  // Object names such as OKBtn and GroupBox2 are the keys looked up in the language file, both now
  // and on each language change.
  KeepTranslated(this);
}

bool TErrorHelpForm::BeepOn() const {
  return soundBtn_->isChecked();
}

void TErrorHelpForm::SetBeepOn(bool on) {
  soundBtn_->setChecked(on);
}

// Any value outside the five enumerators falls back to the OK button, so callers never get null.
QPushButton* TErrorHelpForm::Button(MessageButton b) const {
  switch (b) {
  case ButtonOK:
    return okBtn_;
  case ButtonYes:
    return yesBtn_;
  case ButtonNo:
    return noBtn_;
  case ButtonCancel:
    return cancelBtn_;
  case ButtonAction:
    return actionBtn_;
  }
  return okBtn_;
}

// Each paragraph is laid out with the memo's font and wrap mode at the memo's content width, and
// its lines are counted; an empty paragraph still counts as one. For example, "ab\n\ncd\n" splits
// into "ab", "", "cd", "", and the last empty one is skipped, giving 3 when nothing wraps. The
// width is fixed in the constructor, so counting works before the dialog is shown.
int TErrorHelpForm::CountMemoLines(const QString& text) const {
  // The memo wraps long lines; count the lines it shows, as its scroll bar depends on them.
  const QStringList paragraphs = DisplayLines(text).split(u'\n');
  const qreal width = messageMemo_->width() - 2 * messageMemo_->document()->documentMargin();
  int lines = 0;
  for (qsizetype i = 0; i < paragraphs.size(); ++i) {
    if (i + 1 == paragraphs.size() && paragraphs[i].isEmpty())
      break; // a final line break starts no line
    QTextLayout layout(paragraphs[i], messageMemo_->font());
    QTextOption option;
    option.setWrapMode(messageMemo_->wordWrapMode());
    layout.setTextOption(option);
    layout.beginLayout();
    int n = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      ++n;
    }
    layout.endLayout();
    lines += std::max(n, 1);
  }
  return lines;
}

void TErrorHelpForm::Prepare(const QString& message, const QString& info, const QString& todo,
                             int kind, int buttons, int helpTopic, const QString& action) {
  // The request carries the current toggle state, so the info section can open or stay as the user
  // last left it, as LayoutMessageBox decides.
  MessageBoxRequest request{message, info, todo, kind, buttons, helpTopic, infoBtn_->isChecked()};
  // The button's own margins around the caption, as for any push button.
  actionBtn_->setText(action);
  request.ActionButtonWidth = actionBtn_->sizeHint().width();
  // The line counter lets the layout decide whether the message needs a scroll bar.
  layout_ = LayoutMessageBox(request, geometry_,
                             [this](const QString& text) { return CountMemoLines(text); });
  helpTopic_ = helpTopic;

  setWindowTitle(layout_.Caption);
  static const QStyle::StandardPixmap pictures[] = {
      QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
      QStyle::SP_MessageBoxCritical};
  // Picture indexes 0 to 3 map to the four standard message icons; any other value shows no
  // picture.
  if (layout_.Picture >= 0 && layout_.Picture < 4)
    logoPB_->setPixmap(style()->standardIcon(pictures[layout_.Picture]).pixmap(kLogoSize));
  else
    logoPB_->clear();

  messageMemo_->setPlainText(DisplayLines(message));
  messageMemo_->setVerticalScrollBarPolicy(layout_.MessageScrollBar ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
  infoMemo_->setPlainText(DisplayLines(layout_.InfoText));
  doMemo_->setPlainText(DisplayLines(layout_.DoText));

  {
    // The toggled signal is blocked so ApplyInfoState does not run halfway through Prepare; it
    // runs once at the end instead.
    const QSignalBlocker block(infoBtn_);
    infoBtn_->setChecked(layout_.InfoDown);
  }
  infoBtn_->setVisible(layout_.InfoBtnVisible);
  helpBtn_->setVisible(layout_.HelpBtnVisible);
  // The help button keeps its x position; only its row comes from the layout.
  helpBtn_->move(helpBtn_->x(), layout_.HelpBtnTop);

  actionBtn_->setText(action);
  // Every button is first hidden and cleared of default, so buttons from the previous message do
  // not linger.
  for (MessageButton b : {ButtonOK, ButtonYes, ButtonNo, ButtonCancel, ButtonAction}) {
    QPushButton* button = Button(b);
    button->setVisible(false);
    button->setDefault(false);
  }
  for (const PlacedButton& placed : layout_.Row) {
    QPushButton* button = Button(placed.Button);
    button->move(placed.Left, geometry_.ButtonTop);
    if (placed.Button == ButtonAction) {
      // The action button grows to fit its caption but is never narrower than the standard button
      // width.
      button->resize(std::max(geometry_.ButtonWidth, request.ActionButtonWidth),
                     geometry_.ButtonHeight);
    }
    button->setVisible(true);
  }
  // The focus button becomes the default, so Enter answers with it.
  Button(layout_.Focus)->setDefault(true);
  ApplyInfoState(layout_.InfoDown);
}

// Storing the height in layout_ keeps CurrentLayout() in step with what is shown. The fixed size
// stops the user from resizing the box.
void TErrorHelpForm::ApplyInfoState(bool down) {
  layout_.InfoDown = down;
  layout_.Height = down ? layout_.ExpandedHeight : layout_.CollapsedHeight;
  groupBox2_->setVisible(down);
  groupBox3_->setVisible(down);
  setFixedSize(geometry_.ClientWidth, layout_.Height);
}

ModalResult TErrorHelpForm::ShowErrorHelp(const QString& message, const QString& info,
                                          const QString& todo, int kind, int buttons, int helpTopic,
                                          const QString& action, QWidget* owner) {
  Prepare(message, info, todo, kind, buttons, helpTopic, action);
  const Qt::WindowFlags flags = windowFlags();
  // The current window flags are passed with the new parent. Otherwise setParent drops the window
  // type, and the box would become a child widget inside the owner.
  if (owner)
    setParent(owner, flags);
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect area = screen->availableGeometry();
    // The box is centred on the available area of the owner's screen, or of the primary screen
    // when there is no owner.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  const int result = exec();
  if (owner)
    setParent(nullptr, flags);
  // Any exit code other than these four, for example one from a done() call elsewhere, is reported
  // as Cancel.
  switch (static_cast<ModalResult>(result)) {
  case ModalResult::OK:
  case ModalResult::Yes:
  case ModalResult::No:
  case ModalResult::Action:
    return static_cast<ModalResult>(result);
  default:
    return ModalResult::Cancel;
  }
}

void TErrorHelpForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus is set after the base show, once the widgets are visible. The beep plays only when the
  // toggle is on and the message kind has a sound.
  Button(layout_.Focus)->setFocus(Qt::OtherFocusReason);
  if (soundBtn_->isChecked() && layout_.Sound != MessageSound::None && beeper_)
    beeper_(layout_.Sound);
}

void TErrorHelpForm::keyPressEvent(QKeyEvent* event) {
  // Escape without modifiers answers with the layout's EscapeResult, which can be something other
  // than Cancel. Escape with a modifier goes on to QDialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    done(static_cast<int>(layout_.EscapeResult));
    return;
  }
  QDialog::keyPressEvent(event);
}

void TErrorHelpForm::reject() {
  done(static_cast<int>(ModalResult::Cancel));
}

} // namespace sylvoran
