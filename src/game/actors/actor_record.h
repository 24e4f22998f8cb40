// The game's record of every sprite slot, sprite creation, and the interpolation list that smooths moving
// walls and heights between two ticks.
#pragma once

#include <array>
#include <cstdint>

#include "engine/world/records.h"
#include "engine/world/world_value.h"

struct actorrec {
  uint8_t zprobe_wait;  // ticks of "fall" between two floor probes
  uint8_t padding;      // stored in saved games; always zero here
  int16_t hit_tile;     // weapon of the pending or last hit
  int16_t hit_angle;    // direction of the pending hit
  int16_t hit_damage;   // damage of the pending hit, -1 none
  int16_t hit_source;   // attacker of the pending hit
  int16_t move_hit;     // hit code of the last scripted move step; compare `& hit::kind_mask`
  int16_t scratch;      // one value of the sprite's own behaviour
  int16_t stayput_sector;
  int16_t shown_tile;  // tile drawn last frame; counts up while negative
  int16_t sleeptime;
  int32_t floor_below;
  int32_t ceiling_above;
  int32_t goal_x, goal_y;
  int32_t prev_x, prev_y, prev_z;  // position at the start of the tick
  std::array<int32_t, 6> work;     // by role; scripted actors keep code addresses in 1, 4 and 5
};
static_assert(sizeof(actorrec) == 72, "stored as is in saved games");

extern std::array<actorrec, max_sprites> actors;

// Keeps the sprite's position as where it stood at the start of the tick, which the view smooths from.
inline void remember_position(int16_t index) {
  const spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  record.prev_x = sprite.x;
  record.prev_y = sprite.y;
  record.prev_z = sprite.z;
}

// Moves a sprite's shade halfway to its sector's; a sprite outside every sector keeps its own.
inline void shade_halfway(spriterec& sprite) {
  if (!valid_sector(sprite.sector)) return;
  const int32_t target = sector_shade(sectors[sprite.sector]);
  sprite.shading = static_cast<int8_t>(sprite.shading + ((target - sprite.shading) >> 1));
}

inline constexpr int max_interpolations = 2048;
extern std::array<worldvalue, max_interpolations> interp_ptrs;
extern std::array<int32_t, max_interpolations> interp_old;
extern std::array<int32_t, max_interpolations> interp_saved;
extern int32_t interp_count;

int16_t createsprite(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t tile, int8_t shading, uint8_t scalex,
                     uint8_t scaley, int16_t angle, int16_t velx, int16_t velz, int16_t parent, int16_t status);

void interp_add(worldvalue value);
void interp_remove(worldvalue value);
void interp_add_sector_walls(int16_t sprite);
void interp_snapshot();
void interp_save_all();  // copies every listed value into interp_saved (level set-up, saved-game load)
void apply_interpolation(int32_t fraction);
void undo_interpolation();
