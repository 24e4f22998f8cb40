// The game clock: `timerclock` (declared with the engine's hooks) counts whole units (120 a second in the game) of the
// monotonic clock. It moves only when polled.
#pragma once

#include <cstdint>

// Starts the clock at `rate` units a second; 0, also when it already runs (the rate then stays).
int32_t clock_startup(int32_t rate);
// Adds the whole units passed since the last call. Nothing while stopped, nor when time went backwards.
void clock_advance();
// Milliseconds of the same clock; 0 while stopped.
uint32_t clock_milliseconds();
void clock_stop();
