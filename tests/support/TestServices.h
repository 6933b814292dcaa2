#pragma once

#include "chart/EditorHost.h"
#include "messages/Clock.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <QDateTime>
#include <QString>
#include <deque>
#include <vector>

namespace sylvoran::testing {

// Answers messages from a script and records what was asked.
class ScriptedMessageService final : public MessageService {
public:
  struct Shown {
    QString Message, Info, Todo;
    MessageKind Kind;
    int Buttons;
    int HelpTopic;
    QString Action;
  };

  std::deque<ModalResult> Answers; // next answers; when empty, OK (or Cancel if OK is absent)
  std::vector<Shown> Log;

  ModalResult ShowErrorHelp(const QString& message, const QString& info, const QString& todo,
                            MessageKind kind, int buttons, int helpTopic) override;
};

// Records the progress protocol and requests an abort at a chosen step.
class ScriptedProgress final : public ProgressService {
public:
  int AbortAtStep = -1; // StepProgress at this position asks to abort
  int Begins = 0;
  int Ends = 0;
  int Steps = 0;
  int Maximum = 0;
  QString Caption;
  bool Abortable = false;

  void BeginProgress(int maximum, const QString& caption, bool abortable) override;
  void SetProgressMax(int maximum) override { Maximum = maximum; }
  bool StepProgress(int position) override;
  bool AbortRequested() const override { return aborted_; }
  void EndProgress() override;
  bool Running() const { return running_; }

private:
  bool running_ = false;
  bool aborted_ = false;
};

// A clock that stands still until moved.
class FakeClock final : public Clock {
public:
  QDateTime Current = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
  qint64 Elapsed = 0;
  QDateTime Now() const override { return Current; }
  qint64 ElapsedMs() const override { return Elapsed; }
};

// Records what elements ask of the window.
class RecordingEditorHost final : public EditorHost {
public:
  std::vector<QRect> Invalidated;
  int DrawingAreaInvalidations = 0;
  int CommandUpdates = 0;
  QPoint HandlePos[7];
  bool HandleShown[7] = {};
  QRect Area = QRect(0, 0, 800, 600);

  void MyInvalidateRect(const QRect& pixels, bool) override { Invalidated.push_back(pixels); }
  void InvalidateDrawingArea() override { ++DrawingAreaInvalidations; }
  void ShowHandle(int tag, QPoint topLeft) override;
  void HideHandle(int tag) override;
  bool IsHandleVisible(const QRect& rect) const override { return Area.contains(rect); }
  void UpdateCommands() override { ++CommandUpdates; }
};

} // namespace sylvoran::testing
