// The mover of projectiles: flight, what they hit, and the blast at the end.
#include <array>
#include <cstdlib>

#include "base/fixed.h"
#include "base/util.h"
#include "engine/render/screen.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/script/actor_movement.h"
#include "game/script/interpreter.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"

namespace {

// Moves each projectile by one tick and settles what it hits. tick_projectile dispatches on the
// tile; fly moves the sprite and reduces the result to one hit code, which the sprite, wall and
// plane handlers turn into an Outcome. An impact outcome leads on to impact, where rockets and
// shard bursts deal radius damage through hitradius. Several fields change meaning with the tile:
// vely is a bounce count for the arc bolt and a target sprite for the rocket. A projectile must
// still exist when pieces are spawned from it or its blast is measured, so freeing comes last.
constexpr int32_t projectile_clip = 0x01000040;  // hittable walls and sprites

// The position before the move, from which bounces and blasts start so that they lie on the near
// side of the surface, and the hit code: kind bits plus an index, or 0 for no hit.
struct Flight {
  int32_t old_x, old_y, old_z;
  int32_t hit;
};

bool is_player_sprite(int16_t index) { return sprite_in_use(index) && sprites[index].tile == tile::player; }

void shatter_into_ice(int16_t index) {
  const int16_t piece = spawn(index, tile::sparkle);
  sprites[piece].spritepal = palette::frozen;
  sprites[piece].scalex = sprites[piece].scaley = 32;
  freesprite(index);
}

void leave_trail(int16_t index) {
  const spriterec& p = sprites[index];
  // Five pieces lie along the heading, three behind, one on the projectile and one ahead, about 32
  // units apart because the full sine of 16384 shifted by 9 is 32. Their shade runs from -52 to
  // -36.
  for (int32_t k = -3; k <= 1; ++k) {
    const int32_t x = p.x + ((k * cosine(p.angle)) >> 9);
    const int32_t y = p.y + ((k * sine(p.angle)) >> 9);
    const int32_t z = p.z + k * intsign(p.velz) * std::abs(p.velz / 24);
    const int16_t piece = createsprite(p.sector, x, y, z, tile::tracer, static_cast<int8_t>(-40 + 4 * k), p.scalex,
                                       p.scaley, 0, 0, 0, p.parent, status::effects);
    sprites[piece].cstat = sprite_flag::centred;
    sprites[piece].spritepal = p.spritepal;
  }
}

// Clamps the flight to the planes: a plane hit is coded as the sector, `velz` telling ceiling from floor.
int32_t plane_hit(int16_t index, int32_t hit) {
  spriterec& p = sprites[index];
  const actorrec& record = actors[index];
  const int16_t lotag = sectors[p.sector].lotag;
  // velz is overwritten as a marker here, since the flight ends or is redirected anyway. hit_plane
  // reads a negative value as a ceiling, and explode_missile treats anything below 1 that way.
  if (p.z < record.ceiling_above) {
    p.velz = -1;
    return hit::sector + p.sector;
  }
  // In shallow water the projectile may sink 4096 below the floor before it counts as a hit, and
  // it then keeps its own velz.
  if ((p.z > record.floor_below && lotag != sector_kind::shallow_water) ||
      (p.z > record.floor_below + 4096 && lotag == sector_kind::shallow_water)) {
    if (lotag != sector_kind::shallow_water) p.velz = 1;
    return hit::sector + p.sector;
  }
  return hit;
}

void splat_the_view(playerrec& player, int16_t victim) {
  player.horizon += 32;
  player.recentre = 8;
  // A hit while the timer runs still jolts the view but adds no new splats, so the stored
  // positions stay as they are until it ends.
  if (player.splattime != 0) return;
  if (sound_instances(sound::pain) == 0) soundfromsprite(sound::pain, victim);
  // Gives three to six splats. Each takes two more draws, x before y in separate statements, which
  // fixes the order of the random sequence.
  const int32_t extra = enginerand() & 3;
  player.splatcount = 3 + extra;
  player.splattime = 96;
  for (int32_t i = 0; i < player.splatcount; ++i) {
    const int32_t x = enginerand() % (screenwidth > 0 ? screenwidth : 1);
    const int32_t y = enginerand() % (screenheight > 0 ? screenheight : 1);
    player.splatx[i] = x;
    player.splaty[i] = y;
  }
}

void reflect(spriterec& p, int16_t wall) { p.angle = static_cast<int16_t>(mirrored_angle(p.angle, wall) & angle_mask); }

bool mirror_wall(int16_t wall) { return walls[wall].tile == tile::mirror || walls[wall].masktile == tile::mirror; }

// What follows a hit: true when the projectile flies on.
enum class Outcome { flies_on, impact, gone };

Outcome hit_sprite(int16_t index, int16_t victim) {
  spriterec& p = sprites[index];
  // An arc bolt that meets an already frozen enemy or player breaks up without recording a hit on
  // it.
  if (p.tile == tile::arc_bolt && sprites[victim].spritepal == palette::frozen &&
      (isenemysprite(&sprites[victim]) || sprites[victim].tile == tile::player)) {
    shatter_into_ice(index);
    return Outcome::gone;
  }
  spritewashit(victim, index);
  if (sprites[victim].tile == tile::player) {
    soundfromsprite(sound::click, victim);
    const int16_t player = sprites[victim].vely;
    if (p.tile == tile::goo && valid_player(player)) splat_the_view(players[player], victim);
  }
  return Outcome::impact;
}

Outcome hit_wall(int16_t index, int16_t wall, const Flight& flight) {
  spriterec& p = sprites[index];
  const bool bounces = p.tile == tile::arc_bolt;
  // A mirror turns these projectiles round without damage to the wall. The parent becomes the
  // projectile itself, so it no longer counts as its shooter's.
  if (!bounces && p.tile != tile::rocket && p.tile != tile::goo && mirror_wall(wall)) {
    reflect(p, wall);
    p.parent = index;
    spawn(index, tile::sparkle);
    return Outcome::flies_on;
  }
  placesprite(index, flight.old_x, flight.old_y, flight.old_z);
  wallwashit(index, wall, p.x, p.y, p.z, p.tile);
  if (!bounces) return Outcome::impact;
  // A bounce off a plain wall costs half the strength and one bounce, while a mirror costs
  // nothing. A strength of 20 goes 10, 5, 2, 1, and fly breaks the bolt up once it is no longer
  // above 1.
  if (!mirror_wall(wall)) {
    p.aux = static_cast<int16_t>(p.aux >> 1);
    --p.vely;
  }
  reflect(p, wall);
  return Outcome::flies_on;
}

Outcome hit_plane(int16_t index, int16_t sector, const Flight& flight) {
  spriterec& p = sprites[index];
  placesprite(index, flight.old_x, flight.old_y, flight.old_z);
  if (p.velz < 0 && valid_sector(sector)) {
    const sectorrec& s = sectors[sector];
    // A projectile that reaches open sky with the base palette disappears without a blast.
    if ((s.ceilflags & plane_flag::sky) && s.ceilpalette == palette::base) {
      freesprite(index);
      return Outcome::gone;
    }
    ceilingwashit(sector);
  }
  if (p.tile != tile::arc_bolt) return Outcome::impact;
  // The bounce needs the real velz, which is why fly keeps arc bolts away from plane_hit. The
  // extra move carries the bolt off the plane within the same tick, and the hit code it returns is
  // ignored.
  bounce_off_slope(index);
  move_by_velocity(index, projectile_clip);
  p.aux = static_cast<int16_t>(p.aux >> 1);
  if (p.scalex > 8) p.scalex = static_cast<uint8_t>(p.scalex - 2);
  if (p.scaley > 8) p.scaley = static_cast<uint8_t>(p.scaley - 2);
  --p.vely;
  return Outcome::flies_on;
}

void explode_missile(int16_t index, int32_t hit, const Flight& flight) {
  spriterec& p = sprites[index];
  const int16_t blast = spawn(index, tile::explosion);
  placesprite(blast, flight.old_x, flight.old_y, flight.old_z);
  // A small rocket makes a blast of scale 6 with half the radius. Its damage gets 0 to 3 extra
  // from tickrandom, so no enginerand draw is spent.
  const bool small = p.scalex < 10;
  if (small) {
    sprites[blast].scalex = sprites[blast].scaley = 6;
  } else if ((hit & hit::kind_mask) == hit::sector) {
    if (p.velz < 1) {
      sprites[blast].cstat |= sprite_flag::flip_y;
      sprites[blast].z += 12288;
    } else {
      spawn(index, tile::small_explosion_ring);
    }
  }
  soundfromsprite(sound::explosion, index);
  int32_t damage = p.aux;
  int32_t radius = blast_radius_2605;
  if (small) {
    damage = p.aux + (tickrandom & 3);
    radius = blast_radius_2605 >> 1;
  }
  // The four bounds rise from the rim to the centre: a damage of 100 gives 25, 50, 75 and 100. The
  // radius is measured from the projectile, not from the blast sprite, so the rocket must not be
  // freed before this call.
  hitradius(index, radius, damage >> 2, damage >> 1, damage - (damage >> 2), damage);
}

// The end of a flight. False when the projectile lives on (the fading spit).
bool impact(int16_t index, int32_t hit, const Flight& flight) {
  spriterec& p = sprites[index];
  if (p.tile == tile::goo) {
    freesprite(index);
    return false;
  }
  if (p.tile == tile::rocket) explode_missile(index, hit, flight);
  if (p.tile == tile::shard_burst) {
    spawn(index, tile::shard_splash);
    soundfromsprite(sound::shard_splash, index);
    hitradius(index, blast_radius_1646, 0, 0, 0, 0);
  }
  // The spit stays in the world after its hit, and the caller goes on fading it.
  if (p.tile == tile::spit) return true;
  freesprite(index);
  return false;
}

void fade_spit(int16_t index) {
  spriterec& p = sprites[index];
  if (p.tile != tile::spit) return;
  ++p.shading;
  // A spit that starts at shade 0 is freed on the 40th call, when the shade reaches 40.
  if (p.shading > 39) freesprite(index);
}

void fly(int16_t index) {
  spriterec& p = sprites[index];
  actorrec& record = actors[index];
  // The bolt ends when its bounces, its strength or its whole velocity is used up.
  if (p.tile == tile::arc_bolt && !(p.vely > 0 && p.aux > 1 && (p.velx != 0 || p.velz != 0))) {
    shatter_into_ice(index);
    return;
  }
  if (p.tile == tile::spit && sound_instances(sound::spit_flight) == 0) soundfromsprite(sound::spit_flight, index);

  int32_t speed = p.velx;
  int32_t lift = p.velz;
  const bool underwater = sectors[p.sector].lotag == sector_kind::under_water;
  // The halved values are local, so a rocket that leaves the water has its full speed again.
  if (p.tile == tile::rocket && underwater) {
    speed >>= 1;
    lift >>= 1;
  }
  Flight flight{p.x, p.y, p.z, 0};
  // The probe precedes the move; plane_hit afterwards compares the new height with the limits in
  // the actor record.
  probe_floor_ceiling(index);
  if (p.tile == tile::rocket && record.hit_tile != tile::deep_swimmer && p.scalex > 9 && !underwater) {
    const int16_t puff = spawn(index, tile::smoke);
    sprites[puff].z += 256;
  }
  int16_t reached;
  flight.hit = move_actor_clipped_to(index, (speed * cosine(p.angle)) >> 14, (speed * sine(p.angle)) >> 14, lift,
                                     projectile_clip, &reached);
  // A rocket with a target sprite in vely counts as hitting it within 256 units, even when the
  // move reported something else or nothing. This uses the position after the move.
  if (p.tile == tile::rocket && p.vely >= 0 && sprite_in_use(p.vely) &&
      ApproxDistance2D(p.x - sprites[p.vely].x, p.y - sprites[p.vely].y) < 256)
    flight.hit = hit::sprite + p.vely;
  // This must come before plane_hit, which uses the sector as an index.
  if (reached < 0 || p.sector < 0) {
    freesprite(index);
    return;
  }
  // A sprite hit takes precedence over floor and ceiling.
  if ((flight.hit & hit::kind_mask) != hit::sprite && p.tile != tile::arc_bolt)
    flight.hit = plane_hit(index, flight.hit);
  if (p.tile == tile::tracer) leave_trail(index);
  if (p.tile == tile::goo && p.velz < fall_speed_limit) p.velz = static_cast<int16_t>(p.velz + gravity - 112);

  if (flight.hit == 0) {
    fade_spit(index);
    if (p.tile == tile::rocket && sectors[p.sector].lotag == sector_kind::under_water && p.scalex > 9) {
      const int32_t chance = enginerand();
      if ((chance >> 8) > 114) spawn(index, tile::bubble);
    }
    return;
  }
  const int32_t kind = flight.hit & hit::kind_mask;
  const int16_t what = static_cast<int16_t>(flight.hit & hit::index_mask);
  if (p.tile == tile::spit) {
    // Sprites other than players do not stop the spit. It keeps its velocity and does not fade on
    // this tick.
    if (kind == hit::sprite && !is_player_sprite(what)) return;
    // Clearing velz also wipes the marker from plane_hit, so hit_plane does not take the ceiling
    // path for a spit.
    p.velx = p.velz = 0;
  }
  Outcome outcome = Outcome::impact;
  if (kind == hit::sprite) {
    outcome = hit_sprite(index, what);
  } else if (kind == hit::wall) {
    outcome = hit_wall(index, what, flight);
  } else if (kind == hit::sector) {
    outcome = hit_plane(index, what, flight);
  }
  // Both other outcomes end here: a flying projectile needs no more work, and one that is gone has
  // already been freed and must not be touched.
  if (outcome != Outcome::impact) return;
  if (impact(index, flight.hit, flight)) fade_spit(index);
}

void tick_chain(int16_t index) {
  spriterec& c = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  // work[1] is the phase and work[0] the length in links, taken from the sine. A phase of 256
  // gives 11585 shifted by 9, or 22 links, and the longest reach comes at 512. From a phase of 0,
  // steps of 32 reach 2048 on the 64th tick, which frees the chain.
  work[0] = sinelookup[work[1] & angle_mask] >> 9;
  work[1] += 32;
  if (work[1] >= 2048) {
    freesprite(index);
    return;
  }
  const int16_t shooter = c.parent;
  // A shooter on the free list ends the chain, unless its record still describes an enemy.
  if (!valid_sprite(shooter) || (sprites[shooter].status == free_list && !isenemysprite(&sprites[shooter]))) {
    freesprite(index);
    return;
  }
  const spriterec& s = sprites[shooter];
  c.angle = s.angle;
  c.x = s.x;
  c.y = s.y;
  // For a player the chain starts 8704 above the sprite's z; for other shooters it keeps its own
  // height.
  if (s.tile == tile::player) c.z = s.z - 8704;
  for (int32_t k = 0; k < work[0]; ++k) {
    const int32_t x = c.x + ((k * cosine(c.angle)) >> 9);
    const int32_t y = c.y + ((k * sine(c.angle)) >> 9);
    const int32_t z = c.z + k * intsign(c.velz) * std::abs(c.velz / 12);
    const int16_t link = createsprite(c.sector, x, y, z, tile::chain, static_cast<int8_t>(-40 + 2 * k), 8, 8, 0, 0, 0,
                                      index, status::effects);
    sprites[link].cstat = sprite_flag::centred;
    sprites[link].spritepal = palette::murky;
  }
  const int32_t k = work[0];
  const int16_t end_tile = work[1] > 512 && work[1] < 1024 ? tile::chain_end + 1 : tile::chain_end;
  const int16_t end = createsprite(c.sector, c.x + ((k * cosine(c.angle)) >> 9), c.y + ((k * sine(c.angle)) >> 9),
                                   c.z + k * intsign(c.velz) * std::abs(c.velz / 12), end_tile, -40, 32, 32, 0, 0, 0,
                                   index, status::effects);
  sprites[end].cstat = sprite_flag::centred;
}

void tick_projectile(int16_t index) {
  spriterec& p = sprites[index];
  if (p.sector < 0) {
    freesprite(index);
    return;
  }
  remember_position(index);
  switch (p.tile) {
    case tile::spit:
    case tile::tracer:
    case tile::goo:
    case tile::arc_bolt:
    case tile::shard_burst:
    case tile::rocket:
      fly(index);
      break;
    case tile::chain:
      tick_chain(index);
      break;
    case tile::landing_hit: {
      int32_t distance = 0x7FFFFFFF;
      // The distance starts at the largest value, so it reads as far away if the search does not
      // set it.
      const int16_t player = nearestplayer(index, &distance);
      run_actor_script(index, player, distance);
      break;
    }
    // These have no flight of their own and are removed on their first tick in this list.
    case tile::blast:
    case tile::kick_shot:
      freesprite(index);
      break;
    default:
      break;
  }
}

}  // namespace

