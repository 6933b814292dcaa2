/*
 * Checks the modal message box. DialogMessageService shows a TErrorHelpForm modally, parents it to
 * the owner widget while it is shown, and returns the button that closed it. ShowAndAnswer queues
 * a callback that runs inside the modal loop, so each test can inspect and answer the visible box.
 * The other tests prepare a form directly and check what Prepare sets up. That covers the
 * more-info expansion, which survives the next message, the message scroll bar, the help button
 * and the beep.
 */
#include "messages/ui/ErrorHelpForm.h"
#include "messages/ui/DialogMessageService.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace sylvoran {
namespace {

// Maps each button flag to the object name of its push button, so a test can look it up by flag.
const std::map<MessageButton, QString> kButtonNames = {{ButtonOK, "OKBtn"},
                                                       {ButtonYes, "YesBtn"},
                                                       {ButtonNo, "NoBtn"},
                                                       {ButtonCancel, "CancelBtn"},
                                                       {ButtonAction, "ActionBtn"}};

// at() throws for a flag that is not in the map.
QPushButton* FindButton(TErrorHelpForm& form, MessageButton b) {
  return form.findChild<QPushButton*>(kButtonNames.at(b));
}

// Runs `whileShown` once the message box is on screen, then returns its answer.
ModalResult ShowAndAnswer(DialogMessageService& service, int buttons,
                          const std::function<void(TErrorHelpForm&)>& whileShown,
                          const QString& action = {}) {
  // A zero-delay timer fires only once the event loop runs, which here is the modal loop that
  // ShowErrorHelp enters, so the callback sees the box on screen. The form is the timer's context,
  // and whileShown is captured by copy.
  QTimer::singleShot(0, &service.Form(), [&service, whileShown] {
    TErrorHelpForm& form = service.Form();
    if (!form.isVisible()) {
      ADD_FAILURE() << "the message box is not shown";
      return;
    }
    whileShown(form);
    if (form.isVisible()) // the callback did not answer: leave through the close box
      form.reject();
  });
  // An empty action uses the plain call; otherwise the action text becomes the caption of the
  // extra button.
  if (action.isEmpty())
    return service.ShowErrorHelp("Message", "Why.", "Do this.", MessageKind::Confirm, buttons, 0);
  return service.ShowErrorHelpWithAction("Message", "Why.", "Do this.", MessageKind::Confirm,
                                         buttons, 0, action);
}

// The key event is sent straight to the widget, so it is handled before sendEvent returns.
void PressEscape(QWidget& w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
}

// The layouts include the case of no buttons at all and a Cancel plus Action pair.
TEST(ErrorHelpFormTest, ShowsTheButtonsOfTheLayout) {
  const int cases[] = {ButtonOK | ButtonCancel, ButtonYes | ButtonNo | ButtonCancel, 0,
                       ButtonCancel | ButtonAction};
  for (int buttons : cases) {
    SCOPED_TRACE(buttons);
    QWidget owner;
    DialogMessageService service(&owner);
    ShowAndAnswer(
        service, buttons,
        [&owner](TErrorHelpForm& form) {
          EXPECT_EQ(form.parentWidget(), &owner); // owned by the main window while shown
          const MessageBoxLayout& l = form.CurrentLayout();
          int shown = 0;
          // Builds a mask of the buttons that are visible and compares it with the layout's
          // Buttons.
          for (const auto& [b, name] : kButtonNames) {
            QPushButton* button = FindButton(form, b);
            ASSERT_NE(button, nullptr) << name.toStdString();
            if (button->isVisible()) {
              shown |= b;
            }
          }
          EXPECT_EQ(shown, l.Buttons);
          // Each placed button must sit at its computed x, and only the focused one is the default
          // button.
          for (const PlacedButton& p : l.Row) {
            QPushButton* button = FindButton(form, p.Button);
            EXPECT_EQ(button->x(), p.Left);
            EXPECT_EQ(button->isDefault(), p.Button == l.Focus);
          }
          EXPECT_EQ(form.focusWidget(), FindButton(form, l.Focus));
          EXPECT_EQ(form.height(), l.Height);
        },
        "Page select");
    // Once the answer is in, the form is detached from the owner again.
    EXPECT_EQ(service.Form().parentWidget(), nullptr);
  }
}

struct EscapeCase {
  int Buttons;
  ModalResult Answer;
};

// Escape answers Cancel when it is offered, otherwise No for Yes|No, and Cancel even for OK alone.
// That last case differs from the console service's default answer of OK.
TEST(ErrorHelpFormTest, EscapeAnswersCancelWhenOffered) {
  const EscapeCase cases[] = {
      {ButtonYes | ButtonNo | ButtonCancel, ModalResult::Cancel},
      {ButtonYes | ButtonNo, ModalResult::No},
      {ButtonOK, ModalResult::Cancel},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.Buttons);
    DialogMessageService service;
    EXPECT_EQ(ShowAndAnswer(service, c.Buttons, [](TErrorHelpForm& f) { PressEscape(f); }),
              c.Answer);
  }
}

