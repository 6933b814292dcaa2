/*
 * Test doubles for message, progress and editor-host services: each records what the code under
 * test asked for and answers from fields the test sets beforehand. ScriptedProgress tracks
 * running_ and aborted_, so an abort at AbortAtStep ends the progress once, and later steps return
 * true with no further effect.
 */
#include "TestServices.h"

namespace sylvoran::testing {

ModalResult ScriptedMessageService::ShowErrorHelp(const QString& message, const QString& info,
                                                  const QString& todo, MessageKind kind,
                                                  int buttons, int helpTopic) {
  Log.push_back({message, info, todo, kind, buttons, helpTopic, ActionCaption()});
  if (!Answers.empty()) {
    const ModalResult r = Answers.front();
    Answers.pop_front();
    return r;
  }
  // Once the scripted answers run out, a button mask that contains the OK bit, or a mask of 0,
  // answers OK; any other mask answers Cancel.
  return (buttons & ButtonOK) || buttons == 0 ? ModalResult::OK : ModalResult::Cancel;
}

void ScriptedProgress::BeginProgress(int maximum, const QString& caption, bool abortable) {
  ++Begins;
  Maximum = maximum;
  Caption = caption;
  Abortable = abortable;
  running_ = true;
  aborted_ = false;
}

bool ScriptedProgress::StepProgress(int position) {
  ++Steps;
  if (!running_) {
    return true;
  }
  // An abort is requested only when the step number matches exactly and the progress was begun as
  // abortable.
  if (position == AbortAtStep && Abortable) {
    aborted_ = true;
  }
  if (aborted_) {
    EndProgress();
    return false;
  }
  return true;
}

void ScriptedProgress::EndProgress() {
  if (running_) {
    ++Ends;
  }
  running_ = false;
}

void RecordingEditorHost::ShowHandle(int tag, QPoint topLeft) {
  // Tags outside 1..6 are ignored, which keeps the seven-entry arrays in range; entry 0 is never
  // written.
  if (tag >= 1 && tag <= 6) {
    HandleShown[tag] = true;
    HandlePos[tag] = topLeft;
  }
}

void RecordingEditorHost::HideHandle(int tag) {
  if (tag >= 1 && tag <= 6) {
    HandleShown[tag] = false;
  }
}

} // namespace sylvoran::testing
