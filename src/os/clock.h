// The one monotonic clock and the one sleep through which all of the program's time passes.
// A test can replace both, so that time becomes virtual and every run is the same.
#pragma once

#include <cstdint>

// Microseconds since the clock was first read (the program's start, in practice).
uint64_t os_clock_us();

// Rests the calling thread; under a replaced clock this advances virtual time instead.
void os_sleep_ms(int milliseconds);

struct OsClockSource {
  uint64_t (*now_us)();
  void (*sleep_ms)(int milliseconds);
};

// Installs another clock (nullptr fields restore the real one).
void os_set_clock_source(OsClockSource source);
