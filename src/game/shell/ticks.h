// The tick pump and the game tick.
#pragma once

#include <cstdint>

int32_t runpendingticks();  // 1 when a tick loaded a network saved game
int32_t rungametick();      // 1 when it loaded a network saved game
void tick_movers();         // the movers of one tick, in their fixed order
// Takes a player who leaves out of the game, as the tick that carries its leave does; for the own player the
// program ends.
void carryoutleave(int16_t player);

// Draws the local view into the saved-game thumbnail and writes it to "brax3d.tmp".
void capture_thumbnail();