TEST(ErrorHelpFormTest, ButtonsAnswerTheirResults) {
  DialogMessageService service;
  EXPECT_EQ(ShowAndAnswer(service, 0, [](TErrorHelpForm& f) { FindButton(f, ButtonOK)->click(); }),
            ModalResult::OK);
  EXPECT_EQ(ShowAndAnswer(service, ButtonYes | ButtonNo,
                          [](TErrorHelpForm& f) { FindButton(f, ButtonNo)->click(); }),
            ModalResult::No);
  // The Action button shows the action text passed in and answers ModalResult::Action.
  QString caption;
  EXPECT_EQ(ShowAndAnswer(
                service, ButtonCancel,
                [&caption](TErrorHelpForm& f) {
                  caption = FindButton(f, ButtonAction)->text();
                  FindButton(f, ButtonAction)->click();
                },
                "Page select"),
            ModalResult::Action);
  EXPECT_EQ(caption, "Page select");
  // Closing the window through its close box answers Cancel, even without a Cancel button.
  EXPECT_EQ(ShowAndAnswer(service, ButtonYes | ButtonNo, [](TErrorHelpForm& f) { f.close(); }),
            ModalResult::Cancel);
}

TEST(ErrorHelpFormTest, MessageWhileAnotherIsShownGetsItsOwnBox) {
  DialogMessageService service;
  ModalResult inner = ModalResult::None;
  QString innerCaption;
  // The inner message is shown while the outer box is still open. Its timer fires in the inner
  // modal loop, where the active modal widget is the inner box, titled by its Warning kind, and
  // Escape there answers No. The outer box stays visible and is then answered with OK.
  const ModalResult outer = ShowAndAnswer(service, ButtonOK | ButtonCancel, [&](TErrorHelpForm& f) {
    QTimer::singleShot(0, [&innerCaption] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      innerCaption = box->windowTitle();
      PressEscape(*box);
    });
    inner = service.ShowErrorHelp("Inner", "", "", MessageKind::Warning, ButtonYes | ButtonNo, 0);
    EXPECT_TRUE(f.isVisible());
    FindButton(f, ButtonOK)->click();
  });
  EXPECT_EQ(innerCaption, "Warning");
  EXPECT_EQ(inner, ModalResult::No);
  EXPECT_EQ(outer, ModalResult::OK);
}

