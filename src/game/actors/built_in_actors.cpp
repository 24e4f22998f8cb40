// The active actors whose behaviour is built in: bombs, the camera, balls, the exploding machine, the critter,
// wrecks, the burst, the respawn marker and the shootable switches.
#include <cstdlib>

#include "engine/world/clipping.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/built_in_actors.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/actor_movement.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"

namespace {

// Gives the built-in active actors their behaviour for one tick. built_in_actor_mover turns a tile
// number into a mover, which is then called with the sprite's index. Movers that need counters
// keep them in the work array of the sprite's own record, where the same slot means different
// things from one mover to the next. Several of them free their sprite, so code that follows a
// call which may do so has to stop or test the slot first. Some change the sprite's tile instead,
// which changes the mover that a later lookup returns.
constexpr int16_t hidden = sprite_flag::invisible;

// The distance starts at the largest int, so it reads as far away unless the search writes a
// nearer one.
int16_t nearest(int16_t index, int32_t* distance) {
  *distance = 0x7FFFFFFF;
  return nearestplayer(index, distance);
}

// A sprite that is its own parent belongs to the map; a thrown bomb has its thrower's sprite as
// parent.
bool is_map_sprite(const spriterec& sprite, int16_t index) { return sprite.parent == index; }

// Bombs ---------------------------------------------------------------------------------------------------

int16_t owner_of(const spriterec& bomb) {
  // A player's sprite keeps the player number in vely. The result is -1 for a map bomb, or when
  // the parent slot no longer holds a player.
  if (!sprite_in_use(bomb.parent) || sprites[bomb.parent].tile != tile::player) return -1;
  const int16_t p = sprites[bomb.parent].vely;
  return valid_player(p) ? p : static_cast<int16_t>(-1);
}

void hide_for_respawn(int16_t index) {
  spriterec& bomb = sprites[index];
  // tick_bomb counts this down while the bomb is hidden and then shows it again.
  actors[index].work[2] = item_respawn_time;
  spawn(index, tile::respawn_marker);
  bomb.cstat = hidden;
}

void roll_and_bounce(int16_t index, int32_t distance) {
  spriterec& bomb = sprites[index];
  actorrec& record = actors[index];
  const int16_t lotag = sectors[bomb.sector].lotag;
  if (bomb.tile != tile::stuck_bomb) {
    sprite_fall(index);
    // Height grows downwards, so this asks whether the bomb is within 256 units of the floor or
    // below it. vely counts the bounces, which weaken from -1024 to -768 to -512 and then stop;
    // under water each is a quarter of that, the first being -256.
    if (lotag != sector_kind::shallow_water && record.floor_below - 256 <= bomb.z && bomb.vely < 3) {
      // The first bounce is silent when the surface below is not the sector's own floor.
      if (bomb.vely > 0 || (bomb.vely == 0 && record.floor_below == sectors[bomb.sector].floorheight))
        soundfromsprite(sound::bomb_bounce, index);
      int32_t bounce = -(4 - bomb.vely) * 256;
      if (lotag == sector_kind::under_water) bounce >>= 2;
      bomb.velz = static_cast<int16_t>(bounce);
      ++bomb.vely;
    }
    if (bomb.z < record.ceiling_above) {
      bomb.z = record.ceiling_above + 768;
      bomb.velz = 0;
    }
  }
  const int32_t hit = move_actor_clipped(index, (bomb.velx * cosine(bomb.angle)) >> 14,
                                         (bomb.velx * sine(bomb.angle)) >> 14, bomb.velz, clipmask::movement);
  // The sector is read again because the move may have carried the bomb into another one.
  if (sectors[bomb.sector].lotag == sector_kind::shallow_water && bomb.velz == 0) {
    bomb.z += 8192;
    // One splash is made per landing; the flag clears once the bomb moves vertically or leaves
    // shallow water.
    if (record.work[5] == 0) {
      record.work[5] = 1;
      spawn(index, tile::splash);
    }
  } else {
    record.work[5] = 0;
  }
  // These two kinds arm themselves on touching anything or when a player comes within 844 units.
  // tick_bomb sees the flag right after this returns and starts the explosion in the same tick.
  if ((bomb.tile == tile::stuck_bomb || bomb.tile == tile::rolling_bomb) && record.work[3] == 0 &&
      (hit != 0 || distance < 844)) {
    record.work[3] = 1;
    record.work[4] = 0;
    bomb.velx = 0;
    return;
  }
  if (bomb.velx > 0) {
    // Drag takes 5 a tick, or 15 under water, so a free roll at speed 100 stops after 20 ticks in
    // the open.
    bomb.velx = static_cast<int16_t>(bomb.velx - (sectors[bomb.sector].lotag == sector_kind::under_water ? 15 : 5));
    if (bomb.velx < 0) bomb.velx = 0;
    // Flipping the picture while bit 3 of the speed is set makes the bomb seem to roll.
    if (bomb.velx & 8) bomb.cstat ^= sprite_flag::flip_x;
  }
  if ((hit & hit::kind_mask) == hit::wall) {
    const int16_t wall = static_cast<int16_t>(hit & hit::index_mask);
    wallwashit(index, wall, bomb.x, bomb.y, bomb.z, bomb.tile);
    // The bomb leaves the wall at the mirrored angle with half its speed.
    bomb.angle = static_cast<int16_t>(mirrored_angle(bomb.angle, wall) & angle_mask);
    bomb.velx = static_cast<int16_t>(bomb.velx >> 1);
  }
}

// Besides answering, this writes the tile into the first empty slot, 0 marking an empty one, so a
// call also claims the pickup. When the list is full the tile goes unrecorded and the answer stays
// false.
bool already_taken(playerrec& player, int16_t tile) {
  for (const int16_t taken : player.takenpickups)
    if (taken == tile) return true;
  for (int16_t& slot : player.takenpickups) {
    if (slot == 0) {
      slot = tile;
      return false;
    }
  }
  return false;
}

// True when the bomb was picked up.
bool try_pick_up(int16_t index, int16_t p, int32_t distance, int16_t owner) {
  spriterec& bomb = sprites[index];
  actorrec& record = actors[index];
  playerrec& player = players[p];
  // The bomb must lie still and have aged eight ticks, or the thrower would pick it up again on
  // release.
  if (bomb.tile != tile::thrown_bomb || distance >= 788 || record.work[0] <= 7 || bomb.velx != 0) return false;
  if (!lineofsight(player.eyex, player.eyey, player.eyez, player.sector, bomb.x, bomb.y, bomb.z - 2048, bomb.sector))
    return false;
  if (player.ammo[weapon::bomb] >= ammo_limit[weapon::bomb]) return false;
  // The claim comes last in this chain and after the ammo test, so a player who cannot take the
  // bomb does not use up the claim.
  if (gametype > game_type::deathmatch && is_map_sprite(bomb, index) && already_taken(player, bomb.tile)) return false;
  addammo(weapon::bomb, &player, 1);
  soundfromsprite(sound::bomb_pickup, player.sprite);
  // Whoever threw the bomb is handed the weapon again even if already owned.
  if (player.hasweapon[weapon::bomb] == 0 || owner == p) addweapon(&player, weapon::bomb);
  if (owner < 0) {
    player.flashrgb = {0, 32, 0};
    player.flashtime = 32;
  }
  // A thrown bomb is used up. A map bomb is hidden when items respawn; when they do not, it is
  // freed up to deathmatch, and in higher game types it stays for the other players, with the
  // claim list stopping a second helping.
  if (!is_map_sprite(bomb, index)) {
    freesprite(index);
  } else if (respawnitems == 0) {
    if (gametype <= game_type::deathmatch) freesprite(index);
  } else {
    hide_for_respawn(index);
  }
  return true;
}

int32_t bomb_radius(int16_t tile) {
  if (tile == tile::stuck_bomb) return blast_radius_940;
  if (tile == tile::rolling_bomb) return blast_radius_1650;
  return blast_radius_26;
}

void explode_bomb(int16_t index) {
  spriterec& bomb = sprites[index];
  actorrec& record = actors[index];
  ++record.work[4];
  // Arming sets work[4] to 0, so from there the blast falls on the second call.
  if (record.work[4] == 2) {
    const int32_t d = bomb.aux;
    // Damage rises in four steps from the strength in aux: 100 gives 25, 50, 75 and 100.
    hitradius(index, bomb_radius(bomb.tile), d >> 2, d >> 1, d - (d >> 2), d);
    spawn(index, tile::explosion);
    if (bomb.velz == 0) spawn(index, tile::small_explosion_ring);
    soundfromsprite(sound::blast, index);
    spawnscrap(index, 8);
  }
  // The first call shrinks the sprite to nothing and leaves. Later calls pass this point and count
  // on until work[4] reaches 21.
  if (bomb.scaley != 0) {
    bomb.scaley = 0;
    return;
  }
  if (record.work[4] < 21) {
    ++record.work[0];
    return;
  }
  if (is_map_sprite(bomb, index) && respawnitems) {
    hide_for_respawn(index);
    // The height was zeroed above, so it is restored now for when the bomb reappears.
    bomb.scaley = 9;
    return;
  }
  freesprite(index);
}

void tick_bomb(int16_t index) {
  spriterec& bomb = sprites[index];
  actorrec& record = actors[index];
  if (bomb.tile == tile::stuck_bomb || bomb.tile == tile::rolling_bomb) {
    const int16_t glow = spawn(index, tile::trail_copy);
    actors[glow].work[0] = 3;
  }
  // A hidden bomb does nothing but wait, so it can be neither shot nor picked up until its
  // countdown ends.
  if (bomb.cstat & hidden) {
    if (--record.work[2] <= 0) {
      soundfromsprite(sound::decoy, index);
      spawn(index, tile::sparkle);
      bomb.cstat = sprite_flag::blocking;
    }
    return;
  }
  int32_t distance;
  const int16_t p = nearest(index, &distance);
  // Near a player, bits 0 and 8 of cstat are cleared so that the bomb does not stop someone
  // walking up to it.
  if (distance < 1220)
    bomb.cstat &= static_cast<int16_t>(0xFEFE);
  else
    bomb.cstat |= sprite_flag::blocking;
  // An armed bomb is no longer tested for hits, so its fuse cannot be restarted here.
  if (record.work[3] == 0 && ifhitweapon(index) >= 0) {
    record.work[3] = 1;
    record.work[4] = 0;
    bomb.velx = 0;
  } else {
    roll_and_bounce(index, distance);
    // The move can free the sprite, and the code below would then work on an empty slot.
    if (!sprite_in_use(index)) return;
  }
  const int16_t owner = owner_of(bomb);
  // A bomb goes on to explode once armed, or when it has an owner whose bombthrown is zero. A bomb
  // without an owner therefore waits for a hit or contact.
  if ((owner < 0 || players[owner].bombthrown != 0) && record.work[3] != 1) {
    if (try_pick_up(index, p, distance, owner)) return;
    // This is the age that try_pick_up checks; it stops at 8.
    if (record.work[0] < 8) ++record.work[0];
    return;
  }
  explode_bomb(index);
}

// The camera, balls, wrecks -----------------------------------------------------------------------------

void tick_camera(int16_t index) {
  spriterec& camera = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  // A nonzero value marks a camera that has been shot, which stays dead.
  if (work[0] != 0) return;
  work[1] += 8;
  if (cameras_shootable && ifhitweapon(index) >= 0) {
    work[0] = 1;
    camera.cstat = hidden;
    spawnscrap(index, 5);
    return;
  }
  const int32_t sweep = camera.hitag;
  if (sweep <= 0) return;
  // With a sweep of 64 the camera turns one way until the count reaches 64, back until 192, and
  // forward again until 256.
  if (work[1] < sweep) {
    camera.angle = static_cast<int16_t>(camera.angle + 8);
  } else if (work[1] < 3 * sweep) {
    camera.angle = static_cast<int16_t>(camera.angle - 8);
  } else if (work[1] < 4 * sweep) {
    camera.angle = static_cast<int16_t>(camera.angle + 8);
  } else {
    work[1] = 8;
    // The double step stands for this tick and for the count of 8 that the reset skips, so each
    // later sweep ends at the angle where it began.
    camera.angle = static_cast<int16_t>(camera.angle + 16);
  }
}

bool in_view(const playerrec& player, const spriterec& ball) {
  const int32_t towards = vectorangle(ball.x - player.eyex, ball.y - player.eyey);
  // 64 of the 2048 angle units is about 11 degrees to either side.
  return std::abs(angle_delta(player.angle, towards)) < 64;
}

// Of the balls in the player's view, only the one nearest to its nearest player is kicked.
bool nearest_ball_in_view(int16_t index, const playerrec& player, int32_t distance) {
  bool nearest_one = true;
  walk_status_list(status::actors, [&](int16_t other) {
    const spriterec& o = sprites[other];
    if (other == index || (o.tile != tile::ball && o.tile != tile::striped_ball)) return;
    int32_t d;
    nearest(other, &d);
    if (in_view(player, o) && d < distance) nearest_one = false;
  });
  return nearest_one;
}

void kick_ball(int16_t index) {
  spriterec& ball = sprites[index];
  int32_t distance;
  const int16_t p = nearest(index, &distance);
  playerrec& player = players[p];
  // Moving uselatch from 1 to 2 lets one press of the key kick just one ball, once.
  if (distance < 1596 && in_view(player, ball) && (tickinputs[p].actions & action::open) && player.uselatch == 1 &&
      nearest_ball_in_view(index, player, distance)) {
    ball.velx = ball.spritepal == palette_mark::fast_ball ? 164 : 140;
    ball.angle = player.angle;
    player.uselatch = 2;
  }
  // A player this close pushes the ball straight away at speed 48, which also replaces a kick made
  // just above.
  if (distance < 512 && ball.sector == player.sector) {
    ball.angle = static_cast<int16_t>(vectorangle(ball.x - player.eyex, ball.y - player.eyey));
    ball.velx = 48;
  }
}

bool in_pocket(int16_t index) {
  bool pocketed = false;
  walk_status_list(status::static_sprites, [&](int16_t other) {
    if (sprites[other].tile == tile::ball_pocket && spritedist2d(&sprites[other], &sprites[index]) < 52)
      pocketed = true;
  });
  return pocketed;
}

void roll_ball(int16_t index) {
  spriterec& ball = sprites[index];
  // A pocketed ball is freed before it moves, so nothing after this may touch it.
  if (in_pocket(index)) {
    freesprite(index);
    return;
  }
  const int32_t f = tick_units();
  const int32_t step_x = ((ball.velx * cosine(ball.angle)) >> 14) * f * 2048;
  const int32_t step_y = ((ball.velx * sine(ball.angle)) >> 14) * f * 2048;
  int16_t sector = ball.sector;
  const int32_t hit =
      moveclipped(&ball.x, &ball.y, &ball.z, &sector, step_x, step_y, 24, 1024, 1024, clipmask::shots) & 0xFFFF;
  // The move changes a local copy of the sector; the sprite must be relinked through this call to
  // stay in the right sector list.
  if (sector >= 0 && sector != ball.sector) switchspritesector(index, sector);
  if ((hit & hit::kind_mask) == hit::wall)
    ball.angle = static_cast<int16_t>(mirrored_angle(ball.angle, static_cast<int16_t>(hit & hit::index_mask)));
  else if ((hit & hit::kind_mask) == hit::sprite)
    spritewashit(static_cast<int16_t>(hit & hit::index_mask), index);
  // Losing 1 a tick, a kick of 140 rolls for 140 ticks if nothing else changes the speed, and at
  // zero the ball can be kicked again.
  if (ball.velx > 0) --ball.velx;
  // Bits 4 and 8 of the speed are copied into cstat, so the picture changes every four ticks as
  // the ball slows.
  if (ball.tile == tile::ball) ball.cstat = static_cast<int16_t>(sprite_flag::blocking | (ball.velx & 12));
}

void tick_ball(int16_t index) {
  if (sprites[index].velx == 0)
    kick_ball(index);
  else
    roll_ball(index);
}

void tick_critter(int16_t index) {
  spriterec& critter = sprites[index];
  int32_t& count = actors[index].work[0];
  sprite_fall(index);
  if (!move_by_velocity(index, clipmask::movement)) {
    // The count is not lowered again: the first blocked move turns the critter in a random
    // direction and the second, however much later, removes it.
    ++count;
    if (count > 1) {
      freesprite(index);
      return;
    }
    critter.angle = static_cast<int16_t>(enginerand() & angle_mask);
  } else {
    const int32_t chance = enginerand() & 255;
    if (chance < 3) soundfromsprite(sound::critter_squeak, index);
    const int32_t turn = enginerand() & 31;
    // The random part is a turn of -15 to 16; the sine term comes into play once a blocked move
    // has raised the count to 1.
    critter.angle = static_cast<int16_t>(critter.angle + turn - 15 + (sinelookup[((count & 7) * 512) & 2047] >> 11));
  }
  if (critter.velx < 128) critter.velx = static_cast<int16_t>(critter.velx + 2);
  const int32_t wobble = enginerand() & 3;
  critter.angle = static_cast<int16_t>(critter.angle + wobble - 6);
  tick_generic_actor(index);
}

void tick_falling_wreck(int16_t index) {
  spriterec& wreck = sprites[index];
  int32_t& count = actors[index].work[0];
  wreck.z += wreck.velz;
  ++count;
  if (count == 4) soundfromsprite(sound::wreck_falling, index);
  // Counting from 0, explosions appear on ticks 4, 8 and so on up to 208, and tick 209 ends the
  // wreck with scrap and a quake.
  if (count < 209) {
    if ((count & 3) == 0) spawn(index, tile::explosion);
    move_by_velocity(index, clipmask::movement);
    tick_generic_actor(index);
    return;
  }
  soundatlistener(sound::explosion);
  spawnscrap(index, 32);
  quake_timer = 16;
  freesprite(index);
}

void tick_burst(int16_t index) {
  spriterec& burst = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  // vely serves as a flag so that the children are made once. Eight pitches by sixteen directions
  // give 128 of them, each with the burst as parent so it can be found later.
  if (burst.vely == 0) {
    burst.vely = 1;
    for (int32_t a = 512; a <= 1408; a += 128) {
      for (int32_t b = 0; b < 2048; b += 128) {
        const int16_t child = spawn(index, tile::burst_child);
        spriterec& c = sprites[child];
        c.cstat = sprite_flag::blocking | sprite_flag::centred;
        c.clipdist = 64;
        c.angle = static_cast<int16_t>(b);
        c.velz = static_cast<int16_t>(sine(a) >> 5);
        c.velx = static_cast<int16_t>(cosine(a) >> 9);
        c.parent = index;
      }
    }
  }
  // The burst hangs in place until work[2], which is just read here, passes 10. It then gives its
  // remaining children random lives of 1 to 64 and starts its own 64-tick fall on the next call.
  if (work[3] < 1) {
    if (work[2] > 10) {
      walk_status_list(status::effects, [index](int16_t child) {
        if (sprites[child].parent != index || sprites[child].tile != tile::burst_child) return;
        const int32_t life = enginerand() & 63;
        actors[child].work[1] = life + 1;
      });
      work[3] = 64;
    }
    return;
  }
  if (burst.velz < fall_speed_limit) burst.velz = static_cast<int16_t>(burst.velz + 192);
  burst.z += burst.velz;
  // Height grows downwards, so this stops the burst at the floor until its time is up.
  if (burst.z > sectors[burst.sector].floorheight) burst.z = sectors[burst.sector].floorheight;
  if (--work[3] == 0) freesprite(index);
}

void tick_respawn_marker(int16_t index) {
  spriterec& marker = sprites[index];
  int32_t& age = actors[index].work[0];
  const int32_t t = item_respawn_time;
  ++age;
  if (age > t) {
    freesprite(index);
    return;
  }
  // With a respawn time of 768 the tile changes at 384 and again at 577, and the marker is freed
  // at 769.
  if (age >= t / 2 && age < t / 2 + t / 4) marker.tile = tile::respawn_marker_half;
  if (age > t / 2 + t / 4) marker.tile = tile::respawn_marker_late;
  sprite_fall(index);
}

void tick_shootable_switch(int16_t index) {
  spriterec& s = sprites[index];
  // Lying flat is the pressed state. A pressed switch ignores hits and springs back on the 61st
  // call.
  if (s.cstat & sprite_flag::floor_aligned) {
    int32_t& count = actors[index].work[0];
    if (++count > 60) {
      count = 0;
      s.cstat = sprite_flag::blocking | sprite_flag::centred | sprite_flag::wall_aligned;
      s.aux = 1;
    }
    return;
  }
  if (ifhitweapon(index) < 0) return;
  // This has to precede the walk, which also visits this switch and must find it pressed.
  s.cstat = sprite_flag::centred | sprite_flag::floor_aligned;
  bool complete = true;
  walk_status_list(status::actors, [&](int16_t other) {
    const spriterec& o = sprites[other];
    if (o.lotag != s.lotag || o.tile != s.tile) return;
    const bool flat = (o.cstat & sprite_flag::floor_aligned) != 0;
    // Switches of the same tile and lotag form a combination: those with a nonzero hitag must be
    // pressed and those with zero must not. As each springs back after a while, the right ones
    // have to be shot within that time.
    if ((o.hitag != 0 && !flat) || (o.hitag == 0 && flat)) complete = false;
  });
  if (!complete) return;
  triggerlotag(s.lotag, -1);
  toggleforcefields(index, s.lotag);
  armmasterswitches(s.lotag);
}

// The exploding machine -------------------------------------------------------------------------------------

void finish_machine(int16_t index) {
  const int16_t sector = sprites[index].sector;
  for (int16_t other = sectorspritehead[sector]; valid_sprite(other); other = sectorspritenext[other]) {
    spriterec& o = sprites[other];
    if (o.tile == tile::machine_part || o.tile == tile::machine_part_2) o.cstat = hidden;
    // With a lotag of -1 the effector no longer matches the pivot kind, so it stops acting as one.
    if (o.tile == control_tile::effector && o.lotag == effector::pivot) o.lotag = o.hitag = -1;
    // The machine is in this sector's list itself, so its own tile changes here too and later
    // lookups give it stand_still.
    if (o.tile == tile::machine) o.tile = tile::spent_machine;
    if (o.tile == tile::machine_2) o.tile = tile::spent_machine_2;
  }
}

void shock_nearby_player(int16_t index) {
  std::array<int32_t, 6>& work = actors[index].work;
  int32_t distance;
  const int16_t p = nearest(index, &distance);
  work[2] = (work[2] + 1) & 3;
  if (distance >= 4096) {
    work[3] = 0;
    return;
  }
  const int32_t chance = enginerand() & 255;
  // The chance is 16 in 256 each tick, for the nearest player alone and within 4096 units.
  if (chance < 16) {
    playerrec& player = players[p];
    if (sound_instances(sound::pain) == 0) soundfromsprite(sound::pain, player.sprite);
    soundfromsprite(sound::scald, index);
    // The point of health is taken directly from the sprite rather than through a pending hit.
    if (valid_sprite(player.sprite)) --sprites[player.sprite].aux;
    hurt_flash(player, 32);
  }
  work[0] += 128;
  if (work[3] == 0) work[3] = 1;
}

void delete_first_other_in_sector(int16_t index) {
  for (int16_t other = sectorspritehead[sprites[index].sector]; valid_sprite(other); other = sectorspritenext[other]) {
    if (other == index || sprites[other].status == status::player_sprites) continue;
    freesprite(other);
    // Stopping after one also means that the list link of a freed sprite is not followed.
    return;
  }
}

void tick_machine(int16_t index) {
  spriterec& machine = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  // Between ticks work[4] is 0 or the finished mark 1; in the middle of a tick it also holds the
  // machine's height.
  if (work[4] == 1) {
    finish_machine(index);
    return;
  }
  int32_t& stage = work[1];
  if (stage < 20) shock_nearby_player(index);
  if (stage == 0) {
    if (ifhitweapon(index) >= 0) {
      spawnscrap(index, 32);
      // Hits only throw off scrap until the strength in aux falls below zero, which starts the
      // stages.
      if (machine.aux < 0) stage = 1;
    }
    return;
  }
  // The stage rises by one a call up to 20; the next call sets the mark and the one after it swaps
  // the tiles.
  if (stage >= 20) {
    work[4] = 1;
    return;
  }
  ++stage;
  work[4] = machine.z;
  const sectorrec& sector = sectors[machine.sector];
  const int32_t height = sector.floorheight - sector.ceilheight;
  const int32_t r = enginerand();
  // The machine is moved to a random height for a moment so that the blast and scrap start from
  // there. A sector of zero height would make the remainder a division by zero.
  machine.z = sector.floorheight - (height != 0 ? r % height : 0);
  // The one real blast comes at stage 3, with the same damage at all distances, and it also sets
  // off the master switches that share the machine's hitag.
  if (stage == 3) {
    const int32_t d = 4 * collision_damage;
    hitradius(index, 4096, d, d, d, d);
    walk_status_list(status::fixtures, [&](int16_t other) {
      spriterec& o = sprites[other];
      if (o.tile == control_tile::master_switch && o.hitag == machine.hitag && o.vely == 0) o.vely = 1;
    });
  }
  if (stage == 4 || stage == 7 || stage == 10 || stage == 15) delete_first_other_in_sector(index);
  spawnscrap(index, 16);
  machine.z = work[4];
  // The saved height must be cleared, or the next call could take a height of 1 for the finished
  // mark.
  work[4] = 0;
}

void stand_still(int16_t) {}

// A column of flame stretches from the floor to the ceiling above it.
void tick_flame_column(int16_t index) {
  probe_floor_ceiling(index);
  spriterec& sprite = sprites[index];
  const actorrec& record = actors[index];
  int32_t height = (record.floor_below - record.ceiling_above) >> 9;
  // scaley is a single byte, so a taller gap would wrap round to a short flame.
  if (height > 255) height = 255;
  // Taller columns are thinner: a gap of 10240 gives height 20 and width 15, while 32768 gives
  // height 64 and the least width of 8.
  int32_t width = 25 - (height >> 1);
  if (width < 8) width = 8;
  if (width > 48) width = 48;
  sprite.scaley = static_cast<uint8_t>(height);
  sprite.scalex = static_cast<uint8_t>(width);
  sprite.z = record.floor_below;
}

}  // namespace

