// Monotonic time from the kernel, counted from the first read so that it never overflows in practice.
#include "os/clock.h"

#include <ctime>

namespace {

// Serves the program's time and sleep through the replaceable pair of functions in `current`,
// which starts as the real kernel pair and falls back to it for a null field.
uint64_t raw_monotonic_us() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

uint64_t real_now_us() {
  static const uint64_t start = raw_monotonic_us();
  return raw_monotonic_us() - start;
}

void real_sleep_ms(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec rest{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  // nanosleep writes the time still owed into `rest`, so a signal does not shorten the sleep: 1500
  // ms interrupted after 1 s goes on for the other 500.
  while (nanosleep(&rest, &rest) != 0) {
  }
}

OsClockSource current{real_now_us, real_sleep_ms};

}  // namespace

uint64_t os_clock_us() { return current.now_us(); }

void os_sleep_ms(int milliseconds) { current.sleep_ms(milliseconds); }

void os_set_clock_source(OsClockSource source) {
  current.now_us = source.now_us ? source.now_us : real_now_us;
  current.sleep_ms = source.sleep_ms ? source.sleep_ms : real_sleep_ms;
}
