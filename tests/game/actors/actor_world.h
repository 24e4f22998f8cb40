// A small world for the movers' tests: square rooms side by side, nothing else.
#pragma once

#include <cstdint>

#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/freed_sprites.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/compiled.h"
#include "support/trig_tables.h"

namespace actor_world {

// Clears the world and the script, installs the game's report of freed sprites as start-up does, then lays out `count`
// rooms of side 4096 along x, each sharing a wall with the next, with floor 0 and ceiling -16384.
inline void build_rooms(int16_t count) {
  fill_sine_table();
  initsqrttables();
  initreciptable();
  report_sprite_freed.set(forget_freed_sprite);
  resetspritelists();
  sectors = {};
  walls = {};
  actors = {};
  actor_code = {};
  useractor_kind = {};
  con_code = {};
  for (int16_t r = 0; r < count; ++r) {
    sectorrec& sector = sectors[r];
    sector.firstwall = static_cast<int16_t>(4 * r);
    sector.wallcount = 4;
    sector.floorheight = 0;
    sector.ceilheight = -16384;
    const int32_t x0 = 4096 * r;
    const int32_t corners[4][2] = {{x0, 0}, {x0 + 4096, 0}, {x0 + 4096, 4096}, {x0, 4096}};
    for (int16_t i = 0; i < 4; ++i) {
      wallrec& wall = walls[4 * r + i];
      wall.x = corners[i][0];
      wall.y = corners[i][1];
      wall.nextpoint = static_cast<int16_t>(4 * r + (i + 1) % 4);
      wall.otherwall = wall.othersector = -1;
    }
  }
  for (int16_t r = 0; r + 1 < count; ++r) {
    const int16_t east = static_cast<int16_t>(4 * r + 1);
    const int16_t west = static_cast<int16_t>(4 * (r + 1) + 3);
    walls[east].otherwall = west;
    walls[east].othersector = static_cast<int16_t>(r + 1);
    walls[west].otherwall = east;
    walls[west].othersector = r;
  }
  mapsectorcount = count;
  mapwallcount = static_cast<int16_t>(4 * count);
  randstate = 17;
}

// A tile that the game gives no role of its own: a plain thing, or a hit of no particular weapon.
inline constexpr int16_t plain_tile = 1000;

inline int16_t place(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t tile, int16_t status) {
  const int16_t index = allocsprite(sector, status);
  spriterec& sprite = sprites[index];
  sprite = {};
  sprite.sector = sector;
  sprite.status = status;
  sprite.x = x;
  sprite.y = y;
  sprite.z = z;
  sprite.tile = tile;
  sprite.scalex = sprite.scaley = 32;
  sprite.parent = -1;
  actors[index] = {};
  actors[index].hit_damage = -1;
  actors[index].floor_below = sectors[sector].floorheight;
  actors[index].ceiling_above = sectors[sector].ceilheight;
  return index;
}

// One room and a single-player game at the usual tick rate, its player record cleared.
inline void one_player_room() {
  build_rooms(1);
  tickrate = 120;
  ticksperframe = 26;
  gameplayers = 1;
  players[0] = {};
}

}  // namespace actor_world
