// The game clock: `timerclock` counts 1/120 second units from the monotonic clock.
#pragma once

#include <cstdint>

extern int32_t timerclock;

int32_t clock_startup(int32_t rate);
void clock_advance();
uint32_t clock_milliseconds();
void clock_stop();
