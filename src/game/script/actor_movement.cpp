// Scripted movement: after its code has run, an actor turns by its move flags, eases its speeds towards its
// move record, keeps between floor and ceiling, moves with clipping and takes its shade from the sector.
// Far enemies move every second or fourth tick, twice or four times as far.
#include "game/script/actor_movement.h"

#include "base/fixed.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/script/compiled.h"
#include "game/script/script_commands.h"
#include "game/script/tables.h"

// Carries out an actor's scripted movement. actor_move_step is the main path: it turns the actor,
// eases its speeds, holds its height, decides whether it moves this tick and then makes the
// clipped move, each step working on what the one before left in the sprite. The count in work[0]
// serves as a clock for jumps, swerves and skipped ticks, and work[1] names the move record. The
// remaining functions find open directions and cover, dodge shots, make sprites fall, and refresh
// the floor_below and ceiling_above that the height limits read. Angles run 2048 to a turn, and z
// grows downwards.
int16_t angle_delta(int32_t a, int32_t b) {
  a &= angle_mask;
  b &= angle_mask;
  if (intabs(a - b) < 1024) return static_cast<int16_t>(b - a);
  // The short way crosses zero here, so the larger values are taken as negative angles: from 2000
  // to 100 becomes from -48 to 100, a turn of 148 and not -1900.
  if (a > 1024) a -= 2048;
  if (b > 1024) b -= 2048;
  return static_cast<int16_t>(b - a);
}

