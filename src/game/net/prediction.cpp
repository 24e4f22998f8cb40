// The own player's movement run ahead of the game ticks on a private copy, so that in a network game the view
// answers the controls at once; after each real tick the copy restarts from the real player when they differ.
// The rules are those of the player's movement step, cut down to what moves the eye.
#include <algorithm>
#include <array>

#include "base/fixed.h"
#include "base/util.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/tiles.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/script/tables.h"
#include "game/shell/game_state.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t standing_eye = 40;  // eye heights in units of 256
constexpr int32_t high_above_water = 0x3600;
constexpr int32_t jump_room = 0x3800;
constexpr int32_t recentre_ticks = 9;

struct predictionrings {
  std::array<int32_t, 256> x, y, z, horizon;
  std::array<int16_t, 256> angle;
};
predictionrings rings;

// What one step knows besides the prediction state.
struct Step {
  const playerrec& p;
  const spriterec& s;
  predictionrec& m;
  const inputrec& in;
  int32_t kind = 0;
  int32_t floorz = 0, floorhit = 0, ceilz = 0, ceilhit = 0, floorunder = 0;
  bool on_sprite = false;
  bool shrunk = false;
  int32_t tics = 0;

  bool held(uint32_t bits) const { return (in.actions & bits) != 0; }
};

void probe(Step& t) {
  predictionrec& m = t.m;
  heightrangeat(m.x, m.y, m.z, m.sector, &t.ceilz, &t.ceilhit, &t.floorz, &t.floorhit, 163, 65537);
  t.floorunder = floorheightat(m.sector, m.x, m.y);
  if ((t.floorhit & hit::kind_mask) == hit::sector && t.kind == 1 && intabs(m.z - t.floorunder) > high_above_water)
    t.kind = 0;
}

void slope_look(Step& t) {
  predictionrec& m = t.m;
  if (t.p.mouseaim || !m.grounded || t.kind == 2 || !(sectors[m.sector].floorflags & 0x2)) return;
  const int32_t x = m.x + (cosine(m.angle) >> 5);
  const int32_t y = m.y + (sine(m.angle) >> 5);
  int16_t probe_sector = m.sector;
  findsector(x, y, &probe_sector);
  if (probe_sector >= 0) {
    const int32_t h = floorheightat(m.sector, x, y);
    if (probe_sector == m.sector || intabs(floorheightat(probe_sector, x, y) - h) <= 1024)
      m.horizonadj = static_cast<int16_t>(m.horizonadj + mulshift(t.floorunder - h, 160, 16));
  }
  if (m.horizonadj > 0)
    m.horizonadj = static_cast<int16_t>(m.horizonadj - ((m.horizonadj >> 3) + 1));
  else if (m.horizonadj < 0)
    m.horizonadj = static_cast<int16_t>(m.horizonadj + ((-m.horizonadj >> 3) + 1));
}

void sprites_above_and_below(Step& t) {
  predictionrec& m = t.m;
  if ((t.ceilhit & hit::kind_mask) == hit::sprite) {
    const spriterec& above = sprites[t.ceilhit & hit::index_mask];
    if (above.status == 1 && above.aux >= 0) t.ceilz = ceilheightat(m.sector, m.x, m.y);
  }
  if ((t.floorhit & hit::kind_mask) != hit::sprite) return;
  const spriterec& below = sprites[t.floorhit & hit::index_mask];
  if ((below.cstat & 0x21) == 0x21) {
    t.kind = 0;
    t.on_sprite = true;
  } else if (isenemysprite(&below) && below.scalex > 24 && intabs(t.s.z - below.z) < 0x5400) {
    const int32_t a = vectorangle(below.x - m.x, below.y - m.y);
    m.velx -= cosine(a) * 16;
    m.vely -= sine(a) * 16;
  }
}

