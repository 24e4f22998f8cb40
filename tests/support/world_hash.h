// One number for the state of the world, for comparing two runs of the same inputs.
#pragma once

#include <cstdint>

#include "game/actors/actor_record.h"

// CRC-32 over the sector, wall and sprite records in use, the actor records, the players' game state and
// `randstate`, the actor records taken as `world_part_of_actor` gives them.
uint32_t world_hash();

// The actor record of a sprite in use, as far as it belongs to the world: without the tile the view last drew
// it with, and for an ambient emitter without the two words that follow the sound (whether its sound plays, and
// the sound switch it last saw), which only the sound output reads.
actorrec world_part_of_actor(int16_t sprite);
