// The tick pump and the game tick.
#pragma once

#include <cstdint>

int32_t runpendingticks();  // 1 when a tick loaded a network saved game
int32_t rungametick();      // 1 when it loaded a network saved game
void tick_movers();         // the movers of one tick, in their fixed order