void dead(Step& t) {
  predictionrec& m = t.m;
  if (t.kind == 2) {
    if (t.p.onteleporter == 0 && intabs(m.z - t.floorunder) > 0x1300) m.z += 348;
    moveclipped(&m.x, &m.y, &m.z, &m.sector, 0, 0, 164, 1024, 1024, 65537);
  }
  findsector(m.x, m.y, &m.sector);
  pushoutofwalls(&m.x, &m.y, &m.z, &m.sector, 128, 1024, 5120, 1);
  m.horizon = 100;
  m.horizonadj = 0;
}

void swim(Step& t) {
  predictionrec& m = t.m;
  m.jumptime = 0;
  if (t.held(action::jump))
    m.velz = std::max(std::min(m.velz, 0) - 348, -1536);
  else if (t.held(action::crouch))
    m.velz = std::min(std::max(m.velz, 0) + 348, 1536);
  else if (m.velz < 0)
    m.velz = std::min(m.velz + 256, 0);
  else
    m.velz = std::max(m.velz - 256, 0);
  if (m.velz > 2048) m.velz >>= 1;
  m.z += m.velz;
  if (m.z > t.floorz - 3840) m.z += (t.floorz - 3840 - m.z) >> 1;
  if (m.z < t.ceilz + 1024) {
    m.z = t.ceilz + 1024;
    m.velz = 0;
  }
}

void fly(Step& t) {
  predictionrec& m = t.m;
  m.grounded = 0;
  m.jumptime = 0;
  m.landdip = 0;
  if (t.p.jetlift < 11) m.z -= t.p.jetlift * 128;
  const int32_t step = t.shrunk ? 512 : 2048;
  if (t.held(action::jump)) m.z -= step;
  if (t.held(action::crouch)) m.z += step;
  const int32_t margin = (!t.shrunk && (t.kind == 0 || t.kind == 2)) ? 32 : 16;
  if (m.z > t.floorz - margin * 256) m.z += (t.floorz - margin * 256 - m.z) >> 1;
  m.z = std::max(m.z, t.ceilz + 4608);
}

void stand(Step& t, int32_t eye) {
  predictionrec& m = t.m;
  if (t.kind != 1 && t.kind != 2 && !m.grounded && m.velz > 3072) m.landdip = static_cast<uint8_t>(m.velz >> 10);
  m.grounded = 1;
  if (eye == standing_eye) {
    int32_t d = (t.floorz - 10240 - m.z) / 2;
    if (intabs(d) < 256) d = 0;
    m.z += d;
    m.velz = std::max(m.velz - 768, 0);
  } else {
    if (m.jumptime == 0) m.z += (t.floorz - eye * 128 - m.z) >> 1;
    if (!t.p.onteleporter && m.z > t.floorz - 4096) {
      m.z = t.floorz - 4096;
      m.velz >>= 1;
    }
  }
  if (t.held(action::crouch)) m.z += 2816;
  if (!t.held(action::jump)) {
    m.jumplatch = 0;
  } else if (!m.jumplatch && m.jumptime == 0 && t.floorz - t.ceilz > jump_room) {
    m.jumptime = 1;
    m.jumplatch = 1;
  }
}

void walk_or_fall(Step& t) {
  predictionrec& m = t.m;
  int32_t eye = standing_eye;
  if (t.kind == 1 && !t.p.onsprite) eye = t.shrunk ? 12 : 34;
  const int32_t standz = t.floorz - eye * 256;
  const bool open_sky = ifinouterspace(m.sector) || ifinspace(m.sector);
  if (m.z < standz && !open_sky) {
    if (!t.held(action::jump) && !t.held(action::crouch) && m.grounded && (sectors[m.sector].floorflags & 0x2) &&
        m.z >= standz - 4096) {
      m.z = standz;
    } else {
      m.grounded = 0;
      m.velz = std::min(m.velz + gravity + 80, 6144);
    }
  } else {
    stand(t, eye);
  }
  if (m.jumptime != 0) {
    if (m.jumptime > 1279) {
      m.jumptime = 0;
      m.velz = 0;
    } else if (t.kind == 1 && m.jumptime > 768) {
      m.jumptime = 0;
      m.velz = -512;
    } else {
      m.velz -= sine(m.jumptime + 1920) / 12;
      m.jumptime = static_cast<int16_t>(m.jumptime + 180);
      m.grounded = 0;
    }
  }
  m.z += m.velz;
  if (m.z < t.ceilz + 1024) {
    m.jumptime = 0;
    if (m.velz < 0) m.velx = m.vely = 0;
    m.velz = 128;
    m.z = t.ceilz + 1024;
  }
}

