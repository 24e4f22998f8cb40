// One game tick of one player: probes of floor and ceiling, the end-of-level and timed exits, walking,
// swimming, flying, falling and jumping, the clipped move, crushing, and the hand-over to view and weapon.
#include "game/players/player_tick.h"

#include <algorithm>

#include "audio/fx.h"
#include "base/fixed.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/palettes.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_counters.h"
#include "game/players/player_movement.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_and_death.h"
#include "game/players/view_state.h"
#include "game/script/actor_movement.h"
#include "game/script/sound_requests.h"
#include "game/sectors/machinery.h"
#include "game/weapons/weapon_machine.h"
#include "transport/player_list.h"

namespace {

// What one tick of one player knows besides the records.
struct PlayerTick {
  int16_t index;
  playerrec& p;
  // Bound to the sprite that p.sprite names when the tick begins. Writes through p and s go
  // straight to the global records.
  spriterec& s;
  uint32_t actions;
  int16_t sector;  // the sector the tick reads: the player's, or 0 outside the map
  HeightProbe probe{};
  // Measured once by probe_around, so the steps after the move still see the distance from before
  // it.
  int32_t floordist = 0;  // |eye - floor under the eye|
  // In units of 256 height steps. Wading lowers it to 34, or to 12 when shrunk, before
  // walk_or_fall works out the standing height.
  int32_t eye = standing_eye;
  int32_t speed = 0;  // clock units per tick
  bool shrunk = false;

