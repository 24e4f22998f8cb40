// One game tick of one player: probes of floor and ceiling, the end-of-level and timed exits, walking,
// swimming, flying, falling and jumping, the clipped move, crushing, and the hand-over to view and weapon.
#include "game/players/player_tick.h"

#include <algorithm>

#include "audio/fx.h"
#include "base/fixed.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/quotes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/hud/messages.h"
#include "game/players/player_counters.h"
#include "game/players/view_and_death.h"
#include "game/script/actor_movement.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "game/shell/demos.h"
#include "game/shell/game_state.h"
#include "game/sound/sound_layer.h"
#include "game/weapons/weapon_view.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t standing_eye = 40;  // eye heights in units of 256
constexpr int16_t idle_time = 777;
constexpr int32_t high_above_water = 0x3600;
constexpr int32_t jump_room = 0x3800;
constexpr int32_t body_below_eye = 9728;

// What one tick of one player knows besides the records.
struct PlayerTick {
  int16_t index;
  playerrec& p;
  spriterec& s;
  uint32_t actions;
  int16_t sector;    // the sector the tick reads: the player's, or 0 outside the map
  int32_t kind = 0;  // that sector's raw lotag: 1 shallow water, 2 under water, anything else dry
  int32_t floorz = 0, floorhit = 0, ceilz = 0, ceilhit = 0;
  int32_t floordist = 0;  // |eye - floor under the eye|
  int32_t eye = standing_eye;
  int32_t speed = 0;  // clock units per tick
  bool shrunk = false;

  bool held(uint32_t bits) const { return (actions & bits) != 0; }
  bool dry() const { return kind != 1 && kind != 2; }
  int16_t health() const { return s.aux; }
  void play(int32_t sound) const { soundfromsprite(sound, p.sprite); }
  void play_unless_playing(int32_t sound) const {
    if (sound_instances(sound) == 0) play(sound);
  }
};

void flash(playerrec& p, uint8_t r, uint8_t g, uint8_t b, int32_t time) {
  p.flashrgb = {r, g, b};
  p.flashtime = time;
}

void bob(playerrec& p, int32_t shift) {
  p.bobphase = static_cast<int16_t>((p.bobphase + 32) & angle_mask);
  p.gunbob = sine(p.bobphase) >> shift;
}

void end_level_for_everybody() {
  for (int16_t q = playerlisthead; q != -1; q = playerlistnext[q]) players[q].mode = player_mode::level_ended;
}

void set_up(PlayerTick& t) {
  if (t.p.sector == -1 && t.health() > 0 && !passwalls) {
    killplayernow(&t.p);
    t.play(sound::body_thud);
  }
  t.kind = sectors[t.sector].lotag;
  t.p.onsprite = 0;
}

void probe(PlayerTick& t) {
  playerrec& p = t.p;
  heightrangeat(p.eyex, p.eyey, p.eyez, t.sector, &t.ceilz, &t.ceilhit, &t.floorz, &t.floorhit, 163, 65537);
  p.floorunder = floorheightat(t.sector, p.eyex, p.eyey);
  p.ceilingover = ceilheightat(t.sector, p.eyex, p.eyey);
  t.floordist = intabs(p.eyez - p.floorunder);
  if ((t.floorhit & hit::kind_mask) == hit::sector && t.kind == 1 && t.floordist > high_above_water) t.kind = 0;
  actors[p.sprite].floor_below = t.floorz;
  actors[p.sprite].ceiling_above = t.ceilz;
}

