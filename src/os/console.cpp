// Single-key reads from the process console.
#include "os/console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

void os_fill_closed_standard_streams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the closed stream's own.
    const int opened = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != stream && opened >= 0) close(opened);
  }
}

bool os_console_is_terminal() { return isatty(STDIN_FILENO) != 0; }

namespace {

// One byte of standard input, waiting for it at most `wait_ms` (for ever when negative). A terminal gives its
// keys one at a time and without echo for the read, and is left as it was.
int read_console_byte(int wait_ms) {
  std::fflush(stdout);
  termios saved{};
  const bool terminal = os_console_is_terminal() && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  int result = console_no_key;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int waiting = wait_ms < 0 ? 1 : poll(&input, 1, wait_ms);
  if (waiting > 0) {
    unsigned char byte = 0;
    result = read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
  } else if (waiting < 0 && errno != EINTR) {
    result = -1;
  }
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return result;
}

}  // namespace

int os_read_console_key() { return read_console_byte(-1); }

int os_poll_console_key(int wait_ms) { return read_console_byte(wait_ms); }

int os_read_accepted_key(const char* accepted) {
  for (;;) {
    const int key = os_read_console_key();
    if (key < 0) return -1;
    const int lower = (key >= 'A' && key <= 'Z') ? key + 32 : key;
    for (const char* c = accepted; *c; ++c) {
      const int wanted = (*c >= 'A' && *c <= 'Z') ? *c + 32 : *c;
      if (wanted != lower) continue;
      std::putchar(lower);
      std::fflush(stdout);
      return lower;
    }
  }
}
