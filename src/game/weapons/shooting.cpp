// Shooting: hit scans that leave markers where they strike, projectiles and lobbed objects, wall mines, the
// aim assistance of players, and the short look rays that movers use.
#include "game/weapons/shooting.h"

#include "base/fixed.h"
#include "base/util.h"
#include "engine/files/tiles.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/script/compiled.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"

namespace {

// One shot before it is fired. start_of fills in the place and the angle, the fire functions take
// a copy by value and set vz, and cast or createsprite uses the result. z grows downwards
// throughout, so a negative vz climbs.
struct shotrec {
  int16_t shooter;
  int16_t sector;
  int32_t x, y, z;
  // Offsets are added freely and may carry this outside one turn, so it is masked wherever it is
  // stored in a sprite.
  int32_t angle;
  // For a hit scan this is the z change per 256 units travelled. For a projectile it is scaled to
  // the flying speed instead and becomes the sprite's velz.
  int32_t vz;
  int16_t player;  // -1 for an actor
};

// The first word of the tile's actor script serves as its strength. An invalid tile gives 0 and
// never indexes actor_code.
int32_t strength(int16_t tile) { return valid_tile(tile) ? script_word(actor_code[tile], 0) : 0; }

// 0 looks level, positive looks down. A horizon of 140 with no adjustment gives -40, which the
// bullet code shifts to a vz of -1280, an upward shot.
int32_t view_slope(const playerrec& p) { return 100 - p.horizon - p.horizonadj; }

// Aim height of a target: twice its width scale times its picture height (its z is its bottom).
int32_t aim_height(const spriterec& t) { return 2 * t.scalex * tileheight[t.tile]; }

// The direction runs along the wall from its first point to the next. Callers add 512, a quarter
// turn, to get the angle that faces out of the wall into the room.
int32_t wall_angle(int16_t w) {
  const wallrec& a = walls[w];
  const wallrec& b = walls[a.nextpoint];
  return vectorangle(b.x - a.x, b.y - a.y);
}

// Called for the shots that create a flying sprite. The bullets, kicks, splats and wall mines
// leave the shooter's shading alone.
void actor_flash(spriterec& s) {
  if (s.aux >= 0) s.shading = -96;
}

// Fills in all but vz, which keeps the zero from shoot until a fire function sets it. It fails
// only for a player sprite whose vely, used here as the player number, is not valid.
bool start_of(int16_t shooter, shotrec* shot) {
  const spriterec& s = sprites[shooter];
  shot->shooter = shooter;
  if (s.tile == tile::player) {
    if (!valid_player(s.vely)) return false;
    playerrec& p = players[s.vely];
    shot->player = s.vely;
    // The player's own sector may be invalid, in which case the sprite's sector stands in. shoot
    // checks the result once more before firing.
    shot->sector = valid_sector(p.sector) ? p.sector : s.sector;
    shot->x = p.eyex, shot->y = p.eyey, shot->z = p.eyez + p.gunbob + 1024;
    shot->angle = p.angle;
    p.idletime = idle_time;
    return true;
  }
  shot->player = -1;
  shot->sector = s.sector;
  shot->x = s.x, shot->y = s.y;
  shot->angle = s.angle;
  // A sprite's z is its bottom, so the start is raised from there. With scaley 40 and a picture 50
  // high it goes up 4000 and back down 1024, ending 2976 above the bottom, and the step below adds
  // 1792 more for other tiles than the free mover.
  shot->z = s.z - 2 * s.scaley * tileheight[s.tile] + 1024;
  if (s.tile != tile::free_mover) {
    shot->z -= 1792;
    if (isenemysprite(&s) && s.tile != tile::floater) {
      // sine(angle + 1120) is the cosine of angle + 608, so the two lines move the start 128 units
      // along angle + 608, to the side of the enemy and slightly behind it.
      shot->x += sine(shot->angle + 1120) >> 7;
      shot->y += sine(shot->angle + 608) >> 7;
    }
  }
  return true;
}

// Traces one ray from the given point in the shot's sector. Callers must test hit.sector for a
// negative value before they index sectors with it.
rayhit cast(const shotrec& shot, int32_t x, int32_t y, int32_t z, int32_t angle, int32_t vz) {
  spriterec& s = sprites[shot.shooter];
  // The shooter stops blocking while the ray runs, since the ray starts within its own body and
  // could otherwise end there.
  s.cstat = static_cast<int16_t>(s.cstat & ~sprite_flag::blocking);
  rayhit hit{};
  // The flat direction has a length of 16384, which is 64 times 256, so a vz given per 256 units
  // is shifted up by 6 to match it.
  castray(x, y, z, shot.sector, sine(angle + 512), sine(angle), vz << 6, &hit, clipmask::shots);
  s.cstat = static_cast<int16_t>(s.cstat | sprite_flag::blocking);  // set, not restored
  return hit;
}

// An invalid sector answers false, so callers can pass the othersector of a one-sided wall without
// a check.
bool effector_behind(int16_t sector, int16_t kind) {
  if (!valid_sector(sector)) return false;
  for (int16_t j = sectorspritehead[sector]; j >= 0; j = sectorspritenext[j])
    if (sprites[j].status == status::effectors && sprites[j].lotag == kind) return true;
  return false;
}

bool is_shot_switch(int16_t tile) { return tile::one_of(tile::bullet_switches, tile); }

// A wall's lower part belongs to the other side when the hit lies at or below the floor behind it.
int16_t struck_wall(int16_t w, int32_t z) {
  const wallrec& wall = walls[w];
  // With the floor behind at 8192, a hit at 9000 lies below it and belongs to the other wall,
  // while a hit at 5000 stays with w.
  if ((wall.flags & wall_flag::lower_from_other) && wall.othersector >= 0 && wall.otherwall >= 0 &&
      z >= sectors[wall.othersector].floorheight)
    return wall.otherwall;
  return w;
}

// A hole is refused where the surface may have a function or move: a hitag on either side of the
// wall, a lotag in either sector, a force field, a masked wall, or an opening that can be blasted.
bool takes_bullet_hole(int16_t w, const rayhit& hit, int16_t marker) {
  const wallrec& wall = walls[w];
  const int16_t behind = wall.othersector;
  const int16_t here = sectors[hit.sector].lotag;
  if (wall.hitag != 0 || (wall.otherwall >= 0 && walls[wall.otherwall].hitag != 0) || here != 0) return false;
  if (wall.masktile == tile::force_field || (wall.flags & wall_flag::masked)) return false;
  if (behind >= 0 ? sectors[behind].lotag != 0 : here != 0) return false;
  if (effector_behind(behind, effector::blast_opening)) return false;
  for (int16_t j = statusspritehead[status::effects]; j >= 0; j = statusspritenext[j]) {
    if (sprites[j].tile != tile::bullet_hole) continue;
    // The spacing between holes is drawn anew for each hole visited, from 12 to 19, so clusters do
    // not settle into a regular pattern.
    const int32_t reach = 12 + (enginerand() & 7);
    if (spritedist3d(&sprites[j], &sprites[marker]) < reach) return false;
  }
  return true;
}

// The hole faces into the room, so the speed of -1 along that angle presses it back towards the
// wall. If no sprite can be spawned the wall simply stays unmarked.
void place_bullet_hole(int16_t marker, int16_t w) {
  const int16_t hole = spawn(marker, tile::bullet_hole);
  if (hole < 0) return;
  sprites[hole].velx = -1;
  sprites[hole].angle = static_cast<int16_t>((wall_angle(w) + 512) & angle_mask);
  move_by_velocity(hole, clipmask::movement);
}

bool coop_without_friendly_fire() { return gametype == game_type::cooperative && !friendlyfire; }

// Settles what a player's bullet does where it landed. The marker is the bullet's own sprite at
// the hit point and is handed on to the functions that receive the hit, so its strength must be
// set first.
void bullet_from_player(const shotrec& shot, int16_t tile, const rayhit& hit, int16_t marker) {
  spriterec& m = sprites[marker];
  m.scalex = m.scaley = 10;
  // The cast to unsigned keeps the remainder from being negative. A strength of 6 becomes 6 to 11.
  m.aux = static_cast<int16_t>(strength(tile) + static_cast<uint32_t>(enginerand()) % 6);
  // With neither a wall nor a sprite struck, the ray ended on a floor or ceiling, and the sign of
  // vz tells which.
  if (hit.wall < 0 && hit.sprite < 0) {
    if (shot.vz < 0) {
      if (sectors[hit.sector].ceilflags & plane_flag::sky) {
        // A shot into the sky has nothing to strike: the marker is shrunk to nothing, and there is
        // no smoke, ceiling hit or ricochet.
        m.scalex = m.scaley = 0;
        return;
      }
      ceilingwashit(hit.sector);
    }
    spawn(marker, tile::smoke);
  } else if (hit.wall >= 0) {
    spawn(marker, tile::smoke);
    const int16_t w = hit.wall;
    // Door tiles skip both the switch and the hole but still receive the hit below. A switch is
    // used instead of being hit, so it returns before wallwashit and the ricochet.
    if (!isdoortile(walls[w].tile)) {
      if (is_shot_switch(walls[w].tile)) {
        useswitch(shot.player, w, switch_kind::wall);
        return;
      }
      // The hole is judged and placed on the wall the ray met, while the hit below goes to the
      // wall that owns the struck part, which may be the other side.
      if (takes_bullet_hole(w, hit, marker)) place_bullet_hole(marker, w);
    }
    wallwashit(marker, struck_wall(w, hit.z), hit.x, hit.y, hit.z, tile::bullet);
  } else {
    const int16_t victim = hit.sprite;
    spritewashit(victim, marker);
    // Friendly fire decides only the look here, blood or smoke. spritewashit has already been
    // given the hit above, whatever the answer.
    if (sprites[victim].tile == tile::player && !coop_without_friendly_fire()) {
      const int16_t blood = spawn(marker, tile::gibs);
      if (blood >= 0) {
        spriterec& b = sprites[blood];
        b.z += 1024;
        b.velx = 16;
        b.scalex = b.scaley = 24;
        // Turns the blood by -63 to 64 so that repeated hits spray in different directions.
        const int32_t turn = 64 - (enginerand() & 127);
        b.angle = static_cast<int16_t>(b.angle + turn);
      }
      m.scalex = m.scaley = 0;
    } else {
      spawn(marker, tile::smoke);
    }
    // Unlike a wall switch, a switch sprite has already been passed to spritewashit and is then
    // used as well. Returning here skips the ricochet.
    if (is_shot_switch(sprites[victim].tile)) {
      useswitch(shot.player, victim, switch_kind::sprite);
      return;
    }
  }
  // 4 values out of 256, so about one shot in 64 is heard to ricochet.
  if ((enginerand() & 255) < 4) soundfrompoint(sound::ricochet, marker, hit.x, hit.y, hit.z);
}

// Aims, traces one ray, leaves a marker at the hit and passes the hit on. An actor aims at the
// nearest player's eyes with some error, a player at an aim target or along the view.
void fire_bullet(shotrec shot, int16_t tile) {
  spriterec& s = sprites[shot.shooter];
  if (shot.player < 0) {
    int32_t d = 0;
    const playerrec& target = players[nearestplayer(shot.shooter, &d)];
    shot.z -= 1024;
    // A height difference of 5120 over a distance of 2560 gives 5120 * 256 / 2560 = 512. The start
    // was raised just before, so the slope is measured from the raised point.
    shot.vz = ((target.eyez - shot.z) << 8) / spritedist2d(&sprites[target.sprite], &s);
    shot.vz += 128 - (enginerand() & 255);
    // The large walker turns its shot to the player, give or take 64. Other actors fire the way
    // they face, within -31 to 32, so they must have turned first to hit.
    if (s.tile == tile::large_walker) {
      const int32_t spread = enginerand() & 127;
      shot.angle = vectorangle(target.eyex - shot.x, target.eyey - shot.y) - spread + 64;
    } else {
      shot.angle += 32 - (enginerand() & 63);
    }
  } else {
    const playerrec& p = players[shot.player];
    // Bullets accept aim assistance at any level but 0, where the shard burst, projectiles and
    // missiles ask for level 2.
    const int16_t t = findaimtarget(shot.shooter, 48, p.autoaimlevel != 0);
    if (t >= 0) {
      const spriterec& target = sprites[t];
      // The aim point lies this far above the target's bottom. Scale 40 and picture height 30 give
      // 2400 + 1280 = 3680, and the tiles tested next are aimed at 2048 lower.
      int32_t over = aim_height(target) + 1280;
      if (target.tile == tile::free_mover || tile::is_clinging_creature(target.tile)) over -= 2048;
      shot.vz = ((target.z - shot.z - over) << 8) / spritedist2d(&sprites[p.sprite], &target);
      shot.angle = vectorangle(target.x - shot.x, target.y - shot.y);
      // With a target found, tile::bullet flies exactly at it, while pellets and nails still
      // scatter. Without a target all of them scatter.
      if (tile != tile::bullet) {
        shot.angle += 16 - (enginerand() & 31);
        shot.vz += 128 - (enginerand() & 255);
      }
    } else {
      shot.angle += 16 - (enginerand() & 31);
      shot.vz = (view_slope(p) << 5) + 128 - (enginerand() & 255);
    }
    // Raised after the slope is worked out, so the ray runs parallel to the aimed line and 512
    // above it.
    shot.z -= 512;
  }
  const rayhit hit = cast(shot, shot.x, shot.y, shot.z, shot.angle, shot.vz);
  if (hit.sector < 0) return;
  // About one shot in 16 that ends under water draws a trail, from the hit back to the shooter.
  // More players mean a shorter one: 8 pieces for one player, 6 for four.
  if (sectors[hit.sector].lotag == sector_kind::under_water && (enginerand() & 15) == 0)
    spawnbullettrail(hit.x, hit.y, hit.z, shot.x, shot.y, shot.z, 8 - gameplayers / 2);
  const int16_t marker =
      createsprite(hit.sector, hit.x, hit.y, hit.z, tile::bullet, -15, 24, 24,
                   static_cast<int16_t>(shot.angle & angle_mask), 0, 0, shot.shooter, status::projectiles);
  if (shot.player >= 0) {
    bullet_from_player(shot, tile, hit, marker);
    return;
  }
  // An actor's bullet has the plain strength with no random extra. It also leaves no bullet hole
  // and works no switch, and on a floor or ceiling only the marker remains.
  sprites[marker].aux = static_cast<int16_t>(strength(tile));
  if (hit.sprite >= 0) {
    spritewashit(hit.sprite, marker);
    if (sprites[hit.sprite].tile != tile::player) {
      spawn(marker, tile::smoke);
    } else {
      sprites[marker].scalex = sprites[marker].scaley = 0;
    }
  } else if (hit.wall >= 0) {
    wallwashit(marker, hit.wall, hit.x, hit.y, hit.z, tile::bullet);
  }
  if ((enginerand() & 255) < 4) soundfrompoint(sound::ricochet, marker, hit.x, hit.y, hit.z);
}

// Throws a mark onto a nearby wall. Nothing is spawned until the wall has passed all the tests, so
// a refused splat costs no sprite.
void fire_splat(shotrec shot, int16_t tile) {
  const int32_t spread = enginerand() & 127;
  // A player's splat goes forward, within -63 to 64. An actor's has a further half turn of 1024,
  // so it lands on the wall behind it.
  shot.angle += (shot.player >= 0 ? 64 : 1088) - spread;
  shot.vz = 1024 - (enginerand() & 2047);
  const rayhit hit = cast(shot, shot.x, shot.y, shot.z, shot.angle, shot.vz);
  if (hit.sector < 0 || hit.wall < 0) return;
  if (ApproxDistance2D(hit.x - shot.x, hit.y - shot.y) >= 1024) return;
  const wallrec& wall = walls[hit.wall];
  const int16_t behind = wall.othersector;
  const sectorrec& here = sectors[hit.sector];
  if (wall.masktile == tile::force_field || (wall.flags & wall_flag::masked) ||
      effector_behind(behind, effector::blast_opening))
    return;
  if ((wall.otherwall >= 0 && walls[wall.otherwall].hitag != 0) || wall.hitag != 0) return;
  // The floor behind must be more than 4096 higher, which leaves a strip of wall to hold the mark.
  // A floor here at 20480 and one behind at 12288 differ by 8192 and pass.
  const bool step_down = behind >= 0 && here.lotag == 0 && sectors[behind].lotag == 0 &&
                         here.floorheight - sectors[behind].floorheight > 4096;
  const bool solid = behind < 0 && here.lotag == 0;
  if (!step_down && !solid) return;
  const int16_t splat = spawn(shot.shooter, tile);
  if (splat < 0) return;
  spriterec& sp = sprites[splat];
  // spawn put the splat at the shooter, so its position is overwritten by hand. placesprite is
  // then called with the final coordinates once the move below is done.
  sp.x = hit.x, sp.y = hit.y, sp.z = hit.z;
  // The splat faces into the room, so a negative speed pushes it against the wall.
  sp.velx = -12;
  sp.angle = static_cast<int16_t>((wall_angle(hit.wall) + 512) & angle_mask);
  // Keeps one random bit, so about half of the splats are mirrored.
  sp.cstat = static_cast<int16_t>(sp.cstat | (enginerand() & sprite_flag::flip_x));
  move_by_velocity(splat, clipmask::movement);
  placesprite(splat, sp.x, sp.y, sp.z);
  const int16_t from = sprites[shot.shooter].tile;
  if (from == tile::charge || from == tile::creature_food) sp.spritepal = palette::glowing;
}

// A hit scan with a very short reach. An actor kicks at the nearest player's body, a player along
// the view from a lowered start.
void fire_kick(shotrec shot) {
  if (shot.player < 0) {
    int32_t d = 0;
    const spriterec& body = sprites[players[nearestplayer(shot.shooter, &d)].sprite];
    // The 1 keeps the division defined when the distance is 0.
    shot.vz = ((body.z - shot.z) << 8) / (d + 1);
    shot.angle = vectorangle(body.x - shot.x, body.y - shot.y);
  } else {
    shot.vz = view_slope(players[shot.player]) << 5;
    shot.z += 1536;
    shot.angle += 15;
  }
  const rayhit hit = cast(shot, shot.x, shot.y, shot.z, shot.angle, shot.vz);
  // The reach is the sum of both axes, so it is shorter along a diagonal: 600 and 600 make 1200
  // and miss, though the straight distance is only about 849.
  if (hit.sector < 0 || intabs(hit.x - shot.x) + intabs(hit.y - shot.y) >= 1024) return;
  if (hit.wall < 0 && hit.sprite < 0) {
    // A player kicking downwards (vz of at least 1) into shallow water raises a splash. Any other
    // kick that ends on a floor or ceiling does nothing.
    if (shot.player >= 0 && shot.vz >= 1 && sectors[hit.sector].lotag == sector_kind::shallow_water) {
      const int16_t splash = spawn(shot.shooter, tile::splash);
      if (splash < 0) return;
      sprites[splash].x = hit.x, sprites[splash].y = hit.y;
      sprites[splash].angle = static_cast<int16_t>(players[shot.player].angle);
      // The speed serves for a single push ahead of the hit point and is then cleared so that the
      // splash stays there.
      sprites[splash].velx = 32;
      move_by_velocity(splash, clipmask::movement);
      sprites[splash].velx = 0;
    }
    return;
  }
  const int16_t marker =
      createsprite(hit.sector, hit.x, hit.y, hit.z, tile::kick_shot, -15, 0, 0,
                   static_cast<int16_t>(shot.angle & angle_mask), 32, 0, shot.shooter, status::projectiles);
  sprites[marker].aux = static_cast<int16_t>(strength(tile::kick_shot) + (enginerand() & 7));
  if (shot.player >= 0) {
    const int16_t smoke = spawn(marker, tile::smoke);
    if (smoke >= 0) sprites[smoke].z -= 2048;
    soundfromsprite(sound::kick_swing, marker);
    // Must follow the line that sets aux, since it adds a quarter of full health to the strength
    // already there.
    if (steroids_working(players[shot.player]))
      sprites[marker].aux = static_cast<int16_t>(sprites[marker].aux + full_health / 4);
  }
  if (hit.wall >= 0) {
    const int16_t w = struck_wall(hit.wall, hit.z);
    // Card slots do not receive the kick as a hit, but a player's kick still goes to useswitch
    // below. So does a kick at any other wall, with no test of its tile here, unlike a bullet.
    if (walls[w].tile != tile::card_slot && walls[w].tile != tile::card_slot_2)
      wallwashit(marker, w, hit.x, hit.y, hit.z, tile::kick_shot);
    if (shot.player >= 0) useswitch(shot.player, w, switch_kind::wall);
  } else {
    const int16_t t = sprites[hit.sprite].tile;
    if (t != tile::card_slot && t != tile::card_slot_2) spritewashit(hit.sprite, marker);
    if (shot.player >= 0) useswitch(shot.player, hit.sprite, switch_kind::sprite);
  }
}

// The vertical speed towards the nearest player's eye of the last tick.
int32_t aim_at_nearest(const shotrec& shot, int32_t over, int32_t speed, int32_t shift) {
  int32_t d = 0;
  const playerrec& target = players[nearestplayer(shot.shooter, &d)];
  const int32_t dist = spritedist2d(&sprites[target.sprite], &sprites[shot.shooter]);
  // A nonzero shift replaces the speed, which is then ignored: 9 is the same as a speed of 512. A
  // difference of 1000 over a distance of 2000 gives 256.
  if (shift) return ((target.preveyez - shot.z + over) << shift) / dist;
  return (target.preveyez - shot.z + over) * speed / dist;
}

// Sends out a single ball sprite. No ray is cast and no strength is set here.
void fire_shard_burst(shotrec shot) {
  spriterec& s = sprites[shot.shooter];
  actor_flash(s);
  if (shot.player < 0) {
    // A shooter in the effector list fires level instead of aiming at a player.
    shot.vz = s.status == status::effectors ? 0 : aim_at_nearest(shot, 0, 0, 9);
  } else {
    const playerrec& p = players[shot.player];
    const int16_t t = findaimtarget(shot.shooter, 48, p.autoaimlevel == 2);
    if (t >= 0) {
      const spriterec& target = sprites[t];
      // The factor is the ball's own speed of 768, so it reaches the aimed height as it covers the
      // distance.
      shot.vz = (target.z - shot.z - aim_height(target) - 1024) * 768 / spritedist2d(&sprites[p.sprite], &target);
      shot.angle = vectorangle(target.x - shot.x, target.y - shot.y);
    } else {
      // A bullet's slope is 32 per step of view for each 256 units. At a speed of 768 that would
      // be 96, close to the 98 used here.
      shot.vz = view_slope(p) * 98;
    }
  }
  // The ball starts 4 units to the side, along angle + 512, and flies on along the shot's angle.
  const int16_t ball =
      createsprite(shot.sector, shot.x + (sine(shot.angle + 1024) >> 12), shot.y + (sine(shot.angle + 512) >> 12),
                   shot.z + 512, tile::shard_burst, -16, 28, 28, static_cast<int16_t>(shot.angle & angle_mask), 768,
                   static_cast<int16_t>(shot.vz), shot.shooter, status::projectiles);
  sprites[ball].cstat = sprite_flag::centred;
  sprites[ball].clipdist = 32;
}

// Looks level along the sprite's angle from height z and returns the flat distance to the hit.
// Either output pointer may be null. Unlike cast, it leaves the sprite's flags untouched.
int32_t look_ray(const spriterec& s, int32_t z, int16_t* hit_sprite, int16_t* hit_wall, int32_t clip) {
  rayhit hit{};
  // A far point set in advance makes a ray that fills in no hit read as a very long distance, not
  // as the distance to the map's origin.
  hit.x = hit.y = 0x1FFFFFFF;
  castray(s.x, s.y, z, s.sector, sine(s.angle + 512), sine(s.angle), 0, &hit, clip);
  if (hit_sprite) *hit_sprite = hit.sprite;
  if (hit_wall) *hit_wall = hit.wall;
  return ApproxDistance2D(hit.x - s.x, hit.y - s.y);
}

// Sets a mine on a wall in reach. It must be a plain wall hit with no sprite in the way, and
// neither sector at the wall may have a lotag above under_water.
void fire_wall_mine(shotrec shot) {
  int32_t bob = 0;
  if (shot.player >= 0) {
    shot.vz = view_slope(players[shot.player]) << 5;
    bob = players[shot.player].gunbob;
  } else {
    shot.vz = 0;
  }
  // start_of added the gun's bob to the height. Taking it off again keeps the mine's height
  // independent of the moment in the player's step.
  const rayhit hit = cast(shot, shot.x, shot.y, shot.z - bob, shot.angle, shot.vz);
  if (hit.sector < 0 || hit.wall < 0 || hit.sprite >= 0) return;
  // The squares need 64 bits: a difference of 50000 already squares to 2500000000, beyond a signed
  // 32-bit integer.
  const int64_t dx = hit.x - shot.x, dy = hit.y - shot.y;
  if (dx * dx + dy * dy >= mine_reach_squared) return;
  const int16_t behind = walls[hit.wall].othersector;
  if (sectors[hit.sector].lotag > sector_kind::under_water ||
      (behind >= 0 && sectors[behind].lotag > sector_kind::under_water))
    return;
  const int16_t mine =
      createsprite(hit.sector, hit.x, hit.y, hit.z, tile::wall_mine, -16, 4, 5,
                   static_cast<int16_t>(shot.angle & angle_mask), 0, 0, shot.shooter, status::fixtures);
  spriterec& m = sprites[mine];
  // The sprite's own index is a number that no other living sprite shares.
  m.hitag = mine;
  // The mine still has the shot's angle here, which points at the wall, so -20 draws it back
  // towards the shooter. The move has to come before the angle is turned below, or the same speed
  // would push it into the wall.
  m.velx = -20;
  move_by_velocity(mine, clipmask::movement);
  m.cstat = sprite_flag::wall_aligned;
  // The mine faces into the room, as the holes do: its beam is laid along this angle and must cross the room.
  // Facing the wall, the beam would start behind it, reach nothing, and fill the sprite table with its pieces.
  m.angle = static_cast<int16_t>((wall_angle(hit.wall) + 512) & angle_mask);
  actors[mine].work[5] = m.angle;
  // In a sound map the beam always ends on a wall across the room; where the map is broken it may meet nothing,
  // and a beam laid a piece per 1024 units of an endless ray fills the sprite table. No mine stays there.
  if (!beam_ends(mine, m.angle)) {
    // Removed before the sound and the ammo count, so a refused mine costs the player nothing.
    freesprite(mine);
    return;
  }
  soundfromsprite(sound::wall_mine_set, mine);
  if (shot.player >= 0) --players[shot.player].ammo[weapon::wall_mine];
}

void fire_projectile(shotrec shot, int16_t tile) {
  spriterec& s = sprites[shot.shooter];
  actor_flash(s);
  // The tile is tested before the shooter, so goo from a deep swimmer still flies at 292. Only its
  // other shots, tracers excepted, get 644.
  int32_t speed = tile == tile::goo ? 292 : tile == tile::tracer ? 840 : s.tile == tile::deep_swimmer ? 644 : 348;
  if (tile != tile::goo) shot.z -= 512;
  if (shot.player < 0) {
    shot.angle += 16 - (enginerand() & 31);
    // Aims 768 below the eyes. Only the slope is aimed: the flat angle remains the actor's own
    // facing, with a scatter of -15 to 16.
    shot.vz = aim_at_nearest(shot, 768, speed, 0);
  } else {
    const playerrec& p = players[shot.player];
    const int16_t t = findaimtarget(shot.shooter, 48, p.autoaimlevel == 2);
    if (t >= 0) {
      const spriterec& target = sprites[t];
      shot.vz = (target.z - shot.z - (aim_height(target) - 3072)) * speed / spritedist2d(&sprites[p.sprite], &target);
      shot.angle = vectorangle(target.x - shot.x, target.y - shot.y);
    } else {
      shot.vz = view_slope(p) * 98;
    }
  }
  uint8_t size = 18;
  // Goo is raised after its slope is worked out, so it flies parallel to the aimed line and above
  // it.
  if (tile == tile::goo) shot.z -= 2560;
  if (tile == tile::tracer && shot.player < 0) size = 34;
  // Comes last so that a player's projectile is 7 whatever its tile, including a tracer.
  if (shot.player >= 0) size = 7;
  const int16_t j = createsprite(shot.sector, shot.x, shot.y, shot.z, tile, -127, size, size,
                                 static_cast<int16_t>(shot.angle & angle_mask), static_cast<int16_t>(speed),
                                 static_cast<int16_t>(shot.vz), shot.shooter, status::projectiles);
  spriterec& pr = sprites[j];
  pr.aux = static_cast<int16_t>(strength(tile) + (enginerand() & 7));
  if (tile == tile::spit) {
    pr.shading = 0;
    if (s.tile == tile::deep_swimmer) {
      // One step at a speed of 1024 carries the spit ahead of the swimmer, then the flying speed
      // returns. The random turn, -127 to 128, comes afterwards so it does not affect that step.
      pr.velx = 1024;
      move_by_velocity(j, clipmask::movement);
      pr.velx = static_cast<int16_t>(speed);
      const int32_t turn = 128 - (enginerand() & 255);
      pr.angle = static_cast<int16_t>((pr.angle + turn) & angle_mask);
    }
  }
  // A plain assignment, which drops any other flag that createsprite may have set.
  pr.cstat = sprite_flag::centred;
  pr.clipdist = 4;
}

// Throws an object whose speed and lift follow from the distance to the nearest player. It joins
// the actors list, not the projectiles, and its aux is not set here.
void fire_lobbed(shotrec shot, int16_t tile) {
  spriterec& s = sprites[shot.shooter];
  actor_flash(s);
  int32_t unused = 0;
  const spriterec& body = sprites[players[nearestplayer(shot.shooter, &unused)].sprite];
  const int32_t d = spritedist2d(&body, &s);
  int32_t vz = -d / 2;
  // At a distance of 6000 the lift is -3000 and the speed 375. At 10000 the lift would be -5000,
  // so it becomes -2048 while the speed is 625: long throws leave flatter and faster.
  if (vz < -4096) vz = -2048;
  createsprite(shot.sector, shot.x + (sine(shot.angle + 1024) >> 8), shot.y + (sine(shot.angle + 512) >> 8),
               shot.z + 1536, tile, -64, 32, 32, static_cast<int16_t>(shot.angle & angle_mask),
               static_cast<int16_t>(d >> 4), static_cast<int16_t>(vz), shot.shooter, status::actors);
}

// An actor's missile flies at the nearest player's eyes as they stood at the last tick; a deep swimmer's flies
// faster, from lower down. Returns the speed it flies at.
constexpr int16_t loose_aim = 0x40;  // an enemy's hitag bit: its missiles stray a little either way
int32_t aim_actor_missile(shotrec& shot, const spriterec& s, int32_t speed) {
  int32_t d = 0;
  const playerrec& target = players[nearestplayer(shot.shooter, &d)];
  shot.angle = vectorangle(target.preveyex - shot.x, target.preveyey - shot.y);
  if (s.tile == tile::twin_gunner) shot.z -= 8192;
  if (s.tile == tile::deep_swimmer) {
    speed = 772;
    shot.z += 6144;
  }
  // Worked out after the start height and speed have been adjusted for the shooter, since it
  // depends on both.
  shot.vz = (target.preveyez - shot.z) * speed / spritedist2d(&sprites[target.sprite], &s);
  // The aimed angle is dropped for the enemy's own facing, plus -16 to 15. The slope towards the
  // player stays as aimed.
  if (isenemysprite(&s) && (s.hitag & loose_aim)) shot.angle = s.angle + (enginerand() & 31) - 16;
  return speed;
}

// A player's missile flies at the target that the aim finds, or along the slope of the view. Returns the
// target, which the missile homes on, or -1.
int16_t aim_player_missile(shotrec& shot, int32_t speed) {
  const playerrec& p = players[shot.player];
  const int16_t t = findaimtarget(shot.shooter, 48, p.autoaimlevel == 2);
  if (t < 0) {
    // A missile's speed is 644, and 644 / 256 * 32 is 80.5, so 81 follows the same view slope as a
    // bullet.
    shot.vz = view_slope(p) * 81;
    return -1;
  }
  const spriterec& target = sprites[t];
  shot.vz = (target.z - shot.z - (aim_height(target) + 2048)) * speed / spritedist2d(&sprites[p.sprite], &target);
  // A flying gun sets only the slope. The missile leaves along the player's own angle, but the gun
  // is still returned as the target to home on.
  if (target.tile != tile::flying_gun) shot.angle = vectorangle(target.x - shot.x, target.y - shot.y);
  return t;
}

// An actor's missile leaves by its kind: a twin gunner's from either barrel, larger; a deep swimmer's from its
// side, turned at random; any other but an arc bolt larger than a player's, and weaker.
void send_off_actor_missile(spriterec& m, const spriterec& s, int16_t tile, int32_t a) {
  if (s.tile == tile::twin_gunner) {
    // The barrels lie 256 units to either side of the line of fire, and each small turn points the
    // missile back in towards that line.
    if (enginerand() & 1) {
      m.x -= sine(a) >> 6, m.y -= sine(a + 1536) >> 6;
      m.angle = static_cast<int16_t>((m.angle - 8) & angle_mask);
    } else {
      m.x += sine(a) >> 6, m.y += sine(a + 1536) >> 6;
      m.angle = static_cast<int16_t>((m.angle + 4) & angle_mask);
    }
    m.scalex = m.scaley = 42;
  } else if (s.tile == tile::deep_swimmer) {
    // About 292 units to the side. The turn that follows lies between -135 and 120.
    m.x -= sine(a) / 56, m.y -= sine(a + 1536) / 56;
    const int32_t turn = 120 - (enginerand() & 255);
    m.angle = static_cast<int16_t>((m.angle + turn) & angle_mask);
    m.scalex = m.scaley = 24;
  } else if (tile != tile::arc_bolt) {
    m.scalex = m.scaley = 30;
    m.aux = static_cast<int16_t>(m.aux / 4);
  }
}

// The twin howler's missiles are smaller and weaker, scattered a little, and leave from each barrel in turn.
void send_off_twin_howler_missile(spriterec& m, const playerrec& p, int32_t a) {
  // Divides the strength already stored by fire_missile, which is why this runs after that is set.
  m.aux = static_cast<int16_t>(m.aux / 4);
  const int32_t turn = 16 - (enginerand() & 31);
  m.angle = static_cast<int16_t>((m.angle + turn) & angle_mask);
  const int32_t lift = 256 - (enginerand() & 511);
  m.velz = static_cast<int16_t>(m.velz + lift);
  // The offsets differ by side: about 25 units one way while holddelay is nonzero, 64 the other
  // way when it is 0.
  if (p.holddelay) {
    m.x -= sine(a) / 644, m.y -= sine(a + 1536) / 644;
  } else {
    m.x += sine(a) >> 8, m.y += sine(a + 1536) >> 8;
  }
  m.scalex = static_cast<uint8_t>(m.scalex >> 1);
  m.scaley = static_cast<uint8_t>(m.scaley >> 1);
}

// Aims, creates the missile, gives it strength and size, and only then applies the changes by
// shooter or weapon, which scale the values set before.
void fire_missile(shotrec shot, int16_t tile) {
  spriterec& s = sprites[shot.shooter];
  actor_flash(s);
  int32_t speed = 644;
  if (tile == tile::arc_bolt) shot.z += 768;
  int16_t homing = -1;
  if (shot.player < 0) {
    speed = aim_actor_missile(shot, s, speed);
  } else {
    homing = aim_player_missile(shot, speed);
    if (tile == tile::rocket) soundfromsprite(sound::rocket_fire, shot.shooter);
  }
  const int32_t a = shot.angle;
  const int16_t j = createsprite(shot.sector, shot.x + sine(a + 860) / 448, shot.y + sine(a + 348) / 448, shot.z - 256,
                                 tile, 0, 14, 14, static_cast<int16_t>(a & angle_mask), static_cast<int16_t>(speed),
                                 static_cast<int16_t>(shot.vz), shot.shooter, status::projectiles);
  spriterec& m = sprites[j];
  m.aux = static_cast<int16_t>(strength(tile) + (enginerand() & 7));
  // vely has two uses: an arc bolt keeps its number of bounces there, any other missile the sprite
  // it homes on or -1. So the target found for an arc bolt affects only its aim.
  if (tile == tile::arc_bolt) {
    m.vely = static_cast<int16_t>(bounces_1641);
    m.scalex = static_cast<uint8_t>(m.scalex >> 1);
    m.scaley = static_cast<uint8_t>(m.scaley >> 1);
    m.velz = static_cast<int16_t>(m.velz - 32);
  } else {
    m.vely = homing;
  }
  if (shot.player < 0)
    send_off_actor_missile(m, s, tile, a);
  else if (players[shot.player].weapon == weapon::twin_howler)
    send_off_twin_howler_missile(m, players[shot.player], a);
  m.cstat = sprite_flag::centred;
  m.clipdist = tile == tile::rocket ? 4 : 40;
}

// One search for an aim target. The first two directions are the edges of the cone, the third its
// middle; best and found change as nearer targets turn up. player is null for an actor, which
// skips the tests that depend on weapon and view.
struct aimsearch {
  const spriterec& shooter;
  const playerrec* player;
  int32_t dx1, dy1, dx2, dy2, dx3, dy3;
  int32_t best;
  int16_t found;
};

bool aim_candidate(const aimsearch& a, int16_t i, int16_t list) {
  const spriterec& t = sprites[i];
  if (&t == &a.shooter || t.scalex == 0 || t.aux < 0) return false;
  if ((t.cstat & sprite_flag::blocking) != sprite_flag::blocking || (t.cstat & sprite_flag::invisible)) return false;
  const bool enemy = isenemysprite(&t) != 0;
  if ((list == status::actors || list == status::dormant) && !enemy) return false;
  if (a.player && (enemy || t.tile == tile::player || t.tile == tile::heavy)) {
    if (gametype == game_type::cooperative && t.tile == tile::player) return false;
    if (a.player->weapon == weapon::shard_cannon && t.scalex < 30 && !tile::is_clinging_creature(t.tile)) return false;
    if (a.player->weapon == weapon::arc_lance && t.spritepal == palette::frozen) return false;
  }
  return true;
}

void aim_in_list(aimsearch& a, int16_t list) {
  const spriterec& s = a.shooter;
  for (int16_t i = statusspritehead[list]; i >= 0; i = statusspritenext[i]) {
    if (!aim_candidate(a, i, list)) continue;
    const spriterec& t = sprites[i];
    const int32_t xv = t.x - s.x, yv = t.y - s.y;
    if (a.dy1 * xv > a.dx1 * yv || a.dy2 * xv < a.dx2 * yv) continue;
    const int32_t d = ((a.dx3 * xv) >> 14) + ((a.dy3 * yv) >> 14);
    if (d <= 512 || d >= a.best) continue;
    if (a.player && intabs((t.z - s.z) * 10 / d - a.player->horizon - a.player->horizonadj + 100) > 99) continue;
    const int32_t from = (t.tile == tile::free_climber || t.tile == tile::free_mover) ? t.z : t.z - 8192;
    if (!lineofsight(t.x, t.y, from, t.sector, s.x, s.y, s.z - 8192, s.sector)) continue;
    a.best = d;
    a.found = i;
  }
}

}  // namespace

