// The built-in behaviour of active actors, by tile, and the generic path of the scripted ones.
#pragma once

#include <cstdint>

using ActorMover = void (*)(int16_t sprite);

// Null for a tile without built-in behaviour.
ActorMover built_in_actor_mover(int16_t tile);
// The typed code's freeze, which acts on the enemies of a game of one player: hidden, an enemy stands still
// (true: its tick ends here); shown again, it is solid. Every enemy's tick starts with it.
bool held_by_freeze(int16_t sprite);
// The freeze, then the actor's script with its nearest player.
void tick_generic_actor(int16_t sprite);
void tick_clinging_creature(int16_t sprite);
// The tiles a clinging creature eats.
bool is_creature_prey(int16_t tile);
void tick_flying_gun(int16_t sprite);
