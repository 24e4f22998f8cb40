// Effectors that change how a sector looks or what happens in it: lights that flicker, switch, break or follow
// a door, the earthquake and its debris, lightning, the wave floor, blast openings, the shooter, a breaking
// masked wall and the explosion series.
#include <cstdlib>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_steps.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"

namespace {

using namespace effector;

// Keeps bits 0 to 7 apart from bit 5 (value 32) and drops bits 8 to 15, so a wall flag of 0x1FF
// becomes 0xDF before the masked flag is put back.
constexpr int16_t breaking_wall_kept_flags = 0xDF;

// Gives nullptr when the viewed player's number is not valid, so callers must test the result
// before using it.
playerrec* viewed_player() { return valid_player(viewedplayer) ? &players[viewedplayer] : nullptr; }

// The flicker's phase: the tick's random value over the channel, a broken channel of -1 taken as 0.
int32_t flicker_phase(const spriterec& e) {
  // The divisor is the channel plus one, so only -1 could make it zero. With a tickrandom of 100
  // and a channel of 2 the phase is 100 / 3 = 33, and 33 & 31 = 1. Lights on one channel share
  // their phase within a tick, since nothing else goes into it.
  const int32_t divisor = e.hitag + 1 == 0 ? 1 : e.hitag + 1;
  return (tickrandom / divisor) & 31;
}

void set_palettes(sectorrec& s, uint8_t ceiling, uint8_t floor) {
  s.ceilpalette = ceiling;
  s.floorpalette = floor;
}

// For these lights parent is not a sprite number: it packs two palettes, the ceiling's in the high
// byte and the floor's in the low one. A parent of 0x0503 means ceiling palette 5 and floor
// palette 3.
uint8_t saved_ceiling_palette(const spriterec& e) { return static_cast<uint8_t>(static_cast<uint16_t>(e.parent) >> 8); }
uint8_t saved_floor_palette(const spriterec& e) { return static_cast<uint8_t>(e.parent & 255); }

// The quake sways the sector and everything in it by three units a tick along the effector's angle.
void sway_sector(int16_t index) {
  const spriterec& e = sprites[index];
  const int32_t dx = (3 * cosine(e.angle)) >> 14;
  const int32_t dy = (3 * sine(e.angle)) >> 14;
  for_players([&](int16_t p) {
    playerrec& pl = players[p];
    if (pl.sector != e.sector || !pl.grounded) return;
    // Eye and stride position take the same offset, which keeps the distance between them
    // unchanged. Players off the ground are left where they are.
    pl.eyex += dx;
    pl.eyey += dy;
    pl.stridex += dx;
    pl.stridey += dy;
  });
  for_sector_sprites(e.sector, [&](int16_t i) {
    if (sprites[i].tile != control_tile::effector) placesprite(i, sprites[i].x + dx, sprites[i].y + dy, sprites[i].z);
  });
  drag_and_place(index);
}

// Two counters drive the quake. work[4], once above 0, counts up to hitag as a fuse; then work[0]
// leaves 0 and times the shaking. It goes from 1 to 2 in the tick that starts it, shakes for
// values 2 to 96, and at 97 the effector is freed. With both counters at 0 nothing happens.
void tick_earthquake(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  if (a.work[4] > 0 && a.work[0] == 0) {
    if (a.work[4] < e.hitag)
      ++a.work[4];
    else
      a.work[0] = 1;
  }
  if (a.work[0] <= 0) return;
  ++a.work[0];
  e.velx = 3;
  if (a.work[0] >= 97) {
    a.work[0] = a.work[4] = -1;
    freesprite(index);
    return;
  }
  // Within one run the values 8, 40 and 72 pass this test, so the timer is set three times.
  // tick_quake_debris throws debris while that timer is not zero.
  if ((a.work[0] & 31) == 8) {
    quake_timer = 48;
    if (const playerrec* vp = viewed_player(); vp && valid_sprite(vp->sprite))
      sound_at(sound::quake_rumble, vp->sprite);
  }
  // The slope moves by 16 and snaps once within 8 of its goal, so it cannot swing back and forth
  // for ever. From 0 to a goal of 12 it goes to 16, then snaps to 12.
  if (std::abs(s->floorslope - a.work[5]) <= 8)
    s->floorslope = static_cast<int16_t>(a.work[5]);
  else
    s->floorslope = static_cast<int16_t>(s->floorslope + intsign(a.work[5] - s->floorslope) * 16);
  sway_sector(index);
}

// Does nothing until work[4] is set. After that the light is lit in phases 0 to 3 of 32, unless
// work[2] is nonzero, which holds it at the shade in work[3] and the effector's own palette.
void tick_shot_out_light(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[4] == 0) return;
  if (flicker_phase(e) < 4 && a.work[2] == 0) {
    set_palettes(*s, saved_ceiling_palette(e), saved_floor_palette(e));
    a.work[0] = e.shading + (tickrandom & 15);
  } else {
    set_palettes(*s, e.spritepal, e.spritepal);
    a.work[0] = a.work[3];
  }
  s->floorshading = s->ceilshading = static_cast<int8_t>(a.work[0]);
  shade_sector_walls(e.sector, static_cast<int8_t>(a.work[0]));
}