bool beam_ends(int16_t mine, int32_t direction) {
  spriterec from = sprites[mine];
  from.angle = static_cast<int16_t>(direction & angle_mask);
  from.x += cosine(direction) >> 9;
  from.y += sine(direction) >> 9;
  int16_t wall = -1;
  look_ray(from, sprites[mine].z - 768, nullptr, &wall, clipmask::shots & 0xFFFF);
  return wall >= 0;
}

void shoot(int16_t sprite, int16_t tile) {
  if (!sprite_in_use(sprite)) return;
  shotrec shot{};
  if (!start_of(sprite, &shot) || !valid_sector(shot.sector)) return;
  switch (tile) {
    case tile::bullet:
    case tile::pellet:
    case tile::nail:
      fire_bullet(shot, tile);
      break;
    case tile::smoke_puff:
    case tile::smoke_puff + 1:
    case tile::smoke_puff + 2:
    case tile::smoke_puff + 3:
      fire_splat(shot, tile);
      break;
    case tile::kick_shot:
      fire_kick(shot);
      break;
    case tile::shard_cannon_shot:
      fire_shard_burst(shot);
      break;
    case tile::wall_mine_shot:
      fire_wall_mine(shot);
      break;
    case tile::goo:
    case tile::spit:
    case tile::tracer:
      fire_projectile(shot, tile);
      break;
    case tile::stuck_bomb:
    case tile::rolling_bomb:
      fire_lobbed(shot, tile);
      break;
    case tile::rocket:
    case tile::arc_bolt:
      fire_missile(shot, tile);
      break;
    default:
      break;
  }
}

