// The mover of the fixtures' list: objects of the level that react to players, hits and channels without being
// monsters: wall mines, canisters and chains of charges, burning furniture, touch plates, master switches,
// lights, screens, fountains, drips, breakables, the crane and the fixtures that run their script.
#include <cstdlib>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_steps.h"
#include "game/players/game_clock.h"
#include "game/players/player_tick.h"
#include "game/players/view_state.h"
#include "game/script/actor_movement.h"
#include "game/script/interpreter.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "game/weapons/shooting.h"

namespace {

// A charge keeps its state in its shade: -31 is switched on, -32 counts its lotag down and -33
// burns the fuse. tick_charge compares for equality, so giving a charge one of these shades for
// looks would start it.
constexpr int8_t counting_shade = -32;
constexpr int8_t fuse_shade = -33;
constexpr int8_t switched_shade = -31;
// Marks a charge whose count has run out; chain_explosion gives such a charge a full blast even
// when it was not the one hit.
constexpr int16_t blown_lotag = -99;
constexpr int32_t light_range = 20480;

// Only the first picture of a timed charge counts here. Once its fuse has moved it to a later
// picture, arm_charges no longer touches it.
bool is_charge(int16_t tile) { return tile == tile::charge || tile == tile::timed_charge; }

void explosion_at(int16_t index) { spawn(index, tile::explosion); }

// Every charge of the channel not yet counting starts to count.
void arm_charges(int16_t channel) {
  walk_status_list(status::fixtures, [&](int16_t i) {
    spriterec& c = sprites[i];
    if (is_charge(c.tile) && c.hitag == channel && c.shading != counting_shade) c.shading = counting_shade;
  });
}

void start_channel_effectors(int16_t channel) {
  walk_status_list(status::effectors, [&](int16_t i) {
    const spriterec& e = sprites[i];
    actorrec& a = actors[i];
    if (e.hitag != channel) return;
    switch (e.lotag) {
      case effector::blast_opening:
        // Started only from rest, so a second explosion on the channel does not set a running
        // opening back to its first step. The stepping plane below is guarded in the same way.
        if (a.work[2] == 0) a.work[2] = 1;
        break;
      case effector::door_shade:
        a.work[4] = 1;
        break;
      case effector::stepping_plane:
        if (a.work[0] == 0) a.work[0] = 1;
        break;
      case effector::dropping_plane:
        a.work[0] = 1;
        break;
      default:
        break;
    }
  });
}

// A charge, canister or explosive object goes off: the channel's blast openings, door shades, stepping and
// dropping planes start, the ground shakes, and the sprite is gone.
void chain_explosion(int16_t index) {
  spriterec& s = sprites[index];
  // The timer is set, not added to, so several charges going off in one tick shake no longer than
  // one.
  quake_timer = 16;
  start_channel_effectors(s.hitag);
  s.z -= 8192;
  // A full blast needs either a visible charge that was itself hit or switched, or a count that
  // ran out. Everything else that comes here starts the effectors and leaves scrap at most.
  if ((actors[index].work[3] == 1 && s.scalex != 0) || s.lotag == blown_lotag) {
    explosion_at(index);
    const int32_t r = s.aux;
    // The four damages rise in quarters of the sprite's aux: 100 gives 25, 50, 75 and 100.
    // Subtracting the shifted part rounds up, so 101 gives 25, 51, 76 and 101.
    hitradius(index, blast_radius_916, r >> 2, r - (r >> 1), r - (r >> 2), r);
    sound_at(sound::blast, index);
  }
  if (s.scalex != 0) spawnscrap(index, 8);
  freesprite(index);
}

// The beam's length from the point 32 units out along its direction and 768 up; the sprite in its way.
int32_t beam_length(int16_t index, int16_t* in_way) {
  spriterec& s = sprites[index];
  const int32_t direction = actors[index].work[5];
  // lookhitsprite is handed only the sprite, so the sprite itself is moved and turned for the
  // look. Position and angle must be put back before returning, or the mine would creep along its
  // beam each tick.
  const spriterec kept = s;
  s.x += cosine(direction) >> 9;
  s.y += sine(direction) >> 9;
  s.z -= 768;
  s.angle = static_cast<int16_t>(direction);
  const int32_t length = lookhitsprite(index, in_way);
  s.x = kept.x;
  s.y = kept.y;
  s.z = kept.z;
  s.angle = kept.angle;
  return length;
}

void lay_beam(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  int16_t in_way = -1;
  const int32_t length = beam_length(index, &in_way);
  // The length at laying time is the reference: tick_wall_mine measures again each tick and takes
  // a difference as a crossing.
  a.goal_x = length;
  const int32_t direction = a.work[5];
  // A ray that meets nothing (a broken map) has no end to draw to: laid a piece per 1024 units, it would fill
  // the sprite table. The mine still watches it.
  const int32_t drawn = valid_sprite(in_way) || beam_ends(index, direction) ? length : 0;
  const spriterec kept = s;
  s.x += cosine(direction) >> 9;
  s.y += sine(direction) >> 9;
  s.z -= 768;
  // Each piece covers 1024 units, and the last is narrowed to what is left, at 32 units per step
  // of scalex. A length of 2500 gives two full pieces and a third for 452 units, with scalex 452
  // >> 5 = 14.
  for (int32_t left = drawn; left > 0; left -= 1024) {
    const int16_t piece = spawn(index, tile::tripwire_beam);
    if (valid_sprite(piece)) {
      switchspritestatus(piece, status::effects);
      // The shared hitag is how wall_mine_blast finds the pieces again on the effects list.
      sprites[piece].hitag = s.hitag;
      actors[piece].work[1] = sprites[piece].z;
      if (left < 1024) sprites[piece].scalex = static_cast<uint8_t>(left >> 5);
    }
    s.x += cosine(direction) >> 4;
    s.y += sine(direction) >> 4;
  }
  s.x = kept.x;
  s.y = kept.y;
  s.z = kept.z;
  a.work[0] = 33;
  // Something already standing in the beam when it is laid lights the fuse at once, since its
  // length is now part of the reference and would not show as a change later.
  if (valid_sprite(in_way)) {
    a.work[2] = 13;
    sound_at(sound::tripwire_crossed, index);
  } else {
    a.work[2] = 0;
  }
}

void wall_mine_blast(int16_t index) {
  spriterec& s = sprites[index];
  sound_at(sound::big_explosion, index);
  spawnscrap(index, 5);
  const int32_t r = s.aux;
  hitradius(index, blast_radius_2566, r >> 2, r >> 1, r - (r >> 2), r);
  const int16_t blast = spawn(index, tile::explosion);
  if (valid_sprite(blast)) {
    // The explosion takes one step of 348 along the mine's angle before it shows.
    sprites[blast].angle = s.angle;
    sprites[blast].velx = 348;
    move_by_velocity(blast, clipmask::movement);
  }
  walk_status_list(status::effects, [&](int16_t i) {
    // Pieces are matched by hitag alone, so mines that share one lose their beams together. They
    // are shrunk to nothing here, not freed.
    if (sprites[i].tile == tile::tripwire_beam && sprites[i].hitag == s.hitag)
      sprites[i].scalex = sprites[i].scaley = 0;
  });
  freesprite(index);
}

// A lit fuse only burns down; otherwise the mine takes hits, arms, lays its beam and watches it.
void tick_wall_mine(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  if (a.work[2] > 0) {
    // The blast comes when the fuse reaches 8, so a hit (16) leaves eight ticks and a crossed beam
    // (13) leaves five. While it burns, further hits and crossings are ignored.
    if (--a.work[2] == 8) wall_mine_blast(index);
    return;
  }
  const int16_t health = s.aux;
  const int16_t angle = s.angle;
  // Health is lent as 1 for the hit test and put back afterwards. A hit thus only lights the fuse,
  // and aux keeps its full value as the strength of the blast.
  s.aux = 1;
  if (ifhitweapon(index) >= 0) a.work[2] = 16;
  s.aux = health;
  s.angle = angle;
  if (a.work[0] < 32) {
    int32_t distance = 0x7FFFFFFF;
    nearestplayer(index, &distance);
    // Below 16 the count waits while a player is nearer than 768, which gives whoever placed the
    // mine time to step back. From 16 on it runs regardless, and at 32 the beam is laid in the
    // same tick.
    if (!(a.work[0] < 16 && distance < 768)) ++a.work[0];
  }
  if (a.work[0] == 32) {
    lay_beam(index);
  } else if (a.work[0] == 33) {
    ++a.work[1];
    int16_t in_way = -1;
    // Longer counts as well as shorter, so a door opening behind the beam sets it off too. A fuse
    // already lit by a hit this tick is not cut down to 13.
    if (a.work[2] < 1 && beam_length(index, &in_way) != a.goal_x) {
      a.work[2] = 13;
      sound_at(sound::tripwire_crossed, index);
    }
  }
}

void canister_pieces(int16_t index) {
  const spriterec& s = sprites[index];
  for (int32_t n = 0; n < 16; ++n) {
    // The pieces fly up by as much as 4095, plus a quarter of the canister's own upward speed. The
    // draws stand in separate statements so that their order is fixed.
    const int32_t lift = -(enginerand() & 4095) - (s.velz >> 2);
    const int32_t speed = 64 + (enginerand() & 63);
    const int32_t angle = enginerand() & angle_mask;
    const int32_t piece_tile = tile::wood_scrap + (enginerand() & 3);
    const int32_t z = s.z - (enginerand() % 12288);
    const int16_t piece =
        createsprite(s.sector, s.x, s.y, z, static_cast<int16_t>(piece_tile), -32, 8, 8, static_cast<int16_t>(angle),
                     static_cast<int16_t>(speed), static_cast<int16_t>(lift), index, status::effects);
    if (valid_sprite(piece)) sprites[piece].spritepal = palette::blood;
  }
}

void tick_canister(int16_t index) {
  spriterec& s = sprites[index];
  if (ifhitweapon(index) < 0) return;
  canister_pieces(index);
  explosion_at(index);
  sound_at(sound::blast, index);
  sound_at(sound::smash, index);
  // Without a channel the canister does a fixed damage of 10 to 25 and is gone. With one, it arms
  // the charges and scales the damage by its aux instead.
  if (s.hitag <= 0) {
    hitradius(index, blast_radius_916, 10, 15, 20, 25);
    freesprite(index);
    return;
  }
  arm_charges(s.hitag);
  explosion_at(index);
  const int32_t r = s.aux;
  hitradius(index, blast_radius_26, r >> 2, r - (r >> 1), r - (r >> 2), r);
  sound_at(sound::blast, index);
  // This frees the canister, so it has to stay the last step.
  chain_explosion(index);
}

void tick_charge(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  if (s.shading == counting_shade) {
    if (s.lotag < 1) {
      s.shading = fuse_shade;
    } else {
      // The count drops by 3 a tick: a lotag of 7 goes to 4, 1, then -2, which is stored as the
      // blown mark. The tick after that finds it below 1 and lights the fuse.
      s.lotag = static_cast<int16_t>(s.lotag - 3);
      if (s.lotag <= 0) s.lotag = blown_lotag;
    }
    return;
  }
  if (s.shading == fuse_shade) {
    // A charge of zero width has no pictures to show, so it skips the fuse steps.
    if (s.scalex == 0) {
      chain_explosion(index);
      return;
    }
    // The fuse acts every third tick. A plain charge goes off at the first such step, while a
    // timed one moves on a picture each time until it shows the last.
    if (++a.work[2] % 3 != 0) return;
    if (s.tile == tile::charge || s.tile == tile::timed_charge_last) {
      chain_explosion(index);
      return;
    }
    ++s.tile;
    return;
  }
  // A charge of zero width takes no hits and can only be started by a switch or by its channel.
  const bool hit = s.scalex != 0 && ifhitweapon(index) >= 0;
  if (!hit && s.shading != switched_shade) return;
  // A hit drops the remaining delay, while a switched charge still counts its lotag down.
  if (hit) s.lotag = 0;
  a.work[3] = 1;
  // The walk over the channel also reaches this charge while it shows its first picture, and that
  // is what moves it on to the counting shade. work[3] has already marked it as the one to give a
  // full blast.
  arm_charges(s.hitag);
}

bool explosive_hit(int32_t tile) {
  return tile == tile::canister || tile == tile::rocket || tile == tile::blast || tile == tile::timed_charge ||
         tile == tile::charge;
}

void tick_explosive_object(int16_t index) {
  spriterec& s = sprites[index];
  if (s.hitag <= 0) return;
  const int16_t cstat = s.cstat;
  const int16_t angle = s.angle;
  const int32_t hit = ifhitweapon(index);
  if (hit < 0) return;
  if (explosive_hit(hit)) {
    arm_charges(s.hitag);
    chain_explosion(index);
    return;
  }
  // Ordinary weapons leave no trace: flags and angle go back to what they were before the hit
  // test, and aux returns to 0 so that damage does not add up.
  s.cstat = cstat;
  s.angle = angle;
  s.aux = 0;
}

// Shrinks a burning object; false once it has burnt away.
bool shrink(int16_t index) {
  spriterec& s = sprites[index];
  const int32_t dx = enginerand() & 7;
  s.scalex = static_cast<uint8_t>(s.scalex - dx);
  // Too narrow ends the burning before the height is drawn, so the last step may use one random
  // number instead of two.
  if (s.scalex < 10) return false;
  const int32_t dy = enginerand() & 7;
  s.scaley = static_cast<uint8_t>(s.scaley - dy);
  return s.scaley >= 4;
}

void tick_burning(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  if (a.work[0] != 1) return;
  ++a.work[1];
  if ((a.work[1] & 3) == 0) {
    if (s.tile == tile::blood_source && a.work[1] == 32) {
      s.cstat = 0;
      const int16_t ember = spawn(index, tile::blood_pool);
      if (valid_sprite(ember)) sprites[ember].shading = 127;
    } else {
      // The shade is tested before it is raised: at 63 it becomes 64 and the object lives on, and
      // the next step frees it.
      const bool burnt = s.shading > 63;
      s.shading = static_cast<int8_t>(s.shading + 1);
      if (burnt) {
        freesprite(index);
        return;
      }
    }
    if (!shrink(index)) freesprite(index);
    return;
  }
  // Reached on the three ticks out of four without a burning step, so a crate goes on falling when
  // what held it up has burnt away.
  if (s.tile == tile::wooden_crate) {
    sprite_fall(index);
    if (valid_sector(s.sector)) actors[index].ceiling_above = sectors[s.sector].ceilheight;
  }
}

void tick_master_switch(int16_t index) {
  spriterec& s = sprites[index];
  if (s.vely != 1) return;
  // hitag is the delay in ticks: 5 fires on the fifth tick, and 0 or less on the first.
  s.hitag = static_cast<int16_t>(s.hitag - 1);
  if (s.hitag > 0) return;
  actuatesector(s.sector, index);
  for_sector_sprites(s.sector, [&](int16_t i) {
    spriterec& o = sprites[i];
    if (o.status == status::effectors) {
      switch (o.lotag) {
        case effector::earthquake:
        case effector::dropping_plane:
        case effector::floor_mover:
        case effector::ceiling_mover:
        case effector::shooter:
          actors[i].work[0] = 1;
          break;
        case effector::shot_out_light:
          actors[i].work[4] = 1;
          break;
        default:
          break;
      }
    } else if (o.status == status::fixtures && is_charge(o.tile)) {
      // Charges are chosen by sector here, not by hitag. Each then arms its own channel when
      // tick_charge sees this shade.
      o.shading = switched_shade;
    }
  });
  freesprite(index);
}

void move_touch_plate(int16_t index) {
  const spriterec& s = sprites[index];
  actorrec& a = actors[index];
  sectorrec& sec = sectors[s.sector];
  const int32_t goal = a.work[3] == 1 ? a.work[2] : s.z;
  const int32_t before = sec.floorheight;
  // Within one step of the goal the floor snaps to it, or it would swing around it for good. From
  // 1000 to 1100 with a step of 60 it goes to 1060, then straight to 1100, and work[1] ends the
  // move.
  if (std::abs(goal - sec.floorheight) <= sec.aux) {
    sec.floorheight = goal;
    a.work[1] = 0;
  } else {
    sec.floorheight += intsign(goal - sec.floorheight) * sec.aux;
  }
  const int16_t p = player_in_sector(s.sector);
  // The eye moves by the real change in height, which is less than a full step when the floor
  // snaps.
  if (p >= 0) players[p].eyez += sec.floorheight - before;
}

void tick_touch_plate(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  // A plate with a negative hitag still triggers below, but its floor stays where it is.
  if (a.work[1] == 1 && s.hitag >= 0) {
    move_touch_plate(index);
    return;
  }
  if (a.work[5] == 1) return;
  const int16_t p = player_in_sector(s.sector);
  // An angle of 512 lets a player in the air press the plate too. Clearing work[0] once nobody
  // presses makes it ready again, so standing on it triggers just once.
  if (p < 0 || (!players[p].grounded && s.angle != 512)) {
    a.work[0] = 0;
    return;
  }
  if (a.work[0] != 0 || activatorsbusy(s.lotag)) return;
  a.work[0] = a.work[1] = 1;
  // Each press swaps the goal between the height in work[2] and the plate's own z, so the floor
  // goes one way and then back.
  a.work[3] = a.work[3] == 0 ? 1 : 0;
  armmasterswitches(s.lotag);
  triggerlotag(s.lotag, p);
  // A positive hitag is a number of uses, and the last one locks the plate through work[5]. A
  // plate that starts at 0 is never counted and can be pressed without limit.
  if (s.hitag > 0) {
    s.hitag = static_cast<int16_t>(s.hitag - 1);
    if (s.hitag == 0) a.work[5] = 1;
  }
  walk_status_list(status::fixtures, [&](int16_t i) {
    if (i == index || sprites[i].tile != control_tile::touch_plate || sprites[i].lotag != s.lotag) return;
    actors[i].work[1] = 1;
    // Linked plates copy the direction instead of flipping their own, so that they stay in step.
    actors[i].work[3] = a.work[3];
  });
}

void tick_light_shaft(int16_t index) {
  spriterec& s = sprites[index];
  const sectorrec& sec = sectors[s.sector];
  // Worked out anew each tick, so the shaft follows a moving floor or ceiling: a gap of 32768
  // gives 64 + 4 = 68.
  s.scaley = static_cast<uint8_t>((std::abs(sec.ceilheight - sec.floorheight) >> 9) + 4);
  s.scalex = 16;
  s.z = sec.floorheight;
}

void tick_viewing_screen(int16_t index) {
  const spriterec& s = sprites[index];
  actorrec& a = actors[index];
  if (s.scalex == 0) {
    freesprite(index);
    return;
  }
  int32_t distance = 0x7FFFFFFF;
  nearestplayer(index, &distance);
  if (distance < 2048) {
    // camerascreen is shared by all screens. Only one whose work[0] is 1 gives it up when the
    // player walks off, and clearing work[0] makes that happen once.
    if (s.vely == 1) camerascreen = index;
  } else if (camerascreen != -1 && a.work[0] == 1) {
    camerascreen = -1;
    a.work[0] = 0;
    fetchtile(s.tile);
  }
}

bool player_near(int16_t index, int32_t range) {
  int32_t distance = 0x7FFFFFFF;
  nearestplayer(index, &distance);
  return distance < range;
}

void hide_light(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  // The size is saved before it is zeroed, since zero width and height are themselves the sign of
  // a light that is out. The pause is either 0 or 4 ticks.
  a.work[0] = s.scalex;
  a.work[1] = s.scaley;
  a.work[2] = tickrandom & 4;
  s.scalex = s.scaley = 0;
}

void step_light(int16_t index, int16_t first, int16_t last) {
  spriterec& s = sprites[index];
  s.tile = static_cast<int16_t>(s.tile + 1 > last ? first : s.tile + 1);
  if (tickrandom & 1) s.cstat ^= sprite_flag::translucent;
}

// A paused light holds its sector at shade 20 while the pause counts down; false when there is no pause.
bool hold_pause(int16_t index, sectorrec& sector) {
  int32_t& pause = actors[index].work[2];
  if (pause <= 0) return false;
  --pause;
  sector.floorshading = sector.ceilshading = 20;
  return true;
}

// A light that flickers with its sector: it steps through its pictures, lighting and darkening the sector, or
// goes out for a pause; one that went out comes back the tick after.
void tick_shaded_flicker(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  if (!player_near(index, light_range)) return;
  sectorrec& sec = sectors[s.sector];
  if (a.work[4] == 0) {
    a.work[3] = sec.floorshading;
    a.work[4] = 1;
  }
  if (hold_pause(index, sec)) return;
  if (s.scalex == 0 && s.scaley == 0) {
    s.scalex = static_cast<uint8_t>(a.work[0]);
    s.scaley = static_cast<uint8_t>(a.work[1]);
    return;
  }
  if (!(enginerand() & 8)) {
    hide_light(index);
    // Called straight away so that a pause of 4 darkens the sector in this same tick. With a pause
    // of 0 it does nothing, and the light is back on the next tick.
    hold_pause(index, sec);
    return;
  }
  step_light(index, tile::shaded_flicker, tile::shaded_flicker + 3);
  s.scalex = static_cast<uint8_t>((tickrandom & 7) + 8);
  // The draw is made only on the second picture, and before the floor is looked at. Reordering
  // these tests would change how many random numbers are used.
  if (s.tile == tile::shaded_flicker + 1 && (enginerand() & 7) == 0 && sec.floortile == tile::shock_floor)
    sound_at(sound::scald, index);
  // The light goes by whether the tile number is odd or even, so the sector switches between shade
  // 0 and 20 with each picture.
  sec.floorshading = sec.ceilshading = (s.tile & 1) ? 0 : 20;
}

void tick_flicker(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  if (!player_near(index, light_range)) return;
  if (a.work[2] > 0) {
    --a.work[2];
    return;
  }
  // Unlike the shaded kind, this light goes on after coming back and may go out again in the same
  // tick.
  if (s.scalex == 0 && s.scaley == 0) {
    s.scalex = static_cast<uint8_t>(a.work[0]);
    s.scaley = static_cast<uint8_t>(a.work[1]);
  }
  if (!(enginerand() & 8)) {
    hide_light(index);
    return;
  }
  step_light(index, tile::flicker, tile::flicker + 3);
  if (sectors[s.sector].floortile == tile::shock_floor && (enginerand() & 1)) sound_at(sound::scald, index);
}

void tick_drip(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  if (a.work[1] > 0) {
    if (--a.work[1] == 0) s.cstat &= ~sprite_flag::invisible;
    return;
  }
  sprite_fall(index);
  move_by_velocity(index, clipmask::movement);
  if (s.velx > 0) s.velx = static_cast<int16_t>(s.velx - 2);
  if (s.velz != 0) return;
  s.cstat |= sprite_flag::invisible;
  if (s.spritepal != palette::blood && s.hitag == 0) sound_at(sound::drip, index);
  // A drop whose parent has the same tile is used again: it returns hidden to the height in
  // work[0] and waits 48 to 79 ticks. Other drops are freed where they land.
  if (sprite_in_use(s.parent) && sprites[s.parent].tile == s.tile) {
    s.z = a.prev_z = a.work[0];
    a.work[1] = 48 + (enginerand() & 31);
    return;
  }
  freesprite(index);
}

void tick_fountain(int16_t index) {
  spriterec& s = sprites[index];
  actorrec& a = actors[index];
  // Starting from 1, the two spraying pictures alternate for 19 ticks. At 20 a player still within
  // range starts the run again, otherwise the fountain goes back to its resting picture.
  if (a.work[0] > 0 && a.work[0] < 20) {
    ++a.work[0];
    s.tile = static_cast<int16_t>(s.tile == tile::fountain + 1 ? tile::fountain + 2 : tile::fountain + 1);
  } else if (a.work[0] >= 20) {
    if (player_near(index, 513)) {
      a.work[0] = 1;
    } else {
      a.work[0] = 0;
      s.tile = tile::fountain;
    }
  }
}

void tick_breakable(int16_t index) {
  const spriterec& s = sprites[index];
  sprite_fall(index);
  if (ifhitweapon(index) < 0) return;
  sound_at(sound::breaking, index);
  spawnscrap(index, 10);
  // lotag names a tile to leave behind. It is spawned before the free, because this sprite is its
  // source.
  if (s.lotag != 0 && valid_tile(s.lotag)) spawn(index, s.lotag);
  freesprite(index);
}

void tick_drifter(int16_t index) {
  spriterec& s = sprites[index];
  if (s.velx < 1) s.velx = 1;
  if (move_by_velocity(index, clipmask::movement) == 0) {
    freesprite(index);
    return;
  }
  sprite_fall(index);
  if (enginerand() & 1) s.velz = static_cast<int16_t>(s.velz - 256);
  // Speed is added only below 48, by up to 3 a tick, so this step can bring it to 50 at most.
  if (std::abs(s.velx) < 48) {
    const int32_t more = enginerand() & 3;
    s.velx = static_cast<int16_t>(s.velx + more);
  }
}

void tick_scripted(int16_t index) {
  int32_t distance = 0x7FFFFFFF;
  const int16_t p = nearestplayer(index, &distance);
  run_actor_script(index, p, distance);
}

using fixture_tick = void (*)(int16_t);

fixture_tick fixture_machine(int16_t tile) {
  switch (tile) {
    case tile::wall_mine:
      return tick_wall_mine;
    case tile::canister:
      return tick_canister;
    case tile::charge:
    case tile::timed_charge:
    case tile::timed_charge + 1:
    case tile::timed_charge_last:
      return tick_charge;
    case tile::explosive_object:
    case tile::explosive_object + 1:
    case tile::explosive_object + 2:
    case tile::explosive_object + 3:
      return tick_explosive_object;
    case tile::burnable_objects[0]:
    case tile::burnable_objects[1]:
    case tile::burnable_objects[2]:
    case tile::burnable_objects[3]:
    case tile::blood_source:
      return tick_burning;
    case control_tile::master_switch:
      return tick_master_switch;
    case control_tile::touch_plate:
      return tick_touch_plate;
    case tile::light_shaft:
      return tick_light_shaft;
    case tile::viewing_screen:
    case tile::viewing_screen_2:
      return tick_viewing_screen;
    case tile::shaded_flicker:
    case tile::shaded_flicker + 1:
    case tile::shaded_flicker + 2:
    case tile::shaded_flicker + 3:
      return tick_shaded_flicker;
    case tile::flicker:
    case tile::flicker + 1:
    case tile::flicker + 2:
    case tile::flicker + 3:
      return tick_flicker;
    case tile::drip:
      return tick_drip;
    case tile::crane:
    case tile::crane_moving:
    case tile::crane_closed:
    case tile::crane_last:
      return tick_crane;
    case tile::fountain:
    case tile::fountain + 1:
    case tile::fountain + 2:
    case tile::fountain + 3:
      return tick_fountain;
    case tile::drifter:
      return tick_drifter;
    default:
      // The lists are searched only after the cases, and breakables first, so a tile on both lists
      // breaks and does not run its script.
      if (tile::one_of(tile::breakable_fixtures, tile)) return tick_breakable;
      if (tile::one_of(tile::scripted_fixtures, tile)) return tick_scripted;
      return nullptr;
  }
}

}  // namespace

void tick_fixtures() {
  walk_status_list(status::fixtures, [](int16_t index) {
    spriterec& s = sprites[index];
    // The machines index sectors by the sprite's sector without asking again, so a sprite outside
    // every sector has to go before they run.
    if (!valid_sector(s.sector)) {
      freesprite(index);
      return;
    }
    // Saved before the machine moves anything, so these hold the position at the start of the
    // tick. tick_drip sets prev_z again when it lifts a drop back up.
    actors[index].prev_x = s.x;
    actors[index].prev_y = s.y;
    actors[index].prev_z = s.z;
    if (const fixture_tick machine = fixture_machine(s.tile)) machine(index);
  });
}
