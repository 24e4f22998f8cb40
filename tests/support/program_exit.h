// Catching the program's exit: inside a scope of `ExitCatcher`, `FatalExit` throws `ProgramExit` with the
// process status instead of ending the test's process, so a test can look at how the program ended.
#pragma once

struct ProgramExit {
  int status;
};

class ExitCatcher {
 public:
  ExitCatcher();
  ~ExitCatcher();
  ExitCatcher(const ExitCatcher&) = delete;
  ExitCatcher& operator=(const ExitCatcher&) = delete;
};

// Runs `body` and returns the status it exited with, or -1 when it returned without exiting.
template <typename Body>
int exit_status_of(Body&& body) {
  ExitCatcher catcher;
  try {
    body();
  } catch (const ProgramExit& exited) {
    return exited.status;
  }
  return -1;
}