int16_t findaimtarget(int16_t shooter, int32_t half_angle, int32_t allow) {
  if (!old_version_game() && (allow == 0 || autoaimoffanswer != 0)) return -1;
  const spriterec& s = sprites[shooter];
  const playerrec* p = s.tile == tile::player && valid_player(s.vely) ? &players[s.vely] : nullptr;
  const int32_t a = s.angle;
  aimsearch search{s,
                   p,
                   sine(a + 512 - half_angle),
                   sine(a - half_angle),
                   sine(a + 512 + half_angle),
                   sine(a + half_angle),
                   sine(a + 512),
                   sine(a),
                   0x7FFFFFFF,
                   -1};
  for (int16_t list : {status::player_sprites, status::player_doubles, status::actors, status::dormant}) {
    aim_in_list(search, list);
    if (search.found >= 0) return search.found;
  }
  return -1;
}

void spawnbullettrail(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, int32_t count) {
  if (intabs(x1 - x2) + intabs(y1 - y2) < 3084 || count <= 0) return;
  const int32_t dx = (x2 - x1) / (count + 1), dy = (y2 - y1) / (count + 1), dz = (z2 - z1) / (count + 1);
  int32_t x = x1, y = y1, z = z1;
  for (int32_t i = 0; i < count; ++i) {
    x += dx, y += dy, z += dz;
    int16_t sector = 0;
    findsector(x, y, &sector);
    if (sector < 0) continue;
    if (sectors[sector].lotag == sector_kind::under_water) {
      const int32_t angle = enginerand() & angle_mask;
      const int32_t high = 4 + (enginerand() & 3);
      const int32_t wide = 4 + (enginerand() & 3);
      createsprite(sector, x, y, z, tile::bubble, -32, static_cast<uint8_t>(wide), static_cast<uint8_t>(high),
                   static_cast<int16_t>(angle), 0, 0, players[0].sprite, status::effects);
    } else {
      createsprite(sector, x, y, z, tile::smoke, -32, 14, 14, 0, 0, 0, players[0].sprite, status::effects);
    }
  }
}

int32_t lookhitsprite(int16_t sprite, int16_t* hit_sprite) {
  const spriterec& s = sprites[sprite];
  const bool enemy = isenemysprite(&s) != 0;
  const int32_t z = s.z - (enemy ? 10752 : s.tile == tile::player ? 9984 : 0);
  int16_t wall = -1;
  const int32_t d = look_ray(s, z, hit_sprite, &wall, clipmask::shots);
  if (enemy && wall >= 0 && (walls[wall].flags & wall_flag::masked)) return 1 << 30;
  return d;
}

int32_t lookhitwall(playerrec* player, int16_t* hitwall) {
  rayhit hit{};
  hit.x = hit.y = 0x1FFFFFFF;
  castray(player->eyex, player->eyey, player->eyez, player->sector, sine(player->angle + 512), sine(player->angle), 0,
          &hit, clipmask::movement);
  *hitwall = hit.wall;
  return ApproxDistance2D(hit.x - player->eyex, hit.y - player->eyey);
}

int32_t lookhitdist(int16_t sprite) {
  const spriterec& s = sprites[sprite];
  return look_ray(s, s.z - (s.tile == tile::player ? 10240 : 0), nullptr, nullptr, clipmask::shots);
}
