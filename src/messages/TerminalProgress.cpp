/*
 * Draws a one-line percent indicator for long jobs that run without a window. Begin records the
 * start time from the clock. Step stays silent for the first kQuietMs and then redraws at most
 * every kRedrawMs, and only when the percentage changed. End finishes a drawn line at 100% and
 * adds a newline. The clock is held by reference, so it must outlive the object.
 */
#include "messages/TerminalProgress.h"

#include "messages/Clock.h"

#include <algorithm>
#include <unistd.h>

namespace sylvoran {

namespace {

// A function-local static built on first use; it lives until program exit, so every
// default-constructed TerminalProgress can keep a reference to it.
const Clock& TheSystemClock() {
  static const SystemClock clock;
  return clock;
}

} // namespace

TerminalProgress::TerminalProgress()
    : TerminalProgress(stderr, isatty(fileno(stderr)) == 1, TheSystemClock()) {}

TerminalProgress::TerminalProgress(std::FILE* out, bool terminal, const Clock& clock)
    : out_(out), terminal_(terminal), clock_(clock) {}

// A job that is destroyed mid-run still gets its line finished, so the next shell output starts on
// a fresh line.
TerminalProgress::~TerminalProgress() {
  if (running_) {
    EndProgress();
  }
}

void TerminalProgress::BeginProgress(int maximum, const QString& caption, bool) {
  // A new operation begun while another runs first closes the old line, so two captions never
  // share one line.
  if (running_) {
    EndProgress();
  }
  maximum_ = maximum;
  caption_ = caption;
  running_ = true;
  started_ = clock_.ElapsedMs();
  shownAt_ = started_;
  shownPercent_ = -1;
}

bool TerminalProgress::StepProgress(int position) {
  if (!running_ || !terminal_) {
    return true;
  }
  const qint64 now = clock_.ElapsedMs();
  // Nothing is drawn for 2000 ms after Begin. shownPercent_ is -1 until the first draw, so the
  // first draw is not held back by the 250 ms redraw gap; later draws are.
  if (now - started_ < kQuietMs || (shownPercent_ >= 0 && now - shownAt_ < kRedrawMs)) {
    return true;
  }
  // Computed in 64 bits so that a large position times 100 cannot overflow int. For example,
  // position 21 of maximum 50 gives 2100 / 50 = 42. Out-of-range positions clamp to 0..100, and a
  // maximum of 0 shows 0%.
  const int percent =
      maximum_ > 0
          ? static_cast<int>(std::clamp<int64_t>(int64_t{position} * 100 / maximum_, 0, 100))
          : 0;
  if (percent != shownPercent_) {
    Show(percent);
  }
  // Updated even when the percentage did not change, so the next check again waits a full
  // kRedrawMs.
  shownAt_ = now;
  return true;
}

void TerminalProgress::EndProgress() {
  // Only a line that was actually drawn gets completed; short jobs and non-terminals write nothing
  // at all.
  if (running_ && terminal_ && shownPercent_ >= 0) {
    Show(100);
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  running_ = false;
}

void TerminalProgress::Show(int percent) {
  const QString caption = caption_.isEmpty() ? QStringLiteral("Working") : caption_;
  // The line is cleared to its end, so that a shorter line leaves nothing of a longer one.
  std::fprintf(out_, "\r%s %d%%\x1b[K", caption.toLocal8Bit().constData(), percent);
  std::fflush(out_);
  shownPercent_ = percent;
}

} // namespace sylvoran
