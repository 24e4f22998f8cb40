// The tick pump and the game tick.
#pragma once

#include <cstdint>

bool runpendingticks();  // true when a tick loaded a network saved game
bool rungametick();      // true when it loaded a network saved game
void tick_movers();      // the movers of one tick, in their fixed order