TEST(ErrorHelpFormTest, MoreInfoToggleExpandsAndStaysDownForTheNextMessage) {
  TErrorHelpForm form;
  form.Prepare("Message", "Why.", "Do this.", 0, ButtonOK, 0);
  auto* info = form.findChild<QToolButton*>("InfoBtn");
  auto* group2 = form.findChild<QGroupBox*>("GroupBox2");
  auto* group3 = form.findChild<QGroupBox*>("GroupBox3");
  ASSERT_TRUE(info && group2 && group3);
  EXPECT_TRUE(info->isVisibleTo(&form));
  EXPECT_FALSE(group2->isVisibleTo(&form));
  EXPECT_EQ(form.height(), form.CurrentLayout().CollapsedHeight);

  info->click();
  EXPECT_TRUE(group2->isVisibleTo(&form));
  EXPECT_TRUE(group3->isVisibleTo(&form));
  EXPECT_EQ(form.height(), form.CurrentLayout().ExpandedHeight);
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("InfoMemo")->toPlainText(), "Why.");

  // The next message also has an info text, so the form opens expanded again.
  form.Prepare("Next", "More.", "", 0, ButtonOK, 0);
  EXPECT_EQ(form.height(), form.CurrentLayout().ExpandedHeight);

  form.Prepare("Plain", "", "", 0, ButtonOK, 0);
  EXPECT_FALSE(info->isVisibleTo(&form));
  EXPECT_FALSE(info->isChecked());
  EXPECT_FALSE(group2->isVisibleTo(&form));
  EXPECT_EQ(form.height(), form.CurrentLayout().CollapsedHeight);
}

TEST(ErrorHelpFormTest, MessageScrollBarCountsWrappedLines) {
  TErrorHelpForm form;
  auto* memo = form.findChild<QPlainTextEdit*>("MessageMemo");
  ASSERT_NE(memo, nullptr);
  // Seven short lines fit in the memo, so no scroll bar is shown.
  form.Prepare("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", "", "", 2, ButtonOK, 0);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // One paragraph far too long for the memo's width wraps into many lines.
  form.Prepare(QString("word ").repeated(400), "", "", 2, ButtonOK, 0);
  // The long text counts as at least eight lines once wrapped, which turns the scroll bar on.
  EXPECT_GE(form.CurrentLayout().MessageLines, 8);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// A nonzero help topic shows the help button in the place of the info button, which is hidden here
// because there is no info text, and a click passes the topic to the handler.
TEST(ErrorHelpFormTest, HelpButtonCallsTheHandlerWithTheTopic) {
  TErrorHelpForm form;
  int topic = 0;
  form.SetHelpHandler([&topic](int t) { topic = t; });
  form.Prepare("Separator must not be blank.", "", "", 0, ButtonOK, 13);
  auto* help = form.findChild<QToolButton*>("HelpBtn");
  auto* info = form.findChild<QToolButton*>("InfoBtn");
  ASSERT_TRUE(help && info);
  EXPECT_TRUE(help->isVisibleTo(&form));
  EXPECT_EQ(help->y(), info->y()); // in the place of the hidden info button
  help->click();
  EXPECT_EQ(topic, 13);
}

// With the beep on, kinds 0, 1 and 3 beep once when shown, while kinds 2 and 7 stay silent. With
// the beep off, nothing beeps. Showing and hiding the form is enough to trigger the beep.
TEST(ErrorHelpFormTest, BeepFollowsTheToggleAndTheKind) {
  struct Case {
    bool BeepOn;
    int Kind;
    int Beeps;
  };
  const Case cases[] = {
      {true, 0, 1},  {true, 1, 1},  {true, 2, 0},  {true, 3, 1},  {true, 7, 0},
      {false, 0, 0}, {false, 1, 0}, {false, 2, 0}, {false, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "beep " << c.BeepOn << " kind " << c.Kind);
    TErrorHelpForm form;
    int beeps = 0;
    form.SetBeeper([&beeps](MessageSound) { ++beeps; });
    form.SetBeepOn(c.BeepOn);
    form.Prepare("Message", "", "", c.Kind, ButtonOK, 0);
    form.show();
    form.hide();
    EXPECT_EQ(beeps, c.Beeps);
  }
}

} // namespace
} // namespace sylvoran
