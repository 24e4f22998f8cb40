// The fatal exit and the exit-callback slot.
#include "base/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "os/console.h"

constinit upward_call<void()> fatal_hook;
constinit upward_call<void(int)> process_exit;

namespace {
void (*exit_callback)(int) = nullptr;
bool failure = false;
}  // namespace

void mark_exit_as_failure() { failure = true; }
bool exit_is_failure() { return failure; }

void SetExitCallback(void (*callback)(int)) { exit_callback = callback; }

void RunExitCallback() {
  if (!exit_callback) return;
  auto* callback = exit_callback;
  exit_callback = nullptr;
  callback(0);
}

void FatalExit(int code, const char* format, ...) {
  fatal_hook();
  if (code == 1)
    std::printf("ERROR: Please copy that screen and visit %s for report:\n", support_site);
  else
    std::printf("%s\n", support_site);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("Press any key to continue...\n");
  std::fflush(stdout);
  if (os_console_is_terminal()) os_read_console_key();
  const int status = code != 0 ? code : (failure ? 1 : 0);
  // The mark belongs to this exit: a later run in the same process (a test's) starts unmarked.
  failure = false;
  process_exit(status);
  std::exit(status);
}
