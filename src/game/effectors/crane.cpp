// The crane: it waits over its pickup spot, lowers its claw, grabs a grounded player or the last actor or
// fixture there, carries the load to its drop spot and comes back. Its spots, top height and chain sprite are
// kept in the moving-wall tables from spawn.

#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_steps.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/script/actor_movement.h"

namespace {

// Stored in the crane's `parent` while it holds a player. There -1 means no load and 0 or more is
// the carried sprite's number, so this value must stay below -1. Which player it is can be read
// from `cranesprite`.
constexpr int16_t carried_player = -2;

// The stage of a crane's round, in its first work word.
namespace stage {
constexpr int32_t waiting = 0;
constexpr int32_t to_pickup = 1;
constexpr int32_t lowering = 2;
constexpr int32_t closing = 3;
constexpr int32_t holding = 4;  // counts ten ticks in the third work word
constexpr int32_t lifting = 5;
constexpr int32_t to_drop = 6;
constexpr int32_t setting_down = 7;
constexpr int32_t lifting_empty = 8;
constexpr int32_t back = 9;
}  // namespace stage

struct crane_points {
  int32_t drop_x, drop_y;
  int32_t pickup_x, pickup_y;
  int32_t top;
  int16_t chain;
};

// The crane's points, or false for a crane whose table entries do not name them (no chain partner at spawn, or
// a saved game that says otherwise): such a crane stays idle.
bool points_of(int16_t index, crane_points& points) {
  // The fifth work word is the first of three table entries in a row. With 10 there, entry 10 is
  // the drop spot, 11 the pickup spot, and 12 holds the top height and the chain sprite. The spots
  // are world positions, not wall offsets.
  const int32_t k = actors[index].work[4];
  if (k < 0 || k + 2 >= max_mover_walls) return false;
  const int32_t chain = mover_wall_dy[k + 2];
  if (!sprite_in_use(chain)) return false;
  points = {mover_wall_dx[k],     mover_wall_dy[k],     mover_wall_dx[k + 1],
            mover_wall_dy[k + 1], mover_wall_dx[k + 2], static_cast<int16_t>(chain)};
  return true;
}

// z grows downwards, so the result is positive above the floor and shrinks as the crane is
// lowered.
int32_t height_above_floor(const spriterec& s) { return sectors[s.sector].floorheight - s.z; }

// Adds 8 a tick, so from rest a top of 184 is reached after 23 ticks and 192 after 24.
void speed_up(spriterec& s, int32_t top) {
  if (s.velx < top) s.velx = static_cast<int16_t>(s.velx + 8);
}

void release_player(int16_t index) {
  for (playerrec& pl : players)
    if (pl.cranesprite == index) pl.cranesprite = -1;
}

// Takes the first fitting sprite of the pickup sector and centres it under the claw's goal, so
// that the claw comes down on it. The stage moves on even when nothing was found; what is really
// lifted is decided later, in `grab`.
void wait_for_load(int16_t index, const crane_points& points) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  int16_t load = -1;
  for_sector_sprites(static_cast<int16_t>(a.work[1]), [&](int16_t i) {
    const int16_t list = sprites[i].status;
    if (load < 0 && i != index &&
        (list == status::actors || list == status::dormant || list == status::fixtures ||
         list == status::player_sprites))
      load = i;
  });
  if (load >= 0) {
    sprites[load].x = points.pickup_x;
    sprites[load].y = points.pickup_y;
  }
  // The flight to the pickup spot is aimed just this once; `to_pickup` does not turn the crane
  // again, while `to_drop` aims afresh each tick.
  s.angle = static_cast<int16_t>(vectorangle(points.pickup_x - s.x, points.pickup_y - s.y));
  a.work[0] = stage::to_pickup;
}

// A grounded player in the pickup sector goes before other loads. Dormant sprites, which
// `wait_for_load` may centre, are not lifted. If nothing fits, `parent` is left alone and the
// round still goes on.
void grab(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  const int16_t pickup = static_cast<int16_t>(a.work[1]);
  const int16_t p = player_in_sector(pickup);
  if (p >= 0 && players[p].grounded) {
    s.parent = carried_player;
    players[p].cranesprite = index;
    sound_at(sound::crane_grab, index);
    players[p].angle = static_cast<int16_t>(s.angle + 1024);
  } else {
    int16_t load = -1;
    for_sector_sprites(pickup, [&](int16_t i) {
      if (i != index && (sprites[i].status == status::actors || sprites[i].status == status::fixtures)) load = i;
    });
    if (load >= 0) s.parent = load;
  }
  a.work[0] = stage::holding;
  // The holding stage counts up from here, so without the reset a second round would not hold for
  // its ten ticks.
  a.work[2] = 0;
}

