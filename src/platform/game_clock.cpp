// The game clock. Every reading converts the absolute time to units afresh, so the fraction of a unit not yet
// reached is carried by the time itself: no drift however often or rarely the clock is polled.
#include "platform/game_clock.h"

#include "base/log.h"
#include "engine/engine_hooks.h"
#include "os/clock.h"

namespace {

constexpr int64_t counts_per_second = 1000000;  // the monotonic clock counts microseconds

int64_t clock_frequency = 0;  // counts per second while the clock runs, 0 while it is stopped
int32_t clock_rate = 0;
int32_t clock_last_ticks = 0;

// The units elapsed at the current time, as a wrapping 32-bit count.
int32_t units_now() {
  const auto now = static_cast<int64_t>(os_clock_us());
  return static_cast<int32_t>(static_cast<uint32_t>(now * clock_rate / clock_frequency));
}

}  // namespace

int32_t clock_startup(int32_t rate) {
  if (clock_frequency != 0) return 0;
  CONSOLE_Log("Initialising timer\n");
  clock_frequency = counts_per_second;
  clock_rate = rate;
  clock_last_ticks = units_now();
  return 0;
}

void clock_advance() {
  if (clock_frequency == 0) return;
  const int32_t delta = units_now() - clock_last_ticks;
  if (delta <= 0) return;
  timerclock += delta;
  clock_last_ticks += delta;
}

uint32_t clock_milliseconds() {
  if (clock_frequency == 0) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(os_clock_us()) * 1000 / clock_frequency);
}

void clock_stop() {
  clock_frequency = 0;
  clock_rate = 0;
}
