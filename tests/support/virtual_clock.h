// Virtual time for tests: the program's clock stands still unless the test or a sleep moves it, so a minute
// of play takes a moment and every run is the same.
#pragma once

#include <cstdint>

class VirtualClock {
 public:
  VirtualClock();   // installs itself as the program's clock, starting at 0
  ~VirtualClock();  // restores the real clock

  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  void advance_us(uint64_t microseconds);
  void advance_ms(uint64_t milliseconds) { advance_us(milliseconds * 1000); }
  // Moves time by whole units of the game clock (1/120 second), rounded up to the next microsecond.
  void advance_clock_units(uint32_t units);
  uint64_t now_us() const;
};