namespace {

struct point {
  int32_t x, y;
};

// Where the actor sees the player: the eyes, or where they were while the player watches a camera.
point player_eye(const playerrec& player) {
  if (player.remoteview >= 0) return {player.preveyex, player.preveyey};
  return {player.eyex, player.eyey};
}

// The eyes as they stand, which is the camera's place while the player watches one. Leading the player's
// motion and backing away from a player who came too near reckon from here, not from `player_eye`.
point eye_or_camera(const playerrec& player) { return {player.eyex, player.eyey}; }

int32_t angle_to(const spriterec& from, point to) { return vectorangle(to.x - from.x, to.y - from.y); }

// A quarter of the way towards the goal; the last few units short of it to the left are not turned.
void face(spriterec& actor, int32_t goal) {
  // A difference of 200 turns 50. To the left the shift rounds away from zero: -28 gives -7 and is
  // dropped, while -29 gives -8 and is turned.
  int32_t turn = angle_delta(actor.angle, goal) >> 2;
  if (turn > -8 && turn < 0) turn = 0;
  actor.angle = static_cast<int16_t>(actor.angle + turn);
}

// Counts for the running actor, script_sprite, even when the caller was handed another sprite's
// index.
int32_t work_count() { return actors[script_sprite].work[0]; }

// The flags are not exclusive: each one set adds its turn to the angle the ones before have left.
void turn_by_flags(spriterec& actor, int32_t flags, const playerrec& player) {
  auto& work = script_work();
  const point eye = player_eye(player);
  if (flags & move_flag::face_player) face(actor, angle_to(actor, eye));
  if (flags & move_flag::wobble) {
    // One wave takes 256 ticks. The product wraps rather than overflows when the count has grown
    // large.
    actor.angle = static_cast<int16_t>(actor.angle + (sine(wrap_mul(work[0], 8) & angle_mask) >> 6));
  }
  if (flags & move_flag::turn_to_player) {
    // A fixed 32 units per tick, so close to the goal the actor swings about it: 10 units short
    // becomes 22 past, then 10 short again.
    actor.angle = static_cast<int16_t>(actor.angle + 32 * signof(angle_delta(actor.angle, angle_to(actor, eye))));
  }
  constexpr int32_t jump_arc = move_flag::face_player | move_flag::jump;
  // Needs both bits, and only during the first ticks of the count. The push upwards is greatest at
  // the start and eases to about three quarters of that by count 15.
  if ((flags & jump_arc) == jump_arc && work[0] < 16) {
    actor.velz = static_cast<int16_t>(actor.velz - (sine((wrap_mul(work[0], 16) + 512) & angle_mask) >> 5));
  }
  if (flags & move_flag::lead_player) {
    // Aims at where the player is heading: a velx of 76800 puts the aim 100 units further along x.
    const point eye = eye_or_camera(player);
    const point lead = {eye.x + player.velx / 768, eye.y + player.vely / 768};
    face(actor, angle_to(actor, lead));
  }
}

// Nothing to move: an actor that was moved by others, or a dead enemy, is put where it stands.
void settle(int16_t index, spriterec& actor, actorrec& record) {
  if ((isenemysprite(&actor) && actor.aux < 1) || record.prev_x != actor.x || record.prev_y != actor.y) {
    // Remembering the position keeps a living actor from being placed again next tick unless
    // something moves it once more.
    record.prev_x = actor.x;
    record.prev_y = actor.y;
    placesprite(index, actor.x, actor.y, actor.z);
  }
}

// Upper limits raise z and lower limits reduce it, since z grows downwards. Drones and floaters
// lose their own limits once dead and then fall under the general rule at the end.
void keep_within_heights(spriterec& actor, actorrec& record, bool enemy) {
  const int16_t sector = actor.sector;
  if (!enemy || actor.tile == tile::free_mover) {
    if (actor.tile == tile::player && actor.z - record.ceiling_above < 8192) {
      actor.z = record.ceiling_above + 8192;
    }
  } else if ((actor.tile == tile::drone || actor.tile == tile::floater) && actor.aux > 0) {
    // A floater is checked against both limits whichever way it moves, with the heights taken at
    // its own position, so slopes count.
    if (actor.tile == tile::floater) {
      record.floor_below = floorheightat(sector, actor.x, actor.y);
      if (actor.z > record.floor_below - 2048) {
        actor.z = record.floor_below - 2048;
        actor.velz = 0;
      }
      record.ceiling_above = ceilheightat(sector, actor.x, actor.y);
      if (actor.z - record.ceiling_above < 20480) {
        actor.z = record.ceiling_above + 20480;
        actor.velz = 0;
      }
    } else if (actor.velz < 1) {
      record.ceiling_above = ceilheightat(sector, actor.x, actor.y);
      if (actor.z - record.ceiling_above < 12800) {
        actor.z = record.ceiling_above + 12800;
        actor.velz = 0;
      }
    } else {
      record.floor_below = floorheightat(sector, actor.x, actor.y);
      if (actor.z > record.floor_below - 7680) actor.z = record.floor_below - 7680;
    }
  } else if (actor.tile != tile::free_climber) {
    // Landing uses the floor height already on record, while rising asks for the ceiling afresh. A
    // rising actor that comes too near is held 16896 below it at half speed: -512 becomes -256.
    if (actor.velz > 0 && record.floor_below < actor.z) actor.z = record.floor_below;
    if (actor.velz < 0) {
      const int32_t ceiling = ceilheightat(sector, actor.x, actor.y);
      if (actor.z - ceiling < 16896) {
        actor.z = ceiling + 16896;
        actor.velz = static_cast<int16_t>(actor.velz >> 1);
      }
    }
  }
}

// The speed and direction of this tick's move; false when this tick is one the actor skips.
bool pace(spriterec& actor, const actorrec& record, playerrec& player, int32_t& speed, int32_t& direction) {
  // Start from the actor's own values; the cases below replace them for enemies only.
  speed = actor.velx;
  direction = actor.angle;
  if (!isenemysprite(&actor) || actor.tile == tile::free_mover) return true;
  if (script_dist < 960 && actor.scalex > 16) {
    // The direction points at the player and the speed is negative, so the actor backs away,
    // faster the nearer it is: -124 at a distance of 900, -824 at 200.
    speed = -(1024 - script_dist);
    direction = angle_to(actor, eye_or_camera(player));
    // Very near, the player is stopped outright; otherwise only slowed more than player_friction
    // alone would do.
    if (script_dist < 512) {
      player.velx = 0;
      player.vely = 0;
    } else {
      player.velx = mulshift(player.velx, player_friction - 8192, 16);
      player.vely = mulshift(player.vely, player_friction - 8192, 16);
    }
    return true;
  }
  if (actor.tile == tile::drone || actor.tile == tile::heavy || actor.tile == tile::floater) {
    return true;
  }
  const auto& work = record.work;
  const bool level_and_hard = record.prev_z == actor.z && (gameplayers > 1 || curskill >= skill::halting_walk);
  // The skipped ticks are made up for: at speed 40, one move of 160 in four ticks covers the same
  // ground as four of 40. An enemy that is being kicked loses its move altogether.
  if (level_and_hard) {
    if ((work[0] & 3) || player.kicktarget == script_sprite) return false;
    speed = wrap_mul(speed, 4);
  } else {
    if ((work[0] & 1) || player.kicktarget == script_sprite) return false;
    speed = wrap_mul(speed, 2);
  }
  return true;
}

void take_sector_shade(int16_t index, spriterec& actor) {
  if (!valid_sector(actor.sector)) return;
  shade_halfway(actor);
  // After this the sprite may be gone, so nothing may use it once this function has returned.
  if (sectors[actor.sector].floortile == tile::mirror) freesprite(index);
}

}  // namespace