// Actors overhead are no ceiling; a solid floor sprite is dry ground; an enemy underfoot pushes off.
void sprites_above_and_below(PlayerTick& t) {
  playerrec& p = t.p;
  if ((t.ceilhit & hit::kind_mask) == hit::sprite) {
    const spriterec& above = sprites[t.ceilhit & hit::index_mask];
    if (above.status == 1 && above.aux >= 0) t.ceilz = p.ceilingover;
  }
  if ((t.floorhit & hit::kind_mask) != hit::sprite) return;
  const spriterec& below = sprites[t.floorhit & hit::index_mask];
  if ((below.cstat & 0x21) == 0x21) {
    t.kind = 0;
    p.printcount = 0;
    p.onsprite = 1;
  } else if (isenemysprite(&below) && below.scalex > 24 && intabs(t.s.z - below.z) < 0x5400) {
    const int32_t a = vectorangle(below.x - p.eyex, below.y - p.eyey);
    p.velx -= cosine(a) * 16;
    p.vely -= sine(a) * 16;
  }
}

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
  if (p.punchanim == 0) return false;
  ++p.punchanim;
  if (p.punchanim == 28) {
    if (demomode == 1) finishdemorecording();
    soundatlistener(sound::switch_click);
    flash(p, 64, 64, 64, 48);
  }
  if (p.punchanim <= 42) return false;
  if (p.exitpal != 0 && returnlevel == 0) {
    returnlevel = static_cast<int16_t>(curlevel + 1);
    if (secretlevel > 0 && secretlevel < 12) curlevel = secretlevel - 1;
  } else if (returnlevel != 0) {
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
  if (p.exittimer <= 1 || p.prevhealth <= 0) return false;
  --p.exittimer;
  if (p.exittimer == 130) {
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

void count_down_messages(playerrec& p) {
  if (p.flashtime > 0) --p.flashtime;
  if (p.quotetime > 0 && --p.quotetime == 0) {
    redrawborder = redrawstatusbar = 1;
    p.quotenum = 0;
  }
}

void teleport_hold(playerrec& p) {
  if (p.teleporthold > 0) {
    if (--p.teleporthold == 0 && p.onteleporter) p.teleporthold = 2;
  } else if (p.teleporthold < 0) {
    ++p.teleporthold;
  }
}

void stride_and_interpolation(PlayerTick& t) {
  playerrec& p = t.p;
  if (t.s.velx > 31 && p.grounded && p.stepcounter != 1024) {
    p.gunsway = p.stepcounter;
  } else {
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
  t.s.velx = static_cast<int16_t>(stride);
  if (p.grounded) p.stepcounter += stride / 2;
  if (!passwalls && (!valid_sector(p.sector) || sectors[p.sector].floortile == tile::mirror)) {
    p.eyex = p.preveyex;
    p.eyey = p.preveyey;
  } else {
    p.preveyex = p.eyex;
    p.preveyey = p.eyey;
  }
  p.stridex = p.eyex;
  p.stridey = p.eyey;
  p.preveyez = p.eyez;
  p.prevgunbob = p.gunbob;
  p.prevangle = p.angle;
  while (p.spinturn < 0) {
    p.spinturn = static_cast<int16_t>(p.spinturn + 128);
    p.angle = static_cast<int16_t>((p.angle + 128) & angle_mask);
  }
  t.eye = standing_eye;
}

void swim(PlayerTick& t) {
  playerrec& p = t.p;
  p.jumptime = 0;
  bob(p, 7);
  t.play_unless_playing(sound::underwater);
  if (t.held(action::jump))
    p.velz = std::max(std::min(p.velz, 0) - 348, -1536);
  else if (t.held(action::crouch))
    p.velz = std::min(std::max(p.velz, 0) + 348, 1536);
  else if (p.velz < 0)
    p.velz = std::min(p.velz + 256, 0);
  else
    p.velz = std::max(p.velz - 256, 0);
  if (p.velz > 2048) p.velz >>= 1;
  p.eyez += p.velz;
  if (p.eyez > t.floorz - 3840) p.eyez += (t.floorz - 3840 - p.eyez) >> 1;
  if (p.eyez < t.ceilz + 1024) {
    p.eyez = t.ceilz + 1024;
    p.velz = 0;
  }
  if (p.scubaactive && (enginerand() & 255) < 8) {
    const int16_t bubble = spawn(p.sprite, tile::bubble);
    if (!sprite_in_use(bubble)) return;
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
  p.grounded = 0;
  p.jumptime = 0;
  p.landdip = 0;
  p.falltime = 0;
  bob(p, 7);
  if (p.jetlift < 11) {
    ++p.jetlift;
    p.eyez -= p.jetlift * 128;
  }
  if (p.jetlift == 11) t.play_unless_playing(sound::thruster_loop);
  const int32_t step = t.shrunk ? 512 : 2048;
  if (t.held(action::jump)) {
    p.eyez -= step;
    p.idletime = idle_time;
  }
  if (t.held(action::crouch)) {
    p.eyez += step;
    p.idletime = idle_time;
  }
  const int32_t margin = (t.shrunk || t.kind != 0) ? 16 : 32;
  if (p.eyez > t.floorz - margin * 256) p.eyez += (t.floorz - margin * 256 - p.eyez) >> 1;
  if (p.scubaactive == 1) p.scubaactive = 0;
  p.eyez = std::max(p.eyez, actors[p.sprite].ceiling_above + 4608);
}

bool footprint_near(const playerrec& p) {
  for (int16_t i = sectorspritehead[player_read_sector(p)]; i >= 0; i = sectorspritenext[i]) {
    const spriterec& s = sprites[i];
    const bool print =
        std::find(std::begin(tile::footprints), std::end(tile::footprints), s.tile) != std::end(tile::footprints);
    if (print && intabs(s.x - p.eyex) < 384 && intabs(s.y - p.eyey) < 384) return true;
  }
  return false;
}

void leave_footprint(PlayerTick& t) {
  playerrec& p = t.p;
  const sectorrec& sector = sectors[t.sector];
  if (p.printcount == 0 || !p.grounded || (sector.floorflags & 0x2) || footprint_near(p)) return;
  --p.printcount;
  if (sector.lotag != 0 || sector.hitag != 0) return;
  const int16_t print = spawn(p.sprite, tile::footprints[enginerand() & 3]);
  if (!sprite_in_use(print)) return;
  sprites[print].spritepal = p.printpal;
  sprites[print].shading = static_cast<int8_t>(p.printshade);
}

void wade(PlayerTick& t) {
  playerrec& p = t.p;
  if (t.shrunk) {
    t.eye = 12;
    return;
  }
  t.eye = 34;
  bob(p, 6);
  if (t.floordist > body_below_eye || !p.grounded) return;
  if (p.wadermarker == -1) p.wadermarker = spawn(p.sprite, tile::wading_marker);
  p.printcount = 6;
  p.printpal = sectors[t.sector].floortile == tile::night_ceiling ? 8 : 0;
  p.printshade = 0;
}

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
  if (!t.held(action::jump) && !t.held(action::crouch) && p.grounded && (sectors[t.sector].floorflags & 0x2) &&
      p.eyez >= stand - 4096) {
    p.eyez = stand;
    return;
  }
  p.grounded = 0;
  p.velz = std::min(p.velz + gravity + 80, 6144);
  if (p.velz > 2400 && p.falltime < 255) {
    ++p.falltime;
    if (p.falltime == 38) p.fallvoice = soundfromsprite(sound::fall_scream, p.sprite);
  }
  if (p.eyez + p.velz >= stand && sectors[t.sector].lotag != 1) land_from_fall(t);
}

void stand_on_floor(PlayerTick& t) {
  playerrec& p = t.p;
  p.falltime = 0;
  if (p.fallvoice > 0) FX_StopHandle(p.fallvoice);
  p.fallvoice = 0;
  if (t.dry() && !p.grounded && p.velz > 3072) p.landdip = static_cast<uint8_t>(p.velz >> 10);
  p.grounded = 1;
  if (t.eye == standing_eye) {
    int32_t d = (t.floorz - 10240 - p.eyez) / 2;
    if (intabs(d) < 256) d = 0;
    p.eyez += d;
    p.velz = std::max(p.velz - 768, 0);
  } else {
    if (p.jumptime == 0) p.eyez += (t.floorz - t.eye * 128 - p.eyez) >> 1;
    if (!p.onteleporter && p.eyez > t.floorz - 4096) {
      p.eyez = t.floorz - 4096;
      p.velz >>= 1;
    }
  }
  p.onteleporter = 0;
  if (t.held(action::crouch)) {
    p.eyez += 2816;
    p.idletime = idle_time;
  }
  // A jump starts from the floor only, once per press.
  if (t.held(action::jump)) {
    if (!p.jumplatch && p.jumptime == 0 && t.floorz - t.ceilz > jump_room) {
      p.jumptime = 1;
      p.jumplatch = 1;
    }
  } else {
    p.jumplatch = 0;
  }
}

void jump_and_ceiling(PlayerTick& t) {
  playerrec& p = t.p;
  if (p.jumptime != 0) {
    if (p.jumptime > 1279) {
      p.jumptime = 0;
      p.velz = 0;
    } else if (t.kind == 1 && p.jumptime > 768) {
      p.jumptime = 0;
      p.velz = -512;
    } else {
      p.velz -= sine(p.jumptime + 1920) / 12;
      p.jumptime = static_cast<int16_t>(p.jumptime + 180);
      p.grounded = 0;
    }
  }
  p.eyez += p.velz;
  if (p.eyez < t.ceilz + 1024) {
    p.jumptime = 0;
    if (p.velz < 0) p.velx = p.vely = 0;
    p.velz = 128;
    p.eyez = t.ceilz + 1024;
  }
}

void walk_or_fall(PlayerTick& t) {
  playerrec& p = t.p;
  p.breath = 390;
  if (p.scubaactive == 1) p.scubaactive = 0;
  if (t.kind != 1 || p.onsprite)
    leave_footprint(t);
  else
    wade(t);
  const int32_t stand = t.floorz - t.eye * 256;
  if (p.eyez < stand)
    fall(t, stand);
  else
    stand_on_floor(t);
  jump_and_ceiling(t);
}

void vertical_movement(PlayerTick& t) {
  if (t.kind == 2)
    swim(t);
  else if (t.p.jetlift)
    fly(t);
  else
    walk_or_fall(t);
}

bool held_still(const playerrec& p) {
  return p.punchanim || p.teleporthold > 2 || p.landdip || p.cardanim > 0 || p.kickanim > 0 ||
         (p.weapon == 8 && (p.weaponanim == 2 || p.weaponanim == 3));
}

void turn(PlayerTick& t) {
  playerrec& p = t.p;
  const int32_t input = tickinputs[t.index].turn;
  if (input == 0) return;
  int32_t rate = 2 * input;
  if (t.kind == 2) rate -= rate >> 3;
  rate *= intsign(t.speed);
  p.turnspeed = static_cast<int16_t>(rate);
  p.angle = static_cast<int16_t>((p.angle + rate) & angle_mask);
  p.idletime = idle_time;
}

void spend_boots(playerrec& p, int32_t amount) {
  p.bootcharge = static_cast<int16_t>(p.bootcharge - amount);
  if (p.bootcharge < 1) pick_shown_item(&p);
}

// Floors that hurt: acid on floor or ceiling every tick, and three floors now and then while standing.
void hurting_floors(PlayerTick& t) {
  playerrec& p = t.p;
  const sectorrec& under = sectors[valid_sector(t.s.sector) ? t.s.sector : 0];
  if (under.floortile == tile::acid_plane || under.ceiltile == tile::acid_plane) {
    if (p.bootcharge < 1) {
      t.play_unless_playing(sound::burning);
      flash(p, 0, 8, 0, 32);
      --t.s.aux;
    } else {
      p.invitem = 7;
      spend_boots(p, 1);
    }
  }
  if (!p.grounded || t.floordist > high_above_water) return;
  const int16_t floor = under.floortile;
  bool hurts = false;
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
  t.s.aux = static_cast<int16_t>(t.s.aux - ((enginerand() & 3) + 1));
  t.play_unless_playing(sound::burning);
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
  const int32_t s = sine(p.stepcounter) >> 12;
  if (s != 1 && s != 3) {
    if (p.stepsound > 0) --p.stepsound;
    return;
  }
  if (p.onsprite || p.stepsound || !p.grounded) return;
  const int16_t floor = sectors[t.sector].floortile;
  if (t.dry() && (floor == tile::creaky_floor || floor == tile::creaky_floor + 1)) {
    t.play(sound::creaky_step);
    p.stepsound = 1;
  } else if (t.kind == 1) {
    if (enginerand() & 1) t.play(sound::splash);
    p.stepsound = 1;
  }
}

void walk(PlayerTick& t) {
  playerrec& p = t.p;
  const inputrec& in = tickinputs[t.index];
  if (p.velx == 0 && p.vely == 0 && in.movex == 0 && in.movey == 0) return;
  p.idletime = idle_time;
  footsteps(t);
  int32_t speed = t.speed;
  if (p.steroidcharge > 0 && p.steroidcharge < 400 && !p.jetlift) speed *= 2;
  p.velx += in.movex * speed * 64;
  p.vely += in.movey * speed * 64;
  int32_t friction = player_friction;
  if (p.grounded && (t.held(action::crouch) || (p.weapon == 0 && p.weaponanim > 10)))
    friction -= 8192;
  else if (t.kind == 2)
    friction -= 5120;
  p.velx = mulshift(p.velx, friction, 16);
  p.vely = mulshift(p.vely, friction, 16);
  if (intabs(p.velx) < 2048 && intabs(p.vely) < 2048) p.velx = p.vely = 0;
  if (t.shrunk) {
    const int32_t f = player_friction;
    const int32_t small = f + f / 4 - f / 2;
    p.velx = mulshift(p.velx, small, 16);
    p.vely = mulshift(p.vely, small, 16);
  }
}

void turn_and_walk(PlayerTick& t) {
  playerrec& p = t.p;
  if (held_still(p)) {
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
  const int32_t floor_distance = (t.kind == 1 || p.onsprite) ? 1024 : 5120;
  int32_t hit = 0;
  if (passwalls) {
    p.eyex += p.velx >> 14;
    p.eyey += p.vely >> 14;
    findsector(p.eyex, p.eyey, &p.sector);
    if (valid_sector(p.sector) && p.sector != t.s.sector) switchspritesector(p.sprite, p.sector);
  } else {
    hit = moveclipped(&p.eyex, &p.eyey, &p.eyez, &p.sector, p.velx, p.vely, 164, 1024, floor_distance, 65537);
  }
  if (!p.jetlift && t.dry() && t.shrunk) p.eyez += 8192;
  if (hit != 0) playertouchwall(&p, hit);
}

void weapon_bob(PlayerTick& t) {
  playerrec& p = t.p;
  if (p.jetlift) return;
  const int32_t stride = t.s.velx;
  if (stride < 17) {
    if (t.dry()) p.gunbob = 0;
  } else if (t.dry() && p.grounded) {
    p.bobphase = static_cast<int16_t>((p.bobphase + 52) & angle_mask);
    p.gunbob = intabs(stride * sine(p.bobphase)) / 1596;
  }
}

// A two-way train (lotag 31) whose effector is moving crushes whoever stands in its sector.
bool on_moving_train(const sectorrec& sector) {
  if (sector.lotag != 31 || !sprite_in_use(sector.hitag)) return false;
  const spriterec& train = sprites[sector.hitag];
  return train.status == 3 && train.velx != 0 && actors[sector.hitag].work[0] == 0;
}

// Returns true when the player was crushed.
bool place_body(PlayerTick& t) {
  playerrec& p = t.p;
  placesprite(p.sprite, p.eyex, p.eyey, p.eyez + body_below_eye);
  const sectorrec& body_sector = sectors[valid_sector(t.s.sector) ? t.s.sector : 0];
  if (t.kind < 3 && !passwalls && on_moving_train(body_sector)) {
    killplayernow(&p);
    return true;
  }
  if (t.floordist < body_below_eye && p.grounded && t.kind != 1 && !t.shrunk && body_sector.lotag == 1)
    t.play_unless_playing(sound::splash);
  if (valid_sector(p.sector) && p.sector != t.s.sector) switchspritesector(p.sprite, p.sector);
  return false;
}

// Returns true when the player was squeezed to death.
bool squeeze(PlayerTick& t) {
  if (passwalls) return false;
  playerrec& p = t.p;
  const bool crushed = pushoutofwalls(&p.eyex, &p.eyey, &p.eyez, &p.sector, 164, 1024, 1024, 1) < 0 &&
                       farthest_open_angle(p.sprite, 8) < 512;
  const int16_t sector = t.s.sector;
  const int16_t lotag = valid_sector(sector) ? sectors[sector].lotag : 0;
  const actorrec& a = actors[p.sprite];
  if (a.floor_below - a.ceiling_above < 0x3000 || crushed) {
    if (lotag >= 0 && (isfootoperated(lotag) || isuseoperated(lotag))) triggersector(sector, p.sprite);
    if (crushed) {
      killplayernow(&p);
      return true;
    }
  } else if (t.floorz - t.ceilz < 8192 && valid_sector(sector) && isfootoperated(lotag)) {
    triggersector(sector, p.sprite);
  }
  return false;
}

// Returns true when the tick ends with the switch.
bool empty_weapon_switch(playerrec& p) {
  if (p.emptyswitchdelay <= 0 || --p.emptyswitchdelay != 0) return false;
  if (p.fallbackweapon < 0 || p.fallbackweapon > 11) return true;
  if (p.fallbackweapon == 11) p.weaponvariant = static_cast<int16_t>(p.weaponvariant | 0x800);
  if (p.fallbackweapon == 6) p.weaponvariant = static_cast<int16_t>(p.weaponvariant & ~0x800);
  addweapon(&p, p.fallbackweapon);
  return true;
}

void raise_gun(playerrec& p) {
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
  p.eyex = view.x;
  p.eyey = view.y;
  p.eyez = view.z;
  p.angle = view.angle;
  t.s.velx = 0;
  p.velx = p.vely = 0;
  p.sideglance = p.screentilt = 0;
  tickplayercounters(&p);
  if (p.weapon == 10) tickweapon(t.index);
  return true;
}

void living_tick(PlayerTick& t) {
  playerrec& p = t.p;
  teleport_hold(p);
  if (p.remoteview >= 0 && remote_view(t)) return;
  p.autoswitch = t.held(action::autoswitch) ? 1 : 0;
  p.autoaimlevel = t.held(action::autoaim_all) ? 2 : 1;
  roll_and_glance(p, t.actions);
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
  probe(t);
  p.prevhorizon = p.horizon;
  p.prevhorizonadj = p.horizonadj;
  slope_look(p, t.kind);
  sprites_above_and_below(t);
  health_and_armour(t);
  if (end_of_level_punch(t) || timed_exit(t)) return;
  count_down_messages(p);
  if (t.s.aux <= 0)
    tick_dead_player(p, t.kind, t.floorz, t.ceilz);
  else
    living_tick(t);
}