bool held_still(const Step& t) {
  const playerrec& p = t.p;
  return p.punchanim || p.teleporthold > 2 || t.m.landdip || p.cardanim > 0 || p.kickanim > 0 ||
         (p.weapon == 8 && (p.weaponanim == 2 || p.weaponanim == 3));
}

void turn_and_accelerate(Step& t) {
  predictionrec& m = t.m;
  if (held_still(t)) {
    t.tics = 0;
    m.velx = m.vely = 0;
  } else if (t.in.turn != 0) {
    int32_t rate = 2 * t.in.turn;
    if (t.kind == 2) rate -= rate >> 3;
    rate *= intsign(t.tics);
    m.angle = static_cast<int16_t>((m.angle + rate) & angle_mask);
  }
  if (m.velx == 0 && m.vely == 0 && t.in.movex == 0 && t.in.movey == 0) return;
  int32_t tics = t.tics;
  if (t.p.steroidcharge > 0 && t.p.steroidcharge < 400) tics *= 2;
  m.velx += t.in.movex * tics * 64;
  m.vely += t.in.movey * tics * 64;
  int32_t friction = player_friction;
  if (m.grounded && (t.held(action::crouch) || (t.p.weapon == 0 && t.p.weaponanim > 10)))
    friction -= 0x2000;
  else if (t.kind == 2)
    friction -= 0x1400;
  m.velx = mulshift(m.velx, friction, 16);
  m.vely = mulshift(m.vely, friction, 16);
  if (intabs(m.velx) < 2048 && intabs(m.vely) < 2048) m.velx = m.vely = 0;
  if (t.shrunk) {
    const int32_t f = player_friction;
    const int32_t small = f - f / 2 + f / 4;
    m.velx = mulshift(m.velx, small, 16);
    m.vely = mulshift(m.vely, small, 16);
  }
}

void look(Step& t) {
  predictionrec& m = t.m;
  const bool running = t.held(action::run);
  const bool look_up = t.held(action::look_up);
  const bool look_down = t.held(action::look_down);
  int32_t horizon = m.horizon;
  if (t.held(action::center_view) || m.landdip) m.recentre = recentre_ticks;
  if (look_up || look_down || t.held(action::aim_up) || t.held(action::aim_down)) {
    if (look_up || look_down) m.recentre = recentre_ticks;
    const int32_t rate = running ? 12 : 6;
    horizon += (look_up || (!look_down && t.held(action::aim_up))) ? rate : -rate;
  }
  if (m.recentre > 0 && !look_up && !look_down) {
    --m.recentre;
    horizon += 33 - horizon / 3;
  }
  if (m.landdip > 0) {
    --m.landdip;
    horizon -= m.landdip * 16;
  }
  if (t.p.mouseaim) {
    horizon += t.in.pitch >> 1;
  } else {
    if (horizon > 95 && horizon < 105) horizon = 100;
    if (m.horizonadj >= -4 && m.horizonadj <= 4) m.horizonadj = 0;
  }
  horizon = std::clamp(horizon, -99, 299);
  if (t.p.kickanim > 0) {
    horizon -= 48;
    m.recentre = recentre_ticks;
  }
  m.horizon = static_cast<int16_t>(horizon);
}

