// What the effector machines share: the walk over their list, their sector's sprites, and the steps that
// several kinds repeat (carrying players and sprites, the squash and crush checks of trains).
#pragma once

#include <cstdint>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/actors/status_walk.h"
#include "game/players/player_record.h"
#include "transport/player_list.h"

// One effector's machine for one tick.
using effector_tick = void (*)(int16_t effector);

// The machine of each kind, nullptr for kinds that do nothing per tick.
effector_tick effector_machine(int16_t kind);

// The family tables: each returns the machine of a kind it runs, else nullptr.
effector_tick sector_mover_machine(int16_t kind);
effector_tick door_machine(int16_t kind);
effector_tick light_machine(int16_t kind);

// Handles every sprite of a sector's list; the next one is read first, since the handler may free, move or
// relink the current one. The walk ends where the saved sprite has left the sector.
template <typename Handler>
void for_sector_sprites(int16_t sector, Handler&& handle) {
  if (!valid_sector(sector)) return;
  int16_t sprite = sectorspritehead[sector];
  while (valid_sprite(sprite) && sprites[sprite].sector == sector) {
    const int16_t next = sectorspritenext[sprite];
    handle(sprite);
    sprite = next;
  }
}

// Handles every player of the game's list, in list order.
template <typename Handler>
void for_players(Handler&& handle) {
  int32_t guard = 0;
  for (int16_t p = playerlisthead; valid_player(p) && guard < max_players; p = playerlistnext[p], ++guard) handle(p);
}

// True when the player's sprite stands in the sector.
inline bool player_sprite_in(const playerrec& player, int16_t sector) {
  return valid_sprite(player.sprite) && sprites[player.sprite].sector == sector;
}

// The first player in list order whose sprite is in the sector, -1 when none.
inline int16_t player_in_sector(int16_t sector) {
  int16_t found = -1;
  for_players([&](int16_t p) {
    if (found < 0 && player_sprite_in(players[p], sector)) found = p;
  });
  return found;
}

// The effector's own sector, or nullptr for a sprite outside every sector.
sectorrec* effector_sector(int16_t effector);

// Player `p` of a player sprite's `vely`, or -1 when the sprite names no player.
int16_t player_of_sprite(int16_t sprite);

// Drags the sector's walls behind the effector and finds its sector again at its new place.
void drag_and_place(int16_t effector);

// Floor kinds carry what stands on their floor by dz: grounded players' eyes and resting sprites.
void carry_height(int16_t effector, int32_t dz);

// Trains lower than this, floor to ceiling, squash players and crush enemies.
inline constexpr int32_t low_train_height = 27648;
inline bool low_train(const sectorrec& s) { return s.floorheight - s.ceilheight < low_train_height; }

// Trains: kills every living player whose eye has fallen out of the map or into the train from outside it.
// `reset_previous` also sets the previous eye, for the check after the move.
void squash_players(int16_t effector, bool reset_previous);

// Trains: tears apart every enemy of the current locator's sector that the move has put inside the train.
// The sound plays at the effector, or at each victim.
void crush_enemies(int16_t effector, int16_t pieces, bool sound_at_victim);

// A wall broken open keeps only these flags: it no longer blocks, stops shots or shows a masked picture.
inline constexpr int16_t passable_wall_flags = 0xAE;

// Sets a sector's walls to a shade, skipping those of `hitag` 1; a wall drawn with its other side's lower part
// passes the shade on when there is such a wall.
void shade_sector_walls(int16_t sector, int8_t shade);

// Wall-aligned sprites of the sector take the ceiling shade under a sky, else the floor shade.
void shade_wall_sprites(int16_t sector);

// Plays a sound at a sprite when the number names a sound.
void sound_at(int32_t sound, int16_t sprite);

// Fires a tile from the effector aimed from the player's eye, with its angle restored afterwards.
void shoot_from_player_eye(int16_t effector, int16_t player, int16_t tile);

// A falling ceiling piece at the effector, with its draws in the order the demos expect.
void throw_debris(int16_t effector);

// The crane among the fixtures.
void tick_crane(int16_t crane);
