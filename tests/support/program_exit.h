// Catching the program's exit: inside a scope of `ExitCatcher`, `FatalExit` throws `ProgramExit` with the
// process status instead of ending the test's process, so a test can look at how the program ended.
#pragma once

#include "base/fatal.h"
#include "support/scoped_call.h"

struct ProgramExit {
  int status;
};

class ExitCatcher {
 public:
  ExitCatcher();

 private:
  ScopedCall<decltype(process_exit)> throwing_;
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
