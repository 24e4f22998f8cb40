// The weapons' firing sequences: one tick of the held weapon starts its sequence on the fire key or advances
// the running one by a frame, shooting on the frames at which the weapon fires.
#include "game/weapons/weapon_machine.h"

#include "engine/engine_hooks.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_counters.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/weapons/shooting.h"

namespace {

// Turns the fire key into shots, one tick at a time. tickweapon gathers the player, sprite and
// actions of the tick, then either asks start_rule whether a sequence may begin or has advance run
// one frame of it. The frame functions share the player's `weaponanim`, where 0 means idle, and
// shoot and choose the next weapon at fixed frames. The starting tick runs no frame, so the first
// call of a frame function sees 1.
constexpr int32_t pistol_clip = 12;
constexpr int32_t flash_time = 32;

// `p` and `body` are references, so even a const weapontick changes the real records, while
// `actions` is read once and holds for the whole tick.
struct weapontick {
  int16_t index;
  playerrec& p;
  spriterec& body;
  uint32_t actions;
  bool fire() const { return (actions & action::fire) != 0; }
};

void sound(const weapontick& t, int32_t s) { soundfromsprite(s, t.p.sprite); }

void flash(const weapontick& t) {
  flashuntil = timerclock + flash_time;
  t.p.viewvis = 0;
}

void fire(const weapontick& t, int16_t tile) { shoot(t.p.sprite, tile); }

void hold_still(playerrec& p) {
  p.eyez = p.preveyez;
  p.velz = 0;
}

// A level view has a horizon sum of 100 and gives 0; a sum of 140 gives -40, which wall_mine_fits
// shifts to -1280 for its ray.
int16_t slope(const playerrec& p) { return static_cast<int16_t>(100 - p.horizon - p.horizonadj); }

// A wall mine needs a plain wall within reach that no other mine holds near the aim point.
bool wall_mine_fits(const weapontick& t) {
  const playerrec& p = t.p;
  rayhit hit{};
  hit.x = hit.y = 0x1FFFFFFF;
  castray(p.eyex, p.eyey, p.eyez, p.sector, cosine(p.angle), sine(p.angle), slope(p) << 5, &hit, clipmask::shots);
  if (hit.sector < 0 || hit.sprite >= 0) return false;
  const sectorrec& here = sectors[hit.sector];
  if (hit.wall >= 0 && (here.lotag > sector_kind::under_water || walls[hit.wall].masktile == tile::force_field))
    return false;
  // Only mines in the sector that was hit are compared, and only those less than 3072 away in
  // height, so one far above or below does not block.
  for (int16_t j = sectorspritehead[hit.sector]; j >= 0; j = sectorspritenext[j]) {
    const spriterec& m = sprites[j];
    if (m.tile != tile::wall_mine) continue;
    const int64_t dx = m.x - hit.x, dy = m.y - hit.y, dz = m.z - hit.z;
    if (dz > -3072 && dz < 3072 && dx * dx + dy * dy < mine_reach_squared) return false;
  }
  if (hit.wall < 0) return false;
  const wallrec& w = walls[hit.wall];
  if (w.flags & wall_flag::masked) return false;
  // An opening is judged by the sector behind it, a solid wall by the sector in front.
  const bool behind_ok = w.othersector >= 0 ? sectors[w.othersector].lotag <= sector_kind::under_water
                                            : here.lotag <= sector_kind::under_water;
  if (!behind_ok) return false;
  const int64_t dx = hit.x - p.eyex, dy = hit.y - p.eyey;
  return dx * dx + dy * dy < mine_reach_squared;
}

// Decides whether a sequence may start and does the work of the starting tick, such as its sound.
// The pistol pays its round here, while rockets, nails and shards are paid for in the frame that
// fires them.
bool start_rule(const weapontick& t) {
  playerrec& p = t.p;
  auto& ammo = p.ammo;
  switch (p.weapon) {
    case weapon::kick:
      return p.quickkicktime == 0;
    case weapon::pistol:
      if (ammo[weapon::pistol] <= 0) return false;
      --ammo[weapon::pistol];
      return true;
    case weapon::scattergun:
      return ammo[weapon::scattergun] > 0 && p.gunglow == 0;
    case weapon::nailer:
      return ammo[weapon::nailer] > 0;
    case weapon::howler:
      return ammo[weapon::howler] > 0;
    case weapon::bomb:
      p.holddelay = 0;
      return ammo[weapon::bomb] > 0;
    case weapon::shard_cannon:
      if (ammo[weapon::shard_cannon] <= 0) return false;
      sound(t, sound::shard_cannon_fire);
      return true;
    case weapon::twin_howler:
      if (ammo[weapon::twin_howler] <= 0) return false;
      p.holddelay = static_cast<int16_t>(p.holddelay == 0 ? 1 : 0);
      sound(t, sound::twin_howler_fire);
      return true;
    case weapon::wall_mine:
      if (ammo[weapon::wall_mine] <= 0 || !wall_mine_fits(t)) return false;
      hold_still(p);
      return true;
    case weapon::arc_lance:
      if (ammo[weapon::arc_lance] <= 0) return false;
      sound(t, sound::arc_lance_fire);
      return true;
    case weapon::detonator:
      p.holddelay = 0;
      return true;
    case weapon::shard_spread:
      if (ammo[weapon::shard_spread] <= 0) return false;
      sound(t, sound::shard_spread_fire);
      return true;
    default:
      return false;
  }
}

// The longer the key was held, the faster the bomb: a `holddelay` of 3 gives 3 * 32 + 140 = 236 in
// a throw, but 111 when a crouching player on the ground rolls it.
void throw_bomb(const weapontick& t) {
  playerrec& p = t.p;
  --p.ammo[weapon::bomb];
  const int32_t pitch = p.horizon + p.horizonadj - 100;
  const bool rolled = p.grounded && (t.actions & action::crouch);
  const int32_t base = rolled ? 15 : 140;
  const int32_t velz = rolled ? pitch * 20 : -512 - pitch * 20;
  const int16_t b = createsprite(t.body.sector, p.eyex + (cosine(p.angle) >> 6), p.eyey + (sine(p.angle) >> 6), p.eyez,
                                 tile::thrown_bomb, -16, 9, 9, p.angle, static_cast<int16_t>(p.holddelay * 32 + base),
                                 static_cast<int16_t>(velz), p.sprite, status::actors);
  spriterec& bomb = sprites[b];
  if (rolled) {
    bomb.vely = 3;
    bomb.z += 2048;
  }
  // Below 512 the bomb is turned round and keeps a third of its speed, so 236 becomes 78.
  if (lookhitdist(p.sprite) < 512) {
    bomb.angle = static_cast<int16_t>((bomb.angle + 1024) & angle_mask);
    bomb.velz = static_cast<int16_t>(bomb.velz / 3);
    bomb.velx = static_cast<int16_t>(bomb.velx / 3);
  }
  p.bombthrown = 1;
}

// A casing thrown from the player; `back` moves it one step the other way.
void eject_casing(const weapontick& t, int16_t tile, bool back) {
  const int16_t c = spawn(t.p.sprite, tile);
  if (c < 0) return;
  spriterec& casing = sprites[c];
  // The turn serves only this one move; the old heading is put back afterwards.
  if (back) {
    casing.angle = static_cast<int16_t>((casing.angle + 1024) & angle_mask);
    move_by_velocity(c, clipmask::movement);
    casing.angle = static_cast<int16_t>((casing.angle - 1024) & angle_mask);
    return;
  }
  casing.angle = static_cast<int16_t>((casing.angle + 1024) & angle_mask);
  casing.velx = static_cast<int16_t>(casing.velx + 32);
  casing.z += 768;
  move_by_velocity(c, clipmask::movement);
}

// The kick lands at frame 7. With the key held, frame 14 jumps back to a random frame from 1 to 4,
// so repeated kicks vary in timing.
void frame_kick(const weapontick& t, int16_t& f) {
  ++f;
  if (f == 7) {
    fire(t, tile::kick_shot);
  } else if (f == 14) {
    f = t.fire() ? static_cast<int16_t>((enginerand() & 3) + 1) : 0;
  }
  if (t.p.queuedweapon >= 0) pick_next_weapon(&t.p);
}

// The shot falls on frame 1, before the count goes up. start_rule has already taken the round, so
// going from 38 to 37 ends the sequence at frame 5, while 37 to 36, a multiple of the clip, goes
// on through the reload to frame 27.
void frame_pistol(const weapontick& t, int16_t& f) {
  playerrec& p = t.p;
  if (f == 1) {
    fire(t, tile::bullet);
    sound(t, sound::pistol_fire);
    flash(t);
  } else if (f == 2) {
    spawn(p.sprite, tile::pistol_casing);
  }
  ++f;
  if (f < 5) return;
  if (p.ammo[weapon::pistol] <= 0 || p.ammo[weapon::pistol] % pistol_clip != 0) {
    f = 0;
    pick_next_weapon(&p);
  } else if (f == 5) {
    sound(t, sound::pistol_reload);
  } else if (f == 8) {
    sound(t, sound::pistol_cock);
  } else if (f == 27) {
    f = 0;
    pick_next_weapon(&p);
  }
}

// One unit of ammunition pays for seven pellets. Frames 17, 20 and 24 are stepped over in the tick
// that reaches them, so the full sequence takes 27 ticks instead of 30.
void frame_scattergun(const weapontick& t, int16_t& f) {
  playerrec& p = t.p;
  ++f;
  if (f == 4) {
    for (int k = 0; k < 7; ++k) fire(t, tile::pellet);
    --p.ammo[weapon::scattergun];
    sound(t, sound::scattergun_fire);
    flash(t);
  }
  if (f == 13) pick_next_weapon(&p);
  if (f == 15) sound(t, sound::scattergun_pump);
  if (f == 17 || f == 20) ++f;
  if (f == 24) {
    eject_casing(t, tile::pellet_casing, true);
    ++f;
  }
  if (f == 31) f = 0;
}

// Fires at frames 3, 6, 9 and 12. Letting go between shots does not stop the nail that is due, as
// the key is looked at after it. Past 12 a held key goes back to 1, which keeps the spacing at
// three ticks.
void frame_nailer(const weapontick& t, int16_t& f) {
  playerrec& p = t.p;
  ++f;
  if (f > 12) {
    f = t.fire() ? 1 : 0;
    return;
  }
  if (f % 3 != 0) return;
  --p.ammo[weapon::nailer];
  eject_casing(t, tile::pistol_casing, false);
  sound(t, sound::nailer_fire);
  fire(t, tile::nail);
  flash(t);
  pick_next_weapon(&p);
  if (!t.fire()) f = 0;
}

void frame_howler(const weapontick& t, int16_t& f) {
  ++f;
  if (f == 4) {
    --t.p.ammo[weapon::howler];
    flash(t);
    fire(t, tile::rocket);
    pick_next_weapon(&t.p);
  }
  if (f == 20) f = 0;
}

// Returns false when the tick ends at once (the throw waits for the fire key's release).
bool frame_bomb(const weapontick& t, int16_t& f) {
  playerrec& p = t.p;
  // A held key stops the sequence at frame 6: the latch makes tickweapon return before advance
  // until the key is let go. By then five frames have been counted, for a speed of 300 in a throw.
  if (f == 6 && t.fire()) {
    p.firelatch = 1;
    return false;
  }
  ++f;
  if (f == 12) {
    throw_bomb(t);
  } else if (f < 12 && t.fire()) {
    ++p.holddelay;
  } else if (f > 19) {
    f = 0;
    // tickweapon accepts a new press only with `prevweapon` at -1 and, unless holstered,
    // `gunraise` back at 0.
    p.weapon = weapon::detonator;
    p.prevweapon = -1;
    p.gunraise = 10;
  }
  return true;
}

// Serves both shard weapons, which fire at the end of their sequence: the cannon on the 11th tick
// after the starting one, the spread on the 4th.
void frame_shard_cannon(const weapontick& t, int16_t& f, int16_t slot, int16_t tile) {
  playerrec& p = t.p;
  if (f > (slot == weapon::shard_cannon ? 10 : 3)) {
    f = 0;
    if (slot == weapon::shard_spread && t.index == viewedplayer) redrawstatusbar = 1;
    --p.ammo[slot];
    fire(t, tile);
    flash(t);
    pick_next_weapon(&p);
  } else {
    ++f;
  }
}

// Odd frames fire, and since the count goes up from 1 first, these are 3 and 5: two rockets, each
// paid for separately.
void frame_twin_howler(const weapontick& t, int16_t& f) {
  ++f;
  if (f & 1) {
    flash(t);
    fire(t, tile::rocket);
    --t.p.ammo[weapon::twin_howler];
    pick_next_weapon(&t.p);
  }
  if (f > 5) f = 0;
}

// The player is held level through frames 1 to 3, up to the shot. `gunraise` is set after
// pick_next_weapon, so -9 stands whatever that call did to it.
void frame_wall_mine(const weapontick& t, int16_t& f) {
  playerrec& p = t.p;
  if (f < 4) {
    hold_still(p);
    if (f == 3) fire(t, tile::wall_mine_shot);
  }
  if (f == 16) {
    f = 0;
    pick_next_weapon(&p);
    p.gunraise = -9;
  } else {
    ++f;
  }
}

// A held key restarts here at frame 1 without passing start_rule, so the sound is played here
// again. The bolt leaves at frame 3, which gives one shot every four ticks.
void frame_arc_lance(const weapontick& t, int16_t& f) {
  playerrec& p = t.p;
  if (f >= 4) {
    if (t.fire()) {
      f = 1;
      sound(t, sound::arc_lance_fire);
    } else {
      f = 0;
    }
    return;
  }
  ++f;
  if (f == 3) {
    --p.ammo[weapon::arc_lance];
    flash(t);
    fire(t, tile::arc_bolt);
    pick_next_weapon(&p);
  }
  if (t.body.scalex < 32) f = 0;
}

// Frame 2 clears the mark that throw_bomb set, and frame 10 brings the bomb back while any are
// left.
void frame_detonator(const weapontick& t, int16_t& f) {
  playerrec& p = t.p;
  ++f;
  if (f == 2) p.bombthrown = 0;
  if (f == 10) {
    f = 0;
    if (p.ammo[weapon::bomb] > 0) {
      addweapon(&p, weapon::bomb);
    } else {
      pick_next_weapon(&p);
    }
  }
}

// One frame of the running sequence. `weaponanim` is worked on in place: choosing another weapon may clear it
// in the middle of a frame.
void advance(const weapontick& t) {
  int16_t& f = t.p.weaponanim;
  switch (t.p.weapon) {
    case weapon::kick:
      frame_kick(t, f);
      break;
    case weapon::pistol:
      frame_pistol(t, f);
      break;
    case weapon::scattergun:
      frame_scattergun(t, f);
      break;
    case weapon::nailer:
      frame_nailer(t, f);
      break;
    case weapon::howler:
      frame_howler(t, f);
      break;
    case weapon::bomb:
      frame_bomb(t, f);
      break;
    case weapon::shard_cannon:
      frame_shard_cannon(t, f, weapon::shard_cannon, tile::shard_cannon_shot);
      break;
    case weapon::twin_howler:
      frame_twin_howler(t, f);
      break;
    case weapon::wall_mine:
      frame_wall_mine(t, f);
      break;
    case weapon::arc_lance:
      frame_arc_lance(t, f);
      break;
    case weapon::detonator:
      frame_detonator(t, f);
      break;
    case weapon::shard_spread:
      frame_shard_cannon(t, f, weapon::shard_spread, tile::shard_spread_shot);
      break;
    default:
      break;
  }
}

}  // namespace

