// Radius damage of explosions, and the consumption of a pending hit by its victim.
#include <array>
#include <cstdlib>

#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/status_walk.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/sectors/machinery.h"

namespace {

// Spreads an explosion over walls, ceilings and sprites, and later lets each victim take the hit.
// hitradius does not lower a victim's health itself: hurt_by_blast writes tile, damage, angle and
// source into the victim's actor record, and ifhitweapon subtracts the damage when it runs for
// that victim. A hit_damage of -1 means that nothing is pending, while 0 is still a hit. One
// hitradius call shares its damage bounds and its sight offset among its victims, so the order of
// the lists affects the random results.
int32_t taxicab(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

bool blocking_or_hittable(const spriterec& sprite) {
  return (sprite.cstat & (sprite_flag::blocks_move | sprite_flag::blocks_hitscan)) != 0;
}

// Sectors reached by the blast, each entered once; walls and ceilings within the radius are hit.
void hit_walls_and_ceilings(int16_t blast, int32_t radius) {
  // The array is both the work list and the record of sectors already seen. Entries are never
  // removed, so the duplicate test scans everything from count down, and max_sectors entries are
  // enough.
  std::array<int16_t, max_sectors> queue;
  int32_t count = 0;
  const spriterec& s = sprites[blast];
  if (!valid_sector(s.sector)) return;
  queue[count++] = s.sector;
  for (int32_t taken = 0; taken < count; ++taken) {
    const int16_t c = queue[taken];
    const sectorrec& sector = sectors[c];
    const int16_t first = sector.firstwall;
    if (!valid_wall(first)) continue;
    if (((sector.ceilheight - s.z) >> 8) < radius) {
      // Nearness is judged by the sector's first corner, or else by the corner two walls further
      // on, which is the opposite one in a four-sided sector.
      bool near = taxicab(walls[first].x, walls[first].y, s.x, s.y) < radius;
      if (!near) {
        const int16_t second = walls[first].nextpoint;
        const int16_t third = valid_wall(second) ? walls[second].nextpoint : static_cast<int16_t>(-1);
        near = valid_wall(third) && taxicab(walls[third].x, walls[third].y, s.x, s.y) < radius;
      }
      if (near) ceilingwashit(c);
    }
    for (int32_t w = first; w < first + sector.wallcount && valid_wall(w); ++w) {
      const wallrec& wall = walls[w];
      // Only the wall's starting corner is measured. A neighbouring sector is entered through a
      // wall that passes this test, so the spread stops at the radius.
      if (taxicab(wall.x, wall.y, s.x, s.y) >= radius) continue;
      const int16_t other = wall.othersector;
      if (valid_sector(other)) {
        bool queued = false;
        for (int32_t i = count - 1; i >= 0 && !queued; --i) queued = queue[i] == other;
        if (!queued && count < max_sectors) queue[count++] = other;
      }
      if (!valid_wall(wall.nextpoint)) continue;
      const wallrec& next = walls[wall.nextpoint];
      // Sight is tested from a point halfway between the wall's middle and the blast, which keeps
      // it off the wall line itself. A wall from x 0 to 400 and a blast at 1000 give 600.
      const int32_t mx = (((wall.x + next.x) >> 1) + s.x) >> 1;
      const int32_t my = (((wall.y + next.y) >> 1) + s.y) >> 1;
      int16_t m_sector = s.sector;
      findsector(mx, my, &m_sector);
      if (m_sector >= 0 && lineofsight(mx, my, s.z, m_sector, s.x, s.y, s.z, s.sector))
        wallwashit(blast, static_cast<int16_t>(w), wall.x, wall.y, s.z, s.tile);
    }
  }
}

// Static sprites, sleepers, effects and a few breakable kinds are only told of the hit.
bool told_only(int16_t list, int16_t tile) {
  return list == status::static_sprites || list == status::dormant || list == status::effects ||
         tile::one_of(tile::burnable_objects, tile) || tile == tile::blood_source;
}

// Targets that a blast strikes as a hit of its own.
bool struck_by_blast(int16_t tile) {
  return (tile::one_of(tile::channel_targets, tile) && tile != tile::channel_marker) ||
         tile::one_of(tile::coloured_glass_objects, tile) || tile == tile::plain_crate || tile == tile::ball ||
         tile == tile::striped_ball;
}

void tell_of_blast(int16_t blast, int16_t victim, int32_t radius, int32_t lift) {
  const spriterec& s = sprites[blast];
  const spriterec& j = sprites[victim];
  if (s.tile == tile::shard_burst && !blocking_or_hittable(j)) return;
  if (spritedist3d(&s, &j) >= radius) return;
  // The same random lift is added to both ends of the line, so one call tests its enemies at one
  // shared offset.
  if (isenemysprite(&j) && !lineofsight(j.x, j.y, j.z + lift, j.sector, s.x, s.y, s.z + lift, s.sector)) return;
  spritewashit(victim, blast);
}

bool can_be_hurt(int16_t blast, int16_t victim) {
  const spriterec& s = sprites[blast];
  const spriterec& j = sprites[victim];
  if (j.aux < 0 || victim == blast) return false;
  const bool kind = j.tile == tile::wall_mine || isenemysprite(&j) || j.tile == tile::ball ||
                    j.tile == tile::striped_ball || blocking_or_hittable(j) || j.tile == tile::reactor;
  if (!kind) return false;
  // A shard burst spares its own shooter and victims already narrower than 24, except for the
  // heavy kind.
  if (s.tile == tile::shard_burst && j.tile != tile::heavy && (victim == s.parent || j.scalex < 24)) return false;
  return !(s.tile == tile::rolling_bomb && victim == s.parent);
}

struct DamageBounds {
  int32_t d1, d2, d3, d4;
};

// A band whose upper bound equals its lower one is widened by one, for the rest of the call.
int32_t draw_damage(int32_t low, int32_t& high) {
  // The widening prevents a modulo by zero. Since high refers to the shared bounds, it also
  // reaches later victims: after a middle-band draw with both bounds at 0, d3 is 1 and becomes the
  // lower bound of the inner band.
  if (high == low) ++high;
  const int32_t r = enginerand();
  return low + r % (high - low);
}

void pull_out_of_camera(int16_t victim) {
  const int16_t p = sprites[victim].vely;
  if (valid_player(p) && players[p].remoteview >= 0) end_camera_view(players[p]);
}

void hurt_by_blast(int16_t blast, int16_t victim, int32_t radius, DamageBounds& bounds) {
  const spriterec& s = sprites[blast];
  spriterec& j = sprites[victim];
  actorrec& record = actors[victim];
  const int32_t jz = j.tile == tile::player ? j.z - eye_height : j.z;
  // A copy is measured so that a player's distance counts from eye height without moving the real
  // sprite.
  spriterec measured = j;
  measured.z = jz;
  const int32_t distance = spritedist3d(&s, &measured);
  if (distance >= radius) return;
  if (!lineofsight(j.x, j.y, j.z - 2048, j.sector, s.x, s.y, s.z - 3072, s.sector)) return;

  record.hit_angle = static_cast<int16_t>(vectorangle(j.x - s.x, j.y - s.y));
  // A victim with no health left gets the plain blast tile even from a rocket.
  if (s.tile == tile::rocket && j.aux > 0)
    record.hit_tile = tile::rocket;
  else if (s.tile == tile::shard_burst)
    record.hit_tile = tile::shard_burst;
  else
    record.hit_tile = tile::blast;

  if (s.tile == tile::shard_burst && s.aux == 0) {
    // This still leaves a hit for ifhitweapon, but returns before the push and before hit_source
    // is changed.
    record.hit_damage = 0;
    return;
  }
  // The radius is cut into thirds. With 3000, a victim nearer than 1000 draws from d3 to d4, one
  // nearer than 2000 from d2 to d3, and the rest from d1 to d2. The upper bound itself is not
  // drawn unless the band was widened.
  if (distance < radius / 3)
    record.hit_damage = static_cast<int16_t>(draw_damage(bounds.d3, bounds.d4));
  else if (distance < (radius << 1) / 3)
    record.hit_damage = static_cast<int16_t>(draw_damage(bounds.d2, bounds.d3));
  else
    record.hit_damage = static_cast<int16_t>(draw_damage(bounds.d1, bounds.d2));

  if (!tile::one_of({tile::steady_target, tile::free_mover, tile::flying_gun, tile::large_walker, tile::deep_swimmer,
                     tile::twin_gunner, tile::brute},
                    j.tile)) {
    // A backward speed is dropped first, so the push is not partly cancelled: -50 and a blast
    // strength of 100 give 400, not 350.
    if (j.velx < 0) j.velx = 0;
    j.velx = static_cast<int16_t>(j.velx + 4 * s.aux);
  }
  if (struck_by_blast(j.tile)) spritewashit(victim, blast);

  // Without a live parent the victim keeps its earlier hit source. A player watching through a
  // camera is returned to the body first.
  if (j.tile != tile::blast && sprite_in_use(s.parent)) {
    if (j.tile == tile::player) pull_out_of_camera(victim);
    record.hit_source = s.parent;
  }
}

constexpr int16_t blast_lists[] = {status::static_sprites, status::actors,  status::fixtures, status::player_sprites,
                                   status::fallers,        status::dormant, status::effects};

}  // namespace

void hitradius(int16_t blast, int32_t radius, int32_t d1, int32_t d2, int32_t d3, int32_t d4) {
  const spriterec& s = sprites[blast];
  // Shard bursts and rockets up to scale 10 leave walls and ceilings alone.
  const bool reaches_walls = !(s.tile == tile::shard_burst || (s.tile == tile::rocket && s.scalex <= 10));
  if (reaches_walls) hit_walls_and_ceilings(blast, radius);

  // Drawn once per call, whether or not a victim needs it, so this draw does not depend on who is
  // nearby. The offset lies between -4096 and 4095.
  const int32_t lift_draw = enginerand() & 8191;
  const int32_t lift = lift_draw - 4096;
  DamageBounds bounds{d1, d2, d3, d4};
  for (const int16_t list : blast_lists) {
    walk_status_list(list, [&](int16_t victim) {
      if (told_only(list, sprites[victim].tile)) {
        tell_of_blast(blast, victim, radius, lift);
        return;
      }
      if (can_be_hurt(blast, victim)) hurt_by_blast(blast, victim, radius, bounds);
    });
  }
}

// Consumes the pending hit and returns the tile that caused it, or -1 when there is none to act
// on. Health is reduced here, and a player is also pushed along the hit angle.
int32_t ifhitweapon(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  if (record.hit_damage < 0 || sprite.aux < 0) {
    record.hit_damage = -1;
    return -1;
  }
  if (sprite.tile != tile::player) {
    if (record.hit_damage == 0 && record.hit_tile == tile::shard_burst && sprite.scalex < 24) return -1;
    sprite.aux = static_cast<int16_t>(sprite.aux - record.hit_damage);
    if (sprite.tile != tile::flying_gun && sprite_in_use(sprite.parent)) sprite.parent = record.hit_source;
  } else {
    const int16_t p = sprite.vely;
    if (!valid_player(p)) {
      record.hit_damage = -1;
      return -1;
    }
    playerrec& player = players[p];
    const int16_t source = record.hit_source;
    const bool source_is_player = sprite_in_use(source) && sprites[source].tile == tile::player;
    // This return and the next leave hit_damage as it is, unlike the end of the method, which
    // clears it.
    if (godmode && record.hit_tile != tile::shard_burst) return -1;
    if (source_is_player && gametype == game_type::cooperative && !friendlyfire) return -1;
    sprite.aux = static_cast<int16_t>(sprite.aux - record.hit_damage);
    // A fatal hit is pinned to 0 health and its attacker remembered for the view of the dead
    // player. Arc bolts skip this, so there the health may stay below 0. A player who caused the
    // hit himself gets no killerplayer.
    if (sprite_in_use(source) && sprite.aux < 1 && record.hit_tile != tile::arc_bolt) {
      sprite.aux = 0;
      player.lastattacker = source;
      if (source_is_player && source != index) player.killerplayer = sprites[source].vely;
      record.hit_source = player.sprite;
    }
    // Explosive causes push twice as hard as the rest.
    const int32_t k = tile::one_of({tile::scripted_charge, tile::thrown_bomb, tile::bursting_fixture, tile::charge,
                                    tile::timed_charge, tile::blast, tile::rocket},
                                   record.hit_tile)
                          ? 4
                          : 2;
    player.velx += record.hit_damage * cosine(record.hit_angle) * k;
    player.vely += record.hit_damage * sine(record.hit_angle) * k;
  }
  record.hit_damage = -1;
  return record.hit_tile;
}

int32_t ifsquished(int16_t index, int16_t player) {
  spriterec& sprite = sprites[index];
  if (sprite.tile == tile::player && passwalls) return 0;
  if (!valid_sector(sprite.sector)) return 0;
  const sectorrec& sector = sectors[sprite.sector];
  if (sector.lotag == sector_kind::swinging_doors) return 0;
  const int32_t gap = sector.floorheight - sector.ceilheight;
  // A frozen body breaks in a gap under 8192 unless the sector's open bit is set; others need
  // under 3072. A gap of 5000 therefore crushes only the frozen one.
  const bool crushed =
      sprite.spritepal == palette::frozen ? gap < 8192 && !(sector.lotag & sector_kind::open) : gap < 3072;
  if (!crushed) return 0;
  if (valid_player(player)) showquote(quote::squashed, &players[player], 0);
  if (isenemysprite(&sprite)) sprite.velx = 0;
  if (sprite.spritepal == palette::frozen) {
    // A frozen victim is not reported as squished. It gets a pending hit of 1 instead, which
    // ifhitweapon picks up.
    actors[index].hit_tile = tile::landing_hit;
    actors[index].hit_damage = 1;
    return 0;
  }
  return 1;
}

int16_t find_explosion_in_sector(int16_t sector) {
  int16_t found = -1;
  walk_status_list(status::effects, [&](int16_t index) {
    // The walk is not stopped from here, so the test on found keeps the first match. Without a
    // match the result is -1.
    if (found < 0 && sprites[index].tile == tile::explosion && sprites[index].sector == sector) found = index;
  });
  return found;
}
