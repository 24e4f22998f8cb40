// The game clock: `timerclock` counts 1/120 second units from the monotonic clock.
#pragma once

#include <cstdint>

#include "engine/engine_hooks.h"  // timerclock, which this clock advances

int32_t clock_startup(int32_t rate);
void clock_advance();
uint32_t clock_milliseconds();
void clock_stop();
