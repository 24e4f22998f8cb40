// Fallers: objects that hang until an explosion hits their channel, then drop and break on the floor.
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/content/tiles.h"
#include "game/script/tables.h"

namespace {

// Each tick walks the faller list, and `work[0]` picks the step: 0 waits for an explosive hit that
// uses up `aux`, anything else counts `lotag` down and then falls. One destroyed faller sets
// `work[0]` on every listed faller with the same `hitag`, so the group is released at once while
// different `lotag` delays stagger it. The end of a delay gives a random upward toss, and later
// ticks add gravity until scrap replaces the sprite near the floor.
bool explosive(int32_t t) {
  return t == tile::canister || t == tile::rocket || t == tile::blast || t == tile::timed_charge || t == tile::charge;
}

void release_channel(int16_t channel) {
  walk_status_list(status::fallers, [channel](int16_t index) {
    spriterec& sprite = sprites[index];
    if (sprite.hitag != channel) return;
    actors[index].work[0] = 1;
    sprite.cstat &= static_cast<int16_t>(~sprite_flag::one_sided);
    if (sprite.tile == tile::released_hidden || sprite.tile == tile::released_hidden_2)
      sprite.cstat |= sprite_flag::invisible;
  });
}

void wait_for_blast(int16_t index) {
  spriterec& sprite = sprites[index];
  const int16_t health = sprite.aux;
  const int32_t weapon = ifhitweapon(index);
  if (weapon < 0) return;
  if (explosive(weapon)) {
    if (sprite.aux < 1) {
      actors[index].work[0] = 1;
      release_channel(sprite.hitag);
    }
    return;
  }
  actors[index].hit_damage = 0;
  // Restores the value read before `ifhitweapon` ran, so other weapons cause no lasting loss,
  // while explosive damage adds up until `aux` is below 1.
  sprite.aux = health;
}

void fall(int16_t index, int16_t sector) {
  spriterec& sprite = sprites[index];
  if (sprite.velx > 0) {
    sprite.velx = static_cast<int16_t>(sprite.velx - 8);
    move_by_velocity(index, clipmask::movement);
  }
  int32_t pull = gravity;
  // The floor test goes first, so a sector open both above and below has no pull rather than a
  // sixth.
  if (ifinouterspace(sprite.sector)) {
    pull = 0;
  } else if (ifinspace(sprite.sector)) {
    pull = gravity / 6;
  }
  const int32_t floor = sectors[sector].floorheight;
  if (sprite.z < floor - 256) {
    sprite.velz = static_cast<int16_t>(sprite.velz + pull > fall_speed_limit ? fall_speed_limit : sprite.velz + pull);
    sprite.z += sprite.velz;
  }
  if (floor - sprite.z < 4096) {
    const int32_t pieces = (enginerand() & 7) + 1;
    // The scrap takes its position from this sprite, so it must be spawned before the sprite is
    // freed.
    spawnscrap(index, static_cast<int16_t>(pieces));
    freesprite(index);
  }
}

void tick_faller(int16_t index) {
  spriterec& sprite = sprites[index];
  const int16_t sector = sprite.sector;
  if (!valid_sector(sector)) return;
  if (actors[index].work[0] == 0) {
    wait_for_blast(index);
    return;
  }
  // A `lotag` of 10 runs 7, 4, 1, -2 and tosses on the fourth tick; one that starts at 0 falls
  // without a toss.
  if (sprite.lotag > 0) {
    sprite.lotag = static_cast<int16_t>(sprite.lotag - 3);
    if (sprite.lotag < 1) {
      const int32_t drift = enginerand();
      sprite.velx = static_cast<int16_t>((drift + 32) & 63);
      const int32_t drop = enginerand() & 1023;
      sprite.velz = static_cast<int16_t>(-(drop + 1024));
    }
    return;
  }
  fall(index, sector);
}

}  // namespace

void tick_fallers() { walk_status_list(status::fallers, tick_faller); }
