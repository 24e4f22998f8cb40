// Single-key reads from the process console.
#include "os/console.h"

#include <fcntl.h>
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

int os_read_console_key() {
  std::fflush(stdout);
  unsigned char byte = 0;
  if (!os_console_is_terminal()) return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;

  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const ssize_t got = read(STDIN_FILENO, &byte, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return got == 1 ? byte : -1;
}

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