void let_go(int16_t index) {
  spriterec& s = sprites[index];
  if (s.parent == carried_player) {
    int32_t distance = 0;
    const int16_t p = nearestplayer(index, &distance);
    if (valid_player(p)) {
      if (valid_sprite(players[p].sprite)) sound_at(sound::crane_grab, players[p].sprite);
      if (players[p].cranesprite == index) players[p].cranesprite = -1;
    }
  }
  // `carry_load` runs later in the same tick, and with -1 here it no longer moves the load.
  s.parent = -1;
  actors[index].work[0] = stage::lifting_empty;
}

void crane_state(int16_t index, const crane_points& points) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  switch (a.work[0]) {
    case stage::waiting:
      wait_for_load(index, points);
      break;
    case stage::to_pickup:
      speed_up(s, 184);
      s.tile = tile::crane_moving;
      move_by_velocity(index, 0);
      if (s.sector == a.work[1]) a.work[0] = stage::lowering;
      break;
    case stage::lowering:
      s.z += 1536;
      // The claw opens one tile a tick below 16384. From a height of 20000 the opening starts on
      // the third tick, at 15392, and the closing stage follows on the tenth, at 4640.
      if (height_above_floor(s) < 16384 && s.tile > tile::crane) --s.tile;
      if (height_above_floor(s) < 5120) a.work[0] = stage::closing;
      break;
    case stage::closing:
      if (s.tile < tile::crane_closed) ++s.tile;
      if (s.tile == tile::crane_closed) grab(index);
      break;
    case stage::holding:
      if (++a.work[2] >= 10) a.work[0] = stage::lifting;
      break;
    case stage::lifting:
    case stage::lifting_empty:
      s.z -= 1536;
      if (a.work[0] == stage::lifting_empty && s.tile < tile::crane_closed && height_above_floor(s) > 8192) ++s.tile;
      // Smaller z is higher, so this is true once the crane has risen past its top. Clearing the
      // speed lets the next flight build up from rest.
      if (s.z < points.top) {
        a.work[0] = a.work[0] == stage::lifting ? stage::to_drop : stage::back;
        s.velx = 0;
      }
      break;
    case stage::to_drop: {
      speed_up(s, 192);
      s.angle = static_cast<int16_t>(vectorangle(points.drop_x - s.x, points.drop_y - s.y));
      move_by_velocity(index, 0);
      const int32_t dx = points.drop_x - s.x;
      const int32_t dy = points.drop_y - s.y;
      // 16384 is 128 squared: an offset of 100 by 70 gives 14900 and counts as arrived.
      if (dx * dx + dy * dy < 16384) a.work[0] = stage::setting_down;
      break;
    }
    case stage::setting_down:
      s.z += 1536;
      if (height_above_floor(s) < 16384) {
        if (s.tile >= tile::crane_moving) --s.tile;
        if (s.tile < tile::crane_moving) let_go(index);
      }
      break;
    case stage::back:
      a.work[0] = stage::waiting;
      break;
    default:
      break;
  }
}

// Must run after `crane_state`, so that the load takes the position the crane reached in this
// tick.
void carry_load(int16_t index) {
  spriterec& s = sprites[index];
  if (s.parent >= 0 && !sprite_in_use(s.parent)) s.parent = -1;  // the load was freed meanwhile
  if (s.parent == -1) return;
  // A hit makes the crane drop its load and open its claw, but the stage is kept, so the round
  // continues empty.
  if (ifhitweapon(index) >= 0) {
    if (s.parent == carried_player) release_player(index);
    s.parent = -1;
    s.tile = tile::crane;
    return;
  }
  if (s.parent == carried_player) {
    for (playerrec& pl : players) {
      if (pl.cranesprite != index || !valid_sprite(pl.sprite)) continue;
      // The player hangs up to 256 units behind its own view direction. Previous and current eye
      // are set alike, which leaves no movement between them to smooth.
      pl.eyex = pl.preveyex = s.x - (cosine(pl.angle) >> 6);
      pl.eyey = pl.preveyey = s.y - (sine(pl.angle) >> 6);
      pl.eyez = pl.preveyez = s.z + 512;
      placesprite(pl.sprite, pl.eyex, pl.eyey, pl.eyez);
      pl.sector = sprites[pl.sprite].sector;
    }
    return;
  }
  placesprite(s.parent, s.x, s.y, s.z);
  actors[s.parent].prev_x = s.x;
  actors[s.parent].prev_y = s.y;
  s.velz = 0;
}

}  // namespace

void tick_crane(int16_t index) {
  spriterec& s = sprites[index];
  crane_points points{};
  if (!points_of(index, points) || !valid_sector(actors[index].work[1])) return;
  if (s.velx != 0) probe_floor_ceiling(index);
  crane_state(index, points);
  placesprite(points.chain, s.x, s.y, s.z - 8704);
  carry_load(index);
}
