// The flying gun: flies from locator to locator of its channels, hovers to shoot at the nearest player, and
// falls burning when destroyed.
#include <cstdlib>

#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/built_in_actors.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/script/actor_movement.h"
#include "game/script/sound_requests.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

namespace state {
// Runs a state machine held in `work[0]`, one step per tick. Flying and strafing steer along the
// locators; after more than 104 counted flying ticks, a player nearer than 6144 makes a random
// draw choose rising, which leads to shooting, or strafing. `work[2]` is the one timer shared by
// these phases and goes back to 0 when a choice is made and when firing ends. No state leads out
// of falling, which ends in deletion.
inline constexpr int32_t falling = -1;
inline constexpr int32_t reached = 0;  // at a locator: on to the next one
inline constexpr int32_t flying = 1;
inline constexpr int32_t rising = 2;    // hovers to the player's height
inline constexpr int32_t shooting = 3;  // hovers and fires
inline constexpr int32_t strafing = 4;  // fires on the way
inline constexpr int32_t strafed = 5;   // at a locator after strafing
}  // namespace state

// References to the gun's table entries, built anew each tick. They still name the same slot after
// `freesprite`, so nothing may go through them once a helper has deleted the gun.
struct Gun {
  int16_t index;
  spriterec& sprite;
  actorrec& record;
  std::array<int32_t, 6>& work;
};

// `shoot` is given no angle, so the sprite is turned to the aim for the call and then turned back,
// because flight steers by the same field.
void fire_along(Gun& g, int32_t angle) {
  soundfromsprite(sound::gun_fire, g.index);
  const int16_t heading = g.sprite.angle;
  g.sprite.angle = static_cast<int16_t>(angle);
  shoot(g.index, tile::tracer);
  g.sprite.angle = heading;
}

bool sees(const Gun& g, const playerrec& player) {
  return lineofsight(g.sprite.x, g.sprite.y, g.sprite.z - 4096, g.sprite.sector, player.eyex, player.eyey, player.eyez,
                     player.sector) != 0;
}

int32_t angle_to(const Gun& g, int32_t x, int32_t y) { return vectorangle(x - g.sprite.x, y - g.sprite.y); }

// True when the gun was deleted.
bool fall(Gun& g) {
  spriterec& s = g.sprite;
  s.z += 1024;
  // The timer is not reset when the fall starts, so the first explosion comes after one to four
  // ticks, then one every fourth.
  if ((++g.work[2] & 3) == 0) spawn(g.index, tile::explosion);
  probe_floor_ceiling(g.index);
  s.angle = static_cast<int16_t>(s.angle + 96);
  s.velx = 128;
  // A blocked move or a height below the probed floor ends the fall; the wreck's spawns and sound
  // need the sprite, so they precede `freesprite`.
  if (move_by_velocity(g.index, clipmask::movement) && s.z <= g.record.floor_below) return false;
  spawnscrap(g.index, 16);
  soundfromsprite(sound::big_explosion, g.index);
  spawn(g.index, tile::gun_pilot);
  ++local_player().enemieskilled;
  freesprite(g.index);
  return true;
}

void hover(Gun& g, const playerrec& player) {
  spriterec& s = g.sprite;
  g.work[3] = 0;
  s.velx = static_cast<int16_t>(s.velx - 16);
  if (s.velx <= 0) s.velx = 0;
  if (g.work[0] == state::rising) {
    const int32_t difference = player.eyez - s.z;
    if (std::abs(difference) < 12288) {
      g.work[0] = state::shooting;
    } else {
      s.z += difference > 0 ? 1024 : -1024;
    }
  } else {
    ++g.work[2];
    if (g.work[2] < 79 && sees(g, player)) {
      // The count starts at 0, so shots leave at 16, 32, 48 and 64 while the player stays in view;
      // 79 ends the phase.
      if ((g.work[2] & 15) == 0) fire_along(g, s.angle);
    } else {
      g.work[0] = state::flying;
      g.work[2] = 0;
    }
  }
  const int32_t towards = angle_to(g, player.eyex, player.eyey);
  s.angle = static_cast<int16_t>(s.angle + (angle_delta(s.angle, towards) >> 2));
}

void strafe(Gun& g, const playerrec& player) {
  ++g.work[2];
  // The aim lives in `scratch`, apart from the sprite's angle, so the gun can fire at the player
  // while `fly_to_locator` turns it elsewhere.
  if ((g.work[2] & 15) == 0) fire_along(g, g.record.scratch);
  if (g.work[2] < 79 && sees(g, player)) {
    const int32_t towards = angle_to(g, player.eyex, player.eyey);
    g.record.scratch = static_cast<int16_t>(g.record.scratch + angle_delta(g.record.scratch, towards) / 3);
  } else {
    // `fly_to_locator` runs next in the same tick and turns this state into flying towards a newly
    // searched locator.
    g.work[0] = state::reached;
    g.work[2] = 0;
  }
}

