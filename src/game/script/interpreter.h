// The interpreter: one actor's compiled code for one tick.
#pragma once

#include <cstdint>

void run_actor_script(int16_t sprite, int16_t player, int32_t distance);