// Reflects a heading about the wall's direction. The result is not masked: a wall at 0 and a
// heading of 256 give -256, which reflect wraps to 1792. A wall without a valid next point is
// measured against itself.
int32_t mirrored_angle(int32_t angle, int16_t wall) {
  const wallrec& w = walls[wall];
  const wallrec& next = walls[valid_wall(w.nextpoint) ? w.nextpoint : wall];
  const int32_t wall_angle = vectorangle(next.x - w.x, next.y - w.y);
  return 2 * wall_angle - angle;
}

// The velocity and the plane's normal are 32-bit, and their dot product and the normal's squared length wrap as
// 32-bit sums do; only the reflection's factor and the final speed take 64 bits. Recorded demos depend on it.
void bounce_off_slope(int16_t index) {
  spriterec& s = sprites[index];
  const actorrec& record = actors[index];
  if (!valid_sector(s.sector)) return;
  // The horizontal parts are scaled up by 16 to match the finer units of velz, and the shift by 8
  // under the root undoes it: 100 becomes 1600, and the root of 2560000 >> 8 is 100 again.
  int32_t vx = (s.velx * cosine(s.angle)) >> 10;
  int32_t vy = (s.velx * sine(s.angle)) >> 10;
  int32_t vz = s.velz;
  const sectorrec& sector = sectors[s.sector];
  const wallrec& first = walls[valid_wall(sector.firstwall) ? sector.firstwall : 0];
  const wallrec& next = walls[valid_wall(first.nextpoint) ? first.nextpoint : 0];
  const int32_t a = vectorangle(next.x - first.x, next.y - first.y);
  // The half of the space between floor and ceiling that holds the sprite decides which slope is
  // used.
  const int32_t k = s.z < ((record.floor_below + record.ceiling_above) >> 1) ? sector.ceilslope : sector.floorslope;
  const int32_t nx = (k * sine(a)) >> 14;
  const int32_t ny = (k * sine(a + 1536)) >> 14;
  const int32_t nz = 4096;
  const int32_t dot = vx * nx + vy * ny + vz * nz;
  const int32_t length = nx * nx + ny * ny + nz * nz;
  const int32_t size = dot < 0 ? -dot : dot;
  // This bound keeps t within 32 bits; a velocity beyond it passes through unreflected. t is twice
  // the dot product over the squared length, with 16 fraction bits. On a flat plane with vz 100,
  // dot is 409600 and t is 3200, so vz loses 200 and becomes -100.
  if ((size >> 14) < length) {
    const int64_t t = (int64_t{dot} << 17) / length;
    vx -= static_cast<int32_t>((nx * t) >> 16);
    vy -= static_cast<int32_t>((ny * t) >> 16);
    vz -= static_cast<int32_t>((nz * t) >> 16);
  }
  s.velz = static_cast<int16_t>(vz);
  s.velx = static_cast<int16_t>(intsqrt(static_cast<int32_t>((int64_t{vx} * vx + int64_t{vy} * vy) >> 8)));
  s.angle = static_cast<int16_t>(vectorangle(vx, vy));
}

void tick_projectiles() { walk_status_list(status::projectiles, tick_projectile); }