// True when the gun was deleted.
bool fly_to_locator(Gun& g, int32_t player_distance) {
  spriterec& s = g.sprite;
  int32_t heading = s.angle;
  if (sprite_in_use(s.parent)) {
    const spriterec& locator = sprites[s.parent];
    // Within 1525 the heading stays the gun's own angle, so it brakes without circling the
    // locator.
    if (spritedist2d(&s, &locator) < 1525) {
      s.velx = static_cast<int16_t>(s.velx >> 1);
    } else {
      heading = angle_to(g, locator.x, locator.y);
    }
    if (g.work[0] == state::flying || g.work[0] == state::strafing) {
      if (spritedist3d(&s, &locator) <= 1524) {
        g.work[0] = g.work[0] == state::flying ? state::reached : state::strafed;
      } else if (s.velx < 256) {
        s.velx = static_cast<int16_t>(s.velx + 32);
      }
      if (g.work[0] < state::rising) {
        ++g.work[2];
        if (player_distance < 6144 && g.work[2] > 104) {
          // The draw gives 0 or 2, so the new state is 2 (rising) or 4 (strafing).
          const int32_t pick = enginerand() & 2;
          g.work[0] = state::rising + pick;
          g.work[2] = 0;
          g.record.scratch = s.angle;
        }
      }
    }
  } else if (g.work[0] == state::flying || g.work[0] == state::strafing) {
    g.work[0] = g.work[0] == state::flying ? state::reached : state::strafed;
  }
  if (g.work[0] == state::reached || g.work[0] == state::strafed) {
    g.work[0] = g.work[0] == state::reached ? state::flying : state::strafing;
    // `hitag` is the next channel to look for and steps up with each find. When a channel has no
    // locator the route restarts at `work[5]`; if that has none either, the gun is deleted.
    s.parent = findlocator(s.hitag, -1);
    if (s.parent >= 0) {
      ++s.hitag;
    } else {
      s.hitag = static_cast<int16_t>(g.work[5]);
      s.parent = findlocator(s.hitag, -1);
      if (s.parent < 0) {
        freesprite(g.index);
        return true;
      }
    }
  }
  // `heading` was taken before a new locator was chosen, so the turn towards that one starts on
  // the next tick.
  g.work[3] = angle_delta(s.angle, heading);
  s.angle = static_cast<int16_t>(s.angle + (g.work[3] >> 3));
  if (sprite_in_use(s.parent)) {
    const int32_t target = sprites[s.parent].z;
    // Both tests run in turn, so the height settles near the target: 500 above it in value becomes
    // 524 below, and the next tick goes up 1024 and back again.
    if (s.z < target) s.z += 1024;
    if (s.z > target) s.z -= 1024;
  }
  return false;
}

}  // namespace

void tick_flying_gun(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  Gun g{index, sprite, record, record.work};
  probe_floor_ceiling(index);
  shade_halfway(sprite);
  const sectorrec& sector = sectors[sprite.sector];
  if (sprite.z < sector.ceilheight + 8192) sprite.z = sector.ceilheight + 8192;
  if (held_by_freeze(index)) return;

  if (ifhitweapon(index) >= 0) {
    // Setting `aux` to 0 and testing the state keep later hits from starting the fall again; they
    // still give sound and scrap.
    if (sprite.aux < 0 && g.work[0] != state::falling) {
      g.work[0] = state::falling;
      sprite.aux = 0;
    }
    soundfromsprite(sound::gun_hit, index);
    spawnscrap(index, 1);
  }
  if (g.work[0] == state::falling) {
    fall(g);
    return;
  }
  // Comes after the falling branch has returned, since this clamp would hold a wreck off the
  // floor.
  if (sprite.z > record.floor_below - 12288) sprite.z = record.floor_below - 12288;
  int32_t distance = 0x7FFFFFFF;
  const int16_t p = nearestplayer(index, &distance);
  const playerrec& player = players[p];
  if (g.work[0] == state::rising || g.work[0] == state::shooting) {
    hover(g, player);
  } else {
    if (g.work[0] == state::strafing || g.work[0] == state::strafed) strafe(g, player);
    // True means the sprite is freed, so the hum and the move must be skipped.
    if (fly_to_locator(g, distance)) return;
  }
  // One playing instance serves all the guns; another starts only when none is left.
  if (sound_instances(sound::gun_hum) == 0) soundfromsprite(sound::gun_hum, index);
  move_by_velocity(index, clipmask::movement);
}