void actor_move_step() {
  const int16_t index = script_sprite;
  spriterec& actor = sprites[index];
  actorrec& record = actors[index];
  playerrec& player = running_player();
  auto& work = record.work;
  // A hitag of -1 means no flags. Read as bits it would have every flag set.
  const int32_t flags = actor.hitag == -1 ? 0 : actor.hitag;
  // Counted before any early return, so the phases go on even on ticks when the actor does not
  // move.
  ++work[0];
  if (!valid_sector(actor.sector)) return;
  // Kept from before the turns, since steer_actor measures its goal against this heading.
  const int16_t start_angle = actor.angle;
  turn_by_flags(actor, flags, player);

  // Without a move record or flags there is no speed to ease and nobody to steer; the actor can
  // only be put in its place.
  if (work[1] == 0 || flags == 0) {
    settle(index, actor, record);
    return;
  }
  const moverec move = read_move(work[1]);
  // Closes half the gap, and steer_actor then takes a fifth of the rest: from 0 towards 100 gives
  // 50, then 60. The vertical speed of the record is multiplied by 16 to match velz.
  if (flags & move_flag::ease_speed) actor.velx = static_cast<int16_t>(actor.velx + ((move.hspeed - actor.velx) >> 1));
  if (flags & move_flag::ease_vertical) {
    actor.velz = static_cast<int16_t>(actor.velz + ((wrap_mul(move.vspeed, 16) - actor.velz) >> 1));
  }
  if (flags & move_flag::dodge) dodge_projectiles(index);
  if (actor.tile != tile::player) steer_actor(flags, start_angle);
  // Easing by fifths closes no gap smaller than 5, so an actor told to stop would otherwise creep
  // on at speed 4.
  if (actor.velx > -6 && actor.velx < 6) actor.velx = 0;

  const bool enemy = isenemysprite(&actor);
  if (actor.velx != 0 || actor.velz != 0) {
    keep_within_heights(actor, record, enemy);
    int32_t speed = 0;
    int32_t direction = 0;
    // On a skipped tick the shade is left alone too, though turning, easing and height limits have
    // already been applied.
    if (!pace(actor, record, player, speed, direction)) return;
    // Sine and cosine are scaled by 16384, which the shift takes out again.
    const int32_t dx = wrap_mul(speed, cosine(direction)) >> 14;
    const int32_t dy = wrap_mul(speed, sine(direction)) >> 14;
    record.move_hit = static_cast<int16_t>(move_actor_clipped(index, dx, dy, actor.velz, clipmask::movement));
  }
  // Has to come last, because it can free the sprite.
  if (enemy) take_sector_shade(index, actor);
}