void tickweapon(int16_t player) {
  playerrec& p = players[player];
  const weapontick t{player, p, sprites[p.sprite], tick_actions(player)};
  if (p.weapon == weapon::shard_cannon || p.weapon == weapon::shard_spread)
    p.gunglow = static_cast<int16_t>(p.gunglow + 64);
  // While the latch is set nothing below runs; the tick of the release already goes on with the
  // sequence.
  if (p.firelatch == 1) {
    if (t.fire()) return;
    p.firelatch = 0;
  }
  // These states freeze a running sequence at its frame as well as barring a new one.
  if (t.body.scaley < 32 || p.tipanim != 0 || p.cardanim != 0) return;
  const bool may_start =
      p.weaponanim == 0 && p.punchanim == 0 && p.prevweapon == -1 && (p.gunraise == 0 || p.holstered);
  if (t.fire() && may_start) {
    p.idletime = idle_time;
    if (p.holstered) {
      // A press with the weapon holstered only draws it, and only from -9; a shot has to wait
      // until `gunraise` is back at 0.
      if (p.relieftime <= relief_over_time && p.gunraise == -9) {
        p.holstered = 0;
        p.gunraise = 10;
        showquote(quote::weapon_drawn, &p, 1);
      }
      return;
    }
    if (start_rule(t)) p.weaponanim = 1;
    return;
  }
  if (p.weaponanim != 0) advance(t);
}