// work[1] carries the shade for floor and ceiling and work[0] the shade for the walls. When dark
// they come from work[2] and work[3], which may differ; when lit both get the same random value.
void tick_flickering_light(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  const bool dark = flicker_phase(e) > 3;
  if (dark) {
    a.work[1] = a.work[2];
    a.work[0] = a.work[3];
    set_palettes(*s, e.spritepal, e.spritepal);
  } else {
    // The low four bits add 0 to 15 to the effector's shade: with a shade of 4 and a tickrandom of
    // 37, 37 & 15 = 5 gives 9.
    a.work[1] = a.work[0] = e.shading + (tickrandom & 15);
    set_palettes(*s, saved_ceiling_palette(e), saved_floor_palette(e));
  }
  s->floorshading = s->ceilshading = static_cast<int8_t>(a.work[1]);
  // The parent field holds no palette for walls, so lit walls take the floor's.
  const uint8_t palette = dark ? e.spritepal : saved_floor_palette(e);
  for (int32_t w = s->firstwall; w < s->firstwall + s->wallcount; ++w) walls[w].palette = palette;
  shade_sector_walls(e.sector, static_cast<int8_t>(a.work[0]));
  shade_wall_sprites(e.sector);
  // The test comes last so that the sector gets one more full update before the effector goes;
  // that look then stays.
  if (a.work[4] != 0) freesprite(index);
}

// Held between a light limit and a dark limit; the light one is tested first, since a map may give a light
// limit darker than the dark one.
int8_t held_shade(int32_t shade, int32_t lightest, int32_t darkest) {
  // If the limits are crossed, say lightest 20 and darkest 10, every input ends at 10, because the
  // second test has the last word.
  if (shade < lightest) shade = lightest;
  if (shade > darkest) shade = darkest;
  return static_cast<int8_t>(shade);
}

// Steps the walls, floor and ceiling of one light's sector. The effector's shade is the light
// limit for all three, while the dark limits are separate: work[2] for walls, work[0] for the
// floor, work[1] for the ceiling.
void step_door_shades(int16_t light, int32_t step) {
  const spriterec& l = sprites[light];
  const actorrec& a = actors[light];
  if (!valid_sector(l.sector)) return;
  sectorrec& s = sectors[l.sector];
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (walls[w].hitag == effector::unlit_wall_hitag) continue;
    walls[w].shading = held_shade(walls[w].shading + step, l.shading, a.work[2]);
    const int16_t other = walls[w].otherwall;
    // The far side of a two-sided wall copies the new shade rather than stepping by itself, so
    // both faces match. An unlit mark on either side keeps that side's shade.
    if (valid_wall(other) && walls[other].hitag != effector::unlit_wall_hitag) walls[other].shading = walls[w].shading;
  }
  s.floorshading = held_shade(s.floorshading + step, l.shading, a.work[0]);
  s.ceilshading = held_shade(s.ceilshading + step, l.shading, a.work[1]);
}

// While work[4] is 0 the shades move only as long as the sector's ceiling has a height animation,
// which ties the fade to the door. Once work[4] is set the light fades by itself: started at 1, it
// takes seven steps and is freed when the count reaches 9.
void tick_door_shade(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  const sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  if (a.work[4] == 0) {
    if (findheightanim(sector_ceiling(e.sector)) < 0) return;
  } else if (++a.work[4] > 8) {
    freesprite(index);
    return;
  }
  // The shade rises while the open bit is clear and falls when it is set or when work[4] is
  // running. The reversed kind then swaps the sign.
  int32_t step = ((s->lotag & sector_kind::open) == 0 && a.work[4] == 0) ? a.work[3] : -a.work[3];
  if (e.lotag == door_shade_reversed) step = -step;
  const int16_t kind = e.lotag;
  const int16_t channel = e.hitag;
  walk_status_list(status::effectors, [&](int16_t i) {
    if (sprites[i].lotag == kind && sprites[i].hitag == channel) step_door_shades(i, step);
  });
}

