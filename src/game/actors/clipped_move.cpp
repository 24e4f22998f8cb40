// Clipped movement of actors by a per-tick displacement, with the game's own rules on where an enemy may go,
// and the drag of a moving sector's walls behind its effector.
#include "engine/files/tiles.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/script/compiled.h"

// Offsets of the moved walls' vertices from their effector, before turning. An effector's run
// starts at its work[1] and has one entry per wall of its sector.
std::array<int32_t, max_mover_walls> mover_wall_dx;
std::array<int32_t, max_mover_walls> mover_wall_dy;
int32_t mover_wall_count;

namespace {

constexpr int32_t plane_clearance = 1024;  // the ceiling and floor distance of every actor's clipped move
constexpr int32_t large_scale = 60;        // actors drawn wider than this keep the widest wall distance
constexpr uint8_t useractor_sized = 0x3;   // a user actor of these kinds clips with its own `clipdist`

// The first match wins, so an enemy wider than 60 gets 1024 even if it is a crawler or has its own
// clipdist.
int32_t enemy_wall_distance(const spriterec& sprite) {
  if (sprite.scalex > large_scale) return 1024;
  if (sprite.tile == tile::crawler) return 292;
  if (useractor_kind[known_tile(sprite.tile)] & useractor_sized) return sprite.clipdist * 4;
  return 192;
}

// Sector kinds an enemy may not enter: stay-put actors keep to their sector, some stay out of water and one
// stays in deep water.
bool enemy_refused(const spriterec& sprite, const actorrec& record, int16_t sector) {
  if (sector < 0) return true;
  if (record.stayput_sector >= 0 && record.stayput_sector != sector) return true;
  const int16_t lotag = sectors[sector].lotag;
  const int16_t tile = sprite.tile;
  if (tile == tile::deep_swimmer && sprite.spritepal == palette_mark::none && lotag != sector_kind::deep_water)
    return true;
  if ((tile == tile::large_walker || tile == tile::deep_swimmer) && lotag == sector_kind::shallow_water) return true;
  // A trooper is kept out of shallow water only while it has no vertical speed.
  return lotag == sector_kind::shallow_water && (tile == tile::crawler || (tile == tile::trooper && sprite.velz == 0));
}

bool hit_wall_or_sprite(int32_t hit_code) {
  const int32_t kind = hit_code & hit::kind_mask;
  return kind == hit::wall || kind == hit::sprite;
}

// A refused enemy keeps its place and may turn to a random direction.
int32_t refuse_enemy_move(int16_t index, int32_t old_x, int32_t old_y, int16_t sector) {
  spriterec& sprite = sprites[index];
  sprite.x = old_x;
  sprite.y = old_y;
  if (valid_sector(sector) && sectors[sector].lotag == sector_kind::shallow_water && sprite.tile == tile::crawler) {
    sprite.angle = static_cast<int16_t>(enginerand() & angle_mask);
  } else if ((actors[index].work[0] & 3) == 1 && sprite.tile != tile::floater) {
    sprite.angle = static_cast<int16_t>(enginerand() & angle_mask);
  }
  placesprite(index, old_x, old_y, sprite.z);
  // A missing sector is replaced by 0, since adding -1 would alter the kind bits of the code.
  return hit::sector + (sector < 0 ? 0 : sector);
}

}  // namespace

