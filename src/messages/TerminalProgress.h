#pragma once

#include "messages/ProgressService.h"

#include <QString>
#include <cstdio>

namespace sylvoran {

class Clock;

// Progress of a job without a window as one line on a terminal: once the work has taken more
// than a few seconds, "Caption 42%" is redrawn in place a few times a second, and the line is
// finished when the work ends. Shows nothing when the stream is not a terminal (a log file or
// a pipe gets no progress lines). Never aborts.
class TerminalProgress final : public ProgressService {
public:
  // Writes to standard error, when that is a terminal.
  TerminalProgress();
  // For tests: writes to `out` when `terminal`, timed by `clock`.
  TerminalProgress(std::FILE* out, bool terminal, const Clock& clock);
  ~TerminalProgress() override;

  void BeginProgress(int maximum, const QString& caption, bool abortable) override;
  void SetProgressMax(int maximum) override { maximum_ = maximum; }
  bool StepProgress(int position) override;
  bool AbortRequested() const override { return false; }
  void EndProgress() override;

  // Work shorter than this shows no line; lines are redrawn at most this often.
  static constexpr qint64 kQuietMs = 2000;
  static constexpr qint64 kRedrawMs = 250;

private:
  void Show(int percent);

  std::FILE* out_;
  bool terminal_;
  const Clock& clock_;
  QString caption_;
  int maximum_ = 0;
  bool running_ = false;
  qint64 started_ = 0;
  qint64 shownAt_ = 0;
  int shownPercent_ = -1;
};

} // namespace sylvoran