// Puts back the shades kept in work[1] for walls and floor and work[2] for the ceiling, with
// palette 0 throughout. It indexes the sector without a check, relying on tick_switched_light
// having made one.
void restore_switched_light(int16_t index) {
  const actorrec& a = actors[index];
  const int16_t sector = sprites[index].sector;
  sectorrec& s = sectors[sector];
  set_palettes(s, 0, 0);
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (walls[w].hitag == effector::unlit_wall_hitag) continue;
    walls[w].shading = static_cast<int8_t>(a.work[1]);
    walls[w].palette = 0;
  }
  s.floorshading = static_cast<int8_t>(a.work[1]);
  s.ceilshading = static_cast<int8_t>(a.work[2]);
  shade_wall_sprites(sector);
}

// work[0] is the state: 0 idle, 1 fading, 2 faded, 3 asked to go back. A work[3] of 1 also puts
// the sector back, whatever the state, and then frees the effector.
void tick_switched_light(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  if (a.work[0] == 3 || a.work[3] == 1) {
    restore_switched_light(index);
    a.work[0] = 0;
    if (a.work[3] == 1) freesprite(index);
    return;
  }
  if (a.work[0] != 1) return;
  // The floor's shade alone decides when the fade ends; ceiling and walls take the same steps of
  // 2. With a goal of 4 and a floor at 11 the shades are 9, 7, 5 and 3, and the next tick sets
  // state 2.
  if (e.shading < s->floorshading) {
    set_palettes(*s, e.spritepal, e.spritepal);
    s->floorshading = static_cast<int8_t>(s->floorshading - 2);
    s->ceilshading = static_cast<int8_t>(s->ceilshading - 2);
    for (int32_t w = s->firstwall; w < s->firstwall + s->wallcount; ++w) {
      if (walls[w].hitag == effector::unlit_wall_hitag) continue;
      walls[w].palette = e.spritepal;
      walls[w].shading = static_cast<int8_t>(walls[w].shading - 2);
    }
  } else {
    a.work[0] = 2;
  }
  shade_wall_sprites(e.sector);
}

// Snaps to the goal when one step or less remains, so it does not overshoot: from 0 to 100 by 32
// gives 32, 64, 96, 100.
void approach(int32_t& height, int32_t goal, int32_t step) {
  if (std::abs(goal - height) <= step)
    height = goal;
  else
    height += intsign(goal - height) * step;
}

// The sky flag is toggled, not set, so a second call would undo the first; the caller moves
// work[3] from 1 to 2 to keep it to one call. Shades and the sky picture change only for an angle
// of 512.
void open_blast_sky(int16_t index, sectorrec& s) {
  const spriterec& e = sprites[index];
  s.ceilflags ^= plane_flag::sky;
  if (e.angle != 512) return;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) walls[w].shading = e.shading;
  s.floorshading = e.shading;
  const int16_t sky = players[0].skysector;
  if (valid_sector(sky)) {
    s.ceiltile = sectors[sky].ceiltile;
    s.ceilshading = sectors[sky].ceilshading;
  }
}

// work[2] is both switch and clock: 0 means not yet set off, and past 256 the effector is freed.
// At an angle of 512 a single plane moves, the floor if parent is 0 and otherwise the ceiling. At
// other angles the floor moves and the ceiling jumps to its goal.
void tick_blast_opening(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[2] == 0) return;
  // A vely of 8 gives steps of 256. Zero is replaced by 1, since a step of 0 would never bring the
  // plane to its goal.
  const int32_t step = (e.vely << 5) != 0 ? e.vely << 5 : 1;
  if (e.angle == 512) {
    if (e.parent == 0)
      approach(s->floorheight, a.work[1], step);
    else
      approach(s->ceilheight, a.work[0], step);
  } else {
    approach(s->floorheight, a.work[1], step);
    s->ceilheight = a.work[0];
  }
  if (a.work[3] == 1) {
    a.work[3] = 2;
    open_blast_sky(index, *s);
  }
  if (++a.work[2] > 256) {
    freesprite(index);
    return;
  }
  if (a.work[2] == 4 && e.angle != 512)
    for (int32_t n = 0; n < 7; ++n) throw_debris(index);
}

void tick_demo_camera(int16_t index) {
  if (demomode != demo_mode::none) actors[index].scratch = sprites[index].angle;
}