void store(int32_t tick, const predictionrec& m) {
  const int32_t i = tick & 255;
  rings.x[i] = m.x;
  rings.y[i] = m.y;
  rings.z[i] = m.z;
  rings.horizon[i] = m.horizon;
  rings.angle[i] = m.angle;
}

// The prediction starts again from the real player, its movement state included.
void copy_real_player() {
  const playerrec& p = players[myconnectindex];
  predictstate = {.x = p.eyex,
                  .y = p.eyey,
                  .z = p.eyez,
                  .prevx = p.preveyex,
                  .prevy = p.preveyey,
                  .prevz = p.preveyez,
                  .velx = p.velx,
                  .vely = p.vely,
                  .velz = p.velz,
                  .angle = p.angle,
                  .prevangle = p.prevangle,
                  .horizon = static_cast<int16_t>(p.horizon),
                  .prevhorizon = static_cast<int16_t>(p.prevhorizon),
                  .horizonadj = p.horizonadj,
                  .prevhorizonadj = static_cast<int16_t>(p.prevhorizonadj),
                  .sector = p.sector,
                  .jumptime = p.jumptime,
                  .jumplatch = p.jumplatch,
                  .grounded = p.grounded,
                  .landdip = p.landdip,
                  .recentre = p.recentre};
}

}  // namespace

void predictmovement() {
  const playerrec& p = players[myconnectindex];
  spriterec& s = sprites[p.sprite];
  const int16_t flags = s.cstat;
  s.cstat = static_cast<int16_t>(s.cstat & ~0x0101);
  Step t{.p = p, .s = s, .m = predictstate, .in = inputring[predicttick & 255][myconnectindex]};
  predictionrec& m = predictstate;
  t.shrunk = s.scaley < 32;

  if (!passwalls && (!valid_sector(m.sector) || sectors[m.sector].floortile == tile::mirror)) {
    m.x = m.prevx;
    m.y = m.prevy;
  }
  m.prevhorizon = m.horizon;
  m.prevhorizonadj = m.horizonadj;
  m.prevz = m.z;
  m.prevangle = m.angle;
  m.prevy = m.y;
  m.prevx = m.x;
  if (valid_sector(m.sector)) {
    t.kind = sectors[m.sector].lotag;
    probe(t);
    slope_look(t);
    sprites_above_and_below(t);
    if (s.aux < 1) {
      dead(t);
    } else {
      t.tics = tick_units();
      if (p.cranesprite < 0) {
        if (p.spinturn < 0) m.angle = static_cast<int16_t>((m.angle + 128) & angle_mask);
        if (t.kind == 2)
          swim(t);
        else if (p.jetlift)
          fly(t);
        else
          walk_or_fall(t);
        turn_and_accelerate(t);
      }
      const int32_t floor_distance = (t.kind == 1 || t.on_sprite) ? 1024 : 5120;
      moveclipped(&m.x, &m.y, &m.z, &m.sector, m.velx, m.vely, 164, 1024, floor_distance, 65537);
      pushoutofwalls(&m.x, &m.y, &m.z, &m.sector, 164, 1024, 1024, 1);
      if (t.shrunk && !p.jetlift && t.kind != 1 && t.kind != 2) m.z += 7680;
      look(t);
    }
  }
  store(predicttick, m);
  ++predicttick;
  s.cstat = flags;
}

void carrypredictedeye(int32_t step, int32_t eyez) {
  predictstate.z += step;
  predictstate.velz = 0;
  rings.z[(gametickcount - 1) & 255] = eyez;
}

void checkprediction() {
  if (netplayercount <= 1) return;
  const int32_t i = (gametickcount - 1) & 255;
  const playerrec& p = players[myconnectindex];
  if (p.eyex == rings.x[i] && p.eyey == rings.y[i] && p.eyez == rings.z[i] && p.horizon == rings.horizon[i] &&
      p.angle == rings.angle[i])
    return;
  copy_real_player();
  predicttick = gametickcount;
  while (predicttick < inputcount[myconnectindex]) predictmovement();
}