void steer_actor(int32_t flags, int32_t start_angle) {
  spriterec& actor = script_spr();
  actorrec& record = running_actor();
  playerrec& player = running_player();
  const moverec move = read_move(record.work[1]);
  // A cycle of 32 ticks: swerving at 0 and 1, turning to the goal from 19 to 25, and looking for
  // open space at 0. In between, the actor keeps its course.
  const int32_t phase = record.work[0] & 31;
  actor.velx = static_cast<int16_t>(actor.velx + (move.hspeed - actor.velx) / 5);
  // From 648 on, a fall is no longer eased towards the record, so falling faster is not held back
  // here.
  if (actor.velz < 648) actor.velz = static_cast<int16_t>(actor.velz + (wrap_mul(move.vspeed, 16) - actor.velz) / 5);

  if (flags & move_flag::seek_player) {
    // The player is the target unless the decoy is a valid sprite with a clear line to the actor.
    int16_t target = player.sprite;
    if (valid_sprite(player.decoysprite)) {
      const spriterec& decoy = sprites[player.decoysprite];
      if (lineofsight(decoy.x, decoy.y, decoy.z, decoy.sector, actor.x, actor.y, actor.z, actor.sector)) {
        target = player.decoysprite;
      }
    }
    actor.parent = target;
    const spriterec& goal_sprite = sprites[target];
    // For a player the goal is the place held in goal_x and goal_y, not where the player stands
    // now; a decoy is headed for directly.
    const int32_t goal = goal_sprite.tile == tile::player ? angle_to(actor, {record.goal_x, record.goal_y})
                                                          : angle_to(actor, {goal_sprite.x, goal_sprite.y});
    if (actor.velx == 0 || actor.tile == tile::drone) {
      actor.angle = static_cast<int16_t>(goal);
    } else {
      const int32_t difference = angle_delta(start_angle, goal);
      if (phase < 2 && intabs(difference) < 256) {
        // The masked number is 0 or 256, so the swerve is 128 to one side or the other. It is
        // taken back if something lies closer than 844 in the new direction.
        const int32_t swerve = 128 - (enginerand() & 256);
        actor.angle = static_cast<int16_t>(actor.angle + swerve);
        if (lookhitdist(script_sprite) < 844) actor.angle = static_cast<int16_t>(actor.angle - swerve);
      } else if (phase > 18 && phase < 26) {
        // A difference of 400 has a quarter of 100 and is turned at once; 800 has 200, and only
        // that much is turned this tick.
        if (intabs(difference >> 2) < 128) {
          actor.angle = static_cast<int16_t>(goal);
        } else {
          actor.angle = static_cast<int16_t>(actor.angle + (difference >> 2));
        }
      }
    }
  }
  if (phase == 0) {
    if (flags & move_flag::open_space_target) {
      actor.angle = static_cast<int16_t>(farthest_open_angle(script_sprite, 2));
      actor.parent = player.sprite;
    }
    if (flags & move_flag::open_space) actor.angle = static_cast<int16_t>(farthest_open_angle(script_sprite, 2));
  }
}

int32_t farthest_open_angle(int16_t index, int32_t steps) {
  const spriterec& sprite = sprites[index];
  // Outside the first three of every 64 counts the answer is simply to turn about, with no rays
  // cast. steer_actor asks at counts 0 and 32 of the 64, so its calls alternate between a real
  // search and a plain reversal.
  if (sprite.tile != tile::player && (work_count() & 63) >= 3) return sprite.angle + 1024;
  // With two steps the rays go straight ahead and straight back; zero or fewer steps are taken as
  // one.
  const int32_t step = 2048 / (steps > 0 ? steps : 1);
  // Starts below zero so that even a hit at no distance counts. If no ray meets anything, the
  // present angle stays the answer.
  int32_t farthest = -1;
  int32_t best = sprite.angle;
  for (int32_t angle = sprite.angle; angle < sprite.angle + 2048; angle += step) {
    rayhit hit{};
    castray(sprite.x, sprite.y, sprite.z - 2048, sprite.sector, cosine(angle), sine(angle), 0, &hit, clipmask::shots);
    if (hit.sector < 0) continue;  // nothing met in that direction
    const int32_t distance = intabs(hit.x - sprite.x) + intabs(hit.y - sprite.y);
    if (distance > farthest) {
      farthest = distance;
      best = angle;
    }
  }
  return best & angle_mask;
}