// Picks the nearest player again and repeats the distance test of flash_bolt. The harm of 8 to 15
// is taken from the aux of the player's sprite. The pain sound is not started over while one is
// playing; the scald sound is.
void strike_near_bolt(int16_t bolt) {
  int32_t distance = 0;
  const int16_t p = nearestplayer(bolt, &distance);
  if (!valid_player(p)) return;
  playerrec& pl = players[p];
  if (!valid_sprite(pl.sprite) || spritedist2d(&sprites[pl.sprite], &sprites[bolt]) >= 768) return;
  if (sound_instances(sound::pain) == 0) sound_at(sound::pain, pl.sprite);
  sound_at(sound::scald, pl.sprite);
  const int32_t harm = (enginerand() & 7) + 8;
  sprites[pl.sprite].aux = static_cast<int16_t>(sprites[pl.sprite].aux - harm);
  pl.flashtime = 32;
  pl.flashrgb = {16, 0, 0};
}

// Returns true once a bolt has struck a player: the other bolts wait for the next tick.
bool flash_bolt(int16_t bolt, int32_t storm_tick) {
  spriterec& b = sprites[bolt];
  const int32_t r = enginerand();
  // Passes on odd storm ticks when the draw is at least 223 * 256 = 57088. A bolt that fails is
  // hidden again below, so a flash lasts until the bolt is next tried.
  if ((r >> 8) > 222 && (storm_tick & 1)) {
    b.cstat &= ~sprite_flag::invisible;
    spawn(bolt, tile::smoke);
    int32_t distance = 0;
    const int16_t p = nearestplayer(bolt, &distance);
    if (!valid_player(p) || !valid_sprite(players[p].sprite)) return false;
    if (spritedist2d(&sprites[players[p].sprite], &b) >= 768) return false;
    strike_near_bolt(bolt);
    return true;
  }
  b.cstat |= sprite_flag::invisible;
  return false;
}

void storm_flashes(int16_t index, int32_t storm_tick) {
  const spriterec& e = sprites[index];
  playerrec* vp = viewed_player();
  const bool visible = vp && lineofsight(e.x, e.y, e.z, e.sector, vp->eyex, vp->eyey, vp->eyez, vp->sector) != 0;
  // Drawn before visibility is looked at, so the number of random draws here does not depend on
  // which player is being viewed.
  const int32_t r = enginerand();
  if ((r >> 8) < 63 || (storm_tick & 1) == 0) {
    if (visible) vp->viewvis = default_visibility;
  } else if (visible) {
    vp->viewvis = 0;
  }
  bool struck = false;
  walk_status_list(status::static_sprites, [&](int16_t i) {
    // After a strike the walk goes on but leaves the remaining bolts as they are, shown or hidden.
    if (struck || sprites[i].tile != tile::lightning_bolt || sprites[i].hitag != e.hitag) return;
    struck = flash_bolt(i, storm_tick);
  });
}

void hide_bolts(int16_t channel) {
  walk_status_list(status::static_sprites, [&](int16_t i) {
    if (sprites[i].tile == tile::lightning_bolt && sprites[i].hitag == channel)
      sprites[i].cstat |= sprite_flag::invisible;
  });
}

// work[5] delays the first storm, work[0] is 1 during a storm, work[1] is its length and work[2]
// its clock. When a storm ends the state returns to 0, so another can start while a player is
// near.
void tick_lightning(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  if (a.work[5] > 0) {
    --a.work[5];
    return;
  }
  if (a.work[0] == 0) {
    int32_t distance = 0;
    nearestplayer(index, &distance);
    if (distance < 15501) {
      a.work[0] = 1;
      a.work[1] = (enginerand() & 511) + 64;
      a.work[2] = 0;
    }
    return;
  }
  if (a.work[0] != 1) return;
  // A length of 160 gives far thunder at tick 20, flashes from 21 to 39, bolts hidden at 40, near
  // thunder at 80 and the end at 161. The length is 64 to 575, and even at 64 the marks 8, 16 and
  // 32 stay apart.
  const int32_t tick = ++a.work[2];
  const int32_t length = a.work[1];
  if (tick > length) {
    a.work[0] = 0;
    if (playerrec* vp = viewed_player()) vp->viewvis = default_visibility;
  } else if (tick == length >> 1) {
    sound_at(sound::thunder_near, index);
  } else if (tick == length >> 3) {
    sound_at(sound::thunder_far, index);
  } else if (tick == length >> 2) {
    hide_bolts(e.hitag);
  } else if (tick > (length >> 3) && tick < (length >> 2)) {
    storm_flashes(index, tick);
  }
}

