// The general spawn: the initial state of every kind of sprite.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

// With source -1, sets up the existing map sprite `tile_or_sprite`; otherwise creates that tile at the source.
int16_t spawn(int16_t source, int16_t tile_or_sprite);
void addammo(int16_t weapon, playerrec* player, int16_t amount);
void addweapon(playerrec* player, int16_t weapon);
// Shows the first inventory item the player holds any of, or none.
void pick_shown_item(playerrec* player);
int32_t ifinspace(int16_t sector);       // 1 when its ceiling is open space
int32_t ifinouterspace(int16_t sector);  // 1 when its floor is open space
// Body pieces owned by `player`'s sprite. The owner is part of the world, so it is a player that every machine
// of a network game names alike: the one who caused them, or the first of the list; never the local player.
void guts(int16_t sprite, int16_t tile, int16_t count, int16_t player);
void money(int16_t sprite, int16_t count);
void mail(int16_t sprite, int16_t count);
void paper(int16_t sprite, int16_t count);
void lotsofglass(int16_t sprite, int16_t count);

// How trip-wire beams show, from the actor script; any other value hides them.
namespace tripwire_show {
inline constexpr uint8_t plain = 0;
inline constexpr uint8_t see_through = 1;
inline constexpr uint8_t night_vision = 2;  // only to players with night vision on
}  // namespace tripwire_show
extern uint8_t tripwire_mode;
extern std::array<int16_t, 1024> debris_queue;
extern int16_t debris_queue_pos;
// Moving sectors' wall points, as offsets from their effector at spawn: each moving effector owns a run of
// entries from its work[1], one per wall of its sector; `mover_wall_count` is the next free entry.
inline constexpr int max_mover_walls = 2048;
extern std::array<int32_t, max_mover_walls> mover_wall_dx;
extern std::array<int32_t, max_mover_walls> mover_wall_dy;
extern int32_t mover_wall_count;
extern int32_t floorpushx, floorpushy;  // conveyors' push on the local player this tick
