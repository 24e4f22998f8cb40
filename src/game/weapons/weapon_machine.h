// The weapons' firing sequences.
#pragma once

#include <cstdint>

// One tick of the player's weapon: starting and advancing its firing sequence.
void tickweapon(int16_t player);