int16_t find_cover_spot(int16_t actor_index, int16_t target_index, int32_t* goal_x, int32_t* goal_y) {
  // Searches once in 64 counts of the running actor. On every failure the goal is left untouched
  // and -1 is returned.
  if (work_count() & 63) return -1;
  const spriterec& actor = sprites[actor_index];
  const spriterec& target = sprites[target_index];
  int32_t step = 1024;
  // Gives 2048 or 1024 by chance. The loop then takes up to 511 off, so a step is never below 513
  // and at most four rays are cast.
  if (!(gameplayers < 2 && curskill < skill::wide_cover)) step = 2048 / ((enginerand() & 1) + 1);
  for (int32_t angle = target.angle; angle < target.angle + 2048; angle += step - (enginerand() & 511)) {
    const int32_t slope = enginerand();
    rayhit hit{};
    // The slope falls anywhere from -16383 to 16384, so a ray may end on floor or ceiling as well
    // as on a wall.
    castray(target.x, target.y, target.z - 4096, target.sector, cosine(angle), sine(angle), 16384 - (slope & 0x7FFF),
            &hit, clipmask::shots);
    if (hit.sector < 0) continue;
    const int32_t from_target = intabs(hit.x - target.x) + intabs(hit.y - target.y);
    const int32_t from_actor = intabs(hit.x - actor.x) + intabs(hit.y - actor.y);
    // The spot must lie nearer the target than the actor, and the actor must be able to see it;
    // the first that qualifies is taken.
    if (from_target < from_actor &&
        lineofsight(hit.x, hit.y, hit.z, hit.sector, actor.x, actor.y, actor.z - 4096, actor.sector)) {
      *goal_x = hit.x;
      *goal_y = hit.y;
      return hit.sector;
    }
  }
  return -1;
}

int32_t dodge_projectiles(int16_t index) {
  spriterec& sprite = sprites[index];
  const int32_t ahead_x = cosine(sprite.angle);
  const int32_t ahead_y = sine(sprite.angle);
  for (int16_t j = statusspritehead[status::projectiles]; j >= 0; j = statusspritenext[j]) {
    const spriterec& shot = sprites[j];
    if (shot.parent == j || shot.sector != sprite.sector) continue;
    const int32_t dx = shot.x - sprite.x;
    const int32_t dy = shot.y - sprite.y;
    const int32_t course_x = cosine(shot.angle);
    const int32_t course_y = sine(shot.angle);
    // Positive when the shot lies within a quarter turn of where the actor faces, so shots from
    // behind go unnoticed.
    const bool ahead = wrap_add(wrap_mul(ahead_x, dx), wrap_mul(ahead_y, dy)) >= 0;
    // The offset runs from actor to shot, so a course that points against it is one that brings
    // the shot nearer.
    const bool coming = wrap_add(wrap_mul(course_x, dx), wrap_mul(course_y, dy)) < 0;
    // The cross product is the sideways miss distance times 16384, so the limit stands for 256
    // units.
    const bool close = intabs(wrap_sub(wrap_mul(course_x, dy), wrap_mul(course_y, dx))) < 0x400000;
    if (ahead && coming && close) {
      // Subtracts 512 or 1536, which is a quarter turn to one side or the other. Only the first
      // threatening shot is answered.
      sprite.angle = static_cast<int16_t>(sprite.angle - ((enginerand() & 1024) + 512));
      return 1;
    }
  }
  return 0;
}

