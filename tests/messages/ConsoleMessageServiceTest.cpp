/*
 * Checks the console message service, which writes a message as plain text to a QIODevice and
 * answers without asking anyone. Each text goes on its own line with a label, and empty texts are
 * left out. DefaultAnswer picks the reply from the offered buttons. In the cases below it picks
 * Cancel if offered, else No, else OK, else Yes, with OK for no buttons and Cancel for an Action
 * button alone.
 */
#include "messages/ConsoleMessageService.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

TEST(ConsoleMessageServiceTest, WritesTheThreeTexts) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  ConsoleMessageService service(&out);
  const MessageText m =
      FillMessage(Catalogue::Current().Msg(Msg::CouldNotSave), {"Disk full"}, {"a.syd"});
  EXPECT_EQ(service.ShowMessage(m, MessageKind::Warning, ButtonOK), ModalResult::OK);
  // The message's "\r\n" comes out as a plain "\n", so each part of the message gets its own line.
  EXPECT_EQ(out.data().toStdString(),
            "Warning: Could not save file.\n"
            "Disk full\n"
            "More information: The current chart could not be saved as a.syd for the reason "
            "given above.\n"
            "What you should do: Make space on your disk or save to a different disk/folder.\n");
}

TEST(ConsoleMessageServiceTest, LeavesOutEmptyTextsAndNamesTheAnswerToAQuestion) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  ConsoleMessageService service(&out);
  EXPECT_EQ(
      service.ShowErrorHelp("Overwrite?", "", "", MessageKind::Confirm, ButtonYes | ButtonNo, 0),
      ModalResult::No);
  // The answer is written after the texts; the Warning with only OK in the first test gets no
  // "Answered" line.
  EXPECT_EQ(out.data().toStdString(), "Confirm: Overwrite?\nAnswered: No\n");
}

TEST(ConsoleMessageServiceTest, AnswersCautiously) {
  struct Case {
    int Buttons;
    ModalResult Answer;
  };
  const Case cases[] = {
      {ButtonYes | ButtonNo | ButtonCancel, ModalResult::Cancel},
      {ButtonOK | ButtonCancel, ModalResult::Cancel},
      {ButtonYes | ButtonNo, ModalResult::No},
      {ButtonOK, ModalResult::OK},
      {0, ModalResult::OK},
      {ButtonYes, ModalResult::Yes},
      {ButtonAction, ModalResult::Cancel},
      {ButtonOK | ButtonAction, ModalResult::OK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleMessageService::DefaultAnswer(c.Buttons), c.Answer) << c.Buttons;
}

} // namespace
} // namespace sylvoran
