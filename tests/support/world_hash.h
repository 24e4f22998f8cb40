// One number for the state of the world, for comparing two runs of the same inputs.
#pragma once

#include <cstdint>

// CRC-32 over the sector, wall and sprite records in use, the actor records, the players' game state and
// `randstate`. Fields that only drawing writes (the tile an actor was last drawn with) are left out.
uint32_t world_hash();
