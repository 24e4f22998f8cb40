// The fatal exit: what it prints, what status the process ends with, and the exit-callback slot.
#include <gtest/gtest.h>

#include <string>

#include "base/fatal.h"
#include "base/log.h"
#include "support/scoped_call.h"

namespace {

struct Exited {
  int status;
};

[[noreturn]] void throw_status(int status) { throw Exited{status}; }

int hooks_run = 0;
void count_hook() { ++hooks_run; }

int callbacks_run = 0;
void count_callback(int code) { callbacks_run += 1 + code; }

// Runs a fatal exit and returns its status and printed text (standard input is no terminal here).
std::pair<int, std::string> run_fatal(int code, const char* message) {
  const ScopedCall throwing(process_exit, throw_status);
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    FatalExit(code, "%s", message);
  } catch (const Exited& exited) {
    status = exited.status;
  }
  return {status, testing::internal::GetCapturedStdout()};
}

}  // namespace

TEST(FatalExit, CodeOneAsksForAReportAndFails) {
  const ScopedCall counting(fatal_hook, count_hook);
  hooks_run = 0;
  const auto [status, text] = run_fatal(1, "Error opening x: No such file or directory");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(hooks_run, 1);
  EXPECT_EQ(text, std::string("ERROR: Please copy that screen and visit ") + support_site +
                      " for report:\nError opening x: No such file or directory"
                      "Press any key to continue...\n");
}

TEST(FatalExit, OrdinaryEndSucceedsUnlessMarkedAsFailure) {
  const auto [status, text] = run_fatal(0, "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, std::string(support_site) + "\nPress any key to continue...\n");
  mark_exit_as_failure();
  EXPECT_EQ(run_fatal(0, "").first, 1);
  EXPECT_EQ(run_fatal(0, "").first, 0);  // the mark went with the exit it was made for
}

TEST(ExitCallback, RunsOnceAndEmptiesTheSlot) {
  callbacks_run = 0;
  SetExitCallback(count_callback);
  RunExitCallback();
  RunExitCallback();
  EXPECT_EQ(callbacks_run, 1);
}

namespace {
std::string last_line;
void keep_line(const char* text) { last_line = text; }
}  // namespace

TEST(Log, PrintsAndHandsTheSameTextToTheSink) {
  const ScopedCall keeping(log_sink, keep_line);
  testing::internal::CaptureStdout();
  CONSOLE_Log("Loading %s ...\n", "brax3d.grp");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading brax3d.grp ...\n");
  EXPECT_EQ(last_line, "Loading brax3d.grp ...\n");
}