  bool held(uint32_t bits) const { return (actions & bits) != 0; }
  int16_t health() const { return s.aux; }
  void play(int32_t sound) const { soundfromsprite(sound, p.sprite); }
  // The count is asked by sound number alone, not by sprite, so it does not tell whose sound is
  // playing.
  void play_unless_playing(int32_t sound) const {
    if (sound_instances(sound) == 0) play(sound);
  }
};

void flash(playerrec& p, uint8_t r, uint8_t g, uint8_t b, int32_t time) {
  p.flashrgb = {r, g, b};
  p.flashtime = time;
}

// A larger shift gives a smaller swing: swim and fly pass 7, wade passes 6 and so swings the gun
// twice as far.
void bob(playerrec& p, int32_t shift) {
  p.bobphase = static_cast<int16_t>((p.bobphase + 32) & angle_mask);
  p.gunbob = sine(p.bobphase) >> shift;
}

// Follows the linked player list up to its -1 end mark. The mode is assigned, not or-ed, so the
// other mode bits are dropped.
void end_level_for_everybody() {
  for (int16_t q = playerlisthead; q != -1; q = playerlistnext[q]) players[q].mode = player_mode::level_ended;
}

// Has to run first, since the later steps branch on probe.kind. A living player outside every
// sector dies here unless passwalls is on; t.sector is already 0 in that case, so the lookup below
// stays within the table.
void set_up(PlayerTick& t) {
  if (t.p.sector == -1 && t.health() > 0 && !passwalls) {
    killplayernow(&t.p);
    t.play(sound::body_thud);
  }
  t.probe.kind = sectors[t.sector].lotag;
  t.p.onsprite = 0;
}

// Fills the probe that the rest of the tick moves against. The two heights are also copied to the
// player's actor record, from which fly and squeeze read them back.
void probe_around(PlayerTick& t) {
  playerrec& p = t.p;
  p.floorunder = floorheightat(t.sector, p.eyex, p.eyey);
  p.ceilingover = ceilheightat(t.sector, p.eyex, p.eyey);
  t.floordist = intabs(p.eyez - p.floorunder);
  take_height_probes(motion_of(p), t.sector, p.floorunder, t.probe);
  actors[p.sprite].floor_below = t.probe.floorz;
  actors[p.sprite].ceiling_above = t.probe.ceilz;
}

// Needs the heights from probe_around. set_up cleared onsprite, so the flag holds for this tick
// only; it turns off hurting floors, step sounds and wading. Any footprints still due are dropped.
void stand_on_sprites(PlayerTick& t) {
  playerrec& p = t.p;
  if (!sprites_above_and_below(motion_of(p), t.s.z, p.ceilingover, t.probe)) return;
  p.printcount = 0;
  p.onsprite = 1;
}

// Brings health below 1 to exactly 0 and takes the armour away with it. prevhealth is recorded
// last, and timed_exit relies on it to tell whether the player is alive.
void health_and_armour(PlayerTick& t) {
  if (t.s.aux < 1) {
    t.s.aux = 0;
    t.p.armour = 0;
  } else {
    applyarmour(&t.p);
  }
  t.p.prevhealth = t.s.aux;
  if (t.p.splattime > 0) --t.p.splattime;
}

// The punch of the exit button. Returns true when the level ends.
bool end_of_level_punch(PlayerTick& t) {
  playerrec& p = t.p;
  // Zero means no punch is under way; once something sets it, it counts up here by itself, with
  // the blast at 28 and the level's end at 43.
  if (p.punchanim == 0) return false;
  ++p.punchanim;
  if (p.punchanim == 28) {
    if (demomode == demo_mode::recording) end_demo_recording();
    soundatlistener(sound::blast);
    flash(p, 64, 64, 64, 48);
  }
  if (p.punchanim <= 42) return false;
  if (p.exitpal != palette_mark::none && returnlevel == 0) {
    // The way to a secret level remembers where to go on afterwards. With curlevel 2 and
    // secretlevel 7, returnlevel becomes 3 and curlevel 6.
    returnlevel = static_cast<int16_t>(curlevel + 1);
    if (secretlevel > 0 && secretlevel < 12) curlevel = secretlevel - 1;
  } else if (returnlevel != 0) {
    // Leaving the secret level: go on at the remembered level and clear the memory, so that the
    // next exit counts up normally.
    curlevel = returnlevel;
    returnlevel = 0;
  } else if (++curlevel > 10) {
    curlevel = 0;
  }
  menulevel = curlevel;
  end_level_for_everybody();
  p.punchanim = 0;
  return true;
}

// The countdown of a timed exit. Returns true when the level ends.
bool timed_exit(PlayerTick& t) {
  playerrec& p = t.p;
  // The timer rests at 1 after it has run out, so 0 and 1 both mean idle. It stands still while
  // the player is dead.
  if (p.exittimer <= 1 || p.prevhealth <= 0) return false;
  --p.exittimer;
  if (p.exittimer == 130) {
    // Everything is silenced before the exit sound starts, so that sound plays alone over the
    // remaining 129 ticks. A negative exitsound gives neither sound nor quote.
    FX_StopAll();
    releaseallsounds();
    if (p.exitsound >= 0) {
      soundatlistener(p.exitsound);  // which plays nothing for a number beyond the sound table
      showquote(quote::timed_exit, &p, 0);
    }
    return false;
  }
  if (p.exittimer != 1) return false;
  end_level_for_everybody();
  if (returnlevel != 0) {
    curlevel = menulevel = returnlevel;
    returnlevel = 0;
  } else {
    // No wrap here, unlike the punch.
    menulevel = ++curlevel;
  }
  return true;
}

// When the quote's time runs out its number goes back to 0, so showquote sees the same nonzero
// quote as new next time and asks for a redraw.
void count_down_messages(playerrec& p) {
  if (p.flashtime > 0) --p.flashtime;
  if (p.quotetime > 0 && --p.quotetime == 0) {
    redrawborder = redrawstatusbar = 1;
    p.quotenum = 0;
  }
}

void teleport_hold(playerrec& p) {
  if (p.teleporthold > 0) {
    // While the player is still marked as on a teleporter the hold never settles at 0: it goes 1,
    // 2, 1, 2 until stand_on_floor clears the mark. Negative holds climb to 0 instead.
    if (--p.teleporthold == 0 && p.onteleporter) p.teleporthold = 2;
  } else if (p.teleporthold < 0) {
    ++p.teleporthold;
  }
}

// Measures how far the player really came since the last tick and saves the old values before this
// tick's movement changes them, so it must run before vertical_movement and turn_and_walk.
void stride_and_interpolation(PlayerTick& t) {
  playerrec& p = t.p;
  // velx still holds the previous tick's stride here; it is replaced further down.
  if (t.s.velx > 31 && p.grounded && p.stepcounter != 1024) {
    p.gunsway = p.stepcounter;
  } else {
    // At rest the sway returns to 1024 in steps of 96 and snaps once it is within 96, so it cannot
    // swing past: 1200, 1104, 1024.
    const int32_t g = p.gunsway & angle_mask;
    if (g > 1120)
      p.gunsway -= 96;
    else if (g > 927)
      p.gunsway = 1024;
    else
      p.gunsway += 96;
  }
  const int32_t dx = p.eyex - p.stridex;
  const int32_t dy = p.eyey - p.stridey;
  const int32_t stride = intsqrt(dx * dx + dy * dy);
  // The sprite's velx carries the stride length, not a velocity. A move of 30 by 40 gives 50, and
  // stepcounter grows by 25, so steps follow distance and not time.
  t.s.velx = static_cast<int16_t>(stride);
  if (p.grounded) p.stepcounter += stride / 2;
  // Outside the map or on a mirror floor the player is put back to the last good position, unless
  // passwalls is on.
  if (!passwalls && (!valid_sector(p.sector) || sectors[p.sector].floortile == tile::mirror)) {
    p.eyex = p.preveyex;
    p.eyey = p.preveyey;
  } else {
    p.preveyex = p.eyex;
    p.preveyey = p.eyey;
  }
  // Taken after a possible step back, so that the step back is not counted as a stride next tick.
  p.stridex = p.eyex;
  p.stridey = p.eyey;
  p.preveyez = p.eyez;
  p.prevgunbob = p.gunbob;
  p.prevangle = p.angle;
  // The whole turn is done within this tick: -1024 takes eight rounds and adds 1024 to the angle.
  while (p.spinturn < 0) {
    p.spinturn = static_cast<int16_t>(p.spinturn + 128);
    p.angle = static_cast<int16_t>((p.angle + 128) & angle_mask);
  }
  t.eye = standing_eye;
}

void swim(PlayerTick& t) {
  playerrec& p = t.p;
  bob(p, 7);
  t.play_unless_playing(sound::underwater);
  swim_vertically(motion_of(p), t.held(action::jump), t.held(action::crouch), t.probe);
  // Eight of 256 values pass, so a bubble rises on about one tick in 32.
  if (p.scubaactive && (enginerand() & 255) < 8) {
    const int16_t bubble = spawn(p.sprite, tile::bubble);
    if (!sprite_in_use(bubble)) return;
    // The masked value is 0 or 128, which puts the bubble 64 angle units to one side or the other
    // of the view.
    const int32_t b = p.angle - (tickrandom & 128) + 64;
    spriterec& s = sprites[bubble];
    s.x += sine(b + 512) >> 6;
    s.y += sine(b) >> 6;
    s.scalex = 3;
    s.scaley = 2;
    s.z = p.eyez + 2048;
  }
}

void fly(PlayerTick& t) {
  playerrec& p = t.p;
  p.falltime = 0;
  bob(p, 7);
  // The take-off: each tick lifts the eye by a growing amount until jetlift reaches 11. From 4 it
  // goes to 5 and lifts by 640. Heights grow downwards, so lifting subtracts.
  if (p.jetlift < 11) {
    ++p.jetlift;
    p.eyez -= p.jetlift * 128;
  }
  if (p.jetlift == 11) t.play_unless_playing(sound::thruster_loop);
  const bool up = t.held(action::jump);
  const bool down = t.held(action::crouch);
  if (up || down) p.idletime = idle_time;
  const int32_t margin = (t.shrunk || t.probe.kind != sector_kind::plain) ? 16 : 32;
  jet(motion_of(p), up, down, t.shrunk, t.probe.floorz, margin);
  if (p.scubaactive == 1) p.scubaactive = 0;
  // Keeps the eye at least 4608 below the ceiling; the larger value is the lower one.
  p.eyez = std::max(p.eyez, actors[p.sprite].ceiling_above + 4608);
}

// Looks through the sprites of the player's sector only, for a print within 384 on both axes,
// which keeps prints from piling up.
bool footprint_near(const playerrec& p) {
  for (int16_t i = sectorspritehead[player_read_sector(p)]; i >= 0; i = sectorspritenext[i]) {
    const spriterec& s = sprites[i];
    const bool print = tile::one_of(tile::footprints, s.tile);
    if (print && intabs(s.x - p.eyex) < 384 && intabs(s.y - p.eyey) < 384) return true;
  }
  return false;
}

void leave_footprint(PlayerTick& t) {
  playerrec& p = t.p;
  const sectorrec& sector = sectors[t.sector];
  if (p.printcount == 0 || !p.grounded || (sector.floorflags & plane_flag::sloped) || footprint_near(p)) return;
  // Spent before the tag test, so a tagged sector uses up a print without showing one, while a
  // print close by uses up none.
  --p.printcount;
  if (sector.lotag != 0 || sector.hitag != 0) return;
  const int16_t print = spawn(p.sprite, tile::footprints[enginerand() & 3]);
  if (!sprite_in_use(print)) return;
  sprites[print].spritepal = p.printpal;
  sprites[print].shading = static_cast<int8_t>(p.printshade);
}

// Lowers the eye for this tick, so it must run before walk_or_fall computes the standing height.
void wade(PlayerTick& t) {
  playerrec& p = t.p;
  if (t.shrunk) {
    t.eye = 12;
    return;
  }
  t.eye = 34;
  bob(p, 6);
  if (t.floordist > eye_height || !p.grounded) return;
  // -1 means no marker yet, so one is not spawned anew on every tick in the water.
  if (p.wadermarker == -1) p.wadermarker = spawn(p.sprite, tile::wading_marker);
  // Renewed on each tick of wading, which leaves up to six prints to make after stepping out.
  p.printcount = 6;
  p.printpal = sectors[t.sector].floortile == tile::night_ceiling ? palette::murky : palette::base;
  p.printshade = 0;
}

// The harm depends on falltime, the ticks spent falling fast: 63 or more kills, 10 to 62 costs
// that number less a random 0 to 3, so 20 costs 17 to 20. A shorter fall only makes a sound.
void land_from_fall(PlayerTick& t) {
  playerrec& p = t.p;
  if (p.falltime >= 63) {
    killplayernow(&p);
  } else if (p.falltime > 9) {
    const int32_t hurt = p.falltime - (enginerand() & 3);
    t.s.aux = static_cast<int16_t>(t.s.aux - hurt);
    if (t.s.aux > 0) {
      t.play(sound::hard_landing);
      t.play(sound::player_hurt);
    } else {
      t.play(sound::body_thud);
      flash(p, 63, 0, 0, 63);
    }
    flash(p, 16, 0, 0, 32);
  } else if (p.velz > 2048) {
    t.play(sound::hard_landing);
  }
}

void fall(PlayerTick& t, int32_t stand) {
  playerrec& p = t.p;
  const bool sloped = sectors[t.sector].floorflags & plane_flag::sloped;
  if (!fall_or_slide(motion_of(p), t.held(action::jump), t.held(action::crouch), sloped, stand)) return;
  // Only ticks faster than 2400 count, and the count stops at 255 because the byte would wrap to 0
  // and make a long fall harmless.
  if (p.velz > 2400 && p.falltime < 255) {
    ++p.falltime;
    if (p.falltime == 38) p.fallvoice = soundfromsprite(sound::fall_scream, p.sprite);
  }
  // Judged on the tick whose next step would reach the standing height, because stand_on_floor
  // sets falltime to 0. Shallow water breaks the fall.
  if (p.eyez + p.velz >= stand && sectors[t.sector].lotag != sector_kind::shallow_water) land_from_fall(t);
}

void stand_on_floor(PlayerTick& t) {
  playerrec& p = t.p;
  p.falltime = 0;
  if (p.fallvoice > 0) FX_StopHandle(p.fallvoice);
  p.fallvoice = 0;
  // onteleporter is read here and only then cleared, so the order of these two lines matters.
  land_on_floor(motion_of(p), t.probe, t.eye, !p.onteleporter);
  p.onteleporter = 0;
  if (t.held(action::crouch)) {
    p.eyez += 2816;
    p.idletime = idle_time;
  }
  latch_jump(motion_of(p), t.held(action::jump), t.probe);
}

void walk_or_fall(PlayerTick& t) {
  playerrec& p = t.p;
  p.breath = 390;
  if (p.scubaactive == 1) p.scubaactive = 0;
  if (t.probe.kind != sector_kind::shallow_water || p.onsprite)
    leave_footprint(t);
  else
    wade(t);
  // The height of the eye when standing. With the floor at 0 and an eye of 34 it is -8704; a
  // smaller eyez is above it and falls.
  const int32_t stand = t.probe.floorz - t.eye * 256;
  if (p.eyez < stand)
    fall(t, stand);
  else
    stand_on_floor(t);
  jump_and_ceiling(motion_of(p), t.probe);
}

// Water is tested first, so a player with the jet on still swims when under water.
void vertical_movement(PlayerTick& t) {
  if (t.probe.kind == sector_kind::under_water)
    swim(t);
  else if (t.p.jetlift)
    fly(t);
  else
    walk_or_fall(t);
}

void turn(PlayerTick& t) {
  playerrec& p = t.p;
  const int32_t input = tickinputs[t.index].turn;
  if (input == 0) return;
  const int32_t rate = turn_rate(input, t.probe.kind, t.speed);
  p.turnspeed = static_cast<int16_t>(rate);
  p.angle = static_cast<int16_t>((p.angle + rate) & angle_mask);
  p.idletime = idle_time;
}

// Once the charge falls below 1 another item is chosen for the status bar, since the boots have
// run out.
void spend_boots(playerrec& p, int32_t amount) {
  p.bootcharge = static_cast<int16_t>(p.bootcharge - amount);
  if (p.bootcharge < 1) pick_shown_item(&p);
}

// Floors that hurt: acid on floor or ceiling every tick, and three floors now and then while standing.
void hurting_floors(PlayerTick& t) {
  playerrec& p = t.p;
  // Goes by the sector of the body's sprite, not by the one the tick reads; outside the map it
  // falls back to sector 0.
  const sectorrec& under = sectors[valid_sector(t.s.sector) ? t.s.sector : 0];
  if (under.floortile == tile::acid_plane || under.ceiltile == tile::acid_plane) {
    // Acid needs no contact with the ground. It costs one health a tick, or one unit of boot
    // charge, so a full charge of 200 lasts 200 ticks.
    if (p.bootcharge < 1) {
      t.play_unless_playing(sound::pain);
      flash(p, 0, 8, 0, 32);
      --t.s.aux;
    } else {
      p.invitem = shown_item::mag_boots;
      spend_boots(p, 1);
    }
  }
  if (!p.grounded || t.floordist > high_above_water) return;
  const int16_t floor = under.floortile;
  bool hurts = false;
  // The higher limit makes this floor hurt less often than the two below.
  if (floor == tile::night_ceiling)
    hurts = enginerand() > 61183;
  else if (floor == tile::shock_floor || floor == tile::slime_floor)
    hurts = enginerand() > 57087;
  if (!hurts) return;
  if (p.bootcharge > 0) {
    showquote(quote::boots_take_heat, &p, 0);
    spend_boots(p, 2);
    return;
  }
  // Costs 1 to 4 health.
  t.s.aux = static_cast<int16_t>(t.s.aux - ((enginerand() & 3) + 1));
  t.play_unless_playing(sound::pain);
  if (floor == tile::night_ceiling) {
    flash(p, 0, 8, 0, 32);
  } else if (floor == tile::shock_floor) {
    flash(p, 64, 64, 64, 32);
    t.play_unless_playing(sound::scald);
  } else {
    flash(p, 8, 0, 0, 32);
  }
}

void footsteps(PlayerTick& t) {
  playerrec& p = t.p;
  if (t.floordist >= 0x2e00) return;
  // Only two bands of the sine give a step: 4096 to 8191 and 12288 to 16383. stepsound blocks
  // further sounds within a band and is counted down outside it, so a slow walker does not repeat
  // the sound each tick.
  const int32_t s = sine(p.stepcounter) >> 12;
  if (s != 1 && s != 3) {
    if (p.stepsound > 0) --p.stepsound;
    return;
  }
  if (p.onsprite || p.stepsound || !p.grounded) return;
  const int16_t floor = sectors[t.sector].floortile;
  if (t.probe.dry() && (floor == tile::creaky_floor || floor == tile::creaky_floor + 1)) {
    t.play(sound::creaky_step);
    p.stepsound = 1;
  } else if (t.probe.kind == sector_kind::shallow_water) {
    if (enginerand() & 1) t.play(sound::splash);
    // Set even when the draw above stayed silent; otherwise it would be drawn again on each tick
    // of the band.
    p.stepsound = 1;
  }
}

void walk(PlayerTick& t) {
  playerrec& p = t.p;
  const inputrec& in = tickinputs[t.index];
  // Leftover velocity is enough to go on, so a player who lets go of the keys is still slowed by
  // push_and_slow.
  if (p.velx == 0 && p.vely == 0 && in.movex == 0 && in.movey == 0) return;
  p.idletime = idle_time;
  footsteps(t);
  int32_t speed = t.speed;
  if (steroids_working(p) && !p.jetlift) speed *= 2;
  push_and_slow(motion_of(p), p, in, speed, t.held(action::crouch), t.probe.kind, t.shrunk);
}

void turn_and_walk(PlayerTick& t) {
  playerrec& p = t.p;
  if (held_still(p, p.landdip)) {
    // A speed of 0 leaves walk nothing to push with, so this has to come before it.
    t.speed = 0;
    p.velx = p.vely = 0;
  } else {
    turn(t);
  }
  if (!p.onsprite) hurting_floors(t);
  walk(t);
}

void clipped_move(PlayerTick& t) {
  playerrec& p = t.p;
  const int32_t floor_distance = (t.probe.kind == sector_kind::shallow_water || p.onsprite) ? 1024 : 5120;
  int32_t hit = 0;
  if (passwalls) {
    // Velocities carry 14 fraction bits: 163840 moves the eye by 10.
    p.eyex += p.velx >> 14;
    p.eyey += p.vely >> 14;
    findsector(p.eyex, p.eyey, &p.sector);
    if (valid_sector(p.sector) && p.sector != t.s.sector) switchspritesector(p.sprite, p.sector);
  } else {
    // Moves the eye and updates the sector through the pointers; a nonzero result is what was hit
    // and goes to playertouchwall below.
    hit = moveclipped(&p.eyex, &p.eyey, &p.eyez, &p.sector, p.velx, p.vely, player_clip_distance, 1024, floor_distance,
                      clipmask::movement);
  }
  if (!p.jetlift && t.probe.dry() && t.shrunk) p.eyez += 8192;
  if (hit != 0) playertouchwall(&p, hit);
}

// Leaves the bob of fly, swim and wade alone: it returns at once with the jet on and writes gunbob
// only on dry ground, where the swing grows with the stride.
void weapon_bob(PlayerTick& t) {
  playerrec& p = t.p;
  if (p.jetlift) return;
  const int32_t stride = t.s.velx;
  if (stride < 17) {
    if (t.probe.dry()) p.gunbob = 0;
  } else if (t.probe.dry() && p.grounded) {
    p.bobphase = static_cast<int16_t>((p.bobphase + 52) & angle_mask);
    p.gunbob = intabs(stride * sine(p.bobphase)) / 1596;
  }
}

// A two-way train whose effector is moving crushes whoever stands in its sector.
bool on_moving_train(const sectorrec& sector) {
  // The sector's hitag is the sprite number of the train's effector, so it is checked before it is
  // used as an index.
  if (sector.lotag != sector_kind::two_way_train || !sprite_in_use(sector.hitag)) return false;
  const spriterec& train = sprites[sector.hitag];
  return train.status == status::effectors && train.velx != 0 && actors[sector.hitag].work[0] == 0;
}

// Returns true when the player was crushed.
bool place_body(PlayerTick& t) {
  playerrec& p = t.p;
  // Runs after the move, so that the sprite follows the eye, eye_height below it.
  placesprite(p.sprite, p.eyex, p.eyey, p.eyez + eye_height);
  const sectorrec& body_sector = sectors[valid_sector(t.s.sector) ? t.s.sector : 0];
  if (t.probe.kind < 3 && !passwalls && on_moving_train(body_sector)) {
    killplayernow(&p);
    return true;
  }
  // The kind is from the start of the tick and the body's sector is read now, so the splash marks
  // stepping into shallow water, not standing in it.
  if (t.floordist < eye_height && p.grounded && t.probe.kind != sector_kind::shallow_water && !t.shrunk &&
      body_sector.lotag == sector_kind::shallow_water)
    t.play_unless_playing(sound::splash);
  if (valid_sector(p.sector) && p.sector != t.s.sector) switchspritesector(p.sprite, p.sector);
  return false;
}

// Returns true when the player was squeezed to death.
bool squeeze(PlayerTick& t) {
  if (passwalls) return false;
  playerrec& p = t.p;
  // Crushed takes both: the player cannot be pushed clear of the walls and has little open space
  // around. The second test runs only when the first fails to free the player.
  const bool crushed = pushoutofwalls(&p.eyex, &p.eyey, &p.eyez, &p.sector, player_clip_distance, 1024, 1024, 1) < 0 &&
                       farthest_open_angle(p.sprite, 8) < 512;
  const int16_t sector = t.s.sector;
  const int16_t lotag = valid_sector(sector) ? sectors[sector].lotag : 0;
  const actorrec& a = actors[p.sprite];
  if (a.floor_below - a.ceiling_above < 0x3000 || crushed) {
    // A gap under 12288 sets off the sector's own machinery, such as a door, and does so before a
    // crushed player is killed.
    if (lotag >= 0 && (isfootoperated(lotag) || isuseoperated(lotag))) triggersector(sector, p.sprite);
    if (crushed) {
      killplayernow(&p);
      return true;
    }
  } else if (t.probe.floorz - t.probe.ceilz < 8192 && valid_sector(sector) && isfootoperated(lotag)) {
    triggersector(sector, p.sprite);
  }
  return false;
}

// Returns true when the tick ends with the switch.
bool empty_weapon_switch(playerrec& p) {
  // Acts only on the tick the delay reaches 0. Even with no valid fallback weapon it then returns
  // true, which ends the player's tick.
  if (p.emptyswitchdelay <= 0 || --p.emptyswitchdelay != 0) return false;
  if (!weapon::valid(p.fallbackweapon)) return true;
  // Both forms share one weapon key, so the variant bit is made to match the form before the
  // weapon is handed over.
  if (p.fallbackweapon == weapon::shard_spread)
    p.weaponvariant = static_cast<int16_t>(p.weaponvariant | shard_spread_chosen);
  if (p.fallbackweapon == weapon::shard_cannon)
    p.weaponvariant = static_cast<int16_t>(p.weaponvariant & ~shard_spread_chosen);
  addweapon(&p, p.fallbackweapon);
  return true;
}

void raise_gun(playerrec& p) {
  // -9 is the fully lowered gun, which waits there; other nonzero values count down, from 10 to 0
  // while rising or from below 0 to -9 while sinking. A remembered prevweapon brings the gun up
  // even when holstered, and is used up by it.
  if (p.gunraise == -9) {
    if (p.prevweapon >= 0) {
      p.gunraise = 10;
      p.prevweapon = -1;
    } else if (!p.holstered) {
      p.gunraise = 10;
    }
  } else if (p.gunraise != 0) {
    --p.gunraise;
  }
}

// Looks through a camera or a remote body. Returns true when the rest of the tick is skipped.
bool remote_view(PlayerTick& t) {
  playerrec& p = t.p;
  if (!sprite_in_use(p.remoteview)) return false;
  const spriterec& view = sprites[p.remoteview];
  // The player's own eye is moved to the viewed sprite, and the velocities are cleared so that no
  // movement is left over. The body is not placed this tick and stays where it was.
  p.eyex = view.x;
  p.eyey = view.y;
  p.eyez = view.z;
  p.angle = view.angle;
  t.s.velx = 0;
  p.velx = p.vely = 0;
  p.sideglance = p.screentilt = 0;
  tickplayercounters(&p);
  // Only the detonator keeps working during a remote view.
  if (p.weapon == weapon::detonator) tickweapon(t.index);
  return true;
}

// The order matters: the vertical step and the walk set height and velocity, clipped_move applies
// the velocity, and place_body brings the sprite along before squeeze measures the space around
// it. Death, a weapon switch or a true result from the counters ends the tick before the weapon
// runs.
void living_tick(PlayerTick& t) {
  playerrec& p = t.p;
  teleport_hold(p);
  if (p.remoteview >= 0 && remote_view(t)) return;
  p.autoswitch = t.held(action::autoswitch) ? 1 : 0;
  p.autoaimlevel = t.held(action::autoaim_all) ? 2 : 1;
  roll_and_glance(p, t.actions);
  // A player held by a crane skips its own movement but still goes through the clipped move and
  // the crush tests.
  if (p.cranesprite < 0) {
    stride_and_interpolation(t);
    vertical_movement(t);
    turn_and_walk(t);
  }
  clipped_move(t);
  weapon_bob(t);
  if (place_body(t) || squeeze(t)) return;
  update_horizon(p, t.actions, tickinputs[t.index].pitch);
  if (empty_weapon_switch(p)) return;
  tick_kick(p);
  if (tickplayercounters(&p)) return;
  raise_gun(p);
  tickweapon(t.index);
}

}  // namespace

// Runs one player's tick on the shared records: probes first, then health, then the level exits,
// which end the tick before anything moves. Messages count down for the dead as well as the
// living.
void playertick(int16_t index) {
  playerrec& p = players[index];
  PlayerTick t{.index = index,
               .p = p,
               .s = sprites[p.sprite],
               .actions = tick_actions(index),
               .sector = player_read_sector(p),
               .eye = standing_eye,
               .speed = tick_units(),
               .shrunk = sprites[p.sprite].scaley < 32};
  set_up(t);
  probe_around(t);
  // Saved before slope_look and the later view steps can change the horizon.
  p.prevhorizon = p.horizon;
  p.prevhorizonadj = p.horizonadj;
  slope_look(p, t.probe.kind);
  stand_on_sprites(t);
  health_and_armour(t);
  if (end_of_level_punch(t) || timed_exit(t)) return;
  count_down_messages(p);
  if (t.s.aux <= 0)
    tick_dead_player(p, t.probe.kind, t.probe.floorz, t.probe.ceilz);
  else
    living_tick(t);
}
