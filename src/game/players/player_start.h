// A player's start: the start spot a player is put at, the starting weapons and an emptied inventory.
#pragma once

#include <cstdint>

// Puts the player's eye at its own start spot, or at a random one in a deathmatch.
void movetostartspot(int16_t player);
void givestartweapons(int16_t player);
void clearinventory(int16_t player);