// Moves by a displacement scaled by tick_units and returns 0 when nothing was in the way, else a
// hit code. The horizontal step may succeed while the vertical one is refused; the sprite then
// keeps its new x and y and its old z.
int32_t move_actor_clipped_to(int16_t index, int32_t dx, int32_t dy, int32_t dz, int32_t clipmask, int16_t* reached) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  const int32_t f = tick_units();
  const bool enemy = isenemysprite(&sprite) != 0;
  *reached = sprite.sector;

  // Effects and enemies shrunk below width 4 move without any clipping, so walls do not stop them,
  // and the result is 0.
  if (sprite.status == status::effects || (enemy && sprite.scalex < 4)) {
    sprite.x += (f * dx) >> 2;
    sprite.y += (f * dy) >> 2;
    sprite.z += (f * dz) >> 2;
    if (enemy) placesprite(index, sprite.x, sprite.y, sprite.z);
    return 0;
  }

  // Clipping is done from a point above the sprite's own z, 2048 higher for a tile 64 tall at
  // scaley 16. moveclipped gets this local copy, so sprite.z is not changed by it.
  int32_t centre_z = sprite.z - tileheight[known_tile(sprite.tile)] * sprite.scaley * 2;
  int16_t sector = sprite.sector;
  int32_t hit_code;
  if (enemy) {
    const int32_t old_x = sprite.x;
    const int32_t old_y = sprite.y;
    hit_code = moveclipped(&sprite.x, &sprite.y, &centre_z, &sector, (f * dx) << 11, (f * dy) << 11,
                           enemy_wall_distance(sprite), plane_clearance, plane_clearance, clipmask) &
               0xFFFF;
    *reached = sector;
    // Checked after the move because the sector reached is known only then; a refusal puts the old
    // position back.
    if (enemy_refused(sprite, record, sector)) return refuse_enemy_move(index, old_x, old_y, sector);
    if (hit_wall_or_sprite(hit_code) && record.zprobe_wait == 0)
      sprite.angle = static_cast<int16_t>(sprite.angle + 768);
  } else {
    const int32_t wall_distance = sprite.status == status::projectiles ? 8 : sprite.clipdist * 4;
    hit_code = moveclipped(&sprite.x, &sprite.y, &centre_z, &sector, (f * dx) << 11, (f * dy) << 11, wall_distance,
                           plane_clearance, plane_clearance, clipmask) &
               0xFFFF;
    *reached = sector;
  }

  if (sector >= 0 && sector != sprite.sector) switchspritesector(index, sector);
  const int32_t new_z = sprite.z + ((f * dz) >> 3);
  // The floor itself is allowed, the ceiling is not. A failed vertical step reports the horizontal
  // hit if there was one, and the sector only if there was none.
  if (new_z > record.ceiling_above && new_z <= record.floor_below) {
    sprite.z = new_z;
    return hit_code;
  }
  if (hit_code != 0) return hit_code;
  return hit::sector + (sector < 0 ? 0 : sector);
}

int32_t move_actor_clipped(int16_t sprite, int32_t dx, int32_t dy, int32_t dz, int32_t clipmask) {
  int16_t reached;
  return move_actor_clipped_to(sprite, dx, dy, dz, clipmask, &reached);
}

// The result is the reverse of move_actor_clipped: 1 for a free move, 0 for a blocked one. The
// shift by 14 undoes the scale of the sine and cosine.
int32_t move_by_velocity(int16_t index, int32_t clipmask) {
  const spriterec& sprite = sprites[index];
  const int32_t dx = (sprite.velx * cosine(sprite.angle)) >> 14;
  const int32_t dy = (sprite.velx * sine(sprite.angle)) >> 14;
  return move_actor_clipped(index, dx, dy, sprite.velz, clipmask) == 0 ? 1 : 0;
}

void drag_effector_walls(int16_t index) {
  spriterec& effector = sprites[index];
  if (!valid_sector(effector.sector)) return;
  const sectorrec& sector = sectors[effector.sector];
  const int32_t first = actors[index].work[1];
  // The run of offsets and the sector's run of walls must both fit their arrays, or neither the
  // effector nor a wall is moved.
  if (first < 0 || first + sector.wallcount > max_mover_walls || sector.wallcount < 0) return;
  if (!valid_wall(sector.firstwall) || sector.firstwall + sector.wallcount > max_walls) return;

  effector.x += (effector.velx * cosine(effector.angle)) >> 14;
  effector.y += (effector.velx * sine(effector.angle)) >> 14;
  const auto turn = static_cast<int16_t>(actors[index].work[2] & angle_mask);
  for (int32_t i = 0; i < sector.wallcount; ++i) {
    int32_t x;
    int32_t y;
    // Each vertex is rebuilt from its stored offset and the whole turn, so rounding of the turn
    // does not build up from tick to tick.
    turnpoint(0, 0, mover_wall_dx[first + i], mover_wall_dy[first + i], turn, &x, &y);
    movevertex(static_cast<int16_t>(sector.firstwall + i), effector.x + x, effector.y + y);
  }
}