ActorMover built_in_actor_mover(int16_t tile) {
  // The clinging creature covers a run of tiles, so it is tested before the switch on single ones.
  if (tile::is_clinging_creature(tile)) return tick_clinging_creature;
  switch (tile) {
    case tile::spent_machine:
    case tile::spent_machine_2:
      return stand_still;
    case tile::flame_column:
    case tile::flame_column_tall:
      return tick_flame_column;
    case tile::thrown_bomb:
    case tile::stuck_bomb:
    case tile::rolling_bomb:
      return tick_bomb;
    case tile::camera:
      return tick_camera;
    case tile::ball:
    case tile::striped_ball:
      return tick_ball;
    case tile::machine:
    case tile::machine_2:
      return tick_machine;
    case tile::critter:
      return tick_critter;
    case tile::falling_wreck:
    case tile::falling_wreck_2:
      return tick_falling_wreck;
    case tile::burst:
      return tick_burst;
    case tile::respawn_marker:
    case tile::respawn_marker_half:
    case tile::respawn_marker_late:
      return tick_respawn_marker;
    case tile::shootable_switch:
    case tile::shootable_switch_2:
      return tick_shootable_switch;
    case tile::flying_gun:
      return tick_flying_gun;
    default:
      // Null tells the caller that the tile has no built-in behaviour.
      return nullptr;
  }
}
