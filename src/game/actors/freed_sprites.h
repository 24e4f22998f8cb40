// What the game forgets when the engine frees a sprite: every table that remembers a sprite by its index lets
// go of it, so that whatever takes the slot next is not hidden, eaten or carried in the freed sprite's place.
#pragma once

#include <cstdint>

// The engine's report of a freed sprite (installed at start-up): the debris queue's entry becomes empty, a
// creature eating it and a crane carrying it let go, a crane whose chain it was stays idle, and a player
// whose clinging creature, crane, decoy or water double it was has none.
void forget_freed_sprite(int16_t sprite);