void tick_wave_floor(int16_t index) {
  spriterec& e = sprites[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  // Here hitag is the wave's phase, not a channel. The floor swings about the effector's own
  // height, with vely setting how far.
  e.hitag = static_cast<int16_t>(e.hitag + 64);
  s->floorheight = e.z + mulshift12(e.vely, sinelookup[e.hitag & angle_mask]);
}

void tick_quake_debris(int16_t index) {
  if (quake_timer != 0 && (enginerand() & 7) == 0) throw_debris(index);
}

// A clock of 0 means switched off. At 1 it shoots the tile named by the sector's aux; at 130 it is
// zeroed and then raised to 1, so it fires every 130 ticks until something else zeroes it.
void tick_shooter(int16_t index) {
  int32_t& clock = actors[index].work[0];
  const sectorrec* s = effector_sector(index);
  if (s == nullptr || clock == 0) return;
  if (clock == 1 && valid_tile(s->aux)) shoot(index, s->aux);
  if (clock == 130) clock = 0;
  ++clock;
}

// Both sides of the wall advance one picture a tick and stay in step. With work[1] at 3, the first
// three ticks count up; the fourth advances once more, makes the wall passable and frees the
// effector.
void tick_breaking_masked_wall(int16_t index) {
  actorrec& a = actors[index];
  const int32_t m = a.work[2];
  if (!valid_wall(m)) return;
  const int16_t other = walls[m].otherwall;
  for (const int32_t w : {m, static_cast<int32_t>(other)}) {
    if (!valid_wall(w)) continue;
    walls[w].flags = static_cast<int16_t>((walls[w].flags & breaking_wall_kept_flags) | wall_flag::masked);
    ++walls[w].masktile;
  }
  if (a.work[0] < a.work[1]) {
    ++a.work[0];
    return;
  }
  for (const int32_t w : {m, static_cast<int32_t>(other)})
    if (valid_wall(w)) walls[w].flags &= passable_wall_flags;
  freesprite(index);
}

void burst_once(int16_t index, int32_t size_mask) {
  const sectorrec& s = sectors[sprites[index].sector];
  const int32_t height = s.floorheight - s.ceilheight;
  // A sector with no height has no room for a blast, and the remainder below would divide by zero.
  if (height == 0) return;
  const int16_t blast = spawn(index, tile::explosion);
  if (!valid_sprite(blast)) return;
  spriterec& b = sprites[blast];
  const int32_t size = (enginerand() & size_mask) + 2;
  b.scalex = b.scaley = static_cast<uint8_t>(size);
  // The drop is less than the height, so the blast starts between floor and ceiling. The turn that
  // follows lies between -254 and 256.
  const int32_t drop = enginerand() % height;
  b.z = s.floorheight - drop;
  const int32_t turn = 256 - (enginerand() % 511);
  b.angle = static_cast<int16_t>(b.angle + turn);
  const int32_t speed = enginerand() & 127;
  b.velx = static_cast<int16_t>(speed);
  move_by_velocity(blast, clipmask::movement);
}

// The count is tested before it is raised, so exactly `ticks` draws are made and the effector is
// freed on the tick after. A higher `chance` means fewer bursts.
void run_explosion_series(int16_t index, int32_t ticks, int32_t chance, int32_t size_mask) {
  int32_t& done = actors[index].work[0];
  if (effector_sector(index) == nullptr) return;
  if (done >= ticks) {
    freesprite(index);
    return;
  }
  ++done;
  const int32_t r = enginerand();
  if ((r >> 8) > chance) burst_once(index, size_mask);
}

// The size mask of 7 gives blasts scaled 2 to 9, and the mask of 3 in the short series gives 2 to
// 5.
void tick_long_explosions(int16_t index) { run_explosion_series(index, 81, 190, 7); }
void tick_short_explosions(int16_t index) { run_explosion_series(index, 41, 222, 3); }

}  // namespace

// Both door kinds share one function, which reads lotag again to tell them apart. A kind not
// handled here gives nullptr, so the result must be tested before it is called.
effector_tick light_machine(int16_t kind) {
  switch (kind) {
    case earthquake:
      return tick_earthquake;
    case shot_out_light:
      return tick_shot_out_light;
    case flickering_light:
      return tick_flickering_light;
    case door_shade:
    case door_shade_reversed:
      return tick_door_shade;
    case switched_light:
      return tick_switched_light;
    case blast_opening:
      return tick_blast_opening;
    case demo_camera:
      return tick_demo_camera;
    case lightning:
      return tick_lightning;
    case wave_floor:
      return tick_wave_floor;
    case quake_debris:
      return tick_quake_debris;
    case shooter:
      return tick_shooter;
    case breaking_masked_wall:
      return tick_breaking_masked_wall;
    case long_explosions:
      return tick_long_explosions;
    case short_explosions:
      return tick_short_explosions;
    default:
      return nullptr;
  }
}
