#include "messages/TerminalProgress.h"

#include "../support/TestServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sylvoran {
namespace {

// What was written to a temporary stream.
std::string Written(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    s += static_cast<char>(c);
  }
  return s;
}

// Steps of a job at the given times (milliseconds from its start), out of 100.
std::string Steps(bool terminal, std::initializer_list<std::pair<qint64, int>> steps) {
  std::FILE* f = std::tmpfile();
  testing::FakeClock clock;
  {
    TerminalProgress progress(f, terminal, clock);
    progress.BeginProgress(100, QStringLiteral("Exporting"), true);
    for (const auto& [ms, position] : steps) {
      clock.Elapsed = ms;
      EXPECT_TRUE(progress.StepProgress(position));
    }
    EXPECT_FALSE(progress.AbortRequested());
    progress.EndProgress();
  }
  const std::string s = Written(f);
  std::fclose(f);
  return s;
}

TEST(TerminalProgress, ShowsALineOnlyOnATerminalAndOnlyForLongWork) {
  // Short work says nothing.
  EXPECT_EQ(Steps(true, {{100, 10}, {1500, 90}}), "");
  // Long work redraws one line in place, not more often than a few times a second, and ends it.
  EXPECT_EQ(Steps(true, {{100, 5}, {2100, 20}, {2200, 30}, {2400, 40}, {2600, 50}}),
            "\rExporting 20%\x1b[K\rExporting 40%\x1b[K\rExporting 100%\x1b[K\n");
  // Not a terminal (a log file, a pipe): nothing, however long.
  EXPECT_EQ(Steps(false, {{100, 5}, {5000, 50}, {9000, 90}}), "");
}

} // namespace
} // namespace sylvoran