namespace {

bool probes_range(int16_t list) {
  return list == status::player_sprites || list == status::fixtures || list == status::dormant ||
         list == status::actors || list == status::projectiles;
}

void push_off(int16_t index) {
  actors[index].shown_tile = -4;
  // A negative speed moves the sprite backwards from its heading, and the move is made at once so
  // that it does not stay on top of the other.
  sprites[index].velx = -256;
  move_by_velocity(index, clipmask::movement);
}

}  // namespace

void probe_floor_ceiling(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  if (!valid_sector(sprite.sector)) return;
  // Sprites on the other lists take the sector's own heights, which leave out slopes and any
  // sprites they stand on.
  if (!probes_range(sprite.status)) {
    record.ceiling_above = sectors[sprite.sector].ceilheight;
    record.floor_below = sectors[sprite.sector].floorheight;
    return;
  }
  const bool projectile = sprite.status == status::projectiles;
  int32_t ceiling_hit = 0;
  int32_t floor_hit = 0;
  heightrangeat(sprite.x, sprite.y, sprite.z - 256, sprite.sector, &record.ceiling_above, &ceiling_hit,
                &record.floor_below, &floor_hit, projectile ? 4 : 127, clipmask::movement);
  // Only standing on a sprite needs more work; any other floor is already on record.
  if ((floor_hit & hit::kind_mask) != hit::sprite) return;
  // The low bits carry the sprite's index; the mask works only while max_sprites is a power of
  // two.
  const int16_t under = static_cast<int16_t>(floor_hit & (max_sprites - 1));
  const spriterec& below = sprites[under];
  if (sprite_kind(below)) return;
  // Frozen enemies may be stood on, others are slid off. Projectiles are left where they are.
  if (isenemysprite(&below) && below.spritepal != palette::frozen) {
    if (!projectile) push_off(index);
  } else if (below.tile == tile::player && isenemysprite(&sprite)) {
    push_off(index);
  } else if (projectile && below.tile == tile::player && sprite.parent == under) {
    // A player's own body must not serve as floor for the shot just fired from it, so the sector's
    // heights replace those found.
    record.ceiling_above = sectors[sprite.sector].ceilheight;
    record.floor_below = sectors[sprite.sector].floorheight;
  }
}

void sprite_fall(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  if (!valid_sector(sprite.sector)) return;
  const sectorrec& sector = sectors[sprite.sector];
  int32_t pull = gravity;
  if (ifinouterspace(sprite.sector)) {
    pull = 0;
  } else if (ifinspace(sprite.sector) || sector.lotag == sector_kind::under_water) {
    pull = gravity / 6;
  }
  // These lists get a probe that sees sprites and slopes; the rest settle for the sector's
  // heights, which is cheaper.
  const int16_t list = sprite.status;
  if (list == status::actors || list == status::player_sprites || list == status::dormant || list == status::fixtures) {
    int32_t ceiling_hit = 0;
    int32_t floor_hit = 0;
    heightrangeat(sprite.x, sprite.y, sprite.z - 256, sprite.sector, &record.ceiling_above, &ceiling_hit,
                  &record.floor_below, &floor_hit, 127, clipmask::movement);
  } else {
    record.ceiling_above = sector.ceilheight;
    record.floor_below = sector.floorheight;
  }
  if (sprite.z < record.floor_below - 256) {
    // In water a fast fall is cut back, to a little more than the cut-off: the game always did so.
    if (sector.lotag == sector_kind::under_water && sprite.velz > 3122) sprite.velz = 3144;
    // Tested before the pull is added, so the speed may pass 6144 by less than one pull and is set
    // back on the next tick.
    if (sprite.velz < 6144) {
      sprite.velz = static_cast<int16_t>(sprite.velz + pull);
    } else {
      sprite.velz = 6144;
    }
    sprite.z += sprite.velz;
  }
  // A separate test after the move, so a fall that overshoots is caught in the same tick. The
  // resting height is 256 above the floor.
  if (sprite.z >= record.floor_below - 256) {
    sprite.z = record.floor_below - 256;
    sprite.velz = 0;
  }
}
